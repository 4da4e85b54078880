// The data module's own share: the values it gives its components, their order,
// and the window settings it restores.
#include "app/DataModule.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/Startup.h"
#include "catalog/CatalogDatabase.h"
#include "library/DataLocations.h"
#include "tests/TestHome.h"

using namespace ortello;
namespace fs = std::filesystem;

namespace {

// The catalog holds two parts in two sections, D1 under Antennas and C1 under Cable, giving a part
// count of 2.
const char* const kCatalog =
    "PartNo|Desc|USPrice|Eureka\r\ncaptions\r\n[Antennas]\r\nD1|Dish one|100|90\r\n[Cable]\r\nC1|Cable one|10|9.5\r\n";

// A started home with a catalog; schedules are written on request.
struct Home : TTestHome {
    // The currency is set to US dollars on construction and again on destruction, so one test's
    // currency change does not reach the next test.
    Home() : TTestHome("dm") {
        Write("data/M_dav.dat", kCatalog);
        InitializeModule(TStartupOptions{dir.string()});
        SetCurrentCurrency(ctUSDollar);
    }
    ~Home() { SetCurrentCurrency(ctUSDollar); }
    // This writes a discount file into discounts/ with one node discount for the named node. Its
    // displayed name adds the currency, so ("Alpha", ctEuroDollar) shows as "Alpha - Euros".
    void Schedule(const char* file, const char* name, TCurrencyType c, const char* node, double discount) const {
        TCustomDiscount d;
        d.SetName(name);
        d.SetCurrencyType(c);
        d.AddItem(TNodeDiscountItem::StaticClass(), node, discount);
        d.SaveToFile((dir / "discounts" / file).string());
    }
};

// Returns the catalog entry for a part number and records a test failure when the part is absent.
TLOMEntry& Part(TLOMNodeData& c, std::string_view partNo) {
    const int i = c.GetParts().FindByPartNo(partNo);
    EXPECT_GE(i, 0) << partNo;
    return *c.GetParts().Entry(i);
}

}  // namespace

TEST(DataModule, ComponentValuesAndOrder) {
    Home home;
    TDataModule1 dm;
    TLOMNodeData& c = *dm.DAVNodeData1;
    EXPECT_EQ(c.ClassInfo().FindProperty("OnScheduleChange")->GetOrd(c), 1);  // the data module assigns it
    EXPECT_EQ(c.ClassInfo().FindProperty("OnDiscountChangeStart")->GetOrd(c), 0);
    EXPECT_EQ(c.Schedule(), "Default");
    EXPECT_EQ(c.GetRootNode().NodeName(), "Products");
    EXPECT_EQ(c.CustomDiscountsPath(), "discounts/");
    EXPECT_EQ(c.DAVFields()->Count(), 32);
    EXPECT_TRUE(c.ShowDiscountProgress());
    EXPECT_EQ(c.GetParts().Count(), 2);
    // Custom part numbers come first and are linked.
    EXPECT_EQ(dm.Components(0), dm.CustomPartNumbers1);
    EXPECT_EQ(c.CustomParts(), dm.CustomPartNumbers1);
    EXPECT_EQ(dm.CustomPartNumbers1->FileName(), "CustomParts.ini");
    EXPECT_EQ(dm.CustomPartNumbers1->ConfiguredPath(), "bin/");
    EXPECT_EQ(dm.LoadErrors().Count(), 0);  // a missing CustomParts.ini is not required
}

TEST(DataModule, RestoreScheduleFromWindowSettings) {
    Home home;
    // Both schedules discount the Cable node, which holds C1, at different rates, so the chosen
    // schedule can be read from C1's discount.
    home.Schedule("a.otdf", "Alpha", ctEuroDollar, "Cable", 0.1);
    home.Schedule("b.otdf", "Beta", ctUSDollar, "Cable", 0.2);
    TDataModule1 dm;
    TLOMNodeData& c = *dm.DAVNodeData1;
    const std::string ini = (home.dir / "data" / "Ortello.INI").string();

    RestoreDiscountSchedule(c);  // no settings yet: the first loaded schedule
    EXPECT_EQ(c.Schedule(), "Alpha - Euros");
    EXPECT_EQ(c.CurrencyType(), ctEuroDollar);

    // The stored [Setup] Discount entry in data/Ortello.INI selects Beta, so C1 takes Beta's 0.2.
    home.Write("data/Ortello.INI", "[Setup]\nDiscount=Beta - US$\n");
    RestoreDiscountSchedule(c);
    EXPECT_EQ(c.Schedule(), "Beta - US$");
    EXPECT_DOUBLE_EQ(Part(c, "C1").Discount(), 0.2);

    // A stored name that matches no loaded schedule falls back to "Default". This call passes the
    // settings file's path explicitly.
    home.Write("data/Ortello.INI", "[Setup]\nDiscount=Gone - US$\n");
    RestoreDiscountSchedule(c, ini);
    EXPECT_EQ(c.Schedule(), "Default");

    // No schedules and nothing stored: "Default".
    fs::remove(home.dir / "discounts" / "a.otdf");
    fs::remove(home.dir / "discounts" / "b.otdf");
    fs::remove(ini);
    // Reloading after the files are removed leaves no schedules. Setting Beta first shows that
    // restoring overrides the current choice, and the currency returns to US dollars.
    c.Schedules().Reload();
    c.SetSchedule("Beta - US$");
    RestoreDiscountSchedule(c);
    EXPECT_EQ(c.Schedule(), "Default");
    EXPECT_EQ(c.CurrencyType(), ctUSDollar);
}

TEST(DataModule, EntryCopyControllerReadsAndWritesTheHomesFile) {
    Home home;
    {
        TDataModule1 dm;
        ASSERT_NE(dm.EntryCopyController1, nullptr);
        EXPECT_EQ(dm.EntryCopyController1->Name(), "EntryCopyController1");
        // After the state broadcaster, before the list controller.
        int copy = -1, state = -1, lists = -1;
        for (int i = 0; i < dm.ComponentCount(); ++i) {
            if (dm.Components(i) == dm.EntryCopyController1) copy = i;
            if (dm.Components(i) == dm.OTStateController1) state = i;
            if (dm.Components(i) == dm.QORListController1) lists = i;
        }
        EXPECT_LT(state, copy);
        EXPECT_LT(copy, lists);
        dm.EntryCopyController1->SetDelimeter('|');
    }
    ASSERT_TRUE(fs::exists(home.dir / "bin" / "ortello.dat"));
    TDataModule1 again;
    EXPECT_EQ(again.EntryCopyController1->Delimeter(), '|');
    again.EntryCopyController1->SetFileName("");
}

// The files are named m_dav.dat and CUSTOMPARTS.INI, differing in case from M_dav.dat and
// CustomParts.ini, yet both load without errors.
TEST(DataModule, DataFilesFoundWhateverTheirLetterCase) {
    TTestHome home("dm");
    home.Write("data/m_dav.dat", kCatalog);
    InitializeModule(TStartupOptions{home.dir.string()});
    {
        TCustomPartList list;
        list.AddNewEntry()->SetPartNoText("CP-1");
        list.SaveToINIFile(home.Path("bin/CUSTOMPARTS.INI"), "");
    }
    TDataModule1 dm;
    EXPECT_EQ(dm.LoadErrors().Count(), 0);
    EXPECT_EQ(dm.DAVNodeData1->LoadedFile(), home.Path("data/m_dav.dat"));
    EXPECT_EQ(dm.DAVNodeData1->GetParts().Count(), 2);
    EXPECT_EQ(dm.CustomPartNumbers1->Parts()->Count(), 1);
}
