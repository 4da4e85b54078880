/*
 * Checks how availability expressions are split into numbered groups of part numbers, what tokens
 * the string parser produces, and how a list of availability codes is resolved against obsolete
 * parts and a catalog. The in-memory fixture loads the three tables, links the codes to the
 * obsolete parts and the catalog, and only then calls ResolveCodes. Resolving sorts the codes,
 * parses both expressions, and fills in descriptions and prices. Later tests read the resolved
 * codes for captions, savings, copies, the obsolete-part HTML page and the explorer items, and
 * finally check that links are cleared when the linked component is deleted.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog/Availability.h"
#include "catalog/CatalogDatabase.h"

using namespace ortello;

namespace {

using Groups = std::vector<std::vector<std::string>>;

// Flattens a group list into one vector of part numbers per group, so whole results can be
// compared at once. It also checks that groups are numbered from 1 in list order: the group at
// index g must report Number g + 1.
Groups PartNumbers(const TGroupList& list) {
    Groups out;
    for (int g = 0; g < list.Count(); ++g) {
        EXPECT_EQ(list.Group(g)->Number(), g + 1);
        out.emplace_back();
        for (int e = 0; e < list.Group(g)->EntryCount(); ++e)
            out.back().emplace_back(list.Group(g)->Entry(e)->PartNo());
    }
    return out;
}

// The name becomes the test-name suffix, so it must be unique and usable as an identifier; text is
// fed to the parser; groups is the expected result of PartNumbers.
struct ExpressionCase {
    const char* name;
    const char* text;
    Groups groups;
};

// Parentheses open a new group, AND and OR are dropped in any letter case, and OR outside
// parentheses does not split. Words after a closing parenthesis join the group it opened: "A(B)C"
// gives {A} and {B, C}. Empty text gives no group, while operators alone still open one empty
// group.
const ExpressionCase kExpressions[] = {
    {"AlternativesInParentheses", "(A AND B) OR (C)", {{"A", "B"}, {"C"}}},
    {"PlainList", "X Y", {{"X", "Y"}}},
    {"AndWithoutParentheses", "A AND B", {{"A", "B"}}},
    {"OrWithoutParenthesesDoesNotSplit", "A OR B", {{"A", "B"}}},
    {"TwoParenthesisedAlternatives", "(X) (Y)", {{"X"}, {"Y"}}},
    {"LowerCaseOperators", "(a and b) or (c)", {{"a", "b"}, {"c"}}},
    {"WordsAfterClosingStayInGroup", "A(B)C", {{"A"}, {"B", "C"}}},
    {"TabsAndRunsOfBlanks", "\tA   B\t", {{"A", "B"}}},
    {"Empty", "", {}},
    {"OnlyOperators", "( AND ) OR", {{}}},
};

class Expression : public ::testing::TestWithParam<ExpressionCase> {};

TEST_P(Expression, Groups) {
    TGroupList list;
    TExpressionParser parser;
    // Each case parses into a fresh list, so groups left over from an earlier case cannot leak in.
    parser.ParseInto(list, GetParam().text);
    EXPECT_EQ(PartNumbers(list), GetParam().groups);
}

// The generator returns the case's own name, which gives readable test names in place of indices.
INSTANTIATE_TEST_SUITE_P(Availability, Expression, ::testing::ValuesIn(kExpressions),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Availability, TokensSkipBlanksAndKeepParentheses) {
    TStringParser p;
    std::vector<std::pair<int, std::string>> tokens;
    // Tokens are recorded as (kind, text) pairs in the order the parser reports them.
    p.OnToken = [&](const std::string& t, TTokenKind k) { tokens.emplace_back(k, t); };
    p.SetText(" (A1  OR B)");
    p.Parse();
    // Start and end tokens carry empty text, runs of blanks are skipped, parentheses come through
    // as separators, and OR is an ordinary word at this level.
    const std::vector<std::pair<int, std::string>> expected = {
        {tkStart, ""}, {tkSeparator, "("}, {tkWord, "A1"}, {tkWord, "OR"},
        {tkWord, "B"}, {tkSeparator, ")"}, {tkEnd, ""}};
    EXPECT_EQ(tokens, expected);
    EXPECT_EQ(p.LastChar(), ')');
}

// One parser is reused for two target lists, so any group it still holds from "(A)" would wrongly
// collect X and Y.
TEST(Availability, NewTargetStartsWithoutCurrentGroup) {
    // The group opened in one list must never receive the parts of the next text.
    TGroupList first, second;
    TExpressionParser parser;
    parser.ParseInto(first, "(A)");
    parser.ParseInto(second, "X Y");
    EXPECT_EQ(PartNumbers(first), (Groups{{"A"}}));
    EXPECT_EQ(PartNumbers(second), (Groups{{"X", "Y"}}));
}

// Obsolete parts, a catalog and availability codes, all in memory.
struct Fixture {
    // The second line of each table text is not a record: the codes text below yields exactly four
    // codes from its four later lines.
    TObsoleteParts obsolete;
    TLOMNodeData catalog;
    TAvailabilityCodes codes;

    // The currency is set first so that prices format with a dollar sign, as "$80.00" does in the
    // caption tests.
    Fixture() {
        SetCurrentCurrency(ctUSDollar);
        obsolete.Parts()->LoadRecordsFromText(
            "PartNo|Desc|Price\r\nPart|Description|Price\r\n"
            "A|Old A|60\r\nB|Old B|40\r\nC|Old C|120\r\nS|Old single|75\r\n",
            "Obsolete.dat");
        // The field list names the catalog's columns, so USPrice supplies the prices of X (50), Y
        // (30) and Z (120) under the node [New].
        TStringList fields{"PartNo", "Desc", "USPrice"};
        catalog.SetDAVFields(&fields);
        catalog.Container().LoadCatalogText(
            "PartNo|Desc|USPrice\r\nc\r\n[New]\r\nX|New X|50\r\nY|New Y|30\r\nZ|New Z|120\r\n", "M_dav.dat");
        // Each row covers one case. S has a replacement Q that is missing from the catalog, M is
        // missing from the obsolete parts, and B has an Ext_Notes text. The last row has two
        // alternatives on each side.
        codes.Codes()->LoadRecordsFromText(
            "PartNum|Avail_Code|Sub_Numbers|Ext_Notes|Int_Notes\r\n"
            "Obsolete|Code|Replacements|Notes|Internal\r\n"
            "S|O2|Q||missing replacement\r\n"
            "M|O3|X||missing obsolete part\r\n"
            "B|O4|Z|Kept for notes|\r\n"
            "(A AND B) OR (C)|O1|(X AND Y) OR (Z)||two alternatives\r\n",
            "Avl_Code.dat");
        // Both links must be set before ResolveCodes; without them the codes are only sorted, as
        // WithoutLinksCodesAreOnlySorted shows.
        codes.SetObsoleteParts(&obsolete);
        codes.SetDAVData(&catalog);
        codes.ResolveCodes();
    }
    // Indexes are positions after the sort that ResolveCodes performs, not the order of the rows
    // in the text.
    TAvailabilityCode& Code(int i) { return *codes.Codes()->Code(i); }
};

TEST(Availability, ResolveSortsParsesAndResolves) {
    Fixture f;
    ASSERT_EQ(f.codes.Codes()->Count(), 4);
    // Sorted by the expression text; then PartNum becomes the first obsolete part.
    const char* partNums[] = {"A", "B", "M", "S"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(f.Code(i).PartNum(), partNums[i]);

    TAvailabilityCode& two = f.Code(0);
    EXPECT_EQ(PartNumbers(two.ObsoleteGroups()), (Groups{{"A", "B"}, {"C"}}));
    EXPECT_EQ(PartNumbers(two.ReplacementGroups()), (Groups{{"X", "Y"}, {"Z"}}));
    EXPECT_TRUE(two.ObsoleteResolved());
    EXPECT_TRUE(two.ReplacementsResolved());
    EXPECT_EQ(two.ObsoleteGroups().Group(0)->Entry(1)->Desc(), "Old B");
    EXPECT_EQ(two.ReplacementGroups().Group(1)->Entry(0)->Desc(), "New Z");
    // 100 matches the first obsolete group: A at 60 plus B at 40.
    EXPECT_DOUBLE_EQ(two.BasePrice(), 100);

    // Ext_Notes describes the first obsolete part even though the file has a description.
    EXPECT_EQ(f.Code(1).ObsoleteGroups().FirstEntry()->Desc(), "Kept for notes");
    EXPECT_TRUE(f.Code(1).ObsoleteResolved());

    // An unknown obsolete part: unresolved, described by its single replacement.
    TAvailabilityCode& m = f.Code(2);
    EXPECT_FALSE(m.ObsoleteResolved());
    EXPECT_TRUE(m.ReplacementsResolved());
    // M has no obsolete record, so its only entry takes the description of its single replacement,
    // X.
    EXPECT_EQ(m.ObsoleteGroups().FirstEntry()->Desc(), "New X");

    // A replacement missing from the catalog keeps its number, no description, no price.
    TAvailabilityCode& s = f.Code(3);
    EXPECT_TRUE(s.ObsoleteResolved());
    EXPECT_FALSE(s.ReplacementsResolved());
    EXPECT_EQ(s.ReplacementGroups().FirstEntry()->PartNo(), "Q");
    EXPECT_EQ(s.ReplacementGroups().FirstEntry()->Desc(), "");
    EXPECT_DOUBLE_EQ(s.ReplacementGroups().Group(0)->Price(), 0);
    // Cheaper only because it has no price: no saving is claimed.
    EXPECT_EQ(s.GroupCaption(*s.ReplacementGroups().Group(0), true), "Option 1");

    // Resolving again rebuilds the same groups from the original expression.
    f.codes.ResolveCodes();
    EXPECT_EQ(PartNumbers(f.Code(0).ObsoleteGroups()), (Groups{{"A", "B"}, {"C"}}));
    EXPECT_EQ(f.Code(0).PartNum(), "A");
}

TEST(Availability, WithoutLinksCodesAreOnlySorted) {
    TAvailabilityCodes codes;
    // Without links, "(A)" still sorts before "b" and "c", but nothing is parsed: it has no groups
    // and stays unresolved.
    codes.Codes()->LoadRecordsFromText("PartNum|Avail_Code\r\nc|c\r\nb|1\r\n(A)|2\r\n", "Avl_Code.dat");
    codes.ResolveCodes();
    EXPECT_EQ(codes.Codes()->Code(0)->PartNum(), "(A)");
    EXPECT_EQ(codes.Codes()->Code(0)->ObsoleteGroups().Count(), 0);
    EXPECT_FALSE(codes.Codes()->Code(0)->ObsoleteResolved());
}

TEST(Availability, CaptionsAndPrices) {
    Fixture f;
    TAvailabilityCode& two = f.Code(0);
    const TGroup& cheaper = *two.ReplacementGroups().Group(0);  // 80 against 100
    const TGroup& dearer = *two.ReplacementGroups().Group(1);   // 120
    // The saving is 100 - 80 = 20, where 80 is X at 50 plus Y at 30; it appears only when the
    // second argument is true.
    EXPECT_EQ(two.GroupCaption(cheaper, true), "Option 1 - Represents savings of  $20.00");
    EXPECT_EQ(two.GroupCaption(cheaper, false), "Option 1");
    EXPECT_EQ(two.GroupCaption(dearer, true), "Option 2");
    EXPECT_EQ(cheaper.PriceText(), "$80.00");

    // The new group is appended after the two parsed ones, so it becomes number 3.
    TGroup* none = two.ReplacementGroups().AddGroup(TNoneGroup::StaticClass());
    EXPECT_EQ(none->Number(), 3);
    EXPECT_EQ(none->Caption(), "Do Nothing");
    EXPECT_EQ(two.GroupCaption(*none, true), "Option 3");  // costs nothing, yet no saving is claimed
    // The Do Nothing group formats its price without a currency sign, unlike "$80.00" above.
    EXPECT_EQ(none->PriceText(), "0.00");

    // Copies keep class, number, state and entries.
    none->SetSelectionState(1);
    TAvailabilityCode copy;
    // Assign must keep the dynamic class of each group, here TNoneGroup, together with its
    // selection state, entries and prices.
    copy.Assign(&two);
    ASSERT_EQ(copy.ReplacementGroups().Count(), 3);
    EXPECT_NE(dynamic_cast<TNoneGroup*>(copy.ReplacementGroups().Group(2)), nullptr);
    EXPECT_EQ(copy.ReplacementGroups().Group(2)->SelectionState(), 1);
    EXPECT_EQ(PartNumbers(copy.ObsoleteGroups()), (Groups{{"A", "B"}, {"C"}}));
    EXPECT_DOUBLE_EQ(copy.ReplacementGroups().Group(0)->Price(), 80);
}

// Renders the page into a string list and returns its lines as a vector for comparison.
std::vector<std::string> Page(const TAvailabilityCode& code) {
    TStringList lines;
    ObsoletePageHTML(code, lines);
    return lines.ToVector();
}

TEST(Availability, PageOfTwoAlternatives) {
    Fixture f;
    // Adds one table row with cells for part number, description and price.
    auto row = [](std::vector<std::string>& v, const char* no, const char* desc, const char* price) {
        v.insert(v.end(), {"<tr>", "<td>", no, "</td>", "<td>", desc, "</td>", "<td>", price, "</td>", "</tr>"});
    };
    std::vector<std::string> e = {"<body>", "<Center>", "<table border >", "<tr>",
                                  "<td colspan=3><center><b>OBSOLETE PART(s)</b></center></td>", "</tr>", "<tr>",
                                  "<td>"};
    auto table = [&](const char* no, const char* desc, const char* price) {
        e.push_back("<table border >");
        row(e, no, desc, price);
        e.push_back("</table>");
    };
    // On the obsolete side each part gets its own table. An AND banner separates parts of the same
    // group, and nothing separates alternatives.
    table("A", "Old A", "$60.00");
    e.push_back("<BR><center><b>AND</b></center><BR>");
    table("B", "Old B", "$40.00");
    table("C", "Old C", "$120.00");
    e.insert(e.end(), {"</td>", "</table>",
                       "<BR><FONT color = \"#0000FF\"><center><b>REPLACED WITH</b></center></FONT><BR>",
                       "<table border >", "<tr>", "<td colspan=3><center><b>REPLACEMENT PART(s)</b></center></td>",
                       "</tr>", "<tr>", "<td>", "<table border >"});
    // On the replacement side one table holds a whole group, with blue AND rows between parts and
    // an OR banner between groups.
    row(e, "X", "New X", "$50.00");
    e.insert(e.end(),
             {"<tr>", "<td colspan=3><FONT color = \"#0000FF\"><center><b>AND</b></center></FONT></TD>", "</tr>"});
    row(e, "Y", "New Y", "$30.00");
    e.insert(e.end(), {"</table>", "<BR><center><b>OR</b></center><BR>", "<table border >"});
    row(e, "Z", "New Z", "$120.00");
    e.insert(e.end(), {"</table>", "</td>", "</table>", "</Center>"});
    EXPECT_EQ(Page(f.Code(0)), e);
}

TEST(Availability, PageWithoutReplacementsAndWithMissingOne) {
    Fixture f;
    TAvailabilityCode lone;
    lone.SetPartNum("S");
    lone.SetExt_Notes("Described by the notes");
    // The code is built by hand and never resolved, so Ext_Notes supplies the description and the
    // price shows as $0.00. With no replacement groups, no REPLACED WITH section follows.
    lone.ObsoleteGroups().AddGroup()->AddEntry("S");
    const std::vector<std::string> expected = {
        "<body>", "<Center>", "<table border >", "<tr>",
        "<td colspan=3><center><b>OBSOLETE PART(s)</b></center></td>", "</tr>", "<tr>", "<td>",
        "<table border >", "<tr>", "<td>", "S", "</td>", "<td>", "Described by the notes", "</td>", "<td>",
        "$0.00", "</td>", "</tr>", "</table>", "</td>", "</table>", "</Center>"};
    EXPECT_EQ(Page(lone), expected);

    // The replacement missing from the catalog is listed with an empty description and no price.
    const std::vector<std::string> missing = Page(f.Code(3));
    const std::vector<std::string> expectedTail = {"<td>", "<table border >", "<tr>", "<td>", "Q", "</td>",
                                                   "<td>", "", "</td>", "<td>", "$0.00", "</td>", "</tr>",
                                                   "</table>", "</td>", "</table>", "</Center>"};
    ASSERT_GE(missing.size(), expectedTail.size());
    // Only the end of the page is compared, because the obsolete part of S was covered above.
    EXPECT_EQ(std::vector<std::string>(missing.end() - static_cast<long>(expectedTail.size()), missing.end()),
              expectedTail);
}

TEST(Availability, ExplorerItemsAndLookups) {
    Fixture f;
    // There is one item per obsolete part, code after code, so B appears twice: once from the
    // two-alternative code and once from its own code, described by its notes.
    const std::vector<TObsoleteExplorerItem> items = ObsoleteExplorerItems(*f.codes.Codes());
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"A", "Old A"}, {"B", "Old B"}, {"C", "Old C"}, {"B", "Kept for notes"}, {"M", "New X"}, {"S", "Old single"}};
    ASSERT_EQ(items.size(), expected.size());
    for (size_t i = 0; i < items.size(); ++i)
        EXPECT_EQ(std::make_pair(items[i].PartNo, items[i].Desc), expected[i]) << i;
    EXPECT_EQ(items[0].Code, &f.Code(0));
    EXPECT_EQ(items[4].Code, &f.Code(2));
    // Lookup ignores letter case ("m" finds M) and returns -1 for a number that no item carries.
    EXPECT_EQ(FindExplorerItem(items, "m"), 4);
    EXPECT_EQ(FindExplorerItem(items, "Q"), -1);
    // Any obsolete part of a code's groups finds that code, not only its PartNum, and letter case
    // is ignored.
    EXPECT_EQ(FindCodeForPart(*f.codes.Codes(), "c"), &f.Code(0));
    EXPECT_EQ(FindCodeForPart(*f.codes.Codes(), "Z"), nullptr);  // a replacement, not an obsolete part
}

TEST(Availability, LinksAreClearedWhenTheirComponentGoes) {
    TComponent owner;
    // Both components belong to owner, and deleting the obsolete parts must clear the codes'
    // pointer to them.
    auto* codes = new TAvailabilityCodes(&owner);
    auto* obsolete = new TObsoleteParts(&owner);
    codes->SetObsoleteParts(obsolete);
    delete obsolete;
    EXPECT_EQ(codes->ObsoleteParts(), nullptr);
    codes->ResolveCodes();  // no link: sorts only, does not touch freed memory
}

}  // namespace
