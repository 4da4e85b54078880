/*
 * Checks how a site price update text becomes a header, sites with parts, and one quote line per
 * part. Each part line holds pipe-separated quantity, unit, root part, part number, description
 * and price. When a catalog is attached with SetDAVData, the parts are completed from it. Every
 * load replaces what an earlier one read and fires OnSPUPLoaded. The Catalog fixture sets the
 * global currency to US dollars and sets it back on destruction, so a test that switches currency
 * leaves no trace.
 */
#include "salesdata/SitePriceUpdate.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/TestHome.h"

using namespace ortello;

namespace {

// Catalog rows are read as part number, description, US price, a second price and product
// category, and the bracketed lines split them into sections. The currency test expects D1 at 90
// under ctEuroDollar, so the fourth column is that currency's price.
const char* const kCatalog =
    "PartNo|Desc|USPrice|Eureka|ProdCat\r\n"
    "captions\r\n"
    "[Antennas]\r\n"
    "D1|Dish one|100|90|Antennas\r\n"
    "[Cable]\r\n"
    "C1|Cable one|2.5|2.2|Cable\r\n"
    "ROOT7|Root part|50|45|Roots\r\n";

// Loads the catalog text into a fresh node's container. The current currency is global, so it is
// set to US dollars before loading and again on destruction.
struct Catalog {
    TLOMNodeData data;
    Catalog() {
        SetCurrentCurrency(ctUSDollar);
        data.Container().LoadCatalogText(kCatalog, "test catalog");
    }
    ~Catalog() { SetCurrentCurrency(ctUSDollar); }
};

// Puts the given numbered part lines under a single site section numbered 001, the first one the
// reader looks for.
std::string OneSite(const std::string& lines) { return "[Site 001 DAV]\r\nSiteName=North\r\n" + lines; }

// One part line, whether the catalog is attached, and the values expected on both the part and its
// quote line.
struct PartCase {
    const char* name;
    const char* line;
    bool withCatalog;
    int quantity;
    TUoM uom;
    const char* root;
    const char* partNo;
    const char* desc;
    double price;
    const char* prodCat;
};

// Without a root, the catalog's description, price and category replace the file's. With a root
// and a non-zero price, the file's description and price stay and only the category comes from the
// root, so "2|feet|ROOT7|C1|My cable|3.75" keeps 3.75 and gets Roots. A price of 0 brings in C1's
// "Cable one" at 2.5 and category Cable instead. Without the catalog, a field that does not
// convert keeps its default: quantity 0, unit feet, price 0.
const PartCase kPartCases[] = {
    {"completed by part number, letter case ignored", "3|each||d1||", true, 3, TUoM::each, "", "d1", "Dish one", 100,
     "Antennas"},
    {"no root: the catalog overrides the file", "2|feet||C1|My cable|3.75", true, 2, TUoM::feet, "", "C1",
     "Cable one", 2.5, "Cable"},
    {"root: description and price kept, category from the root", "2|feet|ROOT7|C1|My cable|3.75", true, 2,
     TUoM::feet, "ROOT7", "C1", "My cable", 3.75, "Roots"},
    {"root with price 0: both replaced", "2|feet|ROOT7|C1|My cable|0", true, 2, TUoM::feet, "ROOT7", "C1",
     "Cable one", 2.5, "Cable"},
    {"root only: becomes the part number", "5||ROOT7", true, 5, TUoM::feet, "ROOT7", "ROOT7", "Root part", 50,
     "Roots"},
    {"unknown part keeps the file's values", "1|meter||ZZ9|Custom bracket|12.5", true, 1, TUoM::meter, "", "ZZ9",
     "Custom bracket", 12.5, ""},
    {"unknown part without price costs 0", "4|each||ZZ9", true, 4, TUoM::each, "", "ZZ9", "", 0, ""},
    {"fields that do not convert are skipped", "x|yards||D1|Dish|abc", false, 0, TUoM::feet, "", "D1", "Dish", 0,
     ""},
    {"blanks around fields", " 4 | each |  | D1 ", false, 4, TUoM::each, "", "D1", "", 0, ""},
    {"without a catalog the parts stay as read", "3|each|ROOT7||Planned|7", false, 3, TUoM::each, "ROOT7", "",
     "Planned", 7, ""},
    {"more than six fields: the rest is ignored", "1|each||D1|Dish|9|extra|more", false, 1, TUoM::each, "", "D1",
     "Dish", 9, ""},
};

}  // namespace

