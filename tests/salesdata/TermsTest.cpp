/*
 * Tests the clause library TOrtelloTerms and its group component TOrtelloTermsGroups as a linked
 * pair. Clauses go into the library, groups name clauses by name, and selecting a group builds a
 * derived list that points at the matching library clauses. The tests save and reload both files
 * and check the signatures at their front. A damaged clause file must load without throwing, be
 * reported through LoadedCleanly and not be overwritten by AutoSave. Other tests cover change
 * events, the copied active term, the first-instance links, the edit copy that commits without
 * writing files, and the property editors.
 */
#include "salesdata/TermsAndConditions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "library/DataLocations.h"
#include "library/PropertyEditors.h"
#include "tests/TestHome.h"

using namespace ortello;

namespace {

// A test home whose bin/ holds the terms files.
struct Home : TTestHome {
    // Creates bin/ before any component exists, because Terms points both components at the
    // relative path "bin/" for loading and saving.
    Home() : TTestHome("terms") { std::filesystem::create_directories(dir / "bin"); }
};

// Two components linked like the data module's, working in the home's bin/.
struct Terms {
    // Owns both components; when a Terms goes out of scope the owner ends them, and that is the
    // moment AutoSave writes the files, as the damaged-file and AutoSave tests rely on.
    TComponent owner;
    // Non-owning pointers to the owned components; tests that delete a component directly do it
    // through these.
    TOrtelloTerms* terms;
    TOrtelloTermsGroups* groups;

    // autoSave is off by default, so only the tests that ask for it write files when the owner
    // goes away.
    explicit Terms(bool autoSave = false) {
        terms = new TOrtelloTerms(&owner);
        groups = new TOrtelloTermsGroups(&owner);
        // Both components are cast to their common base so that one initializer list can hold them
        // and get the same path and AutoLoad settings.
        for (TVelmarDataListComponent* c : {static_cast<TVelmarDataListComponent*>(terms),
                                            static_cast<TVelmarDataListComponent*>(groups)}) {
            c->SetPath("bin/");
            // AutoLoad is off so each test decides when Load runs, and a fresh Terms starts empty
            // even when files from an earlier step are on disk.
            c->SetAutoLoad(false);
        }
        terms->SetFileName("tac.dat");
        groups->SetFileName("groups.dat");
        terms->SetAutoSave(autoSave);
        groups->SetAutoSave(autoSave);
        // The link runs both ways: groups resolve clause names against terms, and changes to the
        // library's clauses reach the groups' derived list, as DerivedListNeverOutlivesItsClauses
        // shows.
        terms->SetGroups(groups);
        groups->SetTerms(terms);
    }

    // Adds a clause whose title is made from its name, e.g. "Payment" gets "Payment title"; the
    // default text is a one-line RTF body.
    TOrtelloTAndC* Clause(const std::string& name, const std::string& text = "{\\rtf1 x\\par }") {
        TOrtelloTAndC* c = terms->TermsList()->AddNew();
        c->SetName(name);
        c->SetTitle(name + " title");
        c->Text()->SetText(text);
        return c;
    }
    // The names are given in order through a local TStringList, and the round-trip test later
    // reads them back from the group, so the group keeps the names after this returns.
    TOrtelloTermsGroup* Group(const std::string& name, std::initializer_list<std::string_view> names) {
        TOrtelloTermsGroup* g = groups->GroupsList()->AddNew();
        g->SetName(name);
        TStringList list(names);
        g->SetTerms(&list);
        return g;
    }
    // Selects the group by name, then returns the names in the derived GroupTerms list in that
    // list's order, which is empty when nothing matched.
    std::vector<std::string> Selected(const std::string& group) {
        groups->SelectGroup(group);
        std::vector<std::string> v;
        for (int i = 0; i < groups->GroupTerms()->Count(); ++i) v.push_back(groups->GroupTerms()->Item(i)->Name());
        return v;
    }
};

}  // namespace

