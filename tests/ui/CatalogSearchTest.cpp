/*
 * Tests keyword search over catalog parts, the text columns the search scans, lookup by part
 * number, and price and discount texts. Each test builds a TUiTestCatalog from pipe-separated
 * catalog text. A TKeywordSearch walks the parts with the help of a TPartSearchIndex and appends
 * matches to a TPartRows list, which never lists the same caption twice. A TPartRefScope changes
 * which number each part displays for as long as the scope lives.
 */
#include "ui/CatalogSearch.h"

#include <gtest/gtest.h>

#include "tests/ui/UiTestCatalog.h"
#include "ui/PartTexts.h"

using namespace ortello;

namespace {

// Cases rely on these rows: LDR-1 and ldr-2 differ only in case; both carry CX-2 in the second
// field; CAB-9 leaves that field empty; and the degree-sign byte in ABC-7's description must be
// matched by a question mark.
const char* const kCatalog =
    "[Antennas]\r\n"
    "{Dishes}\r\n"
    "ABC-7|CX-1|2 ft dish, standard, HPBW 5.5\xB0, with pipe mount kit|543.32|733.48\r\n"
    "LDR-1|CX-2|Low dish reflector|100|135\r\n"
    "MD2S59|CX-3|2 ft dish 5925-6425 MHz, grey radome|600|810\r\n"
    "[Cable]\r\n"
    "ldr-2|CX-2|Foam cable, 1/2 in.|2.5|3.5\r\n"
    "AB|CX-5|Short cable, pipe mount|10|13.5\r\n"
    "CAB-9||Cable with [brackets] and {braces}|1|1\r\n";

std::vector<std::string> Captions(const TPartRows& rows) {
    std::vector<std::string> v;
    // GetPartNumber follows the active part reference, so inside a customer scope these are the
    // displayed numbers.
    for (TLOMEntry* e : rows.Entries()) v.push_back(e->GetPartNumber());
    return v;
}

std::vector<std::string> Search(TPartSearchIndex& index, TUiTestCatalog& cat, TPartRows& rows,
                                const TKeywordQuery& q) {
    // Run appends to rows without clearing it, so repeated calls on one list accumulate results.
    TKeywordSearch(index, cat.c.Parts(), q).Run(rows);
    return Captions(rows);
}

using Names = std::vector<std::string>;

}  // namespace

TEST(KeywordSearch, MatchesEitherPatternInCatalogOrder) {
    TUiTestCatalog cat(kCatalog);
    ASSERT_TRUE(cat.errors.empty());
    // A query holds a part-number pattern, a description pattern and a case flag. A part is listed
    // when either non-empty pattern matches it, and a question mark stands for any one character.
    struct Case {
        const char* name;
        TKeywordQuery query;
        Names expected;
    } cases[] = {
        {"both patterns empty adds nothing", {"", "", false}, {}},
        {"L?R without case", {"L?R", "", false}, {"LDR-1", "ldr-2"}},
        {"L?R with case", {"L?R", "", true}, {"LDR-1"}},
        {"description only", {"", "pipe mount", false}, {"ABC-7", "AB"}},
        {"either pattern, catalog order", {"md2", "foam", false}, {"MD2S59", "ldr-2"}},
        {"a part matching both is listed once", {"AB", "pipe", false}, {"ABC-7", "AB", "CAB-9"}},
        {"question mark over a degree sign", {"", "5.5?, with", false}, {"ABC-7"}},
        {"brackets fold into braces only one way", {"", "{BRACKETS}", false}, {"CAB-9"}},
        {"braces do not fold into brackets", {"", "[braces]", false}, {}},
    };
    for (const Case& c : cases) {
        // A fresh index and row list for each case keep earlier matches out of later expectations.
        TPartSearchIndex index;
        TPartRows rows;
        EXPECT_EQ(Search(index, cat, rows, c.query), c.expected) << c.name;
    }
}

TEST(KeywordSearch, AddingTheSameSearchTwiceListsEachPartOnce) {
    TUiTestCatalog cat(kCatalog);
    TPartSearchIndex index;
    TPartRows rows;
    const TKeywordQuery q{"L?R", "cable", false};
    const Names first = Search(index, cat, rows, q);
    // L?R matches LDR-1 and ldr-2 when case is ignored. "cable" matches the descriptions of ldr-2,
    // AB and CAB-9, and ldr-2 is listed only once.
    EXPECT_EQ(first, (Names{"LDR-1", "ldr-2", "AB", "CAB-9"}));
    EXPECT_EQ(Search(index, cat, rows, q), first);
    // A further search appends only what is new.
    EXPECT_EQ(Search(index, cat, rows, {"MD2", "", false}), (Names{"LDR-1", "ldr-2", "AB", "CAB-9", "MD2S59"}));
    // Caption lookup ignores case and returns -1 when no row has the caption.
    EXPECT_EQ(rows.IndexOfCaption("md2s59"), 4);
    EXPECT_EQ(rows.IndexOfCaption("nothing"), -1);
}

