/*
 * Drives the clause and group editor page through its widgets and public commands inside one
 * shared QApplication. The TermsPage fixture links shared terms and groups to each other and
 * installs a memory message-dialog port, so refusals are recorded rather than shown. Each test
 * adds clauses and groups, opens a page that edits its own copy of them, and acts on it. It then
 * checks that copy, the shared lists, the tree captions and the editor, and one test also lays out
 * a quotation from the result. Renames finish through the event loop, so the helpers process
 * events after each key.
 */
#include "salesdata/gui/TermsEditorPage.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <filesystem>

#include "library/Files.h"
#include "platform/MessageDialogs.h"
#include "reports/QuoteReportData.h"
#include "reports/QuoteReportLayout.h"
#include "reports/StyledText.h"
#include "salesdata/TermsAndConditions.h"
#include "salesdata/gui/RichTextConvert.h"
#include "tests/TestHome.h"
#include "ui/gui/PropertyEdit.h"

using namespace ortello;

namespace {

// Creates one application on the first call and keeps it for the whole run. argc and argv are
// static because QApplication goes on referring to them while it lives.
QApplication& App() {
    static QApplication* app = [] {
        static int argc = 1;
        static char arg0[] = "terms-editor-test";
        static char* argv[] = {arg0, nullptr};
        return new QApplication(argc, argv);
    }();
    return *app;
}

// Shared terms and groups as the data module keeps them, in a throw-away home.
struct TermsPage : ::testing::Test {
    TTestHome home{"termspage"};
    std::unique_ptr<TOrtelloTerms> terms = std::make_unique<TOrtelloTerms>();
    std::unique_ptr<TOrtelloTermsGroups> groups = std::make_unique<TOrtelloTermsGroups>();
    // Not owned: the port built in the constructor is handed over, and this pointer only reads its
    // recorded messages.
    TMemoryMessageDialogs* dialogs = nullptr;

    TermsPage() {
        App();
        // File names and a relative path for both lists. The restore test saves the terms there
        // and finds them at bin/tac.dat in the test home.
        terms->SetFileName("tac.dat");
        terms->SetPath("bin\\");
        groups->SetFileName("groups.dat");
        groups->SetPath("bin\\");
        // Links terms and groups in both directions before any page is opened.
        terms->SetGroups(groups.get());
        groups->SetTerms(terms.get());
        auto port = std::make_unique<TMemoryMessageDialogs>();
        dialogs = port.get();
        // From here on, every message the page shows lands in the memory port and can be read
        // through dialogs.
        SetMessageDialogPort(std::move(port));
    }
    // Removes the port again, so the next test starts with its own.
    ~TermsPage() override { SetMessageDialogPort(nullptr); }


