/*
 * Builds the quotation grid from three parts. TQuoteGridModel configures the grouping model over
 * the quote dataset: the columns, grouping by ProdCat, sums of Extended, currency text, and
 * in-place editing of Quantity only. TQtQuoteGridControl gives the view's selection to the cut,
 * copy and paste handlers as group and record rows in display order. TQuoteGridView owns the model
 * and the control, sets up row selection and column widths, reopens the groups after each model
 * reset, paints group and footer rows itself, deletes selected records through the dataset, and
 * routes the Delete key to OnDeleteKey.
 */
#include "workspace/gui/QuoteGrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>
#include <set>

#include "dataviews/Datasets.h"

namespace ortello {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Null for a null dataset or one that is not a TQuoteDataset.
const TLOMQuoteList* QuoteOf(const TDataSet* ds) {
    auto* q = dynamic_cast<const TQuoteDataset*>(ds);
    return q ? q->QuoteList() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- the model

TQuoteGridModel::TQuoteGridModel(TQuoteDataset* dataSet, QObject* parent) : TGroupingModel(dataSet, parent) {
    Columns().SetNames({"Quantity", "PartNumber", "Description", "Price", "Extended"});
    Columns().SetTitle("Quantity", "Quantity");
    Columns().SetTitle("PartNumber", "Part #");
    Columns().SetTitle("Description", "Description");
    // ProdCat is titled although it is not a shown column, because it is the group field.
    Columns().SetTitle("ProdCat", "Product Category");
    SetGroupField("ProdCat");
    SetSumField("Extended");
    // A price of nothing is quoted on application; the extended price follows its row's net price.
    auto money = [this](double v) { return Q(CurrencyAmountText(currency_, v)); };
    Columns().SetFormatter("Price", [money](const TField& f) {
        const double v = f.AsFloat();
        return v == 0 ? QStringLiteral("On Application") : money(v);
    });
    Columns().SetFormatter("Extended", [money](const TField& f) {
        // The Price of the same record decides, so a zero price shows "On Application" even when
        // the extended value is not zero.
        const TField* price = f.DataSet() ? f.DataSet()->FindField("Price") : nullptr;
        if (price && price->AsFloat() == 0) return QStringLiteral("On Application");
        return money(f.AsFloat());
    });
    SetSumFormatter(money);
    // Sets the price captions for the initial currency through the same path that later currency
    // changes take.
    SetCurrency(ctUSDollar);
}

void TQuoteGridModel::SetCurrency(TCurrencyType currency) {
    currency_ = currency;
    const QString symbol = Q(CurrencyText(currency).Symbol);
    Columns().SetTitle("Price", QStringLiteral("Net Price (%1)").arg(symbol));
    Columns().SetTitle("Extended", QStringLiteral("Extended Price (%1)").arg(symbol));
    Apply();
}

Qt::ItemFlags TQuoteGridModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = TGroupingModel::flags(index);
    if (!index.isValid()) return f;
    const int kind = data(index, RowKindRole).toInt();
    // Group rows become selectable so they can be pasted into; footer rows keep the base flags.
    if (kind == rkGroup) return f | Qt::ItemIsSelectable;
    const TFieldColumns& columns = const_cast<TQuoteGridModel*>(this)->Columns();
    // Record rows lose editability on every column except Quantity.
    if (kind == rkRecord && index.column() != columns.IndexOf(QStringLiteral("Quantity"))) f &= ~Qt::ItemIsEditable;
    return f;
}

// ---------------------------------------------------------------- the control

std::string TQtQuoteGridControl::WindowName() const {
    return view_ && view_->window() ? view_->window()->objectName().toStdString() : std::string();
}

bool TQtQuoteGridControl::ShowsQuoteDataset() const {
    return view_ && QuoteOf(view_->GridModel()->DataSet()) != nullptr;
}

std::vector<TGridRow> TQtQuoteGridControl::SelectedRows() const {
    std::vector<TGridRow> rows;
    if (!view_ || !view_->selectionModel()) return rows;
    QModelIndexList selected = view_->selectionModel()->selectedRows(0);
    // Sorts by the top-level group row, with the group row itself (key 0) before its children (key
    // row+1). For example, group 1, child 0 of group 1 and group 0, with keys (1,0), (1,1) and
    // (0,0), come out as group 0, group 1, then its child.
    std::sort(selected.begin(), selected.end(), [](const QModelIndex& a, const QModelIndex& b) {
        const int pa = a.parent().isValid() ? a.parent().row() : a.row();
        const int pb = b.parent().isValid() ? b.parent().row() : b.row();
        if (pa != pb) return pa < pb;
        return (a.parent().isValid() ? a.row() + 1 : 0) < (b.parent().isValid() ? b.row() + 1 : 0);
    });
    const TQuoteGridModel* m = view_->GridModel();
    for (const QModelIndex& i : selected) {
        const int kind = m->data(i, TGroupingModel::RowKindRole).toInt();
        // Footer rows are skipped. Record rows also carry their group's key.
        if (kind == TGroupingModel::rkFooter) continue;
        TGridRow r;
        r.GroupRow = kind == TGroupingModel::rkGroup;
        r.Group = m->data(i, TGroupingModel::GroupKeyRole).toString().toStdString();
        // Record is set only for record rows; group rows leave it at its default.
        if (!r.GroupRow) r.Record = m->data(i, TGroupingModel::RecordRole).toInt();
        rows.push_back(std::move(r));
    }
    return rows;
}

void TQtQuoteGridControl::SelectAll() {
    if (view_) view_->selectAll();
}

// ---------------------------------------------------------------- the view

TQuoteGridView::TQuoteGridView(TQuoteDataset* dataSet, QWidget* parent)
    : QTreeView(parent), dataSet_(dataSet), model_(new TQuoteGridModel(dataSet, this)), control_(*this) {
    setObjectName("dxDBGrid1");
    setModel(model_);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // Typing any key starts an edit, but flags() allows only Quantity cells to be edited.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setAlternatingRowColors(true);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(QHeaderView::Interactive);
    auto widths = [this] {
        // Pixel widths for the first five columns; column 2, Description, then stretches to fill
        // the view.
        const int w[] = {70, 110, 320, 110, 130};
        for (int c = 0; c < model_->columnCount() && c < 5; ++c) setColumnWidth(c, w[c]);
        header()->setSectionResizeMode(2, QHeaderView::Stretch);
    };
    widths();
    // A reset rebuilds the rows, so the widths are set and the groups opened again.
    connect(model_, &QAbstractItemModel::modelReset, this, [this, widths] {
        widths();
        ExpandGroups();
    });
    connect(model_, &TGroupingModel::editRefused, this, &TQuoteGridView::editRefused);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { emit selectionCountChanged(static_cast<int>(selectionModel()->selectedRows(0).size())); });
    ExpandGroups();
}

