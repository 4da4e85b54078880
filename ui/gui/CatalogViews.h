// The catalog on screen: the part list view (explorer list and keyword-search
// results), the category tree and the explorer that joins them.
#pragma once

#include <QAbstractItemModel>
#include <QMenu>
#include <QPointer>
#include <QTreeView>
#include <QWidget>

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "ui/ControlRules.h"
#include "ui/gui/ComponentLink.h"
#include "ui/gui/PartListModel.h"

class QMenu;
class QSplitter;
class QTimer;

namespace ortello {

class TEIBorder;
class TLOMNodeData;
class TVelmarImageList;

struct TListColumn {
    QString Caption;
    int Width = 100;
};

// A tree view set up as a report-style list: rows selected whole, several at a
// time, nothing edited in place, no sorting by the header.
void MakeReportList(QTreeView& view);

// ---------------------------------------------------------------- TVelmarListView

class TVelmarListView : public QTreeView {
    Q_OBJECT
public:
    explicit TVelmarListView(QWidget* parent = nullptr);
    ~TVelmarListView() override;

    TPartListModel* PartModel() const { return model_; }
    TLOMNodeData* DAVNodeData() const;
    void SetDAVNodeData(TLOMNodeData* data);
    TFlatStyle Flat() const { return flat_; }
    void SetFlat(TFlatStyle style);
    QColor BorderColor() const { return borderColor_; }
    void SetBorderColor(const QColor& c);
    bool UpdatePriceColumn() const { return updatePriceColumn_; }
    void SetUpdatePriceColumn(bool v) { updatePriceColumn_ = v; }
    // The columns as designed; the third one's caption is the price caption's stem.
    void SetColumns(const std::vector<TListColumn>& columns);
    void SetImages(const TVelmarImageList* images);
    // -1 while "Case Sensitive" is off, 1 while it is on.
    int SearchValue() const { return searchValue_; }
    void SetSearchValue(int v) { searchValue_ = v; }
    // The second column takes the width the others leave (with at least three columns).
    void SetAutoSizeColumns(bool v);

    // Price column caption and every price and percent icon, after a currency or discount change.
    void RefreshPrices();
    // Every caption, after a part-reference change.
    void RefreshPartNumbers();
    // The keyword search. Runs in slices so that the window stays responsive and
    // results appear as they come; answers false (and does nothing) while a search runs.
    bool KeywordSearch(const QString& partNumberPattern, const QString& descriptionPattern, bool replace);
    bool Searching() const { return search_ != nullptr; }
    void CancelSearch();
    // Runs the current search to its end (for callers that must not return before).
    void FinishSearch();
    // Row whose caption equals text ignoring case, or -1.
    int FindCaption(const QString& text) const { return model_->FindCaption(text); }
    TLOMEntry* Entry(int row) const { return model_->Entry(row); }
    // The selected entries in list order.
    std::vector<TLOMEntry*> SelectedEntries() const;
    int SelectedCount() const;

    std::function<void(int percent)> OnSearchProgress;
    std::function<void(int listed)> OnSearchDone;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void SearchSlice();
    void FitColumns();

    TPartListModel* model_;
    TEIBorder* border_;
    TComponentLink data_;
    TFlatStyle flat_ = fsCTL3D;
    QColor borderColor_;
    bool updatePriceColumn_ = false;
    bool autoSize_ = false;
    int searchValue_ = kMatchIgnoreCase;
    QString priceCaption_ = "Price in";
    TPartSearchIndex index_;
    std::unique_ptr<TKeywordSearch> search_;
    QTimer* searchTimer_;
    int searchChunk_ = 16384;
};

// ---------------------------------------------------------------- TOSKTreeView

// The category tree: a top node with the root's name, then the catalog's nodes in
// order, optionally only those whose names a filter lists.
class TCatalogTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit TCatalogTreeModel(QObject* parent = nullptr);
    ~TCatalogTreeModel() override;

    void Load(TLOMBaseNode* root, const QStringList* filter);
    void Clear();
    TLOMBaseNode* Node(const QModelIndex& index) const;
    QModelIndex IndexOf(const TLOMBaseNode* node) const;
    QModelIndex TopIndex() const;
    bool IsTop(const QModelIndex& index) const { return index.isValid() && index == TopIndex(); }

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    struct Item;
    void Add(Item* parent, TLOMBaseNode* node, const QStringList* filter);
    std::unique_ptr<Item> top_;
    std::unordered_map<const TLOMBaseNode*, Item*> byNode_;
};

