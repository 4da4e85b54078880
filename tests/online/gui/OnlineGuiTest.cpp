// Downloads over HTTP from a server of the test's own on 127.0.0.1, and the
// two windows driven as a user would.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkProxy>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "online/gui/NewsWindow.h"
#include "online/gui/OnlineWindows.h"
#include "online/gui/QtOnlinePorts.h"
#include "online/gui/QuickUpdateWindow.h"
#include "tests/online/OnlineFakes.h"
#include "tests/online/gui/LoopbackHttpServer.h"

using namespace ortello;
namespace fs = std::filesystem;

namespace {

// QApplication keeps references to argc and argv, so they live at namespace scope and outlast the
// application.
int argc = 1;
char arg0[] = "online-gui-test";
char* argv[] = {arg0, nullptr};

// Creates the one QApplication on the first call and returns the same one on every later call.
// Every test that builds widgets calls this first. The offscreen platform is set before
// construction because Qt reads QT_QPA_PLATFORM when the application starts, so no display is
// needed.
QApplication& App() {
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        auto* a = new QApplication(argc, argv);
        // Nothing but the loopback server is ever asked.
        QNetworkProxyFactory::setUseSystemConfiguration(false);
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        return a;
    }();
    return *app;
}

// Settings keys of the two services, read back through home.Value in the assertions.
const std::string kQuickUpdateKey = "HKEY_CURRENT_USER\\Software\\Velmar\\QuickUpdate";
const std::string kNewsKey = "HKEY_CURRENT_USER\\Software\\Velmar\\News";

// Real downloads; whether the machine has a network does not matter to the loopback.
struct LoopbackDownloads : TQtDownloadPort {
    // Only the connectivity answer is overridden; the transfers themselves are done by
    // TQtDownloadPort.
    bool IsConnected() override { return true; }
};

// Listed first among LoopbackHome's bases. Bases are built in declaration order and members after
// them, so the application exists before OnlineHome and the server are constructed.
struct AppFirst {
    AppFirst() { App(); }
};

// An online home whose services download from the loopback server.
struct LoopbackHome : AppFirst, OnlineHome {
    // Built after both bases, so the server listens only once the application exists; it listens
    // on port 0, and the system picks the port.
    TLoopbackHttpServer server;
    LoopbackDownloads qtDownloads;
    LoopbackHome() : OnlineHome("online-gui") {
        // serverPort is 0 when listen failed, which would make every URL below unusable, so a
        // failed listen is reported here first.
        EXPECT_TRUE(server.isListening());
        store.WriteString(kWebKey, "Server", server.Address().toStdString());
        // Both services get the real Qt download port in place of the fake one; the pointer stays
        // valid because qtDownloads lives as long as home.
        quickUpdate.Ports.Downloads = &qtDownloads;
        news.Ports.Downloads = &qtDownloads;
    }
    std::string Url(const std::string& path) const { return server.Address().toStdString() + path; }
    // Makes the fake update window answer with the program-files action and these rows selected,
    // as if the user had ticked them.
    void ChooseProgramFiles(std::vector<int> rows) {
        update.chooseAction = true;
        update.action = uaProgramFiles;
        update.selected = std::move(rows);
    }
};

// One row of the press-release page as the news check reads it: an anchor whose HREF carries the
// id and langid. NewsPages shows that rows with a langid other than "1" are left out.
std::string HeadlineLine(int id, const std::string& title, const std::string& lang = "1") {
    return "<tr><td><a HREF=\"viewpressrelease.asp?id=" + std::to_string(id) + "&langid=" + lang + "\">" + title +
           "</a></td></tr>\r\n";
}

}  // namespace

// ---------------------------------------------------------------- over the loopback

TEST(Loopback, FirstActivationWritesADateAndAsksNothing) {
    // No next date is stored yet. Activation only writes the first dates: quick update 30 days on
    // with an interval of 30, news 7 days on. It neither asks the user nor requests anything from
    // the server.
    LoopbackHome home;
    TOnlineActivation(home.quickUpdate, home.news).Activated();
    EXPECT_EQ(home.Value(kQuickUpdateKey, kNextUpdate), "4/9/2026");
    EXPECT_EQ(home.Value(kQuickUpdateKey, kInterval), "30");
    EXPECT_EQ(home.Value(kNewsKey, kNextUpdate), "3/17/2026");
    EXPECT_TRUE(home.dialogs.Messages.empty());
    EXPECT_TRUE(home.server.requests.isEmpty());
}

