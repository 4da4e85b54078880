/*
 * Lets the user browse obsolete parts. A two-column model lists part numbers and descriptions from
 * a TObsoletePartSource. A tree view shows that model and jumps to the first part number beginning
 * with the typed text. A window pairs the list with an HTML viewer that shows the selected part's
 * page and can print it. TObsoletePartExplorer::Show creates that window when it has none and
 * brings it to the front.
 */
#include "ui/gui/ObsoleteParts.h"

#include "ui/gui/CatalogViews.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace ortello {

// ---------------------------------------------------------------- TObsoleteItemModel

void TObsoleteItemModel::SetItems(std::vector<TObsoletePartSource::Item> items) {
    // The reset tells attached views to drop cached rows and selection, since all items are
    // replaced at once.
    beginResetModel();
    items_ = std::move(items);
    endResetModel();
}

const TObsoletePartSource::Item* TObsoleteItemModel::Item(int row) const {
    // Out-of-range rows, including -1 from an invalid index, give null instead of failing.
    return row >= 0 && row < static_cast<int>(items_.size()) ? &items_[static_cast<size_t>(row)] : nullptr;
}

int TObsoleteItemModel::rowCount(const QModelIndex& parent) const {
    // The model is flat: no index has children.
    return parent.isValid() ? 0 : static_cast<int>(items_.size());
}

int TObsoleteItemModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

QVariant TObsoleteItemModel::data(const QModelIndex& index, int role) const {
    const TObsoletePartSource::Item* item = Item(index.row());
    if (!item || (role != Qt::DisplayRole && role != Qt::ToolTipRole)) return {};
    // Tooltips show the same text as the cell. Every column other than 0 shows the description.
    return index.column() == 0 ? item->PartNo : item->Desc;
}

QVariant TObsoleteItemModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    return section == 0 ? QString("Part #") : section == 1 ? QString("Description") : QString();
}

// ---------------------------------------------------------------- TAvailCodeListView

TAvailCodeListView::TAvailCodeListView(QWidget* parent) : QTreeView(parent), model_(new TObsoleteItemModel(this)) {
    setModel(model_);
    MakeReportList(*this);
    setColumnWidth(0, 60);
    setColumnWidth(1, 200);
}

void TAvailCodeListView::SetAvailCode(const TObsoletePartSource* source) {
    source_ = source;
    // A null source empties the list.
    model_->SetItems(source ? source->Items() : std::vector<TObsoletePartSource::Item>());
    // Part numbers are wider than the designed 60 pixels; give them their room.
    resizeColumnToContents(0);
    setColumnWidth(0, std::max(columnWidth(0), 60));
    // Clearing the remembered prefix makes the next search run even if its text equals the old
    // one.
    lastPrefix_.clear();
}

int TAvailCodeListView::PrefixSearch(const QString& text) {
    // Repeating the same text does not search again. It returns the current row, or -1 when
    // nothing is current.
    if (text == lastPrefix_) return currentIndex().row();
    lastPrefix_ = text;
    clearSelection();
    for (int row = 0; row < model_->rowCount(); ++row)
        if (model_->Item(row)->PartNo.startsWith(text, Qt::CaseInsensitive)) {
            const QModelIndex index = model_->index(row, 0);
            selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            setFocus();
            scrollTo(index, QAbstractItemView::PositionAtCenter);
            return row;
        }
    return -1;
}

// ---------------------------------------------------------------- TfrmObsoletePartExplorer

TfrmObsoletePartExplorer::TfrmObsoletePartExplorer(const TObsoletePartSource* source, const QString& htmlRoot,
                                                   QWidget* parent)
    : QWidget(parent, Qt::Window), source_(source) {
    setObjectName("frmObsoletePartExplorer");
    setWindowTitle("Obsolete Part Explorer");
    // The window frees itself when closed.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* top = new QHBoxLayout;
    print_ = new QPushButton("Print");
    edit_ = new QLineEdit;
    edit_->setMaximumWidth(200);
    top->addWidget(print_);
    top->addSpacing(12);
    top->addWidget(new QLabel("Part Number:"));
    top->addWidget(edit_);
    top->addStretch();
    list_ = new TAvailCodeListView;
    viewer_ = new QTextBrowser;
    // Links in the page are not followed, so clicking one leaves the shown page in place.
    viewer_->setOpenLinks(false);
    // Relative references in the pages (images, styles) resolve against htmlRoot.
    viewer_->setSearchPaths({htmlRoot});
    splitter_ = new QSplitter;
    splitter_->addWidget(list_);
    splitter_->addWidget(viewer_);
    splitter_->setStretchFactor(1, 1);
    splitter_->setChildrenCollapsible(false);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(splitter_, 1);

    list_->SetAvailCode(source);
    // The list pane gets both column widths plus 24 pixels of room. With column 0 at its minimum
    // 60 and column 1 at 200, that is 284, and the viewer starts at 420.
    splitter_->setSizes({list_->columnWidth(0) + list_->columnWidth(1) + 24, 420});
    connect(list_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { ShowCode(current); });
    connect(edit_, &QLineEdit::textChanged, this, [this](const QString& t) { list_->PrefixSearch(t); });
    connect(print_, &QPushButton::clicked, this, &TfrmObsoletePartExplorer::Print);
    // The selection signal is connected before the first row is made current, so the first part's
    // page is already shown when the window opens.
    if (list_->model()->rowCount() > 0)
        list_->selectionModel()->setCurrentIndex(list_->model()->index(0, 0),
                                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    resize(760, 480);
    // The window is centred on the parent's screen, or on the primary screen when there is no
    // parent.
    if (const QScreen* s = parent ? parent->screen() : QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

void TfrmObsoletePartExplorer::ShowCode(const QModelIndex& current) {
    const TObsoletePartSource::Item* item = list_->ItemModel()->Item(current.row());
    // This happens when the current index is invalid or the window has no source.
    if (!item || !source_) return;
    // The page comes as lines and is joined with newlines into one HTML text.
    viewer_->setHtml(source_->PageHTML(item->Code).join('\n'));
}

void TfrmObsoletePartExplorer::PrintTo(QPrinter& printer) {
    // The page range is 1 to 9999.
    printer.setFromTo(1, 9999);
    viewer_->print(&printer);
}

void TfrmObsoletePartExplorer::Print() {
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    dialog.setMinMax(1, 9999);
    // Cancelling the dialog prints nothing.
    if (dialog.exec() == QDialog::Accepted) PrintTo(printer);
}

// ---------------------------------------------------------------- TObsoletePartExplorer

void TObsoletePartExplorer::Show() {
    // Repeated calls reuse the existing window instead of opening another.
    if (!window_) window_ = new TfrmObsoletePartExplorer(source_, htmlRoot_, parentWindow_);
    window_->show();
    window_->raise();
    window_->activateWindow();
}

}  // namespace ortello
