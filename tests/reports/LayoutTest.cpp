/*
 * Checks the page model that LayOutQuoteReport builds for two formats: the titled format, with a
 * title and footer on every page, and the customer format. It also checks the text layout helpers
 * beneath it. Positions are in millimetres from the page corner. The expectations are written as
 * offsets from the margin M and compared within 0.01 mm. Finders pick text and rule items out of a
 * page by their text or starting x, and CheckAll compares a text's edge, top and font with a table
 * of expectations.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "reports/QuoteReportLayout.h"
#include "reports/StyledText.h"
#include "reports/TextLayout.h"

using namespace ortello;

namespace {

// Every expected coordinate is relative to the page margin; M is added back before comparing.
constexpr double M = kReportMargin;
// A hundredth of a millimetre absorbs rounding in the layout arithmetic.
constexpr double kTol = 0.01;

// A quotation in US dollars: n lines in groups of groupSize.
TQuoteReportData Quote(int n, int groupSize = 3, double freight = 0) {
    // Builds n lines at price 25 whose quantities cycle through 1 to 4, so the extended prices
    // repeat 25, 50, 75, 100, and TotalCost keeps a running sum. Part numbers count up from P1000.
    TQuoteReportData d;
    d.Title = "site-survey";
    d.Currency = ctUSDollar;
    d.Today = EncodeDate(2025, 3, 5);
    d.Contact = {"Harbor Relay Co.", "12 Quay Street", "Suite 4", "Porton", "ME", "04999", "USA", "R. Ames",
                 "Q-1042", EncodeDate(2025, 4, 30), "FOB Origin", "Net 30", freight};
    d.Site = {true, "Dana Whitfield", {}};
    double running = 0;
    for (int i = 0; i < n; ++i) {
        TReportLine l;
        l.Group = "Group " + std::to_string(i / groupSize + 1);
        l.Quantity = i % 4 + 1;
        l.PartNumber = "P" + std::to_string(1000 + i);
        l.Desc = "Part number " + std::to_string(i);
        l.Price = 25;
        l.Extended = l.Price * l.Quantity;
        running += l.Extended;
        l.TotalCost = running;
        d.Lines.push_back(l);
    }
    return d;
}

// First text item with exactly this text, or nullptr. Texts that repeat on a page, such as a money
// value shown on a line and in a total, need FindLast to reach the later one.
const TTextItem* Find(const TReportPage& page, std::string_view text) {
    for (const TPageItem& item : page.Items)
        if (const auto* t = std::get_if<TTextItem>(&item); t && t->Text == text) return t;
    return nullptr;
}

// Last text item with exactly this text on the page, or nullptr.
const TTextItem* FindLast(const TReportPage& page, std::string_view text) {
    const TTextItem* found = nullptr;
    for (const TPageItem& item : page.Items)
        if (const auto* t = std::get_if<TTextItem>(&item); t && t->Text == text) found = t;
    return found;
}

// Counts exact matches on every page, for texts that must appear a fixed number of times in the
// whole report.
int CountTexts(const TPageModel& m, std::string_view text) {
    int n = 0;
    for (const TReportPage& p : m.Pages)
        for (const TPageItem& item : p.Items)
            if (const auto* t = std::get_if<TTextItem>(&item); t && t->Text == text) ++n;
    return n;
}

// Rules whose left end lies at x1 within the tolerance; the tests tell rules apart by where they
// start.
std::vector<const TRuleItem*> RulesFrom(const TReportPage& page, double x1) {
    std::vector<const TRuleItem*> v;
    for (const TPageItem& item : page.Items)
        if (const auto* r = std::get_if<TRuleItem>(&item); r && std::abs(r->X1 - x1) < kTol) v.push_back(r);
    return v;
}

// Where a text stands, as the positions of the layout tables give it.
struct Expect {
    const char* text;
    double left;   // left edge, or the right edge when right is set
    double top;
    double size;
    bool bold = false;
    bool right = false;
};

// For each expectation, finds the first occurrence of the text and compares its left or right edge
// and its top, both relative to M, along with size, boldness and the Arial family. A text that is
// not found ends CheckAll, because ASSERT returns from this function.
void CheckAll(const TReportPage& page, const std::vector<Expect>& expected) {
    for (const Expect& e : expected) {
        const TTextItem* t = Find(page, e.text);
        ASSERT_NE(t, nullptr) << e.text;
        const double edge = e.right ? t->X + t->W : t->X;
        EXPECT_NEAR(edge, M + e.left, kTol) << e.text;
        EXPECT_NEAR(t->Y, M + e.top, kTol) << e.text;
        EXPECT_EQ(t->Font.Size, e.size) << e.text;
        EXPECT_EQ(t->Font.Bold, e.bold) << e.text;
        EXPECT_EQ(t->Font.Family, "Arial") << e.text;
    }
}

}  // namespace

// The titled format on Letter paper, 215.9 by 279.4 mm. Right-aligned labels such as QUOTE NUMBER:
// end at 127.3, and their values start 1 mm later at 128.3. The footer texts are placed from
// 228.55 mm down the page.
TEST(QuoteLayout, VelmarHeaderStandsWhereTheFormatPutsIt) {
    const TPageModel m = LayOutQuoteReport(Quote(2), TQuoteReportFormat::qfVelmar);
    ASSERT_EQ(m.Pages.size(), 1u);
    EXPECT_EQ(m.Format, "velmar");
    EXPECT_DOUBLE_EQ(m.PageWidth, 215.9);
    EXPECT_DOUBLE_EQ(m.PageHeight, 279.4);
    CheckAll(m.Pages[0], {
                             {"Quotation", 2.1, 1.3, 18, true},
                             {"Submitted By:", 97.4, 3.2, 10},
                             {"Dana Whitfield", 121.2, 2.9, 10},
                             {"Page: 1", 171.7, 2.9, 9},
                             {"of 1", 186.3, 2.9, 9},
                             {"SUBMITTED TO:", 1.9, 15.1, 8},
                             {"Harbor Relay Co.", 7.4, 19.6, 8},
                             {"12 Quay Street", 7.4, 24.6, 8},
                             {"Suite 4", 7.4, 29.6, 8},
                             {"Porton", 7.7, 34.6, 8},
                             {"ME", 25.7, 34.6, 8},
                             {"04999", 43.7, 34.6, 8},
                             {"USA", 61.1, 34.6, 8},
                             {"ATTN:", 7.4, 39.6, 8},
                             {"QUOTE NUMBER:", 127.3, 15.9, 8, false, true},
                             {"Q-1042", 128.3, 15.9, 8},
                             {"DATE:", 127.3, 20.6, 8, false, true},
                             {"March 5, 2025", 128.3, 20.6, 8},
                             {"VALID TO:", 127.3, 25.7, 8, false, true},
                             {"4/30/2025", 128.3, 25.7, 8},
                             {"YOUR REFERENCE", 127.3, 31.2, 8, true, true},
                             {"INCOTERMS:", 127.3, 35.7, 8, false, true},
                             {"FOB Origin", 128.3, 35.7, 8},
                             {"PAYMENT TERMS:", 127.3, 40.0, 8, false, true},
                             {"Net 30", 128.3, 40.0, 8},
                             {"CURRENCY:", 127.3, 44.2, 8, false, true},
                             {"US Dollars", 128.3, 44.2, 8},
                             {"Part Number", 17.7, 50.8, 7},
                             {"Description", 50.0, 50.8, 7},
                             {"Price", 168.8, 50.8, 7, false, true},
                             {"Extended", 184.9, 50.8, 7},
                             {"Velmar Corporation", 5.0, 228.55 - M + 6.6, 12, true},
                             {"Acceptance by buyer", 101.3, 228.55 - M + 7.1, 7},
                         });
    // Full-width rules under the title and around the column heads, 1.5 pt.
    std::vector<double> tops;
    for (const TRuleItem* r : RulesFrom(m.Pages[0], M))
        if (std::abs(r->X2 - (M + 203.2)) < kTol && r->Width == 1.5) tops.push_back(r->Y1 - 1.5 * kMmPerPoint / 2 - M);
    ASSERT_EQ(tops.size(), 3u);
    EXPECT_NEAR(tops[0], 8.5, kTol);
    EXPECT_NEAR(tops[1], 49.7, kTol);
    EXPECT_NEAR(tops[2], 54.0, kTol);
    EXPECT_TRUE(Find(m.Pages[0], "Velmar Corporation")->Font.Italic);
}

// The customer format has no title or currency row. Its header fields are 7 pt, its column heads
// are bold 8 pt, and a single page has no continuation note. The tab and the 0x01 control
// character in a description each print as one blank.
TEST(QuoteLayout, CustomerHeaderAndLines) {
    TQuoteReportData d = Quote(2);
    d.Lines[1].Desc = "Tab\there\x01" "end";  // control characters print as blanks
    const TPageModel m = LayOutQuoteReport(d, TQuoteReportFormat::qfCustomer);
    ASSERT_EQ(m.Pages.size(), 1u);
    const TReportPage& p = m.Pages[0];
    EXPECT_EQ(Find(p, "Quotation"), nullptr);
    EXPECT_EQ(Find(p, "CURRENCY:"), nullptr);
    EXPECT_EQ(Find(p, "Continued On Next Page..."), nullptr);  // only page
    CheckAll(p, {
                    {"Page: 1", 172.0, 2.4, 10},
                    {"of 1", 186.3, 2.4, 9},
                    {"SUBMITTED TO:", 1.3, 5.0, 7},
                    {"Harbor Relay Co.", 7.1, 8.7, 7},
                    {"Porton", 7.1, 21.4, 7},
                    {"ATTN:", 7.1, 25.9, 7},
                    {"QUOTE NUMBER:", 127.3, 5.0, 7, false, true},
                    {"Q-1042", 128.3, 5.0, 7},
                    {"YOUR REFERENCE:", 127.3, 20.4, 7, false, true},
                    {"PAYMENT TERMS:", 127.3, 29.6, 7, false, true},
                    {"Part Number", 24.9, 37.6, 8, true},
                    {"Description", 55.0, 37.6, 8, true},
                    {"Price", 170.9, 37.6, 8, true, true},
                    {"Extended", 180.7, 37.6, 8, true},
                });
    // Lines: part number at 23.8, description at 54.0, money ending at 173.6 and 199.0.
    const TTextItem* part = Find(p, "P1000");
    ASSERT_NE(part, nullptr);
    EXPECT_NEAR(part->X, M + 23.8, kTol);
    const TTextItem* desc = Find(p, "Part number 0");
    EXPECT_NEAR(desc->X, M + 54.0, kTol);
    EXPECT_NEAR(desc->Y, part->Y, kTol);
    EXPECT_NE(Find(p, "Tab here end"), nullptr);
    const TTextItem* ext = Find(p, "$50.00");  // the second line, quantity 2
    ASSERT_NE(ext, nullptr);
    EXPECT_NEAR(ext->X + ext->W, M + 199.0, kTol);
    // The goods total in bold without a label, ending at 198.5.
    const TTextItem* total = Find(p, "$75.00");
    ASSERT_NE(total, nullptr);
    EXPECT_TRUE(total->Font.Bold);
    EXPECT_NEAR(total->X + total->W, M + 198.5, kTol);
    EXPECT_EQ(Find(p, "Total:"), nullptr);
}

// A positive freight adds the SubTotal and Freight rows, moves Total below them and draws a 1.2 pt
// rule from 163.5 to 203.7. Zero or negative freight drops both rows and the rule, and Total:
// takes SubTotal's place. The summary band's top is taken as 2.1 mm above the goods total.
TEST(QuoteLayout, FreightBlockAndTheMovedTotal) {
    struct Case {
        const char* name;
        double freight;
        bool freightBlock;
    };
    for (const Case& c : {Case{"freight charged", 25, true}, Case{"no freight", 0, false},
                          Case{"negative freight", -5, false}}) {
        TQuoteReportData d = Quote(1);
        d.Lines[0].Quantity = 2;  // 2 x $50.00 = $100.00
        d.Lines[0].Price = 50;
        d.Lines[0].Extended = d.Lines[0].TotalCost = 100;
        d.Contact.FreightCharges = c.freight;
        const TPageModel m = LayOutQuoteReport(d, TQuoteReportFormat::qfVelmar);
        const TReportPage& p = m.Pages[0];
        // FindLast, because $100.00 also appears earlier as the line's extended price; the later
        // one is the goods total.
        const TTextItem* goods = FindLast(p, "$100.00");
        ASSERT_NE(goods, nullptr) << c.name;
        const double band = goods->Y - 2.1;  // the summary band's top
        const TTextItem* totalLabel = Find(p, "Total:");
        ASSERT_NE(totalLabel, nullptr) << c.name;
        EXPECT_TRUE(totalLabel->Font.Bold) << c.name;
        EXPECT_NEAR(goods->X + goods->W, M + 197.6, kTol) << c.name;
        if (c.freightBlock) {
            // The rows stand 2.1, 8.5 and 16.9 mm below the band's top. The bold Total: ends 0.5
            // mm further right, and $125.00 is the $100.00 of goods plus $25.00 of freight.
            CheckAll(p, {{"SubTotal:", 169.3, band - M + 2.1, 9, false, true},
                         {"Freight Charges:", 169.3, band - M + 8.5, 9, false, true},
                         {"$25.00", 197.6, band - M + 8.5, 9, false, true},
                         {"Total:", 169.8, band - M + 16.9, 9, true, true},
                         {"$125.00", 197.6, band - M + 16.9, 9, false, true}});
            const auto rules = RulesFrom(p, M + 163.5);
            ASSERT_EQ(rules.size(), 1u) << c.name;
            EXPECT_NEAR(rules[0]->X2, M + 203.7, kTol);
            EXPECT_EQ(rules[0]->Width, 1.2);
        } else {
            EXPECT_EQ(Find(p, "SubTotal:"), nullptr) << c.name;
            EXPECT_EQ(Find(p, "Freight Charges:"), nullptr) << c.name;
            EXPECT_TRUE(RulesFrom(p, M + 163.5).empty()) << c.name;
            EXPECT_EQ(CountTexts(m, "$100.00"), 2) << c.name;  // the line and the goods total, nothing more
            // "Total:" stands where "SubTotal:" would, beside the goods total.
            EXPECT_NEAR(totalLabel->Y, goods->Y, kTol) << c.name;
            EXPECT_NEAR(totalLabel->X + totalLabel->W, M + 169.3, kTol) << c.name;
        }
    }
}

// Nine lines in three groups of three give one group rule, after the last group; where it starts
// and its width differ by format. Group headers are bold 9 pt at 7.4 mm in both formats.
TEST(QuoteLayout, GroupRuleOnlyAfterTheLastGroup) {
    for (TQuoteReportFormat f : {TQuoteReportFormat::qfVelmar, TQuoteReportFormat::qfCustomer}) {
        const bool velmar = f == TQuoteReportFormat::qfVelmar;
        const TPageModel m = LayOutQuoteReport(Quote(9, 3), f);
        ASSERT_EQ(m.Pages.size(), 1u);
        const auto rules = RulesFrom(m.Pages[0], M + (velmar ? 162.7 : 160.6));
        ASSERT_EQ(rules.size(), 1u) << QuoteReportFormatName(f);
        EXPECT_NEAR(rules[0]->X2, M + (velmar ? 202.9 : 200.8), kTol);
        EXPECT_EQ(rules[0]->Width, velmar ? 1.2 : 1.5);
        // Below the last line, above the summary.
        EXPECT_GT(rules[0]->Y1, Find(m.Pages[0], "P1008")->Y);
        for (int g = 1; g <= 3; ++g) {
            const TTextItem* group = Find(m.Pages[0], "Group " + std::to_string(g));
            ASSERT_NE(group, nullptr);
            EXPECT_NEAR(group->X, M + 7.4, kTol);
            EXPECT_TRUE(group->Font.Bold);
            EXPECT_EQ(group->Font.Size, 9);
        }
    }
}

// Page numbers and the "of N" total appear on every page. Every page but the last has a bold 10 pt
// continuation note near the bottom, and the last page has none.
TEST(QuoteLayout, PagesAreNumberedAndContinued) {
    // Customer format: 90 lines in groups of 30 make three pages, a group on each.
    const TPageModel c = LayOutQuoteReport(Quote(90, 30), TQuoteReportFormat::qfCustomer);
    ASSERT_EQ(c.Pages.size(), 3u);
    for (size_t i = 0; i < c.Pages.size(); ++i) {
        EXPECT_NE(Find(c.Pages[i], "Page: " + std::to_string(i + 1)), nullptr);
        EXPECT_NE(Find(c.Pages[i], "of 3"), nullptr);
        const TTextItem* cont = Find(c.Pages[i], "Continued On Next Page...");
        if (i + 1 < c.Pages.size()) {
            ASSERT_NE(cont, nullptr) << "page " << i + 1;
            EXPECT_NEAR(cont->X, M + 138.9, kTol);
            // The note's top is 5.6 mm above the bottom margin, moved down by 0.8 mm.
            EXPECT_NEAR(cont->Y, 279.4 - M - 5.6 + 0.8, kTol);
            EXPECT_TRUE(cont->Font.Bold);
            EXPECT_EQ(cont->Font.Size, 10);
        } else {
            EXPECT_EQ(cont, nullptr);
        }
    }
    // Velmar: every page carries the header and footer, nothing crosses the footer.
    const TPageModel v = LayOutQuoteReport(Quote(90, 30), TQuoteReportFormat::qfVelmar);
    // The titled format has less room per page, so only a lower bound on the page count is
    // checked.
    ASSERT_GE(v.Pages.size(), 3u);
    const std::string of = "of " + std::to_string(v.Pages.size());
    for (const TReportPage& p : v.Pages) {
        EXPECT_NE(Find(p, "Quotation"), nullptr);
        EXPECT_NE(Find(p, of), nullptr);
        EXPECT_NE(Find(p, "Velmar Corporation"), nullptr);
        for (const TPageItem& item : p.Items) {
            // Texts starting with P1 are part numbers; none may reach into the 44.5 mm footer area
            // above the bottom margin.
            if (const auto* t = std::get_if<TTextItem>(&item); t && t->Text.rfind("P1", 0) == 0) {
                EXPECT_LE(t->Y + t->H, 279.4 - M - 44.5 + kTol) << t->Text;
            }
        }
    }
}

// With groups of 14 lines, each page that holds any line of a group also holds that group's header
// and all 14 of its lines.
TEST(QuoteLayout, GroupsStayTogetherWhereTheyFit) {
    // Groups of 14 lines: a group that would be split moves to the next page whole.
    const TPageModel m = LayOutQuoteReport(Quote(42, 14), TQuoteReportFormat::qfVelmar);
    for (const TReportPage& p : m.Pages) {
        std::set<std::string> groupsOfLines;
        for (int i = 0; i < 42; ++i)
            if (Find(p, "P" + std::to_string(1000 + i))) groupsOfLines.insert("Group " + std::to_string(i / 14 + 1));
        for (const std::string& g : groupsOfLines) {
            EXPECT_NE(Find(p, g), nullptr) << g << " has lines on page " << p.Number << " without its header";
            int lines = 0;
            // g is "Group N", so the characters from index 6 give N, and the group's first line
            // index is (N - 1) x 14.
            const int first = (std::stoi(g.substr(6)) - 1) * 14;
            for (int i = first; i < first + 14; ++i) lines += Find(p, "P" + std::to_string(1000 + i)) ? 1 : 0;
            EXPECT_EQ(lines, 14) << g;
        }
    }
    // A group longer than a page flows on, its header on the first page only.
    const TPageModel big = LayOutQuoteReport(Quote(70, 70), TQuoteReportFormat::qfVelmar);
    ASSERT_GE(big.Pages.size(), 2u);
    EXPECT_EQ(CountTexts(big, "Group 1"), 1);
    EXPECT_EQ(CountTexts(big, "P1069"), 1);
}

// A long description wraps into lines no wider than 93.9 mm, each one line height below the
// previous. The next part starts below the wrapped lines plus a 2.0 mm gap.
TEST(QuoteLayout, DescriptionsWrapAndGrowTheirBand) {
    TQuoteReportData d = Quote(2);
    d.Lines[0].Desc =
        "Parabolic dish antenna with radome and heavy-duty mount for exposed towers, dual polarised, "
        "frequency band 5.925 to 6.425 GHz, with the installation kit";
    const TPageModel m = LayOutQuoteReport(d, TQuoteReportFormat::qfVelmar);
    const TReportPage& p = m.Pages[0];
    std::vector<const TTextItem*> lines;
    // Descriptions are picked by their x, 50.0 from M, and their 8 pt size. The last one picked is
    // the second part's description, so the wrapped lines are all but the last.
    for (const TPageItem& item : p.Items)
        if (const auto* t = std::get_if<TTextItem>(&item); t && std::abs(t->X - (M + 50.0)) < kTol && t->Font.Size == 8)
            lines.push_back(t);
    ASSERT_GE(lines.size(), 3u);  // two wrapped lines and the second part's description
    const double lh = lines[0]->H;
    EXPECT_NEAR(lines[1]->Y - lines[0]->Y, lh, kTol);
    for (const TTextItem* t : lines) EXPECT_LE(t->W, 93.9 + kTol) << t->Text;
    // The next line starts below the grown band: its lines plus 2.0 mm.
    const TTextItem* next = Find(p, "P1001");
    const size_t wrapped = lines.size() - 1;
    EXPECT_NEAR(next->Y, lines[0]->Y + static_cast<double>(wrapped) * lh + 2.0, kTol);
}

// Without site information the submitter's name is absent, and the fixed address stands 11.9 mm
// below the footer's top in 10 pt. With site lines, they take its place.
TEST(QuoteLayout, SiteInformationAndTheFixedAddress) {
    TQuoteReportData d = Quote(1);
    d.Site = {};  // no site file
    TPageModel m = LayOutQuoteReport(d, TQuoteReportFormat::qfVelmar);
    EXPECT_EQ(Find(m.Pages[0], "Dana Whitfield"), nullptr);
    const TTextItem* fixed = Find(m.Pages[0], "PO Box 4100");
    ASSERT_NE(fixed, nullptr);
    EXPECT_NEAR(fixed->X, M + 5.0, kTol);
    EXPECT_NEAR(fixed->Y, 279.4 - M - 44.5 + 11.9, kTol);
    EXPECT_EQ(fixed->Font.Size, 10);

    d.Site = {true, "Dana Whitfield", {"North Yard Sales Office", "88 Ferry Lane", "Porton ME", "Fourth line cut"}};
    m = LayOutQuoteReport(d, TQuoteReportFormat::qfVelmar);
    EXPECT_EQ(Find(m.Pages[0], "PO Box 4100"), nullptr);
    // Wrapped into 35.7 mm and cut at the box's 12.7 mm.
    double bottom = 0;
    int lines = 0;
    for (const TPageItem& item : m.Pages[0].Items)
        if (const auto* t = std::get_if<TTextItem>(&item); t && std::abs(t->X - (M + 5.0)) < kTol && t->Font.Size == 10) {
            EXPECT_LE(t->W, 35.7 + kTol) << t->Text;
            bottom = std::max(bottom, t->Y + t->H);
            ++lines;
        }
    EXPECT_EQ(lines, 3);
    EXPECT_LE(bottom, 279.4 - M - 44.5 + 11.9 + 12.7 + kTol);
    EXPECT_EQ(Find(m.Pages[0], "Fourth line cut"), nullptr);
}

// Without terms there is no terms page. With terms, both formats add a second page holding only a
// centred, bold 12 pt title, the clauses in order and a centred 9 pt footer. The two strings of
// the first term make up one RTF document, and the second term is plain text.
TEST(QuoteLayout, TermsSection) {
    TQuoteReportData d = Quote(3);
    TPageModel m = LayOutQuoteReport(d, TQuoteReportFormat::qfVelmar);
    EXPECT_EQ(CountTexts(m, "Terms And Conditions"), 0);
    ASSERT_EQ(m.Pages.size(), 1u);

    d.Terms = {{"{\\rtf1{\\fonttbl{\\f0 Arial;}}\\pard\\qc\\b\\fs20 PAYMENT\\b0\\par", "\\pard Net thirty days.\\par}"},
               {"Plain clause text"}};
    for (TQuoteReportFormat f : {TQuoteReportFormat::qfVelmar, TQuoteReportFormat::qfCustomer}) {
        m = LayOutQuoteReport(d, f);
        ASSERT_EQ(m.Pages.size(), 2u);
        const TReportPage& terms = m.Pages[1];
        // A section of its own: no quotation header or footer there.
        EXPECT_EQ(Find(terms, "Part Number"), nullptr);
        EXPECT_EQ(Find(terms, "Velmar Corporation"), nullptr);
        EXPECT_EQ(Find(terms, "Continued On Next Page..."), nullptr);
        const TTextItem* title = Find(terms, "Terms And Conditions");
        ASSERT_NE(title, nullptr);
        // Centred means the text's midpoint equals the midpoint of the 203.2 mm printable width.
        EXPECT_NEAR(title->X + title->W / 2, M + 203.2 / 2, kTol);
        EXPECT_EQ(title->Font.Size, 12);
        EXPECT_TRUE(title->Font.Bold);
        const TTextItem* payment = Find(terms, "PAYMENT");
        ASSERT_NE(payment, nullptr);
        EXPECT_TRUE(payment->Font.Bold);
        EXPECT_NEAR(payment->X + payment->W / 2, M + 203.2 / 2, kTol);
        const TTextItem* net = Find(terms, "Net thirty days.");
        ASSERT_NE(net, nullptr);
        EXPECT_GT(net->Y, payment->Y);
        const TTextItem* plain = Find(terms, "Plain clause text");
        ASSERT_NE(plain, nullptr);
        EXPECT_GT(plain->Y, net->Y);
        const TTextItem* footer = Find(terms, "Page: 2");
        ASSERT_NE(footer, nullptr);
        EXPECT_NEAR(footer->X + footer->W / 2, M + 203.2 / 2, kTol);
        EXPECT_EQ(footer->Font.Size, 9);
        // The quotation's own page counts the terms page.
        EXPECT_NE(Find(m.Pages[0], "of 2"), nullptr);
    }
    // Another page follows the last quotation page in the customer format.
    EXPECT_NE(Find(m.Pages[0], "Continued On Next Page..."), nullptr);
}

// With no lines the headers still print and the goods total is left out. A freight of 10 shows as
// both the freight and the total, so $10.00 appears twice and $0.00 never.
TEST(QuoteLayout, EmptyQuotationPrintsHeadersAndAnEmptyTotal) {
    TQuoteReportData d = Quote(0);
    d.Contact.FreightCharges = 10;
    const TPageModel m = LayOutQuoteReport(d, TQuoteReportFormat::qfVelmar);
    ASSERT_EQ(m.Pages.size(), 1u);
    EXPECT_NE(Find(m.Pages[0], "Quotation"), nullptr);
    EXPECT_NE(Find(m.Pages[0], "SubTotal:"), nullptr);
    EXPECT_NE(Find(m.Pages[0], "$10.00"), nullptr);  // freight, and the total of nothing plus freight
    EXPECT_EQ(CountTexts(m, "$10.00"), 2);
    EXPECT_EQ(CountTexts(m, "$0.00"), 0);  // no goods total
}

// A Canadian-dollar quote prefixes money with CAN$ and groups thousands, so 1234.5 prints as
// CAN$1,234.50. The sheet's money format carries the same prefix in quotes.
TEST(QuoteLayout, MoneyInTheQuotationsCurrency) {
    TQuoteReportData d = Quote(1);
    d.Currency = ctCanada;
    d.Lines[0].Price = 1234.5;
    d.Lines[0].Extended = d.Lines[0].TotalCost = 1234.5;
    const TPageModel m = LayOutQuoteReport(d, TQuoteReportFormat::qfVelmar);
    EXPECT_EQ(CountTexts(m, "CAN$1,234.50"), 3);  // price, extended, total
    EXPECT_NE(Find(m.Pages[0], "Canadian Dollars"), nullptr);
    EXPECT_EQ(m.Sheet.MoneyFormat, "\"CAN$\"#,##0.00");
}

// With the flag already set, the layout throws EAbort instead of returning a model.
TEST(QuoteLayout, CancelStopsBetweenBands) {
    std::atomic<bool> cancel{true};
    EXPECT_THROW(LayOutQuoteReport(Quote(5), TQuoteReportFormat::qfVelmar, ReportFontMetrics(), &cancel), EAbort);
}

// Widths are measured with the same metrics, so the width of "alpha beta" fits exactly that text.
// A word wider than the line is cut into pieces that fit, and an empty text gives one empty line.
TEST(TextLayout, WrappingPlainText) {
    TFontMetrics& m = ReportFontMetrics();
    const TFontSpec f{"Arial", 10, false, false};
    const double w = m.TextWidth(f, "alpha beta");
    struct Case {
        const char* name;
        std::string text;
        double width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"fits", "alpha beta", w, {"alpha beta"}},
        {"breaks at the blank", "alpha beta gamma", w, {"alpha beta", "gamma"}},
        {"line ends kept", "alpha\r\nbeta\ngamma", 100, {"alpha", "beta", "gamma"}},
        {"empty line kept", "alpha\r\n\r\nbeta", 100, {"alpha", "", "beta"}},
        {"inner blanks kept", "P.O. No      Date:", 100, {"P.O. No      Date:"}},
        {"long word cut", "abcdefghijklmnop", m.TextWidth(f, "abcdef"), {"abcdef", "ghijkl", "mnop"}},
        {"empty text", "", 10, {""}},
    };
    for (const Case& c : cases) EXPECT_EQ(WrapText(c.text, f, c.width, m), c.lines) << c.name;
}

// The RTF sets the indents in twips with \li and \fi, chooses right alignment with \qr and
// justification with \qj, and gives sizes in half-points with \fs. The final \pard\par is an empty
// paragraph.
TEST(TextLayout, StyledParagraphs) {
    TFontMetrics& m = ReportFontMetrics();
    const TStyledText t = ReadRtf(
        "{\\rtf1\\pard\\li720\\fi-360\\fs16 One\\tab two\\par\\pard\\qr\\fs20 right\\par\\pard\\qj\\fs20 "
        "aaa bbb ccc ddd eee fff ggg hhh iii jjj kkk lll mmm nnn ooo ppp qqq rrr sss ttt uuu vvv www xxx yyy zzz "
        "aaa bbb ccc ddd eee fff ggg hhh\\par\\pard\\par}");
    const double width = 100;
    const std::vector<TLaidLine> lines = LayOutStyledText(t, width, m);
    ASSERT_GE(lines.size(), 5u);
    // First line indent: 720 - 360 twips; the tab goes to the next half inch.
    EXPECT_NEAR(lines[0].Items[0].X, 360 * kMmPerTwip, kTol);
    EXPECT_NEAR(lines[0].Items[1].X, kDefaultTabMm, kTol);
    // Right aligned: ends at the block's right edge.
    EXPECT_NEAR(lines[1].Items.back().X + lines[1].Items.back().W, width, kTol);
    // Justified: every line but the paragraph's last ends at the right edge.
    EXPECT_NEAR(lines[2].Items.back().X + lines[2].Items.back().W, width, 0.05);
    // The last line belongs to the empty paragraph, so lines.size() - 2 is the justified
    // paragraph's last line. That line ends more than 1 mm short of the edge.
    const TLaidLine& lastOfParagraph = lines[lines.size() - 2];
    EXPECT_LT(lastOfParagraph.Items.back().X + lastOfParagraph.Items.back().W, width - 1);
    // An empty paragraph still takes a line.
    EXPECT_TRUE(lines.back().Items.empty());
    EXPECT_GT(lines.back().Height, 0);
}