TEST(SitePriceUpdate, PartLinesAreReadAndCompleted) {
    for (const PartCase& c : kPartCases) {
        SCOPED_TRACE(c.name);
        // A new catalog for each case, so every case starts from US dollars and an unchanged
        // catalog.
        Catalog catalog;
        TSPUPFile file;
        if (c.withCatalog) file.SetDAVData(&catalog.data);
        // Part keys are read from 1 upward, so the single line goes under key 1.
        file.LoadText(OneSite(std::string("1=") + c.line + "\r\n"));
        ASSERT_EQ(file.Sites().Count(), 1);
        ASSERT_EQ(file.Sites().Site(0)->Count(), 1);
        const TSPUPSitePart& p = *file.Sites().Site(0)->Part(0);
        EXPECT_EQ(p.Quantity(), c.quantity);
        EXPECT_EQ(p.UoM(), c.uom);
        EXPECT_EQ(p.RootPartNumber(), c.root);
        EXPECT_EQ(p.PartNo(), c.partNo);
        EXPECT_EQ(p.Desc(), c.desc);
        EXPECT_DOUBLE_EQ(p.Price(), c.price);
        EXPECT_EQ(p.ProdCatText(), c.prodCat);

        // Every part becomes one quote line with the same values.
        ASSERT_EQ(file.QuoteList().Count(), 1);
        const TLOMQuoteEntry& e = *file.QuoteList().Entry(0);
        EXPECT_EQ(e.Quantity(), c.quantity);
        EXPECT_EQ(e.PartNo(), c.partNo);
        EXPECT_EQ(e.Desc(), c.desc);
        EXPECT_DOUBLE_EQ(e.GetPrice(), c.price);
        EXPECT_EQ(e.RootPartNumber(), c.root);
        // A quote line without category shows the catalog's fallback.
        EXPECT_EQ(e.ProdCatText(), *c.prodCat ? c.prodCat : "Miscellaneous");
    }
}

TEST(SitePriceUpdate, SitesAndPartKeysEndAtTheFirstGap) {
    TSPUPFile file;
    // Sites are looked up by consecutive numbers from 001 and part keys by consecutive numbers
    // from 1, each stopping at the first gap. Key 4 of the first site follows a missing 3 and is
    // lost, the second site lacks key 1, and site 004 follows a missing 003.
    file.LoadText(
        "[Header]\r\nCompanyName=Harbor Relay Co\r\nApp=sitedesign\r\nFileName=C:\\plans\\harbor.sdp\r\n"
        "[Site 001 DAV]\r\nSiteName=North Ridge\r\nSiteNumber=NR-1\r\nShipToCity=Alder Falls\r\n"
        "ShipToStateProvince=OR\r\nShipToCountry=USA\r\n"
        "1=1|each||D1\r\n2=2|each||C1\r\n4=9|each||LOST\r\n"
        "[Site 002 DAV]\r\nSiteName=Bay Point\r\n2=1|each||NOT-READ\r\n"
        "[Site 004 DAV]\r\nSiteName=Never read\r\n1=1|each||D1\r\n");
    EXPECT_EQ(file.Header().Text(TSPUPHeader::hfCompanyName), "Harbor Relay Co");
    EXPECT_EQ(file.Header().App(), "sitedesign");
    EXPECT_EQ(file.Header().FileName(), "C:\\plans\\harbor.sdp");
    ASSERT_EQ(file.Sites().Count(), 2);
    const TSPUPSite& north = *file.Sites().Site(0);
    EXPECT_EQ(north.Text(TSPUPSite::sfSiteName), "North Ridge");
    EXPECT_EQ(north.Text(TSPUPSite::sfSiteNumber), "NR-1");
    EXPECT_EQ(north.Text(TSPUPSite::sfShipToCity), "Alder Falls");
    EXPECT_EQ(north.Text(TSPUPSite::sfShipToStateProvince), "OR");
    EXPECT_EQ(north.Text(TSPUPSite::sfShipToCountry), "USA");
    ASSERT_EQ(north.Count(), 2);
    EXPECT_EQ(north.Part(1)->PartNo(), "C1");
    // Key "1" is missing in the second site: it has no parts.
    EXPECT_EQ(file.Sites().Site(1)->Count(), 0);
    // Only D1 and C1 of the first site reach the quotation.
    EXPECT_EQ(file.QuoteList().Count(), 2);

    // A site whose section is missing ends the list even when later ones exist.
    file.LoadText("[Site 001 DAV]\r\n1=1|each||A\r\n[Site 003 DAV]\r\n1=1|each||B\r\n");
    ASSERT_EQ(file.Sites().Count(), 1);
    EXPECT_EQ(file.Sites().Site(0)->Part(0)->PartNo(), "A");
}

