/*
 * Implements a captioned line edit bound to a property through an attach component. The edit reads
 * and writes the value through the RTTI property editor, shows a drop-down or ellipsis button
 * according to the editor's attributes, and pops up a list of allowed values. Loading posts a
 * private activation event; activation loads the attachment, and then Refresh rebuilds the button,
 * list, completer and text. A choice from the list passes through a short single-shot timer to
 * Choose, which writes the value and reads it back. Typed text reaches the editor on Enter, while
 * typing under eaAutoUpdate, or on focus loss when UpdateOnExit is set. Editor exceptions are
 * shown as messages instead of propagating.
 */
#include "ui/gui/PropertyEdit.h"

#include <QApplication>
#include <QCompleter>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QStringListModel>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>

#include "library/MessagePort.h"
#include "ui/gui/Borders.h"

namespace ortello {

namespace {
// The activation message a loaded control posts itself.
const QEvent::Type kActivateEvent = static_cast<QEvent::Type>(QEvent::registerEventType());
// At most 8 rows are shown before the list needs a scroll bar.
constexpr int kMaxListRows = 8;
// Delay before a choice from the list is applied. The choice then runs from the timer, after the
// list's own event handler has returned.
constexpr int kCloseDelayMs = 50;

std::string U(const QString& s) { return s.toStdString(); }
QString Q(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

// ---------------------------------------------------------------- TListButton

TListButton::TListButton(TQORPropertyEdit* edit) : QAbstractButton(edit), edit_(edit) {
    // NoFocus keeps focus in the edit when the button is clicked.
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void TListButton::SetStyle(TListButtonStyle s) {
    style_ = s;
    update();
}

void TListButton::mousePressEvent(QMouseEvent* event) {
    edit_->setFocus(Qt::MouseFocusReason);  // the edit first, then the button's work
    QAbstractButton::mousePressEvent(event);
}

void TListButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const TButtonColors colors = edit_->Button();
    const QColor face = colors.Color.isValid() ? colors.Color : palette().color(QPalette::Button);
    const QColor glyph = colors.GlyphColor.isValid() ? colors.GlyphColor : palette().color(QPalette::ButtonText);
    const QRect r = rect();
    // A pressed button is darkened and a hovered one lightened. Colours from SetButton are used
    // only when valid, otherwise the palette's.
    p.fillRect(r, isDown() ? face.darker(115) : underMouse() ? face.lighter(104) : face);
    TEIBorderStyle frame = isDown() ? bsMSOffice : edit_->Flat() == fsFlat ? bsWin31 : bsRaised;
    PaintBorderStyle(p, r, frame, face, palette());
    p.setRenderHint(QPainter::Antialiasing);
    // The glyph moves one pixel down and right while pressed, so the button appears to sink.
    const QPointF c = QRectF(r).center() + (isDown() ? QPointF(1, 1) : QPointF());
    p.setPen(Qt::NoPen);
    p.setBrush(glyph);
    if (style_ == lbsDropDown) {
        QPainterPath arrow;
        arrow.moveTo(c.x() - 3.5, c.y() - 1.5);
        arrow.lineTo(c.x() + 3.5, c.y() - 1.5);
        arrow.lineTo(c.x(), c.y() + 2.5);
        arrow.closeSubpath();
        p.drawPath(arrow);
    } else if (style_ == lbsEllipsis) {
        // Three dots 3.5 pixels apart, placed 2 pixels below the centre.
        for (int i = -1; i <= 1; ++i) p.drawEllipse(QPointF(c.x() + i * 3.5, c.y() + 2), 1.1, 1.1);
    }
}

// ---------------------------------------------------------------- TCustomPopUpListBox

TCustomPopUpListBox::TCustomPopUpListBox(TQORPropertyEdit* edit)
    : QListWidget(nullptr), edit_(edit) {
    // A parentless Qt::Popup can extend past the edit and closes when the user clicks elsewhere.
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setUniformItemSizes(true);
    setPalette(edit->palette());  // the window and window-text colours
    // Moving the current row while the list is shown reports a change through OnClick. DropDown
    // blocks signals while it presets the row, so opening the list reports nothing.
    connect(this, &QListWidget::currentRowChanged, this, [this](int) {
        if (isVisible() && OnClick) OnClick();
    });
}

void TCustomPopUpListBox::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Escape: hide(); return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter only chooses here; the list is closed by Choose when the timer fires.
            if (currentItem() && OnChoose) OnChoose(currentItem()->text());
            return;
        default: QListWidget::keyPressEvent(event);
    }
}

void TCustomPopUpListBox::mouseReleaseEvent(QMouseEvent* event) {
    // The base class runs first, so the clicked row is already current when OnClick runs.
    QListWidget::mouseReleaseEvent(event);
    QListWidgetItem* item = itemAt(event->position().toPoint());
    if (!item) return;
    if (OnClick) OnClick();
    if (OnChoose) OnChoose(item->text());
}

void TCustomPopUpListBox::hideEvent(QHideEvent* event) {
    QListWidget::hideEvent(event);
    if (edit_->isVisible()) edit_->setFocus(Qt::PopupFocusReason);  // closing returns focus to the edit
}

// ---------------------------------------------------------------- TCustomPropertyEdit

const TClassInfo& TCustomPropertyEdit::StaticClass() {
    static const TClassInfo& info =
        *ClassBuilder<TCustomPropertyEdit>("TCustomPropertyEdit", &TWinControl::StaticClass()).Abstract().Build();
    return info;
}

TCustomPropertyEdit::TCustomPropertyEdit(QWidget* parent) : QLineEdit(parent), TWinControl(nullptr) {}
TCustomPropertyEdit::~TCustomPropertyEdit() = default;

// ---------------------------------------------------------------- TQORPropertyEdit

const TClassInfo& TQORPropertyEdit::StaticClass() {
    using C = TQORPropertyEdit;
    static const TClassInfo& info =
        *ClassBuilder<C>("TQORPropertyEdit", &TCustomPropertyEdit::StaticClass())
             .Abstract()
             .Prop("ButtonWidth", TypeInteger(), &C::ButtonWidth, &C::SetButtonWidth)
             .Default(15)
             .Prop("DefaultValue", TypeBoolean(), &C::DefaultValue, &C::SetDefaultValue)
             .Default(0)
             .Prop("Flat", TypeTFlatStyle(), &C::Flat, &C::SetFlat)
             .Default(fsCTL3D)
             .Prop("LabelSpace", TypeInteger(), &C::LabelSpace, &C::SetLabelSpace)
             .Default(5)
             .Prop("UpdateOnExit", TypeBoolean(), &C::UpdateOnExit, &C::SetUpdateOnExit)
             .Default(0)
             .Build();
    return info;
}

TQORPropertyEdit::TQORPropertyEdit(QWidget* parent)
    : TCustomPropertyEdit(parent),
      attach_(std::make_unique<TQORAttachComponent>(this)),
      button_(new TListButton(this)),
      list_(new TCustomPopUpListBox(this)),
      border_(new TEIBorder(this)),
      closeTimer_(new QTimer(this)),
      completer_(new QCompleter(this)),
      completions_(new QStringListModel(this)) {
    // The border and label colours start from the palette's base and button colours.
    borderColor_ = palette().color(QPalette::Base);
    labelColor_ = palette().color(QPalette::Button);
    captionFont_ = font();
    ApplyFlatStyle(*border_, flat_, borderColor_);
    setMouseTracking(true);
    // Changes of the attached object re-activate the edit, but not while it is loading, when
    // Loaded posts the activation instead.
    attach_->OnPropertyChange = [this](TObject*) {
        if (!IsLoading()) AttachChange();
    };
    connect(button_, &QAbstractButton::clicked, this, &TQORPropertyEdit::ButtonClick);
    // The chosen text is saved and applied from the timer. A second choice within the delay
    // restarts the timer, and only the last text is applied.
    list_->OnChoose = [this](const QString& text) {
        chosen_ = text;
        closeTimer_->start();
    };
    list_->OnClick = [this] { PropChanged(); };
    closeTimer_->setSingleShot(true);
    closeTimer_->setInterval(kCloseDelayMs);
    connect(closeTimer_, &QTimer::timeout, this, [this] { Choose(chosen_); });
    completer_->setModel(completions_);
    completer_->setCaseSensitivity(Qt::CaseInsensitive);
    // Inline completion appends the rest of the first matching value, ignoring case, as selected
    // text.
    completer_->setCompletionMode(QCompleter::InlineCompletion);
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
        // With eaAutoUpdate every keystroke writes to the property at once; otherwise the value
        // waits for Enter or focus loss.
        if (!(Attributes() & eaAutoUpdate) || !Editor()) return;
        try {
            Editor()->SetValue(U(text));
        } catch (const std::exception& e) {
            ShowMessage(e.what());
        }
    });
    UpdateGeometry();
}

