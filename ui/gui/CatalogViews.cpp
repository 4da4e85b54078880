/*
 * Builds the catalog explorer: a tree of catalog nodes on one side of a splitter and a report list
 * of parts on the other. TCatalogTreeModel mirrors the node tree with owned items and a
 * node-to-item map, and TOSKTreeView shows it with the top node held open. TVelmarListView shows a
 * node's parts or the rows of a keyword search, which runs in timer-driven slices with an adaptive
 * chunk size. TLOMExplorer wires the two views together: a new current tree node refills the list,
 * list selection and clicks go out through callbacks, and a part-number search selects the part's
 * node and row.
 */
#include "ui/gui/CatalogViews.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "catalog/CatalogDatabase.h"
#include "ui/PartTexts.h"
#include "ui/gui/Borders.h"
#include "ui/gui/PartImages.h"

namespace ortello {

const TClassInfo& TComponentLink::StaticClass() {
    static const TClassInfo& info =
        *ClassBuilder<TComponentLink>("TComponentLink", &TComponent::StaticClass()).Build();
    return info;
}

namespace {
// How long one slice of a keyword search may keep the window busy.
constexpr int kSliceMilliseconds = 15;
}  // namespace

void MakeReportList(QTreeView& view) {
    // Turns the tree view into a flat report: no branch decoration or expansion, whole rows
    // selected and several at once, no editing, and a header that ignores clicks.
    view.setRootIsDecorated(false);
    view.setItemsExpandable(false);
    view.setUniformRowHeights(true);
    view.setAllColumnsShowFocus(true);
    view.setSelectionMode(QAbstractItemView::ExtendedSelection);
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.setEditTriggers(QAbstractItemView::NoEditTriggers);
    view.header()->setSectionsClickable(false);
}

// ---------------------------------------------------------------- TVelmarListView

TVelmarListView::TVelmarListView(QWidget* parent)
    : QTreeView(parent), model_(new TPartListModel(this)), border_(new TEIBorder(this)), searchTimer_(new QTimer(this)) {
    setModel(model_);
    MakeReportList(*this);
    setTextElideMode(Qt::ElideMiddle);  // part numbers differ at their ends
    setIconSize(QSize(16, 16));
    header()->setSectionsMovable(false);
    header()->setStretchLastSection(false);
    borderColor_ = palette().color(QPalette::Button);
    // Sets the border up for the current flat_ with the Button colour as border colour.
    ApplyFlatStyle(*border_, flat_, borderColor_);
    // When the linked data goes away, a running search and all rows are dropped, so neither keeps
    // referring to it.
    data_.OnRemoved = [this] {
        CancelSearch();
        model_->Clear();
    };
    // Interval 0 makes a slice run each time the event loop has processed its pending events.
    searchTimer_->setInterval(0);
    connect(searchTimer_, &QTimer::timeout, this, &TVelmarListView::SearchSlice);
    SetColumns({{"Part Number", 100}, {"Description", 441}, {"Price in", 100}});
}

// The search is dropped before the other members are destroyed.
TVelmarListView::~TVelmarListView() { search_.reset(); }

TLOMNodeData* TVelmarListView::DAVNodeData() const { return static_cast<TLOMNodeData*>(data_.Get()); }

void TVelmarListView::SetDAVNodeData(TLOMNodeData* data) {
    // Passing the same data again does nothing. New data stops the search, empties the rows and
    // invalidates index_, which keyword searches are given.
    if (data == DAVNodeData()) return;
    CancelSearch();
    model_->Clear();
    index_.Invalidate();
    data_.Set(data);
}

void TVelmarListView::SetFlat(TFlatStyle style) {
    flat_ = style;
    ApplyFlatStyle(*border_, flat_, borderColor_);
}

void TVelmarListView::SetBorderColor(const QColor& c) {
    borderColor_ = c;
    ApplyFlatStyle(*border_, flat_, borderColor_);
}

void TVelmarListView::SetColumns(const std::vector<TListColumn>& columns) {
    QStringList captions;
    for (const TListColumn& c : columns) captions << c.Caption;
    // The price column's caption is kept so RefreshPrices can rebuild it with a currency name.
    if (columns.size() > TPartListModel::kPriceColumn) priceCaption_ = columns[TPartListModel::kPriceColumn].Caption;
    model_->SetColumnCaptions(captions);
    for (size_t i = 0; i < columns.size(); ++i) setColumnWidth(static_cast<int>(i), columns[i].Width);
    FitColumns();
}

void TVelmarListView::SetImages(const TVelmarImageList* images) { model_->SetImages(images); }

void TVelmarListView::SetAutoSizeColumns(bool v) {
    autoSize_ = v;
    FitColumns();
}

void TVelmarListView::FitColumns() {
    if (!autoSize_ || model_->columnCount() < 3) return;
    // Column 1 takes the width the others leave: a 741-pixel viewport with columns 0 and 2 at 100
    // gives 541, and the width never goes below 40.
    const int rest = viewport()->width() - columnWidth(0) - columnWidth(2);
    setColumnWidth(1, std::max(rest, 40));
}

void TVelmarListView::resizeEvent(QResizeEvent* event) {
    QTreeView::resizeEvent(event);
    FitColumns();
}

void TVelmarListView::RefreshPrices() {
    TLOMNodeData* data = DAVNodeData();
    // The caption is rebuilt only when enabled, with data present and a price column existing; the
    // price cells are refreshed in every case.
    if (updatePriceColumn_ && data && model_->columnCount() >= 3) {
        try {
            model_->setHeaderData(TPartListModel::kPriceColumn, Qt::Horizontal,
                                  Q(PriceColumnCaption(priceCaption_.toStdString(), data->CurrencyType())),
                                  Qt::DisplayRole);
        } catch (const std::exception&) {
            // A caption that cannot be made leaves the old one.
        }
    }
    model_->RefreshColumn(TPartListModel::kPriceColumn);
}

void TVelmarListView::RefreshPartNumbers() {
    FinishSearch();  // its captions were read under the old part reference
    // Without node parts the model shows search rows, whose captions are recomputed here.
    if (!model_->NodeParts()) model_->Rows().RecomputeCaptions();
    model_->RefreshColumn(0);
}

bool TVelmarListView::KeywordSearch(const QString& partNumberPattern, const QString& descriptionPattern,
                                    bool replace) {
    TLOMNodeData* data = DAVNodeData();
    // Only one search runs at a time, and only with data; otherwise the caller gets false.
    if (search_ || !data) return false;
    // Without replace, and with search rows already shown, new matches are added after the rows
    // already listed.
    if (replace || model_->NodeParts()) model_->ShowRows();
    TKeywordQuery q;
    q.PartNumberPattern = partNumberPattern.toStdString();
    q.DescriptionPattern = descriptionPattern.toStdString();
    // A positive searchValue_ searches with case, as kMatchCaseSensitive does; zero or a negative
    // value folds case.
    q.CaseSensitive = searchValue_ > 0;
    search_ = std::make_unique<TKeywordSearch>(index_, data->GetParts(), q);
    // The starting chunk; SearchSlice doubles or halves it after each step.
    searchChunk_ = 16384;
    if (OnSearchProgress) OnSearchProgress(0);
    searchTimer_->start();
    return true;
}

void TVelmarListView::SearchSlice() {
    if (!search_) {
        searchTimer_->stop();
        return;
    }
    QElapsedTimer clock;
    clock.start();
    // Steps run until the search is done or the slice has used 15 ms, then control returns to the
    // event loop.
    while (!search_->Done() && clock.elapsed() < kSliceMilliseconds) {
        QElapsedTimer step;
        step.start();
        search_->Step(model_->Rows(), searchChunk_);
        // Keep a step near a millisecond or two, whatever the catalog and pattern cost.
        const qint64 ns = std::max<qint64>(step.nsecsElapsed(), 1);
        // Example: a 16384 chunk done in 0.5 ms becomes 32768, and one taking 5 ms becomes 8192.
        // The chunk stays a power of two between 256 and 4194304.
        if (ns < 1'000'000 && searchChunk_ < (1 << 22)) searchChunk_ *= 2;
        else if (ns > 4'000'000 && searchChunk_ > 256) searchChunk_ /= 2;
    }
    // The model hears of new rows once per slice, not once per step.
    model_->RowsAppended();
    if (OnSearchProgress) OnSearchProgress(static_cast<int>(search_->Progress() * 100));
    // The done callback gets the final row count after the search object is gone, so KeywordSearch
    // may be called again from it.
    if (search_->Done()) {
        searchTimer_->stop();
        search_.reset();
        if (OnSearchDone) OnSearchDone(model_->rowCount());
    }
}

void TVelmarListView::CancelSearch() {
    // The timer stops even without a search; rows found before cancelling are published to the
    // model.
    searchTimer_->stop();
    if (!search_) return;
    search_.reset();
    model_->RowsAppended();
}

// Runs the remaining slices at once, without returning to the event loop, until the search has
// finished.
void TVelmarListView::FinishSearch() {
    while (search_) SearchSlice();
}

std::vector<TLOMEntry*> TVelmarListView::SelectedEntries() const {
    std::vector<int> rows;
    for (const QItemSelectionRange& r : selectionModel()->selection())
        for (int row = r.top(); row <= r.bottom(); ++row) rows.push_back(row);
    // Rows are sorted and deduplicated so entries come in list order, each once; rows without an
    // entry are left out.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    std::vector<TLOMEntry*> out;
    out.reserve(rows.size());
    for (int row : rows)
        if (TLOMEntry* e = model_->Entry(row)) out.push_back(e);
    return out;
}

int TVelmarListView::SelectedCount() const {
    int n = 0;
    // Counts rows from the range heights alone, without looking up entries.
    for (const QItemSelectionRange& r : selectionModel()->selection()) n += r.height();
    return n;
}

// ---------------------------------------------------------------- TCatalogTreeModel

struct TCatalogTreeModel::Item {
    TLOMBaseNode* node = nullptr;
    Item* parent = nullptr;
    // The item's position within parent->children, used as the row of its model index; the top
    // item, whose parent is null, has row 0.
    int row = 0;
    std::vector<std::unique_ptr<Item>> children;
};

TCatalogTreeModel::TCatalogTreeModel(QObject* parent) : QAbstractItemModel(parent) {}
TCatalogTreeModel::~TCatalogTreeModel() = default;

void TCatalogTreeModel::Add(Item* parent, TLOMBaseNode* node, const QStringList* filter) {
    for (int i = 0; i < node->Children().Count(); ++i) {
        TLOMBaseNode* child = node->Children().Node(i);
        // With a non-empty filter, only children whose name is in it (ignoring case) are added,
        // and a rejected child's whole subtree is left out.
        if (filter && !filter->isEmpty() && !filter->contains(Q(child->NodeName()), Qt::CaseInsensitive)) continue;
        auto item = std::make_unique<Item>();
        item->node = child;
        item->parent = parent;
        // Taken before push_back, so it equals the item's index in children.
        item->row = static_cast<int>(parent->children.size());
        byNode_[child] = item.get();
        Item* raw = item.get();
        parent->children.push_back(std::move(item));
        Add(raw, child, filter);
    }
}

void TCatalogTreeModel::Load(TLOMBaseNode* root, const QStringList* filter) {
    // The reset brackets the rebuild so views drop every index that points into the old items.
    beginResetModel();
    byNode_.clear();
    top_.reset();
    // The root is always listed, whatever the filter; a null root leaves an empty model.
    if (root) {
        top_ = std::make_unique<Item>();
        top_->node = root;
        byNode_[root] = top_.get();
        Add(top_.get(), root, filter);
    }
    endResetModel();
}

void TCatalogTreeModel::Clear() { Load(nullptr, nullptr); }

TLOMBaseNode* TCatalogTreeModel::Node(const QModelIndex& index) const {
    return index.isValid() ? static_cast<Item*>(index.internalPointer())->node : nullptr;
}

QModelIndex TCatalogTreeModel::IndexOf(const TLOMBaseNode* node) const {
    const auto it = byNode_.find(node);
    if (it == byNode_.end()) return {};
    return createIndex(it->second->row, 0, it->second);
}

QModelIndex TCatalogTreeModel::TopIndex() const { return top_ ? createIndex(0, 0, top_.get()) : QModelIndex(); }

QModelIndex TCatalogTreeModel::index(int row, int column, const QModelIndex& parent) const {
    if (column != 0 || row < 0) return {};
    // The top level holds at most the one top item, at row 0.
    if (!parent.isValid()) return row == 0 && top_ ? createIndex(0, 0, top_.get()) : QModelIndex();
    const Item* p = static_cast<Item*>(parent.internalPointer());
    if (row >= static_cast<int>(p->children.size())) return {};
    return createIndex(row, 0, p->children[static_cast<size_t>(row)].get());
}

QModelIndex TCatalogTreeModel::parent(const QModelIndex& child) const {
    if (!child.isValid()) return {};
    const Item* item = static_cast<Item*>(child.internalPointer());
    if (!item->parent) return {};
    return createIndex(item->parent->row, 0, item->parent);
}

int TCatalogTreeModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid()) return top_ ? 1 : 0;
    return static_cast<int>(static_cast<Item*>(parent.internalPointer())->children.size());
}

