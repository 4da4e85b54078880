/*
 * Qt widgets that size, border or lay out themselves: buttons, check boxes and panels that fit
 * their width to their caption, edits and combo boxes with a flat border, a combo box with a
 * stored history and Enter handling, panels and group boxes with margins and child stacking,
 * labels that hide their buddy or switch captions, and notebook and context-menu helpers. The
 * sizing widgets share one pattern: each setter stores a value and calls Fit, which sets a fixed
 * width from the caption only while auto width is on, and a font change refits.
 */
#include "ui/gui/FormControls.h"

#include <QApplication>
#include <QChildEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionButton>

#include "ui/gui/Borders.h"

namespace ortello {

namespace {
// Ampersands are dropped before measuring, so "&Save" is measured as "Save".
int TextWidth(const QWidget* w, const QString& text) {
    QString plain = text;
    plain.remove('&');  // mnemonics take no room
    return w->fontMetrics().horizontalAdvance(plain);
}
}  // namespace

// ---------------------------------------------------------------- buttons and boxes

TVRIXAlignButton::TVRIXAlignButton(QWidget* parent) : QToolButton(parent) {
    // The text sits beside the icon, as the width formula below assumes.
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
}

void TVRIXAlignButton::SetAlign(TAlign a) {
    align_ = a;
    // The alignment is also kept as the dynamic property "Align", the one TVelmarGroupBox::Stack
    // reads from its children.
    setProperty("Align", static_cast<int>(a));
}

TAlignSpeedButton::TAlignSpeedButton(QWidget* parent) : TVRIXAlignButton(parent) {}

void TAlignSpeedButton::SetCaption(const QString& text) {
    setText(text);
    Fit();
}
void TAlignSpeedButton::SetAutoWidth(bool v) {
    autoWidth_ = v;
    Fit();
}
void TAlignSpeedButton::SetAutoEdges(int v) {
    autoEdges_ = v;
    Fit();
}
void TAlignSpeedButton::SetSpacing(int v) {
    spacing_ = v;
    Fit();
}
void TAlignSpeedButton::SetMargin(int v) {
    margin_ = v;
    Fit();
}

// False only releases the button; true presses or checks it and emits clicked with the checked
// state, so handlers run as on a real click.
void TAlignSpeedButton::SetClickDown(bool v) {
    if (!v) {
        if (isCheckable()) setChecked(false);
        setDown(false);
        return;
    }
    if (isCheckable())
        setChecked(true);
    else
        setDown(true);
    emit clicked(isChecked());
}

int TAlignSpeedButton::CaptionWidth() const {
    // Without an icon both the glyph width and the spacing count as 0, so a caption-only button
    // gets no icon gap.
    const int glyph = icon().isNull() ? 0 : iconSize().width();
    return AutoWidthSpeedButton(TextWidth(this, text()), glyph, 1, icon().isNull() ? 0 : spacing_, margin_,
                                autoEdges_);
}

void TAlignSpeedButton::Fit() {
    if (autoWidth_) setFixedWidth(CaptionWidth());
}

void TAlignSpeedButton::changeEvent(QEvent* event) {
    TVRIXAlignButton::changeEvent(event);
    if (event->type() == QEvent::FontChange) Fit();
}

TAlignCheckBox::TAlignCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent) {}

void TAlignCheckBox::SetCaption(const QString& text) {
    setText(text);
    Fit();
}
void TAlignCheckBox::SetAutoWidth(bool v) {
    autoWidth_ = v;
    Fit();
}
void TAlignCheckBox::SetAutoEdges(int v) {
    autoEdges_ = v;
    Fit();
}

int TAlignCheckBox::CaptionWidth() const {
    // The platform's box and its gap take the place of the classic 12 pixels.
    QStyleOptionButton opt;
    opt.initFrom(this);
    const int box = style()->pixelMetric(QStyle::PM_IndicatorWidth, &opt, this) +
                    style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &opt, this);
    // The formula's fixed 12 pixels are swapped for the style's box and gap; with a 16-pixel
    // indicator and 4-pixel spacing the result grows by 8.
    return AutoWidthCheckBox(TextWidth(this, text()), autoEdges_) - 12 + box;
}

