// Bordered controls: any platform control with a frame that follows the focus, and
// a list box with a caption bar whose items can be reordered by dragging.
#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>

#include "ui/gui/Borders.h"

namespace ortello {

// The control of that kind with a TEIBorder.
template <class Base>
class TEIControl : public Base {
public:
    explicit TEIControl(QWidget* parent = nullptr) : Base(parent), border_(new TEIBorder(this)) {}
    TEIBorder& Border() { return *border_; }

private:
    TEIBorder* border_;
};
using TEIEdit = TEIControl<QLineEdit>;
using TEIComboBox = TEIControl<QComboBox>;
using TEIListView = TEIControl<QTreeWidget>;
using TEITreeView = TEIControl<QTreeWidget>;
using TEIRichEdit = TEIControl<QTextEdit>;
using TEIDbEdit = TEIControl<QLineEdit>;
using TEIDBMemo = TEIControl<QPlainTextEdit>;

// Gives any control a border.
class TEIBorderController : public QObject {
    Q_OBJECT
public:
    explicit TEIBorderController(QObject* parent = nullptr) : QObject(parent), border_(new TEIBorder(nullptr)) {
        border_->setParent(this);
    }
    TEIBorder& Border() { return *border_; }
    QWidget* Control() const { return border_->Control(); }
    void SetControl(QWidget* control) { border_->SetControl(control); }

private:
    TEIBorder* border_;
};

enum TEICaptionPosition { cpTop, cpBottom };
// Scoped: bsRaised is also a frame style.
enum class TEICaptionBevel { bsLowered, bsRaised };

// The caption bar of a list box.
struct TEICaption {
    QString Caption;
    TEICaptionPosition Position = cpTop;
    bool AutoSize = true;  // height from the font
    int Height = 18;
    bool Visible = false;
    Qt::Alignment Alignment = Qt::AlignLeft;
    TEICaptionBevel Bevel = TEICaptionBevel::bsRaised;
};

class TEIListBox : public QListWidget {
    Q_OBJECT
public:
    explicit TEIListBox(QWidget* parent = nullptr);
    TEIBorder& Border() { return *border_; }
    TEICaption Caption() const { return caption_; }
    void SetCaption(const TEICaption& caption);
    bool DragReorder() const { return dragReorder_; }
    void SetDragReorder(bool v) { dragReorder_ = v; }
    // The item being dragged, or -1.
    int DragRow() const { return dragging_ ? dragRow_ : -1; }
    // One step of the 50-millisecond timer that scrolls while dragging past an edge.
    void AutoScrollTick();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void MoveDragged(int to);
    void EndDrag();
    int CaptionHeight() const;

    TEIBorder* border_;
    TEICaption caption_;
    QTimer* scrollTimer_;
    bool dragReorder_ = false;
    bool pressed_ = false;
    bool dragging_ = false;
    int dragRow_ = -1;
    QPoint pressAt_;
    QPoint lastMouse_;
};

}  // namespace ortello