int TCatalogTreeModel::columnCount(const QModelIndex&) const { return 1; }

QVariant TCatalogTreeModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const TLOMBaseNode* node = Node(index);
    if (role == Qt::DisplayRole) return Q(node->NodeName());
    // A tooltip such as "12 parts" appears only for nodes that have parts.
    if (role == Qt::ToolTipRole && node->Parts().Count() > 0)
        return QString("%1 parts").arg(node->Parts().Count());
    return {};
}

Qt::ItemFlags TCatalogTreeModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

// ---------------------------------------------------------------- TOSKTreeView

TOSKTreeView::TOSKTreeView(QWidget* parent)
    : QTreeView(parent), model_(new TCatalogTreeModel(this)), border_(new TEIBorder(this)) {
    setModel(model_);
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    borderColor_ = palette().color(QPalette::Button);
    ApplyFlatStyle(*border_, flat_, borderColor_);
    data_.OnRemoved = [this] { model_->Clear(); };
    // The top node stays open.
    connect(this, &QTreeView::collapsed, this, [this](const QModelIndex& index) {
        if (model_->IsTop(index)) expand(index);
    });
}

TOSKTreeView::~TOSKTreeView() = default;

TLOMNodeData* TOSKTreeView::DAVNodeData() const { return static_cast<TLOMNodeData*>(data_.Get()); }

