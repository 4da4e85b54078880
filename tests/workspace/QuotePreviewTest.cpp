/*
 * Tests for the quotation preview. QuotePreviewLines turns a quote list into contact lines, then
 * entry lines under group headings. QuoteFilePreview reads a file into the given list and returns
 * those lines. It returns no value for anything that is not a quotation file, and throws for a
 * damaged one.
 */
#include "workspace/QuotePreview.h"

#include <gtest/gtest.h>

#include "catalog/QuoteModel.h"
#include "tests/TestHome.h"

using namespace ortello;
using Lines = std::vector<std::string>;

namespace {
// Adds one entry with the four fields the preview prints or groups by.
void AddLine(TLOMQuoteList& q, const char* partNo, const char* desc, const char* group, int quantity) {
    TLOMQuoteEntry* e = q.AddNew();
    e->SetPartNoText(partNo);
    e->SetDesc(desc);
    e->SetGroup(group);
    e->SetQuantity(quantity);
}
}  // namespace

// Contact lines come in a fixed order (contact, address, zip code, fax), not in the order they
// were set, and Address2 is not shown. Entries without a group come first with no heading. Each
// group then gets a blank line and its name. An entry prints as quantity, tab, part number, two
// tabs, description.
TEST(QuotePreview, ContactLinesThenEntriesUnderTheirGroups) {
    TLOMQuoteList q;
    auto* ci = q.ContactInfo();
    ci->SetText(TContactInformation::cfFax, "555-0199");
    ci->SetText(TContactInformation::cfAddress1, "1 Mill Road");
    ci->SetText(TContactInformation::cfAddress2, "not shown");
    ci->SetText(TContactInformation::cfContact, "R. Ames");
    ci->SetText(TContactInformation::cfZipCode, "40211");
    AddLine(q, "P1", "Loose part", "", 3);
    AddLine(q, "A1", "Dish one", "Dishes", 1);
    AddLine(q, "A2", "Dish two", "Dishes", 12);
    AddLine(q, "C1", "Cable one", "Cable", 250);
    EXPECT_EQ(QuotePreviewLines(q), (Lines{"Contact : R. Ames", "Adress : 1 Mill Road", "Zip Code : 40211",
                                           "Fax : 555-0199", "3\tP1\t\tLoose part", "", "Dishes", "1\tA1\t\tDish one",
                                           "12\tA2\t\tDish two", "", "Cable", "250\tC1\t\tCable one"}));

    TLOMQuoteList company;
    company.ContactInfo()->SetText(TContactInformation::cfCompanyName, "Quarry Relay");
    // Only the contact fields that were set produce lines.
    EXPECT_EQ(QuotePreviewLines(company), (Lines{"Company Name : Quarry Relay"}));
}

TEST(QuotePreview, OnlyQuotationFilesHaveAPreview) {
    TTestHome home("preview");
    TLOMQuoteList q;
    AddLine(q, "A1", "Dish one", "Dishes", 2);
    q.SaveToFile(home.Path("a.otq"));
    home.Write("notes.txt", "these are notes, not a quotation");
    home.Write("tiny.otq", "LOM");
    home.Write("damaged.otq", std::string("LOMU\xAAMOL", 8) + "garbage after a good signature");
    TLOMQuoteList preview;
    // Without contact info the preview starts straight at the blank line before the first group.
    EXPECT_EQ(QuoteFilePreview(home.Path("a.otq"), preview), (Lines{"", "Dishes", "2\tA1\t\tDish one"}));
    for (const char* none : {"notes.txt", "tiny.otq", "missing.otq", ""})
        EXPECT_FALSE(QuoteFilePreview(home.Path(none), preview).has_value()) << none;
    // Unlike the cases above, damaged.otq throws instead of returning no value.
    EXPECT_ANY_THROW(QuoteFilePreview(home.Path("damaged.otq"), preview));
}