TEST(Terms, FilesRoundTripWithTheirSignatures) {
    Home home;
    Terms t;
    // The CR LF inside this RTF makes SetText split the text into two lines.
    TOrtelloTAndC* c = t.Clause("Payment", "{\\rtf1\\ansi Net 30\\par\r\n}");
    c->SetRequired(true);
    // Added after the two lines from SetText, so this line is the third and is read back at index
    // 2.
    c->Text()->Add("\\'e9t\\'e9");
    t.Clause("Warranty")->SetReadOnly(true);
    t.Group("Export", {"Payment", "Warranty"});
    t.terms->Save();
    t.groups->Save();

    // The raw bytes are compared so that the fixed eight-byte signature at the front of each file
    // can be checked; the clause file and the groups file carry different signatures.
    const std::string tac = ReadFileBytes(home.Path("bin/tac.dat"));
    const std::string grp = ReadFileBytes(home.Path("bin/groups.dat"));
    EXPECT_EQ(tac.substr(0, 8), std::string("TACU\xAA" "CAT"));
    EXPECT_EQ(grp.substr(0, 8), std::string("TGLU\xAA" "LGT"));

    // A second pair with AutoLoad off reads the same two files only through the explicit Load
    // calls below.
    Terms back;
    back.terms->Load();
    back.groups->Load();
    ASSERT_EQ(back.terms->TermsList()->Count(), 2);
    const TOrtelloTAndC& p = *back.terms->TermsList()->Item(0);
    EXPECT_EQ(p.Name(), "Payment");
    EXPECT_EQ(p.Title(), "Payment title");
    EXPECT_TRUE(p.Required());
    // ReadOnly was set only on Warranty, so Payment must come back false; the flags are stored per
    // clause.
    EXPECT_FALSE(p.ReadOnly());
    EXPECT_EQ(p.Text()->Count(), 3);
    EXPECT_EQ((*p.Text())[2], "\\'e9t\\'e9");
    EXPECT_TRUE(back.terms->TermsList()->Item(1)->ReadOnly());
    ASSERT_EQ(back.groups->GroupsList()->Count(), 1);
    // Group membership is stored as names, and CommaText joins them in their stored order.
    EXPECT_EQ(back.groups->GroupsList()->Item(0)->Terms()->CommaText(), "Payment,Warranty");
}

TEST(Terms, GroupSelection) {
    Home home;
    struct Case {
        const char* name;
        const char* group;
        std::vector<std::string> expected;
    };
    // Expected lists follow each group's stored order, not the library's: Export lists Warranty
    // first although Payment was added first. Names match regardless of case, and names with no
    // clause are dropped.
    const Case cases[] = {
        {"group in stored order", "Export", {"Warranty", "Payment"}},
        {"group name ignores case", "eXPORT", {"Warranty", "Payment"}},
        {"entry spelled in lower case, missing clause skipped", "Domestic", {"Payment", "Delivery"}},
        {"default value matches no group", kNoTerms, {}},
        {"group whose clauses are all missing", "Gone", {}},
        {"unknown group", "Nowhere", {}},
        {"empty name", "", {}},
    };
    // The clauses and groups are set up once, after the case table, and every case reuses the same
    // pair.
    Terms t;
    t.Clause("Payment");
    t.Clause("Warranty");
    t.Clause("Delivery");
    t.Group("Export", {"Warranty", "Payment"});
    // Domestic mixes letter cases and includes one name with no clause, so it yields Payment and
    // Delivery in its own order.
    t.Group("Domestic", {"payment", "Missing", "DELIVERY"});
    t.Group("Gone", {"Old one", "Old two"});
    // Cases that expect nothing follow cases that found clauses, so each SelectGroup must replace
    // the previous result rather than add to it.
    for (const Case& c : cases) EXPECT_EQ(t.Selected(c.group), c.expected) << c.name;

    // A group the user called "No Terms" prints for quotations that keep the default.
    t.Group(kNoTerms, {"Delivery"});
    // In the table kNoTerms matched no group; once a group of that name exists, it is found like
    // any other.
    EXPECT_EQ(t.Selected(kNoTerms), std::vector<std::string>{"Delivery"});
    // Deleting the group leaves nothing to print after the next rebuild.
    t.groups->GroupsList()->DeleteByName("export");
    // DeleteByName("export") above removed Export despite the different case, so selecting Export
    // now yields nothing.
    EXPECT_EQ(t.Selected("Export"), std::vector<std::string>{});
    // Without a library nothing is selected.
    t.groups->SetTerms(nullptr);
    // SetTerms(nullptr) cuts only the link from groups to the library; Domestic still exists but
    // has no clauses to resolve against.
    EXPECT_EQ(t.Selected("Domestic"), std::vector<std::string>{});
}

