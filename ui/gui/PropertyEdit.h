// A single-line edit that shows one attached property's value and changes it by
// typing, by choosing from a drop-down list or through the editor's dialog. Every
// read and write goes through the property's editor.
#pragma once

#include <QFont>
#include <QLineEdit>
#include <QListWidget>
#include <QAbstractButton>

#include <functional>
#include <memory>

#include "library/Controls.h"
#include "library/PropertyAttach.h"
#include "ui/ControlRules.h"

class QCompleter;
class QStringListModel;
class QTimer;

namespace ortello {

class TEIBorder;
class TQORPropertyEdit;

struct TButtonColors {
    QColor Color;       // the button's face; the button-face colour unless set
    QColor GlyphColor;  // the glyph; the button-text colour unless set
};

enum TListButtonStyle { lbsNone, lbsDropDown, lbsEllipsis };

// The button at the edit's right: a drop-down arrow for value lists, an ellipsis
// for dialogs.
class TListButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit TListButton(TQORPropertyEdit* edit);
    TListButtonStyle Style() const { return style_; }
    void SetStyle(TListButtonStyle s);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    TQORPropertyEdit* edit_;
    TListButtonStyle style_ = lbsNone;
};

// The drop-down list: a borderless window under the edit, as wide as the edit.
class TCustomPopUpListBox : public QListWidget {
    Q_OBJECT
public:
    explicit TCustomPopUpListBox(TQORPropertyEdit* edit);
    // Fires when an item is chosen (click or Enter).
    std::function<void(const QString&)> OnChoose;
    // Fires after every click, and when the keyboard moved the selection.
    std::function<void()> OnClick;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    TQORPropertyEdit* edit_;
};

class TCustomPropertyEdit : public QLineEdit, public TWinControl {
    Q_OBJECT
    ORTELLO_CLASS()
public:
    explicit TCustomPropertyEdit(QWidget* parent = nullptr);
    ~TCustomPropertyEdit() override;
};

class TQORPropertyEdit : public TCustomPropertyEdit {
    Q_OBJECT
    ORTELLO_CLASS()
public:
    explicit TQORPropertyEdit(QWidget* parent = nullptr);
    ~TQORPropertyEdit() override;

    // The edited property: Component and dotted Prop path.
    TQORAttachComponent& AttachedProperty() { return *attach_; }
    TRTTIPropertyEditor* Editor() const { return attach_->PropertyEditor(); }
    // Names the control (for messages and look-ups) in both worlds.
    void SetControlName(const QString& name);

    QColor BorderColor() const { return borderColor_; }
    void SetBorderColor(const QColor& c);
    TButtonColors Button() const { return buttonColors_; }
    void SetButton(const TButtonColors& c);
    int ButtonWidth() const { return buttonWidth_; }
    // Values below 8 or above 100 are ignored.
    void SetButtonWidth(int w);
    QString Caption() const { return caption_; }
    void SetCaption(const QString& c);
    QFont CaptionFont() const { return captionFont_; }
    void SetCaptionFont(const QFont& f);
    bool DefaultValue() const { return defaultValue_; }
    void SetDefaultValue(bool v) { defaultValue_ = v; }
    TFlatStyle Flat() const { return flat_; }
    void SetFlat(TFlatStyle f);
    QColor LabelColor() const { return labelColor_; }
    void SetLabelColor(const QColor& c);
    int LabelSpace() const { return labelSpace_; }
    void SetLabelSpace(int v);
    QString NoMatchMsg() const { return noMatchMsg_; }
    void SetNoMatchMsg(const QString& v) { noMatchMsg_ = v; }
    bool UpdateOnExit() const { return updateOnExit_; }
    void SetUpdateOnExit(bool v) { updateOnExit_ = v; }

    TNotifyEvent OnPropChange;
    // Every typed character; setting it to a null character discards it.
    std::function<void(QChar& key)> OnKeyPress;

    // Loads the attachment (which makes the editor) and refreshes; what the
    // activation message does.
    void Activate();
    // Button style, read-only state, the value list and the text, from the editor.
    void Refresh();
    // The text from the editor's GetValue only.
    void UpdateText();
    // What the button does (also Space): drop the list down, or run the dialog.
    void ButtonClick();
    void DropDown();
    void CloseUp();
    bool DroppedDown() const;
    TListButton* ListButton() const { return button_; }
    TCustomPopUpListBox* PopUpList() const { return list_; }
    // The texts the list offers.
    QStringList Values() const;

    void Loaded() override;
    void Dispatch(TMessage& message) override;

protected:
    void Notification(TComponent* component, TOperation operation) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class TCustomPopUpListBox;
    void AttachChange();
    void FillList();
    void Choose(const QString& text);
    void PropChanged();
    void ReloadPopUp();
    unsigned Attributes() const;
    void UpdateGeometry();
    int CaptionWidth() const;
    QString ControlName() const;

    std::unique_ptr<TQORAttachComponent> attach_;
    TListButton* button_;
    TCustomPopUpListBox* list_;
    TEIBorder* border_;
    QTimer* closeTimer_;
    QCompleter* completer_;
    QStringListModel* completions_;
    QString chosen_;
    QColor borderColor_;
    TButtonColors buttonColors_;
    int buttonWidth_ = 15;
    QString caption_;
    QFont captionFont_;
    bool defaultValue_ = false;
    TFlatStyle flat_ = fsCTL3D;
    QColor labelColor_;
    int labelSpace_ = 5;
    QString noMatchMsg_;
    bool updateOnExit_ = false;
    bool settingText_ = false;
};

}  // namespace ortello
