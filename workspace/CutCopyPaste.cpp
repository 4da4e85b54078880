/*
 * Routes cut, copy, paste, delete and select-all to handlers kept in a TCCPContainerList.
 * FindHandler picks the first registered handler whose control class the focused control inherits
 * from, and falls back to the null handler at index 0. Edit boxes work on the system clipboard
 * directly. The catalog list handler leaves Copy to the base, which asks every handler to copy
 * from the list, so the grid handler fills its private clipboard quotation from a grid or a list
 * and mirrors it to the system clipboard. Handlers reach the controller, clipboard and group
 * question only through their owning list.
 */
#include "workspace/CutCopyPaste.h"

#include <algorithm>
#include <set>

#include "catalog/EntryCopy.h"
#include "platform/Clipboard.h"
#include "workspace/MultiQuoteController.h"
#include "workspace/WorkspacePorts.h"

namespace ortello {

// Group rows and rows without a record are skipped, and the set drops duplicates and orders the
// rest: records 3, 1, 3 plus a group row give {1, 3}.
std::vector<int> SelectedRecords(const TQuoteGridControl& grid) {
    std::set<int> records;
    for (const TGridRow& r : grid.SelectedRows())
        if (!r.GroupRow && r.Record >= 0) records.insert(r.Record);
    return {records.begin(), records.end()};
}

// ---------------------------------------------------------------- TCustomCutCopyPaste

const TClassInfo& TCustomCutCopyPaste::StaticClass() {
    // Built once, on the first call, and chained to TQorPersistent's class info; later calls
    // return the same object.
    static const TClassInfo& info =
        *ClassBuilder<TCustomCutCopyPaste>("TCustomCutCopyPaste", &TQorPersistent::StaticClass()).Build();
    return info;
}

TCustomCutCopyPaste::TCustomCutCopyPaste(TCCPContainerList* owner) : owner_(owner) {}

void TCustomCutCopyPaste::Copy() {
    if (!owner_ || !control_) return;
    // Fans out to every handler, the null one included, in registration order. Only handlers that
    // override CopyFrom act, so a catalog list's copy lands in the grid handler's private
    // clipboard. Without an owner or a control nothing happens.
    for (int i = 0; i < owner_->Count(); ++i) owner_->Handler(i)->CopyFrom(control_);
}

const TClassInfo& TNullCustomCutCopyPaste::StaticClass() {
    static const TClassInfo& info =
        *ClassBuilder<TNullCustomCutCopyPaste>("TNullCustomCutCopyPaste", &TCustomCutCopyPaste::StaticClass()).Build();
    return info;
}

// ---------------------------------------------------------------- edit boxes

const TClassInfo& TEditCutCopyPaste::StaticClass() {
    static const TClassInfo& info =
        *ClassBuilder<TEditCutCopyPaste>("TEditCutCopyPaste", &TCustomCutCopyPaste::StaticClass()).Build();
    return info;
}

// Null when no control is set or the control is not an edit box, which makes each operation below
// a no-op and each query false.
TEditControl* TEditCutCopyPaste::Edit() const { return dynamic_cast<TEditControl*>(Control()); }

bool TEditCutCopyPaste::HasSelection() const {
    const TEditControl* e = Edit();
    return e && e->HasSelection();
}

// Depends on the owner's clipboard (the set port, else the process-wide one) holding text, not on
// the edit's own selection.
bool TEditCutCopyPaste::CanPaste() const { return Edit() && Owner() && Owner()->SystemClipboard().HasText(); }

bool TEditCutCopyPaste::CanSelectAll() const {
    const TEditControl* e = Edit();
    return e && !e->IsEmpty();
}

void TEditCutCopyPaste::Cut() {
    if (TEditControl* e = Edit()) e->CutToClipboard();
}
void TEditCutCopyPaste::Copy() {
    if (TEditControl* e = Edit()) e->CopyToClipboard();
}
void TEditCutCopyPaste::Delete() {
    if (TEditControl* e = Edit()) e->ClearSelection();
}
void TEditCutCopyPaste::SelectAll() {
    if (TEditControl* e = Edit()) e->SelectAll();
}
void TEditCutCopyPaste::Paste() {
    if (TEditControl* e = Edit()) e->PasteFromClipboard();
}

// ---------------------------------------------------------------- catalog lists

const TClassInfo& TOTListViewCutCopyPaste::StaticClass() {
    static const TClassInfo& info =
        *ClassBuilder<TOTListViewCutCopyPaste>("TOTListViewCutCopyPaste", &TCustomCutCopyPaste::StaticClass()).Build();
    return info;
}

TCatalogListControl* TOTListViewCutCopyPaste::List() const { return dynamic_cast<TCatalogListControl*>(Control()); }

void TOTListViewCutCopyPaste::SelectAll() {
    if (TCatalogListControl* l = List()) l->SelectAll();
}

bool TOTListViewCutCopyPaste::CanCopy() const {
    const TCatalogListControl* l = List();
    return l && l->SelectedCount() > 0;
}

bool TOTListViewCutCopyPaste::CanSelectAll() const {
    const TCatalogListControl* l = List();
    return l && l->ItemCount() > 0;
}

// ---------------------------------------------------------------- the grid

const TClassInfo& TdxDBGridCutCopyPaste::StaticClass() {
    static const TClassInfo& info =
        *ClassBuilder<TdxDBGridCutCopyPaste>("TdxDBGridCutCopyPaste", &TCustomCutCopyPaste::StaticClass()).Build();
    return info;
}

// The private clipboard quotation is created here and never reset, so CanPaste and the copy
// methods dereference it without a check.
TdxDBGridCutCopyPaste::TdxDBGridCutCopyPaste(TCCPContainerList* owner)
    : TCustomCutCopyPaste(owner), clipboard_(std::make_unique<TLOMQuoteList>()) {}

TdxDBGridCutCopyPaste::~TdxDBGridCutCopyPaste() = default;

TQuoteGridControl* TdxDBGridCutCopyPaste::Grid() const { return dynamic_cast<TQuoteGridControl*>(Control()); }

bool TdxDBGridCutCopyPaste::HasSelection() const {
    const TQuoteGridControl* g = Grid();
    return g && !SelectedRecords(*g).empty();
}

void TdxDBGridCutCopyPaste::CopyFrom(TControlPort* control) {
    if (!control) return;
    // Both the class name and the dynamic type must match; a control that claims the grid class
    // without being a TQuoteGridControl is ignored.
    if (control->InheritsFrom(kQuoteGridClass)) {
        if (auto* grid = dynamic_cast<TQuoteGridControl*>(control)) CopyFromGrid(*grid);
    } else if (control->InheritsFrom(kCatalogListClass)) {
        if (auto* list = dynamic_cast<TCatalogListControl*>(control)) CopyFromList(*list);
    }
}

void TdxDBGridCutCopyPaste::CopyFromGrid(TQuoteGridControl& grid) {
    // Without a controller or a grid quotation this returns before Clear, so the previous
    // clipboard contents stay.
    TMultiQuoteController* c = Owner() ? Owner()->Controller() : nullptr;
    const TLOMQuoteList* quote = c ? c->GridQuote() : nullptr;
    if (!quote) return;
    clipboard_->Clear();
    clipboard_->SetPartRef(quote->PartRef());
    for (int record : SelectedRecords(grid)) {
        if (record >= quote->Count()) continue;
        // A row is known by the part number the grid shows; the first line that
        // shows it is the one copied.
        const std::string shown = quote->Entry(record)->GetPartNumber();
        for (int i = 0; i < quote->Count(); ++i)
            if (SameText(quote->Entry(i)->GetPartNumber(), shown)) {
                clipboard_->AddCopy(quote->Entry(i));
                break;
            }
    }
    // The currency comes from the quotation even when no record was copied; an empty clipboard
    // then stops in WriteSystemClipboard.
    if (quote->Count() > 0) clipboard_->SetCurrencyType(quote->CurrencyType());
    WriteSystemClipboard();
}

void TdxDBGridCutCopyPaste::CopyFromList(TCatalogListControl& list) {
    clipboard_->Clear();
    // Each selected catalog entry becomes a new line with quantity 1. The currency is set per
    // entry, so the last entry's currency wins, and no part reference is set, unlike the grid
    // copy.
    for (const TLOMEntry* entry : list.SelectedEntries()) {
        if (!entry) continue;
        TLOMQuoteEntry* line = clipboard_->AddNew();
        line->Assign(entry);
        line->SetQuantity(1);
        clipboard_->SetCurrencyType(entry->PriceCurrency());
    }
    WriteSystemClipboard();
}

void TdxDBGridCutCopyPaste::WriteSystemClipboard() {
    // Nothing reaches the system clipboard without an owner, with an empty copy, or when neither a
    // set nor a process-wide entry copy controller exists. In each case the private clipboard
    // keeps what was copied.
    if (!Owner() || clipboard_->Count() == 0) return;
    if (const TEntryCopyController* copy = Owner()->CopyController())
        clipboard_->CopyToClipboard(*copy, Owner()->SystemClipboard());
}

void TdxDBGridCutCopyPaste::Cut() {
    // Copy must run first: Delete removes the controller's selection, and the records to copy
    // would be gone.
    Copy();
    Delete();
}

void TdxDBGridCutCopyPaste::Delete() {
    // Deletion goes through the controller, not the grid, and does nothing without one.
    if (TMultiQuoteController* c = Owner() ? Owner()->Controller() : nullptr) c->DeleteSelected();
}

void TdxDBGridCutCopyPaste::SelectAll() {
    if (TQuoteGridControl* g = Grid()) g->SelectAll();
}

std::vector<std::string> GroupChoices(const std::vector<std::string>& names) {
    std::vector<std::string> out;
    for (const std::string& n : names) {
        // Blank names are dropped, and later spellings differing only in case are skipped:
        // {"Valves", " ", "valves", "Axles"} yields {"Axles", "Valves"}.
        if (Trim(n).empty()) continue;
        if (std::none_of(out.begin(), out.end(), [&](const std::string& o) { return SameText(o, n); })) out.push_back(n);
    }
    std::sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) { return CompareText(a, b) < 0; });
    return out;
}