TEST(Terms, DerivedListNeverOutlivesItsClauses) {
    Home home;
    Terms t;
    t.Clause("A");
    t.Clause("B");
    t.Group("G", {"A", "B"});
    ASSERT_EQ(t.Selected("G").size(), 2u);
    // The derived list only refers to the library's clauses.
    EXPECT_FALSE(t.groups->GroupTerms()->OwnsObjects());
    // The same pointer as the library's item, so the derived list holds references to the
    // library's clauses, not copies.
    EXPECT_EQ(t.groups->GroupTerms()->Item(0), t.terms->TermsList()->Item(0));

    // Deleting a library clause takes it out of the derived list at once, with no new SelectGroup,
    // and leaves B in place.
    t.terms->TermsList()->Delete(0);
    ASSERT_EQ(t.groups->GroupTerms()->Count(), 1);
    EXPECT_EQ(t.groups->GroupTerms()->Item(0)->Name(), "B");
    // Clear empties the derived list just as deleting each clause would.
    t.terms->TermsList()->Clear();
    EXPECT_EQ(t.groups->GroupTerms()->Count(), 0);

    // Re-adding A makes a new clause; selecting G again finds only A, because B was cleared.
    t.Clause("A");
    ASSERT_EQ(t.Selected("G").size(), 1u);
    delete t.terms;  // the library goes away: the derived list is emptied and the link cleared
    EXPECT_EQ(t.groups->Terms(), nullptr);
    EXPECT_EQ(t.groups->GroupTerms()->Count(), 0);
}

TEST(Terms, LoadingIsSilentAndADamagedFileIsNotOverwritten) {
    Home home;
    {
        // AutoSave is on, but nothing is edited; this block only checks that loading a missing
        // file gives an empty, cleanly loaded library.
        Terms t(true);
        t.terms->Load();  // no file: empty, no complaint
        t.groups->Load();
        EXPECT_EQ(t.terms->TermsList()->Count(), 0);
        // A missing file counts as a clean load; only bad content clears LoadedCleanly, as the
        // cases below show.
        EXPECT_TRUE(t.terms->LoadedCleanly());
    }

    Terms t;
    t.Clause("A");
    t.Clause("B");
    t.terms->Save();
    const std::string good = ReadFileBytes(home.Path("bin/tac.dat"));
    // Dropping the last five bytes keeps the signature intact but cuts the data short.
    const std::string damaged = good.substr(0, good.size() - 5);
    struct Case {
        const char* name;
        std::string bytes;
    };
    // Four ways to fail: data cut short, the groups file's signature on clause data, no bytes at
    // all, and 300 bytes of 0xFF.
    const Case cases[] = {
        {"cut short", damaged},
        {"wrong signature", "TGLU\xAA" "LGT" + good.substr(8)},
        {"empty file", ""},
        {"noise", std::string(300, '\xFF')},
    };
    for (const Case& c : cases) {
        {
            home.Write("bin/tac.dat", c.bytes);
            // AutoSave is on, so leaving this scope would normally save; the byte comparison below
            // shows that a failed load with no later edit does not.
            Terms u(true);
            EXPECT_NO_THROW(u.terms->Load()) << c.name;
            EXPECT_FALSE(u.terms->LoadedCleanly()) << c.name;
        }  // AutoSave at exit keeps the damaged file as it was
        // The file still holds exactly the bytes written before the load.
        EXPECT_EQ(ReadFileBytes(home.Path("bin/tac.dat")), c.bytes) << c.name;
    }
    {
        // Groups stored under the clause library's signature are no clauses.
        Terms g;
        g.groups->GroupsList()->AddNew()->SetName("Standard");
        g.groups->Save();
        // Puts the clause signature in front of the groups file's body, so the signature check
        // passes and only the content is wrong.
        home.Write("bin/tac.dat", "TACU\xAA" "CAT" + ReadFileBytes(home.Path("bin/groups.dat")).substr(8));
        Terms u;
        u.terms->Load();
        EXPECT_FALSE(u.terms->LoadedCleanly());
        // After the failed load the list is empty rather than holding part of the groups data.
        EXPECT_EQ(u.terms->TermsList()->Count(), 0);
    }
    {
        // The same cut-short file as before, but this time an edit follows the failed load.
        home.Write("bin/tac.dat", damaged);
        Terms u(true);
        u.terms->Load();
        u.Clause("Fresh");  // an edit after the failed load is saved at exit
    }
    Terms v;
    v.terms->Load();
    // IndexOfName is non-negative only if Fresh reached the file, so the earlier failed load does
    // not block saving once the data is edited.
    EXPECT_GE(v.terms->TermsList()->IndexOfName("Fresh"), 0);
}

