/*
 * Qt tests of the widget workspace. GuiHome builds a real main window around a TQuoteWorkspace,
 * with a line edit, a parts tree fed by PartsModel, the quote tabs and the grid. The tests drive
 * these widgets with QTest mouse and key events. They check tab colours, undo menus, the notice
 * panel, the grid model, the edit actions, the paste-group dialog and the open dialog. Focus
 * changes go through Focus(), which waits out the controller's focus timer and then refreshes the
 * edit actions before the chosen handler is checked.
 */
#include <gtest/gtest.h>

#include <QAbstractTableModel>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <QVBoxLayout>

#include "app/DataModule.h"
#include "app/Startup.h"
#include "dataviews/Datasets.h"
#include "tests/TestHome.h"
#include "ui/gui/CatalogViews.h"
#include "workspace/MultiQuoteController.h"
#include "workspace/gui/FocusTracker.h"
#include "workspace/gui/PasteSelection.h"
#include "workspace/gui/QuoteGrid.h"
#include "workspace/gui/QuoteOpenDialog.h"
#include "workspace/gui/QuoteWorkspace.h"
#include "workspace/gui/WorkspaceWidgets.h"

using namespace ortello;
using Lines = std::vector<std::string>;

namespace {

// QApplication keeps argc and argv by reference, so both live at namespace scope for the whole
// run.
int argc = 1;
char arg0[] = "workspace-gui-test";
char* argv[] = {arg0, nullptr};

QApplication& App() {
    // Qt allows one QApplication per process. It is created on first use and never deleted, so
    // every test shares it.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// A2's long description makes the undo caption wide enough to need eliding in the tab test.
const char* const kCatalog =
    "PartNo|Desc|USPrice|ProdCat\r\ncaptions\r\n"
    "[Antennas]\r\n{Dishes}\r\nA1|Dish one|100|Dishes\r\n"
    "A2|Dish two, a very long description that makes a very long undo caption when many are added|200|Dishes\r\n"
    "[Cable]\r\nC1|Cable one|10|Cable\r\nC2|Cable two|20|Cable\r\n";

// The catalog's parts as a list view gives them: entries under the entry role.
class PartsModel : public QAbstractListModel {
public:
    // A flat list of the catalog's parts. Each row exposes its entry pointer under
    // TFocusTracker::kEntryRole and its part number as display text.
    PartsModel(TLOMNodeData& c, QObject* parent) : QAbstractListModel(parent), c_(c) {}
    // Only the invisible root has rows, which keeps the model flat.
    int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : c_.GetParts().Count(); }
    QVariant data(const QModelIndex& i, int role) const override {
        TLOMEntry* e = c_.GetParts().Entry(i.row());
        if (role == TFocusTracker::kEntryRole) return QVariant::fromValue(static_cast<void*>(e));
        return role == Qt::DisplayRole ? QVariant(QString::fromStdString(std::string(e->PartNo()))) : QVariant();
    }

private:
    TLOMNodeData& c_;
};

struct GuiHome : TTestHome {
    std::unique_ptr<TDataModule1> dm;
    std::unique_ptr<QMainWindow> window;
    TQuoteWorkspace* ws = nullptr;
    QLineEdit* edit = nullptr;
    QTreeView* parts = nullptr;
    std::vector<QString> errors;

