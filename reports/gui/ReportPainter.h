// The page model drawn with QPainter: the preview and the printer draw exactly
// what the PDF holds.
#pragma once

#include <QPointF>

#include "reports/PageModel.h"

class QPainter;
class QPrinter;
class QWidget;

namespace ortello {

// Draws the page with its top left at origin, pxPerMm device pixels per millimetre.
void PaintReportPage(QPainter& painter, const TReportPage& page, double pxPerMm, QPointF origin = {});

// Prints pages from..to (1-based, 0 for all) on a printer set up for the page
// size. Returns false when the printer could not be started.
bool PrintReport(QPrinter& printer, const TPageModel& model, int from = 0, int to = 0);

// Asks for a printer and a page range over `parent`, then prints; a printer that
// cannot be started is said in a message box captioned `caption`.
void PrintReportWithDialog(QWidget* parent, const TPageModel& model, const QString& caption);

// The Qt font family that stands for a report font (the Liberation fonts).
QString ReportFontFamily(const std::string& family);

}  // namespace ortello
