// The two formats of the quote report, laid out into a page model.
#pragma once

#include <atomic>
#include <string>
#include <string_view>

#include "reports/FontMetrics.h"
#include "reports/PageModel.h"
#include "reports/QuoteReportData.h"

namespace ortello {

enum class TQuoteReportFormat { qfVelmar, qfCustomer };

// "velmar" and "customer".
const char* QuoteReportFormatName(TQuoteReportFormat format);
bool QuoteReportFormatFromName(std::string_view name, TQuoteReportFormat& format);
// "Velmar Quote Format", "Customer Quote Format".
const char* QuoteReportFormatCaption(TQuoteReportFormat format);

// Letter paper with 6.35 mm margins on every side.
inline constexpr double kReportPageWidth = 215.9;
inline constexpr double kReportPageHeight = 279.4;
inline constexpr double kReportMargin = 6.35;

// The address printed when the site information has none.
extern const char* const kFixedFacilityAddress;

// "March 5, 2025".
std::string LongDateText(TDateTime date);

// Lays the quotation out in two passes (pages first, then "Page: N of M").
// Raises EAbort when cancel becomes true between two bands.
TPageModel LayOutQuoteReport(const TQuoteReportData& data, TQuoteReportFormat format,
                             TFontMetrics& metrics = ReportFontMetrics(),
                             const std::atomic<bool>* cancel = nullptr);

}  // namespace ortello
