/*
 * Implements the report module, a component that turns a previewed quotation into laid-out pages.
 * Prepare gathers the quote lines, contact block, site information and terms into a
 * TQuoteReportData. The data-based Run hands that data to the quote layout in the module's current
 * format. Both Prepare and that Run store the data's currency, so CurrencyType reports whatever
 * was prepared or laid out last. The first module constructed is recorded as the process-wide
 * instance.
 */
#include "reports/QuoteReports.h"

#include "catalog/QuoteModel.h"
#include "library/DataLocations.h"
#include "salesdata/TermsAndConditions.h"

namespace ortello {

namespace {
TdmOrtelloQuoteReports* gInstance = nullptr;
}

const TClassInfo& TdmOrtelloQuoteReports::StaticClass() {
    static const TClassInfo& info =
        *ClassBuilder<TdmOrtelloQuoteReports>("TdmOrtelloQuoteReports", &TComponent::StaticClass()).Build();
    return info;
}

TdmOrtelloQuoteReports::TdmOrtelloQuoteReports(TComponent* owner) : TComponent(owner) {
    SetName("dmOrtelloQuoteReports");
    // Only the first module constructed is recorded; later ones leave Instance() pointing at it.
    if (!gInstance) gInstance = this;
}

TdmOrtelloQuoteReports::~TdmOrtelloQuoteReports() {
    // The pointer is cleared only when this object is the recorded one, so destroying a later
    // module keeps the first reachable.
    if (gInstance == this) gInstance = nullptr;
}

TdmOrtelloQuoteReports* TdmOrtelloQuoteReports::Instance() { return gInstance; }

TOrtelloTermsGroups* TdmOrtelloQuoteReports::TermsGroups() const {
    // When no groups were set, a temporary TOrtelloGroupsLink supplies the shared terms component
    // on each call.
    return groups_ ? groups_ : TOrtelloGroupsLink().OrtelloTermsGroups();
}

std::string TdmOrtelloQuoteReports::SiteInformationFile() const {
    return DataFilePath(rpDefaultPath, "bin", "SalesContact.dat");
}

TQuoteReportData TdmOrtelloQuoteReports::Prepare(const TLOMQuoteList& preview, const TContactInformation& contact,
                                                 TDateTime today) {
    TQuoteReportData data;
    FillReportLines(data, preview);
    FillReportContact(data, contact);
    // A supplied source takes priority. Otherwise the site file is loaded, and the unique_ptr
    // frees the record when this branch ends.
    if (SiteInformationSource) {
        FillReportSite(data, SiteInformationSource());
    } else {
        const std::unique_ptr<TVRIXSiteInformation> site = LoadSiteInformation(SiteInformationFile());
        FillReportSite(data, site.get());
    }
    FillReportTerms(data, TermsGroups(), preview.TermsGroup());
    data.Today = today;
    currency_ = data.Currency;
    return data;
}

TPageModel TdmOrtelloQuoteReports::Run(const TLOMQuoteList& preview, const TContactInformation& contact,
                                       TDateTime today, const std::atomic<bool>* cancel) {
    // Prepare runs first, then the data-based overload, which sets currency_ again from the same
    // data.
    return Run(Prepare(preview, contact, today), cancel);
}

TPageModel TdmOrtelloQuoteReports::Run(const TQuoteReportData& data, const std::atomic<bool>* cancel) {
    currency_ = data.Currency;
    return LayOutQuoteReport(data, format_, ReportFontMetrics(), cancel);
}

}  // namespace ortello
