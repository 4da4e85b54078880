/*
 * Wraps whichever widget gains application focus in a control object and hands it to the
 * multi-quote controller, so the cut, copy and paste handlers work through one interface.
 * ControlFor picks the kind: the registered quote grid's own control, a catalog list control for
 * registered views or views whose class inherits the catalog list class name, an edit control for
 * the three Qt text edit classes, and otherwise a plain control. Controls are made on first focus,
 * cached per widget in controls_, and dropped after the controller is told, either when their
 * widget is destroyed or when it is re-registered as a catalog list. The controller must outlive
 * the tracker, because the destructor reports every cached control to it.
 */
#include "workspace/gui/FocusTracker.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <algorithm>

#include "workspace/MultiQuoteController.h"
#include "workspace/gui/QuoteGrid.h"

namespace ortello {

namespace {
// The object name of the widget's top-level window; an empty string for a null widget.
std::string WindowNameOf(const QWidget* w) { return w && w->window() ? w->window()->objectName().toStdString() : std::string(); }
}  // namespace

// ---------------------------------------------------------------- edit boxes

bool TQtEditControl::Serves(const QWidget* w) {
    // A subclass of any of the three classes also qualifies, since qobject_cast follows
    // inheritance.
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
           qobject_cast<const QTextEdit*>(w);
}

std::string TQtEditControl::WindowName() const { return WindowNameOf(edit_); }

// edit_ is a QPointer, so once the widget is deleted every cast fails and the result is false.
bool TQtEditControl::HasSelection() const {
    if (auto* e = qobject_cast<QLineEdit*>(edit_)) return e->hasSelectedText();
    if (auto* e = qobject_cast<QPlainTextEdit*>(edit_)) return e->textCursor().hasSelection();
    if (auto* e = qobject_cast<QTextEdit*>(edit_)) return e->textCursor().hasSelection();
    return false;
}

bool TQtEditControl::IsEmpty() const {
    if (auto* e = qobject_cast<QLineEdit*>(edit_)) return e->text().isEmpty();
    if (auto* e = qobject_cast<QPlainTextEdit*>(edit_)) return e->document()->isEmpty();
    if (auto* e = qobject_cast<QTextEdit*>(edit_)) return e->document()->isEmpty();
    // A deleted widget, or one of no known edit class, counts as empty.
    return true;
}

void TQtEditControl::CutToClipboard() {
    // The three ifs are not chained, but the three classes are unrelated, so at most one branch
    // runs.
    if (auto* e = qobject_cast<QLineEdit*>(edit_)) e->cut();
    if (auto* e = qobject_cast<QPlainTextEdit*>(edit_)) e->cut();
    if (auto* e = qobject_cast<QTextEdit*>(edit_)) e->cut();
}

void TQtEditControl::CopyToClipboard() {
    if (auto* e = qobject_cast<QLineEdit*>(edit_)) e->copy();
    if (auto* e = qobject_cast<QPlainTextEdit*>(edit_)) e->copy();
    if (auto* e = qobject_cast<QTextEdit*>(edit_)) e->copy();
}

void TQtEditControl::ClearSelection() {
    // With no selection, QLineEdit::del removes the character right of the cursor instead.
    if (auto* e = qobject_cast<QLineEdit*>(edit_)) e->del();
    // textCursor() returns a copy, but the copy still edits the widget's document.
    if (auto* e = qobject_cast<QPlainTextEdit*>(edit_)) e->textCursor().removeSelectedText();
    if (auto* e = qobject_cast<QTextEdit*>(edit_)) e->textCursor().removeSelectedText();
}

void TQtEditControl::PasteFromClipboard() {
    if (auto* e = qobject_cast<QLineEdit*>(edit_)) e->paste();
    if (auto* e = qobject_cast<QPlainTextEdit*>(edit_)) e->paste();
    if (auto* e = qobject_cast<QTextEdit*>(edit_)) e->paste();
}

void TQtEditControl::SelectAll() {
    if (auto* e = qobject_cast<QLineEdit*>(edit_)) e->selectAll();
    if (auto* e = qobject_cast<QPlainTextEdit*>(edit_)) e->selectAll();
    if (auto* e = qobject_cast<QTextEdit*>(edit_)) e->selectAll();
}

// ---------------------------------------------------------------- catalog lists

std::string TQtCatalogListControl::WindowName() const { return WindowNameOf(view_); }

// Counts top-level rows only, because rowCount is called with the default root parent.
int TQtCatalogListControl::ItemCount() const { return view_ && view_->model() ? view_->model()->rowCount() : 0; }

int TQtCatalogListControl::SelectedCount() const {
    // selectedRows counts only rows whose every column is selected, each row once.
    return view_ && view_->selectionModel() ? static_cast<int>(view_->selectionModel()->selectedRows(0).size()) : 0;
}

std::vector<const TLOMEntry*> TQtCatalogListControl::SelectedEntries() const {
    std::vector<const TLOMEntry*> entries;
    if (!view_ || !view_->selectionModel()) return entries;
    QModelIndexList rows = view_->selectionModel()->selectedRows(0);
    // Sorting by row gives the entries in list order rather than the order in which the user
    // selected them.
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    // Each row holds a TLOMEntry pointer stored as void* under role_. Rows with a null pointer are
    // skipped, so the result can be shorter than SelectedCount.
    for (const QModelIndex& i : rows)
        if (auto* e = static_cast<const TLOMEntry*>(i.data(role_).value<void*>())) entries.push_back(e);
    return entries;
}

void TQtCatalogListControl::SelectAll() {
    if (view_) view_->selectAll();
}

std::string TQtPlainControl::WindowName() const { return WindowNameOf(widget_); }

// ---------------------------------------------------------------- tracking

TFocusTracker::TFocusTracker(TMultiQuoteController& controller, QObject* parent)
    : QObject(parent), controller_(controller) {
    // Only the newly focused widget matters. It is null when focus leaves the application, and
    // then the controller is sent a null control.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { FocusChanged(now); });
}

TFocusTracker::~TFocusTracker() {
    // Reported before the unique_ptrs free the controls, so the controller drops them first; the
    // grid's control is not in controls_ and is not reported here.
    for (auto& [widget, control] : controls_) controller_.ControlDestroyed(control.get());
}

void TFocusTracker::AddCatalogList(QAbstractItemView* view, int entryRole) {
    if (!view) return;
    // If the view had focus before, a control of another kind was cached; dropping it makes the
    // next ControlFor build a catalog list control with this role.
    DropControl(view);  // a control made before was a plain one
    lists_[view] = entryRole;
}

void TFocusTracker::SetQuoteGrid(TQuoteGridView* grid) {
    grid_ = grid;
    if (!grid) return;
    // The grid's control is owned by the grid view, not by the tracker, and is passed to the
    // controller directly.
    controller_.SetQuoteGrid(&grid->Control());
    TControlPort* control = &grid->Control();
    // The pointer is captured now because by the time destroyed fires, grid_ has already become
    // null.
    connect(grid, &QObject::destroyed, this, [this, control] { controller_.ControlDestroyed(control); });
}

TControlPort* TFocusTracker::ControlFor(QWidget* widget) {
    if (!widget) return nullptr;
    // The grid is checked first, so it never gets a cached control, even though it is an item
    // view.
    if (grid_ && widget == grid_.data()) return &grid_->Control();
    auto found = controls_.find(widget);
    if (found != controls_.end()) return found->second.get();
    std::unique_ptr<TControlPort> control;
    // An explicit registration wins over the class-name match and brings its own role; a
    // class-name match uses kEntryRole.
    if (auto list = lists_.find(widget); list != lists_.end())
        control = std::make_unique<TQtCatalogListControl>(static_cast<QAbstractItemView*>(widget), list->second);
    else if (auto* view = qobject_cast<QAbstractItemView*>(widget); view && widget->inherits(kCatalogListWidget))
        control = std::make_unique<TQtCatalogListControl>(view, kEntryRole);
    else if (TQtEditControl::Serves(widget))
        control = std::make_unique<TQtEditControl>(widget);
    else
        control = std::make_unique<TQtPlainControl>(widget);
    TControlPort* p = control.get();
    controls_.emplace(widget, std::move(control));
    // Connected once per cached control, so the cache entry goes away with its widget.
    connect(widget, &QObject::destroyed, this, [this](QObject* w) { Forget(w); });
    return p;
}

void TFocusTracker::Forget(QObject* widget) {
    // Both the registration and the cached control are removed, so a later widget at the same
    // address starts fresh.
    lists_.erase(static_cast<QWidget*>(widget));
    DropControl(widget);
}

void TFocusTracker::DropControl(QObject* widget) {
    auto found = controls_.find(widget);
    if (found == controls_.end()) return;
    // The controller is told before erase destroys the control it may still hold.
    controller_.ControlDestroyed(found->second.get());
    controls_.erase(found);
}

// Every focus change is reported, including to widgets that get only a plain control.
void TFocusTracker::FocusChanged(QWidget* now) { controller_.FocusChanged(ControlFor(now)); }

}  // namespace ortello
