/*
 * Tests for the cut/copy/paste handlers, each run through a fresh TWorkspaceHome. A test moves
 * focus to an in-memory control with FocusChanged, then calls the controller's Can*, Cut, Copy,
 * Paste or Delete and checks the quotation lines, both clipboards and the undo captions. The
 * focused control's handler decides the behaviour. Edit boxes use the system clipboard. Catalog
 * lists and the quote grid fill the grid handler's private clipboard. Paste into the grid takes
 * its target group from the grid selection, or asks through the scripted paste-group question.
 */
#include <gtest/gtest.h>

#include "tests/workspace/WorkspaceFixture.h"

using namespace ortello;
using Lines = std::vector<std::string>;

// Four handlers exist from the start, and registering another edit handler returns nullptr and
// leaves the count at 4. Lookup goes by the control's class list, so a grid whose list ends in
// kQuoteGridClass gets the grid handler. A button, or no control at all, gets the null handler.
TEST(CutCopyPaste, HandlersAreFoundByControlClassAndRegisteredOnce) {
    TWorkspaceHome h;
    ASSERT_EQ(h.ccp.Count(), 4);
    EXPECT_EQ(h.ccp.NullHandler()->ClassName(), "TNullCustomCutCopyPaste");
    EXPECT_EQ(h.ccp.RegisterHandler(std::make_unique<TEditCutCopyPaste>(&h.ccp)), nullptr);
    EXPECT_EQ(h.ccp.Count(), 4);
    TMemoryEdit edit(h.clipboard, "frmOrtello");
    TMemoryCatalogList list("frmOrtello");
    TMemoryControl button({"TButton"}, "frmOrtello");
    TMemoryControl derivedGrid({"TQuoteGrid", kQuoteGridClass}, "frmOrtello");
    EXPECT_EQ(h.ccp.FindHandler(&edit)->ClassName(), "TEditCutCopyPaste");
    EXPECT_EQ(h.ccp.FindHandler(&list)->ClassName(), "TOTListViewCutCopyPaste");
    EXPECT_EQ(h.ccp.FindHandler(h.grid.get())->ClassName(), "TdxDBGridCutCopyPaste");
    EXPECT_EQ(h.ccp.FindHandler(&derivedGrid)->ClassName(), "TdxDBGridCutCopyPaste");
    EXPECT_EQ(h.ccp.FindHandler(&button), h.ccp.NullHandler());
    EXPECT_EQ(h.ccp.FindHandler(nullptr), h.ccp.NullHandler());
}

TEST(CutCopyPaste, EditBoxesWorkOnTheSystemClipboard) {
    TWorkspaceHome h;
    TMemoryEdit edit(h.clipboard, "frmOrtello");
    // Focus comes before any Can* query, because the controller answers for the handler of the
    // focused control.
    h.c->FocusChanged(&edit);
    struct State {
        bool cut, copy, paste, del, all;
    };
    auto state = [&] { return State{h.c->CanCut(), h.c->CanCopy(), h.c->CanPaste(), h.c->CanDelete(), h.c->CanSelectAll()}; };
    State s = state();
    // An empty edit box offers nothing, not even select all.
    EXPECT_FALSE(s.cut || s.copy || s.paste || s.del || s.all);

    edit.SetText("Harbour Radio");
    h.c->SelectAll();
    s = state();
    EXPECT_TRUE(s.cut && s.copy && s.del && s.all);
    // Paste is still off because nothing has been put on the in-memory clipboard yet.
    EXPECT_FALSE(s.paste);
    // Select(0, 7) covers the seven characters of "Harbour", so Cut leaves " Radio".
    edit.Select(0, 7);
    h.c->Cut();
    EXPECT_EQ(edit.Text(), " Radio");
    EXPECT_EQ(h.clipboard.GetText(), "Harbour");
    EXPECT_TRUE(h.c->CanPaste());
    // Select(6, 0) is an empty selection at the end of " Radio", so Paste appends instead of
    // replacing.
    edit.Select(6, 0);
    h.c->Paste();
    EXPECT_EQ(edit.Text(), " RadioHarbour");
    edit.Select(0, 1);
    h.c->Delete();
    EXPECT_EQ(edit.Text(), "RadioHarbour");
}

