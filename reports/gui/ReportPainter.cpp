/*
 * Draws page models with QPainter for the screen and the printer, maps report font names to Qt
 * families, and prints page ranges. PaintReportPage walks a page's items and draws text, rules and
 * images, turning millimetres into pixels with pxPerMm from origin. PrintReport sets the printer
 * to the model's paper size and paints each page of the range. PrintReportWithDialog first asks
 * for the printer and the range.
 */
#include "reports/gui/ReportPainter.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

#include <cmath>

namespace ortello {

namespace {
// Text is drawn with a large reference font scaled down, so that fractional
// sizes are exact and hinting does not change widths.
constexpr int kReferencePixels = 256;
}  // namespace

QString ReportFontFamily(const std::string& family) {
    const QString f = QString::fromStdString(family).toUpper();
    // The match is by substring after uppercasing, so Times New Roman and times both give the
    // serif family; any name that matches neither test gets the sans family.
    if (f.contains("TIMES")) return QStringLiteral("Liberation Serif");
    if (f.contains("COURIER")) return QStringLiteral("Liberation Mono");
    return QStringLiteral("Liberation Sans");
}

void PaintReportPage(QPainter& painter, const TReportPage& page, double pxPerMm, QPointF origin) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    auto at = [&](double x, double y) { return QPointF(origin.x() + x * pxPerMm, origin.y() + y * pxPerMm); };
    for (const TPageItem& item : page.Items) {
        if (const auto* t = std::get_if<TTextItem>(&item)) {
            if (t->Text.empty()) continue;
            QFont font(ReportFontFamily(t->Font.Family));
            font.setPixelSize(kReferencePixels);
            font.setBold(t->Font.Bold);
            font.setItalic(t->Font.Italic);
            font.setUnderline(t->Underline);
            font.setStrikeOut(t->Strike);
            font.setKerning(false);
            font.setHintingPreference(QFont::PreferNoHinting);
            const QString text = QString::fromStdString(t->Text);
            // Scales the reference font down to the item's size: a 10 pt item at 4 px/mm is about
            // 14.1 px high, so scale is about 0.055.
            const double scale = t->Font.Size * kMmPerPoint * pxPerMm / kReferencePixels;
            const double advance = QFontMetricsF(font).horizontalAdvance(text);
            // The width the layout measured wins over small differences of the toolkit.
            const double stretch = advance > 0 && t->W > 0 ? t->W * pxPerMm / (advance * scale) : 1.0;
            painter.save();
            // Items are placed by their baseline, so text drawn at y zero sits on it.
            painter.translate(at(t->X, t->Baseline));
            painter.scale(scale * stretch, scale);
            painter.setFont(font);
            painter.setPen(QColor::fromRgb(t->Color));
            painter.drawText(QPointF(0, 0), text);
            painter.restore();
        } else if (const auto* r = std::get_if<TRuleItem>(&item)) {
            QPen pen(Qt::black);
            // The rule's width in points becomes pixels, never thinner than half a pixel.
            pen.setWidthF(std::max(0.5, r->Width * kMmPerPoint * pxPerMm));
            pen.setCapStyle(Qt::FlatCap);
            painter.setPen(pen);
            painter.drawLine(at(r->X1, r->Y1), at(r->X2, r->Y2));
        } else if (const auto* im = std::get_if<TImageItem>(&item)) {
            // The image file is read again on every paint; a file that cannot be read is skipped
            // without a message.
            const QImage image(QString::fromStdString(im->File));
            if (!image.isNull())
                painter.drawImage(QRectF(at(im->X, im->Y), QSizeF(im->W * pxPerMm, im->H * pxPerMm)), image);
        }
    }
    painter.restore();
}

bool PrintReport(QPrinter& printer, const TPageModel& model, int from, int to) {
    if (model.Pages.empty()) return false;
    const int count = static_cast<int>(model.Pages.size());
    // Bounds are clamped: with 3 pages, 0 to 0 prints 1 to 3, 2 to 9 prints 2 to 3, and a start of
    // 5 returns false.
    if (from <= 0) from = 1;
    if (to <= 0 || to > count) to = count;
    if (from > to) return false;
    printer.setFullPage(true);
    const QSizeF paper(model.PageWidth, model.PageHeight);
    const QPageSize::PageSizeId id = QPageSize::id(paper, QPageSize::Millimeter, QPageSize::FuzzyMatch);
    // A paper near a standard size uses that size; any other is set as a custom size in
    // millimetres.
    printer.setPageSize(id != QPageSize::Custom ? QPageSize(id) : QPageSize(paper, QPageSize::Millimeter));
    printer.setPageOrientation(QPageLayout::Portrait);
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    // Full page: device coordinates start at the paper's corner.
    const double pxPerMm = printer.resolution() / 25.4;
    for (int p = from; p <= to; ++p) {
        // newPage runs only between pages, so no blank sheet follows the last one.
        if (p > from) printer.newPage();
        PaintReportPage(painter, model.Pages[static_cast<size_t>(p - 1)], pxPerMm);
    }
    painter.end();
    return true;
}

void PrintReportWithDialog(QWidget* parent, const TPageModel& model, const QString& caption) {
    if (model.Pages.empty()) return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QString::fromStdString(model.Title));
    QPrintDialog dialog(&printer, parent);
    dialog.setMinMax(1, static_cast<int>(model.Pages.size()));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    if (dialog.exec() != QDialog::Accepted) return;
    // Every page is printed unless the user picked a page range.
    const bool range = printer.printRange() == QPrinter::PageRange;
    if (!PrintReport(printer, model, range ? printer.fromPage() : 0, range ? printer.toPage() : 0))
        QMessageBox::critical(parent, caption, "The printer could not be started.");
}

}  // namespace ortello
