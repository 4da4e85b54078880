// The program's own controls on Qt's standard ones: buttons and check boxes that
// size themselves to their caption, flat edits, the combo box with a remembered
// history, panels and group boxes with inner borders (the group box can stack its
// children), labels bound to the control they describe, and small helpers.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QStackedWidget>
#include <QToolButton>

#include <functional>
#include <memory>

#include "library/PersistentStorage.h"
#include "ui/ColumnLayout.h"
#include "ui/ControlRules.h"

namespace ortello {

class TEIBorder;

// How a control is docked in its parent; kept for the forms that arrange by it.
enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

// ---------------------------------------------------------------- buttons and boxes

class TVRIXAlignButton : public QToolButton {
    Q_OBJECT
public:
    explicit TVRIXAlignButton(QWidget* parent = nullptr);
    TAlign Align() const { return align_; }
    void SetAlign(TAlign a);

private:
    TAlign align_ = alNone;
};

class TAlignSpeedButton : public TVRIXAlignButton {
    Q_OBJECT
public:
    explicit TAlignSpeedButton(QWidget* parent = nullptr);
    void SetCaption(const QString& text);
    bool AutoWidth() const { return autoWidth_; }
    void SetAutoWidth(bool v);
    int AutoEdges() const { return autoEdges_; }
    void SetAutoEdges(int v);
    // True presses the button and runs its click.
    bool ClickDown() const { return isDown() || isChecked(); }
    void SetClickDown(bool v);
    QString TagString() const { return tagString_; }
    void SetTagString(const QString& v) { tagString_ = v; }
    int Spacing() const { return spacing_; }
    void SetSpacing(int v);
    int Margin() const { return margin_; }
    void SetMargin(int v);
    // The width the caption asks for.
    int CaptionWidth() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void Fit();
    bool autoWidth_ = false;
    int autoEdges_ = 0;
    int spacing_ = 4;
    int margin_ = -1;
    QString tagString_;
};

class TAlignCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit TAlignCheckBox(const QString& text = {}, QWidget* parent = nullptr);
    void SetCaption(const QString& text);
    bool AutoWidth() const { return autoWidth_; }
    void SetAutoWidth(bool v);
    int AutoEdges() const { return autoEdges_; }
    void SetAutoEdges(int v);
    TAlign Align() const { return align_; }
    void SetAlign(TAlign a) { align_ = a; }
    int CaptionWidth() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void Fit();
    bool autoWidth_ = false;
    int autoEdges_ = 0;
    TAlign align_ = alNone;
};

class TAutoSizePanel : public QLabel {
    Q_OBJECT
public:
    explicit TAutoSizePanel(const QString& text = {}, QWidget* parent = nullptr);
    void SetCaption(const QString& text);
    bool AutoWidth() const { return autoWidth_; }
    void SetAutoWidth(bool v);
    int AutoEdges() const { return autoEdges_; }
    void SetAutoEdges(int v);

protected:
    void changeEvent(QEvent* event) override;

private:
    void Fit();
    bool autoWidth_ = false;
    int autoEdges_ = 0;
};

// ---------------------------------------------------------------- edits and combo boxes

class TVRIXAlignEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TVRIXAlignEdit(QWidget* parent = nullptr);
    bool Flat() const { return flat_; }
    void SetFlat(bool v);
    TAlign Align() const { return align_; }
    void SetAlign(TAlign a) { align_ = a; }

private:
    TEIBorder* border_;
    bool flat_ = true;
    TAlign align_ = alNone;
};

// An editable combo box whose list is a history kept in a persistent store as one
// comma text: the item index, then the items.
class TAlignComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TAlignComboBox(QWidget* parent = nullptr);
    ~TAlignComboBox() override;

    TStringPersistentStorage& History() { return *history_; }
    int HistoryDepth() const { return depth_; }
    void SetHistoryDepth(int v) { depth_ = v; }
    bool Flat() const { return flat_; }
    void SetFlat(bool v);
    TAlign Align() const { return align_; }
    void SetAlign(TAlign a) { align_ = a; }

    // Reads the items and the selection from the store.
    void LoadHistory();
    // Writes the item index and the items to the store (also when the box goes away).
    void SaveHistory();
    // The text at the front of the list unless listed, cut to the depth; returns its index.
    int AddToHistory(const QString& text);

    std::function<void()> OnEnterKey;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool EnterKey(QKeyEvent* key);
    std::unique_ptr<TStringPersistentStorage> history_;
    TEIBorder* border_ = nullptr;
    int depth_ = 8;
    bool flat_ = true;
    TAlign align_ = alNone;
    bool loaded_ = false;
};