void TOSKTreeView::SetDAVNodeData(TLOMNodeData* data) {
    // Sets the data without reloading; Load builds the tree, and only null data clears it here.
    data_.Set(data);
    if (!data) model_->Clear();
}

void TOSKTreeView::SetFlat(TFlatStyle style) {
    flat_ = style;
    ApplyFlatStyle(*border_, flat_, borderColor_);
}

void TOSKTreeView::SetBorderColor(const QColor& c) {
    borderColor_ = c;
    ApplyFlatStyle(*border_, flat_, borderColor_);
}

void TOSKTreeView::Load() {
    TLOMNodeData* data = DAVNodeData();
    // An empty filter is passed as null, so every node is listed.
    model_->Load(data ? &data->GetRootNode() : nullptr, filter_.isEmpty() ? nullptr : &filter_);
    if (model_->TopIndex().isValid()) expand(model_->TopIndex());
}

TLOMBaseNode* TOSKTreeView::CurrentNode() const { return model_->Node(currentIndex()); }

void TOSKTreeView::CollapseAll() {
    collapseAll();
    // Collapsing everything closes the top node too, so it is reopened.
    if (model_->TopIndex().isValid()) expand(model_->TopIndex());
}

// ---------------------------------------------------------------- TLOMExplorer

TLOMExplorer::TLOMExplorer(QWidget* parent) : QWidget(parent) {
    setObjectName("DAVExplorer");
    tree_ = new TOSKTreeView;
    tree_->setObjectName("DAVExplorerTreeView");
    list_ = new TVelmarListView;
    list_->setObjectName("DAVExplorerListView");
    // The explorer's list renames its price column with the currency and shows state images.
    list_->SetUpdatePriceColumn(true);
    list_->PartModel()->SetShowStateImages(true);
    splitter_ = new QSplitter;
    splitter_->setObjectName("LOMSplitter");
    splitter_->setChildrenCollapsible(false);
    splitter_->setHandleWidth(3);
    splitter_->addWidget(tree_);
    splitter_->addWidget(list_);
    // Only the list grows or shrinks when the splitter is resized.
    splitter_->setStretchFactor(0, 0);
    splitter_->setStretchFactor(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter_);
    setTabOrder(tree_, list_);
    // Usually runs before the widget has a size; it then returns early and resizeEvent sizes the
    // panes later.
    ApplyLayout();

    // A new current tree node refills the list through NodeSelected.
    connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { NodeSelected(current); });
    connect(tree_, &QTreeView::expanded, this, [this](const QModelIndex& i) { ReportNode(i); });
    connect(tree_, &QTreeView::collapsed, this, [this](const QModelIndex& i) { ReportNode(i); });
    connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected, const QItemSelection&) { ListSelectionChanged(selected); });
    connect(list_, &QAbstractItemView::doubleClicked, this, [this] {
        if (OnListDblClick) OnListDblClick();
    });
    // Mouse presses on the list's viewport reach eventFilter, which reports the part under the
    // cursor.
    list_->viewport()->installEventFilter(this);
    tree_->setContextMenuPolicy(Qt::CustomContextMenu);
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    // A context menu pops up only when one has been assigned.
    connect(tree_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (popUpTree_) popUpTree_->popup(tree_->viewport()->mapToGlobal(at));
    });
    connect(list_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (popUpList_) popUpList_->popup(list_->viewport()->mapToGlobal(at));
    });
}

