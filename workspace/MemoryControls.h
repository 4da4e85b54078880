// Controls without a window, for tests and the command-line companion: an edit
// box, a catalog list and a quotation grid that keep their text, items and
// selection in memory and act as the real ones do.
#pragma once

#include <string>
#include <vector>

#include "platform/Clipboard.h"
#include "platform/MessageDialogs.h"
#include "workspace/CutCopyPaste.h"
#include "workspace/WorkspacePorts.h"

namespace ortello {

class TEntryCopyController;
class TMultiQuoteController;
class TQuoteDataset;

// The window around a controller, in memory: tab rows, menus, notices, answers
// to questions, a clipboard and cut, copy and paste handlers of its own.
struct TMemoryWindow {
    TMemoryTabs Tabs, PreviewTabs;
    TMemoryStepMenu UndoMenu, RedoMenu, ReopenMenu;
    TMemoryNotices Notices;
    TScriptedMessageDialogs Dialogs;
    TScriptedPasteGroups PasteGroups;
    TMemoryClipboard Clipboard;
    TCCPContainerList Handlers;

    TMemoryWindow();
    // Gives the controller all of them; the handlers copy text through `copy`.
    void Wire(TMultiQuoteController& controller, const TEntryCopyController* copy);
};

// Belongs to the classes listed (the first is its own) and sits in a named window.
class TMemoryControl : public TControlPort {
public:
    TMemoryControl(std::vector<std::string> classes, std::string window)
        : classes_(std::move(classes)), window_(std::move(window)) {}
    bool InheritsFrom(std::string_view className) const override;
    std::string WindowName() const override { return window_; }

private:
    std::vector<std::string> classes_;
    std::string window_;
};

class TMemoryEdit : public TEditControl {
public:
    TMemoryEdit(TClipboardPort& clipboard, std::string window) : clipboard_(clipboard), window_(std::move(window)) {}
    bool InheritsFrom(std::string_view className) const override;
    std::string WindowName() const override { return window_; }

    const std::string& Text() const { return text_; }
    // Sets the text with nothing selected and the caret at its end.
    void SetText(std::string text);
    void Select(size_t start, size_t length);
    std::string SelectedText() const { return text_.substr(selStart_, selLength_); }

    bool HasSelection() const override { return selLength_ > 0; }
    bool IsEmpty() const override { return text_.empty(); }
    void CutToClipboard() override;
    void CopyToClipboard() override;
    void ClearSelection() override;
    void PasteFromClipboard() override;
    void SelectAll() override { Select(0, text_.size()); }

private:
    void Replace(const std::string& with);
    TClipboardPort& clipboard_;
    std::string window_;
    std::string text_;
    size_t selStart_ = 0, selLength_ = 0;
};

class TMemoryCatalogList : public TCatalogListControl {
public:
    explicit TMemoryCatalogList(std::string window) : window_(std::move(window)) {}
    bool InheritsFrom(std::string_view className) const override;
    std::string WindowName() const override { return window_; }

    // The items shown, none selected.
    void SetItems(std::vector<const TLOMEntry*> items);
    void Select(const std::vector<int>& rows);

    int ItemCount() const override { return static_cast<int>(items_.size()); }
    int SelectedCount() const override;
    std::vector<const TLOMEntry*> SelectedEntries() const override;
    void SelectAll() override { selected_.assign(items_.size(), true); }

private:
    std::string window_;
    std::vector<const TLOMEntry*> items_;
    std::vector<bool> selected_;
};

// The grid over a quote dataset, grouped by product category as the window's
// grid is. Rows are selected by what they show (part number and group, or a
// group's text), so the selection outlives re-reading the records; rows that
// are gone drop out of it.
class TMemoryQuoteGrid : public TQuoteGridControl {
public:
    TMemoryQuoteGrid(TQuoteDataset& dataSet, std::string window) : dataSet_(dataSet), window_(std::move(window)) {}
    bool InheritsFrom(std::string_view className) const override;
    std::string WindowName() const override { return window_; }

    // A record row by part number, in the given group or (group empty) the first line of it.
    // False when the quotation has no such line.
    bool SelectRecord(const std::string& partNo, const std::string& group);
    // A group row; false when no record shows that group.
    bool SelectGroup(const std::string& group);
    void ClearSelection() { selection_.clear(); }
    // Deletes the selected records through the dataset (as the window's Delete key does).
    void DeleteSelectedRows();

    bool ShowsQuoteDataset() const override { return true; }
    std::vector<TGridRow> SelectedRows() const override;
    void SelectAll() override;

private:
    struct Pick {
        bool groupRow;
        std::string group;   // group row: its text; record row: the line's group
        std::string partNo;  // record rows
    };
    TQuoteDataset& dataSet_;
    std::string window_;
    std::vector<Pick> selection_;
};

}  // namespace ortello
