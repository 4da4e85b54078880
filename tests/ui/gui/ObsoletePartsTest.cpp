/*
 * Tests the obsolete-part explorer window against TFakeCodes, a source of three parts under two
 * codes. Items hands out each part with a pointer to its code, and PageHTML builds the page for
 * whichever code pointer it is given. The tests check the list and its header, the page shown for
 * the selected row, selection by typed prefix, printing to PDF, and that the explorer's Show keeps
 * only one window.
 */
#include "ui/gui/ObsoleteParts.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include "tests/ui/gui/GuiTestSupport.h"

using namespace ortello;

namespace {

// Two codes: the first covers two obsolete parts, the second one.
class TFakeCodes : public TObsoletePartSource {
public:
    // The addresses of these fields, not their values, tell the codes apart: Items gives them out
    // and PageHTML compares the pointer.
    int first = 1, second = 2;
    std::vector<Item> Items() const override {
        return {{"OB-100", "Old dish", &first}, {"OB-101", "Old feed", &first}, {"XB-7", "Old cable", &second}};
    }
    QStringList PageHTML(const void* code) const override {
        const QString which = code == &first ? "OB-100 AND OB-101" : "XB-7";
        return {"<body>", "<Center>", "<b>OBSOLETE PART(s)</b>", "<p>" + which + "</p>", "</Center>"};
    }
};

}  // namespace

TEST(ObsoletePartExplorer, ListsPartsShowsPagesAndFindsByPrefix) {
    TestApp();
    TFakeCodes codes;
    TfrmObsoletePartExplorer w(&codes, "/nowhere/html/");
    EXPECT_EQ(w.windowTitle(), "Obsolete Part Explorer");
    ASSERT_EQ(w.List()->model()->rowCount(), 3);
    EXPECT_EQ(w.List()->model()->headerData(0, Qt::Horizontal).toString(), "Part #");
    // The first item is selected and its code's page shown.
    EXPECT_EQ(w.List()->currentIndex().row(), 0);
    EXPECT_TRUE(w.Viewer()->toPlainText().contains("OB-100 AND OB-101"));

    // "xb" selects row 2, the only item starting with XB, so the match ignores case. Text that
    // matches nothing, such as "ZZ", clears the selection.
    QTest::keyClicks(w.PartNumberEdit(), "xb");
    EXPECT_EQ(w.List()->currentIndex().row(), 2);
    EXPECT_EQ(w.List()->selectionModel()->selectedRows().size(), 1);
    EXPECT_TRUE(w.Viewer()->toPlainText().contains("XB-7"));
    w.PartNumberEdit()->setText("ZZ");
    EXPECT_TRUE(w.List()->selectionModel()->selectedRows().isEmpty());
}

TEST(ObsoletePartExplorer, PrintsThePage) {
    TestApp();
    TFakeCodes codes;
    TfrmObsoletePartExplorer w(&codes, "/nowhere/html/");
    QTemporaryDir dir;
    const QString pdf = dir.filePath("page.pdf");
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    w.PrintTo(printer);
    QProcess text;
    // Needs the pdftotext program on the path. The "-" argument sends its text to standard output,
    // which is then searched for the page heading.
    text.start("pdftotext", {pdf, "-"});
    ASSERT_TRUE(text.waitForFinished(10000));
    EXPECT_TRUE(QString::fromUtf8(text.readAllStandardOutput()).contains("OBSOLETE PART(s)"));
}

TEST(ObsoletePartExplorer, ShowMakesOneWindowUntilItCloses) {
    TestApp();
    TFakeCodes codes;
    TObsoletePartExplorer explorer;
    explorer.SetSource(&codes);
    explorer.Show();
    // QPointer turns null once the window is deleted. No event loop runs here, so the posted
    // deferred deletes are run by hand.
    QPointer<TfrmObsoletePartExplorer> first = explorer.Window();
    ASSERT_TRUE(first);
    explorer.Show();
    // A second Show while the window lives returns the same window.
    EXPECT_EQ(explorer.Window(), first.data());
    first->close();  // frees it
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(first);
    // Once the window is gone, Show makes a new one. That one is also closed, and its deletion is
    // run before the test ends.
    explorer.Show();
    ASSERT_TRUE(explorer.Window());
    explorer.Window()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
