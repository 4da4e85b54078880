/*
 * Drives TDiscountEditor over the small catalog of TDialogsHome with scripted dialogs. Inputs
 * feeds name prompts, and Files feeds file choosers, with nullopt as cancel. Customer fills the
 * customer-discount dialog, questions->Answers answers yes/no questions, and messages collects
 * what was shown. Tests cover tree order and cell texts, typed percentage parsing, one edit
 * spreading over a selection, naming, saving and reopening schedules, customer price files, and
 * the selection, search and copy commands. Looping tests build a fresh Editor per case, so queues,
 * messages and catalog discounts never carry over.
 */
#include <gtest/gtest.h>

#include "tests/dialogs/DialogsTestHome.h"

#include <filesystem>

#include "catalog/CustomerPrices.h"
#include "catalog/EntryCopy.h"
#include "dialogs/DiscountEditor.h"
#include "library/Files.h"

using namespace ortello;

namespace {

struct Editor : TDialogsHome {
    TScriptedEditorDialogs dialogs;
    // Declared after dialogs, and the base home with its loaded catalog is constructed before
    // both, since bases and members initialise in that order.
    TDiscountEditor editor{*catalog, dialogs};
    Editor() { editor.Build(); }

    // On a miss it records a failure and returns 0, the root, so the test can go on.
    int ItemOf(std::string_view name) const {
        for (int i = 0; i < editor.Count(); ++i)
            if (editor.Text(i, TDiscountEditor::colName) == name) return i;
        ADD_FAILURE() << "no item " << name;
        return 0;
    }
    void Select(std::initializer_list<const char*> names) {
        editor.ClearSelection();
        // Clears first, so the named items end up as the whole selection.
        for (const char* n : names) editor.SetSelected(ItemOf(n), true);
    }
    void StartNew(const std::string& name) {
        dialogs.Inputs.push_back(name);
        // NewCustomDiscount takes the queued name; a failed ASSERT here returns only from this
        // helper, not from the calling test.
        ASSERT_TRUE(editor.NewCustomDiscount());
    }
};

}  // namespace

TEST(DiscountEditor, TreeOrderAndColumnTexts) {
    Editor t;
    std::vector<std::string> names;
    for (int i = 0; i < t.editor.Count(); ++i) names.push_back(t.editor.Text(i, TDiscountEditor::colName));
    // Parts come before child nodes; the root's own parts are not shown.
    EXPECT_EQ(names, (std::vector<std::string>{"Products", "Antennas", "Dishes", "D1", "D2", "D3", "D4", "D5", "D6",
                                               "Cable", "C1", "C2"}));
    // Dishes sits at index 2 with D1 to D6 after it, so its End is D6's index 8 plus one, which is
    // 9.
    const int dishes = t.ItemOf("Dishes");
    EXPECT_EQ(t.editor.Item(dishes).End, t.ItemOf("D6") + 1);
    EXPECT_TRUE(t.editor.Expanded(0));
    EXPECT_FALSE(t.editor.Expanded(dishes));

    // A Cable node discount of 0.125 shows as 12.50 on the node and on its part C2. The
    // undiscounted node Dishes shows nothing, while its part D1 shows 0.00.
    t.Node("Cable").SetDiscount(0.125);
    struct Row {
        const char* item;
        const char* description;
        const char* discount;
    } rows[] = {{"Dishes", "", ""},            // a node without discount: empty
                {"D1", "Dish one", "0.00"},    // a part always shows its value
                {"Cable", "", "12.50"},
                {"C2", "Cable two", "12.50"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.item);
        EXPECT_EQ(t.editor.Text(t.ItemOf(r.item), TDiscountEditor::colDescription), r.description);
        EXPECT_EQ(t.editor.Text(t.ItemOf(r.item), TDiscountEditor::colDiscount), r.discount);
    }
    // C1 counts as changed once its node has a discount; D1, under a node without one, does not.
    EXPECT_TRUE(t.editor.IsChanged(t.ItemOf("C1")));
    EXPECT_FALSE(t.editor.IsChanged(t.ItemOf("D1")));
}