TLOMExplorer::~TLOMExplorer() = default;

void TLOMExplorer::SetDAVData(TLOMNodeData* data) {
    // Both views get the same data; the explorer's own part-number index_ is invalidated, and with
    // autoLoad_ the tree is built straight away.
    list_->SetDAVNodeData(data);
    tree_->SetDAVNodeData(data);
    index_.Invalidate();
    if (autoLoad_) Load();
}

void TLOMExplorer::SetHasSpecification(THasSpecification f) {
    list_->PartModel()->SetHasSpecification(std::move(f));
    // Column 0 is refreshed so its cells reflect the new function.
    list_->PartModel()->RefreshColumn(0);
}

void TLOMExplorer::SetLayout(TLayout layout) {
    layout_ = layout;
    // Clearing sized_ lets the pane sizes be set again for the new layout.
    sized_ = false;
    ApplyLayout();
}

void TLOMExplorer::ApplyLayout() {
    // lVertical places tree and list side by side in a horizontal splitter; any other layout
    // stacks them.
    splitter_->setOrientation(layout_ == lVertical ? Qt::Horizontal : Qt::Vertical);
    const int total = layout_ == lVertical ? width() : height();
    if (total <= 0) return;
    // Vertical: tree at the left, 150 pixels; horizontal: tree on top, half the height.
    const int treeSize = layout_ == lVertical ? 150 : total / 2;
    // Example: lVertical at 800 pixels with a 3-pixel handle gives 150 and 647; lHorizontal at 600
    // gives 300 and 297.
    splitter_->setSizes({treeSize, std::max(total - treeSize - splitter_->handleWidth(), 0)});
    sized_ = true;
}

