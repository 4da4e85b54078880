/*
 * Checks how news pages are parsed into entries. AddressText and TitleText scan a single line for
 * a link and its title. BuildNewsList turns a press-release page and a home page into a list whose
 * entry 0 is the spotlight and whose later entries are headlines. PageLines splits text on any
 * line ending, and HeadlineEntry maps a headline row to its list index. Each test builds page text
 * in memory, from the Headline helper or literal markup, and compares the parsed titles and
 * addresses, which are resolved against kServer.
 */
#include "online/NewsPage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ortello;

namespace {

constexpr const char* kServer = "https://www.velmar.example";
constexpr const char* kPress = "https://www.velmar.example/whatsnew/pressreleases/";

// Builds one list-item line that links to an English release (langid=1). For id 4, unquoted, it
// gives <li><a HREF=viewpressrelease.asp?id=4&langid=1>title</a></li>. With quoted set, the
// address is wrapped in double quotes, which moves where the address scan stops and so where the
// title scan starts.
std::string Headline(int id, const std::string& title, bool quoted = false) {
    const std::string link = "viewpressrelease.asp?id=" + std::to_string(id) + "&langid=1";
    return "<li><a HREF=" + (quoted ? "\"" + link + "\"" : link) + ">" + title + "</a></li>";
}

}  // namespace

TEST(NewsPage, ScanningRulesForAddressesAndTitles) {
    struct Case {
        const char* name;
        std::string line;
        std::string address;
        std::string title;  // from just after where the address scan stopped
    };
    // Each case passes the end position reported by AddressText, plus one, to TitleText. In the
    // quoted case the scan stops on the closing quote, so the title begins with the tag's '>'. An
    // address or title that runs to the end of the line comes back one character short.
    const Case cases[] = {
        {"unquoted address ends at the tag", "<a HREF=story.asp?id=1>Title</a>", "story.asp?id=1", "Title"},
        {"quoted address ends at its closing quote", "<a HREF=\"x.asp\">T</a>", "x.asp", ">T"},
        {"only the first HREF counts", "<a HREF=a.asp>A</a><a HREF=b.asp>B</a>", "a.asp", "A"},
        {"the last character is never taken", "<a HREF=abc", "ab", ""},
        {"a title running to the end of the line loses its last character", "<a HREF=x>Headline", "x",
         "Headlin"},
        {"nothing after HREF=", "HREF=", "", ""},
    };
    for (const Case& c : cases) {
        size_t end = 0;
        EXPECT_EQ(AddressText(c.line, end), c.address) << c.name;
        // This is an ASSERT rather than an EXPECT because end + 1 on npos wraps to 0, and
        // TitleText would then scan from the start of the line.
        ASSERT_NE(end, std::string::npos) << c.name;
        EXPECT_EQ(TitleText(c.line, end + 1), c.title) << c.name;
    }
    size_t end = 0;
    // The search for HREF= is case-sensitive. A lowercase href gives an empty address and sets end
    // to npos.
    EXPECT_EQ(AddressText("<a href=lower.asp>x</a>", end), "");
    EXPECT_EQ(end, std::string::npos);
}

TEST(NewsPage, HeadlinesTakeTheFirstNineEnglishLinks) {
    std::string page = "<html>\r\n" + Headline(1, "First", true) + "\r\n" +
                       "<li><a HREF=viewpressrelease.asp?id=2&langid=2>Zweite</a></li>\r\n" +  // not English
                       "<li><a HREF=other.asp?id=3&langid=1>Not a release</a></li>\n";
    for (int id = 4; id <= 14; ++id) page += Headline(id, "Story " + std::to_string(id)) + "\n";
    // The empty home page still produces a spotlight entry at index 0, so headlines start at index
    // 1. The German release and the non-release link are skipped. That leaves First followed by
    // Story 4 onward, and only nine are kept: First plus Story 4 to Story 11.
    const TNewsList news = BuildNewsList(page, "", kServer);
    ASSERT_EQ(news.size(), 10u);  // the spotlight and nine headlines
    // A quoted address: the title starts after the tag, not with the '>' closing it.
    EXPECT_EQ(news[1], (TNewsEntry{"First", std::string(kPress) + "viewpressrelease.asp?id=1&langid=1"}));
    EXPECT_EQ(news[2], (TNewsEntry{"Story 4", std::string(kPress) + "viewpressrelease.asp?id=4&langid=1"}));
    EXPECT_EQ(news[9].Title, "Story 11");
}

