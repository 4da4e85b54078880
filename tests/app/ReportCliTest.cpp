/*
 * Covers the `terms`, `report` and `export` commands of the command-line tool, and the data module
 * that loads the terms. The Home writes a catalog, RTF clauses, terms groups and, unless told
 * otherwise, a site file into bin. It then builds a quotation through the CLI and adds a contact
 * block to it. `terms` resolves a group's clause names into a selection. `report` prints a page
 * model in one of two formats, and `export` renders that model to files in several formats. The
 * data-module test checks the component load order and that an edit to the clauses is saved when
 * the module is destroyed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/DataModule.h"
#include "app/Startup.h"
#include "catalog/QuoteModel.h"
#include "library/SysUtils.h"
#include "salesdata/TermsAndConditions.h"
#include "tests/app/TestCli.h"

using namespace ortello;
namespace fs = std::filesystem;

namespace {

// Two parts under the node Dishes, each with a product category that becomes its group.
const char* const kCatalog =
    "PartNo|Desc|USPrice|ProdCat\r\ncaptions\r\n"
    "[Dishes]\r\nP1|Dish, 6 ft|100|Dishes\r\nP2|Feed horn|20|Feeds\r\n";

// A home with a catalog, a site file, terms and one quotation with a contact block.
struct Home : TTestHome {
    std::string quote;

    // Passing false skips the site file, so reports fall back to a blank author and a built-in
    // address.
    explicit Home(bool withSite = true) : TTestHome("rcli") {
        Write("data/M_dav.dat", kCatalog);
        RegisterAllClasses();
        fs::create_directories(dir / "bin");
        TOrtelloTAndCList clauses;
        // Each clause body is RTF text. Payment's body starts with a bold heading.
        const std::pair<const char*, const char*> texts[] = {
            {"Payment", "{\\rtf1\\b PAYMENT\\b0\\par Net thirty days.\\par}"},
            {"Warranty", "{\\rtf1 Twelve months.\\par}"},
            {"Export", "{\\rtf1 Export laws apply.\\par}"}};
        for (const auto& [name, rtf] : texts) {
            TOrtelloTAndC* c = clauses.AddNew();
            c->SetName(name);
            c->Text()->SetText(rtf);
        }
        clauses.SaveToFile(Path("bin/tac.dat"));
        TOrtelloTermsGroupsList groups;
        TOrtelloTermsGroup* g = groups.AddNew();
        g->SetName("Standard");
        // The group names its clauses in a different case from the clause list and includes
        // Missing, which no clause has. This shows how the selection matches names and skips ones
        // it cannot find.
        g->Terms()->SetCommaText("warranty,Missing,PAYMENT");
        // A second group with no clauses, used to check a report that has no terms section.
        groups.AddNew()->SetName("Empty");
        groups.SaveToFile(Path("bin/groups.dat"));
        if (withSite) {
            TVRIXSiteInformation site;
            site.SetText(TVRIXSiteInformation::sfAuthor, "Dana Whitfield");
            site.FacilityAddress()->Add("88 Ferry Lane");
            site.SaveToFile(Path("bin/SalesContact.dat"));
        }
        quote = Path("quotes/q.otq");
        std::string out, err;
        // The quotation is built through the CLI, with both lines in group Site A and the terms
        // group Standard.
        EXPECT_EQ(Run({"quote", "build", "-o", quote, "--terms", "Standard", "P1:2:Site A", "P2:3:Site A"}, out, err),
                  0)
            << err;
        // The contact block cannot be set through `quote build`, so the file is loaded, changed
        // and saved again.
        TLOMQuoteList q;
        q.LoadFromFile(quote);
        q.ContactInfo()->SetText(TContactInformation::cfCompanyName, "Harbor Relay Co.");
        q.ContactInfo()->SetFreightCharges(25);
        q.SaveToFile(quote);
    }
    int Run(std::vector<std::string> args, std::string& out, std::string& err) const {
        return RunCli(*this, std::move(args), out, err);
    }
    // Changes only the terms group of the saved quotation and writes it back.
    void SetTermsGroup(const std::string& group) const {
        TLOMQuoteList q;
        q.LoadFromFile(quote);
        q.SetTermsGroup(group);
        q.SaveToFile(quote);
    }
};

bool Has(const std::string& out, const std::string& part) { return out.find(part) != std::string::npos; }

}  // namespace

TEST(ReportCli, TermsShowsClausesGroupsAndTheSelection) {
    Home home;
    std::string out, err;
    // The group name is given in lower case and still finds Standard.
    ASSERT_EQ(home.Run({"terms", "standard"}, out, err), 0) << err;
    EXPECT_TRUE(Has(out, "\"Name\": \"Payment\",\n      \"Title\": \"\",\n      \"Required\": false,\n"
                         "      \"ReadOnly\": false,\n      \"Text\": [\n        \"{\\\\rtf1\\\\b PAYMENT"))
        << out;
    // The group's own list is printed as stored, in its original case and with the missing name
    // kept.
    EXPECT_TRUE(Has(out, "\"Terms\": [\n        \"warranty\",\n        \"Missing\",\n        \"PAYMENT\"\n      ]"));
    // In the group's order, names matched ignoring case, the missing one skipped.
    EXPECT_TRUE(Has(out, "\"selected\": [\n    \"Warranty\",\n    \"Payment\"\n  ]")) << out;
    ASSERT_EQ(home.Run({"terms"}, out, err), 0) << err;
    // With no group named, the selection is empty.
    EXPECT_TRUE(Has(out, "\"selected\": []")) << out;
    // More than one group name is refused.
    EXPECT_NE(home.Run({"terms", "a", "b"}, out, err), 0);
}

TEST(ReportCli, ReportPrintsThePageModel) {
    Home home;
    std::string out, err;
    ASSERT_EQ(home.Run({"report", home.quote}, out, err), 0) << err;
    // The default format uses a page size of 215.9 × 279.4 mm and a 6.35 mm left margin, and puts
    // the terms on a second page. It shows the freight charge of 25 as a dollar amount.
    for (const char* part : {"\"format\": \"velmar\"", "\"pageSize\": {\n    \"w\": 215.9,\n    \"h\": 279.4\n  }",
                             "\"left\": 6.35", "\"number\": 2", "\"text\": \"Dana Whitfield\"",
                             "\"text\": \"Harbor Relay Co.\"", "\"text\": \"Freight Charges:\"", "\"text\": \"$25.00\"",
                             "\"text\": \"Terms And Conditions\"", "\"text\": \"PAYMENT\"", "\"type\": \"rule\"",
                             "\"text\": \"88 Ferry Lane\"", "\"family\": \"Arial\"", "\"align\": \"right\""})
        EXPECT_TRUE(Has(out, part)) << part;
    // Clauses in the group's order.
    EXPECT_LT(out.find("Twelve months."), out.find("Net thirty days."));

    // The customer format adds a continuation line and leaves out the freight charge.
    ASSERT_EQ(home.Run({"report", home.quote, "--format", "customer"}, out, err), 0) << err;
    EXPECT_TRUE(Has(out, "\"format\": \"customer\""));
    EXPECT_TRUE(Has(out, "\"text\": \"Continued On Next Page...\""));
    EXPECT_FALSE(Has(out, "\"text\": \"Freight Charges:\""));

    // A group without clauses prints no terms section.
    home.SetTermsGroup("Empty");
    // The quotation was just switched to the Empty group.
    ASSERT_EQ(home.Run({"report", home.quote}, out, err), 0) << err;
    EXPECT_FALSE(Has(out, "Terms And Conditions"));
    // Without terms the report stays on one page.
    EXPECT_FALSE(Has(out, "\"number\": 2"));

    // Refused: no quotation argument, an unknown format, and a quotation file that does not exist.
    for (const auto& bad : std::vector<std::vector<std::string>>{{"report"},
                                                                   {"report", home.quote, "--format", "fancy"},
                                                                   {"report", home.Path("quotes/none.otq")}}) {
        EXPECT_EQ(home.Run(bad, out, err), 1) << bad.back();
        EXPECT_FALSE(err.empty());
    }
}

TEST(ReportCli, MissingSiteFileLeavesAuthorBlankAndShowsTheFixedAddress) {
    Home home(false);
    std::string out, err;
    ASSERT_EQ(home.Run({"report", home.quote}, out, err), 0) << err;
    EXPECT_FALSE(Has(out, "Dana Whitfield"));
    // Without a site file the report shows a fixed address line instead of one read from a file.
    EXPECT_TRUE(Has(out, "\"text\": \"PO Box 4100\""));
}

TEST(ReportCli, ExportWritesEachFormat) {
    Home home;
    std::string out, err;
    const struct {
        const char* to;
        const char* file;
        const char* magic;
    } cases[] = {{"pdf", "q.pdf", "%PDF-"},  {"html", "q.html", "<!DOCTYPE html>"}, {"rtf", "q.rtf", "{\\rtf1"},
                 {"xlsx", "q.xlsx", "PK"},    {"csv", "q.csv", "\xEF\xBB\xBF"}};
    // Each output file must start with its format's magic bytes: %PDF-, an HTML doctype, an RTF
    // group, the PK signature of a zip container, or a UTF-8 byte order mark for CSV.
    for (const auto& c : cases) {
        const std::string target = home.Path(std::string("out/") + c.file);
        // The output folder is made before the first export, because export does not create
        // missing folders.
        fs::create_directories(home.dir / "out");
        ASSERT_EQ(home.Run({"export", home.quote, "--format", "velmar", "--to", c.to, "-o", target}, out, err), 0)
            << c.to << ": " << err;
        EXPECT_EQ(ReadFileBytes(target).substr(0, std::string(c.magic).size()), c.magic) << c.to;
        // The command reports the files it wrote as a JSON list.
        EXPECT_TRUE(Has(out, "\"files\": [\n    \"" + target + "\"\n  ]")) << out;
    }
    const std::string png = home.Path("out/page.png");
    // PNG output writes one file per page, named by adding -1, -2 and so on to the given name, and
    // does not write the given name itself.
    ASSERT_EQ(home.Run({"export", home.quote, "--format", "customer", "--to", "png", "-o", png}, out, err), 0) << err;
    EXPECT_TRUE(fs::exists(home.Path("out/page-1.png")));
    EXPECT_TRUE(fs::exists(home.Path("out/page-2.png")));
    EXPECT_FALSE(fs::exists(png));
    EXPECT_TRUE(Has(out, "\"pages\": 2"));

    // Bad requests and failed writes leave nothing behind.
    const std::string nowhere = home.Path("no-such-folder/q.pdf");
    // Refused: no --format, an unknown --to, no -o, a missing quotation, and an -o inside a folder
    // that does not exist.
    for (const auto& bad : std::vector<std::vector<std::string>>{
             {"export", home.quote, "--to", "pdf", "-o", home.Path("out/x.pdf")},
             {"export", home.quote, "--format", "velmar", "--to", "doc", "-o", home.Path("out/x.pdf")},
             {"export", home.quote, "--format", "velmar", "--to", "pdf"},
             {"export", home.Path("quotes/none.otq"), "--format", "velmar", "--to", "pdf", "-o", home.Path("out/x.pdf")},
             {"export", home.quote, "--format", "velmar", "--to", "pdf", "-o", nowhere}}) {
        EXPECT_EQ(home.Run(bad, out, err), 1) << bad.back();
        EXPECT_FALSE(err.empty());
    }
    // None of the failed runs may leave an x.pdf behind.
    EXPECT_FALSE(fs::exists(home.Path("out/x.pdf")));
    // A failed write must not create the missing folder either.
    EXPECT_FALSE(fs::exists(home.Path("no-such-folder")));
}

TEST(DataModule, TermsLoadAfterTheCatalogAndTheReportModuleIsCreated) {
    Home home;
    TStartupOptions options;
    options.Home = home.dir.string();
    // The module is initialized on the home before the data module is created, so the components
    // find their files under it.
    InitializeModule(options);
    const std::string before = ReadFileBytes(home.Path("bin/tac.dat"));
    {
        TDataModule1 dm;
        // Positions in the list controller's components give the load order, so the catalog is
        // loaded before the terms, and the terms groups come straight after the terms.
        const auto& lists = dm.QORListController1->Components();
        auto at = [&](const TComponent* c) { return std::find(lists.begin(), lists.end(), c) - lists.begin(); };
        EXPECT_LT(at(dm.DAVNodeData1), at(dm.OrtelloTerms1));
        EXPECT_EQ(at(dm.OrtelloTerms1) + 1, at(dm.OrtelloTermsGroups1));
        EXPECT_EQ(dm.LoadErrors().Count(), 0);
        EXPECT_EQ(dm.OrtelloTerms1->TermsList()->Count(), 3);
        EXPECT_EQ(dm.OrtelloTermsGroups1->GroupsList()->Count(), 2);
        // The groups component and a fresh terms link both reach the same terms component.
        EXPECT_EQ(dm.OrtelloTermsGroups1->Terms(), dm.OrtelloTerms1);
        EXPECT_EQ(TOrtelloTermsLink().OrtelloTerms(), dm.OrtelloTerms1);
        ASSERT_NE(dm.QuoteReports, nullptr);
        EXPECT_EQ(dm.QuoteReports->ClassName(), "TdmOrtelloQuoteReports");
        // An edit reaches the file when the module ends.
        dm.OrtelloTerms1->TermsList()->AddNew()->SetName("Added");
    }
    // Destroying the module wrote the added clause back to tac.dat.
    EXPECT_NE(ReadFileBytes(home.Path("bin/tac.dat")), before);
    TOrtelloTAndCList back;
    back.LoadFromFile(home.Path("bin/tac.dat"));
    // The name lookup ignores case, and the added clause follows the three written by the Home.
    EXPECT_EQ(back.IndexOfName("added"), 3);
}