TQORPropertyEdit::~TQORPropertyEdit() {
    // The timer is stopped first so that a pending Choose cannot run during destruction. The
    // attachment is then released before the remaining members.
    closeTimer_->stop();
    delete list_;  // a top-level window, not a child
    attach_.reset();
}

void TQORPropertyEdit::SetControlName(const QString& name) {
    setObjectName(name);
    SetName(U(name));
}

// Falls back to the Qt object name while no component name is set.
QString TQORPropertyEdit::ControlName() const { return Name().empty() ? objectName() : Q(Name()); }

void TQORPropertyEdit::SetBorderColor(const QColor& c) {
    borderColor_ = c;
    ApplyFlatStyle(*border_, flat_, borderColor_);
}

void TQORPropertyEdit::SetButton(const TButtonColors& c) {
    buttonColors_ = c;
    button_->update();
}

void TQORPropertyEdit::SetButtonWidth(int w) {
    // Widths outside 8 to 100 are ignored and the old width is kept.
    if (w < 8 || w > 100) return;
    buttonWidth_ = w;
    UpdateGeometry();
}

void TQORPropertyEdit::SetCaption(const QString& c) {
    caption_ = c;
    UpdateGeometry();
}

void TQORPropertyEdit::SetCaptionFont(const QFont& f) {
    captionFont_ = f;
    UpdateGeometry();
}