TEST(DiscountEditor, TypedPercentages) {
    struct Case {
        const char* text;
        bool accepted;
        double discount;  // of the selected part afterwards
        const char* message;
        const char* cellText;
    } cases[] = {
        {"99", true, 0.99, nullptr, nullptr},
        {"99.5", true, 0.995, nullptr, nullptr},  // only the integer part is bounded
        {"100", false, 0.2, "Maximum Discount Allowed is 99", "0"},
        {"250.75", false, 0.2, "Maximum Discount Allowed is 99", "0"},
        {"-5", true, -0.05, nullptr, nullptr},
        {"12.5", true, 0.125, nullptr, nullptr},
        {"abc", false, 0.2, "abc Is not a valid number", nullptr},
        {"", false, 0.2, " Is not a valid number", nullptr},
        {"1e999", false, 0.2, "1e999 Is not a valid number", nullptr},
    };
    // Each case starts a new Acme schedule with D1 at 0.2, set directly so that it is not marked
    // assigned, and types the text into the selected D1. Accepted text is a percentage: "12.5"
    // gives 0.125 and "-5" gives -0.05. "100" and "250.75" exceed 99 and return cell text "0".
    // Text that does not parse, including an empty string and "1e999", is reported with the text
    // in front. A refusal leaves 0.2, no assignment and no modification.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Editor t;
        t.StartNew("Acme");
        t.Part("D1").SetDiscount(0.2);
        t.Select({"D1"});
        const TDiscountEditor::TEditResult r = t.editor.EditDiscount(c.text);
        EXPECT_EQ(r.Accepted, c.accepted);
        EXPECT_EQ(t.editor.Modified(), c.accepted);
        EXPECT_DOUBLE_EQ(t.Part("D1").Discount(), c.discount);
        EXPECT_EQ(t.Part("D1").DiscountAssigned(), c.accepted);
        EXPECT_EQ(t.messages, c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
        // An absent CellText is compared as "-", so a nullopt result matches a null cellText.
        EXPECT_EQ(r.CellText.value_or("-"), c.cellText ? c.cellText : "-");
    }
}

TEST(DiscountEditor, OneEditReachesEverySelectedItem) {
    Editor t;
    t.StartNew("Acme");
    t.Select({"Dishes", "D1", "D2", "D3", "D4", "D5"});
    // Dishes and D1 to D5 are selected; D6 is not.
    ASSERT_TRUE(t.editor.EditDiscount("30").Accepted);
    // The node hands the value to its whole subtree; only what was selected is flagged.
    for (const char* p : {"D1", "D2", "D3", "D4", "D5", "D6"}) EXPECT_DOUBLE_EQ(t.Part(p).Discount(), 0.3) << p;
    EXPECT_DOUBLE_EQ(t.Node("Antennas.Dishes").Discount(), 0.3);
    EXPECT_TRUE(t.Node("Antennas.Dishes").DiscountAssigned());
    for (const char* p : {"D1", "D2", "D3", "D4", "D5"}) EXPECT_TRUE(t.Part(p).DiscountAssigned()) << p;
    EXPECT_FALSE(t.Part("D6").DiscountAssigned());
    EXPECT_FALSE(t.Node("Antennas").DiscountAssigned());
    EXPECT_DOUBLE_EQ(t.Part("C1").Discount(), 0);

    t.catalog->CaptureCustomDiscount();
    // The capture counts only flagged items: Dishes and D1 to D5, six in all.
    EXPECT_EQ(t.catalog->WorkingDiscount().Count(), 6);
}

