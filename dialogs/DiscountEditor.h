// The discount editor without its window: a tree of catalog nodes and parts with
// the editor's column texts, selection and expansion state, and the commands
// that build, open and save custom discount schedules on the live catalog.
// Windows show this state; the questions and file choices go through ports.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "library/Dates.h"

namespace ortello {

class TBaseNode;
class TCustomerGroupPrices;
class TCustomerNetPrices;
class TEntryCopyController;
class TLOMBaseNode;
class TLOMNodeData;

struct TFileDialogRequest {
    std::string Title;
    std::string Filter;  // "Text (*.txt)|*.txt|All Files (*.*)|*.*"
    std::string DefaultExt;
    std::string InitialDir;
    std::string FileName;  // the chosen file on return
};

// What the editor asks of the user beyond message boxes.
class TDiscountEditorDialogs {
public:
    virtual ~TDiscountEditorDialogs() = default;
    // An input box; false when cancelled.
    virtual bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value) = 0;
    virtual bool OpenFile(TFileDialogRequest& request) = 0;
    virtual bool SaveFile(TFileDialogRequest& request) = 0;
    // The customer discounting dialog over the two price components; false
    // unless confirmed with OK.
    virtual bool CustomerDiscounting(TCustomerNetPrices& net, TCustomerGroupPrices& group, bool& includeNet,
                                     bool& includeGroup) = 0;
};

// Answers from queues (an empty optional cancels; an empty queue cancels too).
class TScriptedEditorDialogs : public TDiscountEditorDialogs {
public:
    std::deque<std::optional<std::string>> Inputs;
    std::deque<std::optional<std::string>> Files;
    // Run for the customer dialog; without it the dialog is cancelled.
    std::function<bool(TCustomerNetPrices&, TCustomerGroupPrices&, bool&, bool&)> Customer;
    std::vector<std::string> Asked;  // captions and titles, in order

    bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value) override;
    bool OpenFile(TFileDialogRequest& request) override;
    bool SaveFile(TFileDialogRequest& request) override;
    bool CustomerDiscounting(TCustomerNetPrices& net, TCustomerGroupPrices& group, bool& includeNet,
                             bool& includeGroup) override;

private:
    bool NextFile(TFileDialogRequest& request);
};

// The customer discounting dialog's remembered choices, in the program
// folder's "discounts/OTDiscounts.INI", section "Setup".
struct TCustomerDiscountSettings {
    std::string NetFileName;
    std::string GroupFileName;
    bool IncludeNet = true;
    bool IncludeGroup = true;

    static std::string IniPath();
    // Missing file or keys keep the defaults.
    static TCustomerDiscountSettings Load();
    void Save() const;
};

// Both price components as the customer dialog has them: "discounts/" below the
// program folder, loaded on demand only, tied to the catalog.
void SetCustomerPriceDesignValues(TCustomerNetPrices& net, TCustomerGroupPrices& group, TLOMNodeData* catalog);

// One row of the tree: a catalog node or a part, in tree order (a node, then its
// parts, then its child nodes with everything below them).
struct TDiscountTreeItem {
    TBaseNode* Object = nullptr;
    bool IsPart = false;
    int Parent = -1;
    int Row = 0;  // position among the parent's children
    int End = 0;  // one past the last item below this one
    std::vector<int> Children;
    bool Selected = false;
    bool Expanded = false;
};

class TDiscountEditor {
public:
    enum TColumn { colName = 0, colDescription = 1, colDiscount = 2 };
    static constexpr int kColumnCount = 3;
    static const char* ColumnCaption(int column);

    TDiscountEditor(TLOMNodeData& catalog, TDiscountEditorDialogs& dialogs);

    TLOMNodeData& Catalog() const { return catalog_; }
    // Builds the tree from the catalog's root node, expanded one level.
    void Build();

    int Count() const { return static_cast<int>(items_.size()); }
    const TDiscountTreeItem& Item(int i) const { return items_.at(static_cast<size_t>(i)); }
    std::string Text(int item, int column) const;
    // The object's discount differs from its baseline (drawn highlighted).
    bool IsChanged(int item) const;
    // Item bound to this object, or -1.
    int IndexOf(const TBaseNode* object) const;

    // Selection, focus and expansion as the window keeps them.
    bool Selected(int i) const { return Item(i).Selected; }
    // Also remembers the item for "Select Children".
    void SetSelected(int i, bool on);
    void ClearSelection();
    // Exactly these items become selected; the item touched last stays as it was.
    void SetSelection(const std::vector<int>& items);
    std::vector<int> SelectedItems() const;
    int Focused() const { return focused_; }
    void SetFocused(int i) { focused_ = i; }
    bool Expanded(int i) const { return Item(i).Expanded; }
    void SetExpanded(int i, bool on);
    // The item a command wants shown; -1 when none.
    int ScrollTarget() const { return scrollTarget_; }

    // Fired after a command changed discounts (texts to repaint) or the
    // selection, focus, expansion or scroll target.
    std::function<void()> OnTextsChanged;
    std::function<void()> OnViewChanged;
    // Fired when the schedule name, the date or the enabled state changed.
    std::function<void()> OnFieldsChanged;

    bool Modified() const { return modified_; }
    void SetModified(bool v) { modified_ = v; }
    // Set once a schedule was created or opened: the fields, the customer
    // button and in-place editing.
    bool EditingEnabled() const { return editingEnabled_; }
    const std::string& CustomName() const { return customName_; }
    void SetCustomName(const std::string& name);
    TDateTime ExpirationDate() const;
    void SetExpirationDate(TDateTime date);

    // The result of typing a percentage into a "Discount" cell: refused edits
    // may leave a text for the cell ("0" after a too large value).
    struct TEditResult {
        bool Accepted = false;
        std::optional<std::string> CellText;
    };
    TEditResult EditDiscount(const std::string& text);

    bool NewCustomDiscount();
    bool OpenCustomDiscount();
    bool SaveCustomDiscount();
    bool SaveCustomDiscountAs();
    // Before New and Open: a changed schedule may be saved first.
    void AskToSave();
    bool CustomerDiscounts();

    void SelectChildren();
    bool SelectSubParts();
    // The copy header line and one line per selected part, CR LF between them.
    std::string SelectionCopyText() const;
    void CopyPartsToClipboard();
    bool ExportSelection();
    void Search(const std::string& text);
    bool NextDiscounted();
    bool PreviousDiscounted();

    // The copy layout; the process-wide controller unless set.
    void SetCopyController(TEntryCopyController* controller) { copyController_ = controller; }
    // The folder the file dialogs start in.
    std::string DiscountFolder() const;

private:
    bool StepToDiscounted(int step);
    int AddNode(TLOMBaseNode* node, int parent, int row);
    bool NameChecks() const;
    void WriteWorking(const std::string& path);
    void Reload();  // after a schedule was created or opened
    void ShowItem(int i);
    void TextsChanged();
    void ViewChanged();
    void FieldsChanged();

    TLOMNodeData& catalog_;
    TDiscountEditorDialogs& dialogs_;
    TEntryCopyController* copyController_ = nullptr;
    std::vector<TDiscountTreeItem> items_;
    int focused_ = -1;
    int lastChanged_ = -1;
    int scrollTarget_ = -1;
    bool modified_ = false;
    bool editingEnabled_ = false;
    std::string customName_;
    std::string lastSearch_;
};

}  // namespace ortello
