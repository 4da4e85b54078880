#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/ToolSubstitution.h"
#include "catalog/QuoteModel.h"
#include "online/ExternalTools.h"
#include "online/MainWindowTools.h"
#include "platform/SettingsStore.h"
#include "salesdata/SitePriceUpdate.h"
#include "tests/TestHome.h"
#include "tests/online/ToolScripts.h"

using namespace ortello;
namespace fs = std::filesystem;

namespace {

// The main window's tools with "sitedesign" (writes sitedesign.dav) and
// "patternview" (writes nothing) installed as recording scripts.
struct SubstitutionHome : TTestHome {
    TSettingsStore store;
    TVelmarExternalTools tools;
    TSPUPFile updateFile;
    TExternalToolSubstitution substitution{tools, updateFile};
    fs::path siteDesign, patternView;

    SubstitutionHome() : TTestHome("toolsubst"), store((dir / "registry.ini").string()) {
        siteDesign = Install("Site Design", "sitedesign");
        patternView = Install("Pattern View", "patternview");
        ConfigureMainWindowTools(tools.Tools());
        tools.SetSettingsStore(&store);
        tools.Loaded();
    }
    fs::path Install(const std::string& key, const std::string& exe) {
        const fs::path folder = dir / "programs" / key;
        WriteRecordingTool(folder, exe);
        const std::string k = std::string(kVelmarKey) + "\\" + key;
        store.WriteString(k, "EXEName", exe);
        store.WriteString(k, "Path", folder.string());
        return folder;
    }
    static TLOMQuoteEntry& Entry(TLOMQuoteList& list, const std::string& partNo, const std::string& code) {
        TLOMQuoteEntry& e = *list.AddNew();
        e.SetPartNoText(partNo);
        e.SetAvail_Code(code);
        return e;
    }
};

std::vector<std::string> PartNos(const TLOMQuoteList& list) {
    std::vector<std::string> v;
    for (int i = 0; i < list.Count(); ++i) v.emplace_back(list.Entry(i)->PartNo());
    return v;
}

}  // namespace

TEST(ToolSubstitution, ToolsAreFoundByTheirAvailabilityCode) {
    SubstitutionHome home;
    EXPECT_TRUE(home.substitution.HasTool("sitedesign"));
    EXPECT_TRUE(home.substitution.HasTool("SiteDesign"));
    EXPECT_FALSE(home.substitution.HasTool(" sitedesign"));  // codes are compared as given
    EXPECT_FALSE(home.substitution.HasTool(""));
    EXPECT_FALSE(home.substitution.HasTool("towerload"));  // configured, not installed: purged
}

TEST(ToolSubstitution, TheToolRunsWithThePartNumberAndItsPlannedPartsAreCollected) {
    SubstitutionHome home;
    TLOMQuoteList list, collected;
    home.substitution.RunFor(SubstitutionHome::Entry(list, "MD4S59", "sitedesign"), collected);
    // The recording script writes the one part line "1=1|each||D1"; the tool's own command comes first.
    EXPECT_EQ(PartNos(collected), (std::vector<std::string>{"D1"}));
    EXPECT_EQ(collected.Entry(0)->Quantity(), 1);
    EXPECT_EQ(ReadText(home.siteDesign / "sitedesign.args"),
              home.siteDesign.string() + "\nApp=OT\nMD4S59\n");

    // A second run appends; what was collected stays.
    home.substitution.RunFor(SubstitutionHome::Entry(list, "MD6S71", "sitedesign"), collected);
    EXPECT_EQ(PartNos(collected), (std::vector<std::string>{"D1", "D1"}));
}

TEST(ToolSubstitution, NoOutputMeansNoPartsNeverAStaleFile) {
    SubstitutionHome home;
    TLOMQuoteList list, collected;
    // Left over from an earlier run; the program this time writes nothing.
    WriteScript(home.siteDesign / "sitedesign", "exit 2\n");
    std::ofstream(home.siteDesign / "sitedesign.dav", std::ios::binary) << "[Site 001 DAV]\r\n1=5|each||OLD\r\n";
    home.substitution.RunFor(SubstitutionHome::Entry(list, "MD4S59", "sitedesign"), collected);
    EXPECT_EQ(collected.Count(), 0);
    EXPECT_FALSE(fs::exists(home.siteDesign / "sitedesign.dav"));

    // A program that cannot start, and a code without a tool, add nothing either.
    fs::remove(home.siteDesign / "sitedesign");
    home.substitution.RunFor(SubstitutionHome::Entry(list, "MD4S59", "sitedesign"), collected);
    home.substitution.RunFor(SubstitutionHome::Entry(list, "MD4S59", "nosuchtool"), collected);
    EXPECT_EQ(collected.Count(), 0);
}