TEST(Terms, AutoSaveWritesBothFilesAtExitOnly) {
    Home home;
    {
        Terms t(true);
        t.Clause("Payment");
        t.Group("Export", {"Payment"});
        // Nothing is on disk while the components are alive; the files appear only when the owner
        // ends at the close of this scope.
        EXPECT_FALSE(FileExists(home.Path("bin/tac.dat")));
    }
    // Both files load back with one entry each, so both components saved at exit.
    Terms back;
    back.terms->Load();
    back.groups->Load();
    EXPECT_EQ(back.terms->TermsList()->Count(), 1);
    EXPECT_EQ(back.groups->GroupsList()->Count(), 1);
    // A component without AutoSave writes nothing.
    std::filesystem::remove(home.Path("bin/tac.dat"));
    // back was made without AutoSave, so clearing its list and deleting it must not recreate the
    // file that was just removed.
    back.terms->TermsList()->Clear();
    delete back.terms;
    EXPECT_FALSE(FileExists(home.Path("bin/tac.dat")));
}

TEST(Terms, ChangeEventsAndTheActiveTerm) {
    Home home;
    Terms t;
    int changes = 0, termChanges = 0;
    // The sender is the library component, although the change happens in its list.
    t.terms->OnChange = [&](TObject* sender) {
        EXPECT_EQ(sender, t.terms);
        ++changes;
    };
    t.terms->OnTermChange = [&](TObject*) { ++termChanges; };
    TOrtelloTAndC* a = t.Clause("A", "{\\rtf1 a}");
    t.Clause("B");
    // Two Clause calls give exactly two changes, so adding a clause and filling in its name, title
    // and text counts as one change.
    EXPECT_EQ(changes, 2);
    t.terms->TermsList()->Delete(1);
    // One deletion counts as one more change.
    EXPECT_EQ(changes, 3);

    TOrtelloTAndCList& list = *t.terms->TermsList();
    // ActiveTerm returns an object held by the list itself; SetActiveTerm fills it from its
    // argument rather than storing the argument.
    TOrtelloTAndC* working = list.ActiveTerm();
    list.SetActiveTerm(a);
    // Setting the active term raises OnTermChange once and leaves OnChange alone, as the later
    // check of changes shows.
    EXPECT_EQ(termChanges, 1);
    EXPECT_EQ(list.ActiveTerm(), working);  // the list keeps its own object
    EXPECT_EQ(working->Name(), "A");
    EXPECT_EQ(working->Text()->Text(), a->Text()->Text());
    // The working object is independent of a: changing its title leaves a as it was.
    working->SetTitle("changed");
    EXPECT_EQ(a->Title(), "A title");

    // A list without owner tells nobody.
    TOrtelloTAndCList loose;
    loose.AddNew();
    loose.SetActiveTerm(a);
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(termChanges, 1);
    // Destroying the component raises nothing.
    delete t.groups;
    delete t.terms;
    EXPECT_EQ(changes, 3);
}

TEST(Terms, LinksHandOutTheFirstInstance) {
    // The links are made before any component exists and still find components made later, so they
    // look one up on each call.
    TOrtelloTermsLink termsLink;
    TOrtelloGroupsLink groupsLink;
    EXPECT_EQ(termsLink.OrtelloTerms(), nullptr);
    auto first = std::make_unique<TOrtelloTerms>();
    auto second = std::make_unique<TOrtelloTerms>();
    auto groups = std::make_unique<TOrtelloTermsGroups>();
    // With two TOrtelloTerms alive, the link returns the one made first.
    EXPECT_EQ(termsLink.OrtelloTerms(), first.get());
    EXPECT_EQ(groupsLink.OrtelloTermsGroups(), groups.get());
    // Destroying the first instance clears what the link hands out.
    first.reset();
    EXPECT_EQ(termsLink.OrtelloTerms(), nullptr);  // the second does not take its place
    groups.reset();
    EXPECT_EQ(groupsLink.OrtelloTermsGroups(), nullptr);
}

