// The quotation grid: the quote dataset's records grouped by product category
// under group rows, with group and footer sums of the extended prices. Only the
// quantity is edited in place; the Delete key deletes the selection.
#pragma once

#include <QPointer>
#include <QTreeView>

#include <functional>

#include "catalog/Currency.h"
#include "dataviews/gui/GroupingModel.h"
#include "workspace/CutCopyPaste.h"

namespace ortello {

class TQuoteDataset;
class TQuoteGridView;

class TQuoteGridModel : public TGroupingModel {
    Q_OBJECT
public:
    explicit TQuoteGridModel(TQuoteDataset* dataSet, QObject* parent = nullptr);
    // Group rows can be selected (to paste into them); of a record, only the quantity is edited.
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // The price columns' captions name the currency: "Net Price ($)".
    void SetCurrency(TCurrencyType currency);
    TCurrencyType Currency() const { return currency_; }

private:
    TCurrencyType currency_ = ctUSDollar;
};

// The grid as the cut, copy and paste handlers see it.
class TQtQuoteGridControl : public TQuoteGridControl {
public:
    explicit TQtQuoteGridControl(TQuoteGridView& view) : view_(&view) {}
    bool InheritsFrom(std::string_view className) const override { return className == kQuoteGridClass; }
    std::string WindowName() const override;
    bool ShowsQuoteDataset() const override;
    std::vector<TGridRow> SelectedRows() const override;
    void SelectAll() override;

private:
    QPointer<TQuoteGridView> view_;
};

class TQuoteGridView : public QTreeView {
    Q_OBJECT
public:
    explicit TQuoteGridView(TQuoteDataset* dataSet, QWidget* parent = nullptr);
    ~TQuoteGridView() override;

    TQuoteGridModel* GridModel() const { return model_; }
    TQuoteDataset* DataSet() const { return dataSet_; }
    TQtQuoteGridControl& Control() { return control_; }

    // Deletes the selected records through the dataset and keeps the focus where it was.
    void DeleteSelectedRows();
    // Every group open, the first record focused.
    void ExpandGroups();

    // The Delete key (the window routes it to the controller's Delete).
    std::function<void()> OnDeleteKey;

signals:
    void selectionCountChanged(int rows);
    void editRefused(const QString& message);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Group and footer rows: the caption across the row, the sum under its column.
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    TQuoteDataset* dataSet_;
    TQuoteGridModel* model_;
    TQtQuoteGridControl control_;
};

}  // namespace ortello