int TLOMExplorer::SplitterWidth() const { return splitter_->handleWidth(); }
void TLOMExplorer::SetSplitterWidth(int w) { splitter_->setHandleWidth(w); }

int TLOMExplorer::TreeSize() const { return splitter_->sizes().value(0); }

void TLOMExplorer::SetTreeSize(int size) {
    const int total = layout_ == lVertical ? width() : height();
    // The list gets the rest, never less than 0.
    splitter_->setSizes({size, std::max(total - size - splitter_->handleWidth(), 0)});
    sized_ = true;
}

void TLOMExplorer::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!sized_) {
        ApplyLayout();
        return;
    }
    // The splitter stays inside the panel; a tree taller than the panel gets half of it.
    const int total = layout_ == lVertical ? width() : height();
    if (TreeSize() > total - splitter_->handleWidth()) {
        // Example: lVertical at 100 pixels, handle 3, tree 150: the tree shrinks to 77 and the
        // list gets 20.
        const int tree = layout_ == lHorizontal ? total / 2 : std::max(total - splitter_->handleWidth() - 20, 0);
        splitter_->setSizes({tree, std::max(total - tree - splitter_->handleWidth(), 0)});
    }
}

void TLOMExplorer::Load() {
    tree_->Load();
    // Reloading forgets the current node, the last search text and found part, the selection and
    // the listed parts.
    currentNode_ = nullptr;
    lastFound_ = nullptr;
    lastSearch_.clear();
    selected_.clear();
    list_->PartModel()->Clear();
}

void TLOMExplorer::ReportNode(const QModelIndex& index) {
    if (!OnNodeSelected) return;
    TCatalogTreeModel* m = tree_->CatalogModel();
    // The top node and no node both report no children and not expanded; any other node reports
    // whether it has children and is open.
    if (!index.isValid() || m->IsTop(index))
        OnNodeSelected(false, false);
    else
        OnNodeSelected(m->rowCount(index) > 0, tree_->isExpanded(index));
}

