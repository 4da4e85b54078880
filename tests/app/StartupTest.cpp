/*
 * Tests the start-up of the application home and the shared services it sets up. InitializeModule
 * reads folders from the settings store, creates missing keys and folders, and must run before a
 * data module is created. The data module loads the catalog, either from the common files folder
 * or from the home's data folder, and reports bad lines and empty files as load errors. Pricing
 * changes on the catalog reach state clients as events. The remaining tests cover currency text,
 * the settings store's file format, and the catalog, props and dump commands of the command-line
 * tool.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/DataModule.h"
#include "app/Startup.h"
#include "app/cli/CliCommands.h"
#include "catalog/Currency.h"
#include "library/DataLocations.h"
#include "platform/SettingsStore.h"
#include "tests/TestHome.h"
#include "tests/app/TestCli.h"

using namespace ortello;
namespace fs = std::filesystem;

namespace {

// A temporary application home and settings store.
struct Home : TTestHome {
    Home() : TTestHome("home") {}
    // Initializes the module with this home as the program folder. It is called again whenever
    // settings change, so the new values are read.
    void Start() const { InitializeModule(TStartupOptions{dir.string()}); }
};

// D2 has a price of 1x, which is not a number, while D1 and D3 are valid.
const char* const kCatalog =
    "PartNo|Desc|USPrice\r\ncaptions\r\n[Antennas]\r\n{Dishes}\r\nD1|Dish|100\r\nD2|Dish two|1x\r\nD3|Dish three|3\r\n";

}  // namespace

TEST(Startup, SettingsReadWhateverTheLineEnds) {
    // A fresh home for each line ending, so no settings carry over between rounds.
    for (const char* eol : {"\r\n", "\n", "\r"}) {
        Home home;
        const std::string e = eol;
        home.Write("registry.ini", "[HKEY_CURRENT_USER\\Software\\Velmar\\HTML]" + e + "Path=/srv/html" + e +
                                       "[HKEY_CURRENT_USER\\Software\\Velmar\\Ravek]" + e + "Path=/opt/ravek/" + e);
        // The store's path is set before Start, which reads the folders from it.
        TSettingsStore::SetDefaultPath((home.dir / "registry.ini").string());
        home.Start();
        // A Path value without a trailing slash gets one added, and the line ending never becomes
        // part of the value.
        EXPECT_EQ(DataLocation(rpHTML), "/srv/html/") << int(eol[0]);
        EXPECT_EQ(DataLocation(rpRavek), "/opt/ravek/") << int(eol[0]);
    }
}

TEST(Startup, RegisteredFoldersAndCreatedFolders) {
    Home home;
    // The HTML path is padded with spaces on both sides.
    home.Write("registry.ini",
               "[HKEY_CURRENT_USER\\Software\\Velmar\\HTML]\nPath=  /srv/html \n"
               "[HKEY_CURRENT_USER\\Software\\Velmar\\Ravek]\nPath=/opt/ravek/\n");
    TSettingsStore::SetDefaultPath((home.dir / "registry.ini").string());
    home.Start();
    EXPECT_EQ(ProgramFolder(), home.dir.string() + "/");
    // The folder is trimmed when read, and a trailing slash is added.
    EXPECT_EQ(DataLocation(rpHTML), "/srv/html/");
    EXPECT_EQ(DataLocation(rpRavek), "/opt/ravek/");
    // A folder with no registered path is an empty string.
    EXPECT_EQ(DataLocation(rpCommonFiles), "");
    // The images folder lies under the HTML folder.
    EXPECT_EQ(ImagesFolder(), "/srv/html/images/");
    EXPECT_TRUE(fs::is_directory(home.dir / "bin"));
    EXPECT_TRUE(fs::is_directory(home.dir / "quotes"));
    // Missing keys are created empty.
    TSettingsStore store((home.dir / "registry.ini").string());
    EXPECT_TRUE(store.KeyExists("HKCU\\Software\\Velmar\\Common Files"));
    // The store keeps the padded value as written. Only the folder lookup trims it.
    EXPECT_EQ(store.ReadString("HKEY_CURRENT_USER\\Software\\Velmar\\HTML", "Path"), "  /srv/html ");
}

TEST(Startup, FaultyCatalogLineGivesOneLoadErrorAndTheRestLoads) {
    Home home;
    home.Write("data/M_dav.dat", kCatalog);
    home.Start();
    TDataModule1 dm;
    // The faulty line gives exactly one error, and loading carries on.
    ASSERT_EQ(dm.LoadErrors().Count(), 1);
    // The message names the field, the bad value, the file and a line number.
    EXPECT_EQ(dm.LoadErrors()[0], "Invalid Field Value \"USPrice\" = \"1x\" in File M_dav.dat at line 5");
    // The error carries the catalog component as its object.
    EXPECT_EQ(dm.LoadErrors().GetObject(0), dm.DAVNodeData1);
    // Only the two valid parts remain.
    EXPECT_EQ(dm.DAVNodeData1->GetParts().Count(), 2);
    EXPECT_EQ(dm.DAVNodeData1->GetRootNode().NodeName(), "Products");
    // Node paths join the node names with a dot.
    EXPECT_EQ(dm.DAVNodeData1->Container().Node(1)->Path(), "Antennas.Dishes");
}

TEST(Startup, CatalogPricingEventsReachStateClients) {
    Home home;
    home.Start();
    TDataModule1 dm;
    TOTStateClient client(nullptr);
    client.SetController(dm.OTStateController1);
    std::vector<std::string> heard;
    client.OnCurrencyChange = [&](TObject*, int c) { heard.push_back("currency " + std::to_string(c)); };
    client.OnPartRefChange = [&](TObject*) { heard.push_back("partref"); };
    client.OnDiscountChange = [&](TObject*) { heard.push_back("discount"); };
    dm.DAVNodeData1->SetCurrencyType(ctYen);
    dm.DAVNodeData1->SetPartRef(prCustomer);
    dm.DAVNodeData1->SetPartRef(prCustomer);
    dm.DAVNodeData1->SetSchedule("Other");
    // The currency change fires one event with the currency as an int. The first part-reference
    // change fires partref and then a currency event. The repeated same value fires nothing, and
    // the schedule change fires discount.
    EXPECT_EQ(heard, (std::vector<std::string>{"currency 4", "partref", "currency 0", "discount"}));
    // Sets the part reference back to prVelmar before the test ends.
    dm.DAVNodeData1->SetPartRef(prVelmar);
}

TEST(Startup, CatalogLookupOrderAndMissingFiles) {
    Home home;
    home.Start();
    {
        // With no catalog file in either place, the module loads nothing and reports no error.
        TDataModule1 dm;  // no catalog anywhere: empty, no error
        EXPECT_EQ(dm.LoadErrors().Count(), 0);
        EXPECT_EQ(dm.DAVNodeData1->LoadedFile(), "");
    }
    // The common files folder wins over the home's data folder.
    home.Write("data/M_dav.dat", "PartNo|Desc\nc\n[A]\nX|x\n");
    home.Write("common/M_dav.dat", "PartNo|Desc\nc\n[A]\nY|y\nZ|z\n");
    // Registering the common files folder makes its catalog take priority over the data folder's.
    TSettingsStore::Default().WriteString("HKCU\\Software\\Velmar\\Common Files", "Path", (home.dir / "common").string());
    // Start runs again, so the new Common Files path is read.
    home.Start();
    TDataModule1 dm;
    EXPECT_EQ(dm.DAVNodeData1->LoadedFile(), (home.dir / "common" / "M_dav.dat").string());
    // Two parts means the common catalog with Y and Z was loaded, not the data catalog with X.
    EXPECT_EQ(dm.DAVNodeData1->GetParts().Count(), 2);
}

TEST(Startup, CatalogWithoutLinesBecomesALoadError) {
    Home home;
    // An empty catalog file is reported as an error, unlike a missing one.
    home.Write("data/M_dav.dat", "");
    home.Start();
    TDataModule1 dm;
    ASSERT_EQ(dm.LoadErrors().Count(), 1);
    EXPECT_NE(dm.LoadErrors()[0].find("holds no data"), std::string::npos);
}

TEST(CurrencyText, AmountsAndRelabelling) {
    // The output depends on the format settings, so United States settings are set first.
    FormatSettings() = TFormatSettings::UnitedStates();
    EXPECT_EQ(CurrencyAmountText(ctEuroDollar, 1234.5), "EUR1,234.50");
    EXPECT_EQ(CurrencyAmountText(ctYen, 5), "\xC2\xA5" "5.00");
    // A negative amount is shown in parentheses.
    EXPECT_EQ(CurrencyAmountText(ctUSDollar, -2), "$(2.00)");
    EXPECT_EQ(PlainCurrencyText(1234.5, true), "$1,234.50");
    // A plain number is given the currency's symbol and two decimals.
    EXPECT_EQ(RelabelCurrency(ctCanada, "1234.5"), "CAN$1234.50");
    // The leading $ is replaced, and 7.125 is rounded to 7.13.
    EXPECT_EQ(RelabelCurrency(ctGreatBritainPound, "$7.125"), "\xC2\xA3" "7.13");
    // Thousands separators and non-numeric text are refused with EConvertError.
    EXPECT_THROW(RelabelCurrency(ctCanada, "$1,234.50"), EConvertError);
    EXPECT_THROW(RelabelCurrency(ctCanada, "n/a"), EConvertError);
    TCurrencyType c;
    // Currency codes are matched ignoring case.
    ASSERT_TRUE(CurrencyFromCode("cny", c));
    EXPECT_EQ(c, ctChina);
    EXPECT_FALSE(CurrencyFromCode("XYZ", c));
}

TEST(SettingsStore, FileFormatIsStable) {
    Home home;
    const std::string path = (home.dir / "store.ini").string();
    {
        TSettingsStore s(path);
        // The HKCU prefix is stored as HKEY_CURRENT_USER.
        s.WriteString("HKCU\\Software\\Velmar\\QuickUpdate", "Interval", "7");
        s.WriteString("HKEY_CURRENT_USER\\Software\\Velmar\\QuickUpdate\\Last", "@", "yesterday");
        // "@" and the empty name both mean the key's default value, so the later write replaces
        // "yesterday", and the file stores it as @.
        s.WriteString("HKEY_CURRENT_USER\\Software\\Velmar\\QuickUpdate\\Last", "", "today");
    }
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    // Each key is written as a section followed by its values and a blank line.
    EXPECT_EQ(text.str(),
              "[HKEY_CURRENT_USER\\Software\\Velmar\\QuickUpdate]\nInterval=7\n\n"
              "[HKEY_CURRENT_USER\\Software\\Velmar\\QuickUpdate\\Last]\n@=today\n\n");
    TSettingsStore s(path);
    // Key and value names are matched ignoring case.
    EXPECT_EQ(s.ReadString("hkey_current_user\\software\\velmar\\quickupdate", "INTERVAL"), "7");
    // SubKeyNames lists only direct children, not deeper keys.
    EXPECT_EQ(s.SubKeyNames("HKCU\\Software\\Velmar\\QuickUpdate"), std::vector<std::string>{"Last"});
    EXPECT_EQ(s.SubKeyNames("HKCU\\Software\\Velmar"), std::vector<std::string>{"QuickUpdate"});
    // Deleting a key also removes everything below it.
    EXPECT_TRUE(s.DeleteKey("HKCU\\Software\\Velmar"));
    EXPECT_FALSE(s.KeyExists("HKCU\\Software\\Velmar\\QuickUpdate\\Last"));
}

TEST(Cli, CatalogCommands) {
    Home home;
    // The description holds a single non-UTF-8 byte, 0xB0.
    home.Write("data/M_dav.dat", "PartNo|Desc|USPrice|Cancel\r\nc\r\n[A]\r\n{B}\r\nAB-1|Thing \xB0|12.5|13\r\n");
    auto run = [&](std::vector<std::string> args, std::string& out, std::string& err) {
        return RunCli(home, std::move(args), out, err);
    };
    std::string out, err;
    // Part numbers are matched ignoring case.
    ASSERT_EQ(run({"catalog", "find", "ab-1"}, out, err), 0) << err;
    // The byte from the file is printed as its two-byte UTF-8 form.
    EXPECT_NE(out.find("\"Desc\": \"Thing \xC2\xB0\""), std::string::npos) << out;
    EXPECT_NE(out.find("\"NodePath\": \"A.B\""), std::string::npos);
    // The price columns print in order, with an empty column printed as 0.
    EXPECT_NE(out.find("12.5,\n    13,\n    0,"), std::string::npos) << out;
    EXPECT_EQ(run({"catalog", "find", "nope"}, out, err), 1);
    EXPECT_NE(err.find("nope"), std::string::npos);
    ASSERT_EQ(run({"catalog", "node", "A"}, out, err), 0);
    EXPECT_NE(out.find("\"Children\": [\n    \"B\"\n  ]"), std::string::npos) << out;
    ASSERT_EQ(run({"catalog", "stats"}, out, err), 0);
    EXPECT_NE(out.find("\"parts\": 1"), std::string::npos);
    // An unknown command gives exit code 2, unlike the 1 given for a failed command.
    EXPECT_EQ(run({"frobnicate"}, out, err), 2);
    ASSERT_EQ(run({"props", "TLOMEntry"}, out, err), 0) << err;
    EXPECT_NE(out.find("\"name\": \"PartNo\""), std::string::npos);
    // The PartNo property names its property editor class.
    EXPECT_NE(out.find("\"editor\": \"TPartNoPropertyEditor\""), std::string::npos) << out.substr(0, 2000);
    EXPECT_EQ(run({"props", "TNoSuchClass"}, out, err), 1);

    TLOMEntry entry;
    entry.SetPartNoText("AB-1");
    entry.SetDesc("Dish 2\xC2\xB0");
    entry.SetUSPrice(12.5);
    const std::string file = (home.dir / "entry.bin").string();
    entry.SaveToFile(file);
    ASSERT_EQ(run({"dump", file}, out, err), 0) << err;
    // A single saved object has no quotation signature, so the dump shows null.
    EXPECT_NE(out.find("\"signature\": null"), std::string::npos) << out;
    EXPECT_NE(out.find("\"class\": \"TLOMEntry\""), std::string::npos);
    EXPECT_NE(out.find("\"Dish 2\xC2\xB0\""), std::string::npos);
    // A stream that stops after the class name cannot be dumped.
    home.Write("broken.bin", "TPF0\x09TLOMEntry");
    EXPECT_EQ(run({"dump", (home.dir / "broken.bin").string()}, out, err), 1);
    EXPECT_FALSE(err.empty());
    // A folder or a missing file is named as such.
    EXPECT_EQ(run({"dump", home.Path("data")}, out, err), 1);
    // A folder gets its own message, ending in a line break.
    EXPECT_EQ(err, "Cannot open file \"" + home.Path("data") + "\". It is a folder, not a file\n");
    EXPECT_EQ(run({"dump", home.Path("none.bin")}, out, err), 1);
    // rfind from position 0 checks only that the message starts with the file's name, leaving the
    // reason for the missing file open.
    EXPECT_EQ(err.rfind("Cannot open file \"" + home.Path("none.bin") + "\". ", 0), 0u) << err;

    // The list components' events are published.
    ASSERT_EQ(run({"props", "TQORListController"}, out, err), 0) << err;
    // The list controller publishes both events among its properties.
    for (const char* event : {"\"name\": \"OnStatus\"", "\"name\": \"OnListStart\""})
        EXPECT_NE(out.find(event), std::string::npos) << event;
    ASSERT_EQ(run({"props", "TVelmarDataListComponent"}, out, err), 0) << err;
    // The data list component publishes OnLoadError.
    EXPECT_NE(out.find("\"name\": \"OnLoadError\""), std::string::npos);
}