TEST(Terms, EditorCopiesAndWritesBackWithoutTouchingTheFiles) {
    Home home;
    // The originals have AutoSave on, which the edit copy must not take over.
    Terms t(true);
    t.Clause("Payment");
    t.Clause("Warranty");
    t.Group("Export", {"Payment"});
    // Builds a derived list on the originals before the copy is made, so the commit has a list to
    // rebuild.
    t.Selected("Export");
    {
        // The copies keep the file name and configured path but have AutoSave off, so editing them
        // cannot write a file.
        TTermsEditCopy edit(*t.terms, *t.groups);
        EXPECT_EQ(edit.Terms().FileName(), "tac.dat");
        EXPECT_EQ(edit.Terms().ConfiguredPath(), "bin/");
        EXPECT_FALSE(edit.Terms().AutoSave());
        ASSERT_EQ(edit.Terms().TermsList()->Count(), 2);
        EXPECT_NE(edit.Terms().TermsList()->Item(0), t.terms->TermsList()->Item(0));  // deep copies

        edit.Terms().TermsList()->Item(0)->SetTitle("Payment terms");
        edit.Terms().TermsList()->Delete(1);
        // The group names Delivery before that clause exists; by the time of the commit the clause
        // has been added.
        edit.Groups().GroupsList()->Item(0)->Terms()->Add("Delivery");
        TOrtelloTAndC* d = edit.Terms().TermsList()->AddNew();
        d->SetName("Delivery");
        EXPECT_EQ(t.terms->TermsList()->Count(), 2);  // the shared ones wait for the commit
        // Commit writes the new title, the deletion of Warranty and the added Delivery back into
        // the originals and rebuilds their derived list.
        edit.Commit();
    }
    // Neither the commit nor the end of the copy's scope wrote tac.dat, although the originals
    // have AutoSave on.
    EXPECT_FALSE(FileExists(home.Path("bin/tac.dat")));
    ASSERT_EQ(t.terms->TermsList()->Count(), 2);
    EXPECT_EQ(t.terms->TermsList()->Item(0)->Title(), "Payment terms");
    // The originals keep their own AutoSave setting; only the copies had it off.
    EXPECT_TRUE(t.terms->AutoSave());
    EXPECT_EQ(t.groups->GroupTerms()->Count(), 2);  // rebuilt from the new group
    EXPECT_EQ(t.groups->GroupTerms()->Item(1)->Name(), "Delivery");
}

TEST(Terms, PropertyEditors) {
    Home home;
    Terms t;
    TOrtelloTAndC* c = t.Clause("A");
    // Editors are looked up per property through TOrtelloTAndC's class info.
    const TClassInfo& cls = TOrtelloTAndC::StaticClass();
    // Both flags get the yes/no editor, Title an auto-updating string editor and Name the plain
    // string editor.
    EXPECT_EQ(&FindEditorClass(c, cls.FindProperty("ReadOnly")), &TYesNoPE::StaticClass());
    EXPECT_EQ(&FindEditorClass(c, cls.FindProperty("Required")), &TYesNoPE::StaticClass());
    EXPECT_EQ(&FindEditorClass(c, cls.FindProperty("Title")), &TStringAutoUpdate::StaticClass());
    EXPECT_EQ(&FindEditorClass(c, cls.FindProperty("Name")), &TStringProperty::StaticClass());

    auto yesNo = CreateEditor(c, cls.FindProperty("ReadOnly"));
    EXPECT_EQ(yesNo->GetValue(), "No");
    // "yes" in lower case is accepted and is read back as "Yes".
    yesNo->SetValue("yes");
    EXPECT_TRUE(c->ReadOnly());
    EXPECT_EQ(yesNo->GetValue(), "Yes");
    // The Title editor has the eaAutoUpdate attribute set.
    EXPECT_NE(CreateEditor(c, cls.FindProperty("Title"))->GetAttributes() & eaAutoUpdate, 0u);

    // The group chooser offers "No Terms" first, then the shared groups in stored order.
    t.Group("Zeta", {});
    // Zeta is added just before Alpha, so stored order and alphabetical order differ.
    t.Group("Alpha", {});
    TTermGroupPE chooser;
    std::vector<std::string> values;
    chooser.GetValues([&](const std::string& v) { values.push_back(v); });
    // The chooser finds its groups through the first-instance link, so this checks that the link
    // reaches t.groups.
    ASSERT_EQ(TOrtelloGroupsLink().OrtelloTermsGroups(), t.groups);
    // kNoTerms comes first, then the groups in stored order, not sorted.
    EXPECT_EQ(values, (std::vector<std::string>{kNoTerms, "Zeta", "Alpha"}));
}
