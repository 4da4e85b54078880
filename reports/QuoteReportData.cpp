/*
 * Copies a quotation and the records around it into the plain TQuoteReportData values that layout
 * reads. QuoteReportData runs the four fill steps in turn (lines, contact, site, terms) and then
 * stamps today's date. Each step clears or overwrites its own part, so a data object can be filled
 * again. A null site or null terms-groups pointer gives an empty site block or no clauses.
 * LoadSiteInformation supplies the optional site record.
 */
#include "reports/QuoteReportData.h"

#include "catalog/QuoteModel.h"
#include "salesdata/TermsAndConditions.h"

namespace ortello {

// TotalCost is the running sum of Extended in quote order; e.g. extended values 10, 25 and 5 give
// 10, 35 and 40, so the last line holds the goods total. Title is the quote's file title without
// its extension.
void FillReportLines(TQuoteReportData& data, const TLOMQuoteList& quote) {
    data.Currency = quote.CurrencyType();
    data.Title = ChangeFileExt(quote.FileTitle(), "");
    data.Lines.clear();
    data.Lines.reserve(static_cast<size_t>(quote.Count()));
    double running = 0;
    for (int i = 0; i < quote.Count(); ++i) {
        const TLOMQuoteEntry& e = *quote.Entry(i);
        TReportLine l;
        l.Group = e.Group();
        l.Quantity = e.Quantity();
        l.PartNumber = e.GetPartNumber();
        l.Desc = e.Desc();
        l.Price = e.GetPrice();
        l.Extended = e.Extended();
        running += l.Extended;
        l.TotalCost = running;
        data.Lines.push_back(std::move(l));
    }
}

void FillReportContact(TQuoteReportData& data, const TContactInformation& c) {
    using F = TContactInformation;
    TReportContact& r = data.Contact;
    r.CompanyName = c.Text(F::cfCompanyName);
    r.Address1 = c.Text(F::cfAddress1);
    r.Address2 = c.Text(F::cfAddress2);
    r.City = c.Text(F::cfCity);
    r.State = c.Text(F::cfState);
    r.ZipCode = c.Text(F::cfZipCode);
    r.Country = c.Text(F::cfCountry);
    r.Contact = c.Text(F::cfContact);
    r.ProposalNumber = c.Text(F::cfProposalNumber);
    r.ValidDate = c.ValidDate();
    r.IncoTerms = c.Text(F::cfIncoTerms);
    r.PaymentTerms = c.Text(F::cfPaymentTerms);
    r.FreightCharges = c.FreightCharges();
}

void FillReportSite(TQuoteReportData& data, const TVRIXSiteInformation* site) {
    // Reset first, so a null site leaves Present false and keeps no author or address from an
    // earlier fill.
    data.Site = {};
    if (!site) return;
    data.Site.Present = true;
    data.Site.Author = site->Text(TVRIXSiteInformation::sfAuthor);
    data.Site.FacilityAddress = site->FacilityAddress()->ToVector();
}

// Each clause becomes one entry holding its text lines as they are; layout later joins them with
// CR LF and reads them as RTF.
void FillReportTerms(TQuoteReportData& data, TOrtelloTermsGroups* groups, const std::string& termsGroup) {
    data.Terms.clear();
    if (!groups) return;
    groups->SelectGroup(termsGroup);
    const TOrtelloTAndCList& clauses = *groups->GroupTerms();
    for (int i = 0; i < clauses.Count(); ++i) data.Terms.push_back(clauses.Item(i)->Text()->ToVector());
}

TQuoteReportData QuoteReportData(const TLOMQuoteList& quote, const TVRIXSiteInformation* site,
                                 TOrtelloTermsGroups* groups, TDateTime today) {
    TQuoteReportData data;
    FillReportLines(data, quote);
    // The contact info pointer is dereferenced unchecked, so the quote must carry one.
    FillReportContact(data, *quote.ContactInfo());
    FillReportSite(data, site);
    FillReportTerms(data, groups, quote.TermsGroup());
    data.Today = today;
    return data;
}

// Any std::exception from loading is turned into null, the same result as a missing file;
// exceptions of other types still propagate.
std::unique_ptr<TVRIXSiteInformation> LoadSiteInformation(const std::string& path) {
    if (!FileExists(path)) return nullptr;
    auto site = std::make_unique<TVRIXSiteInformation>();
    try {
        site->LoadFromFile(path);
    } catch (const std::exception&) {
        return nullptr;
    }
    return site;
}

}  // namespace ortello
