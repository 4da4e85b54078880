/*
 * Tests for custom discount schedules: the exact bytes they save and load, lookups by path, name
 * and display name, refusal of foreign stream content, how their items are applied to a loaded
 * catalog tree, the progress events sent while applying them, and reloading a folder of schedule
 * files. The Catalog fixture loads pipe-separated text into a node data object and logs its
 * discount-change start, status and end callbacks. kTree is built so that one path names two nodes
 * and one part number equals a node name. Tests that touch files work under a TTestHome directory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "catalog/CatalogDatabase.h"
#include "catalog/CatalogEditors.h"
#include "catalog/CustomerPrices.h"
#include "catalog/Discounts.h"
#include "catalog/QuoteModel.h"
#include "library/DataLocations.h"
#include "platform/SettingsStore.h"
#include "tests/TestHome.h"

using namespace ortello;
namespace fs = std::filesystem;

namespace {

// Header row put before every catalog body, followed by a Captions row, so each body line below
// fills these four pipe-separated columns in order.
const std::string kHeader = "PartNo|Desc|USPrice|DiscGrps";

// A catalog component over catalog text, with the data module's columns.
struct Catalog {
    // The catalog component the discounts are applied to; Part() and Node() read results back from
    // it.
    TLOMNodeData data;
    // Callback log in firing order: "start", each reported percentage as text, then "end". The
    // progress test compares it whole.
    std::vector<std::string> events;

    // The columns are set before the text is loaded, and paths are built afterwards so that Node()
    // can find nodes by their dotted path.
    explicit Catalog(const std::string& body) {
        TStringList fields;
        for (const std::string& f : DefaultDAVFields()) fields.Add(f);
        data.SetDAVFields(&fields);
        // On by default; the progress test switches it off to check that nothing is logged then.
        data.SetShowDiscountProgress(true);
        data.Container().LoadCatalogText(kHeader + "\r\nCaptions\r\n" + body, "M_dav.dat");
        data.Container().BuildPaths();
        // The handlers capture this, so a Catalog must stay where it was constructed: a copy or
        // move would keep logging into the original object.
        data.OnDiscountChangeStart = [this](TObject*) { events.push_back("start"); };
        data.OnDiscountChangeStatus = [this](int p) { events.push_back(std::to_string(p)); };
        data.OnDiscountChangeEnd = [this](TObject*) { events.push_back("end"); };
    }
    // Finds a part by its number; a miss is reported as a test failure naming the part.
    TLOMEntry& Part(std::string_view partNo) {
        const int i = data.GetParts().FindByPartNo(partNo);
        EXPECT_GE(i, 0) << partNo;
        return *data.GetParts().Entry(i);
    }
    // Finds a node by its dotted path; a miss is reported as a test failure naming the path.
    TLOMBaseNode& Node(std::string_view path) {
        const int i = data.Container().FindNodeByPath(path);
        EXPECT_GE(i, 0) << path;
        return *data.Container().Node(i);
    }
};

// "[A]" and "[N]" are level-1 nodes and "{B}" is a level-2 node under A, so "A.B" names both B and
// the level-1 node on its own line. Node N holds a part whose number is "A". Prices are 100, 200,
// 300, 50 and 10.
const char* const kTree =
    "[A]\r\n"
    "A1|part a1|100|G1\r\n"
    "{B}\r\n"
    "B1|part b1|200|G1\r\n"
    "B2|part b2|300|G2\r\n"
    "[A.B]\r\n"          // a level-1 node whose name holds a dot: its path is "A.B" as well
    "X1|part x1|50|G2\r\n"
    "[N]\r\n"
    "A|a part named like a node|10|G3\r\n";

// Builds a byte string from integers; each value is cast to char, so values from 128 to 255 become
// single raw bytes.
std::string Bytes(std::initializer_list<int> b) {
    std::string s;
    for (int c : b) s.push_back(static_cast<char>(c));
    return s;
}

}  // namespace

// The whole saved stream is compared with a hand-written byte string, so any change to field
// order, names or lengths breaks this test. The stream is then read back into a fresh object, and
// each property is checked.
TEST(Discounts, CustomDiscountFileLayout) {
    TCustomDiscount d;
    d.SetName("A");
    d.SetExpirationDate(36526.0);  // 1 January 2000
    d.SetCurrencyType(ctEuroDollar);
    d.AddItem(TNodeDiscountItem::StaticClass(), "N", 0.25);
    d.AddItem(TPartDiscountItem::StaticClass(), "P1", 0.5);
    TMemoryStream s;
    d.SaveToStream(s);

    // Hand-counted: item records 43 and 44 bytes, the list data 90, the whole record 173.
    const std::string expected =
        Bytes({'O', 'T', 'D', 'U', 0xAA, 'D', 'T', 'O'}) +
        Bytes({0x01, 0x04, 173, 0, 0, 0, 0x07, 0x00, 0x07, 3}) + "TCD" +
        Bytes({4}) + "Name" + Bytes({0x06, 1}) + "A" +
        Bytes({14}) + "ExpirationDate" + Bytes({0x05, 0, 0, 0, 0, 0, 0, 0xAE, 0x8E, 0x0E, 0x40}) +
        Bytes({12}) + "CurrencyType" + Bytes({0x07, 12}) + "ctEuroDollar" +
        Bytes({2}) + "PL" + Bytes({0x0A, 90, 0, 0, 0}) +
        Bytes({0x01, 0x09}) +
        Bytes({0x01, 0x04, 43, 0, 0, 0, 0x07, 0x00, 0x07, 4}) + "TNDI" + Bytes({4}) + "Path" + Bytes({0x06, 1}) + "N" +
        Bytes({8}) + "Discount" + Bytes({0x05, 0, 0, 0, 0, 0, 0, 0, 0x80, 0xFD, 0x3F, 0x00}) +
        Bytes({0x01, 0x04, 44, 0, 0, 0, 0x07, 0x00, 0x07, 4}) + "TPDI" + Bytes({4}) + "Path" + Bytes({0x06, 2}) + "P1" +
        Bytes({8}) + "Discount" + Bytes({0x05, 0, 0, 0, 0, 0, 0, 0, 0x80, 0xFE, 0x3F, 0x00}) +
        Bytes({0x00}) +  // end of the item list
        Bytes({0x00});   // end of the record
    EXPECT_EQ(s.Bytes(), expected);

    // The stream is rewound before loading, because SaveToStream leaves the position at its end.
    TCustomDiscount back;
    s.SetPosition(0);
    back.LoadFromStream(s);
    EXPECT_EQ(back.Name(), "A");
    EXPECT_EQ(back.ExpirationDate(), 36526.0);
    EXPECT_EQ(back.CurrencyType(), ctEuroDollar);
    ASSERT_EQ(back.Count(), 2);
    // Class info is compared by address, so each item must come back as the same item class, not
    // only with the same data.
    EXPECT_EQ(&back.Item(0)->ClassInfo(), &TNodeDiscountItem::StaticClass());
    EXPECT_EQ(&back.Item(1)->ClassInfo(), &TPartDiscountItem::StaticClass());
    EXPECT_EQ(back.Item(1)->Path(), "P1");
    EXPECT_EQ(back.Item(1)->Discount(), 0.5);
}

// Checks display names, path lookups and what Clear resets, then the lookups and chooser list of a
// schedule collection.
TEST(Discounts, DisplayNameLookupsAndClearing) {
    TCustomDiscount d;
    d.SetName("Acme");
    d.SetDefaultSchedule("Base");
    d.SetCurrencyType(ctEuroDollar);
    d.SetFileName("/x/acme.otdf");
    d.SetExpirationDate(40000);
    // The display name is the schedule name, " - ", then the currency's label.
    EXPECT_EQ(d.DisplayName(), "Acme - Euros");
    d.AddItem(TNodeDiscountItem::StaticClass(), "Antennas.Dishes", 0.1);
    d.AddItem(TPartDiscountItem::StaticClass(), "ab-1", 0.2);
    // Path lookup ignores case: "AB-1" finds "ab-1" at index 1.
    EXPECT_EQ(d.IndexOfPath("AB-1"), 1);
    EXPECT_EQ(d.IndexOfPath("antennas.dishes"), 0);
    // Only whole paths match. "Antennas" is a prefix of "Antennas.Dishes" and finds nothing.
    EXPECT_EQ(d.IndexOfPath("Antennas"), -1);
    // Clear empties the items, name, default schedule and file name, but the checks below show
    // that currency and expiration date survive it.
    d.Clear();
    EXPECT_EQ(d.Count(), 0);
    EXPECT_EQ(d.Name(), "");
    EXPECT_EQ(d.DefaultSchedule(), "");
    EXPECT_EQ(d.FileName(), "");
    EXPECT_EQ(d.CurrencyType(), ctEuroDollar);
    EXPECT_EQ(d.ExpirationDate(), 40000);

    TCustomDiscounts all;
    // Two schedules differ only in the case of their names and share a currency, so their display
    // names are equal apart from case.
    for (auto [name, c] : {std::pair{"beta", ctYen}, {"Alpha", ctUSDollar}, {"alpha", ctUSDollar}}) {
        auto s = std::make_unique<TCustomDiscount>();
        s->SetName(name);
        s->SetCurrencyType(c);
        all.Add(std::move(s));
    }
    // Name lookup ignores case and returns the first match, "Alpha" at index 1.
    EXPECT_EQ(all.IndexOfName("ALPHA"), 1);
    EXPECT_EQ(all.IndexOfDisplayName("alpha - us$"), 1);  // the first of two equal display names
    EXPECT_EQ(all.IndexOfDisplayName("beta - Yen"), 0);
    // A bare name never matches a display name, which always has the currency part.
    EXPECT_EQ(all.IndexOfDisplayName("beta"), -1);
    // The chooser: "Default" first, then sorted ignoring case, each name once.
    EXPECT_EQ(ScheduleChoices(&all), (std::vector<std::string>{"Default", "Alpha - US$", "beta - Yen"}));
    // With no collection the chooser still offers "Default".
    EXPECT_EQ(ScheduleChoices(nullptr), (std::vector<std::string>{"Default"}));
}

TEST(Discounts, ForeignContentIsRefused) {
    // Another typed file's signature.
    TCustomDiscount d;
    TMemoryStream other;
    // Eight signature bytes of another file kind, followed by an ordinary persistent record, so
    // only the signature is wrong.
    other.WriteBuffer("OTHU\xAAHTO", 8);
    TQorPersistent().WriteToStream(other);
    other.SetPosition(0);
    EXPECT_THROW(d.LoadFromStream(other), EInvalidFileSignature);

    // The right signature, but an item that is no discount item.
    TCustomDiscount bad;
    // Saving accepts a customer net price as an item; only loading checks the item class, which
    // the throw below expects.
    bad.Add(std::make_unique<TCustomerNetPrice>());
    TMemoryStream s;
    bad.SaveToStream(s);
    s.SetPosition(0);
    TCustomDiscount back;
    EXPECT_ANY_THROW(back.LoadFromStream(s));
}

// Applies a mixed schedule to kTree and checks which items take effect and the resulting
// discounts.
TEST(Discounts, ApplyToCatalogNodesFirstThenParts) {
    Catalog cat(kTree);
    TCustomDiscount d;
    // A part item for "A.B" (node paths win, even for part items), a node item for
    // "A" written after its descendant "A.B", a part of "A" that keeps its own
    // value, "A" as part number that is also the node "A" (node only), and noise.
    d.AddItem(TPartDiscountItem::StaticClass(), "A.B", 0.30);
    d.AddItem(TNodeDiscountItem::StaticClass(), "A", 0.10);
    d.AddItem(TPartDiscountItem::StaticClass(), "b2", 0.40);
    d.AddItem(TNodeDiscountItem::StaticClass(), "Nowhere", 0.90);
    d.AddItem(TNodeDiscountItem::StaticClass(), "N", 0.05);
    // Discounts are reset first, so every value checked below comes from this schedule alone.
    cat.data.ResetDiscounts();
    d.ApplyToCatalog(cat.data.Container());

    // "A.B" is both the level-2 node under A and the level-1 node "A.B": the first in
    // file order (the level-2 one) takes it, then "A" overrides its whole subtree.
    EXPECT_TRUE(d.Item(0)->Applied());
    EXPECT_TRUE(d.Item(1)->Applied());
    EXPECT_FALSE(d.Item(2)->Applied());
    EXPECT_FALSE(d.Item(3)->Applied());
    // Node B lies under A, so the later node item "A" gives all of A's subtree 0.10, overriding
    // the 0.30 that B took first.
    EXPECT_DOUBLE_EQ(cat.Node("A").Discount(), 0.10);
    EXPECT_DOUBLE_EQ(cat.Part("A1").Discount(), 0.10);
    // B1 inherits A's rate but does not count as assigned; only the node A and the part B2 carry
    // their own assignment.
    EXPECT_DOUBLE_EQ(cat.Part("B1").Discount(), 0.10);
    EXPECT_DOUBLE_EQ(cat.Part("B2").Discount(), 0.40);  // part items win
    EXPECT_TRUE(cat.Part("B2").DiscountAssigned());
    EXPECT_FALSE(cat.Part("B1").DiscountAssigned());
    EXPECT_TRUE(cat.Node("A").DiscountAssigned());
    // X1 belongs to the level-1 node "A.B", which lost that path to B, and no other item reaches
    // it.
    EXPECT_DOUBLE_EQ(cat.Part("X1").Discount(), 0);
    // The part named "A" is not touched by the node item "A"; the node "N" gives it 5 %.
    EXPECT_DOUBLE_EQ(cat.Part("A").Discount(), 0.05);
    EXPECT_FALSE(cat.Part("A").DiscountAssigned());
    // B2's price is 300 × (1 − 0.40) = 180.
    EXPECT_NEAR(cat.Part("B2").GetPrice(), 180, 1e-9);
}

// The expected percentages fit two steps per item and a report each time k % 128 == 127, with k ×
// 100 divided by the step count and truncated. For 300 items there are 600 steps, and reports come
// at 127, 255, 383 and 511, giving 21, 42, 63 and 85.
TEST(Discounts, ProgressEveryHundredTwentyEightItems) {
    struct Case {
        int items;
        std::vector<std::string> events;
    } cases[] = {
        {0, {"start", "end"}},
        {63, {"start", "end"}},                      // k reaches 126
        {64, {"start", "99", "end"}},                // k = 127 of 128
        {300, {"start", "21", "42", "63", "85", "end"}},
    };
    for (const Case& c : cases) {
        Catalog cat(kTree);
        // Progress is reported only while the schedule belongs to a collection built over this
        // catalog's data.
        TCustomDiscounts collection(&cat.data);
        auto d = std::make_unique<TCustomDiscount>();
        // Part numbers P0, P1 and so on are not in the catalog; only the item count matters here.
        for (int i = 0; i < c.items; ++i) d->AddItem(TPartDiscountItem::StaticClass(), "P" + std::to_string(i), 0.1);
        d->SetCollection(&collection);
        d->ApplyToCatalog(cat.data.Container());
        EXPECT_EQ(cat.events, c.events) << c.items << " items";
        // Without the collection, or with progress off, nothing is reported.
        cat.events.clear();
        // Applied with progress off, then with the collection unlinked; neither run may log an
        // event.
        cat.data.SetShowDiscountProgress(false);
        d->ApplyToCatalog(cat.data.Container());
        d->SetCollection(nullptr);
        cat.data.SetShowDiscountProgress(true);
        d->ApplyToCatalog(cat.data.Container());
        EXPECT_TRUE(cat.events.empty()) << c.items << " items";
    }
}

// Schedules are written as b, a, c with names Second, First, Third. Reload must list them as
// First, Second, Third and skip files it cannot read.
TEST(Discounts, ReloadListsReadableSchedulesInNameOrder) {
    TTestHome home("discounts");
    auto save = [&](const char* file, const char* name, TCurrencyType c) {
        TCustomDiscount d;
        d.SetName(name);
        d.SetCurrencyType(c);
        d.AddItem(TNodeDiscountItem::StaticClass(), "A", 0.1);
        d.SaveToFile((home.dir / "discounts" / file).string());
    };
    save("b.otdf", "Second", ctYen);
    save("a.otdf", "First", ctUSDollar);
    save("c.OTDF", "Third", ctChina);  // the filter ignores letter case
    // A file with another signature and a three-byte file both have the extension but are left out
    // of the list.
    std::ofstream(home.dir / "discounts" / "foreign.otdf", std::ios::binary) << "OTHU\xAAHTO plus anything";
    std::ofstream(home.dir / "discounts" / "short.otdf", std::ios::binary) << "OTD";
    // Valid schedule content, but the extension does not match, so it is not listed.
    save("note.txt", "Not listed", ctYen);

    TCustomDiscounts all;
    // The folder is given relative and with a backslash; the FileName check below shows it
    // resolved under home.dir with '/'.
    all.SetFolder("discounts\\");
    all.Reload();
    ASSERT_EQ(all.Count(), 3);
    EXPECT_EQ(all.Item(0)->Name(), "First");
    EXPECT_EQ(all.Item(1)->DisplayName(), "Second - Yen");
    EXPECT_EQ(all.Item(2)->Name(), "Third");
    EXPECT_EQ(all.Item(0)->FileName(), (home.dir / "discounts" / "a.otdf").string());
    // Each loaded schedule points back to the collection that loaded it.
    EXPECT_EQ(all.Item(0)->Collection(), &all);
    EXPECT_EQ(all.Item(0)->Count(), 1);
    // Reload shows the folder as it is now, so the removed file's schedule is gone.
    fs::remove(home.dir / "discounts" / "a.otdf");
    all.Reload();
    EXPECT_EQ(all.Count(), 2);
}

// A quotation saved under a schedule extension, and a stream with the schedule signature holding
// quotation lines. Both must be refused with the messages below and left out of Reload.
TEST(Discounts, FilesOfAnotherKindAreRefusedAndNotOffered) {
    TTestHome home("discounts");
    // A quotation's signature, and a schedule's signature over quotation lines.
    TLOMQuoteList quote;
    quote.AddNew()->SetPartNoText("Q1");
    quote.SaveToFile(home.Path("discounts/quote.otdf"));
    TQorPersistList lines(true);
    lines.Add(std::make_unique<TLOMQuoteEntry>());
    TMemoryStream s;
    // The same eight signature bytes that the layout test expects at the start of a saved
    // schedule.
    const TSignature otdu = {'O', 'T', 'D', 'U', 0xAA, 'D', 'T', 'O'};
    s.WriteBuffer(otdu.data(), 8);
    lines.WriteToStream(s);
    WriteFileAtomic(home.Path("discounts/lines.otdf"), s.Bytes());

    struct Case {
        const char* file;
        const char* message;
    } cases[] = {
        {"discounts/quote.otdf", "Invalid File Type in TCustomDiscount"},
        {"discounts/lines.otdf", "TLOMQuoteEntry cannot be an item of TCustomDiscount"},
    };
    for (const Case& c : cases) {
        TCustomDiscount d;
        try {
            d.LoadFromFile(home.Path(c.file));
            // Reached only if loading did not throw.
            ADD_FAILURE() << c.file;
        } catch (const EQorException& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
        // A refused load leaves the schedule empty and does not record the file name.
        EXPECT_EQ(d.Count(), 0) << c.file;
        EXPECT_EQ(d.FileName(), "") << c.file;
    }
    TCustomDiscounts all;
    // Here the folder has no trailing separator, unlike the reload test's "discounts\\".
    all.SetFolder("discounts");
    all.Reload();
    EXPECT_EQ(all.Count(), 0);
}
