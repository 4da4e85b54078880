/*
 * Tests the catalog loader and the objects it builds. The loader takes pipe-separated catalog text
 * (a header naming the columns, a caption line, then node markers and part lines) and fills a
 * TLOMNoLoadContainer with a node tree and a master part list. The tests cover the tree shape,
 * error reports, price parsing, line endings, progress, case-blind indexes, prices and discounts,
 * document and graphic lookups, and a reference reading of each line through the column editors.
 * The Catalog helper sets the host's field list, file name and callbacks before loading, and calls
 * BuildPaths after loading so that dotted-path lookups work.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "catalog/CatalogDatabase.h"
#include "catalog/CatalogTree.h"
#include "library/DataLocations.h"
#include "library/PartRecords.h"
#include "library/Text.h"
#include "tests/TestHome.h"

using namespace ortello;

namespace {

// A container loaded from catalog text, with the data module's columns.
struct Catalog {
    // Loaded once, in the constructor; each test then queries it through Find and Node.
    TLOMNoLoadContainer c;
    // The host holds only the address of this list, so it is kept in the same object as the
    // container.
    TStringList fields;
    // Every message given to LoadError, in the order it was raised.
    std::vector<std::string> errors;
    // Each (n, t) pair from OnProgress; the progress test reads them as bytes read so far and
    // total bytes.
    std::vector<std::pair<int, int>> progress;

    explicit Catalog(const std::string& body, const std::string& header = kHeader) {
        for (const std::string& f : DefaultDAVFields()) fields.Add(f);
        c.Host().DAVFields = &fields;
        c.Host().FileName = "M_dav.dat";
        // Both callbacks capture this, so a copy of a Catalog would still report into the
        // original's vectors.
        c.Host().LoadError = [this](const std::string& m) { errors.push_back(m); };
        c.OnProgress = [this](int n, int t) { progress.emplace_back(n, t); };
        c.LoadCatalogText(header + "\r\nCaptions\r\n" + body, "/x/M_dav.dat");
        // Paths are built only here, after loading; FindNodeByPath relies on them.
        c.BuildPaths();
    }
    // Gives nullptr where the list reports -1, so tests can compare directly; the part list's
    // lookup ignores case.
    TLOMEntry* Find(std::string_view partNo) {
        const int i = c.Parts().FindByPartNo(partNo);
        return i < 0 ? nullptr : c.Parts().Entry(i);
    }
    TLOMBaseNode* Node(std::string_view path) {
        const int i = c.FindNodeByPath(path);
        return i < 0 ? nullptr : c.Node(i);
    }
    // Values fill columns by position in this header: for example, the third value is USPrice and
    // the ninth is Cancel_ME.
    static inline const std::string kHeader = "PartNo|Desc|USPrice|Cancel|Can_price|DiscGrps|ProdCat|XRef|Cancel_ME";
};

}  // namespace

// Each marker pair sets a level: [ ] is 1, { } is 2, ~ ~ is 3, # # is 4, ` ` is 5 and ^ ^ is 6;
// text after the closing marker is dropped.
TEST(CatalogFile, NodeMarkersBuildTheTree) {
    Catalog cat(
        "ORPHAN|before any node|1\r\n"
        "[Antennas]\r\n"
        "{Dishes}\r\n"
        "~6 GHz~ignored text\r\n"
        "#Standard#\r\n"
        "`2 ft`\r\n"
        "^Single^\r\n"
        "D1|Dish one|100\r\n"
        "; a comment\r\n"
        " leading blank is a comment too\r\n"
        "\r\n"
        "\t\r\n"
        "[Unclosed\r\n"
        "N1|no description||\r\n"
        "N2||5\r\n"
        "{Cable}\r\n"
        "C1|Cable one|2.5|3.5|99|B2||X-1|4.25\r\n");
    // Comments, blank lines, a lone tab and the unclosed bracket all pass without any report.
    EXPECT_TRUE(cat.errors.empty());
    // Eight nodes: the six levels under Antennas, then " Unclosed" and Cable.
    ASSERT_EQ(cat.c.Count(), 8);
    TLOMBaseNode* single = cat.Node("Antennas.Dishes.6 GHz.Standard.2 ft.Single");
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(single->Level(), 6);
    ASSERT_EQ(single->Parts().Count(), 1);
    EXPECT_EQ(cat.Node("antennas.dishes"), nullptr);  // paths match in the stored case only
    // Unlike paths, names are matched ignoring case; Standard is the fourth node created, at index
    // 3.
    EXPECT_EQ(cat.c.FindNodeByName("STANDARD"), 3);
    // Without its closing bracket the name is the whole line, first character blanked.
    TLOMBaseNode* unclosed = cat.c.Node(6);
    EXPECT_EQ(unclosed->NodeName(), " Unclosed");
    EXPECT_EQ(unclosed->Parent(), nullptr);
    // Only Antennas and " Unclosed" hang from the root, because Cable attaches beneath "
    // Unclosed".
    EXPECT_EQ(cat.c.Root().Children().Count(), 2);
    // Part lines before any node and without a description add nothing; a level-2
    // marker attaches to the last level-1 node.
    EXPECT_EQ(cat.Find("ORPHAN"), nullptr);
    EXPECT_EQ(cat.Find("N2"), nullptr);
    // N1 has an empty price but a description, so it is kept.
    ASSERT_NE(cat.Find("n1"), nullptr);
    EXPECT_EQ(cat.Find("N1")->Parent(), unclosed);
    TLOMBaseNode* cable = cat.Node(" Unclosed.Cable");
    ASSERT_NE(cable, nullptr);
    TLOMEntry* c1 = cat.Find("c1");
    ASSERT_NE(c1, nullptr);
    EXPECT_EQ(c1->Parent(), cable);
    // Of the line's values 2.5, 3.5, 99 and 4.25, the Canada list price is 3.5 from Cancel, and 99
    // from Can_price is not used.
    EXPECT_EQ(c1->GetIndexedPrice(ctCanada), 3.5);  // Can_price is not a column we read
    EXPECT_EQ(c1->GetMeasurePrice(ctCanada), 4.25);
    // The line gives no DefaultPartNo, so the part number is returned.
    EXPECT_EQ(c1->DefaultPartNo(), "C1");
    // An empty ProdCat reads back as "Miscellaneous".
    EXPECT_EQ(c1->ProdCatText(), "Miscellaneous");
    EXPECT_EQ(c1->MasterPosition(), cat.c.Parts().FindByPartNo("C1"));
}

TEST(CatalogFile, FaultyLinesAreReportedAndSkipped) {
    std::string body = "[A]\r\n";
    for (int i = 0; i < 4; ++i) body += "P" + std::to_string(i) + "|part|1\r\n";
    body += "BAD|part|1,5\r\n";    // line 7
    body += "GOOD|part|2\r\n";
    body += "{B}\r\n";
    body += "~C~\r\n";
    body += "`Too deep`\r\n";      // line 11: no level-4 node yet
    body += "LOST|under a skipped node|1\r\n";
    // The extra Weight column raises no report of its own: only the two bad lines are reported.
    Catalog cat(body, Catalog::kHeader + "|Weight");
    ASSERT_EQ(cat.errors.size(), 2u);
    EXPECT_EQ(cat.errors[0], "Invalid Field Value \"USPrice\" = \"1,5\" in File M_dav.dat at line 7");
    EXPECT_EQ(cat.errors[1], "Node \"Too deep\" has no parent node in File M_dav.dat at line 11");
    EXPECT_EQ(cat.Find("BAD"), nullptr);
    ASSERT_NE(cat.Find("GOOD"), nullptr);
    // LOST is dropped without a message, because the node it would hang from was refused.
    EXPECT_EQ(cat.Find("LOST"), nullptr);
    // P0 to P3 and GOOD make five.
    EXPECT_EQ(cat.c.Parts().Count(), 5);
}

TEST(CatalogFile, PricesBeyondTheFloatRangeAreRefused) {
    const std::string longNumber(400, '9');
    // Each value is past the double range, including the 400-digit run of nines.
    for (const std::string& price : {std::string("1e309"), std::string("-1e400"), longNumber}) {
        Catalog cat("[A]\r\nBIG|part|" + price + "\r\nGOOD|part|2\r\n");
        ASSERT_EQ(cat.errors.size(), 1u) << price;
        EXPECT_EQ(cat.errors[0], "Invalid Field Value \"USPrice\" = \"" + price + "\" in File M_dav.dat at line 3");
        EXPECT_EQ(cat.Find("BIG"), nullptr);
        EXPECT_NE(cat.Find("GOOD"), nullptr);
    }
    // Too small to tell from zero is zero, as before.
    Catalog tiny("[A]\r\nTINY|part|1e-400\r\n");
    EXPECT_TRUE(tiny.errors.empty());
    ASSERT_NE(tiny.Find("TINY"), nullptr);
    // An underflowing value is read as zero, with no error.
    EXPECT_EQ(tiny.Find("TINY")->USPrice(), 0);
}

TEST(CatalogFile, LinesEndAtCrLfLfOrCr) {
    for (const char* eol : {"\r\n", "\n", "\r"}) {
        const std::string e = eol;
        TLOMNoLoadContainer c;
        TStringList fields{"PartNo", "Desc", "USPrice"};
        c.Host().DAVFields = &fields;
        // A blank line sits between P1 and {B}, and the last line has no terminator but is still
        // read.
        c.LoadCatalogText("PartNo|Desc|USPrice" + e + "captions" + e + "[A]" + e + "P1|one|1" + e + e + "{B}" + e +
                              "P2|two|2",
                          "f");
        c.BuildPaths();
        // The message prints both terminator bytes; for a one-character ending the second is the
        // string's terminating zero.
        EXPECT_EQ(c.Count(), 2) << int(eol[0]) << int(eol[1]);
        ASSERT_EQ(c.Parts().Count(), 2);
        EXPECT_EQ(c.Parts().Entry(1)->PartNo(), "P2");
        EXPECT_EQ(c.Node(1)->Path(), "A.B");
    }
}

TEST(CatalogFile, HeaderFieldWithoutPropertyIsReportedAndLoadingGoesOn) {
    TLOMNoLoadContainer c;
    // Weight is a listed field, yet the header reports it missing, so a column also needs a
    // matching entry property; the header order here differs from the list's order.
    TStringList fields{"PartNo", "Desc", "Weight"};
    std::vector<std::string> errors;
    c.Host().DAVFields = &fields;
    c.Host().FileName = "M_dav.dat";
    c.Host().LoadError = [&](const std::string& m) { errors.push_back(m); };
    c.LoadCatalogText("PartNo|Weight|Desc\nc\n[A]\nX|3|Thing\n", "f");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Invalid Field Name - Field \"Weight\" in File \"M_dav.dat\" does not exist");
    // Loading goes on after the report: X is still read, with Desc taken from the third column.
    EXPECT_EQ(c.Parts().Count(), 1);
}

TEST(CatalogFile, EmptyFileHasNoData) {
    TLOMNoLoadContainer c;
    // An empty text and a missing file both end in ENoDAVData rather than in an empty container.
    EXPECT_THROW(c.LoadCatalogText("", "f"), ENoDAVData);
    EXPECT_THROW(c.LoadCatalog("/nonexistent/M_dav.dat"), ENoDAVData);
}

TEST(CatalogFile, ProgressByBytesReadEvery256LinesAndAtTheEnd) {
    std::string body = "[A]\r\n";
    for (int i = 0; i < 600; ++i) body += "P" + std::to_string(i) + "|part|1\r\n";
    const std::string text = Catalog::kHeader + "\r\nCaptions\r\n" + body;
    // Where line n (counted from 1) ends: the reader has taken its CR.
    auto after = [&](int n) {
        // Example: for "ab\r\ncd", find gives 2, at becomes 4, and the result 3 covers "ab\r".
        size_t at = 0;
        for (int i = 0; i < n; ++i) at = text.find("\r\n", at) + 2;
        return static_cast<int>(at - 1);
    };
    Catalog cat(body);
    const int bytes = static_cast<int>(text.size());
    std::vector<std::pair<int, int>> expected{{after(256), bytes}, {after(512), bytes}, {bytes, bytes}};
    EXPECT_EQ(cat.progress, expected);
}

TEST(CatalogIndex, LookupsIgnoreCaseAndFindDuplicates) {
    std::string body = "[A]\r\n";
    // "LDF4-50" and "ldf4-50" differ only in case, so an upper-case search may land on either, and
    // SameText accepts both.
    const char* numbers[] = {"LDF4-50A", "ldf4-50", "LDF4", "AVA5-50", "AVA5-50FX", "A", "Z9", "LDF4-50", "LD"};
    for (const char* n : numbers) body += std::string(n) + "|part " + n + "|1\r\n";
    Catalog cat(body);
    for (const char* n : numbers) {
        TLOMEntry* e = cat.Find(UpperCase(n));
        ASSERT_NE(e, nullptr) << n;
        EXPECT_TRUE(SameText(e->PartNo(), n));
    }
    // The absent keys are near misses: prefixes, extensions and the empty string.
    for (const char* absent : {"LDF4-5", "LDF4-500", "B", "", "ZZ", "AVA5-50F"}) EXPECT_EQ(cat.Find(absent), nullptr) << absent;
    // The prefix trie points at the first sorted key with each indexed prefix.
    TPartIndexedList& view = cat.c.Parts().PartIndex();
    for (const char* prefix : {"ldf4", "AVA5", "A", "LD", "Z9"}) {
        // Lookup returns a position in the sorted view; the next two checks prove it is the first
        // key with that prefix.
        const int at = view.Indexer().Lookup(prefix);
        EXPECT_TRUE(StartsText(prefix, view.Entry(at)->PartNo())) << prefix;
        if (at > 0) EXPECT_FALSE(StartsText(prefix, view.Entry(at - 1)->PartNo())) << prefix;
    }
}

// Entries the loader made and entries added by hand share the master list; Clear
// frees both kinds and the container loads again.
TEST(CatalogIndex, RootNumbersAndReloadWithEntriesAddedByHand) {
    const std::string body = "[A]\r\nP1|one|1\r\nP2|two|2\r\n";
    Catalog cat(body);
    TLOMPartList& parts = cat.c.Parts();
    // The file fills no root part numbers: every entry has the empty one.
    EXPECT_EQ(parts.FindByRootPartNumber(""), 0);
    EXPECT_EQ(parts.FindByRootPartNumber("P1"), -1);

    // A hand-made entry is found only after Reindex.
    TLOMEntry* extra = parts.AddNewEntry();
    extra->SetPartNoText("X1");
    extra->SetDesc("by hand");
    extra->SetRootPartNumber("Root-X");
    parts.Reindex();
    // It follows P1 and P2, at index 2.
    EXPECT_EQ(parts.FindByPartNo("x1"), 2);
    EXPECT_EQ(parts.FindByRootPartNumber("ROOT-X"), 2);
    const int empty = parts.FindByRootPartNumber("");
    // The empty root number is now shared by two entries, so either may be returned.
    EXPECT_TRUE(empty == 0 || empty == 1) << empty;

    // The parts reference stays usable after Clear, as the lines below show.
    cat.c.Clear();
    EXPECT_EQ(parts.Count(), 0);
    EXPECT_EQ(parts.FindByPartNo("P1"), -1);
    cat.c.LoadCatalogText(Catalog::kHeader + "\r\nCaptions\r\n" + body + "P3|three|3\r\n", "/x/M_dav.dat");
    EXPECT_EQ(parts.Count(), 3);
    EXPECT_EQ(parts.FindByPartNo("p3"), 2);
    // The hand-made entry does not survive the reload.
    EXPECT_EQ(parts.FindByPartNo("X1"), -1);
    EXPECT_DOUBLE_EQ(parts.Entry(parts.FindByPartNo("P2"))->USPrice(), 2);
}

TEST(CatalogEntry, PricesDiscountsAndPartReference) {
    Catalog cat("[A]\r\nP1|Part|100|135|0|G1|Cable|X1\r\nP2|Part two|50|0|0|G1\r\n");
    TLOMEntry* p1 = cat.Find("P1");
    ASSERT_NE(p1, nullptr);
    p1->SetDiscount(0.25);
    // 100 with a 0.25 discount gives 75.
    EXPECT_EQ(p1->GetPrice(), 75.0);
    EXPECT_EQ(p1->FormattedPrice(), "$75.00");
    SetCurrentCurrency(ctCanada);
    // The Canada list price 135 times 0.75 gives 101.25.
    EXPECT_EQ(p1->GetPrice(), 101.25);
    EXPECT_EQ(p1->FormattedPrice(), "CAN$101.25");
    p1->SetPrice(200);  // the working price only
    // The indexed price reads the working price, while the list price keeps the loaded 135.
    EXPECT_EQ(p1->GetIndexedPrice(ctCanada), 200.0);
    EXPECT_EQ(p1->ListIndexedPrice(ctCanada), 135.0);
    cat.c.ResetAllDiscounts();
    // Resetting restores the working price from the list price and clears the discount.
    EXPECT_EQ(p1->GetIndexedPrice(ctCanada), 135.0);
    EXPECT_EQ(p1->Discount(), 0.0);
    // Currency and part reference are global settings, so they are set back for the tests that
    // follow.
    SetCurrentCurrency(ctUSDollar);

    SetCurrentPartRef(prCustomer);
    // With customer references, the XRef value is returned.
    EXPECT_EQ(p1->GetPartNumber(), "X1");
    EXPECT_EQ(cat.Find("P2")->GetPartNumber(), "P2");  // no cross reference
    SetCurrentPartRef(prVelmar);
}

// What a line leaves empty it does not take from the line before, entries that
// share their codes change one at a time, and a copy of an entry keeps everything
// once its catalog is gone.
TEST(CatalogEntry, LinesKeepTheirOwnColumnsAndCopiesOutliveTheCatalog) {
    // There is no Cancel column here, so Cancel_ME is the fourth value.
    const std::string header = "PartNo|Desc|USPrice|Cancel_ME|DiscGrps|ProdCat|XRef|Install_Inst|DefaultPartNo";
    // Held by pointer so that reset can destroy the catalog while the copy lives on.
    auto cat = std::make_unique<Catalog>(
        "[A]\r\n"
        "P1|First part \xB0|10|2.5|G1|Cable|X1|guide|P1\r\n"
        "P2|Second part|20|0|||||D2\r\n"
        "P3|Third part|30|1.5|G1|Cable|||P3\r\n"
        "P4|Fourth part|40\r\n",
        header);
    ASSERT_TRUE(cat->errors.empty());
    TLOMEntry* p1 = cat->Find("P1");
    TLOMEntry* p2 = cat->Find("P2");
    TLOMEntry* p3 = cat->Find("P3");
    TLOMEntry* p4 = cat->Find("P4");
    ASSERT_TRUE(p1 && p2 && p3 && p4);
    // Cancel_ME gives the Canada measure price.
    EXPECT_EQ(p1->GetMeasurePrice(ctCanada), 2.5);
    EXPECT_EQ(p2->GetMeasurePrice(ctCanada), 0.0);
    EXPECT_EQ(p2->DiscGrps(), "");
    EXPECT_EQ(p2->ProdCatText(), "Miscellaneous");
    EXPECT_EQ(p2->XRef(), "");
    // An empty Install_Inst column leaves no documents.
    EXPECT_FALSE(p2->HasDocuments(TBaseDAVEntry::dlInstallInst));
    EXPECT_EQ(p2->DefaultPartNo(), "D2");
    // A short line: what it leaves out is empty, not the line before's.
    EXPECT_EQ(p4->GetIndexedPrice(ctUSDollar), 40.0);
    EXPECT_EQ(p4->GetMeasurePrice(ctCanada), 0.0);
    EXPECT_EQ(p4->DefaultPartNo(), "P4");  // the part number stands in
    EXPECT_EQ(p4->DiscGrps(), "");
    EXPECT_EQ(p4->XRef(), "");

    // P1 and P3 were loaded with the same group, yet changing P1 leaves P3 alone.
    p1->SetDiscGrps("G9");
    EXPECT_EQ(p1->DiscGrps(), "G9");
    EXPECT_EQ(p3->DiscGrps(), "G1");
    EXPECT_EQ(p3->ProdCatText(), "Cable");

    TLOMEntry copy;
    // Assign takes every value, so the checks below pass after the catalog is destroyed.
    copy.Assign(p1);
    cat.reset();
    EXPECT_EQ(copy.PartNo(), "P1");
    // The byte 0xB0 from the line reads back as U+00B0 in UTF-8.
    EXPECT_EQ(copy.Desc(), "First part \u00B0");
    EXPECT_EQ(copy.DefaultPartNo(), "P1");
    EXPECT_EQ(copy.XRef(), "X1");
    EXPECT_EQ(copy.DiscGrps(), "G9");
    EXPECT_EQ(copy.ProdCatText(), "Cable");
    EXPECT_EQ(copy.GetIndexedPrice(ctUSDollar), 10.0);
    EXPECT_EQ(copy.GetMeasurePrice(ctCanada), 2.5);
    // A document name without an extension gets ".html".
    EXPECT_EQ(copy.Install_Inst()->CommaText(), "guide.html");
}

TEST(CatalogNode, DiscountsPassDownAndCollect) {
    Catalog cat("[A]\r\n{B}\r\nP1|Part|100|0|0|G1\r\nP2|Part|50|0|0|G1\r\n{C}\r\nP3|Part|10|0|0|G2\r\n");
    TLOMBaseNode* a = cat.Node("A");
    TLOMBaseNode* b = cat.Node("A.B");
    // Setting a node's discount reaches the parts of its sub-nodes too: P1 and P2 under B, and P3
    // under C.
    a->SetDiscount(0.1);
    for (const char* p : {"P1", "P2", "P3"}) EXPECT_EQ(cat.Find(p)->Discount(), 0.1);
    EXPECT_TRUE(a->HasDiscountValue(0.1));
    cat.Find("P3")->SetDiscount(0.3);
    // One differing part is enough to end the shared value at A.
    EXPECT_FALSE(a->HasDiscountValue(0.1));
    EXPECT_FALSE(a->CheckUniformDiscount());
    EXPECT_FALSE(a->ChildNodesUniform());

    cat.Find("P1")->SetDiscountAssigned(true);
    // When all of B's parts agree, collecting moves the assigned flag from the part to the node
    // and records the common group.
    b->CollectCommonDiscount();
    EXPECT_EQ(b->CommonDiscGrps(), "G1");
    EXPECT_TRUE(b->DiscountAssigned());
    EXPECT_FALSE(cat.Find("P1")->DiscountAssigned());
    cat.Find("P2")->SetDiscount(0.2);
    b->CollectCommonDiscount();  // parts differ: nothing collected
    EXPECT_EQ(b->CommonDiscGrps(), "");

    b->SetBaselineDiscount(0.05);
    // The node takes its baseline of 0.05, and its parts go back to their own baseline of 0.
    b->RestoreDiscount();
    EXPECT_EQ(b->Discount(), 0.05);
    EXPECT_EQ(cat.Find("P1")->Discount(), 0.0);  // parts return to their own baseline
}

TEST(GraphicFile, ResolvedUnderTheImagesFolder) {
    TTestHome home("img");
    const auto& dir = home.dir;
    std::filesystem::create_directories(dir / "images");
    // Graphics are looked up in the images folder under the HTML location.
    SetDataLocation(rpHTML, dir.string() + "/");
    auto touch = [&](const char* n) { std::ofstream(dir / "images" / n) << "x"; };
    TLOMEntry e;
    e.SetGraphicFile("dish");
    // No file exists yet, so the name resolves to nothing.
    EXPECT_EQ(e.GraphicFile(), "");
    touch("dish.jpeg");
    EXPECT_EQ(e.GraphicFile(), (dir / "images" / "dish.jpeg").string());
    touch("dish.gif");
    // Once both files exist, the .gif is returned instead of the .jpeg.
    EXPECT_EQ(e.GraphicFile(), (dir / "images" / "dish.gif").string());
    TLOMEntry f;
    f.SetGraphicFile("DISH");  // the same name, found again
    // Names are matched ignoring case, so both entries share one graphic index.
    EXPECT_EQ(f.GraphicIndex(), e.GraphicIndex());
    f.SetGraphicFile("photo.png");
    // A name with an extension and no file on disk resolves to nothing.
    EXPECT_EQ(f.GraphicFile(), "");
}

TEST(CatalogEntry, DocumentListsTakeCommaTextWithExtension) {
    TStringList fields{"PartNo", "Desc", "Install_Inst"};
    TLOMNoLoadContainer c;
    c.Host().DAVFields = &fields;
    c.LoadCatalogText("PartNo|Desc|Install_Inst\nc\n[A]\nP|d|guide,sheet.pdf\nQ|e|\n", "f");
    ASSERT_EQ(c.Parts().Count(), 2);
    // "guide" gains ".html", while "sheet.pdf" keeps its own extension.
    EXPECT_EQ(c.Parts().Entry(0)->Install_Inst()->CommaText(), "guide.html,sheet.pdf");
    EXPECT_FALSE(c.Parts().Entry(1)->HasDocuments(TBaseDAVEntry::dlInstallInst));
}

namespace {
// Every published property of an entry as text, the lists by their comma text.
std::vector<std::string> Describe(const TLOMEntry& e) {
    // One "Name=value" string per property, so a failed assertion shows which value differs.
    std::vector<std::string> out;
    // Each property uses its first available getter: string, then float, then ordinal, then
    // object.
    for (const TPropInfo* p : e.ClassInfo().Properties()) {
        std::string v;
        if (p->GetStr)
            v = p->GetStr(e);
        else if (p->GetFloat)
            v = std::to_string(p->GetFloat(e));
        else if (p->GetOrd)
            v = std::to_string(p->GetOrd(e));
        else if (p->GetObj)
            if (auto* list = dynamic_cast<TStrings*>(p->GetObj(e))) v = list->CommaText();
        // An object property that is not a TStrings gives an empty value.
        out.push_back(p->Name + "=" + v);
    }
    // The part-number hash is added to the list, so a differing hash also shows up.
    out.push_back("PartNoHash=" + std::to_string(e.PartNoHash()));
    return out;
}

// The loaded entries against the reference reading of each line: the column
// editors applied to a template cleared for every line, as records are read elsewhere.
void ExpectLoadedAsReadThroughTheEditors(const std::string& header, const std::string& body) {
    // The catalog and the editors are given the same header and field list.
    Catalog cat(body, header);
    TNoExceptPartProps props(header, &cat.fields, TLOMEntry::StaticClass());
    auto& scratch = static_cast<TLOMEntry&>(*props.Template());
    int next = 0;
    std::istringstream in(body);
    std::string line;
    // lineNo only labels failure messages.
    for (int lineNo = 3; std::getline(in, line); ++lineNo) {
        // getline splits at LF, so the CR of a CRLF ending stays and is removed here.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Empty lines and lines that start with a space are skipped here; marker and ';' lines are
        // left to ParseLine, which is expected to return false for them.
        if (line.empty() || line[0] == ' ') continue;
        // Non-ASCII text is converted from Cp1252 to UTF-8 first, as the loaded Desc values are.
        if (!IsAscii(line)) {
            std::string utf8;
            AppendCp1252AsUtf8(line, utf8);
            line = utf8;
        }
        try {
            // A line parsed without a description is left out, as the loader leaves it out.
            if (!props.ParseLine(line) || scratch.Desc().empty()) continue;
        } catch (const EInvalidFieldValue&) {
            continue;
        }
        ASSERT_LT(next, cat.c.Parts().Count()) << "line " << lineNo;
        // Entries are matched in file order; the template is cleared for every line, so a match
        // shows that no value carried over from the line before.
        ASSERT_EQ(Describe(*cat.c.Parts().Entry(next)), Describe(scratch)) << "line " << lineNo << ": " << line;
        ++next;
    }
    // The catalog holds no entries beyond those matched.
    EXPECT_EQ(next, cat.c.Parts().Count());
}

std::string ReadFile(const std::string& path) {
    // Binary mode keeps the CRs, which the body parsing then removes.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
}  // namespace

// Lines are read straight into the catalog's own entries; each must come out as
// the editors make it of the line alone, whatever the lines before it held.
TEST(CatalogFile, EntriesHoldWhatTheEditorsMakeOfTheirLineAlone) {
    const std::string sample = ReadFile(std::string(ORTELLO_SAMPLE_HOME) + "/data/M_dav.dat");
    // The header ends at its first CR or LF.
    const size_t headerEnd = sample.find_first_of("\r\n");
    // The body starts after the second LF, past the header and caption lines.
    const size_t bodyStart = sample.find('\n', sample.find('\n') + 1) + 1;
    ExpectLoadedAsReadThroughTheEditors(sample.substr(0, headerEnd), sample.substr(bodyStart));

    // Columns that change, go empty, come back, and lines that fail or are left out.
    const std::string header =
        "PartNo|XRef|SecondXRef|Desc|ProdCat|DiscGrps|DiscCats|Avail_Code|Specmaster|BegFreq|EndingFreq|USPrice|"
        "Cancel_ME|AddtlCost|DefaultPartNo|Install_Inst|App_Briefs|GraphicFile";
    std::string text = "[A]\r\n";
    // A4 fails on AddtlCost "1,5", A6 has no description, and A3, A5 and A8 are short lines.
    const char* lines[] = {
        "A1|X1|X2|First \xB0|Cable|G1|C1|S|HP|5.9|6.4|10|2.5|1|D1|guide|brief a,brief b.pdf|a.jpg",
        "A2|||Second|Cable|G1|C1|S|HP|5.9|6.4|11|0|0|A2|guide||",
        "A3|||Third||||||||12",                          // short: the rest is empty
        "A4|X9||Fourth|Dish|G2|C2|N|LP|1.7|2.3|17|1|1,5|D4|x|y|",  // fails on its cost
        "A5|||Fifth",
        "A6|X7||||||||||14|3",                           // no description: left out
        "A6B|||After the left-out one",
        "A7||X3|Seventh|Dish|G2|C2|N|LP|1.7|2.3|15|0.5|3|A7|guide|brief a,brief b.pdf|b.jpg",
        "A8|||Eighth|Dish|G2|C2|N|LP|1.7|2.3|16",
    };
    for (const char* l : lines) text += std::string(l) + "\r\n";
    text += "{B}\r\n";
    // The same lines again under {B}: now A1 follows A8 rather than a node marker, and every part
    // number appears twice.
    for (const char* l : lines) text += std::string(l) + "\r\n";
    ExpectLoadedAsReadThroughTheEditors(header, text);
}