TEST(CutCopyPaste, CatalogListsCopyIntoThePrivateClipboardAndTheSystemOne) {
    TWorkspaceHome h;
    TMemoryCatalogList list("frmOrtello");
    list.SetItems({h.Part("A1"), h.Part("C1"), h.Part("K1")});
    h.c->FocusChanged(&list);
    // With no item selected, copy is off but select all is on, and a catalog list never offers
    // cut, delete or paste.
    EXPECT_FALSE(h.c->CanCopy());
    EXPECT_TRUE(h.c->CanSelectAll());
    EXPECT_FALSE(h.c->CanCut() || h.c->CanDelete() || h.c->CanPaste());
    list.Select({0, 2});
    ASSERT_TRUE(h.c->CanCopy());
    h.c->Copy();
    // The copied parts become entries with quantity 1, grouped by their catalog category, kept in
    // the grid handler's private clipboard.
    TdxDBGridCutCopyPaste* gridHandler = h.ccp.Find<TdxDBGridCutCopyPaste>();
    EXPECT_EQ(TWorkspaceHome::Lines(gridHandler->PrivateClipboard()), (Lines{"A1@Dishes x1", "K1@Connectors x1"}));
    // The header line, then one line per entry, in the entry copy controller's layout.
    const std::string text = h.clipboard.GetText();
    EXPECT_EQ(text, QuoteListCopyText(gridHandler->PrivateClipboard(), *h.dm->EntryCopyController1));
    EXPECT_NE(text.find("\r\n"), std::string::npos);
    EXPECT_NE(text.find("Dish one"), std::string::npos);
    EXPECT_NE(text.find("Connector one"), std::string::npos);

    // Nothing selected: no paste target question, the parts keep their groups.
    h.c->FocusChanged(h.grid.get());
    // Paste is on in the grid only because the private clipboard now holds entries.
    EXPECT_TRUE(h.c->CanPaste());
    h.pasteGroups.Answers = {std::string("Site 1")};
    h.c->Paste();
    ASSERT_EQ(h.pasteGroups.Asked.size(), 1u);
    // The question lists the distinct groups of the copied entries, sorted, so Dishes and
    // Connectors come back as Connectors, Dishes. The scripted answer "Site 1" then becomes the
    // group of both lines.
    EXPECT_EQ(h.pasteGroups.Asked[0], (Lines{"Connectors", "Dishes"}));
    EXPECT_EQ(TWorkspaceHome::Lines(h.Active()), (Lines{"A1@Site 1 x1", "K1@Site 1 x1"}));
    // Undo names the inverse of the paste: the paste added A1 and K1, so undoing removes them.
    EXPECT_EQ(h.Captions(h.undoMenu), (Lines{"Undo - Remove Parts A1, K1 "}));
}

TEST(CutCopyPaste, GridCopiesTheFirstLineOfEachSelectedPartNumber) {
    TWorkspaceHome h;
    h.Add({"A1", "C1"});
    h.c->AddPartsToGroup(*h.Parts({"A1"}), "Spares", false);
    // Entry 2 is the A1 line just added under Spares. Its quantity of 5 must not reach the copy,
    // because copy takes the first A1 line, which is A1@Dishes x1.
    h.Active().Entry(2)->SetQuantity(5);
    h.c->ShowActive();
    h.grid->SelectRecord("A1", "Spares");
    h.grid->SelectRecord("C1", "");
    h.c->FocusChanged(h.grid.get());
    h.c->Copy();
    TdxDBGridCutCopyPaste* gridHandler = h.ccp.Find<TdxDBGridCutCopyPaste>();
    // Records in grid order; the Spares row is known by "A1", whose first line is in Dishes.
    EXPECT_EQ(TWorkspaceHome::Lines(gridHandler->PrivateClipboard()), (Lines{"C1@Cable x1", "A1@Dishes x1"}));
    h.grid->ClearSelection();
    h.grid->SelectRecord("A1", "Dishes");
    h.grid->SelectRecord("A1", "Spares");
    h.c->Copy();
    // Two selected rows with the same part number both copy that part's first line, so the
    // clipboard holds a duplicate.
    EXPECT_EQ(TWorkspaceHome::Lines(gridHandler->PrivateClipboard()), (Lines{"A1@Dishes x1", "A1@Dishes x1"}));
}

// One row of the paste table: the grid rows to select before pasting, the scripted answer, and the
// expected outcome.
struct PasteCase {
    const char* name;
    std::vector<std::string> groupRows;
    std::vector<std::pair<std::string, std::string>> records;  // part number, group
    // nullopt scripts a cancelled question.
    std::optional<std::string> answer;
    // Whether the paste-group question must be asked at all.
    bool asks;
    Lines lines;  // the quotation afterwards
};

