/*
 * Drives the site information dialog through Qt, using a dataset and copy controller that the
 * fixture owns, and checks what reaches the stored files. Each test builds a fresh fixture. The
 * fixture loads SalesContact.dat from the test home, posts a company name and city, saves, and
 * keeps the saved bytes so later checks can compare the file against them. Open shows the dialog
 * and runs pending events before returning it, so widgets are laid out before tests read geometry
 * or send input. Cancel is expected to leave both the dataset and the file untouched, while OK is
 * expected to write the site file and ortello.dat at once.
 */
#include "dialogs/gui/SiteInformationDialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <filesystem>

#include "catalog/EntryCopy.h"
#include "dataviews/Datasets.h"
#include "library/Files.h"
#include "tests/TestHome.h"
#include "ui/gui/ListBoxes.h"
#include "ui/gui/PageControls.h"
#include "ui/gui/PropertyEdit.h"

using namespace ortello;

namespace {

// Creates one QApplication on the first call and returns it on every later call. argc and argv are
// static because QApplication keeps a reference to argc for its whole lifetime.
QApplication& App() {
    static QApplication* app = [] {
        static int argc = 1;
        static char arg0[] = "site-dialog-test";
        static char* argv[] = {arg0, nullptr};
        return new QApplication(argc, argv);
    }();
    return *app;
}

// Collects item texts in row order, so a whole list box compares in one EXPECT_EQ. An empty box
// gives an empty list.
QStringList Items(const QListWidget& box) {
    QStringList items;
    for (int i = 0; i < box.count(); ++i) items << box.item(i)->text();
    return items;
}

// The program's site information, stored, and its copy settings.
struct SiteDialog : ::testing::Test {
    // The checks below look for ortello.dat in this home's bin folder.
    TTestHome home{"sitedialog"};
    TSiteInfoDataSet site;
    TEntryCopyController copy;
    // Bytes of the site file right after setup. Tests that must write nothing compare the file
    // against these.
    std::string stored;

    SiteDialog() {
        // App() must run before any widget is created.
        App();
        // Path and file name are set before Loaded and Open, the same order every dataset in these
        // tests uses.
        site.SetDataPath("bin\\");
        site.SetFileName("SalesContact.dat");
        site.Loaded();
        site.Open();
        site.Edit();
        site.FieldByName("CompanyName").SetAsString("Invented Relay Sales");
        site.FieldByName("City").SetAsString("Porton");
        // Post then Save, so stored holds a file with the company and city in it.
        site.Post();
        site.Save();
        stored = ReadFileBytes(site.FilePath());
        // The first test expects these design values to give eight selected fields, PartNo left
        // available and a <TAB> delimiter.
        SetEntryCopyDesignValues(copy);
    }
    std::unique_ptr<TfrmVRIXSiteInformation> Open() {
        auto dialog = std::make_unique<TfrmVRIXSiteInformation>(nullptr, &site, &copy);
        dialog->show();
        // Lets the shown dialog finish layout and pending events before the caller reads geometry
        // or types.
        QApplication::processEvents();
        return dialog;
    }
};

}  // namespace

// Checks that the dialog opens on page 0, with the fields and copy lists filled from the fixture,
// and checks the label layout.
TEST_F(SiteDialog, OpensOnCopiesOfTheProgramsSettings) {
    auto dialog = Open();
    EXPECT_EQ(dialog->windowTitle(), "Ortello Setup");
    EXPECT_EQ(dialog->Pages()->currentIndex(), 0);
    EXPECT_EQ(dialog->Pages()->tabText(2), "Clipboard Fields");
    EXPECT_EQ(dialog->FieldEdit("CompanyName")->text(), "Invented Relay Sales");
    EXPECT_EQ(dialog->FieldEdit("City")->text(), "Porton");
    // PartNo is the one available name not selected.
    EXPECT_EQ(Items(*dialog->AvailableBox()), QStringList{"PartNo"});
    // These eight names plus PartNo make the nine that land in the available box after << in a
    // later test.
    EXPECT_EQ(Items(*dialog->SelectedBox()).size(), 8);
    EXPECT_EQ(dialog->DelimeterEdit()->text(), "<TAB>");
    // The label columns: the labels right-aligned on one edge, the fields beside them.
    QWidget* page = dialog->Pages()->widget(0);
    auto* company = page->findChild<QWidget*>("lblCompanyName");
    auto* address1 = page->findChild<QWidget*>("lblAddress1");
    auto* state = page->findChild<QWidget*>("lblState");
    EXPECT_EQ(company->geometry().right(), address1->geometry().right());
    // The Address1 label sits four rows below the company label, at 24 pixels a row.
    EXPECT_EQ(address1->y() - company->y(), 4 * 24);
    EXPECT_EQ(state->y(), company->y());
    EXPECT_GT(state->x(), dialog->FieldEdit("CompanyName")->geometry().right());
    // QRect::right() is x + width - 1, so + 1 gives the first pixel past the label, and 4 is the
    // gap before the edit.
    EXPECT_EQ(dialog->FieldEdit("CompanyName")->x(), company->geometry().right() + 1 + 4);
}

