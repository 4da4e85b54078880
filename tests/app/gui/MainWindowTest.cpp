/*
 * Builds the main window in this process on a home with a three-part catalog and drives it through
 * its commands, views, dialogs and hooks. WindowHome initializes the module and currency once.
 * Start creates the data module and then the window built on it, and Stop destroys them in the
 * opposite order, so a test can stop and start again to check what the window saved. Modal boxes
 * and dialogs are answered by zero-delay timers queued before the call that opens them, because
 * the timer then fires inside the dialog's own modal loop. The last tests check the
 * single-instance socket and how the application reports an exception thrown from an event
 * handler.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <filesystem>
#include <thread>

#include "app/CommandLine.h"
#include "app/DataModule.h"
#include "app/Startup.h"
#include "app/gui/Application.h"
#include "app/gui/MainWindow.h"
#include "app/gui/OnlineHooks.h"
#include "app/gui/SingleInstance.h"
#include "catalog/QuoteModel.h"
#include "library/SectionIniFile.h"
#include "online/WebServer.h"
#include "platform/Downloads.h"
#include "platform/MessageDialogs.h"
#include "platform/Shell.h"
#include "platform/Timer.h"
#include "reports/gui/ExportDialog.h"
#include "reports/gui/ReportPreview.h"
#include "tests/TestHome.h"
#include "specpages/SpecMasterServer.h"
#include "ui/gui/CatalogViews.h"
#include "ui/gui/UiGuiRegistration.h"
#include "workspace/MultiQuoteController.h"
#include "workspace/gui/QuoteGrid.h"
#include "workspace/gui/QuoteWorkspace.h"

using namespace ortello;
namespace fs = std::filesystem;

namespace {

// These are kept at namespace scope because the application object holds references to argc and
// argv while it exists.
int argc = 1;
char arg0[] = "main-window-test";
char* argv[] = {arg0, nullptr};

void App() {
    // One TApplication is created and the UI classes are registered only once for all tests, so no
    // test may delete it.
    static QApplication* app = [] {
        auto* a = new TApplication(argc, argv);
        RegisterUiGuiClasses();
        return a;
    }();
    (void)app;
}

// D1 (100) and D2 (250) belong to ProdCat Dishes, and C1 (3.5) belongs to Coax, and these are the
// groups parts fall into when they are added by category.
const char* const kCatalog =
    "PartNo|Desc|USPrice|ProdCat\r\ncaptions\r\n"
    "[Antennas]\r\n{Dishes}\r\nD1|Dish one|100|Dishes\r\nD2|Dish two|250|Dishes\r\n"
    "[Cable]\r\n{Coax}\r\nC1|Coax half inch|3.5|Coax\r\n";

struct WindowHome : TTestHome {
    std::unique_ptr<TDataModule1> dm;
    std::unique_ptr<TfrmOrtello> w;
    QStringList texts;  // what the window asked for, answered by the test

    // The application must exist before any widget, and the module is initialized on this home so
    // the window reads its catalog and INI file.
    WindowHome() : TTestHome("mainwin") {
        App();
        Write("data/M_dav.dat", kCatalog);
        InitializeModule(TStartupOptions{dir.string()});
        SetCurrentCurrency(ctUSDollar);
    }
    // Stopping in the destructor tears the window down before the home itself goes away.
    ~WindowHome() { Stop(); }
    void Start() {
        dm = std::make_unique<TDataModule1>();
        w = std::make_unique<TfrmOrtello>(*dm);
        // This replaces the window's text prompt so no dialog blocks the test: it records
        // "title|prompt" and always answers "Site A".
        w->AskText = [this](const QString& title, const QString& prompt) {
            texts << title + "|" + prompt;
            return QString("Site A");
        };
        w->show();
    }
    void Stop() {
        // The window is destroyed first because it was built holding a reference to *dm.
        w.reset();
        dm.reset();
    }
    TMultiQuoteController& C() const { return w->Workspace().Controller(); }
    // Each grid line is written as "PartNo@Group xQuantity", for example "D2@Site A x5". With no
    // grid quote the list is empty.
    QStringList Lines() const {
        QStringList out;
        const TLOMQuoteList* q = C().GridQuote();
        for (int i = 0; q && i < q->Count(); ++i)
            out << QString("%1@%2 x%3")
                       .arg(QString::fromStdString(std::string(q->Entry(i)->PartNo())),
                            QString::fromStdString(q->Entry(i)->Group()))
                       .arg(q->Entry(i)->Quantity());
        return out;
    }
    // Answers the next message box with the button.
    static void Answer(QMessageBox::StandardButton button) {
        // The zero-delay timer fires in the message box's modal loop, so this must be called
        // before the action that opens the box. If no box or no such button is showing, it does
        // nothing.
        QTimer::singleShot(0, [button] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box && box->button(button)) box->button(button)->click();
        });
    }
};

}  // namespace

TEST(MainWindow, CommandsCarryTheirCaptionsHintsAndShortcuts) {
    WindowHome h;
    h.Start();
    struct Row {
        const char* name;
        const char* caption;
        const char* hint;
        QKeySequence keys;
    } rows[] = {
        {"mnuNew", "&New Quote", "Create a New Quotaion", QKeySequence("Ctrl+N")},
        {"mnuOpen", "&Open Quote...", "Load Quotation From A File", QKeySequence("Ctrl+O")},
        {"mnuSave", "S&ave Quote", "Save Quotation To File Using Current Name", QKeySequence("Ctrl+S")},
        {"mnuSaveAs", "Save &As...", "Save Quotation With a New Name", QKeySequence("Ctrl+Shift+S")},
        {"mnuClose", "&Close Quote", "Close Current Quote", QKeySequence("Ctrl+W")},
        {"mnuPrint", "&Print", "Print Current Quote", QKeySequence("Ctrl+P")},
        {"mnuExit", "E&xit", "Exit Ortello", QKeySequence("Ctrl+Q")},
        {"mnuUndo", "&Undo", "Undo Previous Action", QKeySequence("Ctrl+Z")},
        {"mnuRedo", "&Redo", "Redo Action", QKeySequence("Ctrl+Shift+Z")},
        {"mnuCut", "Cu&t", "Cut Selection", QKeySequence("Ctrl+X")},
        {"mnuDelete", "&Delete", "Delete Selection", QKeySequence("Del")},
        {"mnuSelectAll", "Se&lect All", "Select All ", QKeySequence("Ctrl+A")},
        {"mnuAbout", "About...", "All About Ortello", QKeySequence("F1")},
        {"mnuCustomDiscounts", "&Custom Discounts...", "Invoke Custom Discount Editor", {}},
        {"mnuParts", "P&arts", "View the Parts Explorer", QKeySequence("Alt+1")},
    };
    for (const Row& r : rows) {
        // A missing action stops the test before it can be dereferenced.
        QAction* a = h.w->Command(r.name);
        ASSERT_NE(a, nullptr) << r.name;
        EXPECT_EQ(a->text(), r.caption) << r.name;
        EXPECT_EQ(a->statusTip(), r.hint) << r.name;
        EXPECT_EQ(a->shortcut(), r.keys) << r.name;
    }
    // Redo also answers Ctrl+Y as a secondary shortcut, besides its main Ctrl+Shift+Z.
    EXPECT_TRUE(h.w->Command("mnuRedo")->shortcuts().contains(QKeySequence("Ctrl+Y")));
    // Commands whose windows are not in this program stay disabled rather than doing nothing.
    h.w->UpdateCommands();
    // These commands must stay disabled after the update, rather than being enabled with nothing
    // to do.
    for (const char* name : {"mnuSetupOrtello", "mnuQuickUpdate", "mnuNews", "mnuExport", "mnuPrinterSetup",
                             "btnShowSpecification", "mnuSpecification"})
        EXPECT_FALSE(h.w->Command(name)->isEnabled()) << name;
}

TEST(MainWindow, EverySelectorShowsItsViewAndTheEnableRulesFollow) {
    WindowHome h;
    h.Start();
    // The sidebar rows map to views: 0 is parts, 1 is the quotation and 2 is the preview.
    QListWidget* side = h.w->findChild<QListWidget*>("SideBarItems");
    ASSERT_NE(side, nullptr);
    EXPECT_EQ(h.w->View(), TfrmOrtello::vParts);

    // Triggering the command both switches the view and moves the sidebar row. Import is enabled
    // only in the quotation view, where the currency box is disabled.
    h.w->Command("mnuQuotation")->trigger();
    EXPECT_EQ(h.w->View(), TfrmOrtello::vQuotation);
    EXPECT_EQ(side->currentRow(), 1);
    EXPECT_TRUE(h.w->MenuNamed("mnuImport")->isEnabled());
    EXPECT_FALSE(h.w->findChild<QWidget*>("edtCurrency")->isEnabled());

    // Setting the sidebar row alone switches the view and checks the matching menu command.
    side->setCurrentRow(2);
    EXPECT_EQ(h.w->View(), TfrmOrtello::vPreview);
    EXPECT_TRUE(h.w->Command("mnuPreview")->isChecked());
    EXPECT_FALSE(h.w->MenuNamed("mnuImport")->isEnabled());
    EXPECT_FALSE(h.w->findChild<QWidget*>("edtSchedule")->isEnabled());

    h.w->findChild<QToolButton*>("btnPartsExplorer")->click();
    EXPECT_EQ(h.w->View(), TfrmOrtello::vParts);
    EXPECT_EQ(side->currentRow(), 0);
    // With a step to undo, Undo still serves only the quotation view.
    TQorPersistList parts(false);
    // The first catalog part is added to the controller, so there is now a step that could be
    // undone.
    parts.Add(h.dm->DAVNodeData1->GetParts().Entry(0));
    h.C().AddCatalogParts(parts, -1, false);
    h.w->UpdateCommands();
    // In the parts view Undo stays disabled even with that step present, and it becomes enabled
    // once the quotation view is selected.
    EXPECT_FALSE(h.w->Command("mnuUndo")->isEnabled());
    h.w->SelectView(TfrmOrtello::vQuotation);
    EXPECT_TRUE(h.w->Command("mnuUndo")->isEnabled());
}

// A salesman's round: a quotation handed over as another start would hand it,
// parts added to a group from the explorer, a quantity changed and undone, the
// preview, closing with the save question answered, and the next start.
TEST(MainWindow, QuotationRoundTripAcrossTwoStarts) {
    WindowHome h;
    const std::string file = h.Path("quotes/site.otq");
    // An empty quotation is saved first so there is a file to open.
    TLOMQuoteList().SaveToFile(file);
    h.Start();
    // OpenMacro produces the same text a later start hands over through the single-instance
    // socket.
    h.w->ExecuteMacro(QString::fromStdString(OpenMacro(file)));
    EXPECT_EQ(h.w->View(), TfrmOrtello::vQuotation);
    ASSERT_EQ(h.C().QuoteCount(), 1);
    EXPECT_EQ(h.C().Active()->FileName(), file);

    h.w->SelectView(TfrmOrtello::vParts);
    // After this edit the explorer lists two rows, and both are selected for adding.
    h.w->PartNumberEdit()->setText("D2");
    TVelmarListView* list = h.w->Explorer()->ListView();
    ASSERT_EQ(list->model()->rowCount(), 2);
    list->selectAll();
    // The group choices offered come from the selected parts' product category.
    h.w->CollectParts(false);
    EXPECT_EQ(h.w->GroupChoices(), QStringList{"Dishes"});
    QMenu* add = h.w->findChild<QMenu*>("AddToQuoteMenu");
    ASSERT_NE(add, nullptr);
    // The signal is emitted by hand so the menu builds its actions before they are looked up.
    emit add->aboutToShow();
    QAction* custom = add->findChild<QAction*>("mnuAddToCustomGroup");
    ASSERT_NE(custom, nullptr);
    ASSERT_TRUE(custom->isEnabled());
    // The command asks for a group name through AskText, which answers "Site A", and both parts go
    // into that group with quantity 1.
    custom->trigger();
    EXPECT_EQ(h.texts, QStringList{"New Group Entry|Group Name"});
    EXPECT_EQ(h.Lines(), (QStringList{"D1@Site A x1", "D2@Site A x1"}));
    // The group menu now offers the new group beside the parts' category.
    EXPECT_EQ(h.w->GroupChoices(), (QStringList{"Dishes", "Site A"}));

    h.w->SelectView(TfrmOrtello::vQuotation);
    TQuoteGridModel* m = h.w->Workspace().Grid()->GridModel();
    ASSERT_EQ(m->GroupCount(), 1);
    // Groups are top-level rows and parts are their children, so row 1 under group 0 is D2.
    // Setting "5" as text changes its quantity.
    ASSERT_TRUE(m->setData(m->index(1, 0, m->index(0, 0)), QVariant("5")));
    EXPECT_EQ(h.Lines(), (QStringList{"D1@Site A x1", "D2@Site A x5"}));
    h.w->UpdateCommands();
    ASSERT_TRUE(h.w->Command("mnuUndo")->isEnabled());
    // One undo brings D2 back to quantity 1.
    h.w->Command("mnuUndo")->trigger();
    EXPECT_EQ(h.Lines(), (QStringList{"D1@Site A x1", "D2@Site A x1"}));

    h.w->SelectView(TfrmOrtello::vPreview);
    EXPECT_FALSE(h.w->Command("mnuUndo")->isEnabled());
    // The preview loads the quotation shown on its tab into the report's records and lays it out.
    EXPECT_EQ(h.dm->ReportDataset->QuoteList()->Count(), 2);
    // The quotation's two entries have been loaded into the report's records.
    ASSERT_NE(h.w->ReportViewer(), nullptr);
    // Layout finishes later, so this waits up to 200 x 20 ms, four seconds, for pages to appear.
    for (int i = 0; i < 200 && h.w->ReportViewer()->PageCount() == 0; ++i) QTest::qWait(20);
    ASSERT_GT(h.w->ReportViewer()->PageCount(), 0);
    EXPECT_EQ(h.w->StatusPanels().value(0), QString("Page 1 of %1").arg(h.w->ReportViewer()->PageCount()));
    EXPECT_TRUE(h.w->StatusPanels().value(1).startsWith("Zoom Level - "));

    // File › Export... writes the preview as a PDF.
    h.w->UpdateCommands();
    ASSERT_TRUE(h.w->Command("mnuExport")->isEnabled());
    const QString pdf = QString::fromStdString(h.Path("quotes/site.pdf"));
    // The timer fills in the export dialog while it is modal: PDF format, the target file name,
    // then accept.
    QTimer::singleShot(0, [pdf] {
        auto* d = qobject_cast<TReportExportDialog*>(QApplication::activeModalWidget());
        if (!d) return;
        d->SetFormat(TExportFormat::efPdf);
        d->SetFileName(pdf);
        d->accept();
    });
    h.w->Command("mnuExport")->trigger();
    ASSERT_TRUE(QFileInfo::exists(pdf));
    QProcess text;
    // The PDF's text is pulled out with the external pdftotext tool, and the part number and
    // description must appear in it.
    text.start("pdftotext", {pdf, "-"});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString words = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(words.contains("D2")) << words.toStdString();
    EXPECT_TRUE(words.contains("Dish two")) << words.toStdString();

    // Answering Yes to the save question on close writes both entries to the file.
    WindowHome::Answer(QMessageBox::Yes);
    EXPECT_TRUE(h.w->close());
    TLOMQuoteList saved;
    saved.LoadFromFile(file);
    EXPECT_EQ(saved.Count(), 2);
    h.Stop();

    // Closing the window wrote its setup: the discount schedule, the contact box state, and a
    // quantity column width.
    TQORINIFile ini(h.Path("data/Ortello.INI"));
    EXPECT_EQ(ini.ReadString("Setup", "Discount", "?"), "Default");
    EXPECT_EQ(ini.ReadString("Setup", "ShowContact", "?"), "0");
    EXPECT_NE(ini.ReadString("Setup", "Quantity.Width", ""), "");

    // The next start reopens the same file with its grouped lines intact.
    h.Start();
    ASSERT_EQ(h.C().QuoteCount(), 1);
    EXPECT_EQ(h.C().Active()->FileName(), file);
    EXPECT_EQ(h.Lines(), (QStringList{"D1@Site A x1", "D2@Site A x1"}));
}

TEST(MainWindow, TheSpecificationServerFollowsTheSelectedPartBothWays) {
    WindowHome h;
    h.Start();
    h.w->PartNumberEdit()->setText("D2");
    TVelmarListView* list = h.w->Explorer()->ListView();
    ASSERT_EQ(list->model()->rowCount(), 2);
    // A click on the second row, D2, makes it the specification server's current part.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(1, 0)).center());
    ASSERT_NE(h.w->SpecServer()->CurrentPart(), nullptr);
    EXPECT_EQ(h.w->SpecServer()->CurrentPart()->PartNo(), "D2");
    // Without a specification window there is nothing to show.
    EXPECT_FALSE(h.w->Command("btnShowSpecification")->isEnabled());

    // A part chosen in the specification window moves the explorer to it.
    h.w->SelectView(TfrmOrtello::vQuotation);
    // A part chosen from outside switches to the parts view, fills the part number box and filters
    // the list down to that one part.
    h.w->SpecServer()->OnRemotePartSelect(nullptr, "C1");
    EXPECT_EQ(h.w->View(), TfrmOrtello::vParts);
    EXPECT_EQ(h.w->PartNumberEdit()->text(), "C1");
    ASSERT_EQ(list->model()->rowCount(), 1);
    EXPECT_EQ(list->Entry(0)->PartNo(), "C1");
}

TEST(MainWindow, ASitePriceUpdateGoesToTheQuotationOfItsDocument) {
    WindowHome h;
    // Each call writes a plan with the same header document and a given dish count, so a later
    // call stands for the planner's next answer for that document.
    const auto update = [&](int dishes) {
        h.Write("plan.dav", "[Header]\r\nFileName=/plans/tower.sdp\r\nApp=sitedesign\r\n[Site 001 DAV]\r\nSiteName=North\r\n"
                            "1=" + std::to_string(dishes) + "|each||D1||\r\n2=3|each||C1||\r\n");
        return QString::fromStdString(h.Path("plan.dav"));
    };
    h.Start();
    // The command line names the plan file and the application, which opens the quotation view
    // with a quotation tied to that document and application.
    h.w->ProcessCommandLine({"FileName=" + update(2), "App=sitedesign"});
    EXPECT_EQ(h.w->View(), TfrmOrtello::vQuotation);
    ASSERT_NE(h.C().Active(), nullptr);
    const int quotes = h.C().QuoteCount(), tower = h.C().ActiveQuote();
    EXPECT_EQ(h.C().Active()->AppFile(), "/plans/tower.sdp");
    EXPECT_EQ(h.C().Active()->App(), "sitedesign");
    QStringList lines = h.Lines();
    // The order of lines is not part of the check, so they are sorted. Parts land in their catalog
    // categories, Coax and Dishes.
    lines.sort();
    EXPECT_EQ(lines, (QStringList{"C1@Coax x3", "D1@Dishes x2"}));

    // The planner's next answer for the same document replaces what it sent before.
    h.C().CreateQuote();
    // With another quotation active, the import for the same document switches back to the tower
    // quotation and replaces its lines. The only added quotation is the one CreateQuote made.
    h.w->ImportSitePriceUpdate(update(5));
    EXPECT_EQ(h.C().QuoteCount(), quotes + 1);
    EXPECT_EQ(h.C().ActiveQuote(), tower);
    lines = h.Lines();
    lines.sort();
    EXPECT_EQ(lines, (QStringList{"C1@Coax x3", "D1@Dishes x5"}));
}

TEST(MainWindow, ApplyingAScheduleShowsItsProgressAndHoldsTheWindow) {
    WindowHome h;
    h.Start();
    auto* panel = h.w->findChild<QWidget*>("pnlDiscountProgress");
    auto* bar = panel ? panel->findChild<QProgressBar*>() : nullptr;
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(panel->isVisible());
    TLOMNodeData& catalog = *h.dm->DAVNodeData1;
    // The catalog reports that it shows discount progress, which is the case the panel serves.
    ASSERT_TRUE(catalog.ShowDiscountProgress());
    // Starting hides nothing and instead shows the panel and disables the central widget, so the
    // user cannot edit while the schedule is applied. Ending reverses both.
    catalog.DoDiscountChangeStart();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_FALSE(h.w->centralWidget()->isEnabled());
    catalog.DoDiscountChangeStatus(40);
    EXPECT_EQ(bar->value(), 40);
    catalog.DoDiscountChangeEnd();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(h.w->centralWidget()->isEnabled());
}

TEST(MainWindow, ContactBoxWritesThroughTheWorkspaceAndEnterMovesOn) {
    WindowHome h;
    h.Start();
    h.w->SelectView(TfrmOrtello::vQuotation);
    auto* show = h.w->findChild<QToolButton*>("btnShowContact");
    ASSERT_NE(show, nullptr);
    // The contact box stays hidden until its button is clicked.
    EXPECT_FALSE(h.w->ContactBox()->isVisible());
    show->click();
    EXPECT_TRUE(h.w->ContactBox()->isVisible());

    auto* company = h.w->findChild<QLineEdit*>("edtCompanyName");
    ASSERT_NE(company, nullptr);
    // The window must be active for setFocus to take effect and for focusWidget to report the
    // field.
    QApplication::setActiveWindow(h.w.get());
    company->setFocus();
    QTest::keyClicks(company, "Acme");
    // Return stores the typed name in the quotation's contact information and moves focus to the
    // proposal number field.
    QTest::keyClick(company, Qt::Key_Return);
    EXPECT_EQ(company->text(), "Acme");
    EXPECT_EQ(QApplication::focusWidget(), h.w->findChild<QWidget*>("edtProposalNumber"));
    const TLOMQuoteList* q = h.C().GridQuote();
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->ContactInfo()->Text(TContactInformation::cfCompanyName), "Acme");

    // A freight charge that is no number is refused and the field shows the stored value again.
    auto* freight = h.w->findChild<QLineEdit*>("edtFreightCharges");
    QStringList warnings;
    // The warning box is answered from inside its own modal loop, and its text is kept for the
    // check.
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            warnings << box->text();
            box->accept();
        }
    });
    freight->setText("lots");
    QTest::keyClick(freight, Qt::Key_Return);
    EXPECT_EQ(warnings.size(), 1);
    // The refused value is dropped and the field goes back to the stored freight charge, which is
    // empty.
    EXPECT_EQ(freight->text(), "");

    // The refused freight change added no undo step, so this single undo reverts the company name,
    // and the field follows.
    h.w->Command("mnuUndo")->trigger();
    EXPECT_EQ(h.C().GridQuote()->ContactInfo()->Text(TContactInformation::cfCompanyName), "");
    EXPECT_EQ(company->text(), "");
}

TEST(MainWindow, QuickUpdateAndNewsOpenTheirWindowsOverTheMainWindow) {
    WindowHome h;
    InstallOnlineHooks();
    // The destructor clears the hooks and ports when the test ends, even if an ASSERT returns
    // early, so later tests start without them.
    struct Unhook {
        ~Unhook() {
            TMainWindowHooks& hooks = MainWindowHooks();
            hooks.RunQuickUpdate = hooks.ShowNews = hooks.Activated = nullptr;
            SetDownloadPort(nullptr);
            SetMessageDialogPort(nullptr);
            SetShellPort(nullptr);
            SetTimerPort(nullptr);
        }
    } unhook;
    // No network: the pages come from memory.
    auto pages = std::make_unique<TMemoryDownloadPort>();
    // Both pages come from the in-memory port at the configured server address.
    pages->Serve(WebServerAddress() + kPressReleasesPage, "<a HREF=viewpressrelease.asp?id=1&langid=1>Mast kits</a>\r\n");
    pages->Serve(WebServerAddress() + kHomePage, "");
    SetDownloadPort(std::move(pages));
    h.Start();
    h.w->UpdateCommands();
    EXPECT_TRUE(h.w->Command("mnuQuickUpdate")->isEnabled());
    EXPECT_TRUE(h.w->Command("mnuNews")->isEnabled());

    QStringList seen;
    // Each call queues one timer before a trigger. It records the modal window's object name,
    // notes whether its parent is the main window, and then closes it.
    auto closeWhenShown = [&] {
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) return;
            seen << modal->objectName() + (modal->parentWidget() == h.w.get() ? " over the main window" : "");
            modal->close();
        });
    };
    closeWhenShown();
    h.w->Command("mnuQuickUpdate")->trigger();
    closeWhenShown();
    h.w->Command("mnuNews")->trigger();
    EXPECT_EQ(seen, QStringList({"frmUpdate over the main window", "frmNews over the main window"}));
    // Closing the news window stored its schedule.
    EXPECT_EQ(TSettingsStore::Default().ReadString("HKEY_CURRENT_USER\\Software\\Velmar\\News", "Interval"), "7");
}

TEST(SingleInstance, HandsFilesToTheRunningProgramOverAPrivateSocket) {
    App();
    // Using the process id in the name keeps concurrent test runs from sharing a socket.
    const QString home = QDir::tempPath() + QString("/ortello-single-%1").arg(::getpid());
    TSingleInstance first(home), second(home);
    // The socket path depends only on the home, so the same home gives the same path and another
    // home gives a different one.
    EXPECT_EQ(first.SocketPath(), second.SocketPath());
    EXPECT_NE(first.SocketPath(), TSingleInstance(home + "-other").SocketPath());
    // Nobody serves yet: the second start runs on its own.
    EXPECT_FALSE(second.Send({"[Open(\"/x.otq\")]"}, 200));

    // A socket left behind by a program that ended is taken over.
    { QFile(first.SocketPath()).open(QIODevice::WriteOnly); }
    // Listening succeeds even though a file already sits at the socket path.
    ASSERT_TRUE(first.Listen());
    // The socket must allow no read or write access to the group or others.
    EXPECT_EQ(QFileInfo(first.SocketPath()).permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther |
                                                           QFile::WriteOther),
              QFileDevice::Permissions());
    QString received;
    QObject::connect(&first, &TSingleInstance::messageReceived, [&](const QString& m) { received = m; });
    // A parameter argument becomes a Param macro, and a file argument becomes an open macro with
    // its path made absolute from the current directory.
    const QStringList message = TSingleInstance::MessageFor({"App=Planner", "rel.otq"});
    ASSERT_EQ(message.size(), 2);
    EXPECT_EQ(message[0], "[Param(\"App=Planner\")]");
    EXPECT_EQ(message[1], QString::fromStdString(OpenMacro(QDir::current().absoluteFilePath("rel.otq").toStdString())));
    bool sent = false;
    // Send blocks, so it runs on its own thread while qWait pumps events here and lets the
    // listener receive.
    std::thread sender([&] { sent = second.Send(message, 5000); });
    for (int i = 0; i < 100 && received.isEmpty(); ++i) QTest::qWait(20);
    sender.join();
    EXPECT_TRUE(sent);
    // The listener receives the lines joined by newlines, plus a final newline, and Params
    // recovers the parameter from that text.
    EXPECT_EQ(received, message.join('\n') + '\n');
    EXPECT_EQ(TSingleInstance::Params(received), QStringList{"App=Planner"});
}

TEST(Application, AnExceptionLeavingAnEventHandlerIsShownAndTheProgramGoesOn) {
    App();
    struct Thrower : QObject {
        bool event(QEvent*) override { throw std::runtime_error("Invalid Quote File Format - /x.otq"); }
    } thrower;
    QStringList shown;
    // The handler collects each message, and it is cleared afterwards so later tests do not record
    // into this list.
    TApplication::OnException() = [&](const QString& m) { shown << m; };
    QEvent e(QEvent::User);
    // The thrown exception does not escape sendEvent. The application reports its message through
    // OnException, and the event counts as not handled.
    EXPECT_FALSE(QApplication::sendEvent(&thrower, &e));
    TApplication::OnException() = nullptr;
    EXPECT_EQ(shown, QStringList{"Invalid Quote File Format - /x.otq"});
}
