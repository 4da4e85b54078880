/*
 * Draws two-ring frames over a control and decides which frame is in force. TEIBorder filters its
 * control's events, and hover, focus and resize changes schedule a repaint. On a paint event it
 * lets the control paint itself first, then calls PaintBorderStyle with the current style.
 * ApplyFlatStyle maps the three flat looks onto the border's focused and unfocused styles.
 */
#include "ui/gui/Borders.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

namespace ortello {

namespace {
// One-pixel ring: top and left in tl, bottom and right in br.
void Ring(QPainter& p, const QRect& r, const QColor& tl, const QColor& br) {
    p.setPen(tl);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(br);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}
}  // namespace

void PaintBorderStyle(QPainter& p, const QRect& rect, TEIBorderStyle style, const QColor& color,
                      const QPalette& palette) {
    // outer loses a pixel of width and height; inner lies one pixel inside outer on every side.
    const QRect outer = rect.adjusted(0, 0, -1, -1);
    const QRect inner = outer.adjusted(1, 1, -1, -1);
    const QColor face = palette.color(QPalette::Button);
    const QColor shadow = palette.color(QPalette::Dark);
    const QColor light = palette.color(QPalette::Light);
    // save and restore leave the painter's pen as the caller had it.
    p.save();
    switch (style) {
        case bsFlat:
        case bsCtl3D: break;
        // bsBevel puts a face-coloured outer ring around a dark-over-light inner ring, the sunken
        // look; bsRaised and bsMSOffice put light and dark on the outer ring instead, in opposite
        // orders.
        case bsBevel:
            Ring(p, outer, face, face);
            Ring(p, inner, shadow, light);
            break;
        case bsRaised:
            Ring(p, outer, light, shadow);
            Ring(p, inner, face, face);
            break;
        case bsWin31:
            Ring(p, outer, face, face);
            Ring(p, inner, color, color);
            break;
        case bsMSOffice:
            Ring(p, outer, shadow, light);
            Ring(p, inner, face, face);
            break;
        case bsNone:
            Ring(p, outer, face, face);
            Ring(p, inner, face, face);
            break;
    }
    p.restore();
}

// The control is the QObject parent, so the border is destroyed with it.
TEIBorder::TEIBorder(QWidget* control) : QObject(control) { SetControl(control); }

void TEIBorder::SetControl(QWidget* control) {
    if (control_) control_->removeEventFilter(this);
    control_ = control;
    if (control_) {
        control_->installEventFilter(this);
        // Without WA_Hover the control receives no HoverEnter or HoverLeave events.
        control_->setAttribute(Qt::WA_Hover);
    }
    Changed();
}

void TEIBorder::SetFocused(TEIBorderStyle s) {
    focused_ = s;
    Changed();
}
void TEIBorder::SetUnFocused(TEIBorderStyle s) {
    unfocused_ = s;
    Changed();
}
void TEIBorder::SetFlat(bool v) {
    flat_ = v;
    Changed();
}
QColor TEIBorder::Color() const {
    if (color_.isValid()) return color_;
    // Falls back to the palette's Base colour, or to white without a control.
    return control_ ? control_->palette().color(QPalette::Base) : QColor(Qt::white);
}
void TEIBorder::SetColor(const QColor& c) {
    color_ = c;
    Changed();
}
void TEIBorder::SetUnFocusedColor(const QColor& c) {
    unfocusedColor_ = c;
    Changed();
}

TEIBorderStyle TEIBorder::CurrentStyle() const {
    // With Flat off the Focused style holds at all times; a missing control counts as unfocused.
    const bool focused = control_ && (control_->hasFocus() || hot_ || !flat_);
    return focused ? focused_ : unfocused_;
}

void TEIBorder::Changed() {
    if (control_) control_->update();
}

bool TEIBorder::eventFilter(QObject* watched, QEvent* event) {
    if (watched != control_) return false;
    switch (event->type()) {
        case QEvent::Enter:
        case QEvent::HoverEnter:
            if (!hot_) {
                hot_ = true;
                Changed();
            }
            break;
        case QEvent::Leave:
        case QEvent::HoverLeave:
            if (hot_) {
                hot_ = false;
                Changed();
            }
            break;
        case QEvent::FocusIn:
        case QEvent::FocusOut:
        case QEvent::Resize: Changed(); break;
        case QEvent::Paint: {
            // Set while the control paints, so a paint event reaching the filter then passes
            // through untouched.
            if (painting_) break;
            const TEIBorderStyle style = CurrentStyle();
            if (style == bsFlat || style == bsCtl3D) break;
            // The control paints first; the frame goes over its border.
            painting_ = true;
            // Called through QObject because QWidget::event is protected; returning true
            // afterwards keeps the event from reaching the control a second time.
            static_cast<QObject*>(control_)->event(event);
            painting_ = false;
            QPainter p(control_);
            // When both styles are equal, this check still tells the unfocused state apart for
            // choosing the colour.
            const bool unfocused = style == unfocused_ && !(control_->hasFocus() || hot_ || !flat_);
            const QColor inner = unfocused && unfocusedColor_.isValid() ? unfocusedColor_ : Color();
            PaintBorderStyle(p, control_->rect(), style, inner, control_->palette());
            return true;
        }
        default: break;
    }
    return false;
}

void ApplyFlatStyle(TEIBorder& border, TFlatStyle style, const QColor& borderColor) {
    switch (style) {
        case fsCTL3D:
            border.SetFocused(bsCtl3D);
            border.SetUnFocused(bsCtl3D);
            break;
        case fsBevel:
            border.SetFocused(bsBevel);
            border.SetUnFocused(bsBevel);
            break;
        case fsFlat:
            border.SetFocused(bsWin31);
            border.SetUnFocused(bsWin31);
            border.SetUnFocusedColor(borderColor);
            break;
    }
    // Flat on lets the UnFocused style apply whenever the control is neither hot nor focused; for
    // fsFlat that state draws the inner ring in borderColor.
    border.SetFlat(true);
}

}  // namespace ortello
