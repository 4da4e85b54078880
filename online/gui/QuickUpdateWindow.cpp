/*
 * Implements the QuickUpdate view as a dialog. The presenter fills it through the setters, then
 * calls Execute with a callback that runs the update. Update Now calls that callback while SetBusy
 * holds the controls still, and the window closes only when the callback returns true.
 * ActionChanged recomputes the grid's enabled state, background and overdue colouring from the
 * chosen action and busy_, and it is called after every change to these. rows_ mirrors the grid
 * row for row so that the Overdue flags can be looked up by grid index.
 */
#include "online/gui/QuickUpdateWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <set>

#include "online/gui/QtOnlinePorts.h"

namespace ortello {

namespace {

// A days box: "1" to "60" to choose from, any whole number to type.
QComboBox* DaysBox(QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setEditable(true);
    for (int i = 1; i <= 60; ++i) box->addItem(QString::number(i));
    // The validator accepts 0 and up to five digits, beyond the 1 to 60 the list offers.
    box->setValidator(new QIntValidator(0, 99999, box));
    // A typed value stays in the edit field and is not added to the drop-down list.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMaxVisibleItems(12);
    box->setMinimumContentsLength(3);
    return box;
}

}  // namespace

TfrmUpdate::TfrmUpdate(QWidget* parent) : QDialog(parent) {
    setObjectName("frmUpdate");
    setWindowTitle("Velmar QuickUpdate");
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* heading = new QLabel("Select program(s) to update:", this);
    grid_ = new QTableWidget(0, 2, this);
    grid_->setObjectName("sgPrograms");
    grid_->setHorizontalHeaderLabels({"Program Name", "Last Update"});
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    grid_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Fixed);
    // The column is fixed at the width of the padded header text plus 12 pixels.
    grid_->setColumnWidth(1, grid_->fontMetrics().horizontalAdvance("   Last Update   ") + 12);
    grid_->horizontalHeader()->setHighlightSections(false);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // With contiguous selection, SelectedRows always returns a run of adjacent rows.
    grid_->setSelectionMode(QAbstractItemView::ContiguousSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setWordWrap(false);
    grid_->setShowGrid(true);
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
    // The filter sits on the viewport so that any mouse press inside the grid unchecks Select All
    // (see eventFilter).
    grid_->viewport()->installEventFilter(this);
    heading->setBuddy(grid_);

    auto* actions = new QGroupBox("Select Action:", this);
    pricing_ = new QRadioButton("Update Pricing &Database Only", actions);
    programFiles_ = new QRadioButton("Update &Program Files", actions);
    // Pricing starts checked, so the ActionChanged call at the end of the constructor leaves the
    // grid disabled.
    pricing_->setChecked(true);
    auto* actionLayout = new QVBoxLayout(actions);
    actionLayout->addWidget(pricing_);
    actionLayout->addWidget(programFiles_);

    selectAll_ = new QCheckBox("Select &All", this);

    runAgain_ = new QCheckBox("Run QuickUpdate again in", this);
    // The reminder starts on at 30 days, and the days box starts enabled to match.
    runAgain_->setChecked(true);
    days_ = DaysBox(this);
    days_->setEditText("30");
    auto* daysLabel = new QLabel("days", this);

    updateNow_ = new QPushButton("&Update Now", this);
    cancel_ = new QPushButton("&Cancel", this);
    updateNow_->setDefault(true);
    // The installers take a while to start; without a word the held window looks hung.
    status_ = new QLabel("Updating, please wait...", this);
    status_->setObjectName("lblStatus");
    status_->hide();

    auto* reminder = new QHBoxLayout;
    reminder->addWidget(runAgain_);
    reminder->addWidget(days_);
    reminder->addWidget(daysLabel);
    reminder->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(status_);
    buttons->addStretch(1);
    buttons->addWidget(updateNow_);
    buttons->addWidget(cancel_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(grid_, 1);
    layout->addWidget(selectAll_);
    layout->addWidget(actions);
    layout->addLayout(reminder);
    layout->addLayout(buttons);
    resize(440, 400);

    connect(pricing_, &QRadioButton::toggled, this, &TfrmUpdate::ActionChanged);
    connect(selectAll_, &QCheckBox::toggled, this, [this](bool on) {
        // Only checking the box selects rows. Unchecking it, directly or through a grid click,
        // leaves the selection as it is.
        if (on) grid_->selectAll();
    });
    connect(runAgain_, &QCheckBox::toggled, days_, &QWidget::setEnabled);
    connect(updateNow_, &QPushButton::clicked, this, &TfrmUpdate::UpdateNowClicked);
    // Cancel goes through the overridden reject, so it does nothing while busy.
    connect(cancel_, &QPushButton::clicked, this, &TfrmUpdate::reject);
    ActionChanged();
}

void TfrmUpdate::SetRows(const std::vector<TUpdateRow>& rows) {
    // ActionChanged indexes rows_ by grid row, so rows_ and the grid must always hold the same
    // count.
    rows_ = rows;
    // clearContents deletes the old items before the grid is resized to the new count.
    grid_->clearContents();
    grid_->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < grid_->rowCount(); ++r) {
        const TUpdateRow& row = rows_[static_cast<size_t>(r)];
        grid_->setItem(r, 0, new QTableWidgetItem(QString::fromStdString(row.Name)));
        grid_->setItem(r, 1, new QTableWidgetItem(QString::fromStdString(row.LastUpdate)));
    }
    if (grid_->rowCount() > 0) grid_->setCurrentCell(0, 0);
    // The new items get their overdue colouring for the current action.
    ActionChanged();
}

void TfrmUpdate::SetCurrentRow(int row) {
    // Indexes outside the grid are ignored.
    if (row >= 0 && row < grid_->rowCount()) grid_->setCurrentCell(row, 0);
}

void TfrmUpdate::SetAction(TUpdateAction action) {
    (action == uaPricingDatabase ? pricing_ : programFiles_)->setChecked(true);
    ActionChanged();
}

void TfrmUpdate::SetDaysText(const std::string& text) { days_->setEditText(QString::fromStdString(text)); }

TUpdateAction TfrmUpdate::Action() const { return pricing_->isChecked() ? uaPricingDatabase : uaProgramFiles; }

std::vector<int> TfrmUpdate::SelectedRows() const {
    std::set<int> rows;
    // selectedIndexes holds one index per cell, so two per row. The set removes duplicates and
    // sorts them; for example, rows 3 and 2 selected give four indexes and the result {2, 3}.
    for (const QModelIndex& i : grid_->selectionModel()->selectedIndexes()) rows.insert(i.row());
    return {rows.begin(), rows.end()};
}

bool TfrmUpdate::RemindAgain() const { return runAgain_->isChecked(); }

std::string TfrmUpdate::DaysText() const { return days_->currentText().toStdString(); }

QColor TfrmUpdate::RowTextColor(int row) const {
    // A disabled grid draws every row in the disabled text colour, overdue or not.
    if (!grid_->isEnabled()) return palette().color(QPalette::Disabled, QPalette::Text);
    if (row >= 0 && row < static_cast<int>(rows_.size()) && rows_[static_cast<size_t>(row)].Overdue)
        return QColor(255, 0, 0);
    return palette().color(QPalette::Active, QPalette::Text);
}

void TfrmUpdate::ActionChanged() {
    const bool programs = programFiles_->isChecked();
    // The grid can be used only with the program-files action and while no update is running.
    grid_->setEnabled(programs && !busy_);
    selectAll_->setEnabled(programs && !busy_);
    // With the pricing action the list is only for reading: greyed, on the window colour.
    QPalette p = grid_->palette();
    p.setColor(QPalette::Base, programs ? palette().color(QPalette::Base) : palette().color(QPalette::Window));
    grid_->setPalette(p);
    for (int r = 0; r < grid_->rowCount(); ++r) {
        // Red appears only in program-files mode. An empty QVariant clears the role so that the
        // palette's text colour applies again.
        const bool red = programs && rows_[static_cast<size_t>(r)].Overdue;
        for (int c = 0; c < 2; ++c)
            if (QTableWidgetItem* item = grid_->item(r, c)) item->setData(Qt::ForegroundRole, red ? QColor(255, 0, 0) : QVariant());
    }
}

bool TfrmUpdate::Execute(const std::function<bool()>& updateNow) {
    // The callback is held only while exec runs. Clearing it afterwards makes a later Update Now
    // click do nothing.
    onUpdateNow_ = updateNow;
    const int result = exec();
    onUpdateNow_ = nullptr;
    return result == QDialog::Accepted;
}

void TfrmUpdate::SetBusy(bool busy) {
    busy_ = busy;
    for (QWidget* w : std::initializer_list<QWidget*>{pricing_, programFiles_, runAgain_, updateNow_, cancel_})
        w->setEnabled(!busy);
    // The days box stays disabled after an update if the reminder is unchecked.
    days_->setEnabled(!busy && runAgain_->isChecked());
    status_->setVisible(busy);
    // ActionChanged reads busy_, which is why busy_ is assigned first.
    ActionChanged();
    // Over this window only: the messages shown meanwhile take clicks as usual.
    if (busy)
        setCursor(Qt::BusyCursor);
    else
        unsetCursor();
}

void TfrmUpdate::UpdateNowClicked() {
    // The callback runs nested event loops for downloads and waits, so this guard stops a second
    // run from starting while one is under way.
    if (busy_ || !onUpdateNow_) return;
    SetBusy(true);
    bool close = false;
    try {
        // A thrown exception is shown as an error box and leaves close false, so the window stays
        // open.
        close = onUpdateNow_();
    } catch (const std::exception& e) {
        QMessageBox::critical(this, "Error", MessageText(e.what()));
    }
    // Controls are released on both paths before the window is accepted.
    SetBusy(false);
    if (close) accept();
}

void TfrmUpdate::reject() {
    // Downloads and installers are under way: the window stays until they are done.
    if (!busy_) QDialog::reject();
}

bool TfrmUpdate::eventFilter(QObject* watched, QEvent* event) {
    // Only mouse presses are watched. The base result is returned, so the press still reaches the
    // grid.
    if (watched == grid_->viewport() && event->type() == QEvent::MouseButtonPress) selectAll_->setChecked(false);
    return QDialog::eventFilter(watched, event);
}

}  // namespace ortello
