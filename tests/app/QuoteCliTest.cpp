#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/DataModule.h"
#include "app/Startup.h"
#include "app/cli/CliCommands.h"
#include "catalog/Discounts.h"
#include "catalog/EntryCopy.h"
#include "catalog/QuoteModel.h"
#include "library/DataLocations.h"
#include "platform/SettingsStore.h"
#include "tests/app/TestCli.h"

using namespace ortello;
namespace fs = std::filesystem;

namespace {

// The catalog starts with a field-name line and a caption line. Each [X] line opens a top-level
// node, each {Y} line opens a child of the node above, and each part line lists its fields in
// header order. So P1 and P4 sit under A.B, and P2 and P3 sit under C. P3 has an empty product
// category.
const char* const kCatalog =
    "PartNo|Desc|USPrice|Eureka|ProdCat|BegFreq\r\ncaptions\r\n"
    "[A]\r\n{B}\r\nP1|Dish|100|90|Dishes|5925\r\nP4|Dish two|200|180|Dishes|\r\n"
    "[C]\r\nP2|Cable per foot|2|1.8|Cable|\r\nP3|Kit|10|9||\r\n";

struct Home : TTestHome {
    Home() : TTestHome("qcli") {
        Write("data/M_dav.dat", kCatalog);
        // A euro schedule: the node A.B at 25 %, the part P2 at 10 %.
        TCustomDiscount d;
        // Saved as a euro schedule, it is later offered under the name "Dist - Euros".
        d.SetName("Dist");
        d.SetCurrencyType(ctEuroDollar);
        // The node item covers every part under A.B (P1 and P4). The part item covers only P2.
        d.AddItem(TNodeDiscountItem::StaticClass(), "A.B", 0.25);
        d.AddItem(TPartDiscountItem::StaticClass(), "P2", 0.1);
        d.SaveToFile((dir / "discounts" / "dist.otdf").string());
    }
    int Run(std::vector<std::string> args, std::string& out, std::string& err) const {
        return RunCli(*this, std::move(args), out, err);
    }
};

// Each call reads the file afresh, so a rebuilt quotation is seen only after loading again.
std::unique_ptr<TLOMQuoteList> Load(const std::string& path) {
    auto q = std::make_unique<TLOMQuoteList>();
    q->LoadFromFile(path);
    return q;
}

}  // namespace

TEST(QuoteCli, BuildMergesLinesAndSaves) {
    Home home;
    std::string out, err;
    const std::string file = home.Path("quotes/a.otq");
    // A part is given as PART, PART:QTY or PART:QTY:GROUP, and part numbers are matched ignoring
    // case (p1). --option names a part already in the quote, and --cable gives part, length, price
    // per foot and a fixed charge.
    ASSERT_EQ(home.Run({"quote", "build", "-o", file, "--terms", "Export", "p1:2", "P2", "P1:3", "P1:1:Site B",
                        "P3", "--option", "P3", "--cable", "P2:150:1.5:20"},
                       out, err),
              0)
        << err;
    auto q = Load(file);
    // Six part arguments give four lines. The P1 lines of quantity 2 and 3 in the catalog's group
    // merge into one line of 5. P1 in "Site B" stays apart, the plain P2 line becomes the cable
    // line, and P3 is the option.
    ASSERT_EQ(q->Count(), 4);
    EXPECT_EQ(q->TermsGroup(), "Export");
    // With no --schedule or --currency the quote gets the Default schedule in US dollars.
    EXPECT_EQ(q->DiscountSchedule(), "Default");
    EXPECT_EQ(q->CurrencyType(), ctUSDollar);
    EXPECT_EQ(q->Entry(0)->PartNo(), "P1");
    EXPECT_EQ(q->Entry(0)->Quantity(), 5);  // same part, same group: one line
    EXPECT_EQ(q->Entry(0)->Group(), "Dishes");
    EXPECT_EQ(q->Entry(2)->Group(), "Site B");
    EXPECT_EQ(q->Entry(2)->Quantity(), 1);
    EXPECT_TRUE(q->Entry(3)->Option());
    const TLOMQuoteEntry& cable = *q->Entry(1);
    EXPECT_TRUE(cable.IsCable());
    EXPECT_EQ(cable.CableLength(), 150);
    // 2 list + 150 ft × 1.5 + 20 fixed = 247.
    EXPECT_DOUBLE_EQ(cable.GetPrice(), 2 + 150 * 1.5 + 20);
    // 5 × 100 for P1 + 247 for the cable + 1 × 100 for P1 in Site B = 847. The option line P3 is
    // left out of the total.
    EXPECT_DOUBLE_EQ(q->Total(), 500 + 247 + 100);
    EXPECT_NE(out.find("\"FileName\": \"" + file + "\""), std::string::npos) << out;

    // Unknown parts: every one named, nothing written.
    const std::string other = home.Path("quotes/b.otq");
    EXPECT_EQ(home.Run({"quote", "build", "-o", other, "P1", "NOPE", "ZZ:2"}, out, err), 1);
    // Every unknown part is named in one message, with its quantity suffix removed (ZZ:2 becomes
    // ZZ).
    EXPECT_NE(err.find("NOPE, ZZ"), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(other));
    // Refused in turn: a zero quantity, a quantity that is not a number, an unknown schedule, an
    // unknown currency, an option for a part not in the quote, and a missing -o.
    for (const auto& bad : std::vector<std::vector<std::string>>{
             {"quote", "build", "-o", other, "P1:0"},
             {"quote", "build", "-o", other, "P1:x"},
             {"quote", "build", "-o", other, "--schedule", "Nobody - US$", "P1"},
             {"quote", "build", "-o", other, "--currency", "ctMars", "P1"},
             {"quote", "build", "-o", other, "--option", "P2", "P1"},
             {"quote", "build", "P1"}}) {
        EXPECT_NE(home.Run(bad, out, err), 0) << bad.back();
        EXPECT_FALSE(err.empty());
        EXPECT_FALSE(fs::exists(other));
    }
}

