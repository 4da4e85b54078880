/*
 * Implements three controller ports as Qt widgets: a tab bar of open quotations, a menu the
 * controller refills with steps, and a timed notice panel. The tab bar tells the controller's own
 * changes apart from a user's. Every port method that can move the current tab runs inside a Quiet
 * scope, so only user changes reach OnChanging and OnChange. The menu reports a chosen item by its
 * index and announces each refill. The notice re-centres itself and restarts its hide timer on
 * every message.
 */
#include "workspace/gui/WorkspaceWidgets.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QMessageBox>

namespace ortello {

namespace {
// Keeps a counter raised for a scope.
struct Quiet {
    int& n;
    // A counter rather than a flag, so nested scopes keep it raised until the outermost one ends.
    explicit Quiet(int& counter) : n(counter) { ++n; }
    ~Quiet() { --n; }
};
}  // namespace

// ---------------------------------------------------------------- TQuoteTabBar

TQuoteTabBar::TQuoteTabBar(QWidget* parent) : QTabBar(parent) {
    setExpanding(false);
    setDrawBase(true);
    setDocumentMode(true);
    setUsesScrollButtons(true);
    connect(this, &QTabBar::currentChanged, this, &TQuoteTabBar::UserChanged);
}

void TQuoteTabBar::UserChanged(int index) {
    // A negative index arrives when the last tab is removed.
    if (quiet_ || index < 0) return;
    // The controller has not moved yet: it stores the grid into the quotation it
    // shows before it takes the new one.
    if (OnChanging) OnChanging();
    if (OnChange) OnChange();
}

void TQuoteTabBar::AddTab(const std::string& caption) {
    Quiet q(quiet_);
    const int i = addTab(QString::fromStdString(caption));
    setTabToolTip(i, QString::fromStdString(caption));
    // Recolours every tab, so the new one gets its modified or normal colour at once.
    Repaint();
}

void TQuoteTabBar::RemoveTab(int index) {
    Quiet q(quiet_);
    // An index outside 0 to count()-1 is ignored.
    if (index >= 0 && index < count()) removeTab(index);
}

void TQuoteTabBar::Clear() {
    // Inside the Quiet scope, the current-index changes from each removal reach no callback.
    Quiet q(quiet_);
    while (count() > 0) removeTab(count() - 1);
}

void TQuoteTabBar::SetCaption(int index, const std::string& caption) {
    if (index < 0 || index >= count()) return;
    setTabText(index, QString::fromStdString(caption));
    setTabToolTip(index, QString::fromStdString(caption));
}

void TQuoteTabBar::SetTabIndex(int index) {
    Quiet q(quiet_);
    if (index >= 0 && index < count()) setCurrentIndex(index);
}

void TQuoteTabBar::Repaint() {
    const QColor normal = palette().color(QPalette::ButtonText);
    for (int i = 0; i < count(); ++i)
        setTabTextColor(i, IsModified && IsModified(i) ? QColor(255, 0, 0) : normal);
    update();
}

// ---------------------------------------------------------------- TStepMenu

TStepMenu::TStepMenu(const QString& name, QWidget* parent) : QMenu(parent) {
    setObjectName(name);
    Name = name.toStdString();
    setToolTipsVisible(true);
}

// Rebuilds the menu from scratch. maxWidth is in pixels of the menu's font, and zero or less means
// no cap.
void TStepMenu::SetItems(const std::vector<TStepMenuItem>& items, int maxWidth) {
    clear();
    const QFontMetrics fm(font());
    for (size_t i = 0; i < items.size(); ++i) {
        const TStepMenuItem& item = items[i];
        QString caption = QString::fromStdString(item.Caption);
        // The cap is on the text; an "&" would be taken for a mnemonic when it is not one.
        if (maxWidth > 0) caption = fm.elidedText(caption, Qt::ElideRight, maxWidth);
        QAction* a = addAction(caption);
        a->setObjectName(QString::fromStdString(item.Name));
        a->setToolTip(QString::fromStdString(item.Hint));
        a->setStatusTip(QString::fromStdString(item.Hint));
        const int index = static_cast<int>(i);
        // Each action captures its position, so OnClick receives the index into items.
        connect(a, &QAction::triggered, this, [this, index] {
            if (!OnClick) return;
            try {
                OnClick(index);
            } catch (const std::exception& e) {
                const QString message = QString::fromStdString(e.what());
                if (OnError)
                    OnError(message);
                else
                    QMessageBox::warning(parentWidget(), QStringLiteral("Ortello"), message);
            }
        });
    }
    // Emitted on every refill, even with zero items, so Undo and Redo can turn off when their list
    // empties.
    emit itemsChanged(static_cast<int>(items.size()));
}

// ---------------------------------------------------------------- TNoticePanel

TNoticePanel::TNoticePanel(QWidget* window) : QFrame(window), label_(new QLabel(this)) {
    setObjectName("AddedPartsNotice");
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    setAutoFillBackground(true);
    setFixedSize(kWidth, kHeight);
    QFont f(QStringLiteral("Arial"), 11);
    f.setBold(true);
    label_->setFont(f);
    label_->setAlignment(Qt::AlignCenter);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(label_);
    timer_.setSingleShot(true);
    // The single-shot timer hides the panel; restarting it in ShowNotice gives each new message
    // the full time.
    connect(&timer_, &QTimer::timeout, this, &QWidget::hide);
    hide();
}

void TNoticePanel::ShowNotice(const std::string& text) {
    label_->setText(QString::fromStdString(text));
    // Centred on the parent's current size: on a 1280 by 760 window the panel lands at (565, 367).
    if (QWidget* w = parentWidget()) move((w->width() - width()) / 2, (w->height() - height()) / 2);
    show();
    // raise keeps the panel above the sibling widgets it overlaps.
    raise();
    timer_.start(kShowTime);
}

}  // namespace ortello