TEST(KeywordSearch, CaptionsAreTheDisplayedPartNumbers) {
    TUiTestCatalog cat(kCatalog);
    TPartSearchIndex index;
    TPartRows rows;
    // With the maker's numbers in effect, no part number contains CX-2.
    EXPECT_EQ(Search(index, cat, rows, {"CX-2", "", false}), Names{});
    {
        TPartRefScope customer(prCustomer);
        // LDR-1 and ldr-2 both show CX-2: the second is not listed again.
        EXPECT_EQ(Search(index, cat, rows, {"CX-2", "", false}), (Names{"CX-2"}));
        // The row belongs to the first part that showed CX-2, in catalog order.
        EXPECT_EQ(rows.Entry(0), cat.Find("LDR-1"));
        // Parts without a customer reference show their own number.
        rows.Clear();
        EXPECT_EQ(Search(index, cat, rows, {"CAB", "", false}), (Names{"CAB-9"}));
    }
    // Back to the maker's numbers: the list's captions follow.
    rows.RecomputeCaptions();
    EXPECT_EQ(rows.IndexOfCaption("CAB-9"), 0);
    EXPECT_EQ(Search(index, cat, rows, {"LDR", "", false}), (Names{"CAB-9", "LDR-1", "ldr-2"}));
}

TEST(KeywordSearch, StepsGiveTheSameResultAsOneRun) {
    TUiTestCatalog cat(kCatalog);
    for (int step : {1, 2, 4}) {
        TPartSearchIndex index;
        TPartRows rows;
        // "?B" matches ABC-7, AB and CAB-9, and "dish" matches ABC-7, LDR-1 and MD2S59. Their
        // union in catalog order is five parts out of six, whatever the step size.
        TKeywordSearch search(index, cat.c.Parts(), {"?B", "dish", false});
        int appended = 0;
        double progress = search.Progress();
        EXPECT_EQ(progress, 0.0);
        while (!search.Done()) {
            appended += search.Step(rows, step);
            // Step returns how many rows it appended, and progress must never go backwards between
            // steps.
            EXPECT_GE(search.Progress(), progress);
            progress = search.Progress();
        }
        EXPECT_EQ(progress, 1.0);
        // The position ends at the catalog's part count, six.
        EXPECT_EQ(search.Position(), 6);
        EXPECT_EQ(appended, 5) << step;
        EXPECT_EQ(Captions(rows), (Names{"ABC-7", "LDR-1", "MD2S59", "AB", "CAB-9"})) << step;
    }
}

// The column scan only narrows down where to look; it must agree with testing
// every record, whatever the slice boundaries.
TEST(PartTextColumn, ScanAgreesWithTestingEveryRecord) {
    std::string body = "[Node]\r\n";
    const char* descs[] = {"pipe mount kit",     "PIPE MOUNT",  "pipe  mount", "pi pe mount", "mount pipe",
                           "xpipe mountx",       "p",           "-",           "5.5\xB0, opt", "ABCABCABD",
                           "abcabcabd abcabcab", "[x]{y}",      "aaaaaaaaab",  "aaaaaaaaaa", "the end pipe",
                           "long text with a pattern at the very end, past thirty-two bytes: needle in haystack"};
    int n = 0;
    // Each record gets the number P followed by its index, an empty second field, the description
    // and a price of 1.
    for (const char* d : descs) body += "P" + std::to_string(n++) + "||" + d + "|1\r\n";
    TUiTestCatalog cat(body);
    ASSERT_EQ(cat.c.Parts().Count(), n);
    TPartTextColumn column;
    column.Build(cat.c.Parts(), TPartTextColumn::tkDescription);
    ASSERT_TRUE(column.IsCurrentFor(cat.c.Parts(), TPartTextColumn::tkDescription));
    const char* patterns[] = {"pipe mount", "PIPE", "p?pe", "??", "?", "mount", "5.5?,", "abcabd", "ABCAB?",
                              "{X}", "a?????????b", "aaaaaaaaab", "needle in haystack",
                              "with a pattern at the very end, past thirty-two bytes"};
    for (const char* p : patterns) {
        for (bool ignoreCase : {true, false}) {
            std::vector<int> expected;
            for (int i = 0; i < n; ++i)
                if (WildcardPos(column.Text(i), p, ignoreCase ? -1 : 1) > 0) expected.push_back(i);
            const TWildcardPattern pattern(p, ignoreCase);
            for (int slice : {1, 3, n}) {
                std::vector<int> hits;
                // Slices of 1, 3 and all records must each yield the reference list in record
                // order, so each Scan call must add to hits rather than replace them.
                for (int from = 0; from < n; from += slice) column.Scan(pattern, from, from + slice, hits);
                EXPECT_EQ(hits, expected) << p << " slice " << slice << (ignoreCase ? " folded" : "");
            }
        }
    }
}

