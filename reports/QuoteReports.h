// The report module: created once by the data module (found by class name),
// it prepares and lays out the quotation being previewed in the chosen format.
#pragma once

#include <atomic>
#include <functional>
#include <string>

#include "library/Classes.h"
#include "reports/PageModel.h"
#include "reports/QuoteReportLayout.h"

namespace ortello {

class TLOMQuoteList;
class TContactInformation;
class TOrtelloTermsGroups;
class TVRIXSiteInformation;

class TdmOrtelloQuoteReports : public TComponent {
    ORTELLO_CLASS()
public:
    explicit TdmOrtelloQuoteReports(TComponent* owner = nullptr);
    ~TdmOrtelloQuoteReports() override;

    // The single module, null before it is created.
    static TdmOrtelloQuoteReports* Instance();

    TQuoteReportFormat Format() const { return format_; }
    void SetFormat(TQuoteReportFormat f) { format_ = f; }
    // The currency of the last quotation prepared.
    TCurrencyType CurrencyType() const { return currency_; }

    // The terms groups the preparation selects on: the shared component by default.
    TOrtelloTermsGroups* TermsGroups() const;
    void SetTermsGroups(TOrtelloTermsGroups* groups) { groups_ = groups; }
    // The site information: the data module's site record when it hands one over,
    // else read from bin/SalesContact.dat of the home.
    std::function<const TVRIXSiteInformation*()> SiteInformationSource;
    std::string SiteInformationFile() const;

    // Preparation and layout. The lines, currency and terms group come from the
    // previewed quotation, the contact block and freight from contact.
    TQuoteReportData Prepare(const TLOMQuoteList& preview, const TContactInformation& contact, TDateTime today);
    TPageModel Run(const TLOMQuoteList& preview, const TContactInformation& contact, TDateTime today,
                   const std::atomic<bool>* cancel = nullptr);
    TPageModel Run(const TQuoteReportData& data, const std::atomic<bool>* cancel = nullptr);

private:
    TQuoteReportFormat format_ = TQuoteReportFormat::qfVelmar;
    TCurrencyType currency_ = ctUSDollar;
    TOrtelloTermsGroups* groups_ = nullptr;
};

}  // namespace ortello