void TLOMExplorer::NodeSelected(const QModelIndex& current) {
    // Ignored while the application shuts down.
    if (QCoreApplication::closingDown()) return;
    TCatalogTreeModel* m = tree_->CatalogModel();
    currentNode_ = m->Node(current);
    ReportNode(current);
    // filling_ keeps ListSelectionChanged quiet while the list is refilled.
    filling_ = true;
    // The top node stands for the catalog as a whole and lists nothing.
    if (currentNode_ && !m->IsTop(current))
        list_->PartModel()->ShowParts(&currentNode_->Parts());
    else
        list_->PartModel()->Clear();
    filling_ = false;
    // Forgetting lastFound_ lets PartNumberSearch select the same part again after the node
    // changes.
    lastFound_ = nullptr;
    selected_.clear();
    if (OnPartSelectionChange) OnPartSelectionChange(false, 0);
}

void TLOMExplorer::ListSelectionChanged(const QItemSelection& selected) {
    if (filling_) return;
    const int count = list_->SelectedCount();
    // With nothing selected the list is emptied rather than left naming parts no
    // longer selected.
    selected_ = count > 0 ? list_->SelectedEntries() : std::vector<TLOMEntry*>();
    const QModelIndex current = list_->currentIndex();
    TLOMEntry* changed = nullptr;
    // The changed entry is the current row if it is selected; otherwise it is the top row of the
    // first newly selected range.
    if (current.isValid() && list_->selectionModel()->isSelected(current))
        changed = list_->Entry(current.row());
    else if (!selected.isEmpty())
        changed = list_->Entry(selected.first().top());
    if (changed && OnListChange) OnListChange(changed);
    if (OnPartSelectionChange) OnPartSelectionChange(count > 0, count);
}

bool TLOMExplorer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* me = static_cast<QMouseEvent*>(event);
        // A press reports the entry under the cursor if its row has one; the event still goes on
        // to the list.
        if (TLOMEntry* e = list_->Entry(list_->indexAt(me->position().toPoint()).row()))
            if (OnPartSelected) OnPartSelected(e);
    }
    return QWidget::eventFilter(watched, event);
}

void TLOMExplorer::SelectNode(TLOMBaseNode* node) {
    const QModelIndex index = tree_->CatalogModel()->IndexOf(node);
    // A node not in the model, such as one the filter left out, changes nothing.
    if (!index.isValid()) return;
    tree_->setCurrentIndex(index);
    tree_->scrollTo(index);
}

void TLOMExplorer::PartNumberSearch(const QString& text) {
    // Repeating the last search text does nothing.
    if (text == lastSearch_) return;
    lastSearch_ = text;
    TLOMNodeData* data = DAVData();
    // Blank text resets the explorer: the tree is collapsed and unselected, the list emptied and
    // an empty selection reported.
    if (text.trimmed().isEmpty()) {
        tree_->CollapseAll();
        tree_->selectionModel()->clearCurrentIndex();
        tree_->clearSelection();
        currentNode_ = nullptr;
        lastFound_ = nullptr;
        selected_.clear();
        list_->PartModel()->Clear();
        if (OnPartSelectionChange) OnPartSelectionChange(false, 0);
        return;
    }
    if (!data) return;
    // Looks the part up through the explorer's index_; finding no part, or a part without a parent
    // node, changes nothing.
    TLOMEntry* part = FindPartByNumber(data->GetParts(), text.toStdString(), &index_);
    if (!part || !part->Parent()) return;
    if (part->Parent() != currentNode_) {
        tree_->CollapseAll();
        // Selecting the parent makes it current, which runs NodeSelected at once. The list fills
        // with the node's parts and lastFound_ is cleared, so RowOf below can find the part.
        SelectNode(part->Parent());
    }
    // Finding the same part again leaves the selection and scroll position as the user left them.
    if (part == lastFound_) return;
    const int row = list_->PartModel()->RowOf(part);
    if (row < 0) return;
    list_->clearSelection();
    const QModelIndex index = list_->PartModel()->index(row, 0);
    // Selects the part's whole row and makes it current; the scroll then centres it.
    list_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    list_->scrollTo(index, QAbstractItemView::PositionAtCenter);
    lastFound_ = part;
}

void TLOMExplorer::ExpandNode() {
    const QModelIndex i = tree_->currentIndex();
    if (i.isValid()) tree_->expand(i);
}

void TLOMExplorer::CollapseNode() {
    const QModelIndex i = tree_->currentIndex();
    if (i.isValid()) tree_->collapse(i);
}

void TLOMExplorer::RefreshPartNumbers() {
    // Part numbers have changed, so the part-number index is invalidated before the list
    // recomputes its captions.
    index_.Invalidate();
    list_->RefreshPartNumbers();
}

}  // namespace ortello