// The stored next date is the fake clock's day, so the reminder is due. The single Yes leads to
// the pricing installer being downloaded into the updates folder, handed to the shell, and the
// next date moved 30 days on.
TEST(Loopback, ReminderDueTodayAsksAndYesInstallsThePricingDatabase) {
    LoopbackHome home;
    home.server.Serve("/systemplanners/pricing.exe", "MZ pricing installer");
    home.store.WriteString(kQuickUpdateKey, kNextUpdate, "3/10/2026");
    home.dialogs.Answers = {mrYes};
    home.quickUpdate.ReminderCheck();
    // The question comes first, then the completion message; no other dialog appears.
    EXPECT_EQ(home.dialogs.Texts(), (std::vector<std::string>{kReminderQuestion, kDownloadComplete}));
    EXPECT_EQ(home.server.requests, QStringList{"/systemplanners/pricing.exe"});
    EXPECT_EQ(ReadFileBytes(home.Updates() + "pricing.exe"), "MZ pricing installer");
    EXPECT_EQ(home.shell.Files, std::vector<std::string>{home.Updates() + "pricing.exe"});
    EXPECT_EQ(home.Value(kQuickUpdateKey, kNextUpdate), "4/9/2026");
}

// Runs once with 2 programs and once with 3. Only 3 selected programs bring the many-programs
// question before the downloaded message. Each run requests every program file plus the pricing
// installer, hence count + 1 requests.
TEST(Loopback, ThreeProgramsAskForConfirmationTwoDoNot) {
    for (int count : {2, 3}) {
        LoopbackHome home;
        std::vector<int> rows;
        for (int i = 0; i < count; ++i) {
            const std::string n = std::to_string(i);
            home.Program("P" + n, "Program " + n, "p" + n + ".exe");
            home.server.Serve(QString::fromStdString("/systemplanners/p" + n + ".exe"), "MZ");
            rows.push_back(i);
        }
        home.server.Serve("/systemplanners/pricing.exe", "MZ");
        home.ChooseProgramFiles(rows);
        home.dialogs.Answers = {mrYes};
        // Each assertion streams count so a failure names the run it came from.
        ASSERT_TRUE(home.quickUpdate.RunQuickUpdate()) << count;
        std::vector<std::string> expected{kUpdatesDownloaded};
        if (count == 3) expected.insert(expected.begin(), kManyProgramsQuestion);
        EXPECT_EQ(home.dialogs.Texts(), expected) << count;
        EXPECT_EQ(home.server.requests.size(), count + 1) << count;
    }
}

// Beta's 404 stops the program downloads: gamma is never requested, but the pricing installer
// still is. The user sees the many-programs question, the error naming Beta, then the summary that
// some files were not downloaded.
TEST(Loopback, AFailedSecondDownloadStopsTheLaterOnes) {
    LoopbackHome home;
    home.Program("A", "Alpha", "alpha.exe");
    home.Program("B", "Beta", "beta.exe");
    home.Program("C", "Gamma", "gamma.exe");
    home.server.Serve("/systemplanners/alpha.exe", "MZ alpha");
    home.server.Serve("/systemplanners/beta.exe", "gone", 404);
    home.server.Serve("/systemplanners/gamma.exe", "MZ gamma");
    home.server.Serve("/systemplanners/pricing.exe", "MZ pricing");
    home.ChooseProgramFiles({0, 1, 2});
    home.dialogs.Answers = {mrYes};
    ASSERT_TRUE(home.quickUpdate.RunQuickUpdate());
    EXPECT_EQ(home.server.requests,
              (QStringList{"/systemplanners/alpha.exe", "/systemplanners/beta.exe", "/systemplanners/pricing.exe"}));
    EXPECT_EQ(home.dialogs.Texts(), (std::vector<std::string>{kManyProgramsQuestion, UnableToDownloadMessage("Beta"),
                                                              kSomeNotDownloaded}));
    const std::string u = home.Updates();
    // The shell still gets every path, including beta's failed download and gamma's download that
    // never ran.
    EXPECT_EQ(home.shell.Files, (std::vector<std::string>{u + "alpha.exe", u + "beta.exe", u + "gamma.exe",
                                                           u + "pricing.exe"}));
    // UpdateDate is written for every selected program, the failed and skipped ones included.
    for (const char* k : {"A", "B", "C"})
        EXPECT_EQ(home.Value(std::string("HKCU\\Software\\Velmar\\") + k, "UpdateDate"), "3/10/2026") << k;
    EXPECT_EQ(ReadFileBytes(u + "alpha.exe"), "MZ alpha");
    EXPECT_FALSE(fs::exists(u + "beta.exe"));
    EXPECT_FALSE(fs::exists(u + "gamma.exe"));
}