void TAlignCheckBox::Fit() {
    if (autoWidth_) setFixedWidth(CaptionWidth());
}

void TAlignCheckBox::changeEvent(QEvent* event) {
    QCheckBox::changeEvent(event);
    if (event->type() == QEvent::FontChange) Fit();
}

TAutoSizePanel::TAutoSizePanel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setAlignment(Qt::AlignCenter);
    setFrameShape(QFrame::StyledPanel);
}

void TAutoSizePanel::SetCaption(const QString& text) {
    setText(text);
    Fit();
}
void TAutoSizePanel::SetAutoWidth(bool v) {
    autoWidth_ = v;
    Fit();
}
void TAutoSizePanel::SetAutoEdges(int v) {
    autoEdges_ = v;
    Fit();
}
void TAutoSizePanel::Fit() {
    // The frame is added on both sides on top of the caption width.
    if (autoWidth_) setFixedWidth(AutoWidthPanel(TextWidth(this, text()), autoEdges_) + 2 * frameWidth());
}
void TAutoSizePanel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) Fit();
}

// ---------------------------------------------------------------- edits and combo boxes

TVRIXAlignEdit::TVRIXAlignEdit(QWidget* parent) : QLineEdit(parent), border_(new TEIBorder(this)) { SetFlat(true); }

void TVRIXAlignEdit::SetFlat(bool v) {
    flat_ = v;
    // Flat maps to the flat style, otherwise the 3-D one, drawn against the palette's button
    // colour.
    ApplyFlatStyle(*border_, v ? fsFlat : fsCTL3D, palette().color(QPalette::Button));
}

TAlignComboBox::TAlignComboBox(QWidget* parent)
    : QComboBox(parent), history_(std::make_unique<TStringPersistentStorage>(nullptr)) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);  // Enter is handled here
    setMaxVisibleItems(8);
    // The filter sees Enter pressed in the embedded line edit while the user types.
    lineEdit()->installEventFilter(this);
    border_ = new TEIBorder(this);
    SetFlat(true);
}

TAlignComboBox::~TAlignComboBox() {
    // The history is saved only after it was loaded or saved once.
    if (!loaded_) return;
    try {
        SaveHistory();
    } catch (const std::exception&) {
        // A history that cannot be written is not worth a message while closing.
    }
}

void TAlignComboBox::SetFlat(bool v) {
    flat_ = v;
    ApplyFlatStyle(*border_, v ? fsFlat : fsCTL3D, palette().color(QPalette::Button));
}

void TAlignComboBox::LoadHistory() {
    history_->Load();
    const TComboHistory h = ParseComboHistory(history_->Value());
    const QString text = currentText();
    // clear also resets the edit text, which is why it was read first and restored when no stored
    // item is current.
    clear();
    for (const std::string& item : h.Items) addItem(QString::fromStdString(item));
    setCurrentIndex(h.ItemIndex);
    if (h.ItemIndex < 0) setEditText(text);
    loaded_ = true;
}

void TAlignComboBox::SaveHistory() {
    std::vector<std::string> items;
    for (int i = 0; i < count(); ++i) items.push_back(itemText(i).toStdString());
    history_->SetValue(ComboHistoryText(currentIndex(), items));
    // Marking as loaded makes the destructor save again on closing.
    loaded_ = true;
}

int TAlignComboBox::AddToHistory(const QString& text) {
    std::vector<std::string> items;
    for (int i = 0; i < count(); ++i) items.push_back(itemText(i).toStdString());
    const size_t before = items.size();
    const int index = AddHistoryText(items, text.toStdString(), depth_);
    // A negative index from AddHistoryText leaves the combo box untouched.
    if (index < 0) return -1;
    // Signals stay quiet while the items are rebuilt, so listeners see no passing changes of the
    // current item.
    const QSignalBlocker quiet(this);
    // The items are rebuilt only when the count changed or a different entry now heads the list;
    // otherwise only the current index moves.
    if (items.size() != before || (index == 0 && itemText(0).toStdString() != items[0])) {
        clear();
        for (const std::string& item : items) addItem(QString::fromStdString(item));
    }
    setCurrentIndex(index);
    return index;
}

