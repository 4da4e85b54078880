// What the quote report reads: the lines, the contact block, the site and the
// terms clauses, as plain values. Filled here from the quote model, the site
// information and the terms groups; record sets can fill the same fields.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "catalog/Currency.h"
#include "library/SysUtils.h"

namespace ortello {

class TLOMQuoteList;
class TContactInformation;
class TVRIXSiteInformation;
class TOrtelloTermsGroups;

struct TReportLine {
    std::string Group;
    int Quantity = 0;
    std::string PartNumber;
    std::string Desc;
    double Price = 0;
    double Extended = 0;
    double TotalCost = 0;  // running sum of Extended up to this line
};

struct TReportContact {
    std::string CompanyName, Address1, Address2, City, State, ZipCode, Country, Contact;
    std::string ProposalNumber;
    TDateTime ValidDate = 0;
    std::string IncoTerms, PaymentTerms;
    double FreightCharges = 0;
};

struct TReportSite {
    bool Present = false;
    std::string Author;
    std::vector<std::string> FacilityAddress;
};

struct TQuoteReportData {
    std::string Title;  // names the spreadsheet
    TCurrencyType Currency = ctUSDollar;
    std::vector<TReportLine> Lines;
    TReportContact Contact;
    TReportSite Site;
    // The Text of each clause to print, in print order (RTF lines).
    std::vector<std::vector<std::string>> Terms;
    TDateTime Today = 0;
};

// The lines and currency of one quotation.
void FillReportLines(TQuoteReportData& data, const TLOMQuoteList& quote);
void FillReportContact(TQuoteReportData& data, const TContactInformation& contact);
// A missing site leaves Author blank and no facility address.
void FillReportSite(TQuoteReportData& data, const TVRIXSiteInformation* site);
// Selects the quotation's terms group on the groups component and takes the
// clauses it then holds.
void FillReportTerms(TQuoteReportData& data, TOrtelloTermsGroups* groups, const std::string& termsGroup);

// Everything from one quotation: its lines, currency, contact and terms group.
TQuoteReportData QuoteReportData(const TLOMQuoteList& quote, const TVRIXSiteInformation* site,
                                 TOrtelloTermsGroups* groups, TDateTime today);

// The site information file (a typed object file); null when it is missing or
// cannot be read.
std::unique_ptr<TVRIXSiteInformation> LoadSiteInformation(const std::string& path);

}  // namespace ortello