// Each case starts with an older file already at the target, so a failure has to remove that file
// rather than leave it. The broken-off case announces 100000 bytes in Content-Length but sends
// 1000 and hangs up, so a short body counts as a failure.
TEST(Loopback, ErrorStatusesAndBrokenTransfersLeaveNoFile) {
    struct Case {
        const char* name;
        TLoopbackHttpServer::Page page;
        bool ok;
    };
    const Case cases[] = {
        {"complete", {200, "0123456789", -1}, true},
        {"empty answer", {200, "", -1}, true},
        {"not found", {404, "no such file", -1}, false},
        {"server error", {500, "oops", -1}, false},
        {"broken off", {200, QByteArray(100000, 'x'), 1000}, false},
    };
    for (const Case& c : cases) {
        LoopbackHome home;
        // pages is assigned directly because Serve always sets cutAfter to -1.
        home.server.pages["/file.bin"] = c.page;
        const std::string file = home.Path("common/file.bin");
        home.Write("common/file.bin", "an older file");
        if (c.ok) {
            // Success returns true. The empty-answer case shows that a 200 with an empty body
            // replaces the old file with an empty one.
            EXPECT_TRUE(DownloadToFile(home.qtDownloads, home.Url("/file.bin"), file, "file")) << c.name;
            EXPECT_EQ(ReadFileBytes(file), c.page.body.toStdString()) << c.name;
        } else {
            // Failures arrive as an exception, not as false; false is the result of cancelling, as
            // the next test shows.
            EXPECT_THROW(DownloadToFile(home.qtDownloads, home.Url("/file.bin"), file, "file"), std::exception)
                << c.name;
            EXPECT_FALSE(fs::exists(file)) << c.name;
        }
        // Nothing but the file itself is left in the folder (no temporary files).
        int entries = 0;
        // Counts the folder's entries: 1 on success (the file itself), 0 on failure (the old file
        // is gone and nothing temporary remains).
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(home.Path("common"))) ++entries;
        EXPECT_EQ(entries, c.ok ? 1 : 0) << c.name;
    }
}

// The server's own handling is replaced by a handler that sends a header announcing 1000 bytes
// plus 10 bytes and keeps the socket open, so the transfer stalls until the dialog is cancelled.
TEST(Loopback, CancellingTheProgressDialogEndsTheDownloadWithoutAFile) {
    LoopbackHome home;
    home.server.pages["/slow.bin"] = {200, QByteArray(1000, 'x'), 10};  // sends a little, then waits
    // Set to 0 so the progress dialog is not held back while the transfer stalls.
    home.qtDownloads.ProgressDelayMs = 0;
    // The server hangs up only after the dialog has been cancelled.
    QObject::disconnect(&home.server, nullptr, nullptr, nullptr);
    QList<QTcpSocket*> held;
    QObject::connect(&home.server, &QTcpServer::newConnection, [&] {
        while (QTcpSocket* s = home.server.nextPendingConnection()) {
            // held keeps the sockets open; they are deleted only at the end, after the download
            // has returned.
            held << s;
            s->write("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\nxxxxxxxxxx");
        }
    });
    bool sawDialog = false;
    QTimer poll;
    // Runs every 20 ms inside the event loop the download waits in. On a visible progress dialog
    // it checks the label, which is built from the description argument, then clicks the dialog's
    // button to cancel.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<QProgressDialog*>(w); p && p->isVisible()) {
                sawDialog = true;
                EXPECT_EQ(p->labelText(), "Downloading Slow File...");
                if (auto* cancel = p->findChild<QPushButton*>()) cancel->click();
            }
    });
    poll.start(20);
    const std::string file = home.Path("common/slow.bin");
    // Cancelling returns false rather than throwing, and leaves no file at the target.
    EXPECT_FALSE(DownloadToFile(home.qtDownloads, home.Url("/slow.bin"), file, "Slow File"));
    EXPECT_TRUE(sawDialog);
    EXPECT_FALSE(fs::exists(file));
    // Deleting the held sockets closes them only after the download has already ended.
    qDeleteAll(held);
}

