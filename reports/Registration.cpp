/*
 * Registers the report module class by name; a static flag turns later calls into no-ops.
 */
#include "reports/Registration.h"

#include "reports/QuoteReports.h"

namespace ortello {

void RegisterReportClasses() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterClass(TdmOrtelloQuoteReports::StaticClass());
}

}  // namespace ortello