bool TAlignComboBox::EnterKey(QKeyEvent* key) {
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    const QString text = currentText().trimmed();
    AddToHistory(text);
    if (OnEnterKey) OnEnterKey();
    // OnEnterKey may change the items, so the text is looked up again, ignoring case, and made
    // current.
    const int at = findText(text, Qt::MatchFixedString);
    if (at >= 0) setCurrentIndex(at);
    return true;  // consumed
}

void TAlignComboBox::keyPressEvent(QKeyEvent* event) {
    // Keys other than Enter reach the combo box as usual.
    if (!EnterKey(event)) QComboBox::keyPressEvent(event);
}

bool TAlignComboBox::eventFilter(QObject* watched, QEvent* event) {
    // Answering true keeps the line edit from handling Enter itself.
    if (watched == lineEdit() && event->type() == QEvent::KeyPress && EnterKey(static_cast<QKeyEvent*>(event)))
        return true;
    return QComboBox::eventFilter(watched, event);
}

// ---------------------------------------------------------------- panels and group boxes

TVelmarPanel::TVelmarPanel(QWidget* parent) : QFrame(parent) {}

void TVelmarPanel::SetTransparent(bool v) {
    transparent_ = v;
    setAttribute(Qt::WA_TranslucentBackground, v);
    // The background is filled only when the panel is opaque and erasing is on.
    setAutoFillBackground(!v && erase_);
    update();
}
void TVelmarPanel::SetInnerBorder(int v) {
    inner_ = v;
    ApplyMargins();
}
void TVelmarPanel::SetBorderWidth(int v) {
    border_ = v;
    ApplyMargins();
}
void TVelmarPanel::SetEraseBkGnd(bool v) {
    erase_ = v;
    setAutoFillBackground(!transparent_ && v);
}
void TVelmarPanel::ApplyMargins() {
    // Border and inner border add up on every side; 2 and 3 give margins of 5.
    const int m = border_ + inner_;
    setContentsMargins(m, m, m, m);
}

TVelmarGroupBox::TVelmarGroupBox(const QString& title, QWidget* parent) : QGroupBox(title, parent) {}

void TVelmarGroupBox::SetColumnInfo(const TColumnInfo& info) {
    info_ = info;
    Stack();
}
void TVelmarGroupBox::SetInnerBorder(int v) {
    inner_ = v;
    ApplyMargins();
}
void TVelmarGroupBox::SetBorderWidth(int v) {
    border_ = v;
    ApplyMargins();
}
void TVelmarGroupBox::ApplyMargins() {
    const int m = border_ + inner_;
    setContentsMargins(m, m, m, m);
    // Changed margins move the stacking area, so the children are stacked again.
    Stack();
}

// Only the property is set; Stack treats any value but alNone as docked.
void TVelmarGroupBox::SetDocked(QWidget* child, TAlign align) { child->setProperty("Align", static_cast<int>(align)); }

void TVelmarGroupBox::Stack() {
    // The guard stops the Move events from the moves below from starting Stack again through
    // eventFilter.
    if (!info_.Enabled || stacking_) return;
    std::vector<QWidget*> widgets;
    std::vector<TStackChild> children;
    for (QObject* o : this->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        // Top-level windows parented here are not stacked.
        if (!w || w->isWindow()) continue;
        widgets.push_back(w);
        const QRect g = w->geometry();
        children.push_back({w->objectName().toStdString(),
                            {g.x(), g.y(), g.width(), g.height()},
                            w->property("Align").toInt() != alNone,
                            !w->isHidden()});
    }
    const std::vector<TLayoutRect> placed = StackChildren({info_.Top, info_.LeftEdge, info_.RowGap}, children);
    stacking_ = true;
    for (size_t i = 0; i < widgets.size(); ++i)
        if (!(placed[i] == children[i].Bounds)) widgets[i]->move(placed[i].Left, placed[i].Top);
    stacking_ = false;
}

