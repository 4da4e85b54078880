// What the quote workspace needs of the window around it, as small interfaces:
// the tab rows, the menus it fills, the added-parts notice, the paste-to-group
// question, the terms groups it offers and the external tools that may stand in
// for parts. Each has an in-memory version for tests and the command-line
// companion; the window program implements them over Qt widgets.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ortello {

class TLOMQuoteEntry;
class TLOMQuoteList;

// ---------------------------------------------------------------- tab rows

// A row of tabs, one per open quotation. The controller adds, removes and
// captions the tabs; the row asks it whether a tab's quotation is modified when
// it draws, and tells it when the user picks another tab.
class TQuoteTabsPort {
public:
    virtual ~TQuoteTabsPort() = default;
    virtual int Count() const = 0;
    virtual void AddTab(const std::string& caption) = 0;
    virtual void RemoveTab(int index) = 0;
    virtual void Clear() = 0;
    virtual std::string Caption(int index) const = 0;
    virtual void SetCaption(int index, const std::string& caption) = 0;
    // -1 when no tab is selected.
    virtual int TabIndex() const = 0;
    // Selects without raising OnChanging or OnChange.
    virtual void SetTabIndex(int index) = 0;
    // Draws the captions again (a modified mark changed).
    virtual void Repaint() = 0;

    // Assigned by the controller.
    std::function<void()> OnChanging;              // before the user's choice takes effect
    std::function<void()> OnChange;                // after it did
    std::function<bool(int index)> IsModified;     // a modified quotation's caption is drawn red
};

class TMemoryTabs : public TQuoteTabsPort {
public:
    int Count() const override { return static_cast<int>(captions_.size()); }
    void AddTab(const std::string& caption) override { captions_.push_back(caption); }
    void RemoveTab(int index) override;
    void Clear() override {
        captions_.clear();
        index_ = -1;
    }
    std::string Caption(int index) const override { return captions_.at(static_cast<size_t>(index)); }
    void SetCaption(int index, const std::string& caption) override { captions_.at(static_cast<size_t>(index)) = caption; }
    int TabIndex() const override { return index_; }
    void SetTabIndex(int index) override { index_ = index >= 0 && index < Count() ? index : -1; }
    void Repaint() override { ++repaints_; }

    // The user picks tab `index`.
    void Click(int index);
    int Repaints() const { return repaints_; }

private:
    std::vector<std::string> captions_;
    int index_ = -1;
    int repaints_ = 0;
};

// ---------------------------------------------------------------- menus

struct TStepMenuItem {
    std::string Name;
    std::string Caption;
    std::string Hint;
};

// A menu whose items the controller replaces as a whole (the undo and redo
// drop-downs, the reopen list). Choosing item i calls OnClick(i).
class TStepMenuPort {
public:
    virtual ~TStepMenuPort() = default;
    // maxWidth > 0 caps an item's width in pixels; longer captions end in an ellipsis.
    virtual void SetItems(const std::vector<TStepMenuItem>& items, int maxWidth) = 0;
    std::function<void(int index)> OnClick;
    // The menu's name; items are named after it.
    std::string Name;
};

class TMemoryStepMenu : public TStepMenuPort {
public:
    void SetItems(const std::vector<TStepMenuItem>& items, int maxWidth) override {
        items_ = items;
        maxWidth_ = maxWidth;
    }
    const std::vector<TStepMenuItem>& Items() const { return items_; }
    int MaxWidth() const { return maxWidth_; }
    // The user chooses item i; false when there is none.
    bool Click(int index);

private:
    std::vector<TStepMenuItem> items_;
    int maxWidth_ = 0;
};

// ---------------------------------------------------------------- notices

// A short notice over the window that goes away by itself.
class TNoticePort {
public:
    virtual ~TNoticePort() = default;
    virtual void ShowNotice(const std::string& text) = 0;
};

class TMemoryNotices : public TNoticePort {
public:
    std::vector<std::string> Shown;
    void ShowNotice(const std::string& text) override { Shown.push_back(text); }
};

// ---------------------------------------------------------------- paste to group

// Asks which group pasted parts go to, offering the sorted group names. No
// value: nothing is pasted.
class TPasteGroupPort {
public:
    virtual ~TPasteGroupPort() = default;
    virtual std::optional<std::string> ChooseGroup(const std::vector<std::string>& groups) = 0;
};

// Answers from a queue (no value: the dialog was cancelled); an empty queue cancels.
class TScriptedPasteGroups : public TPasteGroupPort {
public:
    std::deque<std::optional<std::string>> Answers;
    std::vector<std::vector<std::string>> Asked;
    std::optional<std::string> ChooseGroup(const std::vector<std::string>& groups) override;
};

// ---------------------------------------------------------------- terms groups

// The names of the terms groups in their stored order.
class TTermsGroupsSource {
public:
    virtual ~TTermsGroupsSource() = default;
    virtual std::vector<std::string> GroupNames() const = 0;
};

class TMemoryTermsGroups : public TTermsGroupsSource {
public:
    std::vector<std::string> Names;
    std::vector<std::string> GroupNames() const override { return Names; }
};

// ---------------------------------------------------------------- external tools

// Programs registered for availability codes that choose parts in a part's
// place. The window program binds them to the external tools and the site price
// update file once those exist.
class TExternalToolsPort {
public:
    virtual ~TExternalToolsPort() = default;
    // Whether a tool is registered for the code.
    virtual bool HasTool(std::string_view availCode) const = 0;
    // Runs the tool for the entry (returning when it has ended) and appends the
    // parts of its output, if it wrote any, to `collected`.
    virtual void RunFor(const TLOMQuoteEntry& entry, TLOMQuoteList& collected) = 0;
};

}  // namespace ortello
