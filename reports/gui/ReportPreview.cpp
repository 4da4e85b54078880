/*
 * Shows one page of a page model at a time inside a scroll area, with toolbar actions and keys for
 * paging and zooming and a status bar for page and zoom. TPageCanvas does the drawing through
 * PaintReportPage. TReportPreview keeps the model, the current page (1-based, 0 when there are no
 * pages) and the zoom, which is either a fixed percent or fitted to the page width or the whole
 * page. Each change goes through Relayout, which updates the canvas, the action states and the
 * status texts, and emits StatusChanged.
 */
#include "reports/gui/ReportPreview.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "library/SysUtils.h"
#include "reports/gui/ReportPainter.h"

namespace ortello {

namespace {
// Bounds that SetZoomPercent applies.
constexpr int kMinZoom = 10;
constexpr int kMaxZoom = 500;
constexpr int kPageGap = 12;  // pixels of grey around the page
}  // namespace

// The page on grey, sized to the zoom.
class TPageCanvas : public QWidget {
public:
    explicit TPageCanvas(QWidget* parent) : QWidget(parent) { setAutoFillBackground(false); }
    const TReportPage* Page = nullptr;
    // A 215.9 by 279.4 mm page, used until a model gives its own size.
    double PageWidthMm = 215.9, PageHeightMm = 279.4;
    double PxPerMm = 1;

    QSize PageSize() const {
        return {static_cast<int>(std::lround(PageWidthMm * PxPerMm)), static_cast<int>(std::lround(PageHeightMm * PxPerMm))};
    }

protected:
    // Grey fills the whole widget, then a darker shadow 3 pixels down and right, then the white
    // page centred horizontally kPageGap pixels below the top.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(128, 128, 128));
        // With no page only the grey shows.
        if (!Page) return;
        const QSize size = PageSize();
        const QPoint origin((width() - size.width()) / 2, kPageGap);
        p.fillRect(QRect(origin + QPoint(3, 3), size), QColor(60, 60, 60));
        p.fillRect(QRect(origin, size), Qt::white);
        PaintReportPage(p, *Page, PxPerMm, origin);
    }
};

TReportPreview::TReportPreview(QWidget* parent) : QWidget(parent) {
    toolBar_ = new QToolBar(this);
    toolBar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    first_ = toolBar_->addAction("First", this, [this] { FirstPage(); });
    prior_ = toolBar_->addAction("Previous", this, [this] { PriorPage(); });
    next_ = toolBar_->addAction("Next", this, [this] { NextPage(); });
    last_ = toolBar_->addAction("Last", this, [this] { LastPage(); });
    first_->setToolTip("First Page (Home)");
    prior_->setToolTip("Previous Page (Page Up)");
    next_->setToolTip("Next Page (Page Down)");
    last_->setToolTip("Last Page (End)");
    toolBar_->addSeparator();
    toolBar_->addAction("Zoom In", this, [this] { ZoomIn(); })->setToolTip("Zoom in by 10 (+)");
    toolBar_->addAction("Zoom Out", this, [this] { ZoomOut(); })->setToolTip("Zoom out by 10 (-)");
    toolBar_->addAction("100%", this, [this] { ActualSize(); })->setToolTip("Actual size");
    toolBar_->addAction("Page Width", this, [this] { PageWidth(); });
    toolBar_->addAction("Whole Page", this, [this] { WholePage(); });

    scroll_ = new QScrollArea(this);
    // Not resizable, because Relayout sizes the canvas itself and the scroll bars follow the page
    // at the current zoom.
    scroll_->setWidgetResizable(false);
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll_->setBackgroundRole(QPalette::Dark);
    canvas_ = new TPageCanvas(scroll_);
    scroll_->setWidget(canvas_);

    auto* status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    pageLabel_ = new QLabel(status);
    zoomLabel_ = new QLabel(status);
    status->addWidget(pageLabel_, 1);
    status->addPermanentWidget(zoomLabel_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar_);
    layout->addWidget(scroll_, 1);
    layout->addWidget(status);
    setFocusPolicy(Qt::StrongFocus);
    // Sizes the canvas and fills the status texts before any model is set.
    Relayout();
}

TReportPreview::~TReportPreview() = default;

void TReportPreview::SetModel(std::shared_ptr<const TPageModel> model) {
    model_ = std::move(model);
    // A model with no pages leaves page 0, in which state nothing is drawn and every navigation
    // action is off.
    page_ = model_ && !model_->Pages.empty() ? 1 : 0;
    Relayout();
}

