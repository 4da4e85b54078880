/*
 * Builds the text lines of a quotation's preview and loads a quotation file into a preview list to
 * produce them. QuoteFilePreview screens the path, loads the file and turns the two expected load
 * failures into no value before handing the list to QuotePreviewLines.
 */
#include "workspace/QuotePreview.h"

#include <sys/stat.h>

#include "catalog/QuoteModel.h"

namespace ortello {

std::vector<std::string> QuotePreviewLines(const TLOMQuoteList& quote) {
    using C = TContactInformation;
    static const std::pair<C::TField, const char*> kLabels[] = {
        {C::cfContact, "Contact"},       {C::cfCompanyName, "Company Name"},  {C::cfJobNumber, "Job Number"},
        {C::cfProposalNumber, "Proposal Number"}, {C::cfAddress1, "Adress"},  {C::cfCity, "City"},
        {C::cfState, "State"},           {C::cfCountry, "Country"},          {C::cfIncoTerms, "IncoTerms"},
        {C::cfPaymentTerms, "Payment Terms"}, {C::cfZipCode, "Zip Code"},     {C::cfPhone, "Phone"},
        {C::cfFax, "Fax"}};
    std::vector<std::string> lines;
    const C& contact = *quote.ContactInfo();
    // Contact lines come in this table's order, and a field with empty text gives no line at all.
    for (const auto& [field, label] : kLabels)
        if (!contact.Text(field).empty()) lines.push_back(Fmt("%0s : %0s", label, contact.Text(field)));
    std::string group;
    for (int i = 0; i < quote.Count(); ++i) {
        const TLOMQuoteEntry& e = *quote.Entry(i);
        const std::string g = e.Group();
        // A blank line and a heading start each run of entries with a new group. Entries with
        // groups "", "A", "A", "B" give: entry, "", "A", entry, entry, "", "B", entry. Leading
        // ungrouped entries get no heading because group starts empty.
        if (g != group) {
            lines.emplace_back();
            lines.push_back(g);
            group = g;
        }
        lines.push_back(Fmt("%0s\t%0s\t\t%0s", IntToStr(e.Quantity()), e.GetPartNumber(), e.Desc()));
    }
    return lines;
}

std::optional<std::vector<std::string>> QuoteFilePreview(const std::string& path, TLOMQuoteList& preview) {
    struct stat st {};
    // An empty path, a failed stat or anything but a regular file gives no value before any load
    // is tried.
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    // Too short for the signature: not a quotation file either.
    if (st.st_size < 8) return std::nullopt;
    try {
        preview.LoadFromFile(path);
    } catch (const EFileDoesNotExist&) {
        return std::nullopt;
    } catch (const EInvalidFileSignature&) {
        return std::nullopt;
    }
    return QuotePreviewLines(preview);
}

}  // namespace ortello
