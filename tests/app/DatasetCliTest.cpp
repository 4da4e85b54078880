/*
 * Drives the `dataset` command of the command-line tool against a small quotation file and a site
 * file, and checks the JSON it prints. Each test builds its own Home, which registers the
 * persistent classes and saves a two-line quotation before any command runs. The printed field
 * descriptions, record layout and values are matched as text fragments, so their exact indentation
 * matters. The `set` form writes a changed copy and must leave no file when the value is refused.
 * A site file that cannot be loaded yields default values and is left untouched.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/Startup.h"
#include "catalog/QuoteModel.h"
#include "tests/app/TestCli.h"

using namespace ortello;
namespace fs = std::filesystem;

namespace {

struct Home : TTestHome {
    std::string quote;
    Home() : TTestHome("dscli") {
        // Classes are registered before any quotation is built or saved, so the list can write and
        // later read its items by class.
        RegisterAllClasses();
        TLOMQuoteList q;
        q.ContactInfo()->SetText(TContactInformation::cfCompanyName, "Invented Towers Ltd");
        q.ContactInfo()->SetValidDate(EncodeDate(2000, 1, 1));
        for (int i = 1; i <= 2; ++i) {
            TLOMQuoteEntry* e = q.AddNew();
            e->SetPartNoText("P" + std::to_string(i));
            e->SetDesc("Part " + std::to_string(i));
            e->SetUSPrice(10.0 * i);
            e->SetQuantity(i + 1);
        }
        quote = Path("quotes/q.otq");
        // The quotes folder must exist before SaveToFile writes into it.
        fs::create_directories(dir / "quotes");
        q.SaveToFile(quote);
    }
    int Run(std::vector<std::string> args, std::string& out, std::string& err) const {
        return RunCli(*this, std::move(args), out, err);
    }
};

// The pretty-printed field description of the output.
std::string FieldJson(const std::string& name, const std::string& type, int size) {
    // The field lines inside the output are indented six spaces and end with a comma, so a match
    // needs both exactly.
    return "\"name\": \"" + name + "\",\n      \"type\": \"" + type + "\",\n      \"size\": " + std::to_string(size) + ",";
}

}  // namespace

TEST(DatasetCli, QuoteAndContactRecords) {
    Home home;
    std::string out, err;
    ASSERT_EQ(home.Run({"dataset", "quote", home.quote}, out, err), 0) << err;
    // Only the first 400 characters are shown on failure, which is enough to see the start of the
    // field list.
    EXPECT_NE(out.find(FieldJson("Quantity", "integer", 0)), std::string::npos) << out.substr(0, 400);
    EXPECT_NE(out.find(FieldJson("PartNo", "string", 200)), std::string::npos);
    EXPECT_NE(out.find(FieldJson("Option", "string", 255)), std::string::npos);
    EXPECT_NE(out.find(FieldJson("Extended", "float", 0)), std::string::npos);
    EXPECT_NE(out.find(FieldJson("Install_Inst", "memo", 0)), std::string::npos);
    // The byte size of one record and the offset of its bookmark are pinned as numbers; any change
    // to a field's size moves both.
    EXPECT_NE(out.find("\"recordSize\": 5652,\n  \"bookmarkOffset\": 5648,"), std::string::npos);
    // Two records; the second line's extended total is 3 x 20.
    EXPECT_NE(out.find("\"P2\""), std::string::npos);
    EXPECT_NE(out.find("      60,"), std::string::npos);

    // The same output strings are reused, so this run overwrites what the quote dataset printed.
    ASSERT_EQ(home.Run({"dataset", "contact", home.quote}, out, err), 0) << err;
    EXPECT_NE(out.find(FieldJson("ValidDate", "datetime", 0)), std::string::npos);
    EXPECT_NE(out.find(FieldJson("PageCount", "integer", 0)), std::string::npos);
    EXPECT_NE(out.find("\"Invented Towers Ltd\""), std::string::npos);
    EXPECT_NE(out.find("      63082368000000,"), std::string::npos);  // 1 January 2000
}

TEST(DatasetCli, SetContactFieldThroughTheDataset) {
    Home home;
    std::string out, err;
    const std::string saved = home.Path("quotes/saved.otq");
    // With -o the changed quotation goes to another file, and the source file stays as the Home
    // saved it.
    ASSERT_EQ(home.Run({"dataset", "set", "contact", home.quote, "City", "Springfield", "-o", saved}, out, err), 0)
        << err;
    // Old is empty because the Home never set a city.
    EXPECT_EQ(out, "{\n  \"old\": \"\",\n  \"new\": \"Springfield\"\n}\n");
    TLOMQuoteList q;
    q.LoadFromFile(saved);
    EXPECT_EQ(q.ContactInfo()->Text(TContactInformation::cfCity), "Springfield");
    // The other contact fields and both lines must come through the edit unchanged.
    EXPECT_EQ(q.ContactInfo()->Text(TContactInformation::cfCompanyName), "Invented Towers Ltd");
    EXPECT_EQ(q.Count(), 2);

    struct Case {
        const char* name;
        const char* field;
        const char* text;
        const char* message;
    } refused[] = {
        {"not a whole number", "PageCount", "many", "'many' is not a valid integer value\n"},
        {"not a date", "ValidDate", "someday", "'someday' is not a valid date and time\n"},
        {"no such field", "Nope", "x", "ContactDataset: Field 'Nope' not found\n"},
    };
    // Each refused value must give exit code 1, the exact message on stderr, nothing on stdout and
    // no output file.
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        // All cases use the same target, so a file left by one failed case would make every later
        // case fail.
        const std::string other = home.Path("quotes/other.otq");
        EXPECT_EQ(home.Run({"dataset", "set", "contact", home.quote, c.field, c.text, "-o", other}, out, err), 1);
        EXPECT_EQ(err, c.message);
        EXPECT_EQ(out, "");
        EXPECT_FALSE(fs::exists(other));
    }
}

TEST(DatasetCli, SiteInformation) {
    Home home;
    std::string out, err;
    // Even with no site file in bin, the dataset still lists its fields.
    ASSERT_EQ(home.Run({"dataset", "site"}, out, err), 0) << err;
    EXPECT_NE(out.find(FieldJson("CompanyName", "string", 128)), std::string::npos);
    EXPECT_NE(out.find(FieldJson("FacilityAddress", "memo", 0)), std::string::npos);

    TVRIXSiteInformation site;
    site.SetText(TVRIXSiteInformation::sfCompanyName, "Invented Sales Office");
    site.FacilityAddress()->Add("1 Any Road");
    fs::create_directories(home.dir / "bin");
    // The command reads the site file from bin/SalesContact.dat under the home folder.
    site.SaveToFile(home.Path("bin/SalesContact.dat"));
    ASSERT_EQ(home.Run({"dataset", "site"}, out, err), 0) << err;
    EXPECT_NE(out.find("\"Invented Sales Office\""), std::string::npos);
    // A memo line is printed with the CR LF that ends it, escaped in the JSON string.
    EXPECT_NE(out.find("\"1 Any Road\\r\\n\""), std::string::npos);

    // A file that does not load: defaults, and the file stays as it was.
    home.Write("bin/SalesContact.dat", "garbage");
    ASSERT_EQ(home.Run({"dataset", "site"}, out, err), 0) << err;
    // None of the saved values may appear once the file fails to load.
    EXPECT_EQ(out.find("Invented"), std::string::npos);
    EXPECT_EQ(ReadFileBytes(home.Path("bin/SalesContact.dat")), "garbage");
}
