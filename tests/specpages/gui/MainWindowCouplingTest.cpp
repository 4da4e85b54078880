/*
 * Tests how the main window and the specification window are coupled. The Home fixture writes a
 * small catalog in which two dishes point at a specification table, optionally adds the
 * publication page html/ODC.html, starts the module and installs the specification window before
 * Start builds the main window. Its destructor releases the window, then the data module, then
 * clears the creation hook. One test checks that the show command opens the window and that
 * closing the window unchecks the command. The other checks that without the page the program
 * still starts, shows a non-modal message and leaves the specification commands disabled.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

#include <memory>

#include "app/DataModule.h"
#include "app/Startup.h"
#include "app/gui/Application.h"
#include "app/gui/GuiStartup.h"
#include "app/gui/MainWindow.h"
#include "specpages/gui/FrameSetViewer.h"
#include "specpages/gui/SpecificationWindow.h"
#include "tests/TestHome.h"
#include "ui/gui/CatalogViews.h"
#include "ui/gui/UiGuiRegistration.h"

using namespace ortello;

namespace {

int argc = 1;
char arg0[] = "specification-coupling-test";
char* argv[] = {arg0, nullptr};

// The program's main window on a home with one dish that has a specification.
struct Home : TTestHome {
    std::unique_ptr<TDataModule1> dm;
    std::unique_ptr<TfrmOrtello> w;

    explicit Home(bool withOdc) : TTestHome("speccouple") {
        // Qt allows one application object per process, so it is created once in a static lambda
        // and every later Home reuses it.
        static QApplication* app = [] {
            auto* a = new TApplication(argc, argv);
            RegisterUiGuiClasses();
            return a;
        }();
        (void)app;
        Write("data/M_dav.dat",
              "PartNo|Desc|USPrice|ProdCat|Specmaster\r\ncaptions\r\n"
              "[Antennas]\r\n{Dishes}\r\nD1|Dish one|100|Dishes|MWAnts\r\nD2|Dish two|250|Dishes|MWAnts\r\n");
        Write("MWAnts.dat", "PartNum|F_B\r\nPart|Front to back\r\nD1|30\r\nD2|32\r\n");
        // When withOdc is false the page is left absent, which is the condition the second test
        // needs to get its message.
        if (withOdc) Write("html/ODC.html", "<p>No publication</p>");
        InitializeModule(TStartupOptions{dir.string()});
        SetCurrentCurrency(ctUSDollar);
        // This runs before Start builds the main window. The destructor clears
        // MainWindowHooks().CreateSpecificationWindow so that the next test does not inherit it.
        InstallSpecificationWindow();
    }
    ~Home() {
        // The window was built with a reference to *dm, so it is released before the data module.
        w.reset();
        dm.reset();
        MainWindowHooks().CreateSpecificationWindow = nullptr;
    }
    void Start() {
        dm = std::make_unique<TDataModule1>();
        w = std::make_unique<TfrmOrtello>(*dm);
        w->show();
    }
    void SelectD2() {
        w->PartNumberEdit()->setText("D2");
        TVelmarListView* list = w->Explorer()->ListView();
        ASSERT_EQ(list->model()->rowCount(), 2);
        // The list shows the catalog's two dishes in order, so row 1 is D2.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(1, 0)).center());
    }
};

}  // namespace

TEST(SpecificationCoupling, ShowSpecificationShowsTheWindowAndClosingItReleasesTheButton) {
    Home h(true);
    h.Start();
    auto* spec = h.w->findChild<TfrmSpecificationMaster*>();
    ASSERT_NE(spec, nullptr);
    EXPECT_FALSE(spec->isVisible());
    h.SelectD2();
    EXPECT_TRUE(spec->SpecViewer()->toPlainText().contains("SpecMaster for D2"));
    QAction* show = h.w->Command("btnShowSpecification");
    ASSERT_TRUE(show->isEnabled());
    // Checking the action is what shows the window; closing the window must clear the check again.
    show->setChecked(true);
    EXPECT_TRUE(spec->isVisible());
    spec->close();
    EXPECT_FALSE(spec->isVisible());
    EXPECT_FALSE(show->isChecked());
}

TEST(SpecificationCoupling, WithoutTheMissingPublicationPageTheProgramRunsWithoutTheWindow) {
    Home h(false);
    h.Start();
    QCoreApplication::processEvents();
    // The start goes on; the message waits beside the main window.
    auto* box = h.w->findChild<QMessageBox*>("msgSpecificationWindow");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_FALSE(box->isModal());
    const QString told = box->text();
    EXPECT_TRUE(told.contains(QString::fromStdString(h.Path("html/ODC.html")))) << told.toStdString();
    // When the page is missing, no specification window is created at all, not merely a hidden
    // one.
    EXPECT_EQ(h.w->findChild<TfrmSpecificationMaster*>(), nullptr);
    h.SelectD2();
    EXPECT_FALSE(h.w->Command("btnShowSpecification")->isEnabled());
    EXPECT_FALSE(h.w->Command("mnuSpecification")->isEnabled());
}