// Each case copies C1 from a three-part quotation, selects rows, then pastes. One named group (a
// group row, records under one group, or both) pastes there without asking. For example, C1 into
// Cable raises the existing line to x2 rather than adding a line. Selections across two groups, or
// no selection, ask. A cancelled question leaves the quotation unchanged.
TEST(CutCopyPaste, PasteGoesIntoTheGroupTheSelectionNames) {
    const std::vector<PasteCase> cases = {
        {"one group row", {"Cable"}, {}, {}, false, {"A1@Dishes x1", "C1@Cable x2", "K1@Connectors x1"}},
        {"rows under one group", {}, {{"A1", "Dishes"}}, {}, false, {"A1@Dishes x1", "C1@Cable x1", "K1@Connectors x1", "C1@Dishes x1"}},
        {"a group row and its own record", {"Dishes"}, {{"A1", "Dishes"}}, {}, false,
         {"A1@Dishes x1", "C1@Cable x1", "K1@Connectors x1", "C1@Dishes x1"}},
        {"rows under two groups", {}, {{"A1", "Dishes"}, {"K1", "Connectors"}}, std::string("New"), true,
         {"A1@Dishes x1", "C1@Cable x1", "K1@Connectors x1", "C1@New x1"}},
        {"two group rows, cancelled", {"Dishes", "Cable"}, {}, std::nullopt, true,
         {"A1@Dishes x1", "C1@Cable x1", "K1@Connectors x1"}},
        {"nothing selected", {}, {}, std::string("Connectors"), true,
         {"A1@Dishes x1", "C1@Cable x1", "K1@Connectors x1", "C1@Connectors x1"}},
    };
    for (const PasteCase& pc : cases) {
        SCOPED_TRACE(pc.name);
        // A fresh home per case keeps the clipboard, undo steps and selection of one case out of
        // the next.
        TWorkspaceHome h;
        h.Add({"A1", "C1", "K1"});
        h.grid->SelectRecord("C1", "");
        h.c->FocusChanged(h.grid.get());
        h.c->Copy();
        h.grid->ClearSelection();
        // ASSERT in the loop aborts the whole test if a row is missing, since the remaining checks
        // would be meaningless.
        for (const std::string& g : pc.groupRows) ASSERT_TRUE(h.grid->SelectGroup(g));
        for (const auto& [partNo, group] : pc.records) ASSERT_TRUE(h.grid->SelectRecord(partNo, group));
        h.pasteGroups.Answers = {pc.answer};
        h.c->Paste();
        EXPECT_EQ(!h.pasteGroups.Asked.empty(), pc.asks);
        EXPECT_EQ(TWorkspaceHome::Lines(h.Active()), pc.lines);
    }
}

// The private clipboard is filled directly with a line that has no group, so no copy step is
// involved.
TEST(CutCopyPaste, PartsWithoutGroupsArePastedWithoutAQuestion) {
    TWorkspaceHome h;
    TLOMQuoteList loose;
    TLOMQuoteEntry* e = loose.AddNew();
    e->SetPartNoText("Z9");
    e->SetQuantity(2);
    TdxDBGridCutCopyPaste* gridHandler = h.ccp.Find<TdxDBGridCutCopyPaste>();
    gridHandler->PrivateClipboard().AddQuoteEntries(loose);
    h.c->FocusChanged(h.grid.get());
    h.c->Paste();
    EXPECT_TRUE(h.pasteGroups.Asked.empty());
    // A line without a group lands in the catalog's catch-all category.
    EXPECT_EQ(TWorkspaceHome::Lines(h.Active()), (Lines{"Z9@Miscellaneous x2"}));
}

TEST(CutCopyPaste, CutIsCopyAndAnUndoableDelete) {
    TWorkspaceHome h;
    h.Add({"A1", "C1", "K1"});
    h.grid->SelectRecord("A1", "");
    h.grid->SelectRecord("K1", "");
    h.c->FocusChanged(h.grid.get());
    ASSERT_TRUE(h.c->CanCut());
    // Cut removes A1 and K1. Undo re-adds them after C1, in their original groups.
    h.c->Cut();
    EXPECT_EQ(TWorkspaceHome::Lines(h.Active()), (Lines{"C1@Cable x1"}));
    EXPECT_EQ(TWorkspaceHome::Lines(h.Grid()), (Lines{"C1@Cable x1"}));
    EXPECT_TRUE(h.Active().IsModified());
    // The undo caption is the inverse of the cut, so it reads "Add Parts".
    EXPECT_EQ(h.Captions(h.undoMenu).front(), "Undo - Add Parts A1, K1");
    EXPECT_FALSE(h.c->CanDelete());  // the deleted rows are no longer selected
    h.c->Undo();
    EXPECT_EQ(TWorkspaceHome::Lines(h.Active()), (Lines{"C1@Cable x1", "A1@Dishes x1", "K1@Connectors x1"}));
    EXPECT_EQ(h.Captions(h.redoMenu), (Lines{"Redo - Remove Parts A1, K1"}));
    h.c->Redo();
    EXPECT_EQ(TWorkspaceHome::Lines(h.Active()), (Lines{"C1@Cable x1"}));

    // Select all, then paste the cut parts back under their group row.
    h.c->SelectAll();
    // After Redo only C1 is left, so select all marks one record.
    EXPECT_EQ(SelectedRecords(*h.grid).size(), 1u);
    h.grid->ClearSelection();
    h.grid->SelectGroup("Cable");
    h.c->Paste();
    // The cut parts take the group of the selected row, Cable, and not their own.
    EXPECT_EQ(TWorkspaceHome::Lines(h.Active()), (Lines{"C1@Cable x1", "A1@Cable x1", "K1@Cable x1"}));
}

TEST(CutCopyPaste, GroupChoicesAreDistinctSortedAndNeverBlank) {
    // Duplicates are found without regard to case, and the first spelling seen is kept ("cable"
    // before "Cable", "Antennas" before "antennas"). Sorting also ignores case, and entries that
    // are empty or only spaces are dropped.
    EXPECT_EQ(GroupChoices({"cable", "Antennas", " ", "Cable", "", "antennas", "Tower 2"}),
              (Lines{"Antennas", "cable", "Tower 2"}));
    EXPECT_TRUE(GroupChoices({"", "  "}).empty());
}