TEST(NewsPage, SpotlightBlocks) {
    struct Case {
        const char* name;
        std::string page;
        TNewsEntry expected;
    };
    const std::string start = "<!-- SpotLight -->", end = "<!-- End SpotLight -->";
    const Case cases[] = {
        {"relative address gets the server in front",
         start + "\r\n<font color=\"red\">New dishes</font>\r\n<a HREF=\"/products/dish.asp\">more</a>\r\n" + end,
         {"New dishes", std::string(kServer) + "/products/dish.asp"}},
        {"a relative address without a leading slash is joined with one",
         start + "\n<a HREF=story.asp>x</a>\n" + end, {"", std::string(kServer) + "/story.asp"}},
        {"absolute http address unchanged",
         start + "\n<font color=\"red\">Fair</font>\n<a HREF=\"http://fair.velmar.example/\">x</a>\n" + end,
         {"Fair", "http://fair.velmar.example/"}},
        {"absolute https address unchanged",
         start + "\n<a HREF=\"https://shop.velmar.example/uhp\">x</a>\n" + end, {"", "https://shop.velmar.example/uhp"}},
        {"lines outside the blocks do not count; several blocks are gathered",
         "<font color=\"red\">Outside</font>\n" + start + "\n<font color=\"red\">One</font>\n" + end +
             "\n<font color=\"red\">Between</font>\n" + start + "\n<font color=\"red\">, two</font>\n" + end,
         {"One, two", ""}},
        {"the end marker line is not part of the block",
         start + "\n<font color=\"red\">Kept</font>\n" + end + "<font color=\"red\">Dropped</font>\n", {"Kept", ""}},
        {"no markers: an empty spotlight", "<font color=\"red\">Loose</font>\n<a HREF=x.asp>x</a>\n", {"", ""}},
        {"a block without its end runs to the end of the page", start + "\n<font color=\"red\">Open</font>\n",
         {"Open", ""}},
    };
    for (const Case& c : cases) {
        // With an empty press-release page, the only entry is the spotlight. Its fields stay empty
        // when the page has no marked block.
        const TNewsList news = BuildNewsList("", c.page, kServer);
        ASSERT_EQ(news.size(), 1u) << c.name;
        EXPECT_EQ(news[0], c.expected) << c.name;
    }
}

// Headline 1 ends with a lone CR, headline 2 with LF followed by an empty CRLF line, and headline
// 3 with no line ending at all. All three are still found, and the Windows-1252 title comes back
// converted to UTF-8.
TEST(NewsPage, PagesInWindows1252AndEveryLineEnding) {
    // "Caf\xe9" is not UTF-8: the page is read as Windows-1252.
    const std::string page = Headline(1, "Caf\xe9 opening") + "\r" + Headline(2, "Second") + "\n\r\n" +
                             Headline(3, "Third");
    const TNewsList news = BuildNewsList(page, "", kServer);
    ASSERT_EQ(news.size(), 4u);
    EXPECT_EQ(news[1].Title, "Caf\xc3\xa9 opening");
    EXPECT_EQ(news[2].Title, "Second");
    EXPECT_EQ(news[3].Title, "Third");
    // Each CRLF, lone CR or lone LF counts as exactly one break, so a CRLF does not yield an empty
    // line between a and b.
    EXPECT_EQ(PageLines("a\r\nb\rc\nd"), (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST(NewsPage, HeadlineLinesMapToEntries) {
    // Row r of the headline list maps to entry r + 1, because entry 0 is the spotlight. This list
    // holds two headlines, so row 2 and row -1 have no entry and give -1.
    const TNewsList news = {{"spot", "s"}, {"one", "1"}, {"two", "2"}};
    EXPECT_EQ(HeadlineEntry(news, 0), 1);
    EXPECT_EQ(HeadlineEntry(news, 1), 2);
    EXPECT_EQ(HeadlineEntry(news, 2), -1);  // below the last headline
    EXPECT_EQ(HeadlineEntry(news, -1), -1);
}