TEST(SitePriceUpdate, ALaterFileKeepsNothingOfAnEarlierOne) {
    TSPUPFile file;
    int loaded = 0;
    // The event fires after each load, with the file itself as sender.
    file.OnSPUPLoaded = [&](TObject* sender) {
        EXPECT_EQ(sender, &file);
        ++loaded;
    };
    file.LoadText("[Header]\r\nApp=sitedesign\r\nFileName=a.sdp\r\n[Site 001 DAV]\r\n1=1|each||D1\r\n");
    ASSERT_EQ(file.Header().App(), "sitedesign");
    // The second file names no application: its parts must not go to the first one's quotation.
    file.LoadText("[Header]\r\nAuthor=Someone\r\n[Site 001 DAV]\r\n1=2|each||C1\r\n");
    // Header fields absent from the second file are cleared, not kept from the first.
    EXPECT_EQ(file.Header().App(), "");
    EXPECT_EQ(file.Header().FileName(), "");
    ASSERT_EQ(file.QuoteList().Count(), 1);
    EXPECT_EQ(file.QuoteList().Entry(0)->PartNo(), "C1");
    // A missing file reads as an empty one.
    file.LoadFile(TTestHome("spup-missing").Path("none.dav"));
    EXPECT_EQ(file.Header().Text(TSPUPHeader::hfAuthor), "");
    EXPECT_EQ(file.Sites().Count(), 0);
    EXPECT_EQ(file.QuoteList().Count(), 0);
    // Two text loads and one missing file each fired the event once.
    EXPECT_EQ(loaded, 3);
}

TEST(SitePriceUpdate, PricesAreThoseOfTheCurrentCurrency) {
    Catalog catalog;
    // Switched after the catalog fixture exists, whose destructor sets US dollars again.
    SetCurrentCurrency(ctEuroDollar);
    TSPUPFile file;
    file.SetDAVData(&catalog.data);
    file.LoadText(OneSite("1=2|each||D1\r\n2=1|each||ZZ9|Bracket|12.5\r\n"));
    const TLOMQuoteList& q = file.QuoteList();
    EXPECT_EQ(q.CurrencyType(), ctEuroDollar);
    ASSERT_EQ(q.Count(), 2);
    EXPECT_DOUBLE_EQ(q.Entry(0)->GetPrice(), 90);
    EXPECT_DOUBLE_EQ(q.Entry(0)->GetIndexedPrice(ctEuroDollar), 90);
    EXPECT_DOUBLE_EQ(q.Entry(1)->GetPrice(), 12.5);
    // D1 takes the catalog's price of 90 for this currency, and the unknown part keeps its own
    // 12.5, so the total is 2 * 90 + 12.5 = 192.5.
    EXPECT_DOUBLE_EQ(q.Total(), 2 * 90 + 12.5);
}

TEST(SitePriceUpdate, FileOnDiskInWindows1252WithCrLf) {
    TTestHome home("spup-file");
    // The file is written with single-byte Windows-1252 characters and CR LF line ends.
    home.Write("plan.dav", "[Header]\r\nAuthor=J. M\xfcller\r\n[Site 001 DAV]\r\n1=1|each||D1|Dish 5.5\xb0|10\r\n");
    TSPUPFile file;
    file.LoadFile(home.Path("plan.dav"));
    // Reading converts those bytes to their UTF-8 encoding, in header values and part descriptions
    // alike.
    EXPECT_EQ(file.Header().Text(TSPUPHeader::hfAuthor), "J. M\xc3\xbcller");
    ASSERT_EQ(file.QuoteList().Count(), 1);
    EXPECT_EQ(file.QuoteList().Entry(0)->Desc(), "Dish 5.5\xc2\xb0");
}

TEST(SitePriceUpdate, ForgetsACatalogThatGoesAway) {
    TSPUPFile file;
    {
        Catalog catalog;
        file.SetDAVData(&catalog.data);
        EXPECT_EQ(file.DAVData(), &catalog.data);
    }
    // Destroying the node data clears the pointer the file held. The next load therefore completes
    // nothing, and the description stays empty as in the file.
    EXPECT_EQ(file.DAVData(), nullptr);
    file.LoadText(OneSite("1=1|each||D1\r\n"));
    EXPECT_EQ(file.QuoteList().Entry(0)->Desc(), "");
}

TEST(SitePriceUpdate, AssigningAPartCopiesQuantityAndUnit) {
    TSPUPSitePart a, b;
    a.ReadLine("7|meter|R1|P1|Desc|3");
    // Assign copies every field read from the line, quantity and unit included.
    b.Assign(&a);
    EXPECT_EQ(b.Quantity(), 7);
    EXPECT_EQ(b.UoM(), TUoM::meter);
    EXPECT_EQ(b.RootPartNumber(), "R1");
    EXPECT_EQ(b.PartNo(), "P1");
    EXPECT_DOUBLE_EQ(b.Price(), 3);
}
