// ortello-gensales: the sample home's sales files, all invented: the terms
// library and groups (clauses written as RTF by the program's own writer), the
// site information, and optionally a copy of a quotation with a contact block.
//
//   ortello-gensales --bin sample/bin [--contact-quote IN OUT]
//
// The output depends only on the arguments.
#include <cstdio>
#include <string>
#include <vector>

#include "app/Startup.h"
#include "catalog/QuoteModel.h"
#include "reports/StyledText.h"
#include "salesdata/TermsAndConditions.h"

using namespace ortello;

namespace {

// Writes the invented sales data of a sample installation into the directory given by --bin: a
// library of terms clauses, named groups of those clauses, and site information, each saved to its
// own file. Clause bodies are built as styled paragraphs by Para and Heading, whose 9-point
// character formats come from Text (plain unless the flags ask otherwise), and WriteRtfLines turns
// them into RTF lines before they are stored. Groups refer to clauses only by the clause's name
// field. With --contact-quote, an existing quotation is loaded, given a filled contact block, a
// terms group and a description, and saved under a second path. main parses the arguments,
// registers the classes, then runs the writers in order; an exception ends it with status 1.
TCharFormat Text(bool bold = false, bool italic = false, bool underline = false, uint32_t color = 0) {
    TCharFormat f;
    f.Size = 9;
    f.Bold = bold;
    f.Italic = italic;
    f.Underline = underline;
    f.Color = color;
    return f;
}

// A paragraph of runs; "*...*" marks italic, "_..._" underline, "!...!" red.
TStyledParagraph Para(std::string_view marked, TParaAlign align = TParaAlign::paJustify, int left = 0, int first = 0) {
    TStyledParagraph p;
    p.Format.Align = align;
    p.Format.LeftIndent = left;
    p.Format.FirstIndent = first;
    // Each marker flushes the text gathered so far as one run and then flips its flag, so markers
    // never reach the output. Example: "a *b* c" gives the runs "a ", "b" in italic and " c".
    bool italic = false, underline = false, red = false;
    std::string run;
    auto flush = [&] {
        // Red is the only colour used; a run without the "!" flag gets colour 0.
        p.Append(run, Text(false, italic, underline, red ? 0xB00000 : 0));
        run.clear();
    };
    for (char c : marked) {
        if (c == '*' || c == '_' || c == '!') {
            flush();
            (c == '*' ? italic : c == '_' ? underline : red) ^= true;
        } else {
            run += c;
        }
    }
    flush();
    // Unlike Heading, the mark format here is the plain 9-point one, not bold.
    p.MarkFormat = Text();
    return p;
}

// One bold run holding the whole text; its mark format is bold as well.
TStyledParagraph Heading(const std::string& text) {
    TStyledParagraph p;
    p.Append(text, Text(true));
    p.MarkFormat = Text(true);
    return p;
}

// One clause of the terms library; name is the key that kGroups lists, and the other fields go
// unchanged to the matching setters of the stored clause.
struct Clause {
    const char* name;
    const char* title;
    bool required;
    bool readOnly;
    std::vector<TStyledParagraph> paragraphs;
};

// Builds a fresh list of seven clauses on each call. Only Payment and Warranty are required, and
// only Warranty is read-only. The bullet paragraphs of Warranty are left-aligned with a left
// indent of 720 and a first-line indent of -360, so the first line starts 360 further left than
// the lines that wrap.
std::vector<Clause> Clauses() {
    return {
        {"Payment", "Payment Terms", true, false,
         {Heading("1. PAYMENT"),
          Para("Invoices are payable in the currency of this quotation within thirty (30) days of the invoice date. "
               "Overdue amounts bear interest at one percent (1%) per month or the highest rate the law allows, "
               "whichever is less.")}},
        {"Prices", "Prices and Taxes", false, false,
         {Heading("2. PRICES AND TAXES"),
          Para("Prices are valid until the date shown on this quotation. They exclude sales, use, excise and value "
               "added taxes, duties and similar charges, which the buyer pays in addition unless an exemption "
               "certificate is provided.")}},
        {"Delivery", "Delivery", false, false,
         {Heading("3. DELIVERY"),
          Para("Shipping dates are *estimates* counted from receipt of a complete order. Title and risk of loss pass "
               "to the buyer on delivery to the carrier at our dock. Partial shipments may be invoiced separately.")}},
        {"Warranty", "Limited Warranty", true, true,
         {Heading("4. WARRANTY"),
          Para("Products are warranted to be free from defects in material and workmanship for twelve (12) months "
               "from shipment. Our sole obligation is, at our option, to repair or replace a defective product "
               "returned with a return authorisation number. The warranty does not cover:"),
          Para("\xE2\x80\xA2\tdamage from lightning, or from wind or ice loads above the rated values;", TParaAlign::paLeft,
               720, -360),
          Para("\xE2\x80\xA2\tinstallation not made to our published instructions;", TParaAlign::paLeft, 720, -360),
          Para("\xE2\x80\xA2\tconnectors fitted by others.", TParaAlign::paLeft, 720, -360),
          Para("_THIS WARRANTY IS EXCLUSIVE AND IN LIEU OF ALL OTHER WARRANTIES, EXPRESS OR IMPLIED._")}},
        {"Returns", "Returns", false, false,
         {Heading("5. RETURNS"),
          Para("Standard catalog items may be returned within sixty (60) days of shipment, unused and in their "
               "original packing, subject to a restocking charge of fifteen percent (15%). !Cut cable and items made "
               "to order cannot be returned.!")}},
        {"Export", "Export Control", false, false,
         {Heading("6. EXPORT CONTROL"),
          Para("The buyer shall comply with all export and re-export laws that apply to the products and shall not "
               "ship them to any destination where such shipment is prohibited.")}},
        {"Cancellation", "Cancellation", false, false,
         {Heading("7. CANCELLATION"),
          Para("Orders for standard items may be cancelled before shipment with written notice. Orders for cut "
               "cable or items made to order may be cancelled only with our consent and on payment of the costs "
               "already incurred.")}},
    };
}

// A named selection of clauses, by clause name.
struct Group {
    const char* name;
    std::vector<const char*> clauses;
};

// Clause names are stored as written; nothing checks them against Clauses(), so a name here must
// match a name field there.
const Group kGroups[] = {
    {"Standard", {"Payment", "Prices", "Delivery", "Warranty", "Returns"}},
    {"Export", {"Payment", "Prices", "Delivery", "Export", "Warranty"}},
    {"Distributor", {"Payment", "Prices", "Delivery", "Warranty", "Returns", "Cancellation"}},
};

// Writes tac.dat with every clause, then groups.dat with every group, both directly under bin.
void WriteTerms(const std::string& bin) {
    TOrtelloTAndCList clauses;
    for (const Clause& c : Clauses()) {
        TOrtelloTAndC* t = clauses.AddNew();
        t->SetName(c.name);
        t->SetTitle(c.title);
        t->SetRequired(c.required);
        t->SetReadOnly(c.readOnly);
        TStyledText text;
        text.Paragraphs = c.paragraphs;
        // Each RTF line becomes a separate line of the clause text, in the order WriteRtfLines
        // returns them.
        for (const std::string& line : WriteRtfLines(text)) t->Text()->Add(line);
    }
    clauses.SaveToFile(bin + "/tac.dat");
    TOrtelloTermsGroupsList groups;
    for (const Group& g : kGroups) {
        TOrtelloTermsGroup* group = groups.AddNew();
        group->SetName(g.name);
        for (const char* name : g.clauses) group->Terms()->Add(name);
    }
    groups.SaveToFile(bin + "/groups.dat");
}

// Writes SalesContact.dat under bin, holding the single text fields and a separate facility
// address list.
void WriteSite(const std::string& bin) {
    using F = TVRIXSiteInformation;
    TVRIXSiteInformation site;
    const std::pair<F::TField, const char*> texts[] = {
        {F::sfCompanyName, "Velmar Corporation"}, {F::sfAuthor, "Dana Whitfield"}, {F::sfSiteName, "Eastern Sales"},
        {F::sfSiteNumber, "014"},                 {F::sfAddress1, "400 Commerce Row"}, {F::sfCity, "Millbrook"},
        {F::sfState, "PA"},                       {F::sfZip, "19099"},              {F::sfCountry, "USA"},
        {F::sfPhone, "610-555-0131"},             {F::sfFax, "610-555-0132"}};
    for (const auto& [field, value] : texts) site.SetText(field, value);
    // The facility address is a list of three lines, kept apart from the single address fields set
    // above.
    for (const char* line : {"400 Commerce Row", "Millbrook, PA 19099", "610-555-0131"}) site.FacilityAddress()->Add(line);
    site.SaveToFile(bin + "/SalesContact.dat");
}

// Loads the quotation at in, fills every listed contact field, a valid date and a freight charge,
// then saves the whole list to out.
void WriteContactQuote(const std::string& in, const std::string& out) {
    using F = TContactInformation;
    TLOMQuoteList q;
    q.LoadFromFile(in);
    TContactInformation& c = *q.ContactInfo();
    const std::pair<F::TField, const char*> texts[] = {
        {F::cfCompanyName, "Harbor Relay Networks"}, {F::cfAddress1, "1180 Pier Road"}, {F::cfAddress2, "Building C"},
        {F::cfCity, "Port Alder"},                   {F::cfState, "WA"},                {F::cfZipCode, "98999"},
        {F::cfCountry, "USA"},                       {F::cfContact, "Robin Ames"},      {F::cfTitle, "Network Engineer"},
        {F::cfPhone, "360-555-0177"},                {F::cfProposalNumber, "Q-2025-0142"},
        {F::cfJobNumber, "HR-77"},                   {F::cfIncoTerms, "FCA Millbrook"}, {F::cfPaymentTerms, "Net 30"}};
    for (const auto& [field, value] : texts) c.SetText(field, value);
    c.SetValidDate(EncodeDate(2026, 6, 30));
    c.SetFreightCharges(85);
    // "Standard" is the name of the first entry of kGroups, so the quote refers to a group that
    // WriteTerms writes.
    q.SetTermsGroup("Standard");
    q.SetDescription("Site survey for the Port Alder relay");
    q.SaveToFile(out);
}

}  // namespace

