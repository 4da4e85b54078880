/*
 * Drives the Qt window TfrmSpecificationMaster through its server. Selecting a part writes the
 * page files and shows them in the spec viewer and in the TFrameSetViewer publication frames,
 * which keep back, forward and home history. Links open in their frame or go to a desktop shell,
 * pattern viewers are chosen from the specification record and started through a process port, and
 * export converts the shown publication to PDF with htmldoc. All tests share one QApplication
 * created on first use, and each Home clears the process port when it is destroyed, so a memory
 * port set by one test does not carry into the next.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextTable>

#include <filesystem>
#include <memory>

#include "library/DataLocations.h"
#include "library/Files.h"
#include "online/ExternalTools.h"
#include "platform/Process.h"
#include "platform/SettingsStore.h"
#include "platform/Shell.h"
#include "specpages/SpecPageText.h"
#include "specpages/gui/FrameSetViewer.h"
#include "specpages/gui/SpecificationWindow.h"
#include "tests/TestHome.h"
#include "tests/online/ToolScripts.h"

// Readable failure output.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using namespace ortello;
namespace fs = std::filesystem;

namespace {

// These stay alive for the whole run, since QApplication keeps references to argc and argv.
int argc = 1;
char arg0[] = "specification-window-test";
char* argv[] = {arg0, nullptr};

void App() {
    // A function-local static: the application is made on the first call, never deleted, and
    // shared by every test.
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
}

QString Q(const std::string& s) { return QString::fromStdString(s); }

// A home with the missing-publication page, publications in "pubs/" (one with
// a relative link, a web link, a PDF and a picture), pattern files in "selvane/"
// and specification masters for a dish and two base-station antennas.
struct Home : TTestHome {
    TSpecMasters specs;
    TSpecMasterServer server;
    std::vector<std::unique_ptr<TLOMEntry>> parts;
    QStringList messages;

    // withOdc set to false leaves out html/ODC.html so that the start-up failure can be tested.
    explicit Home(bool withOdc = true) : TTestHome("specwin") {
        App();
        SetDataLocation(rpHTML, Path("pubs") + "/");
        SetDataLocation(rpSelvane, Path("selvane") + "/");
        SetDataLocation(rpRavek, Path("ravek") + "/");
        SetCurrentCurrency(ctUSDollar);
        if (withOdc) Write("html/ODC.html", "<html><body><p>No publication selected</p></body></html>");
        Write("pubs/II-MD4.html",
              "<html><body><h3>Installing a dish</h3><p>Bolt the mount first.</p>"
              "<p><a href=\"II-MD4-2.html\">Next steps</a></p>"
              "<p><a href=\"https://www.velmar.example/dishes\">On the web</a></p>"
              "<p><a href=\"drawing.pdf\">Drawing</a></p>"
              "<p><a href=\"mailto:sales@velmar.example\">Mail us</a></p>"
              "<p><img src=\"images/dish.gif\" alt=\"A four foot dish\"></p></body></html>");
        Write("pubs/II-MD4-2.html", "<html><body><p>Align the dish with the far end.</p></body></html>");
        Write("pubs/drawing.pdf", "%PDF-1.4 invented drawing");
        // The explicit length of 14 keeps the zero bytes, which would otherwise end the string
        // early.
        Write("pubs/images/dish.gif", std::string("GIF89a\x01\x00\x01\x00\x00\x00\x00;", 14));
        // Only PATA has a pattern file; PATB has none, and that decides which viewer each part
        // gets.
        Write("selvane/BSA/PATA.bsa", "pattern");
        specs.Lists().Find("MWAnts")->LoadKindFromText("PartNum|F_B\r\nPart|Front to back\r\nMD4S59|30\r\n", "MWAnts.dat");
        specs.Lists().Find("BSA")->LoadKindFromText(
            "PartNum|PatFile|Gain_dBi\r\nPart|Pattern|Gain\r\nPAL-A|PATA|17\r\nPAL-B|PATB|17\r\n", "BSA.dat");
        specs.SpecFields()->Add("MWAnts", {"F_B"});
        // The window's server reads the masters above, and each Window() is built on it.
        server.SetSpecMaster(&specs);
    }
    // Removes any process port a test installed.
    ~Home() { SetProcessPort(nullptr); }

    // The home owns the entries, so each stays valid while the server points at it.
    TLOMEntry* Part(const char* partNo, const char* kind, std::initializer_list<const char*> docs = {}) {
        auto e = std::make_unique<TLOMEntry>();
        e->SetPartNoText(partNo);
        e->SetDesc(std::string("Part ") + partNo);
        e->SetUSPrice(100);
        e->SetSpecmaster(kind);
        for (const char* d : docs) e->Install_Inst()->Add(d);
        parts.push_back(std::move(e));
        return parts.back().get();
    }
    TLOMEntry* Dish(const char* partNo = "MD4S59") { return Part(partNo, "MWAnts", {"II-MD4.html"}); }

    // Messages the window would show are collected instead, so tests can count and read them.
    std::unique_ptr<TfrmSpecificationMaster> Window() {
        auto w = std::make_unique<TfrmSpecificationMaster>(&server);
        w->ShowMessage = [this](const QString& m) { messages << m; };
        return w;
    }
    QString Pubs(const char* name) const { return Q(Path("pubs")) + "/" + name; }
    QString Page(const char* name) const { return Q(Path("html")) + "/" + name; }
};

// Clicks the first link whose address contains `part`, as a user would.
bool ClickLink(QTextBrowser* browser, const QString& part) {
    // Walks every fragment of every block until the first anchor whose href contains part.
    for (QTextBlock b = browser->document()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (!f.charFormat().isAnchor() || !f.charFormat().anchorHref().contains(part)) continue;
            QTextCursor c(browser->document());
            // One past the fragment's start lies inside the link text; the centre of its cursor
            // rectangle is the point to click.
            c.setPosition(f.position() + 1);
            const QPoint at = browser->cursorRect(c).center();
            browser->ensureCursorVisible();
            // The click goes to the viewport, the widget that receives mouse input in a
            // QTextBrowser.
            QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, at);
            return true;
        }
    // false when no link matched, so callers can ASSERT on it.
    return false;
}

// Returns the file a frame shows, or "(no frame)" when no frame has that name, so a missing frame
// shows up plainly in a failed comparison.
QString Shown(TFrameSetViewer* pubs, const char* frame) {
    TFrameBrowser* f = pubs->Frame(frame);
    return f ? f->FilePath() : QString("(no frame)");
}

}  // namespace

TEST(SpecificationWindow, APartChangeRebuildsThePagesOnlyForAnotherPartNumber) {
    Home h;
    auto w = h.Window();
    w->show();
    w->Pages()->setCurrentIndex(1);
    TFrameSetViewer* pubs = w->TechPubs();
    // Before any part: the initial frame set with the missing-publication page on the right.
    EXPECT_EQ(Shown(pubs, "TechDocs"), h.Page("FrameRight.html"));
    // Three tabs exist, and the third is hidden.
    EXPECT_EQ(w->Pages()->count(), 3);
    EXPECT_FALSE(w->Pages()->isTabVisible(2));

    h.server.SelectPart(h.Dish());
    EXPECT_TRUE(w->SpecViewer()->toPlainText().contains("SpecMaster for MD4S59"));
    // The spec viewer loads the written SpecFile.html rather than the page lines.
    EXPECT_EQ(w->SpecViewer()->FilePath(), h.Page("SpecFile.html"));
    // The first row's colour is written without its '#', and still shows white.
    const QTextCursor row = w->SpecViewer()->document()->find("Front to back");
    ASSERT_FALSE(row.isNull());
    ASSERT_NE(row.currentTable(), nullptr);
    EXPECT_EQ(row.currentTable()->cellAt(row).format().background().color(), QColor(Qt::white));
    // The right frame opens the part's default document.
    EXPECT_EQ(Shown(pubs, "TechDocs"), h.Pubs("II-MD4.html"));
    EXPECT_TRUE(pubs->Frame("TechList")->toPlainText().contains("Installation Instructions"));
    // Showing a part starts the history with one entry, so Back is disabled.
    EXPECT_EQ(pubs->HistoryCount(), 1);
    EXPECT_FALSE(w->Button("btnBack")->isEnabled());
    EXPECT_TRUE(w->Button("btnExport")->isEnabled());

    // Following a relative link in the right frame adds a history entry and enables Back.
    ASSERT_TRUE(ClickLink(pubs->Frame("TechDocs"), "II-MD4-2"));
    EXPECT_EQ(Shown(pubs, "TechDocs"), h.Pubs("II-MD4-2.html"));
    EXPECT_TRUE(w->Button("btnBack")->isEnabled());

    // The same part number in other letters: nothing is written or reset.
    h.Write("html/SpecFile.html", "stale");
    // A new entry whose number differs only in case, so the server raises no change.
    h.server.SelectPart(h.Dish("md4s59"));
    // SpecFile.html still holds the bytes written just before, so nothing was rewritten.
    EXPECT_EQ(ReadFileBytes(h.Path("html/SpecFile.html")), "stale");
    // The history keeps both entries, and the right frame keeps the followed page.
    EXPECT_EQ(pubs->HistoryCount(), 2);
    EXPECT_EQ(Shown(pubs, "TechDocs"), h.Pubs("II-MD4-2.html"));

    w->Button("btnBack")->click();
    // Back returns to the first page, and Forward becomes available.
    EXPECT_EQ(Shown(pubs, "TechDocs"), h.Pubs("II-MD4.html"));
    EXPECT_TRUE(w->Button("btnForward")->isEnabled());
    w->Button("btnForward")->click();
    EXPECT_EQ(Shown(pubs, "TechDocs"), h.Pubs("II-MD4-2.html"));

    // Another part: new pages, history started afresh, no publication to show.
    h.server.SelectPart(h.Part("HCF12-P", "FlexCoax"));
    EXPECT_TRUE(w->SpecViewer()->toPlainText().contains("SpecMaster for HCF12-P"));
    // Without publications the right frame shows MissingPublicationPage instead of
    // FrameRight.html.
    EXPECT_EQ(Shown(pubs, "TechDocs"), Q(MissingPublicationPage()));
    EXPECT_FALSE(pubs->Frame("TechList")->toPlainText().contains("Installation Instructions"));
    // A new part restarts the history at one entry with both directions disabled.
    EXPECT_EQ(pubs->HistoryCount(), 1);
    EXPECT_FALSE(w->Button("btnBack")->isEnabled());
    EXPECT_FALSE(w->Button("btnForward")->isEnabled());
}

TEST(SpecificationWindow, HistoryHoldsTwentyEntriesAndHomeGoesToTheOldest) {
    Home h;
    auto w = h.Window();
    TFrameSetViewer* pubs = w->TechPubs();
    h.server.SelectPart(h.Dish());
    TFrameBrowser* docs = pubs->Frame("TechDocs");
    // Thirty follows after the first page, alternating, with II-MD4-2 for i = 0 and every even i.
    for (int i = 0; i < 30; ++i)
        pubs->FollowLink(docs, QUrl(h.Pubs(i % 2 ? "II-MD4.html" : "II-MD4-2.html")));
    // The history is capped at kMaxHistory.
    EXPECT_EQ(pubs->HistoryCount(), TFrameSetViewer::kMaxHistory);
    // 31 pages were shown; the oldest of the 20 kept came from link 10, an even one.
    w->findChild<QPushButton*>("btnHome")->click();
    EXPECT_FALSE(pubs->CanGoBack());
    EXPECT_TRUE(pubs->CanGoForward());
    EXPECT_EQ(Shown(pubs, "TechDocs"), h.Pubs("II-MD4-2.html"));
    EXPECT_FALSE(w->findChild<QPushButton*>("btnHome")->isVisible());
}

TEST(SpecificationWindow, LinksGoToTheirFrameOrToTheDesktop) {
    Home h;
    auto w = h.Window();
    TMemoryShell desktop;
    // The memory shell records addresses and files instead of opening them.
    w->SetDesktop(&desktop);
    w->show();
    TFrameSetViewer* pubs = w->TechPubs();
    w->Pages()->setCurrentIndex(1);
    // The first installation instruction, II-MD4-2, is shown by default.
    h.server.SelectPart(h.Part("MD6S59", "MWAnts", {"II-MD4-2.html", "II-MD4.html"}));
    EXPECT_EQ(Shown(pubs, "TechDocs"), h.Pubs("II-MD4-2.html"));

    // A link of the list names "TechDocs": the list stays, the right frame changes.
    ASSERT_TRUE(ClickLink(pubs->Frame("TechList"), "II-MD4.html"));
    EXPECT_EQ(Shown(pubs, "TechDocs"), h.Pubs("II-MD4.html"));
    EXPECT_EQ(Shown(pubs, "TechList"), h.Page("FrameLeft.html"));
    // The list link added one history entry.
    EXPECT_EQ(pubs->HistoryCount(), 2);

    // Web addresses go to the browser, other files to their viewer; neither moves the frames.
    TFrameBrowser* docs = pubs->Frame("TechDocs");
    ASSERT_TRUE(ClickLink(docs, "https://"));
    ASSERT_TRUE(ClickLink(docs, "drawing.pdf"));
    ASSERT_TRUE(ClickLink(docs, "mailto:"));
    // Only the https address is in Urls and only the PDF is in Files; the mailto click reaches
    // neither list.
    EXPECT_EQ(desktop.Urls, (std::vector<std::string>{"https://www.velmar.example/dishes"}));
    EXPECT_EQ(desktop.Files, (std::vector<std::string>{h.Pubs("drawing.pdf").toStdString()}));
    EXPECT_EQ(Shown(pubs, "TechDocs"), h.Pubs("II-MD4.html"));
    // None of the three clicks moved the right frame or added a history entry.
    EXPECT_EQ(pubs->HistoryCount(), 2);

    // A relative address is read beside the page that holds it.
    ASSERT_TRUE(ClickLink(docs, "II-MD4-2.html"));
    EXPECT_EQ(Shown(pubs, "TechDocs"), h.Pubs("II-MD4-2.html"));
    // The relative link was resolved in pubs/, beside II-MD4.html.
    EXPECT_TRUE(pubs->Frame("TechDocs")->toPlainText().contains("Align the dish"));

    // Descriptions the reader drops are still known for the status bar.
    pubs->Back();
    // After Back the right frame shows II-MD4.html again, and its picture's alt text can still be
    // looked up.
    EXPECT_EQ(pubs->Frame("TechDocs")->ImageDescription("images/dish.gif"), "A four foot dish");
    // LinkTarget reports the frame that a list link names.
    EXPECT_EQ(pubs->Frame("TechList")->LinkTarget(QUrl(h.Pubs("II-MD4.html"))), "TechDocs");
}

TEST(SpecificationWindow, ViewPatternFollowsTheSpecificationRecord) {
    Home h;
    auto w = h.Window();
    QPushButton* view = w->Button("btnViewPattern");
    // Disabled before any part is selected.
    EXPECT_FALSE(view->isEnabled());
    // The last case selects MD4S59 again, after two pvNone cases, to show that the MWAnts viewer
    // comes back.
    const struct {
        const char* part;
        const char* kind;
        TfrmSpecificationMaster::TPatternViewer viewer;
    } cases[] = {
        {"MD4S59", "MWAnts", TfrmSpecificationMaster::pvRavek},      // no pattern file needed
        {"PAL-A", "BSA", TfrmSpecificationMaster::pvSelvane},        // its ".bsa" file is there
        {"PAL-B", "BSA", TfrmSpecificationMaster::pvNone},           // its ".bsa" file is not
        {"HCF12-P", "FlexCoax", TfrmSpecificationMaster::pvNone},    // no record at all
        {"MD4S59", "MWAnts", TfrmSpecificationMaster::pvRavek},
    };
    for (const auto& c : cases) {
        h.server.SelectPart(h.Part(c.part, c.kind));
        // PatternViewerKind and the button's enabled state both follow each selection.
        EXPECT_EQ(w->PatternViewerKind(), c.viewer) << c.part;
        EXPECT_EQ(view->isEnabled(), c.viewer != TfrmSpecificationMaster::pvNone) << c.part;
    }

    // Not installed: where to get it.
    auto* processes = new TMemoryProcessPort;
    // The port takes ownership; processes stays usable for reading the recorded requests, and Home
    // clears the port at the end.
    SetProcessPort(std::unique_ptr<TProcessPort>(processes));
    // Ravek.exe is not in ravek/ yet, so the click shows the download message and starts nothing.
    view->click();
    ASSERT_EQ(h.messages.size(), 1);
    EXPECT_EQ(h.messages[0], "Download the Ravek Viewer from https://www.velmar.example");
    EXPECT_TRUE(processes->Requests.empty());

    // Installed: started in its folder with the part number, and waited for.
    h.Write("ravek/Ravek.exe", "");
    // Empty files are enough for both executables to be found.
    h.Write("selvane/Specs.exe", "");
    view->click();
    // PAL-A switches to the pvSelvane viewer, so the second click starts Specs.exe.
    h.server.SelectPart(h.Part("PAL-A", "BSA"));
    view->click();
    ASSERT_EQ(processes->Requests.size(), 2u);
    // The arguments are the executable's path, then the part number; the folder is the viewer's
    // folder with a trailing slash.
    EXPECT_EQ(processes->Requests[0].Arguments, (std::vector<std::string>{h.Path("ravek/Ravek.exe"), "MD4S59"}));
    EXPECT_EQ(processes->Requests[0].Folder, h.Path("ravek") + "/");
    EXPECT_EQ(processes->Requests[0].Show, swNormal);
    EXPECT_EQ(processes->Requests[1].Arguments, (std::vector<std::string>{h.Path("selvane/Specs.exe"), "PAL-A"}));
    // The two successful starts added no message.
    EXPECT_EQ(h.messages.size(), 1);
}

TEST(SpecificationWindow, ExportMakesAPdfOfThePublicationShown) {
    // Skipped when either tool cannot be found on the search path.
    if (QStandardPaths::findExecutable("htmldoc").isEmpty() || QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "htmldoc or pdftotext is not installed (tools/setup.sh installs both)";
    Home h;
    auto w = h.Window();
    h.server.SelectPart(h.Dish());
    // Both the folder and the file name contain spaces.
    const QString out = Q(h.Path("out dir/dish guide.pdf"));
    fs::create_directories(h.dir / "out dir");
    // AskExportPath returns the target path without opening a dialog.
    w->AskExportPath = [&] { return out; };
    w->Button("btnExport")->click();
    EXPECT_TRUE(h.messages.isEmpty()) << h.messages.join("\n").toStdString();
    ASSERT_TRUE(QFileInfo(out).isFile());
    // The file starts with the PDF header.
    EXPECT_EQ(ReadFileBytes(out.toStdString()).substr(0, 4), "%PDF");

    QProcess text;
    // With "-" as output, pdftotext writes the text to standard output.
    text.start("pdftotext", {out, "-"});
    // Waits up to 30 seconds for the text extraction to finish.
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString read = QString::fromUtf8(text.readAllStandardOutput());
    // The PDF text comes from the publication shown, not from the spec page.
    EXPECT_TRUE(read.contains("Installing a dish")) << read.toStdString();
    EXPECT_TRUE(read.contains("Bolt the mount first")) << read.toStdString();
}

TEST(SpecificationWindow, AFailedExportKeepsTheOldFileAndSaysSo) {
    Home h;
    // A converter that writes something that is no PDF and fails.
    WriteScript(h.dir / "fakedoc" / "htmldoc", "while [ $# -gt 0 ]; do\n"
                                              "  if [ \"$1\" = -f ]; then echo broken > \"$2\"; fi; shift\ndone\nexit 3\n");
    // The settings entry points the window at the script's folder, so export runs the script in
    // place of a real htmldoc.
    TSettingsStore::Default().WriteString("HKEY_CURRENT_USER\\Software\\Velmar\\htmldoc", "Path",
                                          h.Path("fakedoc") + "/");
    auto w = h.Window();
    h.server.SelectPart(h.Dish());
    // An earlier export sits at the target path; the broken output must not replace it.
    h.Write("old.pdf", "%PDF-1.4 the earlier export");
    w->AskExportPath = [&] { return Q(h.Path("old.pdf")); };
    w->ExportDocument();
    // The target still holds its earlier bytes after the script wrote "broken" and exited with 3.
    EXPECT_EQ(ReadFileBytes(h.Path("old.pdf")), "%PDF-1.4 the earlier export");
    ASSERT_EQ(h.messages.size(), 1);
    EXPECT_TRUE(h.messages[0].contains("was not saved")) << h.messages[0].toStdString();
    // The single message says the file was not saved and gives the script's exit code.
    EXPECT_TRUE(h.messages[0].contains("exit code 3")) << h.messages[0].toStdString();

    // Cancelling the dialog does nothing.
    w->AskExportPath = [] { return QString(); };
    // An empty path means the dialog was cancelled, so no message follows.
    w->ExportDocument();
    EXPECT_EQ(h.messages.size(), 1);
}

TEST(SpecificationWindow, AMissingPageStopsTheWindowAndUnwritablePagesAreReportedOnce) {
    {
        Home h(false);
        QStringList errors;
        // Without ODC.html the factory returns null, reports the problem once through the
        // callback, and leaves no client on the server.
        EXPECT_EQ(CreateSpecificationWindow(&h.server, nullptr, [&](const QString& m) { errors << m; }), nullptr);
        ASSERT_EQ(errors.size(), 1);
        // The message names the missing file's path.
        EXPECT_TRUE(errors[0].contains(Q(h.Path("html/ODC.html")))) << errors[0].toStdString();
        EXPECT_EQ(h.server.ClientCount(), 0);
    }
    Home h;
    auto w = h.Window();
    EXPECT_TRUE(h.messages.isEmpty());
    // Folders where two page files should go: neither can be written.
    for (const char* name : {"SpecFile.html", "FrameLeft.html"}) {
        // Replacing these files with folders makes writing them fail.
        fs::remove(h.dir / "html" / name);
        fs::create_directories(h.dir / "html" / name);
    }
    h.server.SelectPart(h.Dish());
    h.server.SelectPart(h.Part("MD6S59", "MWAnts", {"II-MD4.html"}));
    // Two selections that each fail to write give a single message.
    ASSERT_EQ(h.messages.size(), 1);
    // The message names the html/ folder.
    EXPECT_TRUE(h.messages[0].contains(Q(h.Path("html/")))) << h.messages[0].toStdString();
    // The pages are still shown.
    EXPECT_TRUE(w->SpecViewer()->toPlainText().contains("SpecMaster for MD6S59"));
    EXPECT_TRUE(w->TechPubs()->Frame("TechList")->toPlainText().contains("II-MD4"));
    // The right frame still opens the publication from pubs/.
    EXPECT_EQ(Shown(w->TechPubs(), "TechDocs"), h.Pubs("II-MD4.html"));
}

TEST(SpecificationWindow, ClosingHidesTheWindowAndTellsTheOwner) {
    Home h;
    auto w = h.Window();
    int closed = 0;
    w->OnClosed = [&] { ++closed; };
    w->show();
    EXPECT_TRUE(w->isVisible());
    // close hides the window and calls OnClosed once.
    w->close();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(closed, 1);
    // The hidden window stays registered with the server.
    EXPECT_EQ(h.server.ClientCount(), 1);
}