bool TdxDBGridCutCopyPaste::AskGroup(std::string& group) {
    // Called only from Paste after the controller was found, so Owner() and c are not checked
    // again. The candidates are the product category texts of the copied lines plus the groups of
    // the grid quotation's lines.
    TMultiQuoteController* c = Owner()->Controller();
    std::vector<std::string> names;
    for (int i = 0; i < clipboard_->Count(); ++i) names.emplace_back(clipboard_->Entry(i)->ProdCatText());
    if (const TLOMQuoteList* q = c->GridQuote())
        for (int i = 0; i < q->Count(); ++i) names.push_back(q->Entry(i)->Group());
    const std::vector<std::string> groups = GroupChoices(names);
    // Having no candidate counts as an answer with an empty group, which Paste takes as keeping
    // each entry's own group.
    if (groups.empty()) {
        group.clear();
        return true;
    }
    TPasteGroupPort* port = Owner()->PasteGroups();
    std::optional<std::string> chosen = port ? port->ChooseGroup(groups) : std::nullopt;
    // A missing question port, a cancelled question or an empty answer each abandon the paste.
    if (!chosen || chosen->empty()) return false;
    group = *chosen;
    return true;
}

void TdxDBGridCutCopyPaste::Paste() {
    TQuoteGridControl* grid = Grid();
    TMultiQuoteController* c = Owner() ? Owner()->Controller() : nullptr;
    // Needs a grid showing the quote dataset, a controller and a non-empty private clipboard;
    // otherwise this is a no-op.
    if (!grid || !c || !grid->ShowsQuoteDataset() || clipboard_->Count() == 0) return;
    const std::vector<TGridRow> rows = grid->SelectedRows();
    std::vector<std::string> tops;
    // The distinct group texts of the selected rows, in selection order, compared exactly rather
    // than ignoring case.
    for (const TGridRow& r : rows)
        if (std::none_of(tops.begin(), tops.end(), [&](const std::string& t) { return t == r.Group; }))
            tops.push_back(r.Group);

    std::string group;
    // A lone group row names the target. No selection, or rows spanning two or more groups, asks
    // the user. Otherwise all rows share one group, for example two records under "Valves", and
    // that group is used.
    if (rows.size() == 1 && rows[0].GroupRow) {
        group = rows[0].Group;
    } else if (rows.empty() || tops.size() >= 2) {
        if (!AskGroup(group)) return;
        if (group.empty()) {
            // No group anywhere: the entries keep theirs.
            c->AddParts(*clipboard_, -1);
            return;
        }
    } else {
        group = tops.front();
    }
    c->AddEntriesToGroup(*clipboard_, group);
}

