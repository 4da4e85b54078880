/*
 * A list widget with a border, an optional caption bar painted outside its viewport, and drag
 * reordering of items. SetCaption reserves the bar's height as a viewport margin, and event()
 * paints the bar into that margin after the list has painted itself. A drag needs DragReorder on
 * and a left press on an item. Mouse moves then shift the pressed item row by row. A 50 ms timer
 * runs only while dragging and scrolls one step per tick when the mouse is outside the viewport.
 * Release stops it all.
 */
#include "ui/gui/ListBoxes.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace ortello {

TEIListBox::TEIListBox(QWidget* parent)
    : QListWidget(parent), border_(new TEIBorder(this)), scrollTimer_(new QTimer(this)) {
    scrollTimer_->setInterval(50);
    connect(scrollTimer_, &QTimer::timeout, this, &TEIListBox::AutoScrollTick);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

// A hidden caption takes no room. Otherwise the height comes from the font plus 6 pixels of
// padding (font height 13 gives 19), or from the fixed Height when AutoSize is off.
int TEIListBox::CaptionHeight() const {
    if (!caption_.Visible) return 0;
    return caption_.AutoSize ? fontMetrics().height() + 6 : caption_.Height;
}

void TEIListBox::SetCaption(const TEICaption& caption) {
    caption_ = caption;
    const int h = CaptionHeight();
    // Only the margin on the caption's side is set, so the viewport is shifted and never drawn
    // over by the bar.
    setViewportMargins(0, caption_.Position == cpTop ? h : 0, 0, caption_.Position == cpBottom ? h : 0);
    update();
}

bool TEIListBox::event(QEvent* event) {
    // The base paint runs first, so the bar is drawn last and stays on top.
    const bool result = QListWidget::event(event);
    if (event->type() == QEvent::Paint && caption_.Visible) {
        // The caption bar sits in the margin left outside the viewport.
        QPainter p(this);
        const QRect inner = contentsRect();
        const int h = CaptionHeight();
        const QRect bar = caption_.Position == cpTop ? QRect(inner.left(), inner.top(), inner.width(), h)
                                                     : QRect(inner.left(), inner.bottom() - h + 1, inner.width(), h);
        p.fillRect(bar, palette().color(QPalette::Button));
        PaintBorderStyle(p, bar, caption_.Bevel == TEICaptionBevel::bsRaised ? bsRaised : bsMSOffice, QColor(), palette());
        p.setPen(palette().color(QPalette::ButtonText));
        p.drawText(bar.adjusted(4, 0, -4, 0), static_cast<int>(caption_.Alignment | Qt::AlignVCenter),
                   caption_.Caption);
    }
    return result;
}

void TEIListBox::mousePressEvent(QMouseEvent* event) {
    QListWidget::mousePressEvent(event);
    // The base press has already run, so selection works as usual even when no drag is armed. A
    // press on empty space starts no drag.
    if (!dragReorder_ || event->button() != Qt::LeftButton) return;
    const int row = indexAt(event->position().toPoint()).row();
    if (row < 0) return;
    pressed_ = true;
    dragRow_ = row;
    pressAt_ = event->position().toPoint();
}

void TEIListBox::mouseMoveEvent(QMouseEvent* event) {
    lastMouse_ = event->position().toPoint();
    if (!pressed_) {
        QListWidget::mouseMoveEvent(event);
        return;
    }
    // Until the threshold is passed, nothing moves and the base class gets no move events either.
    if (!dragging_) {
        // A drag starts once the mouse has moved 2 pixels.
        if ((lastMouse_ - pressAt_).manhattanLength() < 2) return;
        dragging_ = true;
        scrollTimer_->start();
    }
    const int over = indexAt(lastMouse_).row();
    if (over >= 0 && over != dragRow_) MoveDragged(over);
}

void TEIListBox::mouseReleaseEvent(QMouseEvent* event) {
    EndDrag();
    QListWidget::mouseReleaseEvent(event);
}

bool TEIListBox::viewportEvent(QEvent* event) {
    // Leaving the viewport before a drag has started drops the press. Once dragging, the mouse may
    // leave so the scroll timer can act.
    if (event->type() == QEvent::Leave && !dragging_) pressed_ = false;
    return QListWidget::viewportEvent(event);
}

void TEIListBox::MoveDragged(int to) {
    // The dragged item trades places with the one it is over, and stays selected.
    QListWidgetItem* item = takeItem(dragRow_);
    insertItem(to, item);
    // dragRow_ follows the item, so the next move takes it from its new row.
    dragRow_ = to;
    setCurrentRow(to);
}

void TEIListBox::EndDrag() {
    pressed_ = false;
    dragging_ = false;
    scrollTimer_->stop();
}

void TEIListBox::AutoScrollTick() {
    if (!dragging_) return;
    QScrollBar* bar = verticalScrollBar();
    const QRect area = viewport()->rect();
    // Above the viewport: scroll up one step and pull the item into the row now at the top.
    if (lastMouse_.y() < area.top()) {
        if (bar->value() > bar->minimum()) {
            bar->setValue(bar->value() - 1);
            const int top = indexAt(QPoint(1, 1)).row();
            if (top >= 0 && top != dragRow_) MoveDragged(top);
        }
    } else if (lastMouse_.y() > area.bottom()) {
        const int lastVisible = indexAt(QPoint(1, area.bottom() - 1)).row();
        // Below the viewport: the list only scrolls while rows remain past the last visible one.
        // The item then moves into the row just after it.
        if (lastVisible >= 0 && lastVisible < count() - 1) {
            bar->setValue(bar->value() + 1);
            MoveDragged(std::min(lastVisible + 1, count() - 1));
        }
    }
}

}  // namespace ortello
