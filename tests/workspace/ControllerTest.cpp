/*
 * Tests the quotation controller h.c through TWorkspaceHome, which connects it to the quotation
 * tabs, the preview tabs, the grid, the undo, redo and reopen menus, scripted dialogs, a notice
 * list, a timer and a clipboard. Each test drives the controller through its own calls or through
 * those parts, then checks quotation lines (shown by TWorkspaceHome::Lines as part@group
 * xquantity), tab captions, menu captions and files on disk. Each quotation keeps its own undo
 * history. Open files and the reopen list are written to data/Ortello.INI and read back on
 * Restart.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "dataviews/Datasets.h"
#include "library/SectionIniFile.h"
#include "tests/workspace/WorkspaceFixture.h"

using namespace ortello;
using Lines = std::vector<std::string>;

TEST(Controller, NewQuotationsTakeTheFirstFreeNameATabAndTheCatalogSchedule) {
    TWorkspaceHome h;
    // The schedule is set on the catalog node before any quotation is created, and each new
    // quotation carries it.
    h.dm->DAVNodeData1->SetSchedule("Home - US$");
    EXPECT_TRUE(h.c->IsPlaceholder());
    EXPECT_FALSE(h.Active().IsModified());  // nothing to save in the start-up placeholder
    h.c->CreateQuote();
    h.c->CreateQuote();
    // The names are the first free ones in the order NewQuote, NewQuote0, NewQuote1, and the last
    // one created becomes active.
    EXPECT_EQ(h.TabCaptions(), (Lines{"NewQuote", "NewQuote0", "NewQuote1"}));
    EXPECT_EQ(h.previewTabs.Count(), 3);
    EXPECT_EQ(h.c->ActiveQuote(), 2);
    EXPECT_EQ(h.tabs.TabIndex(), 2);
    EXPECT_TRUE(h.Active().IsModified());
    EXPECT_TRUE(h.Grid().IsModified());
    EXPECT_EQ(h.Active().DiscountSchedule(), "Home - US$");
    EXPECT_EQ(h.Grid().DiscountSchedule(), "Home - US$");
}

TEST(Controller, AddingMergesByPartNumberAndGroupAndTellsHowManyWereAdded) {
    TWorkspaceHome h;
    // The notices count the parts of each call. The second call's A1 merges into the line from the
    // first call, giving x2.
    h.Add({"A1"});
    h.Add({"A1", "C1", "K1"});
    EXPECT_EQ(h.notices.Shown, (Lines{"1 Part Added", "3 Parts Added"}));
    EXPECT_EQ(TWorkspaceHome::Lines(h.Active()), (Lines{"A1@Dishes x2", "C1@Cable x1", "K1@Connectors x1"}));

    // X in G with 3, adding X to G with 2 gives 5; X in another group stays apart.
    TLOMQuoteList more;
    // A match needs both the same part number and the same group, so the Spares line is appended
    // last, while Dishes goes from 2 to 2 + 3 = 5.
    for (auto [group, quantity] : {std::pair{"Dishes", 3}, std::pair{"Spares", 4}}) {
        TLOMQuoteEntry* e = more.AddNew();
        e->Assign(h.Part("A1"));
        e->SetGroup(group);
        e->SetQuantity(quantity);
    }
    h.c->AddParts(more);
    EXPECT_EQ(TWorkspaceHome::Lines(h.Active()),
              (Lines{"A1@Dishes x5", "C1@Cable x1", "K1@Connectors x1", "A1@Spares x4"}));
    EXPECT_EQ(TWorkspaceHome::Lines(h.Grid()), TWorkspaceHome::Lines(h.Active()));
    EXPECT_TRUE(h.Active().IsModified());

    // Only the last line is checked: C2 joins Spares, and its ProdCatText becomes the group name.
    h.c->AddPartsToGroup(*h.Parts({"C1", "C2"}), "Spares", false);
    EXPECT_EQ(TWorkspaceHome::Lines(h.Active()).back(), "C2@Spares x1");
    EXPECT_EQ(h.Active().Entry(h.Active().Count() - 1)->ProdCatText(), "Spares");
}

TEST(Controller, UndoRemovesExactlyTheAddedQuantitiesAndRedoAddsThemAgain) {
    TWorkspaceHome h;
    h.Add({"C1"});
    h.Add({"A1", "A2", "C1"});
    // The newest step is listed first, one item per Add call, with each part named and a trailing
    // blank.
    EXPECT_EQ(h.Captions(h.undoMenu), (Lines{"Undo - Remove Parts A1, A2, C1 ", "Undo - Remove Part C1 "}));
    // The item name and hint are checked as well as the caption; the hint repeats the caption, and
    // the menu width is 200.
    EXPECT_EQ(h.undoMenu.Items()[0].Name, "UndoMenu30");
    EXPECT_EQ(h.undoMenu.Items()[0].Hint, h.undoMenu.Items()[0].Caption);
    EXPECT_EQ(h.undoMenu.MaxWidth(), 200);

    // Undoing the second Add takes off only what it added: C1 drops from x2 to x1, and A1 and A2
    // go. The step then appears in the redo menu as an Add.
    h.c->Undo();
    EXPECT_EQ(TWorkspaceHome::Lines(h.Active()), (Lines{"C1@Cable x1"}));
    EXPECT_EQ(TWorkspaceHome::Lines(h.Grid()), (Lines{"C1@Cable x1"}));
    EXPECT_EQ(h.Captions(h.redoMenu), (Lines{"Redo - Add Parts A1, A2, C1 "}));
    EXPECT_EQ(h.notices.Shown.size(), 2u);  // undo and redo show no notice

    h.c->Redo();
    // Redo puts C1 back to x2 and appends A1 and A2 after it.
    EXPECT_EQ(TWorkspaceHome::Lines(h.Active()), (Lines{"C1@Cable x2", "A1@Dishes x1", "A2@Dishes x1"}));
    EXPECT_TRUE(h.Captions(h.redoMenu).empty());
    EXPECT_EQ(h.Captions(h.undoMenu).size(), 2u);

    // The grid shows customer numbers: so do the captions of what is recorded now.
    h.c->SetPartRef(prCustomer);
    h.Add({"A2"});
    EXPECT_EQ(h.Captions(h.undoMenu).front(), "Undo - Remove Part CUST-A2 ");
}

TEST(Controller, MenuItemsRunOnlyTheirStepAndNewStepsKeepTheRedoList) {
    TWorkspaceHome h;
    h.Add({"A1"});
    h.Add({"C1"});
    h.Add({"K1"});
    // The third item of the undo menu is the oldest step.
    ASSERT_TRUE(h.undoMenu.Click(2));
    EXPECT_EQ(TWorkspaceHome::Lines(h.Active()), (Lines{"C1@Cable x1", "K1@Connectors x1"}));
    EXPECT_EQ(h.Captions(h.undoMenu), (Lines{"Undo - Remove Part K1 ", "Undo - Remove Part C1 "}));
    EXPECT_EQ(h.Captions(h.redoMenu), (Lines{"Redo - Add Part A1 "}));

    // A new step does not clear the redo list.
    h.Add({"A2"});
    EXPECT_EQ(h.Captions(h.redoMenu), (Lines{"Redo - Add Part A1 "}));
    // Redoing A1 appends it after A2, the newest line.
    ASSERT_TRUE(h.redoMenu.Click(0));
    EXPECT_EQ(TWorkspaceHome::Lines(h.Active()), (Lines{"C1@Cable x1", "K1@Connectors x1", "A2@Dishes x1", "A1@Dishes x1"}));
    EXPECT_EQ(h.Captions(h.undoMenu).front(), "Undo - Remove Part A1 ");

    // Each quotation has its own history: the menus follow the active one.
    h.c->CreateQuote();
    EXPECT_TRUE(h.undoMenu.Items().empty());
    h.tabs.Click(0);
    EXPECT_EQ(h.undoMenu.Items().size(), 4u);
}

TEST(Controller, OpeningReplacesAnUntouchedPlaceholderAndSwitchesToAnOpenFile) {
    TWorkspaceHome h;
    // QuoteFile writes a quotation file under quotes with the given part, group and quantity
    // lines, and returns its path.
    const std::string a = h.QuoteFile("a.otq", {{"A1", "Dishes", 2}});
    const std::string b = h.QuoteFile("b.otq", {{"C1", "Cable", 3}});
    // The untouched placeholder is replaced, so a.otq is the only tab.
    ASSERT_TRUE(h.c->OpenQuote(a));
    EXPECT_EQ(h.TabCaptions(), (Lines{"a.otq"}));
    EXPECT_FALSE(h.c->IsPlaceholder());
    EXPECT_EQ(h.Active().FileName(), a);
    EXPECT_EQ(TWorkspaceHome::Lines(h.Grid()), (Lines{"A1@Dishes x2"}));

    ASSERT_TRUE(h.c->OpenQuote(b));
    EXPECT_EQ(h.TabCaptions(), (Lines{"a.otq", "b.otq"}));
    // Open and unchanged: only its tab is chosen.
    ASSERT_TRUE(h.c->OpenQuote(a));
    EXPECT_EQ(h.c->QuoteCount(), 2);
    // The count stays at 2, and tab 0 becomes active.
    EXPECT_EQ(h.c->ActiveQuote(), 0);
    // Open and changed: it opens a second time.
    h.Add({"K1"});
    ASSERT_TRUE(h.c->OpenQuote(a));
    EXPECT_EQ(h.TabCaptions(), (Lines{"a.otq", "b.otq", "a.otq"}));
    EXPECT_EQ(TWorkspaceHome::Lines(h.Grid()), (Lines{"A1@Dishes x2"}));
    EXPECT_EQ(TWorkspaceHome::Lines(*h.c->Quote(0)), (Lines{"A1@Dishes x2", "K1@Connectors x1"}));
}

TEST(Controller, APlaceholderWithWorkInItIsNotReplaced) {
    TWorkspaceHome h;
    // Once a part has been added, the placeholder holds work, so opening a file adds a tab beside
    // it.
    h.Add({"A1"});
    ASSERT_TRUE(h.c->OpenQuote(h.QuoteFile("a.otq", {{"C1", "Cable", 1}})));
    EXPECT_EQ(h.TabCaptions(), (Lines{"NewQuote", "a.otq"}));
    EXPECT_EQ(TWorkspaceHome::Lines(*h.c->Quote(0)), (Lines{"A1@Dishes x1"}));
}

TEST(Controller, AFileThatDoesNotLoadChangesNothing) {
    TWorkspaceHome h;
    h.Add({"A1"});
    const std::string bad = h.Path("quotes/bad.otq");
    h.Write("quotes/bad.otq", "not a quotation file at all");
    // A file with the wrong content and a missing file fail the same way: OpenQuote returns false,
    // and OpenQuoteFile throws EInvalidFileType with the path in its message.
    for (const std::string& path : {bad, h.Path("quotes/missing.otq")}) {
        EXPECT_FALSE(h.c->OpenQuote(path));
        try {
            h.c->OpenQuoteFile(path);
            ADD_FAILURE() << "no failure for " << path;
        } catch (const EInvalidFileType& e) {
            EXPECT_EQ(e.Message(), "Invalid Quote File Format - " + path);
        }
    }
    // After both failures the single quotation is unchanged, and nothing is added to the reopen
    // list or its menu.
    EXPECT_EQ(h.c->QuoteCount(), 1);
    EXPECT_EQ(TWorkspaceHome::Lines(h.Active()), (Lines{"A1@Dishes x1"}));
    EXPECT_EQ(h.c->ReopenList().Count(), 0);
    EXPECT_EQ(h.reopenMenu.Items().size(), 0u);
}

TEST(Controller, OpenedQuotationsArePricedByTheirOwnScheduleOrTheDefault) {
    TWorkspaceHome h;
    // The last argument is the schedule stored in the file. North - CAN$ is one of the schedules
    // the editor at the terms test lists; Closed Branch - US$ is not.
    h.QuoteFile("north.otq", {{"A1", "Dishes", 1}, {"C1", "Cable", 1}, {"C2", "Cable", 1}}, "North - CAN$");
    h.QuoteFile("gone.otq", {{"A1", "Dishes", 1}}, "Closed Branch - US$");
    h.dm->DAVNodeData1->SetSchedule("Home - US$");  // the catalog's own state plays no part
    ASSERT_TRUE(h.c->OpenQuote(h.Path("quotes/north.otq")));
    EXPECT_EQ(h.Active().CurrencyType(), ctCanada);
    EXPECT_EQ(h.Active().DiscountSchedule(), "North - CAN$");
    // With the file's own schedule, A1 gets 0.2, C1 gets 0.5 and C2 gets nothing.
    EXPECT_DOUBLE_EQ(h.Grid().Entry(0)->Discount(), 0.2);
    EXPECT_DOUBLE_EQ(h.Grid().Entry(1)->Discount(), 0.5);
    EXPECT_DOUBLE_EQ(h.Grid().Entry(2)->Discount(), 0.0);
    // Pricing done on open does not mark the quotation modified.
    EXPECT_FALSE(h.Active().IsModified());

    ASSERT_TRUE(h.c->OpenQuote(h.Path("quotes/gone.otq")));
    // A schedule that is not known falls back to Default, with US dollars and no discount.
    EXPECT_EQ(h.Active().DiscountSchedule(), "Default");
    EXPECT_EQ(h.Active().CurrencyType(), ctUSDollar);
    EXPECT_DOUBLE_EQ(h.Grid().Entry(0)->Discount(), 0.0);
}

TEST(Controller, ClosingAsksSaveNoOrCancelAndLeavesAFreshQuotationLast) {
    TWorkspaceHome h;
    const std::string a = h.QuoteFile("a.otq", {{"A1", "Dishes", 1}});
    ASSERT_TRUE(h.c->OpenQuote(a));
    h.Add({"C1"});

    // Answers holds the replies the fixture's dialogs give. With Cancel, the quotation stays open.
    h.dialogs.Answers = {mrCancel};
    h.c->CloseQuote();
    EXPECT_EQ(h.c->QuoteCount(), 1);
    ASSERT_EQ(h.dialogs.Asked.size(), 1u);
    // The question names the file, has two blanks after the exclamation mark, and is a warning
    // with Yes, No and Cancel.
    EXPECT_EQ(h.dialogs.Asked[0].Text, "File '" + a + "' has changed!  Save?");
    EXPECT_EQ(h.dialogs.Asked[0].Type, mtWarning);
    EXPECT_EQ(h.dialogs.Asked[0].Buttons, Buttons({mbYes, mbNo, mbCancel}));

    // Yes saves and closes. Closing the last tab leaves a new placeholder, and the saved path is
    // added to the reopen list.
    h.dialogs.Answers = {mrYes};
    h.c->CloseQuote();
    EXPECT_EQ(h.TabCaptions(), (Lines{"NewQuote"}));
    EXPECT_TRUE(h.c->IsPlaceholder());
    EXPECT_TRUE(h.Grid().Count() == 0);
    EXPECT_EQ(h.c->ReopenList().ToVector(), (Lines{a}));
    EXPECT_EQ(h.Captions(h.reopenMenu), (Lines{"&0 - " + a}));
    TLOMQuoteList saved;
    saved.LoadFromFile(a);
    EXPECT_EQ(TWorkspaceHome::Lines(saved), (Lines{"A1@Dishes x1", "C1@Cable x1"}));

    // From the reopen menu: opened again, and out of the list while open.
    ASSERT_TRUE(h.reopenMenu.Click(0));
    EXPECT_EQ(h.TabCaptions(), (Lines{"a.otq"}));
    EXPECT_EQ(h.c->ReopenList().Count(), 0);
}

TEST(Controller, AQuotationWithAGeneratedNameIsSavedOnlyWhereTheUserSays) {
    TWorkspaceHome h;
    h.Add({"A1"});
    // SaveQuote will not save a generated name: it returns false, and the quotation stays
    // modified.
    EXPECT_FALSE(h.c->SaveQuote());
    EXPECT_TRUE(h.Active().IsModified());  // still to be saved

    // Saving on close: no file name given keeps it open, one given saves there.
    h.dialogs.Answers = {mrYes, mrYes};
    h.c->CloseQuote();
    EXPECT_EQ(TWorkspaceHome::Lines(h.Active()), (Lines{"A1@Dishes x1"}));
    const std::string target = h.Path("quotes/first.otq");
    h.c->OnSaveAsRequest = [&](const std::string& name) {
        EXPECT_EQ(name, "NewQuote");
        return target;
    };
    h.c->CloseQuote();
    EXPECT_TRUE(std::filesystem::exists(target));
    EXPECT_EQ(h.c->ReopenList().ToVector(), (Lines{target}));

    h.Add({"C1"});
    // SaveQuoteAs renames the tab to the file's name and clears the modified mark. A later
    // SaveQuote writes to that path without asking, and both the list and the grid then read as
    // saved.
    h.c->SaveQuoteAs(h.Path("quotes/second.otq"));
    EXPECT_EQ(h.TabCaptions(), (Lines{"second.otq"}));
    EXPECT_FALSE(h.Active().IsModified());
    h.Add({"C2"});
    EXPECT_TRUE(h.c->SaveQuote());
    TLOMQuoteList saved;
    saved.LoadFromFile(h.Path("quotes/second.otq"));
    EXPECT_EQ(saved.Count(), 2);
    EXPECT_FALSE(h.Active().IsModified());
    EXPECT_FALSE(h.Grid().IsModified());
}

TEST(Controller, CloseAllAsksForEachChangedQuotationAndFillsTheReopenList) {
    TWorkspaceHome h;
    const std::string a = h.QuoteFile("a.otq", {{"A1", "Dishes", 1}});
    const std::string b = h.QuoteFile("b.otq", {{"C1", "Cable", 1}});
    h.c->OpenQuote(a);
    h.c->OpenQuote(b);
    h.Add({"K1"});
    // Only b, the one changed by K1, is asked about, and only with Yes and No. Both files end up
    // in the reopen list, a then b.
    h.c->CloseAll();
    ASSERT_EQ(h.dialogs.Asked.size(), 1u);
    EXPECT_EQ(h.dialogs.Asked[0].Buttons, Buttons({mbYes, mbNo}));
    EXPECT_EQ(h.TabCaptions(), (Lines{"NewQuote"}));
    EXPECT_EQ(h.previewTabs.Count(), 1);
    EXPECT_TRUE(h.c->IsPlaceholder());
    EXPECT_EQ(h.c->ReopenList().ToVector(), (Lines{a, b}));
}

TEST(Controller, OpenFilesAndTheReopenListOutliveTheController) {
    TWorkspaceHome h;
    const std::string a = h.QuoteFile("a.otq", {{"A1", "Dishes", 1}});
    const std::string b = h.QuoteFile("b.otq", {{"C1", "Cable", 1}});
    const std::string c = h.QuoteFile("c.otq", {{"K1", "Connectors", 1}});
    h.c->OpenQuote(a);
    h.c->OpenQuote(b);
    h.c->OpenQuote(c);
    h.c->CloseQuote();  // c goes to the reopen list
    h.c->CreateQuote(); // a generated name is not remembered
    // After Restart the INI file lists the open files under OpenFiles as File0 and File1, and the
    // reopen list under MRUFiles. The generated quotation is not written, so File2 is empty.
    h.Restart();
    TQORINIFile ini(h.Path("data/Ortello.INI"));
    EXPECT_EQ(ini.ReadString("OpenFiles", "File0", ""), a);
    EXPECT_EQ(ini.ReadString("OpenFiles", "File1", ""), b);
    EXPECT_EQ(ini.ReadString("OpenFiles", "File2", ""), "");
    EXPECT_EQ(ini.ReadString("MRUFiles", "File0", ""), c);
    EXPECT_EQ(h.TabCaptions(), (Lines{"a.otq", "b.otq"}));
    EXPECT_EQ(h.c->ReopenList().ToVector(), (Lines{c}));

    // Files that are gone are skipped on reading and dropped on writing.
    std::filesystem::remove(b);
    std::filesystem::remove(c);
    h.Restart();
    EXPECT_EQ(h.TabCaptions(), (Lines{"a.otq"}));
    EXPECT_EQ(h.c->ReopenList().Count(), 0);
    // Another Restart writes the INI file again, now with one open file and no MRUFiles section at
    // all.
    h.Restart();
    TQORINIFile again(h.Path("data/Ortello.INI"));
    TStringList keys;
    again.ReadSection("OpenFiles", keys);
    EXPECT_EQ(keys.Count(), 1);
    EXPECT_FALSE(again.SectionExists("MRUFiles"));
}

TEST(Controller, ACurrencyChangeDropsTheScheduleAndIsUndone) {
    TWorkspaceHome h;
    // Setting the North - CAN$ schedule puts the quotation in Canadian currency, and A1 added
    // afterwards gets a discount of 0.2.
    h.c->SetDiscountSchedule("North - CAN$");
    h.Add({"A1"});
    EXPECT_EQ(h.c->CurrencyType(), ctCanada);
    EXPECT_DOUBLE_EQ(h.Grid().Entry(0)->Discount(), 0.2);
    EXPECT_TRUE(h.Captions(h.undoMenu).size() == 1);  // a schedule change is not recorded

    std::vector<TCurrencyType> told;
    h.c->OnCurrencyChange = [&](TObject*, TCurrencyType t) { told.push_back(t); };
    // The currency change resets the schedule to Default, which zeroes the discount. It also
    // reports the new type to OnCurrencyChange and records a step named with the old currency.
    h.c->SetCurrencyType(ctEuroDollar);
    EXPECT_EQ(h.Grid().CurrencyType(), ctEuroDollar);
    EXPECT_EQ(h.c->DiscountSchedule(), "Default");
    EXPECT_DOUBLE_EQ(h.Grid().Entry(0)->Discount(), 0.0);
    EXPECT_EQ(told.back(), ctEuroDollar);
    EXPECT_EQ(h.Captions(h.undoMenu).front(), "Undo - Set Currency Type To Canada");

    // Undo restores Canada but not the schedule, which stays Default.
    h.c->Undo();
    EXPECT_EQ(h.c->CurrencyType(), ctCanada);
    EXPECT_EQ(h.c->DiscountSchedule(), "Default");
    EXPECT_EQ(h.Captions(h.redoMenu), (Lines{"Redo - Set Currency Type To Euro Dollar"}));
}

TEST(Controller, TermsChangesAreRecordedAndThePickerListsTheGroups) {
    TWorkspaceHome h;
    TMemoryTermsGroups groups;
    groups.Names = {"Standard", "Export"};
    // CreateEditor picks each editor from the controller's own property info, and the terms editor
    // reads its names from groups.
    h.c->SetTermsGroups(&groups);
    auto editor = CreateEditor(h.c.get(), h.c->ClassInfo().FindProperty("TermsGroup"));
    EXPECT_EQ(editor->ClassName(), "TMultiQuoteTermGroupPE");
    Lines values;
    editor->GetValues([&](const std::string& v) { values.push_back(v); });
    // No Terms comes first, followed by the group names in order.
    EXPECT_EQ(values, (Lines{"No Terms", "Standard", "Export"}));
    auto schedules = CreateEditor(h.c.get(), h.c->ClassInfo().FindProperty("DiscountSchedule"));
    EXPECT_EQ(schedules->ClassName(), "TMultiQuoteSchedulePE");
    values.clear();
    schedules->GetValues([&](const std::string& v) { values.push_back(v); });
    EXPECT_EQ(values, (Lines{"Default", "Home - US$", "North - CAN$"}));

    // Writing through the editor sets the terms on both the grid and the list and marks the
    // quotation modified. The undo caption names the old value.
    editor->SetValue("Export");
    EXPECT_EQ(h.Grid().TermsGroup(), "Export");
    EXPECT_EQ(h.Active().TermsGroup(), "Export");
    EXPECT_TRUE(h.Active().IsModified());
    EXPECT_EQ(h.Captions(h.undoMenu), (Lines{"Undo - Set Terms To No Terms"}));
    h.c->Undo();
    EXPECT_EQ(h.c->TermsGroup(), "No Terms");
    EXPECT_EQ(h.Captions(h.redoMenu), (Lines{"Redo - Set Terms To Export"}));
}

TEST(Controller, ContactEditsAreRecordedByFieldAndUndoneThroughTheDataset) {
    TWorkspaceHome h;
    h.c->SetContactFieldText("CompanyName", "Harbour Radio");
    h.c->SetContactFieldText("CompanyName", "Harbour Radio Ltd");
    // Each caption names the value its undo restores. The newest step, listed first, goes back to
    // 'Harbour Radio'; the older one goes back to ''.
    EXPECT_EQ(h.Captions(h.undoMenu), (Lines{"Field 'CompanyName'= 'Harbour Radio'", "Field 'CompanyName'= ''"}));
    EXPECT_EQ(h.Active().ContactInfo()->Text(TContactInformation::cfCompanyName), "Harbour Radio Ltd");
    EXPECT_TRUE(h.Active().IsModified());

    // The two undos restore the empty name in both the grid and the list, and the redo captions
    // name the value each redo sets.
    h.c->Undo();
    h.c->Undo();
    EXPECT_EQ(h.Grid().ContactInfo()->Text(TContactInformation::cfCompanyName), "");
    EXPECT_EQ(h.Active().ContactInfo()->Text(TContactInformation::cfCompanyName), "");
    EXPECT_EQ(h.Captions(h.redoMenu), (Lines{"Field 'CompanyName'= 'Harbour Radio'", "Field 'CompanyName'= 'Harbour Radio Ltd'"}));
    h.c->Redo();
    EXPECT_EQ(h.Active().ContactInfo()->Text(TContactInformation::cfCompanyName), "Harbour Radio");
    EXPECT_EQ(h.Captions(h.undoMenu).size(), 1u);
}

TEST(Controller, QuantityEditsAreRecordedAndTextThatIsNoIntegerChangesNothing) {
    TWorkspaceHome h;
    h.Add({"A1", "C1"});
    TQuoteDataset& ds = *h.dm->QuoteDataset1;
    // record is zero-based and SetRecNo is one-based. If the conversion fails, the edit is
    // cancelled before the exception is rethrown.
    auto edit = [&](int record, const std::string& text) {
        ds.SetRecNo(record + 1);
        ds.Edit();
        try {
            ds.FieldByName("Quantity").SetAsString(text);
        } catch (...) {
            ds.Cancel();
            throw;
        }
        ds.Post();
    };
    edit(1, "7");
    EXPECT_EQ(TWorkspaceHome::Lines(h.Active()), (Lines{"A1@Dishes x1", "C1@Cable x7"}));
    // The caption names the quantity that undo restores, which is 1.
    EXPECT_EQ(h.Captions(h.undoMenu).front(), "Undo - Restore Quantity for C1 to 1");
    // "seven" does not convert; both the lines and the history stay as they were, with two steps.
    EXPECT_THROW(edit(1, "seven"), EConvertError);
    EXPECT_EQ(TWorkspaceHome::Lines(h.Active()), (Lines{"A1@Dishes x1", "C1@Cable x7"}));
    EXPECT_EQ(h.Captions(h.undoMenu).size(), 2u);

    h.c->Undo();
    EXPECT_EQ(TWorkspaceHome::Lines(h.Grid()), (Lines{"A1@Dishes x1", "C1@Cable x1"}));
    EXPECT_EQ(h.Captions(h.redoMenu), (Lines{"Redo - Set Quantity for C1 to 7"}));

    // A step whose text is no integer fails and stays where it was.
    ds.SetRecNo(1);
    ds.Edit();
    ds.FieldByName("Desc").SetAsString("Dish, painted");
    ds.Post();
    // Editing Desc records a step whose caption says Quantity but carries the old description
    // text; undoing that step throws EConvertError, and the step stays on top.
    EXPECT_EQ(h.Captions(h.undoMenu).front(), "Undo - Restore Quantity for A1 to Dish one");
    EXPECT_THROW(h.c->Undo(), EConvertError);
    EXPECT_EQ(h.Captions(h.undoMenu).front(), "Undo - Restore Quantity for A1 to Dish one");
}

TEST(Controller, ClearingIsUndoneWholeAndRedone) {
    TWorkspaceHome h;
    h.Add({"A1", "C1"});
    h.c->SetContactFieldText("Contact", "R. Ames");
    // Clearing the contacts and clearing the quotation each make one step.
    h.c->ClearContacts();
    EXPECT_EQ(h.Active().ContactInfo()->Text(TContactInformation::cfContact), "");
    h.c->ClearQuote();
    EXPECT_EQ(h.Grid().Count(), 0);
    EXPECT_EQ(h.Captions(h.undoMenu).front(), "Undo Clear Quotation");
    h.c->Undo();
    // The first undo brings back both lines, and the second brings back the contact.
    EXPECT_EQ(TWorkspaceHome::Lines(h.Grid()), (Lines{"A1@Dishes x1", "C1@Cable x1"}));
    EXPECT_EQ(h.Captions(h.undoMenu).front(), "Undo Clear Contacts");
    EXPECT_EQ(h.Captions(h.redoMenu), (Lines{"Redo Clear Quotation"}));
    h.c->Undo();
    EXPECT_EQ(h.Grid().ContactInfo()->Text(TContactInformation::cfContact), "R. Ames");
    EXPECT_EQ(h.Captions(h.redoMenu), (Lines{"Clear Contacts", "Redo Clear Quotation"}));
    // The two redos clear the lines and then the contact again.
    h.c->Redo();
    h.c->Redo();
    EXPECT_EQ(h.Active().Count(), 0);
    EXPECT_EQ(h.Active().ContactInfo()->Text(TContactInformation::cfContact), "");
}

TEST(Controller, ImportsTakeContactsOrLinesFromAnotherFile) {
    TWorkspaceHome h;
    TLOMQuoteList other;
    other.ContactInfo()->SetText(TContactInformation::cfCompanyName, "Quarry Relay");
    TLOMQuoteEntry* e = other.AddNew();
    e->Assign(h.Part("K1"));
    e->SetQuantity(6);
    other.SaveToFile(h.Path("quotes/other.otq"));
    h.Add({"K1"});
    // ImportContacts takes only the contact from the file; the grid's single K1 line stays.
    h.c->ImportContacts(h.Path("quotes/other.otq"));
    EXPECT_EQ(h.Grid().ContactInfo()->Text(TContactInformation::cfCompanyName), "Quarry Relay");
    EXPECT_EQ(h.Grid().Count(), 1);
    // ImportQuotation merges the file's K1 x6 into the existing x1 line, giving x7.
    h.c->ImportQuotation(h.Path("quotes/other.otq"));
    EXPECT_EQ(TWorkspaceHome::Lines(h.Grid()), (Lines{"K1@Connectors x7"}));
    h.Write("quotes/junk.otq", "junk junk junk");
    // A file without the expected signature throws EInvalidFileSignature, and the lines are left
    // as they were.
    EXPECT_THROW(h.c->ImportQuotation(h.Path("quotes/junk.otq")), EInvalidFileSignature);
    EXPECT_EQ(TWorkspaceHome::Lines(h.Grid()), (Lines{"K1@Connectors x7"}));
}

TEST(Controller, SiteUpdateQuotationsAreFoundByTheirApplicationFile) {
    TWorkspaceHome h;
    // The tab caption is the application file's name without its folder or extension.
    h.c->NewQuoteForAppFile("Planner", "/tmp/plans/site-7.spu");
    EXPECT_EQ(h.TabCaptions(), (Lines{"NewQuote", "site-7"}));
    EXPECT_EQ(h.Active().AppFile(), "/tmp/plans/site-7.spu");
    h.tabs.Click(0);
    // The path match ignores case, so /TMP and SITE-7 still find tab 1; a different file finds
    // nothing.
    EXPECT_TRUE(h.c->ActivateByAppFile("Planner", "/TMP/plans/SITE-7.spu"));
    EXPECT_EQ(h.c->ActiveQuote(), 1);
    EXPECT_FALSE(h.c->ActivateByAppFile("Planner", "/tmp/other.spu"));
    TStringList names;
    h.c->QuoteNames(names);
    EXPECT_EQ(names.ToVector(), (Lines{"NewQuote", "site-7"}));
}

TEST(Controller, TabsCarryModifiedMarksAndThePreviewLoadsTheChosenTab) {
    TWorkspaceHome h;
    h.c->OpenQuote(h.QuoteFile("a.otq", {{"A1", "Dishes", 1}}));
    h.c->CreateQuote();
    h.Add({"C1"});
    // Tab 0 is a file just opened and unchanged, while tab 1 holds an added part and is marked in
    // both tab bars.
    EXPECT_FALSE(h.tabs.IsModified(0));
    EXPECT_TRUE(h.tabs.IsModified(1));
    EXPECT_TRUE(h.previewTabs.IsModified(1));
    int previews = 0;
    h.c->OnPreviewChange = [&](TObject*) { ++previews; };
    // A preview tab click loads that quotation into the report dataset and raises OnPreviewChange
    // once.
    h.previewTabs.Click(0);
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(TWorkspaceHome::Lines(*h.dm->ReportDataset->QuoteList()), (Lines{"A1@Dishes x1"}));
    EXPECT_EQ(h.c->ActiveQuote(), 1);  // the grid stays on its quotation
}

TEST(Controller, FocusChoosesTheHandlerAndSettlesAfterTheTimer) {
    TWorkspaceHome h;
    // Both edits share the fixture's clipboard: one carries the main window's name and the other a
    // different form name.
    TMemoryEdit edit(h.clipboard, TMultiQuoteController::kMainWindowName);
    TMemoryEdit elsewhere(h.clipboard, "frmSpecification");
    // Focus on a main-window edit picks the edit handler at once, but the announcement waits for
    // the timer, set to 30.
    h.c->FocusChanged(&edit);
    EXPECT_EQ(h.c->Handler()->ClassName(), "TEditCutCopyPaste");
    EXPECT_EQ(h.timer.Interval(), 30);
    EXPECT_TRUE(h.events.empty());
    h.timer.Fire();
    EXPECT_EQ(h.events, (Lines{"active control"}));

    // Focus moved on before the timer: nothing is announced for the old control.
    h.c->FocusChanged(h.grid.get());
    h.c->FocusChanged(&elsewhere);
    // An edit outside the main window gets the null handler: it cannot copy or paste, and Paste
    // leaves its text as it was.
    EXPECT_EQ(h.c->Handler()->ClassName(), "TNullCustomCutCopyPaste");
    elsewhere.SetText("text");
    elsewhere.SelectAll();
    h.clipboard.SetText("x");
    EXPECT_FALSE(h.c->CanCopy());
    EXPECT_FALSE(h.c->CanPaste());
    h.c->Paste();
    EXPECT_EQ(elsewhere.Text(), "text");
    // Once the focused control is destroyed, the timer does not fire and nothing more is
    // announced.
    h.c->ControlDestroyed(&elsewhere);
    EXPECT_FALSE(h.timer.Fire());
    EXPECT_EQ(h.events.size(), 1u);
}

TEST(Controller, CommandClassesAreRegisteredOncePerKind) {
    TWorkspaceHome h;
    TUndoRedoRegistry registry;
    // Registering the same class twice keeps one entry and shows a duplicate message with its id
    // and name.
    registry.Register(QuoteAddClass());
    registry.Register(QuoteAddClass());
    EXPECT_EQ(registry.Count(), 1);
    EXPECT_EQ(h.messages, (Lines{"Duplicate Command 1 TQuoteAdd"}));
    // The shared registry holds 8 kinds, each at the index equal to its CommandID.
    EXPECT_EQ(UndoRedoCommands().Count(), 8);
    for (int kind = 0; kind < 8; ++kind) EXPECT_EQ(UndoRedoCommands().Item(kind).CommandID(), kind);

    // A kind without a class records nothing; the change itself happens.
    h.c->SetCommandRegistry(&registry);
    h.c->ClearQuote();
    h.Add({"A1"});
    EXPECT_EQ(h.Captions(h.undoMenu), (Lines{"Undo - Remove Part A1 "}));
    EXPECT_EQ(h.Grid().Count(), 1);
}

namespace {
// A tool for availability code "T" that answers with three C2 and fails on request.
struct FakeTools : TExternalToolsPort {
    TLOMEntry* answer = nullptr;
    std::vector<std::string> ran;
    bool fail = false;
    bool HasTool(std::string_view code) const override { return code == "T"; }
    // Records the part, appends three of answer to collected, and throws only after writing when
    // fail is set.
    void RunFor(const TLOMQuoteEntry& entry, TLOMQuoteList& collected) override {
        ran.emplace_back(entry.PartNo());
        TLOMQuoteEntry* e = collected.AddNew();
        e->Assign(answer);
        e->SetQuantity(3);
        if (fail) throw Exception("the tool did not start");
    }
};
}  // namespace

TEST(Controller, ExternalToolsStandInForTheirPartsWhenAsked) {
    TWorkspaceHome h;
    FakeTools tools;
    tools.answer = h.Part("C2");
    h.c->SetExternalTools(&tools);
    // With false as the last argument, no tool runs for either part.
    h.c->AddCatalogParts(*h.Parts({"A1", "A3"}), -1, false);
    EXPECT_EQ(TWorkspaceHome::Lines(h.Active()), (Lines{"A1@Dishes x1", "A3@Dishes x1"}));
    EXPECT_TRUE(tools.ran.empty());

    h.c->ClearQuote();
    // With true, only A3 goes through the tool, and its three C2 take A3's place. The undo caption
    // names A1 and C2.
    h.c->AddCatalogParts(*h.Parts({"A1", "A3"}), -1, true);
    EXPECT_EQ(tools.ran, (Lines{"A3"}));
    EXPECT_EQ(TWorkspaceHome::Lines(h.Active()), (Lines{"A1@Dishes x1", "C2@Cable x3"}));
    EXPECT_EQ(h.Captions(h.undoMenu).front(), "Undo - Remove Parts A1, C2 ");

    // A tool that fails still hands over what it wrote; nothing is added then.
    tools.fail = true;
    // The exception reaches the caller, and the quotation keeps its earlier lines.
    EXPECT_THROW(h.c->AddPartsToGroup(*h.Parts({"A3"}), "Roof", true), Exception);
    EXPECT_EQ(TWorkspaceHome::Lines(h.Active()), (Lines{"A1@Dishes x1", "C2@Cable x3"}));
}

TEST(Controller, ApplyDiscountsPutsTheCatalogScheduleOnTheQuotation) {
    TWorkspaceHome h;
    h.Add({"C1", "A1"});
    // The catalog schedule is changed after the lines are added. ApplyDiscounts puts it on the
    // quotation and reprices C1 to 0.1 and A1 to none, in both the grid and the list, and marks
    // the quotation modified.
    h.dm->DAVNodeData1->SetSchedule("Home - US$");
    h.c->ApplyDiscounts();
    EXPECT_DOUBLE_EQ(h.Grid().Entry(0)->Discount(), 0.1);
    EXPECT_DOUBLE_EQ(h.Grid().Entry(1)->Discount(), 0.0);
    EXPECT_EQ(h.Active().DiscountSchedule(), "Home - US$");
    EXPECT_DOUBLE_EQ(h.Active().Entry(0)->Discount(), 0.1);
    EXPECT_TRUE(h.Active().IsModified());
}