// ---------------------------------------------------------------- panels and group boxes

class TVelmarPanel : public QFrame {
    Q_OBJECT
public:
    explicit TVelmarPanel(QWidget* parent = nullptr);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool v);
    int InnerBorder() const { return inner_; }
    void SetInnerBorder(int v);
    int BorderWidth() const { return border_; }
    void SetBorderWidth(int v);
    bool EraseBkGnd() const { return erase_; }
    void SetEraseBkGnd(bool v);

private:
    void ApplyMargins();
    bool transparent_ = false;
    bool erase_ = true;
    int inner_ = 0;
    int border_ = 0;
};

struct TColumnInfo {
    bool Enabled = false;
    int Top = 16;
    int LeftEdge = 8;
    int RowGap = 4;
};

// A group box that can keep its children stacked one under another.
class TVelmarGroupBox : public QGroupBox {
    Q_OBJECT
public:
    explicit TVelmarGroupBox(const QString& title = {}, QWidget* parent = nullptr);
    TColumnInfo ColumnInfo() const { return info_; }
    void SetColumnInfo(const TColumnInfo& info);
    int InnerBorder() const { return inner_; }
    void SetInnerBorder(int v);
    int BorderWidth() const { return border_; }
    void SetBorderWidth(int v);
    // Children whose "Align" property names a side are docked and not stacked.
    static void SetDocked(QWidget* child, TAlign align);
    void Stack();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ApplyMargins();
    TColumnInfo info_;
    int inner_ = 0;
    int border_ = 0;
    bool stacking_ = false;
};

// ---------------------------------------------------------------- labels

// A label that hides and shows the control it describes with itself.
class TFocusLabel : public QLabel {
    Q_OBJECT
public:
    explicit TFocusLabel(const QString& text = {}, QWidget* parent = nullptr);
    bool AutoFocusHide() const { return autoFocusHide_; }
    void SetAutoFocusHide(bool v) { autoFocusHide_ = v; }
    void setVisible(bool visible) override;

private:
    bool autoFocusHide_ = true;
};

// A label with several captions, one of them shown.
class TVelmarLabel : public TFocusLabel {
    Q_OBJECT
public:
    explicit TVelmarLabel(QWidget* parent = nullptr);
    QStringList Captions() const { return captions_; }
    void SetCaptions(const QStringList& captions);
    int ActiveCaption() const { return active_; }
    // -1 shows the label's name; beyond the last caption, the last.
    void SetActiveCaption(int index);

private:
    void Show();
    QStringList captions_;
    int active_ = -1;
};

// ---------------------------------------------------------------- helpers

// Forwards page selection to a stacked widget; forgets it when it goes away.
class TNoteBookControl : public QObject {
    Q_OBJECT
public:
    explicit TNoteBookControl(QObject* parent = nullptr);
    QStackedWidget* NoteBook() const { return notebook_; }
    void SetNoteBook(QStackedWidget* notebook) { notebook_ = notebook; }
    int PageIndex() const { return notebook_ ? notebook_->currentIndex() : -1; }
    void SetPageIndex(int index);
    // The current page's object name.
    QString ActivePage() const;
    void SetActivePage(const QString& name);

private:
    QPointer<QStackedWidget> notebook_;
};

// A popup menu that lets the active control show its own built-in menu when the
// mouse is over it and it has none of the program's.
class TContextPopUp : public QMenu {
    Q_OBJECT
public:
    explicit TContextPopUp(QWidget* parent = nullptr);
    // Shows the active control's menu or this one at the position (global).
    void PopupAt(const QPoint& globalPos);
    // The control that got the request instead, if any (for tests).
    QWidget* LastDeferredTo() const { return deferred_; }

private:
    QPointer<QWidget> deferred_;
};

}  // namespace ortello
