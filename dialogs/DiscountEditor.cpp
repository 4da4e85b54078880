/*
 * Edits discount schedules over a catalog tree. Build flattens the catalog's nodes and parts into
 * items_ in pre-order: each item knows its parent, its row, its child indexes and End, one past
 * its last descendant. Selection, expansion, focus and scroll target live in those items and
 * fields, and the OnTextsChanged, OnViewChanged and OnFieldsChanged callbacks tell the view what
 * to redraw. Discounts typed by the user go to every selected item. Schedules are created, opened
 * and saved through the dialogs interface, whose scripted form answers from queues. modified_
 * marks unsaved changes, and AskToSave offers to keep them before a schedule is replaced.
 */
#include "dialogs/DiscountEditor.h"

#include <cmath>

#include "catalog/CatalogDatabase.h"
#include "catalog/CustomerPrices.h"
#include "catalog/EntryCopy.h"
#include "library/DataLocations.h"
#include "library/Files.h"
#include "library/Format.h"
#include "library/MessagePort.h"
#include "library/Numbers.h"
#include "library/SectionIniFile.h"
#include "library/Text.h"
#include "platform/Clipboard.h"
#include "platform/MessageDialogs.h"

namespace ortello {

namespace {
// Pairs of description and pattern, separated by bars.
constexpr const char* kDiscountFilter = "OT Discount File (*.otdf)|*.otdf|All Files (*.*)|*.*";
constexpr const char* kSetupSection = "Setup";

bool AskYesNo(const std::string& text) {
    // Closing the dialog any way other than Yes counts as No.
    return MessageDialogs().MessageDlg(text, mtWarning, Buttons({mbYes, mbNo})) == mrYes;
}
}  // namespace

// ---------------------------------------------------------------- scripted dialogs

bool TScriptedEditorDialogs::InputQuery(const std::string& caption, const std::string&, std::string& value) {
    // Every question is recorded in Asked, even one the script cannot answer.
    Asked.push_back(caption);
    if (Inputs.empty()) return false;
    std::optional<std::string> next = std::move(Inputs.front());
    Inputs.pop_front();
    // An empty queue or an empty entry both act as a cancelled dialog.
    if (!next) return false;
    value = *next;
    return true;
}

// OpenFile and SaveFile share this, so they consume one Files queue in call order.
bool TScriptedEditorDialogs::NextFile(TFileDialogRequest& request) {
    Asked.push_back(request.Title);
    if (Files.empty()) return false;
    std::optional<std::string> next = std::move(Files.front());
    Files.pop_front();
    if (!next) return false;
    request.FileName = *next;
    return true;
}

bool TScriptedEditorDialogs::OpenFile(TFileDialogRequest& request) { return NextFile(request); }
bool TScriptedEditorDialogs::SaveFile(TFileDialogRequest& request) { return NextFile(request); }

bool TScriptedEditorDialogs::CustomerDiscounting(TCustomerNetPrices& net, TCustomerGroupPrices& group,
                                                 bool& includeNet, bool& includeGroup) {
    Asked.push_back("Customer Discounting");
    // Without a Customer callback the dialog counts as cancelled.
    return Customer && Customer(net, group, includeNet, includeGroup);
}

// ---------------------------------------------------------------- customer settings

std::string TCustomerDiscountSettings::IniPath() { return DataFilePath(rpDefaultPath, "discounts/", "OTDiscounts.INI"); }

TCustomerDiscountSettings TCustomerDiscountSettings::Load() {
    TCustomerDiscountSettings s;
    const std::string path = IniPath();
    // A missing file leaves the defaults. Within a readable file, missing keys give empty file
    // names and both flags true.
    if (path.empty() || !FileExists(path)) return s;
    try {
        TQORINIFile ini(path);
        s.NetFileName = ini.ReadString(kSetupSection, "CustomerNetPrices1.FileName", "");
        s.GroupFileName = ini.ReadString(kSetupSection, "CustomerGroupPrices1.FileName", "");
        s.IncludeNet = ini.ReadBool(kSetupSection, "cbPriceList.Checked", true);
        s.IncludeGroup = ini.ReadBool(kSetupSection, "cbPriceGroup.Checked", true);
    } catch (const std::exception&) {
        // Remembered choices are a convenience: an unreadable file starts afresh.
        return TCustomerDiscountSettings{};
    }
    return s;
}

// Unlike Load, failures while writing are not caught here.
void TCustomerDiscountSettings::Save() const {
    const std::string path = IniPath();
    if (path.empty()) return;
    ForceDirectories(ExtractFilePath(path));
    TQORINIFile ini(path);
    ini.WriteString(kSetupSection, "CustomerNetPrices1.FileName", NetFileName);
    ini.WriteString(kSetupSection, "CustomerGroupPrices1.FileName", GroupFileName);
    ini.WriteBool(kSetupSection, "cbPriceList.Checked", IncludeNet);
    ini.WriteBool(kSetupSection, "cbPriceGroup.Checked", IncludeGroup);
    ini.UpdateFile();
}

void SetCustomerPriceDesignValues(TCustomerNetPrices& net, TCustomerGroupPrices& group, TLOMNodeData* catalog) {
    for (TCustomerPriceComponent* c : {static_cast<TCustomerPriceComponent*>(&net),
                                       static_cast<TCustomerPriceComponent*>(&group)}) {
        c->SetPath("discounts/");
        c->SetDataPath(rpDefaultPath);
        // Auto-load is off, so the files are read only when CustomerDiscounts calls LoadData.
        c->SetAutoLoad(false);
        c->SetRequired(false);
        c->SetDAVNodeData(catalog);
    }
}

// ---------------------------------------------------------------- the tree

const char* TDiscountEditor::ColumnCaption(int column) {
    static const char* const captions[kColumnCount] = {"Group/Part Number", "Descriptions", "Discount"};
    // An out-of-range column gets an empty caption.
    return column >= 0 && column < kColumnCount ? captions[column] : "";
}

TDiscountEditor::TDiscountEditor(TLOMNodeData& catalog, TDiscountEditorDialogs& dialogs)
    : catalog_(catalog), dialogs_(dialogs) {}

void TDiscountEditor::Build() {
    items_.clear();
    items_.reserve(static_cast<size_t>(catalog_.Container().Count() + catalog_.GetParts().Count() + 1));
    AddNode(&catalog_.GetRootNode(), -1, 0);
    // The root is item 0 and starts open. Focus, the last changed item and the scroll target are
    // cleared because old indexes may no longer match.
    items_[0].Expanded = true;
    focused_ = lastChanged_ = scrollTarget_ = -1;
}

// Adds a node, then its parts, then its child nodes, recursively. Parts and child nodes share one
// row counter. For example, a node A at index 1 with parts p and q and child node B gives p=2 (End
// 3), q=3 (End 4), B=4, and A's End becomes 5.
int TDiscountEditor::AddNode(TLOMBaseNode* node, int parent, int row) {
    const int self = Count();
    TDiscountTreeItem item;
    item.Object = node;
    item.Parent = parent;
    item.Row = row;
    items_.push_back(std::move(item));
    int childRow = 0;
    // The root's own parts are not shown.
    if (parent >= 0) {
        TLOMParts& parts = node->Parts();
        for (int i = 0; i < parts.Count(); ++i) {
            TDiscountTreeItem part;
            part.Object = parts.Entry(i);
            part.IsPart = true;
            part.Parent = self;
            part.Row = childRow++;
            // A part has no descendants, so its End is its own index, Count() before the push,
            // plus one.
            part.End = Count() + 1;
            items_[static_cast<size_t>(self)].Children.push_back(Count());
            items_.push_back(std::move(part));
        }
    }
    TLOMNodeList& children = node->Children();
    for (int i = 0; i < children.Count(); ++i) {
        const int child = AddNode(children.Node(i), self, childRow++);
        items_[static_cast<size_t>(self)].Children.push_back(child);
    }
    // End is set only after every descendant has been added.
    items_[static_cast<size_t>(self)].End = Count();
    return self;
}

std::string TDiscountEditor::Text(int i, int column) const {
    const TDiscountTreeItem& item = Item(i);
    if (!item.Object) return {};
    if (item.IsPart) {
        const auto* e = static_cast<const TBaseDAVEntry*>(item.Object);
        switch (column) {
            case colName: return std::string(e->PartNo());
            case colDescription: return std::string(e->Desc());
            // Discounts are stored as fractions, so 0.125 shows as "12.50".
            case colDiscount: return Fmt("%0.2f", e->Discount() * 100);
            default: return {};
        }
    }
    const auto* n = static_cast<const TLOMBaseNode*>(item.Object);
    switch (column) {
        case colName: return n->NodeName();
        // Nodes have no description, and a zero discount shows as a blank cell.
        case colDiscount: return n->Discount() == 0 ? std::string() : Fmt("%0.2f", n->Discount() * 100);
        default: return {};
    }
}

bool TDiscountEditor::IsChanged(int i) const {
    const TBaseNode* o = Item(i).Object;
    // An item counts as changed when its discount differs from its baseline.
    return o && o->Discount() != o->BaselineDiscount();
}

int TDiscountEditor::IndexOf(const TBaseNode* object) const {
    for (int i = 0; i < Count(); ++i)
        if (items_[static_cast<size_t>(i)].Object == object) return i;
    return -1;
}

void TDiscountEditor::SetSelected(int i, bool on) {
    items_.at(static_cast<size_t>(i)).Selected = on;
    // lastChanged_ is what SelectChildren later expands from.
    lastChanged_ = i;
}

void TDiscountEditor::ClearSelection() {
    for (TDiscountTreeItem& item : items_) item.Selected = false;
}

void TDiscountEditor::SetSelection(const std::vector<int>& items) {
    ClearSelection();
    // An out-of-range index throws after the earlier indexes are already selected.
    for (int i : items) items_.at(static_cast<size_t>(i)).Selected = true;
}

std::vector<int> TDiscountEditor::SelectedItems() const {
    std::vector<int> out;
    for (int i = 0; i < Count(); ++i)
        if (items_[static_cast<size_t>(i)].Selected) out.push_back(i);
    return out;
}

void TDiscountEditor::SetExpanded(int i, bool on) {
    // The root stays open.
    if (i == 0 && !on) return;
    items_.at(static_cast<size_t>(i)).Expanded = on;
}

void TDiscountEditor::ShowItem(int i) {
    // Only the ancestors are opened; the item itself keeps its state.
    for (int p = Item(i).Parent; p >= 0; p = Item(p).Parent) items_[static_cast<size_t>(p)].Expanded = true;
    scrollTarget_ = i;
}

void TDiscountEditor::TextsChanged() {
    if (OnTextsChanged) OnTextsChanged();
}
void TDiscountEditor::ViewChanged() {
    if (OnViewChanged) OnViewChanged();
}
void TDiscountEditor::FieldsChanged() {
    if (OnFieldsChanged) OnFieldsChanged();
}

// ---------------------------------------------------------------- fields

void TDiscountEditor::SetCustomName(const std::string& name) {
    // Setting the same name does not mark the schedule modified.
    if (name == customName_) return;
    customName_ = name;
    modified_ = true;
}

TDateTime TDiscountEditor::ExpirationDate() const { return catalog_.WorkingDiscount().ExpirationDate(); }

void TDiscountEditor::SetExpirationDate(TDateTime date) {
    if (date == ExpirationDate()) return;
    catalog_.WorkingDiscount().SetExpirationDate(date);
    modified_ = true;
}

std::string TDiscountEditor::DiscountFolder() const {
    // With no program folder the dialogs start with no folder.
    return ProgramFolder().empty() ? std::string() : ProgramFolder() + catalog_.CustomDiscountsPath();
}

// ---------------------------------------------------------------- editing a discount

TDiscountEditor::TEditResult TDiscountEditor::EditDiscount(const std::string& text) {
    TEditResult result;
    double p = 0;
    // Text that parses to infinity or NaN is refused like text that does not parse.
    if (!TryStrToFloat(text, p) || !std::isfinite(p)) {
        ShowMessage(text + " Is not a valid number");
        return result;
    }
    // Only the integer part is bounded: with 99 allowed, 99.5 passes.
    if (std::trunc(p) > catalog_.MaxDiscount()) {
        ShowMessage(Fmt("Maximum Discount Allowed is %0d", catalog_.MaxDiscount()));
        // CellText "0" tells the view what to put back in the cell.
        result.CellText = "0";
        return result;
    }
    try {
        for (int i = 0; i < Count(); ++i) {
            TDiscountTreeItem& item = items_[static_cast<size_t>(i)];
            if (!item.Selected || !item.Object) continue;
            // Percent text is stored as a fraction: "12.5" becomes 0.125. Accepted stays false
            // when nothing suitable is selected.
            item.Object->SetDiscount(p / 100);
            item.Object->SetDiscountAssigned(true);
            result.Accepted = true;
            modified_ = true;
        }
    } catch (const std::exception&) {
        // A setter that throws is reported with the same message as bad text.
        ShowMessage(text + " Is not a valid number");
        result.Accepted = false;
    }
    TextsChanged();
    return result;
}

// ---------------------------------------------------------------- schedules

void TDiscountEditor::Reload() {
    TextsChanged();
    // modified_ is cleared between the two notifications, so the fields redraw as unmodified.
    modified_ = false;
    FieldsChanged();
}

void TDiscountEditor::AskToSave() {
    if (modified_ && AskYesNo("Current Schedule Has Changed, Save?")) SaveCustomDiscount();
}

bool TDiscountEditor::NewCustomDiscount() {
    AskToSave();
    std::string name;
    // An empty name asks again. Cancelling returns false with the catalog untouched, although
    // AskToSave has already run.
    do {
        name.clear();
        if (!dialogs_.InputQuery("New Discount Name", "", name)) return false;
    } while (name.empty());
    customName_ = name;
    editingEnabled_ = true;
    catalog_.ResetDiscounts();
    // A new schedule belongs to no file yet: saving it must not overwrite the
    // schedule that was open before.
    TCustomDiscount& working = catalog_.WorkingDiscount();
    working.Clear();
    working.SetExpirationDate(Now());
    Reload();
    return true;
}

bool TDiscountEditor::OpenCustomDiscount() {
    AskToSave();
    TFileDialogRequest request{"Ortello Discount File", kDiscountFilter, "otdf", DiscountFolder(), {}};
    if (!dialogs_.OpenFile(request)) return false;
    // The editor takes the schedule's name from the loaded file.
    catalog_.LoadCustomDiscountFile(request.FileName);
    editingEnabled_ = true;
    customName_ = catalog_.WorkingDiscount().Name();
    Reload();
    return true;
}

bool TDiscountEditor::NameChecks() const {
    // Names are checked trimmed, and "Default" is refused in any case.
    const std::string name = Trim(customName_);
    if (name.empty()) {
        ShowMessage("Discount Schedule Must Have a Name");
        return false;
    }
    if (SameText(name, "Default")) {
        ShowMessage("'Default' Used By System");
        return false;
    }
    return true;
}

void TDiscountEditor::WriteWorking(const std::string& path) {
    // The catalog's current discounts are captured into the working schedule before it is named
    // and written.
    catalog_.CaptureCustomDiscount();
    TCustomDiscount& working = catalog_.WorkingDiscount();
    working.SetName(Trim(customName_));
    working.SaveToFile(path);
    modified_ = false;
    FieldsChanged();
}

bool TDiscountEditor::SaveCustomDiscount() {
    if (!NameChecks()) return false;
    const std::string& file = catalog_.WorkingDiscount().FileName();
    // A schedule with no file, or whose file has gone, is handled by Save As.
    if (file.empty() || !FileExists(file)) return SaveCustomDiscountAs();
    WriteWorking(file);
    return true;
}

bool TDiscountEditor::SaveCustomDiscountAs() {
    if (!NameChecks()) return false;
    const std::string name = Trim(customName_);
    // A name already used by a schedule is saved only if the user confirms.
    if (catalog_.Schedules().IndexOfName(name) >= 0 &&
        !AskYesNo(Fmt("Discount Schedule With the Name %0s Already Exists, Save Anyway?", name)))
        return false;
    TFileDialogRequest request{"Ortello Discount File", kDiscountFilter, "otdf", DiscountFolder(), {}};
    // An empty chosen file name counts as cancelling.
    if (!dialogs_.SaveFile(request) || request.FileName.empty()) return false;
    WriteWorking(request.FileName);
    return true;
}

bool TDiscountEditor::CustomerDiscounts() {
    TCustomerNetPrices net;
    TCustomerGroupPrices group;
    SetCustomerPriceDesignValues(net, group, &catalog_);
    bool includeNet = true, includeGroup = true;
    if (!dialogs_.CustomerDiscounting(net, group, includeNet, includeGroup)) return false;
    TWaitCursor wait;
    // Discounts are reset before the files load, and the view is told at once.
    catalog_.ResetDiscounts();
    TextsChanged();
    try {
        if (includeNet) net.LoadData();
        if (includeGroup) group.LoadData();
    } catch (const std::exception& e) {
        // A bad line names its file and line; nothing half-read is applied.
        ShowMessage(e.what());
        return false;
    }
    // Currencies are compared only when both files are used.
    if (includeNet && includeGroup && net.CurrencyType() != group.CurrencyType()) {
        ShowMessage("Currency Type Does Not Match On Discount Files");
        return false;
    }
    TCustomDiscount& working = catalog_.WorkingDiscount();
    // Net prices first, so a part priced by the list keeps that price.
    if (includeNet) {
        net.ApplyNetPrices();
        working.SetCurrencyType(net.CurrencyType());
    }
    if (includeGroup) {
        group.ApplyGroupDiscounts();
        // With both files the group's currency is set last, and it equals the net currency after
        // the check above.
        working.SetCurrencyType(group.CurrencyType());
    }
    catalog_.CollectCommonDiscounts();
    modified_ = true;
    TextsChanged();
    FieldsChanged();
    return true;
}

// ---------------------------------------------------------------- selection commands

void TDiscountEditor::SelectChildren() {
    // Selects only the descendants of the last changed item, not the item itself, and keeps any
    // existing selection.
    if (lastChanged_ < 0 || lastChanged_ >= Count()) return;
    for (int i = lastChanged_ + 1; i < Item(lastChanged_).End; ++i) items_[static_cast<size_t>(i)].Selected = true;
    ViewChanged();
}

bool TDiscountEditor::SelectSubParts() {
    const std::vector<int> selected = SelectedItems();
    // Works only with exactly one selected item. That item, its parts and its subnodes are
    // selected, and every subnode is opened.
    if (selected.size() != 1) return false;
    const int item = selected.front();
    for (int i = item; i < Item(item).End; ++i) {
        TDiscountTreeItem& it = items_[static_cast<size_t>(i)];
        it.Selected = true;
        if (!it.IsPart) it.Expanded = true;
    }
    ViewChanged();
    return true;
}

std::string TDiscountEditor::SelectionCopyText() const {
    // Without a controller of its own, the process-wide controller is used when there is one.
    const TEntryCopyController* controller = copyController_ ? copyController_ : TEntryCopyController::ProcessController();
    std::string out;
    bool first = true;
    for (const TDiscountTreeItem& item : items_) {
        // Only selected parts are copied, in tree order; nodes are skipped.
        if (!item.Selected || !item.IsPart || !item.Object) continue;
        const auto& entry = *static_cast<const TBasePartEntry*>(item.Object);
        if (first) {
            if (controller) out += controller->GetCaptionLine(entry);
            first = false;
        }
        // Every part starts on a new line. Without a controller there is no caption line, so the
        // text begins with a line break.
        out += "\r\n";
        out += controller ? controller->GetCopyText(entry) : entry.GetCopyText();
    }
    return out;
}

void TDiscountEditor::CopyPartsToClipboard() {
    TWaitCursor wait;
    Clipboard().SetText(SelectionCopyText());
}

bool TDiscountEditor::ExportSelection() {
    TFileDialogRequest request{"Export DAV Selection to File", "All Files (*.*)|*.*", "", DiscountFolder(), {}};
    if (!dialogs_.SaveFile(request) || request.FileName.empty()) return false;
    WriteFileAtomic(request.FileName, SelectionCopyText());
    return true;
}

void TDiscountEditor::Search(const std::string& text) {
    // Repeating the last search text changes nothing and sends no view update.
    if (text == lastSearch_) return;
    lastSearch_ = text;
    ClearSelection();
    scrollTarget_ = -1;
    // Empty text selects nothing and scrolls to the root.
    if (text.empty()) {
        if (Count() > 0) scrollTarget_ = 0;
    } else {
        for (int i = 0; i < Count(); ++i) {
            const TDiscountTreeItem& item = items_[static_cast<size_t>(i)];
            // Only the first part whose number starts with the text is selected, focused and
            // revealed.
            if (!item.IsPart || !StartsText(text, static_cast<const TBaseDAVEntry*>(item.Object)->PartNo())) continue;
            items_[static_cast<size_t>(i)].Selected = true;
            focused_ = i;
            ShowItem(i);
            break;
        }
    }
    ViewChanged();
}

bool TDiscountEditor::NextDiscounted() { return StepToDiscounted(+1); }

bool TDiscountEditor::PreviousDiscounted() { return StepToDiscounted(-1); }

bool TDiscountEditor::StepToDiscounted(int step) {
    ClearSelection();
    // Every node except the root is collapsed, so after ShowItem only the path to the found item
    // stays open.
    for (int i = 1; i < Count(); ++i) items_[static_cast<size_t>(i)].Expanded = false;
    scrollTarget_ = Count() > 0 ? 0 : -1;
    // Without a focused row, forward starts at the root and backward past the last row.
    const int start = focused_ >= 0 && focused_ < Count() ? focused_ : (step > 0 ? 0 : Count());
    for (int i = start + step; i >= 0 && i < Count(); i += step) {
        const TBaseNode* o = items_[static_cast<size_t>(i)].Object;
        // Nodes and parts both count, and a zero discount is skipped.
        if (!o || o->Discount() == 0) continue;
        focused_ = i;
        items_[static_cast<size_t>(i)].Selected = true;
        ShowItem(i);
        ViewChanged();
        return true;
    }
    // When nothing is found, the selection stays cleared, the view scrolls to the root and focus
    // is unchanged.
    ViewChanged();
    return false;
}

}  // namespace ortello
