// Writing a laid-out report to files, and the renderers behind it. Each
// renderer returns the file's bytes; ExportReport writes them atomically.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "reports/PageModel.h"

namespace ortello {

enum class TExportFormat { efPdf, efPng, efHtml, efRtf, efXlsx, efCsv };
inline constexpr TExportFormat kExportFormats[] = {TExportFormat::efPdf,  TExportFormat::efPng,
                                                   TExportFormat::efHtml, TExportFormat::efRtf,
                                                   TExportFormat::efXlsx, TExportFormat::efCsv};

// "pdf", "png", "html", "rtf", "xlsx", "csv" (also the file extension).
const char* ExportFormatName(TExportFormat format);
bool ExportFormatFromName(std::string_view name, TExportFormat& format);
// A caption for file choosers, e.g. "PDF Document (*.pdf)".
const char* ExportFormatCaption(TExportFormat format);

// Writes the report to path; PNG writes one file per page with "-1", "-2"...
// before the extension. Returns the files written. Every file is written
// through the atomic writer; when one fails, the files of this call are removed.
std::vector<std::string> ExportReport(const TPageModel& model, TExportFormat format, const std::string& path);
// The page files a PNG export of path writes.
std::string PagePngPath(const std::string& path, int pageNumber);

// Text stays text; the fonts are embedded.
std::string RenderPdf(const TPageModel& model);
// One PNG per page.
std::vector<std::string> RenderPng(const TPageModel& model, double dpi = 150);
// One positioned section per page.
std::string RenderHtml(const TPageModel& model);
// One frame per text item, a page break between pages.
std::string RenderRtf(const TPageModel& model);
// The report's sheet: lines as rows, money as numbers in the currency's format.
std::string RenderXlsx(const TPageModel& model);
std::string RenderCsv(const TPageModel& model);

}  // namespace ortello
