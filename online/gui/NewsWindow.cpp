/*
 * Builds the news window: a read-only bold line for the first news entry and a no-wrap memo
 * listing the rest, one title per line. SetNews fills both, and Execute keeps the open callback
 * only for the length of the modal run. The dialog filters left-button presses and releases on the
 * line and on the memo's viewport. A release within the drag distance of its press counts as a
 * click and becomes an entry index passed to the callback; longer moves are left as text
 * selection.
 */
#include "online/gui/NewsWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QVBoxLayout>

namespace ortello {

TfrmNews::TfrmNews(QWidget* parent) : QDialog(parent) {
    setObjectName("frmNews");
    setWindowTitle("Velmar News Headlines");
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* spotlightLabel = new QLabel("Spotlight:", this);
    spotlight_ = new QLineEdit(this);
    spotlight_->setObjectName("memSpotlight");
    spotlight_->setReadOnly(true);
    spotlight_->setCursor(Qt::PointingHandCursor);
    // Clicks on the spotlight line reach eventFilter below, which opens entry 0.
    spotlight_->installEventFilter(this);
    QFont bold = spotlight_->font();
    bold.setBold(true);
    spotlight_->setFont(bold);

    auto* headlinesLabel = new QLabel("Latest press releases (Click a headline to view the full story):", this);
    headlines_ = new QPlainTextEdit(this);
    headlines_->setObjectName("memHeadlines");
    headlines_->setReadOnly(true);
    headlines_->setLineWrapMode(QPlainTextEdit::NoWrap);
    headlines_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    headlines_->viewport()->setCursor(Qt::PointingHandCursor);
    // A QPlainTextEdit's mouse events arrive at its viewport, so the filter is installed there and
    // EntryAt takes viewport coordinates.
    headlines_->viewport()->installEventFilter(this);
    // Text can still be selected by dragging; eventFilter tells such drags from clicks by the
    // distance moved.
    headlines_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    showAgain_ = new QCheckBox("Display news headlines again in", this);
    showAgain_->setChecked(true);
    days_ = new QComboBox(this);
    days_->setEditable(true);
    for (int i = 1; i <= 60; ++i) days_->addItem(QString::number(i));
    // Typed text is limited to whole numbers from 0 to 99999, while the list itself offers only 1
    // to 60.
    days_->setValidator(new QIntValidator(0, 99999, days_));
    // NoInsert keeps typed values out of the drop-down list.
    days_->setInsertPolicy(QComboBox::NoInsert);
    days_->setMaxVisibleItems(12);
    days_->setMinimumContentsLength(3);
    // The box starts at 7 days; SetDaysText can replace this.
    days_->setEditText("7");
    auto* daysLabel = new QLabel("days", this);
    close_ = new QPushButton("&Close", this);
    close_->setDefault(true);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(showAgain_);
    bottom->addWidget(days_);
    bottom->addWidget(daysLabel);
    bottom->addStretch(1);
    bottom->addWidget(close_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(spotlightLabel);
    layout->addWidget(spotlight_);
    layout->addSpacing(4);
    layout->addWidget(headlinesLabel);
    layout->addWidget(headlines_, 1);
    layout->addLayout(bottom);
    // Room for the nine headlines and the scroll bar beneath them.
    headlines_->setMinimumHeight(headlines_->fontMetrics().lineSpacing() * kMaxHeadlines +
                                 2 * headlines_->frameWidth() + 2 * static_cast<int>(headlines_->document()->documentMargin()) +
                                 headlines_->horizontalScrollBar()->sizeHint().height());
    // Only the width is chosen; the height is the layout's size hint, so the memo's minimum height
    // sets it.
    resize(560, sizeHint().height());

    // Unticking the box disables the day count, and ticking it enables it again.
    connect(showAgain_, &QCheckBox::toggled, days_, &QWidget::setEnabled);
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);
}

void TfrmNews::SetNews(const TNewsList& news) {
    news_ = news;
    // Entry 0 is the spotlight: its title is shown and its address becomes the tooltip; an empty
    // list clears both.
    spotlight_->setText(news_.empty() ? QString() : QString::fromStdString(news_[0].Title));
    spotlight_->setCursorPosition(0);
    spotlight_->setToolTip(news_.empty() ? QString() : QString::fromStdString(news_[0].Address));
    QStringList lines;
    // Entries from index 1 onward fill the memo one per line, so the spotlight entry is not
    // repeated there.
    for (size_t i = 1; i < news_.size(); ++i) lines << QString::fromStdString(news_[i].Title);
    headlines_->setPlainText(lines.join('\n'));
}

void TfrmNews::SetDaysText(const std::string& text) { days_->setEditText(QString::fromStdString(text)); }

void TfrmNews::Execute(const std::function<void(int entry)>& open) {
    open_ = open;
    close_->setFocus();
    exec();
    // Clearing the callback after the modal run means a click delivered later opens nothing.
    open_ = nullptr;
}

bool TfrmNews::ShowAgain() const { return showAgain_->isChecked(); }

std::string TfrmNews::DaysText() const { return days_->currentText().toStdString(); }

int TfrmNews::EntryAt(const QPoint& viewportPos) const {
    // An empty memo has no headline under any point.
    if (headlines_->document()->isEmpty()) return -1;
    const QTextCursor cursor = headlines_->cursorForPosition(viewportPos);
    const QTextBlock block = cursor.block();
    if (!block.isValid()) return -1;
    // cursorForPosition answers the nearest line also below the text.
    const QRect line = headlines_->cursorRect(cursor);
    if (viewportPos.y() < line.top() || viewportPos.y() > line.bottom()) return -1;
    // The block number is the memo line; HeadlineEntry turns it into an index into news_.
    return HeadlineEntry(news_, block.blockNumber());
}

void TfrmNews::Open(int entry) {
    // A -1 from EntryAt and an unset callback both do nothing.
    if (entry >= 0 && open_) open_(entry);
}

bool TfrmNews::eventFilter(QObject* watched, QEvent* event) {
    const bool press = event->type() == QEvent::MouseButtonPress;
    const bool release = event->type() == QEvent::MouseButtonRelease;
    if ((press || release) && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        const QPoint pos = static_cast<QMouseEvent*>(event)->position().toPoint();
        if (press) {
            // The press position is kept so the release can measure how far the mouse moved.
            pressPos_ = pos;
        } else if ((pos - pressPos_).manhattanLength() < QApplication::startDragDistance()) {
            // A click, not the end of selecting text.
            if (watched == spotlight_ && !news_.empty()) Open(0);
            if (watched == headlines_->viewport()) Open(EntryAt(pos));
        }
    }
    // The base filter's answer is returned, so nothing here consumes the event and the widgets
    // keep their own handling.
    return QDialog::eventFilter(watched, event);
}

}  // namespace ortello
