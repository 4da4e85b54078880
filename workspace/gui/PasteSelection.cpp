/*
 * A modal dialog asks which group pasted parts go into: the user picks an existing group from a
 * case-insensitively sorted list or types a new name. OK is enabled only by a list click or by
 * typed text that is not empty; double-clicking a list item or the edit box accepts at once.
 * ChosenGroup prefers the typed name over the list selection. TQtPasteGroups adapts the dialog to
 * the paste-group port: it converts the names, runs the dialog centred on its window, and returns
 * the group, or no value on Cancel, Default or an empty choice.
 */
#include "workspace/gui/PasteSelection.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace ortello {

TfrmPasteSelection::TfrmPasteSelection(const QStringList& groups, QWidget* parent)
    : QDialog(parent),
      list_(new QListWidget(this)),
      edit_(new QLineEdit(this)),
      ok_(new QPushButton(QStringLiteral("OK"), this)),
      default_(new QPushButton(QStringLiteral("Default"), this)),
      cancel_(new QPushButton(QStringLiteral("Cancel"), this)) {
    // This object name is what WindowNameOf reports for controls inside the dialog.
    setObjectName("frmPasteSelection");
    setWindowTitle(QStringLiteral("Paste to Group..."));
    auto* heading = new QLabel(QStringLiteral("Add to Which Group?"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    QStringList sorted = groups;
    // For example, {"Pumps", "valves", "Motors"} is listed as Motors, Pumps, valves.
    sorted.sort(Qt::CaseInsensitive);
    list_->addItems(sorted);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* newLabel = new QLabel(QStringLiteral("New Group:"), this);
    newLabel->setBuddy(edit_);

    ok_->setDefault(true);
    // OK is the default button for Enter, but it stays disabled until a group is clicked or typed.
    ok_->setEnabled(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(default_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(list_);
    auto* row = new QHBoxLayout;
    row->addWidget(newLabel);
    row->addWidget(edit_);
    layout->addLayout(row);
    layout->addLayout(buttons);

    connect(list_, &QListWidget::itemClicked, this, [this] { ok_->setEnabled(true); });
    // textEdited fires only on user edits, not on the clear() calls below. Erasing the typed text
    // disables OK even if a list item was clicked earlier.
    connect(edit_, &QLineEdit::textEdited, this, [this](const QString& t) { ok_->setEnabled(!t.isEmpty()); });
    // Enter accepts even when the text is empty; ChosenGroup then falls back to the list
    // selection, or to no value.
    connect(edit_, &QLineEdit::returnPressed, this, &QDialog::accept);
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] {
        // Clearing the typed text makes ChosenGroup return the double-clicked item instead of text
        // entered before.
        edit_->clear();
        accept();
    });
    edit_->installEventFilter(this);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    // Default rejects just as Cancel does, so ChooseGroup returns no group for either.
    connect(default_, &QPushButton::clicked, this, &QDialog::reject);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    // A fixed border: the dialog keeps the size its contents need.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

bool TfrmPasteSelection::eventFilter(QObject* watched, QEvent* event) {
    // A double-click on the edit box accepts with the box cleared, so the result comes from the
    // list selection or is empty. Returning true keeps the line edit from handling the click
    // itself.
    if (watched == edit_ && event->type() == QEvent::MouseButtonDblClick) {
        edit_->clear();
        accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

std::optional<QString> TfrmPasteSelection::ChosenGroup() const {
    if (!edit_->text().isEmpty()) return edit_->text();
    // The current item can exist without being selected, so both conditions are checked.
    if (QListWidgetItem* item = list_->currentItem(); item && item->isSelected()) return item->text();
    return std::nullopt;
}

std::optional<std::string> TQtPasteGroups::ChooseGroup(const std::vector<std::string>& groups) {
    QStringList names;
    for (const std::string& g : groups) names << QString::fromStdString(g);
    TfrmPasteSelection dialog(names, window_);
    // Puts the dialog's centre on the window's centre: window centre (500,400) minus dialog centre
    // (150,100) moves the dialog to (350,300).
    if (window_) dialog.move(window_->geometry().center() - dialog.rect().center());
    // exec blocks in a local event loop until the dialog closes.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const std::optional<QString> g = dialog.ChosenGroup();
    if (!g) return std::nullopt;
    return g->toStdString();
}

}  // namespace ortello