// Options may come in any order; a repeated option keeps its last values.
int main(int argc, char** argv) {
    std::string bin, quoteIn, quoteOut;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // An option whose values are missing falls to the usage branch, as does any unknown
        // argument, and ends with status 2.
        if (a == "--bin" && i + 1 < argc) {
            bin = argv[++i];
        } else if (a == "--contact-quote" && i + 2 < argc) {
            quoteIn = argv[++i];
            quoteOut = argv[++i];
        } else {
            std::fprintf(stderr, "usage: ortello-gensales --bin DIR [--contact-quote IN OUT]\n");
            return 2;
        }
    }
    // --bin is required even when only a contact quote is wanted.
    if (bin.empty()) {
        std::fprintf(stderr, "usage: ortello-gensales --bin DIR [--contact-quote IN OUT]\n");
        return 2;
    }
    try {
        // Registration runs once, before any file is read or written.
        RegisterAllClasses();
        WriteTerms(bin);
        WriteSite(bin);
        // The sales files are always written first; the quote is handled only when --contact-quote
        // was given.
        if (!quoteIn.empty()) WriteContactQuote(quoteIn, quoteOut);
    } catch (const std::exception& e) {
        // Any std::exception from registration or the writers is reported on stderr; files already
        // saved stay as they are.
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