TEST(DiscountEditor, SaveNameChecks) {
    struct Case {
        const char* name;
        const char* message;  // a refusal, else none
        TModalResult answer;  // to the duplicate question
        bool written;
    } cases[] = {{"", "Discount Schedule Must Have a Name", mrNone, false},
                 {"  ", "Discount Schedule Must Have a Name", mrNone, false},
                 {"default", "'Default' Used By System", mrNone, false},
                 {" DEFAULT ", "'Default' Used By System", mrNone, false},
                 {"std", nullptr, mrNo, false},
                 {"std", nullptr, mrYes, true},
                 {"Acme", nullptr, mrNone, true}};
    // The name is trimmed and compared to default regardless of case. "std" matches the saved Std
    // and raises the duplicate question, where No writes nothing and Yes writes the file. An
    // answer and a file are queued every time, even when the flow never reaches them.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.name + "\"");
        Editor t;
        t.StartNew("x");
        t.editor.SetCustomName(c.name);
        t.questions->Answers.push_back(c.answer);
        const std::string out = t.Path("discounts/out.otdf");
        t.dialogs.Files.push_back(out);
        EXPECT_EQ(t.editor.SaveCustomDiscountAs(), c.written);
        EXPECT_EQ(FileExists(out), c.written);
        EXPECT_EQ(t.messages, c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
        const bool duplicate = c.answer != mrNone;
        // Only the two std cases ask a question.
        ASSERT_EQ(t.questions->Messages.size(), duplicate ? 1u : 0u);
        if (duplicate) {
            EXPECT_EQ(t.questions->Messages[0].Text, "Discount Schedule With the Name std Already Exists, Save Anyway?");
        }
        // A refused save leaves the changes pending.
        EXPECT_EQ(t.editor.Modified(), !c.written);
    }
}

TEST(DiscountEditor, SavedScheduleReloadsAndSaveFollowsItsFile) {
    Editor t;
    t.StartNew("Acme");
    t.Select({"C1"});
    ASSERT_TRUE(t.editor.EditDiscount("15").Accepted);
    t.editor.SetExpirationDate(EncodeDate(2027, 3, 31));

    // Never saved: Save asks for a file as Save As does.
    const std::string first = t.Path("discounts/acme.otdf");
    // The queued file answers the chooser that Save opens for a never-saved schedule.
    t.dialogs.Files.push_back(first);
    ASSERT_TRUE(t.editor.SaveCustomDiscount());
    EXPECT_EQ(t.dialogs.Asked.back(), "Ortello Discount File");
    EXPECT_FALSE(t.editor.Modified());

    TCustomDiscount back;
    back.LoadFromFile(first);
    EXPECT_EQ(back.Name(), "Acme");
    ASSERT_EQ(back.Count(), 1);
    EXPECT_EQ(back.Item(0)->Path(), "C1");
    EXPECT_DOUBLE_EQ(back.Item(0)->Discount(), 0.15);
    EXPECT_DOUBLE_EQ(back.ExpirationDate(), EncodeDate(2027, 3, 31));

    // Saved once, Save writes the same file without asking.
    t.Select({"C2"});
    ASSERT_TRUE(t.editor.EditDiscount("5").Accepted);
    // Counts the chooser calls so far; a second Save must not add one.
    const size_t asked = t.dialogs.Asked.size();
    ASSERT_TRUE(t.editor.SaveCustomDiscount());
    EXPECT_EQ(t.dialogs.Asked.size(), asked);
    back.LoadFromFile(first);
    // The file now holds C1 at 0.15 and C2 at 0.05.
    EXPECT_EQ(back.Count(), 2);

    // Opening it again brings the name and the discounts back.
    t.dialogs.Inputs.push_back("Other");
    // Starting Other clears the catalog's discounts, as C1 at 0 shows.
    ASSERT_TRUE(t.editor.NewCustomDiscount());
    EXPECT_DOUBLE_EQ(t.Part("C1").Discount(), 0);
    t.dialogs.Files.push_back(first);
    ASSERT_TRUE(t.editor.OpenCustomDiscount());
    EXPECT_EQ(t.editor.CustomName(), "Acme");
    EXPECT_DOUBLE_EQ(t.Part("C1").Discount(), 0.15);
    EXPECT_DOUBLE_EQ(t.Part("C2").Discount(), 0.05);

    // A new schedule after it is not saved over it.
    t.dialogs.Inputs.push_back("Fresh");
    ASSERT_TRUE(t.editor.NewCustomDiscount());
    // nullopt cancels the chooser, so Save of the unsaved Fresh schedule returns false, and the
    // Acme file keeps its two items.
    t.dialogs.Files.push_back(std::nullopt);
    EXPECT_FALSE(t.editor.SaveCustomDiscount());
    back.LoadFromFile(first);
    EXPECT_EQ(back.Name(), "Acme");
    EXPECT_EQ(back.Count(), 2);
}