    GuiHome() : TTestHome("wsgui") {
        App();
        Write("data/M_dav.dat", kCatalog);
        InitializeModule(TStartupOptions{dir.string()});
        SetCurrentCurrency(ctUSDollar);
        dm = std::make_unique<TDataModule1>();
        window = std::make_unique<QMainWindow>();
        window->setObjectName(TMultiQuoteController::kMainWindowName);
        // The workspace is parented to the window, so resetting the window destroys it.
        ws = new TQuoteWorkspace({dm->DAVNodeData1, dm->QuoteDataset1, dm->ContactDataset, dm->ReportDataset,
                                  dm->EntryCopyController1},
                                 window.get());
        ws->ShowError = [this](const QString& e) { errors.push_back(e); };
        auto* central = new QWidget(window.get());
        auto* l = new QVBoxLayout(central);
        edit = new QLineEdit(central);
        parts = new QTreeView(central);
        parts->setModel(new PartsModel(*dm->DAVNodeData1, parts));
        parts->setSelectionMode(QAbstractItemView::ExtendedSelection);
        ws->AddCatalogList(parts);
        l->addWidget(ws->QuoteTabs());
        l->addWidget(edit);
        l->addWidget(parts);
        l->addWidget(ws->Grid());
        window->setCentralWidget(central);
        window->resize(900, 600);
        window->show();
        window->activateWindow();
        // The window must be active, or setFocus in Focus() would not move keyboard focus.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        ws->WindowCreated();
    }
    ~GuiHome() {
        // The window, and with it the workspace, goes before the data module the workspace was
        // built on.
        window.reset();
        dm.reset();
    }
    TMultiQuoteController& C() const { return ws->Controller(); }
    void Add(std::initializer_list<const char*> partNos) {
        TQorPersistList list(false);
        for (const char* p : partNos) list.Add(dm->DAVNodeData1->GetParts().Entry(dm->DAVNodeData1->GetParts().FindByPartNo(p)));
        C().AddCatalogParts(list, -1, false);
    }
    // Focus on a widget, settled as the 30 ms timer settles it.
    void Focus(QWidget* w) {
        w->setFocus();
        // Waiting 60 ms, twice the timer's 30 ms, lets the focus change settle before the actions
        // are refreshed.
        QTest::qWait(60);
        ws->UpdateEditActions();
    }
    static ::Lines Lines(const TLOMQuoteList& q) {
        ::Lines v;
        for (int i = 0; i < q.Count(); ++i)
            v.push_back(std::string(q.Entry(i)->PartNo()) + "@" + q.Entry(i)->Group() + " x" +
                        std::to_string(q.Entry(i)->Quantity()));
        return v;
    }
    // Scans the top-level rows for the one whose GroupKeyRole equals key, and returns an invalid
    // index if none does.
    QModelIndex GroupRow(const QString& key) const {
        TQuoteGridModel* m = ws->Grid()->GridModel();
        for (int g = 0; g < m->GroupCount(); ++g)
            if (m->data(m->index(g, 0), TGroupingModel::GroupKeyRole).toString() == key) return m->index(g, 0);
        return {};
    }
};

}  // namespace

// Changes turn the tab and preview tab captions red. Two Add calls make two undo steps, newest
// first. The newest caption is elided to at most 200 pixels, ending in an ellipsis, while the
// tooltip keeps the full text.
TEST(WorkspaceGui, TabsMarkChangedQuotationsAndMenusListTheSteps) {
    GuiHome h;
    TQuoteTabBar& tabs = *h.ws->QuoteTabs();
    EXPECT_EQ(tabs.count(), 1);
    EXPECT_NE(tabs.CaptionColor(0), QColor(255, 0, 0));
    h.Add({"A1"});
    h.Add({"A2", "C1", "C2", "A1"});
    EXPECT_EQ(tabs.CaptionColor(0), QColor(255, 0, 0));
    EXPECT_EQ(h.ws->PreviewTabs()->CaptionColor(0), QColor(255, 0, 0));

    const QList<QAction*> steps = h.ws->UndoMenu()->actions();
    ASSERT_EQ(steps.size(), 2);
    EXPECT_EQ(steps[0]->objectName(), "UndoMenu30");
    EXPECT_EQ(steps[0]->toolTip(), "Undo - Remove Parts A2, C1, C2, A1 ");
    const int width = QFontMetrics(h.ws->UndoMenu()->font()).horizontalAdvance(steps[0]->text());
    EXPECT_LE(width, 200);
    EXPECT_TRUE(steps[0]->text().endsWith(QChar(0x2026)));
    EXPECT_TRUE(h.ws->Commands().Undo->isEnabled());
    EXPECT_FALSE(h.ws->Commands().Redo->isEnabled());

    // The second item is the older step: only it is undone.
    steps[1]->trigger();
    EXPECT_EQ(GuiHome::Lines(*h.C().Active()), (Lines{"A1@Dishes x1", "A2@Dishes x1", "C1@Cable x1", "C2@Cable x1"}));
    ASSERT_EQ(h.ws->RedoMenu()->actions().size(), 1);
    EXPECT_TRUE(h.ws->Commands().Redo->isEnabled());

    // Switching tabs with the mouse shows the other quotation.
    h.C().CreateQuote();
    EXPECT_EQ(tabs.count(), 2);
    EXPECT_EQ(h.C().GridQuote()->Count(), 0);
    QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(0).center());
    EXPECT_EQ(h.C().ActiveQuote(), 0);
    EXPECT_EQ(h.C().GridQuote()->Count(), 4);
}

