/*
 * Drives the "workspace --script" command, which runs a text file of editing commands against
 * quotations and prints one JSON state line for each "state" line, and also checks "quote
 * --preview". Home writes a three-part catalog and registers all classes, and Script rewrites
 * script.txt and runs it as a fresh process call. The tests cover an editing session with undo and
 * the clipboard, errors reported by script line number with nothing printed, open files and the
 * reopen list carried to the next run through the INI file, and the text preview of a saved
 * quotation.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/Startup.h"
#include "catalog/QuoteModel.h"
#include "library/SectionIniFile.h"
#include "tests/app/TestCli.h"

using namespace ortello;

namespace {

// P1 (100) and P4 (200) sit in group {B} under [A] with ProdCat Dishes, and P2 (2) sits under [C]
// with ProdCat Cable.
const char* const kCatalog =
    "PartNo|Desc|USPrice|ProdCat\r\ncaptions\r\n"
    "[A]\r\n{B}\r\nP1|Dish|100|Dishes\r\nP4|Dish two|200|Dishes\r\n"
    "[C]\r\nP2|Cable|2|Cable\r\n";

struct Home : TTestHome {
    Home() : TTestHome("wscli") {
        Write("data/M_dav.dat", kCatalog);
        RegisterAllClasses();
    }
    // Runs a script; the output lines are the states printed.
    int Script(const std::string& text, std::string& out, std::string& err) const {
        // Every call overwrites script.txt, so one Home can run several scripts in turn. Only what
        // a run writes into the home carries over to the next run.
        Write("script.txt", text);
        return RunCli(*this, {"workspace", "--script", Path("script.txt")}, out, err);
    }
};

// Each part is searched for as a substring, so the order of fields between the checks is not
// enforced, and a failure prints the missing part together with the whole output.
void ExpectHas(const std::string& out, std::initializer_list<std::string> parts) {
    for (const std::string& p : parts) EXPECT_NE(out.find(p), std::string::npos) << p << "\nin\n" << out;
}

}  // namespace

TEST(WorkspaceCli, AScriptEditsQuotationsAndPrintsTheirState) {
    Home home;
    std::string out, err;
    // "qty P2 Cable 5" names the part and its group. "undo-step 1" picks the second entry of the
    // newest-first undo list, which is the quantity step, so the contact change stays in place.
    ASSERT_EQ(home.Script("# comment and blank lines are skipped\n\n"
                          "add P1 P2\nadd-group Site-7 P1\nqty P2 Cable 5\ncontact CompanyName Harbour Radio Ltd\n"
                          "state\nundo-step 1\nselect P1@Dishes P2\nfocus grid\ncopy\nstate\n",
                          out, err),
              0)
        << err;
    // There is one output line per "state" command, so the first newline splits the two states.
    const size_t second = out.find('\n');
    ASSERT_NE(second, std::string::npos);
    const std::string first = out.substr(0, second), next = out.substr(second + 1);
    // The total of 210 is P1 at 100, plus P2 at 5 x 2 = 10, plus the second P1 in group Site-7 at
    // 100. Undo entries are listed newest first, while notices are listed oldest first.
    ExpectHas(first, {"{\"active\":0,\"quotes\":[{\"name\":\"NewQuote\",\"caption\":\"NewQuote\",\"modified\":true,"
                      "\"currency\":\"ctUSDollar\",\"schedule\":\"Default\"",
                      "\"CompanyName\":\"Harbour Radio Ltd\"",
                      "{\"PartNo\":\"P1\",\"PartNumber\":\"P1\",\"Group\":\"Dishes\",\"ProdCat\":\"Dishes\",\"Quantity\":1",
                      "{\"PartNo\":\"P2\",\"PartNumber\":\"P2\",\"Group\":\"Cable\",\"ProdCat\":\"Cable\",\"Quantity\":5",
                      "{\"PartNo\":\"P1\",\"PartNumber\":\"P1\",\"Group\":\"Site-7\",\"ProdCat\":\"Site-7\",\"Quantity\":1",
                      "\"total\":210",
                      "\"undo\":[\"Field 'CompanyName'= ''\",\"Undo - Restore Quantity for P2 to 1\","
                      "\"Undo - Remove Part P1 \",\"Undo - Remove Parts P1, P2 \"],\"redo\":[]",
                      "\"notices\":[\"2 Parts Added\",\"1 Part Added\"]"});
    // Undoing the quantity step alone; the notices were taken by the first state.
    ExpectHas(next, {"\"Group\":\"Cable\",\"ProdCat\":\"Cable\",\"Quantity\":1", "\"redo\":[\"Redo - Set Quantity for P2 to 5\"]",
                     "\"notices\":[]", "\"clipboard\":\"", "Dish", "\"canCut\":true,\"canCopy\":true,\"canPaste\":true,"
                     "\"canDelete\":true,\"canSelectAll\":true}"});
}

TEST(WorkspaceCli, FailingLinesAreNamedAndLeaveTheWorkspaceAsItWas) {
    Home home;
    std::string out, err;
    home.Write("quotes/junk.otq", "junk, not a quotation");
    const std::string junk = home.Path("quotes/junk.otq");
    EXPECT_EQ(home.Script("add P1\nopen " + junk + "\nstate\n", out, err), 1);
    EXPECT_EQ(err, "line 2: Invalid Quote File Format - " + junk + "\n");
    EXPECT_TRUE(out.empty());

    // A quantity that is no number is refused on the line that gives it.
    EXPECT_EQ(home.Script("add P1\nqty P1 Dishes many\n", out, err), 1);
    EXPECT_NE(err.find("line 2: "), std::string::npos) << err;
    EXPECT_EQ(home.Script("add P1\nqty P1 Dishes 3\nqty P1 Dishes 2x\n", out, err), 1);
    EXPECT_NE(err.find("line 3: "), std::string::npos) << err;

    // Each script is paired with the exact message it must produce.
    for (const auto& [script, message] : std::vector<std::pair<std::string, std::string>>{
             {"frobnicate\n", "line 1: Unknown command \"frobnicate\""},
             {"add NOPE\n", "line 1: Part \"NOPE\" was not found in the catalog"},
             {"tab 3\n", "line 1: There is no tab 3"},
             {"undo-step 0\n", "line 1: The undo menu has no item 0"},
             {"schedule Nobody - US$\n", "line 1: Unknown discount schedule \"Nobody - US$\""},
             {"\n# x\nselect P9\n", "line 3: The grid has no row P9"}}) {
        EXPECT_EQ(home.Script(script, out, err), 1) << script;
        // stderr must hold exactly the message and one newline, with no other text.
        EXPECT_EQ(err, message + "\n");
    }
}

TEST(WorkspaceCli, OpenFilesAndTheReopenListAreRestoredOnTheNextRun) {
    Home home;
    std::string out, err;
    const std::string q = home.Path("quotes") + "/";
    // Three quotations are saved as a.otq, b.otq and c.otq, and c.otq is closed. A fourth, unsaved
    // quotation is opened and then closed with "answer cancel" given before that close, and "exit"
    // ends the run.
    ASSERT_EQ(home.Script("add P1\nsave-as " + q + "a.otq\nnew\nadd P2\nsave-as " + q + "b.otq\nnew\nadd P4\n"
                          "save-as " + q + "c.otq\nclose\nnew\nadd P4\nanswer cancel\nclose\nexit\nstate\n",
                          out, err),
              0)
        << err;
    // "exit" stops the script, so the last "state" never prints.
    EXPECT_TRUE(out.empty());  // nothing runs after exit
    // The run leaves data/Ortello.INI holding a.otq and b.otq under OpenFiles in order, and the
    // closed c.otq as the first reopen entry.
    TQORINIFile ini(home.Path("data/Ortello.INI"));
    EXPECT_EQ(ini.ReadString("OpenFiles", "File0", ""), home.Path("quotes/a.otq"));
    EXPECT_EQ(ini.ReadString("OpenFiles", "File1", ""), home.Path("quotes/b.otq"));
    EXPECT_EQ(ini.ReadString("MRUFiles", "File0", ""), home.Path("quotes/c.otq"));

    // The first state shows both files restored with only c.otq to reopen. After the two closes,
    // with the save question answered yes, the reopen list holds all three files with a.otq first.
    ASSERT_EQ(home.Script("state\nclose\nanswer yes\nclose\nstate\n", out, err), 0) << err;
    ExpectHas(out, {"\"caption\":\"a.otq\"", "\"caption\":\"b.otq\"", "\"reopen\":[\"" + home.Path("quotes/c.otq") + "\"]",
                    "\"reopen\":[\"" + home.Path("quotes/a.otq") + "\",\"" + home.Path("quotes/b.otq") + "\",\"" +
                        home.Path("quotes/c.otq") + "\"]"});
}

TEST(WorkspaceCli, PreviewOfAQuotationFile) {
    Home home;
    std::string out, err;
    // "add P1 P2 P2" adds P2 twice, which the preview shows as quantity 2.
    ASSERT_EQ(home.Script("contact Contact R. Ames\nadd P1 P2 P2\nsave-as " + home.Path("quotes/a.otq") + "\n", out, err), 0)
        << err;
    ASSERT_EQ(RunCli(home, {"quote", home.Path("quotes/a.otq"), "--preview"}, out, err), 0) << err;
    // The preview is a JSON array of lines: the contact line, a blank line, a group heading, then
    // quantity, part number, an empty column and the description separated by tabs.
    EXPECT_EQ(out, "[\"Contact : R. Ames\",\"\",\"Dishes\",\"1\\tP1\\t\\tDish\",\"\",\"Cable\",\"2\\tP2\\t\\tCable\"]\n");
    home.Write("quotes/notes.txt", "plain notes");
    // A file that is no quotation, and a file that does not exist, both give an empty array with
    // exit code 0.
    for (const char* none : {"quotes/notes.txt", "quotes/missing.otq"}) {
        ASSERT_EQ(RunCli(home, {"quote", home.Path(none), "--preview"}, out, err), 0) << err;
        EXPECT_EQ(out, "[]\n");
    }
}
