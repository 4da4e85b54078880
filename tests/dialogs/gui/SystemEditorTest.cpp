/*
 * Drives the system editor window, its discount tree and the customer discount dialog through Qt,
 * with scripted dialogs supplying input text and file names. The Window fixture builds a
 * TfrmDiscountEditor on a dialogs home and adds helpers. Index finds a row by its first-column
 * text, Select replaces the tree selection, and Type opens a row's Discount cell, enters text, and
 * returns the editor only if it stayed open. Tests cover the frame's per-page File menu, a custom
 * schedule typed, saved and reopened, the selection commands and search, the customer dialog's
 * remembered choices, and opening the registered editor from the catalog.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include "catalog/CustomerPrices.h"
#include "catalog/EntryCopy.h"
#include "dialogs/gui/SystemEditor.h"
#include "library/RegisteredForms.h"
#include "tests/dialogs/DialogsTestHome.h"
#include "ui/gui/PropertyEdit.h"

using namespace ortello;

namespace {

// Creates one QApplication on the first call and returns it on every later call. argc and argv are
// static because QApplication keeps a reference to argc for its whole lifetime.
QApplication& App() {
    static QApplication* app = [] {
        static int argc = 1;
        static char arg0[] = "dialogs-gui-test";
        static char* argv[] = {arg0, nullptr};
        return new QApplication(argc, argv);
    }();
    return *app;
}

// Each test gets its own home, named dialogsgui, and a form bound to the scripted dialogs. The
// form is a unique_ptr so tests can destroy or rebuild it.
struct Window : TDialogsHome {
    // Tests push Inputs and Files before triggering a command, so the queued answers serve that
    // command's prompts.
    TScriptedEditorDialogs dialogs;
    std::unique_ptr<TfrmDiscountEditor> form;
    Window() : TDialogsHome("dialogsgui") {
        App();
        form = std::make_unique<TfrmDiscountEditor>(nullptr, &dialogs);
    }
    TDiscountEditor& Editor() const { return *form->Editor(); }
    // Scans the editor's rows by their column-0 text and returns the model index of the first
    // match in the requested column. A missing name records a failure and returns an invalid
    // index.
    QModelIndex Index(std::string_view name, int column = 0) const {
        for (int i = 0; i < Editor().Count(); ++i)
            if (Editor().Text(i, 0) == name) return form->Model()->IndexOfItem(i, column);
        ADD_FAILURE() << "no row " << name;
        return {};
    }
    void Select(std::initializer_list<const char*> names) const {
        QItemSelection s;
        // Each row is selected across columns 0 to 2, so the Discount cell is inside the
        // selection.
        for (const char* n : names) s.select(Index(n), Index(n, 2));
        form->Tree()->selectionModel()->select(s, QItemSelectionModel::ClearAndSelect);
    }
    // Types text into the "Discount" cell of the row and presses Enter; the
    // open editor, if the text was refused.
    QLineEdit* Type(std::string_view row, const QString& text) const {
        const QModelIndex cell = Index(row, 2);
        // Makes the cell current without changing the selection, so a value typed here can reach
        // every selected row.
        form->Tree()->selectionModel()->setCurrentIndex(cell, QItemSelectionModel::NoUpdate);
        form->Tree()->edit(cell);
        // The open cell editor is found as a line edit child of the viewport.
        auto* edit = form->Tree()->viewport()->findChild<QLineEdit*>();
        if (!edit) {
            ADD_FAILURE() << "no cell editor";
            return nullptr;
        }
        edit->setText(text);
        return Enter(edit);
    }
    // A closed cell editor is gone once deferred deletions ran.
    QLineEdit* Enter(QLineEdit* edit) const {
        QTest::keyClick(edit, Qt::Key_Return);
        QApplication::processEvents();
        // Closed editors are removed through deferred deletion. Flushing DeferredDelete now makes
        // a closed editor disappear, so findChild below returns null for it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return form->Tree()->viewport()->findChild<QLineEdit*>();
    }
};

}  // namespace

TEST(SystemEditor, FrameShowsEachPagesOwnFileMenu) {
    QPointer<QWidget> termsPage;
    // The hook swaps in a label page whose own File menu has one action. It is cleared right after
    // the window is built, so only this window uses it.
    SystemEditorHooks().CreateTermsPage = [&](QWidget* parent) {
        auto* page = new QLabel("terms", parent);
        termsPage = page;
        auto* menu = new QMenu("&File", page);
        menu->addAction("Import RTF...");
        return std::pair<QWidget*, QMenu*>(page, menu);
    };
    Window w;
    SystemEditorHooks().CreateTermsPage = nullptr;
    EXPECT_EQ(w.form->windowTitle(), "Ortello System Editor");
    ASSERT_EQ(w.form->PageCount(), 2);
    EXPECT_EQ(w.form->Pages()->tabText(0), "&Discount Editor");
    // && in a tab text shows as one literal ampersand.
    EXPECT_EQ(w.form->Pages()->tabText(1), "&Terms && Conditions Editor");
    // Reads the action texts of the single menu-bar entry, skipping separators. Any other bar
    // shape gives an empty list.
    auto menuTexts = [&] {
        QStringList texts;
        const QList<QAction*> bar = w.form->MenuBar()->actions();
        if (bar.size() == 1 && bar[0]->menu())
            for (QAction* a : bar[0]->menu()->actions())
                if (!a->isSeparator()) texts << a->text();
        return texts;
    };
    EXPECT_EQ(menuTexts(), (QStringList{"New Custom Discount", "Open Custom Discount...", "Save Custom Discount",
                                        "Save Custom Discount As...", "Export Selection to File...", "E&xit"}));
    // Switching pages replaces the bar's File menu with the page's own menu.
    w.form->SelectPage(1);
    EXPECT_EQ(menuTexts(), QStringList{"Import RTF..."});
    w.form->SelectPage(0);
    // Back on page 0, the six discount entries return.
    EXPECT_EQ(menuTexts().size(), 6);

    // Until a schedule exists nothing can be typed or set.
    EXPECT_FALSE(w.form->CustomerButton()->isEnabled());
    EXPECT_FALSE(w.form->CustomName()->isEnabled());
    // D1's Discount cell is read-only while no schedule exists.
    EXPECT_FALSE(w.form->Model()->flags(w.Index("D1", 2)) & Qt::ItemIsEditable);
    EXPECT_EQ(w.form->Model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "Group/Part Number");

    // The terms page goes with the window.
    ASSERT_TRUE(termsPage);
    // Destroying the form deletes the page, so the QPointer becomes null.
    w.form.reset();
    EXPECT_FALSE(termsPage);
}

TEST(SystemEditor, ScheduleBuiltOnThePageSavesAndReloads) {
    Window w;
    // The answer to the name prompt that New Custom Discount shows.
    w.dialogs.Inputs.push_back(std::string("Acme"));
    w.form->Command("mnuNewCustomDiscount")->trigger();
    EXPECT_TRUE(w.form->CustomName()->isEnabled());
    EXPECT_EQ(w.form->CustomName()->text(), "Acme");
    EXPECT_TRUE(w.form->Model()->flags(w.Index("D1", 2)) & Qt::ItemIsEditable);

    // One typed value reaches every selected row; a node and five of its six parts.
    w.form->Tree()->expand(w.Index("Antennas"));
    w.form->Tree()->expand(w.Index("Dishes"));
    w.Select({"Dishes", "D1", "D2", "D3", "D4", "D5"});
    // A null result means the editor closed, so 30 was accepted.
    EXPECT_EQ(w.Type("D1", "30"), nullptr);
    // 30 percent is stored as 0.3. D6 is not selected, so it takes the node's value without having
    // one assigned to it.
    for (const char* p : {"D1", "D5", "D6"}) EXPECT_DOUBLE_EQ(w.Part(p).Discount(), 0.3) << p;
    EXPECT_FALSE(w.Part("D6").DiscountAssigned());
    EXPECT_EQ(w.Index("D6", 2).data().toString(), "30.00");
    // D6's inherited value carries a background colour, while C1, untouched, has none.
    EXPECT_TRUE(w.Index("D6", 2).data(Qt::BackgroundRole).isValid());
    EXPECT_FALSE(w.Index("C1", 2).data(Qt::BackgroundRole).isValid());

    // A too large value is refused; the cell stays open showing "0".
    w.Select({"C1"});
    // 100 is above the allowed maximum of 99.
    QLineEdit* open = w.Type("C1", "100");
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->text(), "0");
    EXPECT_EQ(w.messages, std::vector<std::string>{"Maximum Discount Allowed is 99"});
    EXPECT_DOUBLE_EQ(w.Part("C1").Discount(), 0);
    // 7.5 is accepted and stored as 0.075.
    open->setText("7.5");
    EXPECT_EQ(w.Enter(open), nullptr);
    EXPECT_DOUBLE_EQ(w.Part("C1").Discount(), 0.075);

    // Editing the name marks the schedule modified, and saving clears the flag.
    QTest::keyClicks(w.form->CustomName(), " Ltd");
    EXPECT_TRUE(w.Editor().Modified());
    const std::string file = w.Path("discounts/acme.otdf");
    // The file name for the Save prompt.
    w.dialogs.Files.push_back(file);
    w.form->Command("mnuSaveCustomDiscount")->trigger();
    EXPECT_FALSE(w.Editor().Modified());

    TCustomDiscount saved;
    saved.LoadFromFile(file);
    EXPECT_EQ(saved.Name(), "Acme Ltd");
    std::vector<std::pair<std::string, double>> items;
    // The saved items are the node by its dotted path plus each directly set part. D6, whose value
    // is only inherited, is not among them.
    for (int i = 0; i < saved.Count(); ++i) items.emplace_back(saved.Item(i)->Path(), saved.Item(i)->Discount());
    EXPECT_EQ(items, (std::vector<std::pair<std::string, double>>{
                         {"Antennas.Dishes", 0.3}, {"D1", 0.3}, {"D2", 0.3}, {"D3", 0.3}, {"D4", 0.3}, {"D5", 0.3},
                         {"C1", 0.075}}));

    // Reopened in a fresh window, the same rows carry the same values.
    w.form.reset();
    // Catalog discounts are reset so the values checked next can only come from the opened file.
    w.catalog->ResetDiscounts();
    w.form = std::make_unique<TfrmDiscountEditor>(nullptr, &w.dialogs);
    // The file name for the Open prompt.
    w.dialogs.Files.push_back(file);
    w.form->Command("mnuOpenCustomDiscount")->trigger();
    EXPECT_EQ(w.form->CustomName()->text(), "Acme Ltd");
    EXPECT_EQ(w.Index("Dishes", 2).data().toString(), "30.00");
    EXPECT_EQ(w.Index("D6", 2).data().toString(), "30.00");
    EXPECT_EQ(w.Index("C1", 2).data().toString(), "7.50");
    EXPECT_EQ(w.Index("C2", 2).data().toString(), "0.00");
    // C2, a part with no value, shows 0.00, while Cable, a node with no value, shows nothing.
    EXPECT_EQ(w.Index("Cable", 2).data().toString(), "");
}

TEST(SystemEditor, ContextMenuAndSearchMoveTheTreesSelection) {
    Window w;
    // Select Children works below the row the user touched last.
    w.form->Tree()->selectionModel()->setCurrentIndex(
        w.Index("Antennas"), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    w.form->Command("mnuSelectChildren")->trigger();
    // Eight rows are selected, and Cable is not among them.
    EXPECT_EQ(w.form->Tree()->selectionModel()->selectedRows().size(), 8);
    EXPECT_FALSE(w.form->Tree()->selectionModel()->isRowSelected(w.Index("Cable").row(), w.Index("Cable").parent()));

    w.Select({"Antennas"});
    // The popup updates which entries are enabled for the selection. The menu is hidden before the
    // action is triggered.
    w.form->ContextMenu()->popup(QPoint(0, 0));  // enables the entries for the selection
    QAction* subParts = w.form->Command("mnuSelectSubParts");
    EXPECT_TRUE(subParts->isEnabled());
    w.form->ContextMenu()->hide();
    subParts->trigger();
    EXPECT_EQ(w.form->Tree()->selectionModel()->selectedRows().size(), 8);
    // Selecting sub-parts expands Dishes so its parts can be shown selected.
    EXPECT_TRUE(w.form->Tree()->isExpanded(w.Index("Dishes")));

    TEntryCopyController copy;
    SetEntryCopyDesignValues(copy);
    // The copy uses design copy settings. The clipboard text holds D6 from the selected subtree
    // and no C1.
    w.Editor().SetCopyController(&copy);
    w.form->Command("mnuCopyParts")->trigger();
    const std::string copied = Clipboard().GetText();
    EXPECT_NE(copied.find("D6"), std::string::npos);
    EXPECT_EQ(copied.find("C1"), std::string::npos);

    // Search ignores case: typing c2 selects only C2, makes it current and expands its parent
    // Cable.
    QTest::keyClicks(w.form->SearchBox(), "c2");
    const QModelIndexList rows = w.form->Tree()->selectionModel()->selectedRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0], w.Index("C2"));
    EXPECT_EQ(w.form->Tree()->currentIndex().row(), w.Index("C2").row());
    EXPECT_TRUE(w.form->Tree()->isExpanded(w.Index("Cable")));
}

TEST(SystemEditor, CustomerDialogRemembersItsChoices) {
    TDialogsHome home("customerdlg");
    App();
    TCustomerNetPrices net;
    TCustomerGroupPrices group;
    SetCustomerPriceDesignValues(net, group, home.catalog);
    {
        // The dialog lives in its own scope, so it is destroyed before the second one is built.
        TfrmCustomerDiscounting dialog(net, group);
        EXPECT_EQ(dialog.windowTitle(), "Customer Discounting");
        EXPECT_TRUE(dialog.PriceList()->isChecked());
        EXPECT_TRUE(dialog.PriceGroup()->isChecked());
        dialog.PriceList()->setChecked(false);
        net.SetFileName("sap.txt");
        // SaveSettings stores the unchecked price list and the net prices' file name. After the
        // name is cleared, the second dialog restores both.
        dialog.SaveSettings();
    }
    net.SetFileName("");
    TfrmCustomerDiscounting again(net, group);
    EXPECT_FALSE(again.PriceList()->isChecked());
    EXPECT_EQ(net.FileName(), "sap.txt");
}

TEST(SystemEditor, EditDiscountsOpensTheRegisteredWindow) {
    TDialogsHome home("editdiscounts");
    App();
    RegisterDialogsGuiClasses();
    // Registered forms serve modal form requests until the port is cleared at the end of the test.
    SetModalFormPort(std::make_unique<TRegisteredForms>());
    home.catalog->SetSchedule("Std - Euros");
    ASSERT_EQ(home.catalog->Schedule(), "Std - Euros");
    QWidget caller;
    caller.show();
    // Hider lets EditDiscounts hide the caller while the editor runs and show it again afterwards.
    struct Hider : TVisibleControl {
        QWidget* w;
        void SetVisible(bool v) override { w->setVisible(v); }
    } hider;
    hider.w = &caller;
    bool seen = false;
    // Runs once the modal editor's event loop is running. It checks the form, leaves a discount on
    // D1, and exits.
    QTimer::singleShot(0, [&] {
        auto* form = qobject_cast<TfrmDiscountEditor*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        seen = true;
        // With only bit 1 set in the page set, the editor opens on page 1 and hides the discount
        // page's tab.
        EXPECT_EQ(form->Pages()->currentIndex(), 1);
        EXPECT_FALSE(form->Pages()->isTabVisible(0));
        EXPECT_FALSE(caller.isVisible());
        // The editor leaves a discount behind.
        home.Part("D1").SetDiscount(0.5);
        form->Command("mnuExit")->trigger();
    });
    TPageSet pages;
    pages.set(1);
    // Returns only after the editor exits, so the checks below see the state after it closed.
    home.catalog->EditDiscounts(1, pages, &hider);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(caller.isVisible());
    // The schedule in force is applied afresh.
    EXPECT_DOUBLE_EQ(home.Part("D1").Discount(), 0);
    // D1's 0.5 is gone, and C1 gets 0.1 back from the Std - Euros schedule.
    EXPECT_DOUBLE_EQ(home.Part("C1").Discount(), 0.1);
    // Clears the port so later tests in this process do not use the registered forms.
    SetModalFormPort(nullptr);
}