TEST(PartTextColumn, PartNumbersFollowThePartReference) {
    TUiTestCatalog cat(kCatalog);
    TPartTextColumn column;
    column.Build(cat.c.Parts(), TPartTextColumn::tkDisplayedPartNumber);
    EXPECT_EQ(column.Text(1), "LDR-1");
    TPartRefScope customer(prCustomer);
    // A column built from the maker's numbers is no longer current once the customer reference
    // applies. The index builds one for the current reference, in which record 1 reads CX-2.
    EXPECT_FALSE(column.IsCurrentFor(cat.c.Parts(), TPartTextColumn::tkDisplayedPartNumber));
    TPartSearchIndex index;
    EXPECT_EQ(index.DisplayedPartNumbers(cat.c.Parts()).Text(1), "CX-2");
}

TEST(PartNumberSearch, ExactThenFirstDisplayedPrefix) {
    TUiTestCatalog cat(kCatalog);
    struct Case {
        const char* name;
        const char* text;
        const char* expected;  // PartNo, or null
    } cases[] = {
        {"an exact part number wins over an earlier prefix", "AB", "AB"},
        {"exact ignores case", "ab", "AB"},
        {"first in catalog order that begins with the text", "ld", "LDR-1"},
        {"prefix in any case", "LDR-", "LDR-1"},
        {"no part begins with it", "ZZ", nullptr},
        {"blank text finds nothing", "  ", nullptr},
    };
    for (const Case& c : cases) {
        TPartSearchIndex index;
        // Each case runs once without an index and once with one, and both runs must find the same
        // part.
        for (TPartSearchIndex* with : {static_cast<TPartSearchIndex*>(nullptr), &index}) {
            TLOMEntry* e = FindPartByNumber(cat.c.Parts(), c.text, with);
            if (!c.expected)
                EXPECT_EQ(e, nullptr) << c.name;
            else
                EXPECT_EQ(e, cat.Find(c.expected)) << c.name;
        }
    }
    TPartRefScope customer(prCustomer);
    // The prefix scan reads the displayed numbers; an exact hit still means the maker's number.
    TPartSearchIndex index;
    EXPECT_EQ(FindPartByNumber(cat.c.Parts(), "cx-3", &index), cat.Find("MD2S59"));
    EXPECT_EQ(FindPartByNumber(cat.c.Parts(), "cx-3"), cat.Find("MD2S59"));
    EXPECT_EQ(FindPartByNumber(cat.c.Parts(), "CAB", &index), cat.Find("CAB-9"));  // no cross reference
    // Under each of these three references, the displayed number and GetPartNumber agree for every
    // part.
    for (TPartRef ref : {prVelmar, prCustomer, prCustomer1}) {
        TPartRefScope scope(ref);
        for (int i = 0; i < cat.c.Parts().Count(); ++i)
            EXPECT_EQ(DisplayedPartNumber(*cat.c.Parts().Entry(i)), cat.c.Parts().Entry(i)->GetPartNumber());
    }
    EXPECT_EQ(FindPartByNumber(cat.c.Parts(), "MD2S59"), cat.Find("MD2S59"));
}

TEST(PartTexts, PercentIconsAndPrices) {
    // Worked values: a discount of 0.125 gives icon number 12 and index 15, which is the number
    // plus 3. Numbers 1 through 99 get an index. A number of 0 or 100 gets -1, and so does -0.1,
    // whose number truncates to -9.
    struct Case {
        double discount;
        int number, index;
    } cases[] = {
        {0.125, 12, 15}, {0, 0, -1}, {0.07, 7, 10}, {0.29, 29, 32}, {0.01, 1, 4},
        {0.99, 99, 102}, {0.005, 0, -1}, {1.0, 100, -1}, {-0.1, -9, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PercentIconNumber(c.discount), c.number) << c.discount;
        EXPECT_EQ(PercentIconIndex(c.discount), c.index) << c.discount;
    }
    EXPECT_EQ(PriceColumnCaption("Price in", ctUSDollar), "Price in US$");
    EXPECT_EQ(PriceColumnCaption("Price in", ctEuroDollar), "Price in Euros");
    TUiTestCatalog cat(kCatalog);
    TLOMEntry* e = cat.Find("LDR-1");
    EXPECT_EQ(PriceText(*e), "$100.00");
    e->SetDiscount(0.125);
    // A 12.5% discount takes $100 down to $87.50.
    EXPECT_EQ(PriceText(*e), "$87.50");
    SetCurrentCurrency(ctCanada);
    EXPECT_EQ(PriceText(*e), "CAN$118.13");
    // The currency is global, so it is set back to US dollars for the tests that follow.
    SetCurrentCurrency(ctUSDollar);
}