void TQORPropertyEdit::SetFlat(TFlatStyle f) {
    flat_ = f;
    ApplyFlatStyle(*border_, flat_, borderColor_);
    button_->update();
}

void TQORPropertyEdit::SetLabelColor(const QColor& c) {
    labelColor_ = c;
    update();
}

void TQORPropertyEdit::SetLabelSpace(int v) {
    labelSpace_ = v;
    UpdateGeometry();
}

int TQORPropertyEdit::CaptionWidth() const {
    // Two extra pixels pad the caption; an empty caption takes no space.
    return caption_.isEmpty() ? 0 : QFontMetrics(captionFont_).horizontalAdvance(caption_) + 2;
}

void TQORPropertyEdit::UpdateGeometry() {
    // Worked example: a caption 40 pixels wide with LabelSpace 5 gives a left text margin of 45,
    // and a visible 15-pixel button gives a right margin of 15, so typed text never runs under the
    // caption or the button.
    const int left = caption_.isEmpty() ? 0 : CaptionWidth() + labelSpace_;
    const int right = button_->Style() == lbsNone || button_->isHidden() ? 0 : buttonWidth_;
    setTextMargins(left, 0, right, 0);
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, this);
    // The button is placed at the right inside the frame even while hidden, so showing it needs
    // only a visibility change and a new margin.
    button_->setGeometry(width() - frame - buttonWidth_, frame, buttonWidth_, height() - 2 * frame);
    update();
}

void TQORPropertyEdit::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    UpdateGeometry();
}

unsigned TQORPropertyEdit::Attributes() const { return Editor() ? Editor()->GetAttributes() : 0; }

QStringList TQORPropertyEdit::Values() const {
    QStringList out;
    for (int i = 0; i < list_->count(); ++i) out << list_->item(i)->text();
    return out;
}

// ---------------------------------------------------------------- activation and refresh

void TQORPropertyEdit::Loaded() {
    TCustomPropertyEdit::Loaded();
    if (IsDesigning()) return;
    // Activation goes through the event queue, and processEvents drains the queue before Loaded
    // returns. In design mode nothing is activated.
    QCoreApplication::postEvent(this, new QEvent(kActivateEvent));
    QCoreApplication::processEvents();
}

