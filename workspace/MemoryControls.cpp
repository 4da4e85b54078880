/*
 * Implements windowless controls that keep text, items and selection in plain members and reach a
 * clipboard through a TClipboardPort, plus a window that gives a controller its own handler list,
 * clipboard and scripted group answers. The quote grid stores each selection as a part number and
 * group, or a group text. Each SelectedRows call resolves these against the dataset's current
 * quotation, so lines that are gone drop out instead of pointing at other records.
 */
#include "workspace/MemoryControls.h"

#include <algorithm>

#include "dataviews/Datasets.h"
#include "platform/Clipboard.h"
#include "workspace/MultiQuoteController.h"

namespace ortello {

TMemoryWindow::TMemoryWindow() {
    UndoMenu.Name = "UndoMenu";
    RedoMenu.Name = "RedoMenu";
    ReopenMenu.Name = "mnuReopen";
    // Registers into this window's own handler list, not the process-wide one, and points that
    // list at the window's clipboard and scripted group answers.
    RegisterCutCopyPasteHandlers(Handlers);
    Handlers.SetSystemClipboard(&Clipboard);
    Handlers.SetPasteGroups(&PasteGroups);
}

void TMemoryWindow::Wire(TMultiQuoteController& c, const TEntryCopyController* copy) {
    Handlers.SetCopyController(copy);
    c.SetCutCopyPaste(&Handlers);
    c.SetTabControl(&Tabs);
    c.SetPreviewTabs(&PreviewTabs);
    c.SetUndoMenu(&UndoMenu);
    c.SetRedoMenu(&RedoMenu);
    c.SetReOpenMenu(&ReopenMenu);
    c.SetNotices(&Notices);
    c.SetMessageDialogs(&Dialogs);
}

bool TMemoryControl::InheritsFrom(std::string_view className) const {
    // Matches names exactly and case-sensitively against the listed classes.
    return std::any_of(classes_.begin(), classes_.end(), [&](const std::string& c) { return c == className; });
}

// ---------------------------------------------------------------- TMemoryEdit

bool TMemoryEdit::InheritsFrom(std::string_view className) const { return className == kEditClass; }

void TMemoryEdit::SetText(std::string text) {
    text_ = std::move(text);
    selStart_ = text_.size();
    selLength_ = 0;
}

void TMemoryEdit::Select(size_t start, size_t length) {
    // Clamps both values to the text: with "hello", Select(3, 10) gives start 3 and length 2, and
    // Select(9, 1) gives start 5 and length 0.
    selStart_ = std::min(start, text_.size());
    selLength_ = std::min(length, text_.size() - selStart_);
}

void TMemoryEdit::Replace(const std::string& with) {
    // Puts the caret after the inserted text: "hello" with 1 and 3 selected, replaced by "X",
    // gives "hXo" with the caret at 2.
    text_.replace(selStart_, selLength_, with);
    selStart_ += with.size();
    selLength_ = 0;
}

void TMemoryEdit::CutToClipboard() {
    // With nothing selected, both the clipboard and the text stay unchanged.
    if (!HasSelection()) return;
    CopyToClipboard();
    Replace({});
}

void TMemoryEdit::CopyToClipboard() {
    if (HasSelection()) clipboard_.SetText(SelectedText());
}

void TMemoryEdit::ClearSelection() { Replace({}); }

void TMemoryEdit::PasteFromClipboard() {
    if (clipboard_.HasText()) Replace(clipboard_.GetText());
}

// ---------------------------------------------------------------- TMemoryCatalogList

bool TMemoryCatalogList::InheritsFrom(std::string_view className) const { return className == kCatalogListClass; }

void TMemoryCatalogList::SetItems(std::vector<const TLOMEntry*> items) {
    items_ = std::move(items);
    // The selection is resized with the items, so selected_ can be indexed by any item position.
    selected_.assign(items_.size(), false);
}

void TMemoryCatalogList::Select(const std::vector<int>& rows) {
    selected_.assign(items_.size(), false);
    for (int r : rows)
        if (r >= 0 && r < ItemCount()) selected_[static_cast<size_t>(r)] = true;
}

int TMemoryCatalogList::SelectedCount() const {
    return static_cast<int>(std::count(selected_.begin(), selected_.end(), true));
}

std::vector<const TLOMEntry*> TMemoryCatalogList::SelectedEntries() const {
    std::vector<const TLOMEntry*> v;
    for (size_t i = 0; i < items_.size(); ++i)
        if (selected_[i] && items_[i]) v.push_back(items_[i]);
    return v;
}

// ---------------------------------------------------------------- TMemoryQuoteGrid

bool TMemoryQuoteGrid::InheritsFrom(std::string_view className) const { return className == kQuoteGridClass; }

namespace {
// The grid groups by product category text, so TGridRow.Group carries this text rather than the
// line's Group().
std::string GroupKey(const TLOMQuoteEntry& e) { return std::string(e.ProdCatText()); }
}  // namespace

bool TMemoryQuoteGrid::SelectRecord(const std::string& partNo, const std::string& group) {
    const TLOMQuoteList* q = dataSet_.QuoteList();
    if (!q) return false;
    // An empty group takes the first line with the part number. The pick is appended, so a record
    // can be listed twice; SelectedRecords folds the duplicates.
    const int i = group.empty() ? q->IndexOfPartNo(partNo) : q->IndexOfPartNoAndGroup(partNo, group);
    if (i < 0) return false;
    selection_.push_back({false, q->Entry(i)->Group(), std::string(q->Entry(i)->PartNo())});
    return true;
}

bool TMemoryQuoteGrid::SelectGroup(const std::string& group) {
    const TLOMQuoteList* q = dataSet_.QuoteList();
    if (!q) return false;
    for (int i = 0; i < q->Count(); ++i)
        if (SameText(GroupKey(*q->Entry(i)), group)) {
            selection_.push_back({true, GroupKey(*q->Entry(i)), {}});
            return true;
        }
    return false;
}

std::vector<TGridRow> TMemoryQuoteGrid::SelectedRows() const {
    std::vector<TGridRow> rows;
    const TLOMQuoteList* q = dataSet_.QuoteList();
    if (!q) return rows;
    // Without a quotation the selection is empty; group picks match ignoring case.
    for (const Pick& p : selection_) {
        if (p.groupRow) {
            for (int i = 0; i < q->Count(); ++i)
                if (SameText(GroupKey(*q->Entry(i)), p.group)) {
                    rows.push_back({true, GroupKey(*q->Entry(i)), -1});
                    break;
                }
            continue;
        }
        const int i = q->IndexOfPartNoAndGroup(p.partNo, p.group);
        if (i >= 0) rows.push_back({false, GroupKey(*q->Entry(i)), i});
    }
    return rows;
}

void TMemoryQuoteGrid::SelectAll() {
    selection_.clear();
    const TLOMQuoteList* q = dataSet_.QuoteList();
    // Adds one record pick per line and no group rows.
    for (int i = 0; q && i < q->Count(); ++i)
        selection_.push_back({false, q->Entry(i)->Group(), std::string(q->Entry(i)->PartNo())});
}

void TMemoryQuoteGrid::DeleteSelectedRows() {
    std::vector<int> records = SelectedRecords(*this);
    // Record numbers are taken before the dataset changes. Dataset record numbers count from one,
    // so records {1, 3} delete record 4, then record 2.
    if (!dataSet_.Active()) dataSet_.Open();
    // From the last record back, so the numbers of those still to go stay valid.
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        dataSet_.SetRecNo(*it + 1);
        dataSet_.Delete();
    }
    selection_.clear();
}

}  // namespace ortello