class TOSKTreeView : public QTreeView {
    Q_OBJECT
public:
    explicit TOSKTreeView(QWidget* parent = nullptr);
    ~TOSKTreeView() override;

    TCatalogTreeModel* CatalogModel() const { return model_; }
    TLOMNodeData* DAVNodeData() const;
    void SetDAVNodeData(TLOMNodeData* data);
    // Names of the nodes to keep; empty keeps all.
    QStringList OptionsData() const { return filter_; }
    void SetOptionsData(const QStringList& names) { filter_ = names; }
    TFlatStyle Flat() const { return flat_; }
    void SetFlat(TFlatStyle style);
    QColor BorderColor() const { return borderColor_; }
    void SetBorderColor(const QColor& c);

    // Builds the tree from the catalog; the top node is expanded.
    void Load();
    TLOMBaseNode* CurrentNode() const;
    // Collapses everything below the top node.
    void CollapseAll();

    TNotifyEvent OnAntennaChange;  // planner coupling; not raised by this program

private:
    TCatalogTreeModel* model_;
    TEIBorder* border_;
    TComponentLink data_;
    QStringList filter_;
    TFlatStyle flat_ = fsCTL3D;
    QColor borderColor_;
};

// ---------------------------------------------------------------- TLOMExplorer

enum TLayout { lHorizontal, lVertical };

class TLOMExplorer : public QWidget {
    Q_OBJECT
public:
    explicit TLOMExplorer(QWidget* parent = nullptr);
    ~TLOMExplorer() override;

    TOSKTreeView* TreeView() const { return tree_; }
    TVelmarListView* ListView() const { return list_; }
    QSplitter* Splitter() const { return splitter_; }

    TLOMNodeData* DAVData() const { return list_->DAVNodeData(); }
    // Sets the catalog; with AutoLoad the tree is built at once.
    void SetDAVData(TLOMNodeData* data);
    bool AutoLoad() const { return autoLoad_; }
    void SetAutoLoad(bool v) { autoLoad_ = v; }
    TLayout Layout() const { return layout_; }
    void SetLayout(TLayout layout);
    void SetListColumns(const std::vector<TListColumn>& columns) { list_->SetColumns(columns); }
    void SetAutoSizeListView(bool v) { list_->SetAutoSizeColumns(v); }
    // Small and state images of the list.
    void SetImages(const TVelmarImageList* images) { list_->SetImages(images); }
    // Where the specification masters are asked; none shows no specification icons.
    void SetHasSpecification(THasSpecification f);
    void SetOptionsData(const QStringList& names) { tree_->SetOptionsData(names); }
    void SetPopUpList(QMenu* menu) { popUpList_ = menu; }
    void SetPopUpTree(QMenu* menu) { popUpTree_ = menu; }
    int SplitterWidth() const;
    void SetSplitterWidth(int w);
    // The tree's share of the panel (its width, or its height when horizontal).
    int TreeSize() const;
    void SetTreeSize(int size);

    void Load();
    // Moves to the part for the "Part Number:" edit's text; blank collapses.
    void PartNumberSearch(const QString& text);
    void ExpandNode();
    void CollapseNode();
    void RefreshPrices() { list_->RefreshPrices(); }
    void RefreshPartNumbers();
    const std::vector<TLOMEntry*>& SelectedParts() const { return selected_; }
    TLOMBaseNode* CurrentNode() const { return currentNode_; }

    std::function<void(TLOMEntry*)> OnListChange;
    std::function<void(TLOMEntry*)> OnPartSelected;
    std::function<void(bool hasSelection, int count)> OnPartSelectionChange;
    std::function<void()> OnListDblClick;
    std::function<void(bool hasChildren, bool expanded)> OnNodeSelected;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void NodeSelected(const QModelIndex& current);
    void ReportNode(const QModelIndex& index);
    void ListSelectionChanged(const QItemSelection& selected);
    void SelectNode(TLOMBaseNode* node);
    void ApplyLayout();

    TOSKTreeView* tree_;
    QSplitter* splitter_;
    TVelmarListView* list_;
    TLayout layout_ = lVertical;
    bool autoLoad_ = true;
    bool filling_ = false;
    bool sized_ = false;
    TLOMBaseNode* currentNode_ = nullptr;
    TLOMEntry* lastFound_ = nullptr;
    QString lastSearch_;
    std::vector<TLOMEntry*> selected_;
    QPointer<QMenu> popUpList_, popUpTree_;
    TPartSearchIndex index_;
};

}  // namespace ortello