bool TQORPropertyEdit::event(QEvent* event) {
    if (event->type() == kActivateEvent) {
        try {
            Activate();
        } catch (const std::exception&) {
            // A failure is reported under the handler's name and does not propagate out of
            // event().
            ShowMessage("TCustomPropertyEdit.CMActivate");
        }
        return true;
    }
    return QLineEdit::event(event);
}

void TQORPropertyEdit::Activate() {
    // The attachment is loaded before Refresh, because Refresh reads through Editor().
    attach_->Load();
    Refresh();
}

void TQORPropertyEdit::AttachChange() {
    try {
        Activate();
    } catch (const std::exception&) {
        ShowMessage("TCustomPropertyEdit.AttachChange");
    }
}

void TQORPropertyEdit::FillList() {
    list_->clear();
    QStringList values;
    if (TRTTIPropertyEditor* ed = Editor())
        ed->GetValues([&](const std::string& v) {
            const QString q = Q(v);
            if (!values.contains(q)) values << q;
        });
    list_->addItems(values);
    completions_->setStringList(values);
}

void TQORPropertyEdit::Refresh() {
    TRTTIPropertyEditor* ed = Editor();
    // settingText_ marks text set by code while the edit is rebuilt. The no-editor path, the
    // normal path and the catch each clear it again.
    settingText_ = true;
    if (!ed) {
        setText({});
        button_->SetStyle(lbsNone);
        button_->hide();
        setCompleter(nullptr);
        settingText_ = false;
        UpdateGeometry();
        return;
    }
    try {
        const unsigned attrs = ed->GetAttributes();
        const TListButtonStyle style =
            attrs & eaValueList ? lbsDropDown : attrs & eaDialog ? lbsEllipsis : lbsNone;
        button_->SetStyle(style);
        setReadOnly(attrs & eaReadOnly);
        FillList();
        // Completion is offered only for a writable value list.
        setCompleter(attrs & eaValueList && !(attrs & eaReadOnly) ? completer_ : nullptr);
        setText(Q(ed->GetValue()));
        if (list_->count() > 0) {
            // With DefaultValue on, an empty value takes the first list entry and writes it back
            // to the property.
            if (defaultValue_ && text().isEmpty()) {
                setText(list_->item(0)->text());
                ed->SetValue(U(text()));
            }
            // The drop-down appears only when there are values to show.
            button_->setVisible(style != lbsNone);
        } else {
            // A dialog needs its button whether or not there is a list.
            button_->setVisible(style == lbsEllipsis);
        }
        settingText_ = false;
        UpdateGeometry();
        PropChanged();
    } catch (const std::exception& e) {
        settingText_ = false;
        UpdateGeometry();
        ShowMessage(Fmt("%0s in %0s", e.what(), U(ControlName())));
    }
}

void TQORPropertyEdit::UpdateText() {
    if (TRTTIPropertyEditor* ed = Editor()) setText(Q(ed->GetValue()));
}

void TQORPropertyEdit::PropChanged() {
    if (OnPropChange) OnPropChange(static_cast<TWinControl*>(this));
}

// ---------------------------------------------------------------- button and list

void TQORPropertyEdit::ButtonClick() {
    TRTTIPropertyEditor* ed = Editor();
    if (!ed) return;
    const unsigned attrs = ed->GetAttributes();
    if (attrs & eaValueList) {
        FillList();
        // The list is refilled on each click, so values changed since Refresh appear. If the list
        // is already open it is only refilled.
        if (!DroppedDown()) DropDown();
    } else if (attrs & eaDialog) {
        try {
            ed->Edit();
            // The text is read back from the property, so it shows the value as stored. The
            // selection below follows even after a failed dialog.
            setText(Q(ed->GetValue()));
        } catch (const std::exception& e) {
            ShowMessage(e.what());
        }
        selectAll();
    }
}