    // Adds a clause to the shared list with its text stored as RTF lines. An empty text becomes
    // the name plus " text", which later checks rely on, such as "C text".
    TOrtelloTAndC* Clause(const std::string& name, const std::string& text = {}) {
        TOrtelloTAndC* c = terms->TermsList()->AddNew();
        c->SetName(name);
        for (const std::string& line : WriteRtfLines(PlainStyledText(text.empty() ? name + " text" : text)))
            c->Text()->Add(line);
        return c;
    }
    // Member names are stored exactly as given, so tests can use other letter case or names that
    // match no clause.
    void Group(const std::string& name, std::initializer_list<const char*> names) {
        TOrtelloTermsGroup* g = groups->GroupsList()->AddNew();
        g->SetName(name);
        for (const char* n : names) g->Terms()->Add(n);
    }
    // The page works on the shared terms and groups. Showing it and processing events lets the
    // initial selection settle before any check, and releasing the returned pointer ends the page.
    std::unique_ptr<TTermsEditorPage> Open() {
        auto page = std::make_unique<TTermsEditorPage>(terms.get(), groups.get());
        page->resize(900, 500);
        page->show();
        QApplication::processEvents();
        return page;
    }
};

QStringList Captions(const QTreeWidget& list) {
    QStringList c;
    for (int i = 0; i < list.topLevelItemCount(); ++i) c << list.topLevelItem(i)->text(0);
    return c;
}

QStringList Children(const QTreeWidgetItem* node) {
    QStringList c;
    // A null node gives an empty list.
    for (int i = 0; node && i < node->childCount(); ++i) c << node->child(i)->text(0);
    return c;
}

std::vector<std::string> Names(const TStrings& s) {
    std::vector<std::string> v;
    for (int i = 0; i < s.Count(); ++i) v.push_back(s[i]);
    return v;
}

// Returns the first text item on any page whose text equals the given one exactly, or null.
const TTextItem* FindText(const TPageModel& m, std::string_view text) {
    for (const TReportPage& p : m.Pages)
        for (const TPageItem& item : p.Items)
            if (const auto* t = std::get_if<TTextItem>(&item); t && t->Text == text) return t;
    return nullptr;
}

// The in-place editor of a rename in progress.
QLineEdit* RenameEditor(QTreeWidget& view) {
    // Only a visible line edit in the viewport counts, and null means no rename is open.
    for (QLineEdit* e : view.viewport()->findChildren<QLineEdit*>())
        if (e->isVisible()) return e;
    return nullptr;
}

// Types a name into the open rename and presses a key.
void Type(QTreeWidget& view, const char* text, Qt::Key key = Qt::Key_Return) {
    QLineEdit* editor = RenameEditor(view);
    ASSERT_NE(editor, nullptr);
    editor->setText(QString::fromUtf8(text));
    QTest::keyClick(editor, key);
    // The editor commits through the event loop, and a refusal answers through it.
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// Selects one paragraph without its block separator. A block's length counts the separator, so for
// "PAYMENT" at position 0 the length is 8 and the selection ends at 7.
void SelectParagraph(QTextEdit& edit, int block) {
    const QTextBlock b = edit.document()->findBlockByNumber(block);
    QTextCursor c(b);
    c.setPosition(b.position() + b.length() - 1, QTextCursor::KeepAnchor);
    edit.setTextCursor(c);
}

}  // namespace

TEST_F(TermsPage, BoldItalicSurvivesTheRoundTripAndPrintsSo) {
    Clause("Payment");
    Clause("Warranty");
    Group("Standard", {"Warranty", "Payment"});
    {
        auto page = Open();
        QTextEdit& edit = *page->Editor();
        EXPECT_FALSE(edit.isReadOnly());
        EXPECT_EQ(page->CurrentTerm()->Name(), "Payment");
        // Two paragraphs: the heading is formatted, the body is not.
        edit.selectAll();
        // Replaces the clause's text with the heading, then adds the body as a second block.
        edit.textCursor().insertText("PAYMENT");
        QTextCursor end = edit.textCursor();
        end.movePosition(QTextCursor::End);
        end.insertBlock();
        end.insertText("Net thirty days.");
        SelectParagraph(edit, 0);
        // Bold, then italic, on the heading only.
        page->StyleButton(TTermsEditorPage::sbBold)->click();
        page->StyleButton(TTermsEditorPage::sbItalic)->click();
        EXPECT_TRUE(page->StyleButton(TTermsEditorPage::sbBold)->isChecked());
        // The edits reach the private clause at once, the shared one only at the end.
        const std::string rtf = page->Terms().TermsList()->Item(0)->Text()->Text();
        // The private copy's RTF carries the bold and italic control words right before the
        // heading text.
        EXPECT_NE(rtf.find("\\b\\i PAYMENT"), std::string::npos) << rtf;
        EXPECT_EQ(terms->TermsList()->Item(0)->Text()->Text().find("PAYMENT"), std::string::npos);
    }
    EXPECT_FALSE(std::filesystem::exists(home.Path("bin/tac.dat")));  // the page writes no file
    // Closing the page wrote its copy back to the shared clause.
    ASSERT_NE(terms->TermsList()->Item(0)->Text()->Text().find("PAYMENT"), std::string::npos);

    // Back into the editor: the heading bold and italic, the body plain.
    {
        auto page = Open();
        QTextEdit& edit = *page->Editor();
        // Reopening reads the RTF back into the same two paragraphs.
        ASSERT_EQ(edit.document()->blockCount(), 2);
        SelectParagraph(edit, 0);
        EXPECT_TRUE(page->StyleButton(TTermsEditorPage::sbBold)->isChecked());
        EXPECT_TRUE(page->StyleButton(TTermsEditorPage::sbItalic)->isChecked());
        EXPECT_FALSE(page->StyleButton(TTermsEditorPage::sbUnderline)->isChecked());
        SelectParagraph(edit, 1);
        EXPECT_FALSE(page->StyleButton(TTermsEditorPage::sbBold)->isChecked());
        // A selection over both: mixed, so the button is up.
        edit.selectAll();
        EXPECT_FALSE(page->StyleButton(TTermsEditorPage::sbBold)->isChecked());
    }

    // And in the printed quotation, in the group's order.
    TQuoteReportData data;
    data.Currency = ctUSDollar;
    TReportLine line;
    line.PartNumber = "P1000";
    line.Quantity = 1;
    data.Lines.push_back(line);
    // The group is asked for as "standard" while it is named "Standard", so the lookup ignores
    // letter case. The group's order puts the warranty above the payment heading.
    FillReportTerms(data, groups.get(), "standard");
    const TPageModel model = LayOutQuoteReport(data, TQuoteReportFormat::qfVelmar);
    const TTextItem* heading = FindText(model, "PAYMENT");
    const TTextItem* body = FindText(model, "Net thirty days.");
    const TTextItem* warranty = FindText(model, "Warranty text");
    ASSERT_TRUE(heading && body && warranty);
    EXPECT_TRUE(heading->Font.Bold);
    EXPECT_TRUE(heading->Font.Italic);
    EXPECT_FALSE(body->Font.Bold);
    EXPECT_FALSE(body->Font.Italic);
    EXPECT_LT(warranty->Y, heading->Y);
    EXPECT_LT(heading->Y, body->Y);
}

TEST_F(TermsPage, ClauseRenamesAreCheckedAndRestartAfterARefusal) {
    Clause("Payment");
    Clause("Warranty");
    Clause("Term3");
    struct Case {
        const char* typed;
        const char* message;  // null: accepted
    };
    // The cases run in order on one clause, and each refusal leaves it named Item1, so later cases
    // rename from Item1. "payment" is refused because it matches Payment ignoring case. A name of
    // blanks only counts as null, while a trailing blank is kept.
    const Case cases[] = {
        {"WARRANTY", nullptr},  // its own name in other letter case
        {"", "Null Names Are Not Allowed"},
        {"   ", "Null Names Are Not Allowed"},
        {"payment", "Duplicate Name, Please Change"},
        {"Freight ", nullptr},  // taken as typed
    };
    auto page = Open();
    TTermsListView& list = *page->TermsView();
    // A clause of the page's own copy; the pointer stays valid across the renames.
    TOrtelloTAndC* warranty = page->Terms().TermsList()->Item(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        dialogs->Messages.clear();
        // Row 1 is selected again each round because RenameTerm acts on the current item.
        list.setCurrentItem(list.topLevelItem(1));
        page->RenameTerm();
        ASSERT_TRUE(list.Renaming());
        Type(list, c.typed);
        if (!c.message) {
            EXPECT_TRUE(dialogs->Texts().empty());
            EXPECT_FALSE(list.Renaming());
            EXPECT_EQ(warranty->Name(), c.typed);
            continue;
        }
        ASSERT_EQ(dialogs->Texts().size(), 1u);
        EXPECT_EQ(dialogs->Texts()[0], c.message);
        // Restarted as "Item" + index; abandoning it leaves clause and caption alike.
        EXPECT_EQ(list.topLevelItem(1)->text(0), "Item1");
        EXPECT_TRUE(list.Renaming());
        Type(list, "ignored", Qt::Key_Escape);
        EXPECT_FALSE(list.Renaming());
        EXPECT_EQ(list.topLevelItem(1)->text(0), "Item1");
        EXPECT_EQ(warranty->Name(), "Item1");
    }

    // A new clause whose default name is taken goes the same way.
    dialogs->Messages.clear();
    // The default name for index 3 is Term3, already held by the third clause, so the refusal
    // restarts it as Item3.
    page->NewTerm();
    QApplication::processEvents();
    ASSERT_EQ(list.topLevelItemCount(), 4);
    EXPECT_EQ(dialogs->Texts(), std::vector<std::string>{"Duplicate Name, Please Change"});
    EXPECT_EQ(list.topLevelItem(3)->text(0), "Item3");
    EXPECT_EQ(page->Terms().TermsList()->Item(3)->Name(), "Item3");
    EXPECT_TRUE(list.Renaming());
}

TEST_F(TermsPage, ARenamedClauseKeepsItsNameWhenItsTextIsEdited) {
    Clause("Payment");
    auto page = Open();
    // Changes the caption directly, not through a rename, before typing into the clause's text.
    page->TermsView()->topLevelItem(0)->setText(0, "Payment terms");
    page->Editor()->textCursor().insertText("Due on receipt. ");
    // Writing the edited text back leaves the name the caption gave it.
    EXPECT_EQ(page->Terms().TermsList()->Item(0)->Name(), "Payment terms");
    EXPECT_NE(page->Terms().TermsList()->Item(0)->Text()->Text().find("Due on receipt."), std::string::npos);
}

TEST_F(TermsPage, GroupRenamesAreChecked) {
    Clause("Payment");
    Group("Standard", {"Payment"});
    Group("Export", {});
    auto page = Open();
    // The node pointer stays valid through every rename below.
    QTreeWidgetItem* node = page->GroupNode("Standard");
    ASSERT_NE(node, nullptr);
    page->GroupTree()->setCurrentItem(node);
    struct Case {
        const char* typed;
        const char* message;
        const char* name;  // the group's name afterwards
    };
    // Each row starts from the name the previous row left, so a refused name keeps "STANDARD".
    // "export" is refused because it matches Export ignoring case.
    const Case cases[] = {
        {"STANDARD", nullptr, "STANDARD"},
        {"export", "Duplicate Name, Please Change", "STANDARD"},
        {"", "Null Names Are Not Allowed", "STANDARD"},
        {"Domestic", nullptr, "Domestic"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        dialogs->Messages.clear();
        page->RenameGroup();
        ASSERT_TRUE(page->GroupTree()->Renaming());
        Type(*page->GroupTree(), c.typed);
        EXPECT_EQ(dialogs->Texts().size(), c.message ? 1u : 0u);
        if (c.message) {
            EXPECT_EQ(dialogs->Texts()[0], c.message);
            EXPECT_TRUE(page->GroupTree()->Renaming());  // asked again, with the name it had
            // Abandoning the renewed rename keeps the name from before the refusal.
            Type(*page->GroupTree(), "ignored", Qt::Key_Escape);
        }
        EXPECT_EQ(node->text(0).toStdString(), c.name);
        EXPECT_EQ(page->Groups().GroupsList()->Item(0)->Name(), c.name);
    }
}

TEST_F(TermsPage, DeletingClausesCleansTheGroupsAndMovesTheSelection) {
    for (const char* n : {"A", "B", "C", "D"}) Clause(n);
    Group("G1", {"b", "A", "Gone"});
    Group("G2", {"D", "B"});
    auto page = Open();
    TTermsListView& list = *page->TermsView();
    // Selects rows 1 and 3, B and D, and leaves A unselected.
    list.topLevelItem(1)->setSelected(true);
    list.topLevelItem(3)->setSelected(true);
    list.topLevelItem(0)->setSelected(false);
    page->DeleteTerms();

    EXPECT_EQ(Captions(list), (QStringList{"A", "C"}));
    EXPECT_EQ(page->Terms().TermsList()->Count(), 2);
    // The first deleted position, or the new last item.
    EXPECT_EQ(list.currentItem(), list.topLevelItem(1));
    ASSERT_NE(page->CurrentTerm(), nullptr);
    // Row 1 was B's place and now holds C, so C becomes current and its text fills the editor.
    EXPECT_EQ(page->CurrentTerm()->Name(), "C");
    EXPECT_EQ(page->Editor()->toPlainText(), "C text");
    // Names without a clause leave every group and the tree.
    EXPECT_EQ(Names(*page->Groups().GroupsList()->Item(0)->Terms()), std::vector<std::string>{"A"});
    // In G1, b went with B ignoring case, and Gone, which names no clause, went too, leaving A. G2
    // lost both D and B.
    EXPECT_TRUE(page->Groups().GroupsList()->Item(1)->Terms()->Count() == 0);
    EXPECT_EQ(Children(page->GroupNode("G1")), QStringList{"A"});
    EXPECT_TRUE(Children(page->GroupNode("G2")).isEmpty());
    // Typing now goes to the clause shown, not to a deleted one.
    page->Editor()->textCursor().insertText("More ");
    // The cursor sat at the start of C's text, so the typed words come before it.
    EXPECT_NE(page->Terms().TermsList()->Item(1)->Text()->Text().find("More C text"), std::string::npos);

    // With every clause deleted, nothing is current and the editor is emptied and made read-only.
    list.selectAll();
    page->DeleteTerms();
    EXPECT_EQ(list.topLevelItemCount(), 0);
    EXPECT_TRUE(list.selectedItems().isEmpty());
    EXPECT_EQ(page->CurrentTerm(), nullptr);
    EXPECT_TRUE(page->Editor()->isReadOnly());
    EXPECT_TRUE(page->Editor()->toPlainText().isEmpty());
    EXPECT_EQ(page->Groups().GroupsList()->Item(0)->Terms()->Count(), 0);
}

TEST_F(TermsPage, AddingToAGroupKeepsOneEntryPerClause) {
    for (const char* n : {"Payment", "Warranty", "Freight"}) Clause(n);
    Group("Standard", {"payment"});
    auto page = Open();
    TTermsListView& list = *page->TermsView();
    list.clearSelection();
    list.topLevelItem(2)->setSelected(true);
    list.topLevelItem(0)->setSelected(true);
    // Rows 0 and 2 are Payment and Freight, and the group name is matched ignoring case. Payment
    // already stands in the group as payment and is not added. The second call adds nothing more,
    // so the group ends with payment, then Freight.
    page->AddSelectedToGroup("STANDARD");
    page->AddSelectedToGroup("Standard");
    EXPECT_EQ(Names(*page->Groups().GroupsList()->Item(0)->Terms()), (std::vector<std::string>{"payment", "Freight"}));
    EXPECT_EQ(Children(page->GroupNode("Standard")), (QStringList{"payment", "Freight"}));
    // Adding expands the group node so the new names show.
    EXPECT_TRUE(page->GroupNode("Standard")->isExpanded());
}

TEST_F(TermsPage, DraggingANameReordersItsGroupOnlyWhenDroppedInIt) {
    for (const char* n : {"A", "B", "C"}) Clause(n);
    Group("G1", {"A", "B", "C"});
    Group("G2", {"C"});
    auto page = Open();
    TTermsGroupTree& tree = *page->GroupTree();
    QTreeWidgetItem* g1 = page->GroupNode("G1");
    QTreeWidgetItem* other = page->GroupNode("G2")->child(0);
    const std::vector<std::string> original{"A", "B", "C"};

    // Out of the tree, and onto another group: the order is put back.
    for (QTreeWidgetItem* target : {static_cast<QTreeWidgetItem*>(nullptr), other}) {
        // Hovering A over B moves it after B, and the hover over G2's child is refused. Hovering
        // over the last child, now C, moves A to the end.
        ASSERT_TRUE(tree.BeginNameDrag(g1->child(0)));
        tree.DragOver(g1->child(1));
        tree.DragOver(other);  // not accepted: another group
        tree.DragOver(g1->child(2));
        EXPECT_EQ(Children(g1), (QStringList{"B", "C", "A"}));
        // Ending outside the group puts the names back and makes A current again at its first
        // place.
        tree.EndNameDrag(target);
        EXPECT_EQ(Children(g1), (QStringList{"A", "B", "C"}));
        EXPECT_EQ(Names(*page->Groups().GroupsList()->Item(0)->Terms()), original);
        EXPECT_EQ(tree.currentItem(), g1->child(0));
    }
    EXPECT_FALSE(tree.BeginNameDrag(g1));  // groups do not move

    // Dropped within the group: the group takes the new order.
    tree.BeginNameDrag(g1->child(0));
    tree.DragOver(g1->child(1));
    tree.EndNameDrag(g1->child(1));
    EXPECT_EQ(Names(*page->Groups().GroupsList()->Item(0)->Terms()), (std::vector<std::string>{"B", "A", "C"}));
    EXPECT_EQ(tree.currentItem(), g1->child(1));
    EXPECT_EQ(tree.currentItem()->text(0), "A");
}

TEST_F(TermsPage, GroupNodesPreviewAndDeleteWithoutWritingBack) {
    Clause("A");
    Clause("B");
    Group("G1", {"B", "A", "Missing"});
    auto page = Open();
    QTreeWidgetItem* g1 = page->GroupNode("G1");
    page->GroupTree()->setCurrentItem(g1);
    // Selecting a group node makes it the current group and fills the editor with its clauses'
    // texts in the group's order.
    EXPECT_EQ(page->CurrentGroup(), page->Groups().GroupsList()->Item(0));
    EXPECT_TRUE(page->Editor()->toPlainText().startsWith("B text\n\nA text")) << page->Editor()->toPlainText().toStdString();
    // The preview is no clause: it is not written back.
    page->Editor()->textCursor().insertText("X");
    EXPECT_EQ(page->Terms().TermsList()->Item(0)->Text()->Text().find('X'), std::string::npos);

    page->GroupTree()->setCurrentItem(g1->child(1));
    EXPECT_EQ(page->Editor()->toPlainText(), "A text");
    // On a member node only that name leaves the group, here A, and Missing stays.
    page->DeleteGroupNode();
    EXPECT_EQ(Names(*page->Groups().GroupsList()->Item(0)->Terms()), (std::vector<std::string>{"B", "Missing"}));
    page->GroupTree()->setCurrentItem(g1);
    // On the group node the whole group goes, along with its tree node.
    page->DeleteGroupNode();
    EXPECT_EQ(page->Groups().GroupsList()->Count(), 0);
    EXPECT_EQ(page->GroupNode("G1"), nullptr);
    EXPECT_EQ(page->CurrentGroup(), nullptr);
    page->GroupTree()->setCurrentItem(page->RootNode());
    page->DeleteGroupNode();  // the root stays
    EXPECT_NE(page->RootNode(), nullptr);

    // The first new group is named Group0 and opens for rename at once.
    page->NewGroup();
    QApplication::processEvents();
    EXPECT_EQ(page->Groups().GroupsList()->Item(0)->Name(), "Group0");
    EXPECT_TRUE(page->GroupTree()->Renaming());
}

TEST_F(TermsPage, RestoreRereadsTheFileAndADamagedOneChangesNothing) {
    Clause("Stored");
    // Save writes into bin, so the directory is created first.
    std::filesystem::create_directories(home.dir / "bin");
    terms->Save();
    ASSERT_TRUE(std::filesystem::exists(home.Path("bin/tac.dat")));
    auto page = Open();
    // Deletes the selected clause, then adds one named Term0 after its index.
    page->DeleteTerms();
    page->NewTerm();
    QApplication::processEvents();
    EXPECT_EQ(Captions(*page->TermsView()), QStringList{"Term0"});

    // Restoring rereads the saved file, replaces the page's clauses and selects the first.
    page->RestoreOriginalTerms();
    EXPECT_EQ(Captions(*page->TermsView()), QStringList{"Stored"});
    EXPECT_EQ(page->CurrentTerm()->Name(), "Stored");
    EXPECT_EQ(page->Editor()->toPlainText(), "Stored text");

    page->NewTerm();
    QApplication::processEvents();
    // Overwrites the saved file with text the reader cannot take, so the restore keeps the page's
    // two clauses.
    home.Write("bin/tac.dat", "TACU damaged beyond reading");
    page->RestoreOriginalTerms();
    EXPECT_EQ(Captions(*page->TermsView()), (QStringList{"Stored", "Term1"}));
}

TEST_F(TermsPage, ExportAndImportRichTextFiles) {
    Clause("Payment");
    Clause("Warranty");
    auto page = Open();
    QTextEdit& edit = *page->Editor();
    edit.selectAll();
    // Underlines the whole Payment clause, whose styled text is kept to compare with the file.
    page->StyleButton(TTermsEditorPage::sbUnderline)->click();
    const TStyledText exported = DocumentToStyledText(*edit.document());
    const QString file = QString::fromStdString(home.Path("payment.rtf"));
    std::vector<std::string> titles;
    // The file choosers are replaced: each records its title and answers with the same path.
    page->FileChoosers.Save = [&](const TOpenFileRequest& r) {
        titles.push_back(r.Title);
        EXPECT_TRUE(r.OverwritePrompt);
        return file;
    };
    page->FileChoosers.Open = [&](const TOpenFileRequest& r) {
        titles.push_back(r.Title);
        EXPECT_EQ(r.Filter, "Rich Text Files (*.rtf)|*.rtf|Text Files (*.txt(|*.txt|All Files (*.*)|*.*");
        return file;
    };
    page->Command("mnuExportRtf")->trigger();
    // The exported file reads back as the editor's styled text.
    EXPECT_EQ(ReadRtf(ReadFileBytes(file.toStdString())), exported);

    // Import goes into the current clause, so Warranty is selected first.
    page->TermsView()->setCurrentItem(page->TermsView()->topLevelItem(1));
    EXPECT_EQ(page->CurrentTerm()->Name(), "Warranty");
    page->Command("mnuImportRtf")->trigger();
    EXPECT_EQ(titles, (std::vector<std::string>{"Export Rich Text Files", "Import Rich Text Files"}));
    EXPECT_EQ(ReadRtfLines(*page->Terms().TermsList()->Item(1)->Text()), exported);
    EXPECT_TRUE(ReadRtfLines(*page->Terms().TermsList()->Item(1)->Text()).Paragraphs[0].Runs[0].Format.Underline);

    // A cancelled dialog changes nothing; without a clause there is nothing to import into.
    const std::string before = page->Terms().TermsList()->Item(1)->Text()->Text();
    page->FileChoosers.Open = [](const TOpenFileRequest&) { return QString(); };
    page->Command("mnuImportRtf")->trigger();
    EXPECT_EQ(page->Terms().TermsList()->Item(1)->Text()->Text(), before);
    page->TermsView()->selectAll();
    page->DeleteTerms();
    ASSERT_TRUE(page->Editor()->isReadOnly());
    EXPECT_FALSE(page->ImportRtf(file));
    EXPECT_TRUE(page->Editor()->toPlainText().isEmpty());
}

TEST_F(TermsPage, TheFieldsEditTheWorkingCopy) {
    // SetTitle acts on the shared clause before the page copies it.
    Clause("Payment")->SetTitle("Terms of payment");
    Clause("Warranty");
    auto page = Open();
    EXPECT_EQ(page->TitleEdit()->text(), "Terms of payment");
    EXPECT_EQ(page->RequiredEdit()->text(), "No");
    page->TitleEdit()->selectAll();
    // Typing writes the title into the page's copy key by key, without leaving the field.
    QTest::keyClicks(page->TitleEdit(), "Payment conditions");
    EXPECT_EQ(page->Terms().TermsList()->Item(0)->Title(), "Payment conditions");
    // The read-only field is set through its editor and takes effect on Refresh.
    page->ReadOnlyEdit()->Editor()->SetValue("Yes");
    page->ReadOnlyEdit()->Refresh();
    EXPECT_TRUE(page->Terms().TermsList()->Item(0)->ReadOnly());
    // Switching clauses shows the second clause's empty title and its default No.
    page->TermsView()->setCurrentItem(page->TermsView()->topLevelItem(1));
    EXPECT_EQ(page->TitleEdit()->text(), "");
    EXPECT_EQ(page->ReadOnlyEdit()->text(), "No");
    // The first clause's name is untouched by these field edits.
    EXPECT_EQ(page->Terms().TermsList()->Item(0)->Name(), "Payment");
}

TEST_F(TermsPage, TheFormattingBoxesShowAndSetFaceAndSize) {
    Clause("Payment");
    auto page = Open();
    QComboBox& face = *page->FontNameBox();
    QComboBox& size = *page->FontSizeBox();
    EXPECT_EQ(face.currentText(), "Arial");  // the clause's face, though only substituted here
    EXPECT_EQ(size.currentText(), "10");
    page->Editor()->selectAll();
    // Emitting textActivated acts as the user picking a value, which applies to the whole selected
    // text.
    emit size.textActivated("14");
    emit face.textActivated("Liberation Serif");
    const TStyledText text = ReadRtfLines(*page->Terms().TermsList()->Item(0)->Text());
    ASSERT_FALSE(text.Paragraphs.empty());
    EXPECT_EQ(text.Paragraphs[0].Runs[0].Format.Size, 14);
    EXPECT_EQ(text.Paragraphs[0].Runs[0].Format.FontName, "Liberation Serif");
    // With the cursor at the end, the boxes follow the format found there.
    page->Editor()->moveCursor(QTextCursor::End);
    EXPECT_EQ(face.currentText(), "Liberation Serif");
    EXPECT_EQ(size.currentText(), "14");
    // A scalable face offers the sixteen standard sizes.
    const QStringList sizes = TTermsEditorPage::FontSizes("Liberation Serif");
    EXPECT_EQ(sizes.size(), 16);
    EXPECT_EQ(sizes.front(), "8");
    EXPECT_EQ(sizes.back(), "72");
}