bool TVelmarGroupBox::event(QEvent* event) {
    if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildRemoved) {
        QObject* child = static_cast<QChildEvent*>(event)->child();
        // Each widget child gets the filter, so its moves, resizes and visibility changes restack
        // the box.
        if (event->type() == QEvent::ChildAdded && child->isWidgetType()) child->installEventFilter(this);
        const bool result = QGroupBox::event(event);
        // A child being added is not fully made yet; stack once the event loop is back.
        QMetaObject::invokeMethod(this, &TVelmarGroupBox::Stack, Qt::QueuedConnection);
        return result;
    }
    return QGroupBox::event(event);
}

bool TVelmarGroupBox::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
            // The parent check skips objects that still send events here but are no longer
            // children.
            if (watched->parent() == this) Stack();
            break;
        default: break;
    }
    return QGroupBox::eventFilter(watched, event);
}

// ---------------------------------------------------------------- labels

TFocusLabel::TFocusLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

void TFocusLabel::setVisible(bool visible) {
    QLabel::setVisible(visible);
    // With auto hide on, the buddy follows the label's visibility.
    if (autoFocusHide_ && buddy()) buddy()->setVisible(visible);
}

TVelmarLabel::TVelmarLabel(QWidget* parent) : TFocusLabel({}, parent) {}

void TVelmarLabel::SetCaptions(const QStringList& captions) {
    captions_ = captions;
    // A shorter list pulls the active index back into range through ClampActiveCaption.
    active_ = ClampActiveCaption(active_, static_cast<int>(captions_.size()));
    Show();
}

void TVelmarLabel::SetActiveCaption(int index) {
    active_ = ClampActiveCaption(index, static_cast<int>(captions_.size()));
    Show();
}

void TVelmarLabel::Show() {
    std::vector<std::string> lines;
    for (const QString& c : captions_) lines.push_back(c.toStdString());
    std::string text = this->text().toStdString();
    // When ActiveCaptionText answers false, the label is left as it is.
    if (!ActiveCaptionText(objectName().toStdString(), lines, active_, text)) return;
    // The label keeps its width whatever it shows.
    const int width = this->width();
    setText(QString::fromStdString(text));
    // The width is restored only when the label was sized explicitly; otherwise its size is left
    // to Qt.
    if (!testAttribute(Qt::WA_Resized)) return;
    resize(width, height());
}

// ---------------------------------------------------------------- helpers

TNoteBookControl::TNoteBookControl(QObject* parent) : QObject(parent) {}

void TNoteBookControl::SetPageIndex(int index) {
    // An index outside the pages is ignored.
    if (notebook_ && index >= 0 && index < notebook_->count()) notebook_->setCurrentIndex(index);
}

QString TNoteBookControl::ActivePage() const {
    return notebook_ && notebook_->currentWidget() ? notebook_->currentWidget()->objectName() : QString();
}

void TNoteBookControl::SetActivePage(const QString& name) {
    if (!notebook_) return;
    for (int i = 0; i < notebook_->count(); ++i)
        if (notebook_->widget(i)->objectName().compare(name, Qt::CaseInsensitive) == 0) {
            notebook_->setCurrentIndex(i);
            return;
        }
}

TContextPopUp::TContextPopUp(QWidget* parent) : QMenu(parent) {}

void TContextPopUp::PopupAt(const QPoint& globalPos) {
    // The deferred control is cleared on every call, so it names only the last control sent a
    // request.
    deferred_ = nullptr;
    QWidget* active = QApplication::focusWidget();
    const QPoint mouse = QCursor::pos();
    // When the focused control lies under the mouse and uses its own default menu, it gets a mouse
    // context-menu request at the cursor instead of this menu.
    if (active && active->rect().contains(active->mapFromGlobal(mouse)) &&
        active->contextMenuPolicy() == Qt::DefaultContextMenu) {
        // The control shows its built-in menu where the mouse is.
        deferred_ = active;
        QContextMenuEvent request(QContextMenuEvent::Mouse, active->mapFromGlobal(mouse), mouse);
        QApplication::sendEvent(active, &request);
        return;
    }
    // Otherwise this menu opens at the given position.
    popup(globalPos);
}

}  // namespace ortello