void TQORPropertyEdit::DropDown() {
    if (list_->count() == 0) return;
    const int rows = std::min(list_->count(), kMaxListRows);
    const int hint = list_->sizeHintForRow(0);
    // Falls back to the font height plus 2 when the list gives no row hint.
    const int rowHeight = hint > 0 ? hint : fontMetrics().height() + 2;
    list_->setVerticalScrollBarPolicy(list_->count() > kMaxListRows ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // Example: 12 values with 18-pixel rows and a 1-pixel frame give 8 × 18 + 2 = 146 pixels with
    // a scroll bar; 3 values give 3 × 18 + 2 = 56 without one.
    list_->setFixedSize(width(), rowHeight * rows + 2 * list_->frameWidth());
    QPoint at = mapToGlobal(QPoint(0, height()));
    // Above the edit when there is no room below.
    if (const QScreen* s = screen())
        if (at.y() + list_->height() > s->availableGeometry().bottom())
            at.setY(mapToGlobal(QPoint(0, 0)).y() - list_->height());
    list_->move(at);
    // MatchFixedString compares the whole text ignoring case, so the current value is preselected
    // even when its case differs.
    const QList<QListWidgetItem*> found = list_->findItems(text(), Qt::MatchFixedString);
    {
        // Signals are blocked so that presetting the row does not fire OnClick and report a
        // change.
        const QSignalBlocker quiet(list_);
        list_->setCurrentItem(found.isEmpty() ? nullptr : found.first());
    }
    list_->show();
    // Focus moves to the list so that its Escape and Enter handling works; hiding the list hands
    // focus back to the edit.
    list_->setFocus(Qt::PopupFocusReason);
    if (list_->currentItem()) list_->scrollToItem(list_->currentItem());
}

void TQORPropertyEdit::CloseUp() {
    if (list_->isVisible()) list_->hide();
}

bool TQORPropertyEdit::DroppedDown() const { return list_->isVisible(); }

void TQORPropertyEdit::Choose(const QString& text) {
    CloseUp();
    TRTTIPropertyEditor* ed = Editor();
    if (!ed) return;
    try {
        // The text is read back so it shows what the setter actually stored. On failure the stored
        // value is put back into the text before the message.
        ed->SetValue(U(text));
        setText(Q(ed->GetValue()));
    } catch (const std::exception& e) {
        setText(Q(ed->GetValue()));
        ShowMessage(e.what());
        return;
    }
    // PropChanged is raised only after a successful write.
    PropChanged();
}

// ---------------------------------------------------------------- change notification

void TQORPropertyEdit::Dispatch(TMessage& message) {
    // Only property-change messages whose LParam holds the attached component's address reload the
    // list. All other messages go to the base class.
    if (message.Msg == kPropertyChangeMessage && attach_->Component() &&
        message.LParam == reinterpret_cast<intptr_t>(attach_->Component())) {
        ReloadPopUp();
        return;
    }
    TCustomPropertyEdit::Dispatch(message);
}

void TQORPropertyEdit::ReloadPopUp() {
    TRTTIPropertyEditor* ed = Editor();
    if (!ed) return;
    const unsigned attrs = ed->GetAttributes();
    // Only value-list properties have a popup to reload.
    if (!(attrs & eaValueList)) return;
    setEnabled(true);
    FillList();
    const QStringList values = Values();
    // If the current text is no longer an allowed value, the first value is taken and written to
    // the property.
    if (!values.isEmpty() && !values.contains(text()) && values.first() != text()) {
        try {
            setText(values.first());
            ed->SetValue(U(values.first()));
            PropChanged();
        } catch (const std::exception&) {
            ShowMessage("ReloadPopUp");
        }
    }
    // With no values the edit is disabled and shows noMatchMsg_. With one value the button is
    // hidden, since there is nothing to choose. With more values the button returns.
    if (values.isEmpty()) {
        button_->hide();
        setEnabled(false);
        setText(noMatchMsg_);
    } else if (values.size() == 1) {
        button_->hide();
    } else {
        button_->SetStyle(attrs & eaValueList ? lbsDropDown : attrs & eaDialog ? lbsEllipsis : lbsNone);
        button_->setVisible(button_->Style() != lbsNone);
    }
    UpdateGeometry();
}

void TQORPropertyEdit::Notification(TComponent* component, TOperation operation) {
    TCustomPropertyEdit::Notification(component, operation);
    try {
        // Errors from the attachment's handling are shown as a message rather than propagated.
        attach_->Notification(component, operation);
    } catch (const std::exception&) {
        ShowMessage("TCustomPropertyEdit.Notification;");
    }
}

// ---------------------------------------------------------------- typing

void TQORPropertyEdit::keyPressEvent(QKeyEvent* event) {
    TRTTIPropertyEditor* ed = Editor();
    const unsigned attrs = Attributes();
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Without eaAutoUpdate, Enter writes the text. Either way it then shows the stored
            // value, silently even when the setter throws. The key is always consumed.
            if (ed && !(attrs & eaAutoUpdate)) {
                try {
                    ed->SetValue(U(text()));
                    setText(Q(ed->GetValue()));
                } catch (const std::exception&) {
                    setText(Q(ed->GetValue()));
                }
            }
            return;
        case Qt::Key_Up:
        // Up and Down are consumed without any action.
        case Qt::Key_Down: return;
        case Qt::Key_Space:
            // Space opens the list or the dialog; where there is neither it is a blank.
            if (button_->Style() != lbsNone) {
                ButtonClick();
                return;
            }
            break;
        default: break;
    }
    QString typed = event->text();
    // A single printable character first goes to OnKeyPress, which may change it. A null
    // character, '&' or '(' drops the key, and any other different character is typed in place of
    // the original.
    if (typed.size() == 1 && typed[0].isPrint()) {
        QChar key = typed[0];
        if (OnKeyPress) OnKeyPress(key);
        if (key.isNull() || key == '&' || key == '(') return;
        if (key != typed[0]) {
            // A copy of the event carrying the replaced text is passed on, with the same key code
            // and modifiers.
            QKeyEvent replaced(event->type(), event->key(), event->modifiers(), QString(key));
            QLineEdit::keyPressEvent(&replaced);
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void TQORPropertyEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    TRTTIPropertyEditor* ed = Editor();
    // Nothing is written while the list is open, because DropDown moved focus into the popup
    // rather than away from the edit.
    if (!updateOnExit_ || !ed || DroppedDown()) return;
    try {
        const QString value = Q(ed->GetValue());
        // Unchanged text is not written, so leaving the field does not call the setter needlessly.
        if (text() == value) return;
        ed->SetValue(U(text()));
        setText(Q(ed->GetValue()));
    } catch (const std::exception& e) {
        ShowMessage(e.what());
    }
}

void TQORPropertyEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    TRTTIPropertyEditor* ed = Editor();
    if (!ed) {
        QLineEdit::mouseDoubleClickEvent(event);
        return;
    }
    const unsigned attrs = ed->GetAttributes();
    try {
        if (attrs & eaValueList) {
            FillList();
            const QStringList values = Values();
            if (values.isEmpty()) {
                setText({});
            } else {
                const int at = values.indexOf(text());
                // A double-click steps to the next value and wraps. With values A, B and C, text C
                // or an unlisted text selects A, and text A selects B.
                const QString next = at < 0 || at + 1 >= values.size() ? values.first() : values[at + 1];
                setText(next);
                ed->SetValue(U(next));
                PropChanged();
            }
        }
        // A property that is both a value list and a dialog gets both, in that order.
        if (attrs & eaDialog) {
            ed->Edit();
            setText(Q(ed->GetValue()));
        }
    } catch (const std::exception& e) {
        ShowMessage(e.what());
    }
    selectAll();
}

void TQORPropertyEdit::mouseMoveEvent(QMouseEvent* event) {
    const int textLeft = caption_.isEmpty() ? 0 : CaptionWidth() + labelSpace_;
    // The I-beam shows only to the right of the caption and only while the edit has focus;
    // elsewhere the arrow shows.
    setCursor(event->position().x() >= textLeft && hasFocus() ? Qt::IBeamCursor : Qt::ArrowCursor);
    QLineEdit::mouseMoveEvent(event);
}

void TQORPropertyEdit::paintEvent(QPaintEvent* event) {
    QLineEdit::paintEvent(event);
    if (caption_.isEmpty()) return;
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, this);
    QPainter p(this);
    // The caption area spans the caption plus half the label space, inside the frame. Example: a
    // caption 40 pixels wide with LabelSpace 5 fills 40 + 5 / 2 = 42 pixels.
    const QRect area(frame, frame, CaptionWidth() + labelSpace_ / 2, height() - 2 * frame);
    // A disabled edit paints the caption area in the window colour instead of the label colour.
    p.fillRect(area, isEnabled() ? labelColor_ : palette().color(QPalette::Window));
    p.setFont(captionFont_);
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    p.drawText(area.adjusted(1, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, caption_);
}

}  // namespace ortello