TQuoteGridView::~TQuoteGridView() = default;

void TQuoteGridView::ExpandGroups() {
    // Focuses the first record of the first group that is not empty, then clears the selection
    // that setCurrentIndex makes. Nothing is focused when every group is empty.
    expandAll();
    for (int g = 0; g < model_->GroupCount(); ++g)
        if (model_->rowCount(model_->index(g, 0)) > 0) {
            setCurrentIndex(model_->index(0, 0, model_->index(g, 0)));
            selectionModel()->clearSelection();
            return;
        }
}

void TQuoteGridView::DeleteSelectedRows() {
    std::set<int> records;
    // The set removes duplicates and orders the record numbers; rows without a record are skipped.
    for (const TGridRow& r : control_.SelectedRows())
        if (!r.GroupRow && r.Record >= 0) records.insert(r.Record);
    if (records.empty() || !dataSet_) return;
    const int focused = currentIndex().isValid() ? model_->data(currentIndex(), TGroupingModel::RecordRole).toInt() : -1;
    if (!dataSet_->Active()) dataSet_->Open();
    // Deleting from the highest record down keeps the lower numbers valid. SetRecNo counts from 1,
    // hence the +1.
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        dataSet_->SetRecNo(*it + 1);
        dataSet_->Delete();
    }
    // The focus stays at the place it had: the record now there, or the last.
    int keep = focused < 0 ? *records.begin() : focused;
    keep -= static_cast<int>(std::count_if(records.begin(), records.end(), [&](int r) { return r < keep; }));
    const int count = dataSet_->RecordCount();
    // Nothing is focused once the dataset is empty.
    if (count > 0) {
        const QModelIndex i = model_->IndexOfRecord(std::min(std::max(keep, 0), count - 1));
        if (i.isValid()) setCurrentIndex(i);
    }
}

void TQuoteGridView::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const int kind = model_->data(index, TGroupingModel::RowKindRole).toInt();
    // Record rows draw normally; group and footer rows are painted by hand below.
    if (kind == TGroupingModel::rkRecord) {
        QTreeView::drawRow(painter, option, index);
        return;
    }
    painter->save();
    const bool selected = selectionModel()->isSelected(index);
    const QPalette& pal = option.palette;
    painter->fillRect(option.rect, selected ? pal.highlight() : pal.button());
    painter->setPen(selected ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::ButtonText));
    QFont bold = option.font;
    bold.setBold(true);
    painter->setFont(bold);
    // The sum is drawn under the model's last column.
    const int sumColumn = model_->columnCount() - 1;
    const int left = columnViewportPosition(0);
    QRect branch(left, option.rect.top(), indentation(), option.rect.height());
    // Only group rows get an expand arrow; footer rows leave the indentation blank.
    if (kind == TGroupingModel::rkGroup) drawBranches(painter, branch, index);
    // The caption is column 0's text, running from past the indentation to the start of the sum
    // column, with 2 px margins.
    const QRect caption(left + indentation() + 2, option.rect.top(), columnViewportPosition(sumColumn) - left - indentation() - 4,
                        option.rect.height());
    painter->drawText(caption, Qt::AlignLeft | Qt::AlignVCenter,
                      model_->data(model_->index(index.row(), 0, index.parent()), Qt::DisplayRole).toString());
    const QRect sum(columnViewportPosition(sumColumn), option.rect.top(), columnWidth(sumColumn) - 4, option.rect.height());
    painter->drawText(sum, Qt::AlignRight | Qt::AlignVCenter,
                      model_->data(model_->index(index.row(), sumColumn, index.parent()), Qt::DisplayRole).toString());
    painter->restore();
}

void TQuoteGridView::keyPressEvent(QKeyEvent* event) {
    // Delete is intercepted only outside editing, so inside an editor it still deletes characters.
    // Without OnDeleteKey, the default handling runs.
    if (event->key() == Qt::Key_Delete && state() != QAbstractItemView::EditingState && OnDeleteKey) {
        OnDeleteKey();
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

}  // namespace ortello