// Typed text and a cleared form are both discarded by reject.
TEST_F(SiteDialog, CancelAfterClearWritesNothing) {
    auto dialog = Open();
    QTest::keyClicks(dialog->FieldEdit("Author"), "R. Ames");
    dialog->ClearButton()->click();
    // Clear empties the dialog's edits, here the company name.
    EXPECT_TRUE(dialog->FieldEdit("CompanyName")->text().isEmpty());
    dialog->reject();
    EXPECT_EQ(ReadFileBytes(site.FilePath()), stored);
    EXPECT_EQ(site.FieldByName("CompanyName").AsString(), "Invented Relay Sales");
    EXPECT_EQ(site.FieldByName("Author").AsString(), "");
    // ortello.dat holds the copy settings that OK writes, so a cancel must not create it.
    EXPECT_FALSE(std::filesystem::exists(home.Path("bin/ortello.dat")));
}

TEST_F(SiteDialog, OkHandsBackAndWritesAtOnce) {
    auto dialog = Open();
    QLineEdit* author = dialog->FieldEdit("Author");
    author->setFocus();
    QTest::keyClicks(author, "R. Ames");
    QTest::keyClick(author, Qt::Key_Return);  // to the next field, not OK
    EXPECT_TRUE(dialog->isVisible());
    // Two memo lines are expected to store as a facility address of two items, checked after
    // rereading.
    dialog->FacilityMemo()->setPlainText("Dock 4\nPorton");
    dialog->OkButton()->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);

    EXPECT_EQ(site.FieldByName("Author").AsString(), "R. Ames");
    // A separate dataset reads the file back, which shows that OK wrote to disk and not only into
    // site.
    TSiteInfoDataSet reread;
    reread.SetDataPath("bin\\");
    reread.SetFileName("SalesContact.dat");
    reread.Loaded();
    reread.Open();
    EXPECT_EQ(reread.FieldByName("Author").AsString(), "R. Ames");
    EXPECT_EQ(reread.FieldByName("CompanyName").AsString(), "Invented Relay Sales");
    EXPECT_EQ(reread.SiteInformation()->FacilityAddress()->Count(), 2);
    EXPECT_TRUE(std::filesystem::exists(home.Path("bin/ortello.dat")));

    // Clear and OK stores an empty site.
    auto again = Open();
    // A second dialog on the same dataset. After Clear and OK, the reread company is empty and the
    // address has zero lines.
    again->ClearButton()->click();
    again->OkButton()->click();
    TSiteInfoDataSet empty;
    empty.SetDataPath("bin\\");
    empty.SetFileName("SalesContact.dat");
    empty.Loaded();
    empty.Open();
    EXPECT_EQ(empty.FieldByName("CompanyName").AsString(), "");
    EXPECT_EQ(empty.SiteInformation()->FacilityAddress()->Count(), 0);
}