TEST(QuoteCli, ScheduleAndCurrency) {
    Home home;
    std::string out, err;
    const std::string file = home.Path("quotes/eu.otq");
    // The schedule name is matched ignoring case and is stored with the schedule's own spelling.
    ASSERT_EQ(home.Run({"quote", "build", "-o", file, "--schedule", "dist - euros", "P1", "P2", "P3"}, out, err), 0)
        << err;
    auto q = Load(file);
    EXPECT_EQ(q->DiscountSchedule(), "Dist - Euros");
    EXPECT_EQ(q->CurrencyType(), ctEuroDollar);
    EXPECT_DOUBLE_EQ(q->Entry(0)->Discount(), 0.25);  // by its node
    // P1's euro list price is 90, and its node discount of 25 % gives 90 × 0.75 = 67.5.
    EXPECT_DOUBLE_EQ(q->Entry(0)->GetPrice(), 67.5);
    EXPECT_DOUBLE_EQ(q->Entry(1)->Discount(), 0.1);  // by its part number
    EXPECT_DOUBLE_EQ(q->Entry(2)->Discount(), 0);    // not in the schedule

    // Building again with -o over an existing file replaces it.
    ASSERT_EQ(home.Run({"quote", "build", "-o", file, "--currency", "ctEuroDollar", "P1"}, out, err), 0) << err;
    q = Load(file);
    EXPECT_EQ(q->CurrencyType(), ctEuroDollar);
    // A currency without a schedule keeps the Default schedule, so P1 gets its euro list price of
    // 90 with no discount.
    EXPECT_DOUBLE_EQ(q->Entry(0)->GetPrice(), 90);
}