// Adding three parts shows "3 Parts Added" in a bold 150 by 26 panel centred on the window, which
// hides itself within three seconds.
TEST(WorkspaceGui, TheAddedPartsNoticeShowsCentredAndGoesAway) {
    GuiHome h;
    h.Add({"A1", "C1", "C2"});
    TNoticePanel& n = *h.ws->Notice();
    ASSERT_TRUE(n.isVisible());
    EXPECT_EQ(n.Text(), "3 Parts Added");
    EXPECT_EQ(n.size(), QSize(150, 26));
    EXPECT_EQ(n.geometry().center(), h.window->rect().center());
    EXPECT_TRUE(n.findChild<QLabel*>()->font().bold());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !n.isVisible(); }, 3000));
}

// A1, A2 and C1 form two groups, Dishes and Cable. Column 0, the quantity, is editable only on
// records. Group rows can be selected too.
TEST(WorkspaceGui, TheGridGroupsItsRowsDeletesItsSelectionAndEditsQuantities) {
    GuiHome h;
    h.Add({"A1", "A2", "C1"});
    TQuoteGridView& grid = *h.ws->Grid();
    TQuoteGridModel& m = *grid.GridModel();
    ASSERT_EQ(m.GroupCount(), 2);
    EXPECT_EQ(m.headerData(3, Qt::Horizontal).toString(), "Net Price ($)");
    const QModelIndex dishes = h.GroupRow("Dishes");
    ASSERT_TRUE(dishes.isValid());
    EXPECT_TRUE(m.flags(dishes) & Qt::ItemIsSelectable);
    EXPECT_TRUE(m.flags(m.index(0, 0, dishes)) & Qt::ItemIsEditable);
    EXPECT_FALSE(m.flags(m.index(0, 1, dishes)) & Qt::ItemIsEditable);

    // Rows as the handlers see them: a group row, and a record under its group.
    grid.selectionModel()->select(h.GroupRow("Cable"), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    grid.selectionModel()->select(m.index(1, 0, dishes), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // SelectedRows reports the group row as a group and the record with its group and record
    // index, which resolves to A2, the second Dishes row.
    const std::vector<TGridRow> rows = grid.Control().SelectedRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_TRUE(rows[0].GroupRow);
    EXPECT_EQ(rows[0].Group, "Cable");
    EXPECT_FALSE(rows[1].GroupRow);
    EXPECT_EQ(rows[1].Group, "Dishes");
    EXPECT_EQ(h.C().GridQuote()->Entry(rows[1].Record)->PartNo(), "A2");

    h.Focus(&grid);
    EXPECT_EQ(h.C().Handler()->ClassName(), "TdxDBGridCutCopyPaste");
    // Delete removes only the A2 record, and the undo step is its inverse, "Add Part A2".
    QTest::keyClick(&grid, Qt::Key_Delete);
    EXPECT_EQ(GuiHome::Lines(*h.C().Active()), (Lines{"A1@Dishes x1", "C1@Cable x1"}));
    EXPECT_EQ(h.ws->UndoMenu()->actions().front()->toolTip(), "Undo - Add Part A2");

    // The quantity is edited through the dataset and recorded.
    const QModelIndex c1 = m.index(0, 0, h.GroupRow("Cable"));
    ASSERT_TRUE(m.setData(c1, QVariant("12")));
    EXPECT_EQ(GuiHome::Lines(*h.C().Active()), (Lines{"A1@Dishes x1", "C1@Cable x12"}));
    EXPECT_EQ(h.ws->UndoMenu()->actions().front()->toolTip(), "Undo - Restore Quantity for C1 to 1");
    // A non-numeric quantity is refused and adds no step. The three steps are the add, the delete
    // and the quantity edit.
    EXPECT_FALSE(m.setData(m.index(0, 0, h.GroupRow("Cable")), QVariant("twelve")));
    EXPECT_EQ(GuiHome::Lines(*h.C().Active()), (Lines{"A1@Dishes x1", "C1@Cable x12"}));
    EXPECT_EQ(h.ws->UndoMenu()->actions().size(), 3);
}

TEST(WorkspaceGui, EditBoxesCutCopyAndPasteOnTheSystemClipboard) {
    GuiHome h;
    // Focus on the line edit selects the edit handler. Copy stays off until text is selected and
    // UpdateEditActions runs again.
    h.Focus(h.edit);
    EXPECT_EQ(h.C().Handler()->ClassName(), "TEditCutCopyPaste");
    EXPECT_FALSE(h.ws->Commands().Copy->isEnabled());
    h.edit->setText("Harbour Radio");
    h.edit->setSelection(0, 7);
    h.ws->UpdateEditActions();
    EXPECT_TRUE(h.ws->Commands().Cut->isEnabled());
    h.ws->Commands().Cut->trigger();
    EXPECT_EQ(h.edit->text(), " Radio");
    EXPECT_EQ(QApplication::clipboard()->text(), "Harbour");
    h.edit->setCursorPosition(6);
    h.ws->Commands().Paste->trigger();
    EXPECT_EQ(h.edit->text(), " RadioHarbour");

    // An edit box of another window is not the main window's business.
    QWidget other;
    other.setObjectName("frmSpecification");
    auto* memo = new QPlainTextEdit(&other);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    h.Focus(memo);
    EXPECT_EQ(h.C().Handler()->ClassName(), "TNullCustomCutCopyPaste");
    EXPECT_FALSE(h.ws->Commands().Paste->isEnabled());
}

TEST(WorkspaceGui, CatalogListsCopyPartsThatPasteIntoAGroupRow) {
    GuiHome h;
    h.Add({"C1"});
    h.Focus(h.parts);
    EXPECT_EQ(h.C().Handler()->ClassName(), "TOTListViewCutCopyPaste");
    EXPECT_FALSE(h.ws->Commands().Copy->isEnabled());
    // Rows 0 and 3 of the parts list are A1 and C2 in kCatalog order.
    h.parts->selectionModel()->select(h.parts->model()->index(0, 0), QItemSelectionModel::Select);
    h.parts->selectionModel()->select(h.parts->model()->index(3, 0), QItemSelectionModel::Select);
    h.ws->UpdateEditActions();
    ASSERT_TRUE(h.ws->Commands().Copy->isEnabled());
    h.ws->Commands().Copy->trigger();
    EXPECT_TRUE(QApplication::clipboard()->text().contains("Dish one"));
    EXPECT_TRUE(QApplication::clipboard()->text().contains("Cable two"));

    TQuoteGridView& grid = *h.ws->Grid();
    h.Focus(&grid);
    grid.selectionModel()->select(h.GroupRow("Cable"), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    h.ws->UpdateEditActions();
    ASSERT_TRUE(h.ws->Commands().Paste->isEnabled());
    h.ws->Commands().Paste->trigger();
    // Both copied parts land under the selected Cable group row, after the C1 line already there.
    EXPECT_EQ(GuiHome::Lines(*h.C().Active()), (Lines{"C1@Cable x1", "A1@Cable x1", "C2@Cable x1"}));
}

TEST(WorkspaceGui, TheCatalogsOwnPartListsAreServedWithoutBeingNamed) {
    GuiHome h;
    // This list is never passed to AddCatalogList, yet focusing it still selects the list handler.
    auto* list = new TVelmarListView(h.window->centralWidget());
    h.window->centralWidget()->layout()->addWidget(list);
    list->SetDAVNodeData(h.dm->DAVNodeData1);
    const TLOMContainer& tree = h.dm->DAVNodeData1->Container();
    // The list shows only the Cable node's parts, so select all copies C1 and C2.
    list->PartModel()->ShowParts(&tree.Node(tree.FindNodeByPath("Cable"))->Parts());
    h.Focus(list);
    EXPECT_EQ(h.C().Handler()->ClassName(), "TOTListViewCutCopyPaste");
    list->selectAll();
    h.ws->UpdateEditActions();
    h.ws->Commands().Copy->trigger();
    EXPECT_TRUE(QApplication::clipboard()->text().contains("Cable one"));
    EXPECT_TRUE(QApplication::clipboard()->text().contains("Cable two"));
}

TEST(WorkspaceGui, PasteDialogTextsAndEnableRules) {
    App();
    TfrmPasteSelection d({"Tower", "Antennas", "cable"});
    EXPECT_EQ(d.windowTitle(), "Paste to Group...");
    EXPECT_NE(d.findChild<QLabel*>(), nullptr);
    QStringList labels;
    for (QLabel* l : d.findChildren<QLabel*>()) labels << l->text();
    EXPECT_TRUE(labels.contains("Add to Which Group?"));
    EXPECT_TRUE(labels.contains("New Group:"));
    QStringList items;
    for (int i = 0; i < d.GroupList()->count(); ++i) items << d.GroupList()->item(i)->text();
    // The group list is sorted without regard to case. OK stays disabled, and no group is chosen,
    // until something is picked.
    EXPECT_EQ(items, (QStringList{"Antennas", "cable", "Tower"}));
    EXPECT_EQ(d.OkButton()->text(), "OK");
    EXPECT_TRUE(d.OkButton()->isDefault());
    EXPECT_FALSE(d.OkButton()->isEnabled());
    EXPECT_FALSE(d.ChosenGroup().has_value());

    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    QListWidgetItem* tower = d.GroupList()->item(2);
    QTest::mouseClick(d.GroupList()->viewport(), Qt::LeftButton, {}, d.GroupList()->visualItemRect(tower).center());
    EXPECT_TRUE(d.OkButton()->isEnabled());
    EXPECT_EQ(d.ChosenGroup(), QString("Tower"));
    QTest::keyClicks(d.NewGroupEdit(), "Site 9");
    EXPECT_TRUE(d.OkButton()->isEnabled());
    // Typed text wins over the selected list item.
    EXPECT_EQ(d.ChosenGroup(), QString("Site 9"));  // the edit box wins
    d.NewGroupEdit()->selectAll();
    QTest::keyClick(d.NewGroupEdit(), Qt::Key_Backspace);
    // Emptying the edit box disables OK, even though Tower is still selected in the list.
    EXPECT_FALSE(d.OkButton()->isEnabled());  // follows the edit box while typing
    QTest::keyClicks(d.NewGroupEdit(), "Roof");
    QTest::keyClick(d.NewGroupEdit(), Qt::Key_Return);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.ChosenGroup(), QString("Roof"));

    TfrmPasteSelection again({"Tower", "Roof"});
    again.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&again));
    QTest::keyClicks(again.NewGroupEdit(), "typed");
    // A double click is a click, then the second press.
    const QPoint roof = again.GroupList()->visualItemRect(again.GroupList()->item(0)).center();
    QTest::mouseClick(again.GroupList()->viewport(), Qt::LeftButton, {}, roof);
    // The double click on Roof, item 0 after sorting, clears the typed text and accepts with Roof.
    QTest::mouseDClick(again.GroupList()->viewport(), Qt::LeftButton, {}, roof);
    EXPECT_EQ(again.result(), QDialog::Accepted);
    EXPECT_TRUE(again.NewGroupEdit()->text().isEmpty());
    EXPECT_EQ(again.ChosenGroup(), QString("Roof"));

    // A double click on the edit box also empties it and closes with OK.
    TfrmPasteSelection third({"Tower", "Roof"});
    third.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&third));
    // Item 1 after sorting {"Tower", "Roof"} is Tower. Double-clicking the edit box then drops
    // "typed" and accepts with Tower.
    QTest::mouseClick(third.GroupList()->viewport(), Qt::LeftButton, {},
                      third.GroupList()->visualItemRect(third.GroupList()->item(1)).center());
    QTest::keyClicks(third.NewGroupEdit(), "typed");
    QTest::mouseDClick(third.NewGroupEdit(), Qt::LeftButton);
    EXPECT_EQ(third.result(), QDialog::Accepted);
    EXPECT_EQ(third.ChosenGroup(), QString("Tower"));

    for (int button = 0; button < 2; ++button) {
        TfrmPasteSelection closing({"Tower"});
        closing.show();
        (button == 0 ? closing.DefaultButton() : closing.CancelButton())->click();
        EXPECT_EQ(closing.result(), QDialog::Rejected);
    }
}