// The news check fetches the press-release page and the home page. The spotlight becomes entry 0,
// followed by at most nine language-1 headlines. Relative addresses get the server in front, an
// absolute one is kept as it is, and pages without markers still give one empty spotlight entry.
TEST(Loopback, NewsPages) {
    std::string manyHeadlines;
    for (int id = 1; id <= 12; ++id) {
        manyHeadlines += HeadlineLine(id, "Story " + std::to_string(id));
        // Inserted after story 2 with langid 2. The count of 10 entries ending at Story 9 shows it
        // is skipped and does not count towards the nine.
        if (id == 2) manyHeadlines += HeadlineLine(100, "Geschichte", "2");
    }
    // The spotlight block between the two SpotLight markers: the title comes from the font text
    // and the address from the HREF that follows.
    const std::string block = "<!-- SpotLight -->\r\n<font color=\"red\">Crowded towers</font>\r\n";
    struct Case {
        const char* name;
        std::string press, home;
        size_t entries;
        std::string spotlightTitle, spotlightAddress;  // the address after the server
        std::string lastTitle;
    };
    const Case cases[] = {
        {"more than nine headlines", manyHeadlines,
         block + "<a HREF=\"/products/uhp.asp\">more</a>\r\n<!-- End SpotLight -->\r\n", 10, "Crowded towers",
         "/products/uhp.asp", "Story 9"},
        {"absolute spotlight address", HeadlineLine(1, "Only one"),
         block + "<a HREF=\"http://fair.velmar.example/booth.asp\">more</a>\r\n<!-- End SpotLight -->\r\n", 2,
         "Crowded towers", "=http://fair.velmar.example/booth.asp", "Only one"},
        {"pages without markers", "<html><body>Nothing today</body></html>", "<html></html>", 1, "", "=", ""},
    };
    for (const Case& c : cases) {
        LoopbackHome home;
        home.server.Serve("/whatsnew/pressreleases/default.asp", QByteArray::fromStdString(c.press));
        home.server.Serve("/home/default.asp", QByteArray::fromStdString(c.home));
        // A next date in the past, so the check is due and shows the news once; afterwards the
        // next date is 7 days on from the fake clock's day.
        home.store.WriteString(kNewsKey, kNextUpdate, "3/9/2026");
        home.news.NewsCheck();
        EXPECT_EQ(home.newsScript.shown, 1) << c.name;
        const TNewsList& news = home.newsScript.news;
        ASSERT_EQ(news.size(), c.entries) << c.name;
        EXPECT_EQ(news[0].Title, c.spotlightTitle) << c.name;
        // "=x": x as it stands; "=": empty; otherwise the server in front.
        const std::string address = c.spotlightAddress == "=" ? ""
                                    : c.spotlightAddress[0] == '=' ? c.spotlightAddress.substr(1)
                                                                   : home.Url(c.spotlightAddress);
        EXPECT_EQ(news[0].Address, address) << c.name;
        // With the spotlight as the only entry, the last entry is the spotlight itself.
        EXPECT_EQ(news.back().Title, c.entries > 1 ? c.lastTitle : c.spotlightTitle) << c.name;
        if (c.entries > 1) {
            // Relative headline HREFs are resolved against the press-release folder on the server.
            EXPECT_EQ(news[1].Address, home.Url("/whatsnew/pressreleases/viewpressrelease.asp?id=1&langid=1"))
                << c.name;
        }
        EXPECT_EQ(home.Value(kNewsKey, kNextUpdate), "3/17/2026") << c.name;
    }
}