TEST_F(SiteDialog, FieldsMoveAndReorderIntoTheCopyLayout) {
    auto dialog = Open();
    // Page 2 holds the clipboard field lists. processEvents lets the tab switch finish before the
    // boxes are used.
    dialog->Pages()->setCurrentIndex(2);
    QApplication::processEvents();
    TEIListBox& available = *dialog->AvailableBox();
    TEIListBox& selected = *dialog->SelectedBox();
    QToolButton* right = dialog->MoveButton(TfrmVRIXSiteInformation::mbRight);
    QToolButton* allLeft = dialog->MoveButton(TfrmVRIXSiteInformation::mbAllLeft);

    // "<<" only while the selected box has the focus.
    EXPECT_FALSE(allLeft->isEnabled());
    // SetFocusedBox picks which box the move buttons act on.
    dialog->SetFocusedBox(TClipboardFieldLists::fbSelected);
    EXPECT_TRUE(allLeft->isEnabled());
    allLeft->click();
    EXPECT_EQ(selected.count(), 0);
    // An emptied selected box is disabled, and << turns off again with nothing left to move.
    EXPECT_FALSE(selected.isEnabled());
    // 9 = the 8 design-selected fields + PartNo.
    EXPECT_EQ(available.count(), 9);
    EXPECT_FALSE(allLeft->isEnabled());

    dialog->SetFocusedBox(TClipboardFieldLists::fbAvailable);
    EXPECT_FALSE(right->isEnabled());  // nothing highlighted yet
    for (const char* name : {"Quantity", "PartNo", "Description"}) {
        // For a missing name, value(0) gives a null item, which would leave > disabled and fail
        // the next check.
        available.setCurrentItem(available.findItems(name, Qt::MatchExactly).value(0));
        EXPECT_TRUE(right->isEnabled());
        right->click();
    }
    // > appends in click order, not in sorted order.
    EXPECT_EQ(Items(selected), (QStringList{"Quantity", "PartNo", "Description"}));

    // Dragging the first below the second.
    QWidget* vp = selected.viewport();
    // Item centres in viewport coordinates, the space the mouse events below use.
    const QPoint first = selected.visualItemRect(selected.item(0)).center();
    const QPoint second = selected.visualItemRect(selected.item(1)).center();
    QTest::mousePress(vp, Qt::LeftButton, {}, first);
    // Each move is a QMouseEvent with the left button in its buttons state, so the view sees a
    // drag in progress: a 3-pixel step first, then a jump onto the second row.
    for (const QPoint& at : {first + QPoint(0, 3), second}) {
        QMouseEvent move(QEvent::MouseMove, QPointF(at), vp->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::LeftButton,
                         {});
        QApplication::sendEvent(vp, &move);
    }
    QTest::mouseRelease(vp, Qt::LeftButton, {}, second);
    // Dropping on the second row places the first item after it.
    EXPECT_EQ(Items(selected), (QStringList{"PartNo", "Quantity", "Description"}));

    dialog->OkButton()->click();
    // OK writes the new order into the fixture's copy controller.
    EXPECT_EQ(copy.Selected()->CommaText(), "PartNo,Quantity,Description");
    TLOMQuoteEntry entry;
    entry.SetPartNoText("P-100");
    entry.SetDesc("Relay");
    entry.SetQuantity(3);
    // Copy text follows the selected order PartNo, Quantity, Description, joined with the tab
    // delimiter: P-100, 3, Relay.
    EXPECT_EQ(copy.GetCopyText(entry), "P-100\t3\tRelay");
}

TEST_F(SiteDialog, TheLauncherShowsTheRegisteredForm) {
    // With no form registered, the launcher returns false.
    EXPECT_FALSE(TOrtelloSetupDialog().ShowSetupDialog());
    int made = 0;
    // The factory builds the dialog on the fixture's data and queues a zero-delay timer that types
    // into Author and rejects, so the modal show returns without user input.
    TOrtelloSetupDialog::RegisterFormClass("TfrmVRIXSiteInformation", [&](QWidget* parent) {
        ++made;
        auto form = std::make_unique<TfrmVRIXSiteInformation>(parent, &site, &copy);
        QTimer::singleShot(0, form.get(), [f = form.get()] {
            f->FieldEdit("Author")->setText("not kept");
            f->reject();
        });
        return std::unique_ptr<QDialog>(std::move(form));
    });
    // Now the launch returns true, exactly one form was made, and the rejected edit leaves the
    // file bytes unchanged.
    EXPECT_TRUE(TOrtelloSetupDialog().ShowSetupDialog());
    EXPECT_EQ(made, 1);
    EXPECT_EQ(ReadFileBytes(site.FilePath()), stored);
}