TEST(WorkspaceGui, TheOpenDialogPreviewsTheSelectedQuotation) {
    GuiHome h;
    h.Add({"A1", "C1"});
    h.C().SaveQuoteAs(h.Path("quotes/a.otq"));
    h.Write("quotes/notes.txt", "plain notes");
    TQuoteOpenDialog& d = h.ws->OpenDialog();
    // The non-native dialog is what lets the workspace place its own preview pane in it.
    EXPECT_TRUE(d.testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(d.defaultSuffix(), "eqt");
    EXPECT_EQ(d.nameFilters(), (QStringList{"Ortello Quotation (*.otq *.eqt)", "Any File (*.*)"}));
    EXPECT_EQ(d.PreviewText(), "Preview Not Available");
    emit d.currentChanged(QString::fromStdString(h.Path("quotes/a.otq")));
    EXPECT_TRUE(d.PreviewShown());
    // The preview joins the lines with newlines, so it starts with the empty line that comes
    // before the first group.
    EXPECT_EQ(d.PreviewText(), "\nDishes\n1\tA1\t\tDish one\n\nCable\n1\tC1\t\tCable one");
    emit d.currentChanged(QString::fromStdString(h.Path("quotes/notes.txt")));
    EXPECT_FALSE(d.PreviewShown());
    EXPECT_EQ(d.PreviewText(), "Preview Not Available");
    EXPECT_EQ(d.CurrentFolder().isEmpty(), false);
}

TEST(WorkspaceGui, CommandsReportFilesThatDoNotOpen) {
    GuiHome h;
    h.Write("quotes/junk.otq", "junk");
    const QString junk = QString::fromStdString(h.Path("quotes/junk.otq"));
    h.ws->AskOpenPath = [&] { return junk; };
    EXPECT_FALSE(h.ws->OpenQuote());
    EXPECT_FALSE(h.ws->ImportQuotation());
    // Open and import both fail on the same junk file, each reporting the same message through
    // ShowError.
    EXPECT_EQ(h.errors, (std::vector<QString>{"Invalid Quote File Format - " + junk, "Invalid Quote File Format - " + junk}));

    // Save falls back to Save As for a quotation that has no file yet.
    h.Add({"A1"});
    h.ws->AskSavePath = [&](const QString& name) {
        EXPECT_EQ(name, "NewQuote");
        return QString::fromStdString(h.Path("quotes/saved.otq"));
    };
    // The quotation has no file yet, so SaveQuote asks for a path, offering NewQuote. The tab then
    // takes the file name and is no longer red.
    h.ws->SaveQuote();
    EXPECT_EQ(h.ws->QuoteTabs()->tabText(0), "saved.otq");
    EXPECT_NE(h.ws->QuoteTabs()->CaptionColor(0), QColor(255, 0, 0));
}