TEST(QuoteCli, ShowSaveAndCopyText) {
    Home home;
    std::string out, err;
    const std::string file = home.Path("quotes/a.otq");
    ASSERT_EQ(home.Run({"quote", "build", "-o", file, "--schedule", "Dist - Euros", "P1:2", "P3", "--option", "P3"},
                       out, err),
              0)
        << err;

    ASSERT_EQ(home.Run({"quote", file}, out, err), 0) << err;
    // Two P1 at 67.5 give an extended price of 135. The total is also 135 because the option P3 is
    // left out, and the total is the last key in the JSON.
    for (const char* part : {"\"CurrencyType\": \"ctEuroDollar\"", "\"PartRef\": \"prVelmar\"",
                             "\"DiscountSchedule\": \"Dist - Euros\"", "\"PageCount\": -1", "\"FreightCharges\": 0",
                             "\"Price\": 67.5", "\"Extended\": 135", "\"Option\": true", "\"Total\": 135\n}"})
        EXPECT_NE(out.find(part), std::string::npos) << part << "\n" << out;

    const std::string copy = home.Path("quotes/copy.otq");
    ASSERT_EQ(home.Run({"quote", file, "--save", copy}, out, err), 0) << err;
    // Saving a loaded quotation must reproduce the file byte for byte.
    EXPECT_EQ(ReadFileBytes(copy), ReadFileBytes(file));

    ASSERT_EQ(home.Run({"quote", file, "--copy-text"}, out, err), 0) << err;
    // The default copy text has alphabetically ordered headers with a trailing tab and CR LF line
    // breaks, and no line break after the last line. P3 shows its euro price of 9.00 but an
    // extended price of 0.00 as an option, and falls in Miscellaneous because its catalog category
    // is empty.
    EXPECT_EQ(out,
              "Beginning Frequency\tDescription\tEnding Frequency\tExtended Price (EUR)\tGroup\tList Price (EUR)\t"
              "Part Number\tQuantity\t\r\n"
              "\tDish\t\t135.00\tDishes\t67.50\tP1\t2\r\n"  // frequencies are not kept in quotation files
              "\tKit\t\t0.00\tMiscellaneous\t9.00\tP3\t1");
    // The home's own settings decide what is copied.
    ASSERT_TRUE(fs::exists(home.dir / "bin" / "ortello.dat"));
    {
        // Points the data location at the home folder, so the controller below works with the
        // home's settings file.
        SetDataLocation(rpDefaultPath, home.dir.string() + "/");
        TEntryCopyController c;
        SetEntryCopyDesignValues(c);
        TStringList sel{"PartNumber", "Quantity"};
        c.SetSelected(&sel);
        // After this block, copy text holds only part number and quantity, separated by
        // semicolons.
        c.SetDelimeter(';');
    }
    ASSERT_EQ(home.Run({"quote", file, "--copy-text"}, out, err), 0) << err;
    EXPECT_EQ(out, "Part Number;Quantity;\r\nP1;2\r\nP3;1");

    // A missing file and a file without the quotation signature give different messages.
    EXPECT_EQ(home.Run({"quote", home.Path("quotes/none.otq")}, out, err), 1);
    EXPECT_NE(err.find("File Does Not Exist"), std::string::npos) << err;
    std::ofstream(home.dir / "quotes" / "junk.otq", std::ios::binary) << "not a quotation";
    EXPECT_EQ(home.Run({"quote", home.Path("quotes/junk.otq")}, out, err), 1);
    EXPECT_NE(err.find("Invalid File Type in TLOMQuoteList"), std::string::npos) << err;
}

TEST(QuoteCli, FileWithItemsOfAnotherClassIsRefused) {
    Home home;
    std::string out, err;
    // A quotation whose list holds a catalog entry and a contact instead of quote lines.
    TQorPersistList list(true);
    // The list is built with items of classes a quotation does not accept.
    list.Add(std::make_unique<TLOMEntry>());
    list.Add(std::make_unique<TContactInformation>());
    TMemoryStream s;
    // The 8-byte quotation signature comes first, so the file passes the signature check and fails
    // only on its items.
    s.WriteBuffer(kQuoteSignature.data(), 8);
    list.WriteToStream(s);
    home.Write("quotes/foreign.otq", s.Bytes());
    const std::string file = home.Path("quotes/foreign.otq");
    const std::string saved = home.Path("quotes/saved.otq");
    // Showing, copying and saving must all refuse before printing or writing anything.
    for (std::vector<std::string> args : {std::vector<std::string>{"quote", file},
                                         {"quote", file, "--copy-text"},
                                         {"quote", file, "--save", saved}}) {
        EXPECT_EQ(home.Run(args, out, err), 1) << args.back();
        EXPECT_EQ(err, "TLOMEntry cannot be an item of TLOMQuoteList\n") << args.back();
        EXPECT_EQ(out, "") << args.back();
    }
    EXPECT_FALSE(fs::exists(saved));
    // The refused file must stay exactly as it was written.
    EXPECT_EQ(ReadFileBytes(file), s.Bytes());
}
