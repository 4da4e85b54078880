// Frames drawn over a control's border that follow its focus and the mouse: the
// bordered controls' frame styles and the flat look of the catalog views.
#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>

#include "ui/ControlRules.h"

class QPainter;
class QPalette;
class QRect;
class QWidget;

namespace ortello {

// Paints the two rings of a style inside rect (outer ring on its edge). bsFlat and
// bsCtl3D leave the platform's frame as it is.
void PaintBorderStyle(QPainter& p, const QRect& rect, TEIBorderStyle style, const QColor& color,
                      const QPalette& palette);

// A frame for any control: the Focused style while the control has the focus, the
// mouse is over it or Flat is off, the UnFocused style otherwise. Installed as an
// event filter; the frame is painted after the control's own painting.
class TEIBorder : public QObject {
    Q_OBJECT
public:
    explicit TEIBorder(QWidget* control = nullptr);
    void SetControl(QWidget* control);
    QWidget* Control() const { return control_; }

    TEIBorderStyle Focused() const { return focused_; }
    void SetFocused(TEIBorderStyle s);
    TEIBorderStyle UnFocused() const { return unfocused_; }
    void SetUnFocused(TEIBorderStyle s);
    bool Flat() const { return flat_; }
    void SetFlat(bool v);
    // The inner ring of bsWin31; the window colour unless set.
    QColor Color() const;
    void SetColor(const QColor& c);
    // The inner ring of bsWin31 in the UnFocused state; Color unless set.
    void SetUnFocusedColor(const QColor& c);

    bool Hot() const { return hot_; }
    // The style in force now.
    TEIBorderStyle CurrentStyle() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Changed();

    QPointer<QWidget> control_;
    TEIBorderStyle focused_ = bsCtl3D;
    TEIBorderStyle unfocused_ = bsCtl3D;
    bool flat_ = true;
    bool hot_ = false;
    bool painting_ = false;
    QColor color_;
    QColor unfocusedColor_;
};

// Sets a border up for the flat styles of the catalog views and the property edit:
// fsCTL3D keeps the platform frame, fsBevel a sunken bevel, fsFlat a frame in the
// window colour while hot or focused and in borderColor otherwise.
void ApplyFlatStyle(TEIBorder& border, TFlatStyle style, const QColor& borderColor);

}  // namespace ortello
