/*
 * Runs the discounts edit command through RunCli in a throw-away home holding a four-part catalog
 * and a saved schedule named Std. It then checks the exit code, the printed output and the
 * schedule file written. One test creates, edits and reopens a schedule. The other feeds refused
 * arguments and requires exit code 1, the exact error text and no file.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "catalog/Discounts.h"
#include "tests/app/TestCli.h"

using namespace ortello;
namespace fs = std::filesystem;

namespace {

struct Home : TTestHome {
    Home() : TTestHome("discountcli") {
        // A1 and A2 share group G1, while C1 and C2 sit in G2 and G3.
        Write("data/M_dav.dat",
              "PartNo|Desc|USPrice|Eureka|DiscGrps\r\nc\r\n"
              "[Antennas]\r\nA1|Antenna one|100|80|G1\r\nA2|Antenna two|200|160|G1\r\n"
              "[Cable]\r\nC1|Cable one|10|8|G2\r\nC2|Cable two|20|16|G3\r\n");
        // Std already exists with a 10% Cable item, so a new schedule named STD collides with it
        // regardless of case.
        TCustomDiscount std;
        std.SetName("Std");
        std.AddItem(TNodeDiscountItem::StaticClass(), "Cable", 0.1);
        std.SaveToFile(Path("discounts/std.otdf"));
    }
    // Resets the current currency so a following test starts in US dollars.
    ~Home() { SetCurrentCurrency(ctUSDollar); }
};

}  // namespace

TEST(DiscountEditCli, OpensEditsAndSavesUnderANewName) {
    Home home;
    // Group G1 at 10 percent covers both antennas, so it becomes one Antennas node item of 0.1.
    home.Write("discounts/groups.txt", "G1\t10\n");
    const std::string out1 = home.Path("discounts/acme.otdf");
    std::string out, err;
    // Percentages become fractions: Cable=12.5 gives 0.125, and c2=99.5 gives part C2 0.995, with
    // the lower-case part number matched.
    ASSERT_EQ(RunCli(home,
                     {"discounts", "edit", "--new", "Acme", "--group", "groups.txt", "--set", "Cable=12.5", "--set",
                      "c2=99.5", "--expires", "2030-06-30", "--save-as", out1},
                     out, err),
              0)
        << err;
    EXPECT_NE(out.find("\"DisplayName\": \"Acme - US$\""), std::string::npos) << out;
    EXPECT_NE(out.find("\"ExpirationDate\": \"2030-06-30\""), std::string::npos) << out;
    TCustomDiscount saved;
    saved.LoadFromFile(out1);
    EXPECT_EQ(saved.Name(), "Acme");
    std::vector<std::pair<std::string, double>> items;
    for (int i = 0; i < saved.Count(); ++i) items.emplace_back(saved.Item(i)->Path(), saved.Item(i)->Discount());
    // The antennas share their group and its discount: one node item.
    EXPECT_EQ(items, (std::vector<std::pair<std::string, double>>{{"Antennas", 0.1}, {"Cable", 0.125}, {"C2", 0.995}}));

    // Opened again, one more part, saved elsewhere.
    const std::string out2 = home.Path("acme2.otdf");
    // The reopened file keeps its three items, and A1=5 adds a fourth.
    ASSERT_EQ(RunCli(home, {"discounts", "edit", "--open", out1, "--set", "A1=5", "--yes", "--save-as", out2}, out, err), 0)
        << err;
    saved.LoadFromFile(out2);
    EXPECT_EQ(saved.Count(), 4);
}

TEST(DiscountEditCli, RefusalsWriteNothing) {
    Home home;
    const std::string target = home.Path("discounts/out.otdf");
    struct Case {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"--new", "Acme", "--set", "C1=100"}, "Maximum Discount Allowed is 99\n"},
        {{"--new", "Acme", "--set", "C1=ten"}, "ten Is not a valid number\n"},
        {{"--new", "default"}, "'Default' Used By System\n"},
        {{"--new", "STD"},
         "Discount Schedule With the Name STD Already Exists, Save Anyway? (give --yes to save anyway)\n"},
        {{"--new", "Acme", "--set", "Nowhere=5"}, "\"Nowhere\" is neither a node path nor a part number of the catalog\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"discounts", "edit"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.insert(args.end(), {"--save-as", target});
        std::string out, err;
        SCOPED_TRACE(c.args.back());
        // Every refusal exits with 1 and leaves target absent; each case relies on no earlier case
        // having written it.
        EXPECT_EQ(RunCli(home, args, out, err), 1);
        EXPECT_EQ(err, c.error);
        EXPECT_FALSE(fs::exists(target));
    }
    // The same name with --yes is saved.
    std::string out, err;
    // --yes accepts the duplicate name that was refused above.
    EXPECT_EQ(RunCli(home, {"discounts", "edit", "--new", "STD", "--yes", "--save-as", target}, out, err), 0) << err;
    EXPECT_TRUE(fs::exists(target));
}
