/*
 * Runs the command-line front end against a small home and checks what it prints for the "spup",
 * "tools" and "run-tool" commands. Home writes a two-part catalog when it is built, and Run passes
 * the arguments to RunCli and returns its exit code with stdout and stderr captured. Register
 * installs a recording script as a program's executable and writes its settings-store entries, so
 * "tools" can list it and "run-tool" can start it. The tests compare the JSON output exactly, or
 * by substring where only some fields matter, and check the exit code of 1 and the error text for
 * bad input.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "online/ExternalTools.h"
#include "platform/SettingsStore.h"
#include "tests/app/TestCli.h"
#include "tests/online/ToolScripts.h"

using namespace ortello;
namespace fs = std::filesystem;

namespace {

// The first line names the columns and the second holds captions; then comes section [A] with D1
// at 100 in Antennas and R1 at 5 in Roots, which are the values the spup test expects once the
// catalog is used.
const char* const kCatalog =
    "PartNo|Desc|USPrice|ProdCat\r\ncaptions\r\n"
    "[A]\r\nD1|Dish one|100|Antennas\r\nR1|Root one|5|Roots\r\n";

struct Home : TTestHome {
    // The catalog goes to data/M_dav.dat before any run, so each command can look up D1 and R1.
    Home() : TTestHome("toolcli") { Write("data/M_dav.dat", kCatalog); }
    int Run(std::vector<std::string> args, std::string& out, std::string& err) const {
        return RunCli(*this, std::move(args), out, err);
    }
    // Registers a program in the home's settings store, its executable a recording script.
    std::string Register(const std::string& key, const std::string& exe, const std::string& caption) const {
        // The key becomes a folder name as it is, spaces included, as in "programs/Site Design".
        const fs::path folder = dir / "programs" / key;
        WriteRecordingTool(folder, exe);
        TSettingsStore store((dir / "registry.ini").string());
        // Each entry is stored under kVelmarKey, a backslash and the program's key, which is the
        // path that "tools" reads back.
        const std::string k = std::string(kVelmarKey) + "\\" + key;
        store.WriteString(k, "EXEName", exe);
        store.WriteString(k, "Path", folder.string());
        store.WriteString(k, "MenuCaption", caption);
        // The trailing slash lets a test append a file name directly, as in folder +
        // "sitedesign.dav".
        return folder.string() + "/";
    }
};

}  // namespace

TEST(ToolCli, SitePriceUpdateWithAndWithoutTheCatalog) {
    Home home;
    // "1=2|each||D1" reads as quantity 2, unit each, no root part and part D1. "2=3||R1" has an
    // empty unit and R1 in the root field, and the expected JSON shows the empty unit read as
    // "feet".
    home.Write("plan.dav",
               "[Header]\r\nApp=sitedesign\r\nFileName=a.sdp\r\n"
               "[Site 001 DAV]\r\nSiteName=North\r\n1=2|each||D1\r\n2=3||R1\r\n");
    std::string out, err;
    ASSERT_EQ(home.Run({"spup", home.Path("plan.dav")}, out, err), 0) << err;
    // parts_completed fills each part from the catalog: D1 by its part number, and R1 by its root
    // number, which also becomes its PartNo. Without the catalog the quote entries keep price 0
    // and an empty description, and they fall back to ProdCat "Miscellaneous".
    const std::string expected = R"({
  "header": {
    "CompanyName": "",
    "Author": "",
    "Date": "",
    "JobNumber": "",
    "ProposalNumber": "",
    "FileName": "a.sdp",
    "FilePath": "",
    "Site": "",
    "App": "sitedesign"
  },
  "sites": [
    {
      "section": "Site 001 DAV",
      "SiteName": "North",
      "SiteNumber": "",
      "ShipToCity": "",
      "ShipToStateProvince": "",
      "ShipToCountry": "",
      "parts_read": [
        {
          "Quantity": 2,
          "UoM": "each",
          "RootPartNumber": "",
          "PartNo": "D1",
          "Desc": "",
          "Price": 0
        },
        {
          "Quantity": 3,
          "UoM": "feet",
          "RootPartNumber": "R1",
          "PartNo": "",
          "Desc": "",
          "Price": 0
        }
      ],
      "parts_completed": [
        {
          "PartNo": "D1",
          "Desc": "Dish one",
          "Price": 100,
          "ProdCat": "Antennas",
          "RootPartNumber": ""
        },
        {
          "PartNo": "R1",
          "Desc": "Root one",
          "Price": 5,
          "ProdCat": "Roots",
          "RootPartNumber": "R1"
        }
      ]
    }
  ],
  "quote_list": [
    {
      "Quantity": 2,
      "Price": 100,
      "Desc": "Dish one",
      "PartNo": "D1",
      "ProdCat": "Antennas",
      "RootPartNumber": ""
    },
    {
      "Quantity": 3,
      "Price": 5,
      "Desc": "Root one",
      "PartNo": "R1",
      "ProdCat": "Roots",
      "RootPartNumber": "R1"
    }
  ],
  "quote_list_without_catalog": [
    {
      "Quantity": 2,
      "Price": 0,
      "Desc": "",
      "PartNo": "D1",
      "ProdCat": "Miscellaneous",
      "RootPartNumber": ""
    },
    {
      "Quantity": 3,
      "Price": 0,
      "Desc": "",
      "PartNo": "",
      "ProdCat": "Miscellaneous",
      "RootPartNumber": "R1"
    }
  ]
}
)";
    // The output must match exactly, including key order, two-space indentation and the final
    // newline.
    EXPECT_EQ(out, expected);

    // A path that does not exist gives exit code 1 and an error that names the file.
    EXPECT_EQ(home.Run({"spup", home.Path("none.dav")}, out, err), 1);
    EXPECT_NE(err.find("none.dav : File Does Not Exist"), std::string::npos) << err;
    // A missing file argument is also refused with 1, but its message is not checked.
    EXPECT_EQ(home.Run({"spup"}, out, err), 1);
}

TEST(ToolCli, ToolsListedAndRun) {
    Home home;
    const std::string folder = home.Register("Site Design", "sitedesign", "Site Designer");
    std::string out, err;
    ASSERT_EQ(home.Run({"tools"}, out, err), 0) << err;
    // The derived fields follow from the three registered values. AvailCode and ExeTitle equal
    // EXEName, OutputFile is folder + EXEName + ".dav", ExeFile is folder + EXEName, and MenuItem
    // is the caption with "..." added.
    const std::string expected = std::string(R"([
  {
    "EXEName": "sitedesign",
    "Folder": ")") + folder + R"(",
    "MenuCaption": "Site Designer",
    "Visible": true,
    "AvailCode": "sitedesign",
    "OutputFile": ")" + folder + R"(sitedesign.dav",
    "Command": "App=OT",
    "DeleteOutput": true,
    "ExeFile": ")" + folder + R"(sitedesign",
    "ExeTitle": "sitedesign",
    "MenuItem": "Site Designer..."
  }
]
)";
    EXPECT_EQ(out, expected);

    // The tool is found from a name with different case and an ".exe" suffix, and the extra
    // argument D1 is passed on to the program.
    ASSERT_EQ(home.Run({"run-tool", "SiteDesign.exe", "D1"}, out, err), 0) << err;
    EXPECT_NE(out.find("\"exitCode\": 0"), std::string::npos) << out;
    EXPECT_NE(out.find("\"outputFile\": \"" + folder + "sitedesign.dav\""), std::string::npos) << out;
    EXPECT_NE(out.find("\"outputExists\": true"), std::string::npos) << out;
    // The recording script writes one argument per line: the folder without its trailing slash,
    // then the tool's command "App=OT", then D1.
    EXPECT_EQ(ReadText(folder + "sitedesign.args"), folder.substr(0, folder.size() - 1) + "\nApp=OT\nD1\n");

    // The program's own output does not end up in the JSON.
    EXPECT_EQ(home.Run({"run-tool", "sitedesign", "--no-output"}, out, err), 0) << err;
    EXPECT_NE(out.find("\"outputExists\": false"), std::string::npos) << out;
    // The first character being '{' shows that nothing the program printed comes before the JSON.
    EXPECT_EQ(out.front(), '{');

    // A name with no registered program fails with 1 and names the tool in quotes.
    EXPECT_EQ(home.Run({"run-tool", "linkplan"}, out, err), 1);
    EXPECT_NE(err.find("No tool \"linkplan\" is installed"), std::string::npos) << err;
}