// ---------------------------------------------------------------- the handler list

const TClassInfo& TCCPContainerList::StaticClass() {
    static const TClassInfo& info =
        *ClassBuilder<TCCPContainerList>("TCCPContainerList", &TQorPersistList::StaticClass()).Build();
    return info;
}

// The null handler goes first so NullHandler() can rely on index 0 and FindHandler always has a
// fallback.
TCCPContainerList::TCCPContainerList() : TQorPersistList(true) {
    Add(std::make_unique<TNullCustomCutCopyPaste>(this));
}

TCustomCutCopyPaste* TCCPContainerList::FindHandler(const TControlPort* control) const {
    if (control)
        for (int i = 0; i < Count(); ++i) {
            // The null handler's class is null and is skipped. The first handler whose class the
            // control inherits from wins, so registration order decides overlaps.
            const char* cls = Handler(i)->ControlClass();
            if (cls && control->InheritsFrom(cls)) return Handler(i);
        }
    return NullHandler();
}

TCustomCutCopyPaste* TCCPContainerList::RegisterHandler(std::unique_ptr<TCustomCutCopyPaste> handler) {
    if (!handler) return nullptr;
    const char* cls = handler->ControlClass();
    // Rejects a handler of an already listed handler class (class info compared by identity) or
    // one serving a control class already served, compared by name. The rejected handler dies with
    // the argument, and null is returned.
    for (int i = 0; i < Count(); ++i) {
        const TCustomCutCopyPaste* h = Handler(i);
        const bool sameControl = cls && h->ControlClass() && std::string_view(cls) == h->ControlClass();
        if (&h->ClassInfo() == &handler->ClassInfo() || sameControl) return nullptr;
    }
    // Owner and Init are set before the handler enters the list, and the raw pointer is read
    // before the move empties handler.
    handler->SetOwner(this);
    handler->Init();
    TCustomCutCopyPaste* h = handler.get();
    Add(std::move(handler));
    return h;
}

TClipboardPort& TCCPContainerList::SystemClipboard() const { return clipboard_ ? *clipboard_ : Clipboard(); }

const TEntryCopyController* TCCPContainerList::CopyController() const {
    return copyController_ ? copyController_ : TEntryCopyController::ProcessController();
}

void RegisterCutCopyPasteHandlers(TCCPContainerList& list) {
    list.RegisterHandler(std::make_unique<TEditCutCopyPaste>(&list));
    list.RegisterHandler(std::make_unique<TOTListViewCutCopyPaste>(&list));
    list.RegisterHandler(std::make_unique<TdxDBGridCutCopyPaste>(&list));
}

TCCPContainerList& CCPContainerList() {
    static TCCPContainerList list;
    // The comma expression registers the handlers once, during the initialization of the local
    // static; later calls skip it.
    static const bool registered = (RegisterCutCopyPasteHandlers(list), true);
    (void)registered;
    return list;
}

}  // namespace ortello