int TReportPreview::PageCount() const { return model_ ? static_cast<int>(model_->Pages.size()) : 0; }

void TReportPreview::GotoPage(int page) {
    if (PageCount() == 0) return;
    // Requests out of range land on the first or last page; moving to another page scrolls back to
    // its top.
    page = std::clamp(page, 1, PageCount());
    if (page == page_) return;
    page_ = page;
    scroll_->verticalScrollBar()->setValue(0);
    Relayout();
}

double TReportPreview::PixelsPerMm() const {
    const double pageW = model_ ? model_->PageWidth : 215.9;
    const double pageH = model_ ? model_->PageHeight : 279.4;
    const QSize view = scroll_->viewport()->size();
    switch (mode_) {
        // Page width: an 840 px wide viewport and a 215.9 mm page give (840 - 24) / 215.9, about
        // 3.78 px/mm, never below 1.
        case TZoomMode::zmPageWidth: return std::max(1.0, (view.width() - 2.0 * kPageGap) / pageW);
        case TZoomMode::zmWholePage:
            // Whole page takes the smaller of the width and height fits, so all of the page shows,
            // never below 0.5 px/mm.
            return std::max(0.5, std::min((view.width() - 2.0 * kPageGap) / pageW, (view.height() - 2.0 * kPageGap) / pageH));
        case TZoomMode::zmPercent: break;
    }
    // Percent: at 96 logical dpi, 100% is 96 / 25.4, about 3.78 px/mm.
    return logicalDpiX() / 25.4 * percent_ / 100.0;
}

int TReportPreview::ZoomPercent() const {
    // Reverses the percent formula, so the fitted modes also report a percent: 3.78 px/mm at 96
    // dpi reads as 100.
    return static_cast<int>(std::lround(PixelsPerMm() * 25.4 / logicalDpiX() * 100));
}

void TReportPreview::SetZoomPercent(int percent) {
    percent_ = std::clamp(percent, kMinZoom, kMaxZoom);
    mode_ = TZoomMode::zmPercent;
    Relayout();
}

void TReportPreview::PageWidth() {
    mode_ = TZoomMode::zmPageWidth;
    Relayout();
}

void TReportPreview::WholePage() {
    mode_ = TZoomMode::zmWholePage;
    Relayout();
}

QString TReportPreview::PageText() const {
    return QString::fromStdString(Fmt("Page %0d of %0d", page_, PageCount()));
}

QString TReportPreview::ZoomText() const { return QString::fromStdString(Fmt("Zoom Level - %0d", ZoomPercent())); }

void TReportPreview::Relayout() {
    // page_ is above 0 only while model_ has pages, so the index stays in range.
    canvas_->Page = page_ > 0 ? &model_->Pages[static_cast<size_t>(page_ - 1)] : nullptr;
    if (model_) {
        canvas_->PageWidthMm = model_->PageWidth;
        canvas_->PageHeightMm = model_->PageHeight;
    }
    canvas_->PxPerMm = PixelsPerMm();
    const QSize page = canvas_->PageSize();
    const QSize view = scroll_->viewport()->size();
    // The canvas is at least as large as the viewport so grey fills it, and it grows to the page
    // plus the gaps so the scroll area can scroll.
    canvas_->resize(std::max(view.width(), page.width() + 2 * kPageGap), std::max(view.height(), page.height() + 2 * kPageGap));
    canvas_->update();
    // First and Previous are off on page 1, Next and Last on the last page; with no pages all four
    // are off.
    first_->setEnabled(page_ > 1);
    prior_->setEnabled(page_ > 1);
    next_->setEnabled(page_ < PageCount());
    last_->setEnabled(page_ < PageCount());
    pageLabel_->setText(PageText());
    zoomLabel_->setText(ZoomText());
    emit StatusChanged(PageText(), ZoomText());
}

void TReportPreview::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Fitted zooms depend on the viewport's size, so they are computed again on each resize.
    Relayout();
}

void TReportPreview::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_PageDown: NextPage(); break;
        case Qt::Key_PageUp: PriorPage(); break;
        case Qt::Key_Home: FirstPage(); break;
        case Qt::Key_End: LastPage(); break;
        case Qt::Key_Plus: ZoomIn(); break;
        case Qt::Key_Minus: ZoomOut(); break;
        // Other keys go to QWidget; handled keys are accepted so they do not reach the parent.
        default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
}

}  // namespace ortello
