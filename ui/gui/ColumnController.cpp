/*
 * Places named controls in columns on a container found by name under the owner form. Each setter
 * stores its value and calls Arrange, which returns at once while loading, disabled, already
 * arranging or without an owner. Arrange resolves each column's names to widgets, reads their
 * geometry into cells, passes the cells to ArrangeColumns with the container's content width, then
 * writes the placed rectangles back to the widgets. Event filters on the container and on every
 * placed control start a new pass when the container is resized or a control is shown or hidden.
 */
#include "ui/gui/ColumnController.h"

#include <QEvent>
#include <QLabel>

#include "library/MessagePort.h"

namespace ortello {

// The default reports through the library's message port; callers may replace it.
TColumnController::TColumnController(QWidget* owner) : QObject(owner), owner_(owner) {
    ShowMessage = [](const QString& text) { ortello::ShowMessage(text.toStdString()); };
}

// Each generated setter stores its value and then arranges, so a change shows at once unless
// Arrange returns early.
#define ORTELLO_REARRANGE(setter, field)            \
    void TColumnController::setter(decltype(field) v) { \
        field = v;                                  \
        Arrange();                                  \
    }
ORTELLO_REARRANGE(SetAlignment, settings_.Alignment)
ORTELLO_REARRANGE(SetColumnStyle, settings_.ColumnStyle)
ORTELLO_REARRANGE(SetLabelGap, settings_.LabelGap)
ORTELLO_REARRANGE(SetColumnGap, settings_.ColumnGap)
ORTELLO_REARRANGE(SetTopRow, settings_.TopRow)
ORTELLO_REARRANGE(SetEdgeOffset, settings_.EdgeOffset)
ORTELLO_REARRANGE(SetRowHeight, settings_.RowHeight)
ORTELLO_REARRANGE(SetRemoveBlank, removeBlank_)
ORTELLO_REARRANGE(SetEnabled, enabled_)
#undef ORTELLO_REARRANGE

void TColumnController::SetControlType(TControlType t) {
    // Setting the same type keeps the columns; a new type empties every name list but does not
    // arrange.
    if (t == settings_.ControlType) return;
    settings_.ControlType = t;
    for (QStringList& c : columns_) c.clear();
}

void TColumnController::SetControl(const QString& name) {
    control_ = name;
    // Dropping the cached container makes the next Arrange look it up again under the new name.
    if (container_) container_->removeEventFilter(this);
    container_ = nullptr;
}

void TColumnController::SetColumns(const QVector<QStringList>& columns) {
    columns_ = columns;
    Arrange();
}

void TColumnController::Loaded() {
    // The flag must be cleared first, because Arrange does nothing while loading_ is set.
    loading_ = false;
    Arrange();
}

QWidget* TColumnController::FindContainer() {
    if (!owner_) return nullptr;
    // The owner's own name wins; otherwise the first descendant, in findChildren order, whose name
    // matches ignoring case.
    if (control_.compare(owner_->objectName(), Qt::CaseInsensitive) == 0) return owner_;
    for (QWidget* w : owner_->findChildren<QWidget*>())
        if (w->objectName().compare(control_, Qt::CaseInsensitive) == 0) return w;
    return nullptr;
}

QWidget* TColumnController::Resolve(QWidget* container, const QString& name) const {
    // Labels are looked up among all the owner's controls, edits among the container's children.
    QWidget* scope = settings_.ControlType == ctTLabel ? owner_.data() : container;
    if (!scope) return nullptr;
    // Labels may sit anywhere under the owner, while edits must be direct children of the
    // container.
    const auto direct = settings_.ControlType == ctTLabel ? Qt::FindChildrenRecursively : Qt::FindDirectChildrenOnly;
    for (QWidget* w : scope->findChildren<QWidget*>(QString(), direct))
        if (w->objectName().compare(name, Qt::CaseInsensitive) == 0) return w;
    return nullptr;
}

void TColumnController::Arrange() {
    if (loading_ || !enabled_ || arranging_ || !owner_) return;
    QWidget* container = FindContainer();
    if (!container) {
        if (ShowMessage) ShowMessage("Not here");
        return;
    }
    // The filter moves with the container so that only the current one's resizes re-arrange.
    if (container != container_) {
        if (container_) container_->removeEventFilter(this);
        container_ = container;
        container_->installEventFilter(this);
    }
    // widgets and cells are filled in the same order, so index c, i in one matches c, i in the
    // other when writing back.
    QVector<QVector<QWidget*>> widgets(columns_.size());
    TColumnCells cells(static_cast<size_t>(columns_.size()));
    for (int c = 0; c < columns_.size(); ++c) {
        QStringList kept;
        for (const QString& name : columns_[c]) {
            QWidget* w = Resolve(container, name);
            if (!w) continue;  // names that resolve to nothing leave the column
            kept << name;
            widgets[c].push_back(w);
            w->installEventFilter(this);  // hiding or showing a label re-arranges
            TColumnCell cell;
            cell.Control = {w->x(), w->y(), w->width(), w->height()};
            cell.Visible = !w->isHidden();
            // Only labels with a buddy, and only in label mode, carry the buddy's rectangle for
            // ArrangeColumns to place too.
            if (auto* label = qobject_cast<QLabel*>(w); label && settings_.ControlType == ctTLabel && label->buddy()) {
                QWidget* f = label->buddy();
                cell.HasFocus = true;
                cell.Focus = {f->x(), f->y(), f->width(), f->height()};
            }
            cells[static_cast<size_t>(c)].push_back(cell);
        }
        // Unresolved names are removed for good; a column {"a", "b"} with no control "b" becomes
        // {"a"}.
        columns_[c] = kept;
    }
    // The cells are read back afterwards, so ArrangeColumns writes the new rectangles into them.
    ArrangeColumns(settings_, container->contentsRect().width(), cells);
    // While set, show and hide events from the moves below queue no further pass.
    arranging_ = true;
    for (int c = 0; c < columns_.size(); ++c)
        for (int i = 0; i < widgets[c].size(); ++i) {
            const TColumnCell& cell = cells[static_cast<size_t>(c)][static_cast<size_t>(i)];
            QWidget* w = widgets[c][i];
            w->setGeometry(cell.Control.Left, cell.Control.Top, cell.Control.Width, cell.Control.Height);
            // HasFocus is set only for QLabel widgets above, which the cast relies on.
            if (cell.HasFocus)
                static_cast<QLabel*>(w)->buddy()->setGeometry(cell.Focus.Left, cell.Focus.Top, cell.Focus.Width,
                                                              cell.Focus.Height);
        }
    arranging_ = false;
}

bool TColumnController::eventFilter(QObject* watched, QEvent* event) {
    // Centred and right-aligned blocks follow the container's width.
    if (watched == container_ && event->type() == QEvent::Resize && settings_.Alignment != caLeft) Arrange();
    // A control shown or hidden queues Arrange, so the pass runs after the visibility change is
    // finished.
    if (watched != container_ && !arranging_ &&
        (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent))
        QMetaObject::invokeMethod(this, &TColumnController::Arrange, Qt::QueuedConnection);
    return QObject::eventFilter(watched, event);
}

}  // namespace ortello
