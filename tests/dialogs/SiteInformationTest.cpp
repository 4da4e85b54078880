/*
 * Tests the non-GUI parts of the site dialog: the clipboard field list controller and the commit
 * of a site setup. The Moves test runs a table of cases. Each case fills a fresh controller, sets
 * both highlights, applies one move, and compares both lists, both highlights and whether each box
 * is enabled. A second test checks which of the four move buttons the focused box enables, and how
 * MoveSelected carries the highlight. CommitSiteSetup edits copies of a program dataset and copy
 * controller, then checks that a link with neither set writes nothing and that a full link writes
 * the site file and ortello.dat.
 */
#include "dialogs/SiteInformation.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "catalog/EntryCopy.h"
#include "dataviews/DataLinks.h"
#include "dataviews/Datasets.h"
#include "library/Files.h"
#include "tests/TestHome.h"

using namespace ortello;

namespace {

using Names = std::vector<std::string>;

// Adds the names to a TStringList in the order given.
TStringList List(const Names& names) {
    TStringList l;
    for (const std::string& n : names) l.Add(n);
    return l;
}

// The move applied in a case. opNone tests Fill alone.
enum TOp { opNone, opRight, opAllRight, opLeft, opAllLeft };

struct MoveCase {
    const char* name;
    Names available, selected;  // what the controller holds
    // Highlights to set before the move. -1 means none.
    int availableIndex, selectedIndex;
    TOp op;
    Names wantAvailable, wantSelected;
    // Expected highlights after the move, -1 for none.
    int wantAvailableIndex, wantSelectedIndex;
};

}  // namespace

TEST(ClipboardFieldLists, Moves) {
    const Names offered{"Quantity", "PartNo", "description", "BegFreq"};
    // Sorting ignores case. In the second case, available is BegFreq, PartNo, Quantity, so index 1
    // is PartNo; > moves it and the highlight drops to 0, BegFreq. In the "<" case both offered
    // names are already selected, so available starts empty, and moving Quantity back gives it
    // that single slot. In the "<<" case Group, though never offered, is still sorted into
    // available.
    const MoveCase cases[] = {
        {"a selected name is offered only as selected, case ignored; the rest sorted", offered, {"Description", "Group"},
         -1, -1, opNone, {"BegFreq", "PartNo", "Quantity"}, {"Description", "Group"}, -1, -1},
        {"> appends and the highlight goes one up", offered, {"Description"}, 1, -1, opRight,
         {"BegFreq", "Quantity"}, {"Description", "PartNo"}, 0, -1},
        {"> at the top keeps the top highlighted", offered, {}, 0, -1, opRight,
         {"description", "PartNo", "Quantity"}, {"BegFreq"}, 0, -1},
        {"> of the last one leaves nothing highlighted", {"PartNo"}, {}, 0, -1, opRight, {}, {"PartNo"}, -1, -1},
        {"> without a highlight does nothing", offered, {}, -1, -1, opRight,
         {"BegFreq", "description", "PartNo", "Quantity"}, {}, -1, -1},
        {"< goes back into sorted place", {"BegFreq", "Quantity"}, {"Quantity", "BegFreq", "Group"}, -1, 0,
         opLeft, {"Quantity"}, {"BegFreq", "Group"}, -1, 0},
        {"< of the last selected one", {}, {"Group"}, -1, 0, opLeft, {"Group"}, {}, -1, -1},
        {">> appends all in the order shown", offered, {"Group"}, 2, -1, opAllRight, {},
         {"Group", "BegFreq", "description", "PartNo", "Quantity"}, -1, -1},
        {"<< returns all, sorted", {}, {"Quantity", "Group", "BegFreq"}, -1, 1, opAllLeft,
         {"BegFreq", "Group", "Quantity"}, {}, -1, -1},
    };
    for (const MoveCase& c : cases) {
        // SCOPED_TRACE tags any failure in this iteration with the case name.
        SCOPED_TRACE(c.name);
        TClipboardFieldLists lists;
        // Fill takes the offered names first and the selected names second.
        lists.Fill(List(c.available), List(c.selected));
        lists.SetAvailableIndex(c.availableIndex);
        lists.SetSelectedIndex(c.selectedIndex);
        switch (c.op) {
            case opNone: break;
            case opRight: lists.MoveRight(); break;
            case opAllRight: lists.MoveAllRight(); break;
            case opLeft: lists.MoveLeft(); break;
            case opAllLeft: lists.MoveAllLeft(); break;
        }
        EXPECT_EQ(lists.Available(), c.wantAvailable);
        EXPECT_EQ(lists.Selected(), c.wantSelected);
        EXPECT_EQ(lists.AvailableIndex(), c.wantAvailableIndex);
        EXPECT_EQ(lists.SelectedIndex(), c.wantSelectedIndex);
        // Each box is expected to be enabled exactly when it holds names.
        EXPECT_EQ(lists.AvailableEnabled(), !c.wantAvailable.empty());
        EXPECT_EQ(lists.SelectedEnabled(), !c.wantSelected.empty());
    }
}