TEST(DiscountEditor, ChangedScheduleAsksBeforeNewAndEmptyNamesAskAgain) {
    Editor t;
    t.StartNew("Acme");
    t.Select({"C1"});
    ASSERT_TRUE(t.editor.EditDiscount("15").Accepted);
    // Yes answers the unsaved-changes question, and the queued file receives the save. The two
    // empty names cause the prompt to be asked again, and Second is taken.
    t.questions->Answers.push_back(mrYes);
    t.dialogs.Files.push_back(t.Path("discounts/acme.otdf"));
    t.dialogs.Inputs = {std::string(), std::string(), std::string("Second")};
    ASSERT_TRUE(t.editor.NewCustomDiscount());
    EXPECT_EQ(t.questions->Texts(), std::vector<std::string>{"Current Schedule Has Changed, Save?"});
    EXPECT_TRUE(FileExists(t.Path("discounts/acme.otdf")));
    EXPECT_EQ(t.editor.CustomName(), "Second");
    EXPECT_TRUE(t.editor.EditingEnabled());
    // Cancelling the name ends the command.
    t.dialogs.Inputs = {std::nullopt};
    EXPECT_FALSE(t.editor.NewCustomDiscount());
    EXPECT_EQ(t.editor.CustomName(), "Second");
}

TEST(DiscountEditor, CustomerDiscounts) {
    struct Case {
        const char* label;
        const char* net;    // file text, or null when not included
        const char* group;  // likewise
        const char* message;
        TCurrencyType currency;
    } cases[] = {
        {"group only", nullptr, "G1\t25\r\n", nullptr, ctUSDollar},
        {"net only", "D1\t45\tEUR\r\n", nullptr, nullptr, ctEuroDollar},
        {"mismatch", "D1\t45\tEUR\r\n", "G1\t25\r\n", "Currency Type Does Not Match On Discount Files", ctEuroDollar},
        {"both", "D1\t80\tUSD\r\n", "G1\t25\r\n", nullptr, ctUSDollar},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Editor t;
        t.StartNew("Acme");
        // The working schedule starts in euros, so the expected currency shows what each import
        // sets.
        t.catalog->WorkingDiscount().SetCurrencyType(ctEuroDollar);
        t.Select({"C1"});
        ASSERT_TRUE(t.editor.EditDiscount("10").Accepted);
        // Cleared so that Modified afterwards reflects only the customer import.
        t.editor.SetModified(false);
        if (c.net) t.Write("discounts/net.txt", c.net);
        if (c.group) t.Write("discounts/group.txt", c.group);
        // Answers the customer dialog: it names both files, includes each only when its text was
        // written, and accepts.
        t.dialogs.Customer = [&](TCustomerNetPrices& net, TCustomerGroupPrices& group, bool& withNet, bool& withGroup) {
            net.SetFileName("net.txt");
            group.SetFileName("group.txt");
            withNet = c.net != nullptr;
            withGroup = c.group != nullptr;
            return true;
        };
        // G1 at 25 gives D2 0.25. The net price 80 for D1, whose catalog price is 100, gives 1 -
        // 80/100 = 0.2. A EUR net file together with a group file is refused as a currency
        // mismatch, leaving C1 and D2 at 0.
        const bool ok = t.editor.CustomerDiscounts();
        EXPECT_EQ(ok, c.message == nullptr);
        EXPECT_EQ(t.messages, c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
        EXPECT_EQ(t.catalog->WorkingDiscount().CurrencyType(), c.currency);
        // Every earlier discount is gone, applied or not.
        EXPECT_DOUBLE_EQ(t.Part("C1").Discount(), 0);
        EXPECT_EQ(t.editor.Modified(), ok);
        if (!ok) {
            EXPECT_DOUBLE_EQ(t.Part("D2").Discount(), 0);
            continue;
        }
        if (c.group) {
            EXPECT_DOUBLE_EQ(t.Part("D2").Discount(), 0.25);
        }
        // The net price list wins over the group for the part it prices.
        if (c.net && c.group) {
            EXPECT_DOUBLE_EQ(t.Part("D1").Discount(), 0.2);
        }
    }
}

TEST(DiscountEditor, CustomerDialogCancelledChangesNothing) {
    Editor t;
    t.StartNew("Acme");
    t.Select({"C1"});
    ASSERT_TRUE(t.editor.EditDiscount("10").Accepted);
    // No Customer answer is set, so the dialog is not accepted: the call returns false and C1
    // keeps its 0.1.
    EXPECT_FALSE(t.editor.CustomerDiscounts());
    EXPECT_DOUBLE_EQ(t.Part("C1").Discount(), 0.1);
}

TEST(DiscountEditor, CustomerSettingsAreRemembered) {
    Editor t;
    // With no settings saved yet, both files are included by default.
    const TCustomerDiscountSettings defaults = TCustomerDiscountSettings::Load();
    EXPECT_TRUE(defaults.IncludeNet);
    EXPECT_TRUE(defaults.IncludeGroup);
    TCustomerDiscountSettings s{"net.txt", "groups.txt", false, true};
    s.Save();
    // The settings file lives in the home's discounts folder as OTDiscounts.INI, under a [Setup]
    // section.
    EXPECT_EQ(TCustomerDiscountSettings::IniPath(), t.Path("discounts/OTDiscounts.INI"));
    const std::string ini = ReadFileBytes(t.Path("discounts/OTDiscounts.INI"));
    EXPECT_NE(ini.find("[Setup]"), std::string::npos);
    EXPECT_NE(ini.find("CustomerNetPrices1.FileName=net.txt"), std::string::npos);
    const TCustomerDiscountSettings back = TCustomerDiscountSettings::Load();
    EXPECT_EQ(back.NetFileName, "net.txt");
    EXPECT_EQ(back.GroupFileName, "groups.txt");
    EXPECT_FALSE(back.IncludeNet);
    EXPECT_TRUE(back.IncludeGroup);
}

TEST(DiscountEditor, SelectionCommands) {
    Editor t;
    // Select Children: below the item touched last, which keeps its own state.
    t.editor.SetSelected(t.ItemOf("Antennas"), false);
    // Selects the subtree below Antennas (Dishes and D1 to D6) and nothing under Cable.
    t.editor.SelectChildren();
    EXPECT_FALSE(t.editor.Selected(t.ItemOf("Antennas")));
    for (const char* n : {"Dishes", "D1", "D6"}) EXPECT_TRUE(t.editor.Selected(t.ItemOf(n))) << n;
    EXPECT_FALSE(t.editor.Selected(t.ItemOf("Cable")));

    // Select Sub Parts: only with exactly one selected item.
    EXPECT_FALSE(t.editor.SelectSubParts());
    t.Select({"Antennas"});
    // With Antennas alone selected it adds every item under it, 8 in all counting Antennas, and
    // expands Dishes to show them.
    ASSERT_TRUE(t.editor.SelectSubParts());
    EXPECT_EQ(t.editor.SelectedItems().size(), 8u);
    EXPECT_TRUE(t.editor.Expanded(t.ItemOf("Dishes")));
    EXPECT_FALSE(t.editor.Expanded(t.ItemOf("Cable")));
}

TEST(DiscountEditor, CopyAndExportSelectedParts) {
    Editor t;
    TEntryCopyController copy;
    // Tab-separated PartNo and Desc columns, with captions Part and Description.
    copy.SetDelimeter('\t');
    TStringList names;
    names.Add("PartNo");
    names.Add("Desc");
    copy.SetSelected(&names);
    TStringList captions;
    captions.Add("PartNo=Part");
    captions.Add("Desc=Description");
    copy.SetCaptions(&captions);
    t.editor.SetCopyController(&copy);

    t.Select({"Dishes", "D2", "C1"});
    // The node Dishes contributes no row. The header line keeps a trailing tab, lines are joined
    // by CRLF, and the last line has none.
    const std::string expected = "Part\tDescription\t\r\nD2\tDish two\r\nC1\tCable one";
    EXPECT_EQ(t.editor.SelectionCopyText(), expected);
    t.editor.CopyPartsToClipboard();
    EXPECT_EQ(Clipboard().GetText(), expected);

    t.dialogs.Files.push_back(t.Path("export.txt"));
    // The export writes the same text to the file taken from Files.
    ASSERT_TRUE(t.editor.ExportSelection());
    EXPECT_EQ(t.dialogs.Asked.back(), "Export DAV Selection to File");
    EXPECT_EQ(ReadFileBytes(t.Path("export.txt")), expected);
}

TEST(DiscountEditor, SearchAndDiscountedItems) {
    Editor t;
    // Search matches regardless of case: "d3" selects, focuses and scrolls to D3 and expands its
    // ancestors.
    t.editor.Search("d3");
    EXPECT_EQ(t.editor.SelectedItems(), std::vector<int>{t.ItemOf("D3")});
    EXPECT_EQ(t.editor.Focused(), t.ItemOf("D3"));
    EXPECT_EQ(t.editor.ScrollTarget(), t.ItemOf("D3"));
    EXPECT_TRUE(t.editor.Expanded(t.ItemOf("Dishes")));
    EXPECT_TRUE(t.editor.Expanded(t.ItemOf("Antennas")));
    // An empty search clears the selection and resets the scroll target to 0; a search with no
    // match also clears the selection.
    t.editor.Search("");
    EXPECT_TRUE(t.editor.SelectedItems().empty());
    EXPECT_EQ(t.editor.ScrollTarget(), 0);
    t.editor.Search("zz");
    EXPECT_TRUE(t.editor.SelectedItems().empty());

    t.Part("D4").SetDiscount(0.1);
    t.Part("C2").SetDiscount(0.2);
    // Focus -1 starts the walk before the first item.
    t.editor.SetFocused(-1);
    // The discounted parts are D4 and then C2; each step expands the found item's branch.
    ASSERT_TRUE(t.editor.NextDiscounted());
    EXPECT_EQ(t.editor.Focused(), t.ItemOf("D4"));
    EXPECT_EQ(t.editor.SelectedItems(), std::vector<int>{t.ItemOf("D4")});
    EXPECT_TRUE(t.editor.Expanded(t.ItemOf("Dishes")));
    ASSERT_TRUE(t.editor.NextDiscounted());
    EXPECT_EQ(t.editor.Focused(), t.ItemOf("C2"));
    // Earlier branches were collapsed on the way.
    EXPECT_FALSE(t.editor.Expanded(t.ItemOf("Dishes")));
    // Past the last discounted item the step fails and the scroll target goes back to 0.
    EXPECT_FALSE(t.editor.NextDiscounted());
    EXPECT_EQ(t.editor.ScrollTarget(), 0);
    ASSERT_TRUE(t.editor.PreviousDiscounted());
    EXPECT_EQ(t.editor.Focused(), t.ItemOf("D4"));
    // From -1 the backward walk lands on the last discounted item, C2.
    t.editor.SetFocused(-1);
    ASSERT_TRUE(t.editor.PreviousDiscounted());
    EXPECT_EQ(t.editor.Focused(), t.ItemOf("C2"));
}