// ---------------------------------------------------------------- the windows

TEST(QuickUpdateWindow, ActionsSelectionAndColours) {
    // Each row is a name, a date and a flag; the flagged row 0 is painted red once the program
    // list is in use.
    App();
    TfrmUpdate w;
    w.SetRows({{"Alpha", "1/1/2025", true}, {"Beta", "3/1/2026", false}, {"Gamma", "", false}});
    w.SetAction(uaPricingDatabase);
    w.show();
    // With the pricing-database action the list and Select All are disabled, and even the flagged
    // row is not red.
    EXPECT_FALSE(w.Programs()->isEnabled());
    EXPECT_FALSE(w.SelectAll()->isEnabled());
    EXPECT_NE(w.RowTextColor(0), QColor(255, 0, 0));  // grey while the list is only for reading

    // Choosing program files enables the list; the current row becomes the selection, so it holds
    // row 0 alone.
    w.ProgramsAction()->click();
    EXPECT_EQ(w.Action(), uaProgramFiles);
    EXPECT_TRUE(w.Programs()->isEnabled());
    EXPECT_EQ(w.RowTextColor(0), QColor(255, 0, 0));
    EXPECT_NE(w.RowTextColor(1), QColor(255, 0, 0));
    EXPECT_EQ(w.SelectedRows(), std::vector<int>{0});  // the first row is current

    w.SelectAll()->click();
    EXPECT_EQ(w.SelectedRows(), (std::vector<int>{0, 1, 2}));
    // Clicking the list unticks "Select All".
    const QRect cell = w.Programs()->visualItemRect(w.Programs()->item(1, 0));
    QTest::mouseClick(w.Programs()->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_FALSE(w.SelectAll()->isChecked());
    EXPECT_EQ(w.SelectedRows(), std::vector<int>{1});

    // Turning the reminder off disables the days box; text set there afterwards is still stored
    // and returned.
    w.RunAgain()->click();
    EXPECT_FALSE(w.RemindAgain());
    EXPECT_FALSE(w.Days()->isEnabled());
    w.SetDaysText("12");
    EXPECT_EQ(w.DaysText(), "12");
}

// Execute runs the window modally, and the zero-delay timer fires inside that loop and presses
// Update Now twice. The callback stands for the update: while it runs, the button is disabled and
// the status is shown. A false result brings both back and keeps the window open; a true one
// closes the window and becomes Execute's result.
TEST(QuickUpdateWindow, UpdateNowClosesTheWindowOnlyWhenTheUpdateRan) {
    App();
    TfrmUpdate w;
    w.SetRows({{"Alpha", "", false}});
    int presses = 0;
    bool controlsHeld = false, statusShown = false, statusGoneBetween = false;
    QTimer::singleShot(0, [&] {
        w.UpdateNowButton()->click();  // answers false: stays open
        statusGoneBetween = !w.Status()->isVisible() && w.UpdateNowButton()->isEnabled();
        w.UpdateNowButton()->click();  // answers true: closes
    });
    const bool ran = w.Execute([&] {
        controlsHeld = !w.UpdateNowButton()->isEnabled();
        statusShown = w.Status()->isVisible();
        return ++presses == 2;
    });
    EXPECT_TRUE(ran);
    EXPECT_EQ(presses, 2);
    EXPECT_TRUE(controlsHeld);
    EXPECT_TRUE(statusShown);
    EXPECT_TRUE(statusGoneBetween);
}

// Entry 0 fills the spotlight label and the other entries fill the headlines memo, one per line.
// The open handler gets the entry index: the memo's second line opens 2, a click below the last
// line opens nothing, and the spotlight opens 0.
TEST(NewsWindow, MemosAndClicks) {
    App();
    TfrmNews w;
    w.SetNews({{"Dishes", "https://s.example/d"}, {"One", "https://s.example/1"}, {"Two", "https://s.example/2"}});
    w.SetDaysText("3");
    std::vector<int> opened;
    w.SetOpenHandler([&](int i) { opened.push_back(i); });
    w.show();
    EXPECT_EQ(w.Spotlight()->text(), "Dishes");
    EXPECT_EQ(w.Headlines()->toPlainText(), "One\nTwo");
    EXPECT_EQ(w.DaysText(), "3");

    // The cursor rectangle at the start of block 1 gives the vertical position of the second
    // headline line.
    const QRect second = w.Headlines()->cursorRect(QTextCursor(w.Headlines()->document()->findBlockByNumber(1)));
    QTest::mouseClick(w.Headlines()->viewport(), Qt::LeftButton, {}, QPoint(20, second.center().y()));
    QTest::mouseClick(w.Headlines()->viewport(), Qt::LeftButton, {}, QPoint(20, second.bottom() + 30));  // below
    QTest::mouseClick(w.Spotlight(), Qt::LeftButton, {}, QPoint(10, 5));
    EXPECT_EQ(opened, (std::vector<int>{2, 0}));

    // Unticking show-again disables the days box.
    w.ShowAgainBox()->click();
    EXPECT_FALSE(w.ShowAgain());
    EXPECT_FALSE(w.Days()->isEnabled());
}

// The questions take the focus while they are open. The activation that follows a question counts
// as a return and asks nothing, unless that return arrived while the checks were still running.
// Windows run through RunOwn suppress checks while they are open, and on the first activation
// after them.
TEST(ActivationWatcher, ChecksRunOnActivationButNotOnReturningFromTheServicesOwnWindows) {
    OnlineHome home("online-watch");
    App();
    QWidget window;
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    TActivationWatcher watcher(&window, home.quickUpdate, home.news);
    home.store.WriteString(kQuickUpdateKey, kNextUpdate, "3/1/2026");  // due: every check asks
    home.store.WriteString(kNewsKey, kNextUpdate, "0");

    // Sends WindowDeactivate straight to the window, as a modal question would cause.
    auto deactivate = [&] {
        QEvent e(QEvent::WindowDeactivate);
        QApplication::sendEvent(&window, &e);
    };
    // Activation goes to the watcher directly, then pending events are processed so queued work
    // has run before the message count is checked.
    auto activate = [&] {
        watcher.WindowActivated();
        QApplication::processEvents();
    };
    // MessageDlg first deactivates the window, like a real modal box taking the focus. With
    // returnSeenWhileOpen set it also activates from inside the question, which is while the
    // checks are still running.
    struct FocusTakingDialogs : TMemoryMessageDialogs {
        std::function<void()> deactivate, activate;
        bool returnSeenWhileOpen = false;
        TModalResult MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons) override {
            deactivate();  // the question takes the focus while it is open
            const TModalResult r = TMemoryMessageDialogs::MessageDlg(text, type, buttons);
            if (returnSeenWhileOpen) activate();
            return r;
        }
    } dialogs;
    dialogs.deactivate = deactivate;
    dialogs.activate = activate;
    // Both services share these dialogs, so every question deactivates the window.
    home.quickUpdate.Ports.Dialogs = &dialogs;
    home.news.Ports.Dialogs = &dialogs;
    // The sequence below depends on the window starting out active.
    ASSERT_TRUE(window.isActiveWindow());

    activate();
    EXPECT_EQ(dialogs.Messages.size(), 1u);  // asked
    activate();                              // back from the question: not again
    EXPECT_EQ(dialogs.Messages.size(), 1u);
    activate();                              // a new activation asks again
    EXPECT_EQ(dialogs.Messages.size(), 2u);
    activate();
    EXPECT_EQ(dialogs.Messages.size(), 2u);

    // The return arrives while the checks still run: the next activation is a new one.
    dialogs.returnSeenWhileOpen = true;
    // The activation from inside the question counts as the return and adds no message, so each
    // outer activation asks again.
    activate();
    EXPECT_EQ(dialogs.Messages.size(), 3u);
    activate();
    EXPECT_EQ(dialogs.Messages.size(), 4u);
    dialogs.returnSeenWhileOpen = false;

    // A window opened by a menu command: no checks while it is open, none on returning from it.
    watcher.RunOwn([&] {
        deactivate();
        activate();
        EXPECT_EQ(dialogs.Messages.size(), 4u);
        deactivate();
    });
    activate();
    EXPECT_EQ(dialogs.Messages.size(), 4u);
    activate();
    EXPECT_EQ(dialogs.Messages.size(), 5u);
}