TEST(ClipboardFieldLists, ButtonsFollowTheFocusedBox) {
    using B = TClipboardFieldLists::TButtons;
    TClipboardFieldLists lists;
    lists.Fill(List({"PartNo", "Quantity"}), List({"Group"}));
    // Read from these checks, the four flags are >, >>, <, <<. >> and << need only a non-empty
    // focused box; > and < also need a highlight. With no box focused, none is enabled.
    EXPECT_EQ(lists.Buttons(TClipboardFieldLists::fbNone), B{});
    EXPECT_EQ(lists.Buttons(TClipboardFieldLists::fbAvailable), (B{false, true, false, false}));
    lists.SetAvailableIndex(1);
    EXPECT_EQ(lists.Buttons(TClipboardFieldLists::fbAvailable), (B{true, true, false, false}));
    EXPECT_EQ(lists.Buttons(TClipboardFieldLists::fbSelected), (B{false, false, false, true}));
    lists.SetSelectedIndex(0);
    EXPECT_EQ(lists.Buttons(TClipboardFieldLists::fbSelected), (B{false, false, true, true}));
    lists.MoveAllRight();
    // After >> the available box is empty, so nothing is enabled for it.
    EXPECT_EQ(lists.Buttons(TClipboardFieldLists::fbAvailable), B{});
    lists.SetSelectedIndex(7);  // no such item
    // An out-of-range index is stored as -1.
    EXPECT_EQ(lists.SelectedIndex(), -1);

    // Refilling replaces both lists. Every offered name is also selected, so available ends up
    // empty.
    lists.Fill(List({"A", "B", "C"}), List({"A", "B", "C"}));
    // Moving row 0 to row 2 gives B, C, A, and the highlight follows A to index 2.
    lists.MoveSelected(0, 2);
    EXPECT_EQ(lists.Selected(), (Names{"B", "C", "A"}));
    EXPECT_EQ(lists.SelectedIndex(), 2);
}

TEST(CommitSiteSetup, WritesTheSiteAndTheCopySettings) {
    TTestHome home("sitesetup");
    // The program dataset has no file on disk yet, as the check after the empty link confirms.
    TSiteInfoDataSet program;
    program.SetDataPath("bin\\");
    program.SetFileName("SalesContact.dat");
    program.Loaded();
    program.Open();
    TEntryCopyController programCopy;
    SetEntryCopyDesignValues(programCopy);

    // dialogSite gets no path. CopyFrom brings in the program's record, and the edits below touch
    // only this copy.
    TSiteInfoDataSet dialogSite;
    dialogSite.Loaded();
    dialogSite.Open();
    dialogSite.CopyFrom(&program);
    dialogSite.Edit();
    dialogSite.FieldByName("CompanyName").SetAsString("Invented Relay Sales");
    // The newline splits the address into two lines, checked as Count 2 after rereading.
    dialogSite.FieldByName("FacilityAddress").SetAsString("Dock 4\nPorton");
    dialogSite.Post();
    TEntryCopyController dialogCopy;
    // Assign copies the program's copy settings, and only the delimiter is changed here.
    dialogCopy.Assign(&programCopy);
    dialogCopy.SetDelimeter(';');

    // A link without dataset or controller hands nothing back.
    TOTDataLink empty;
    // The last argument is the selected field list to commit.
    CommitSiteSetup(empty, dialogSite, dialogCopy, {"PartNumber"});
    EXPECT_FALSE(std::filesystem::exists(program.FilePath()));
    EXPECT_EQ(program.FieldByName("CompanyName").AsString(), "");

    TOTDataLink link;
    link.SetDataSet(&program);
    link.SetEntryCopy(&programCopy);
    // The committed selection comes from this list, not from dialogCopy.
    CommitSiteSetup(link, dialogSite, dialogCopy, {"Quantity", "PartNumber"});
    EXPECT_EQ(program.FieldByName("CompanyName").AsString(), "Invented Relay Sales");
    TSiteInfoDataSet reread;
    reread.SetDataPath("bin\\");
    reread.SetFileName("SalesContact.dat");
    reread.Loaded();
    reread.Open();
    EXPECT_EQ(reread.FieldByName("CompanyName").AsString(), "Invented Relay Sales");
    EXPECT_EQ(reread.SiteInformation()->FacilityAddress()->Count(), 2);

    EXPECT_EQ(programCopy.Selected()->CommaText(), "Quantity,PartNumber");
    EXPECT_EQ(programCopy.Delimeter(), ';');
    // A fresh controller loaded from ortello.dat shows that the settings reached disk.
    TEntryCopyController stored;
    stored.LoadFromFile(home.Path("bin/ortello.dat"));
    EXPECT_EQ(stored.Selected()->CommaText(), "Quantity,PartNumber");
    EXPECT_EQ(stored.Delimeter(), ';');
    // Written beside and renamed: nothing else is left in the folder.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(home.Path("bin"))) {
        (void)entry;
        ++files;
    }
    // The two files are SalesContact.dat and ortello.dat.
    EXPECT_EQ(files, 2);
}
