/*
 * Exercises windows that need Qt: the startup error window and the about dialog run in this
 * process, while the built program is started as a child process. App creates one offscreen
 * QApplication for the whole test process, and Home writes a catalog plus the HTML page the
 * program needs to start without a message. The child-process tests set the offscreen platform and
 * point ORTELLO_REGISTRY at a file in the home, so settings are read and written there. They check
 * which window opens for a good and a bad catalog, that a second start hands its file over a
 * socket in the runtime directory, and that the first activation fetches due news from a loopback
 * server.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QDeadlineTimer>
#include <QProcess>
#include <QPushButton>
#include <QThread>
#include <QTreeWidget>

#include <filesystem>
#include <fstream>

#include "app/DataModule.h"
#include "app/Startup.h"
#include "app/gui/AboutDialog.h"
#include "app/gui/MessageWindow.h"
#include "online/WebServer.h"
#include "platform/SettingsStore.h"
#include "tests/TestHome.h"
#include "tests/online/gui/LoopbackHttpServer.h"

using namespace ortello;
namespace fs = std::filesystem;

namespace {
// These live at namespace scope because QApplication keeps references to argc and argv for as long
// as it exists.
int argc = 1;
char arg0[] = "gui-test";
char* argv[] = {arg0, nullptr};

// The application is built on the first call and never destroyed, so every test in the process
// shares it.
QApplication& App() {
    static QApplication* app = [] {
        // The platform must be chosen before the QApplication constructor runs, which lets the
        // tests run with no display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

struct Home : TTestHome {
    // A complete home: without its "publication not available" page the program
    // tells the user at start, and that message would take the first activation.
    explicit Home(const std::string& catalog) : TTestHome("gui") {
        Write("data/M_dav.dat", catalog);
        // This is the page whose absence the comment above describes.
        Write("html/ODC.html", "<html><body><p>No publication selected</p></body></html>");
    }
};

// A well-formed catalog with two dishes under [Antennas]/{Dishes}, used wherever the program must
// start normally.
const char* const kGood =
    "PartNo|Desc|USPrice|Cancel\r\nc\r\n[Antennas]\r\n{Dishes}\r\nD1|Dish one|100|135\r\nD2|Dish two|250|337.5\r\n";
}  // namespace

TEST(LoadErrorWindow, HeadingNamesTheApplication) {
    App();
    // The title stays "Message", while the heading puts the application name given here into the
    // fixed text.
    TfrmMessage w("Ortello");
    EXPECT_EQ(w.windowTitle(), "Message");
    EXPECT_EQ(w.Heading(),
              "The following error(s) occured during initialization.  \nOrtello will not able to operate correctly.");
    // Each string becomes one list item, in the given order.
    w.SetLines({"first", "second"});
    EXPECT_EQ(w.List()->count(), 2);
    EXPECT_EQ(w.List()->item(1)->text(), "second");
}

TEST(AboutDialog, RevealWordShowsCredits) {
    TRevealWord w("QUBZ");
    std::string shown;
    // Add returns true only on the character that completes the word. In "XQUQUBAQUBZ" the partial
    // matches QU and QUB are each broken, and only the final Z completes it, so the 11 characters
    // give ten dots and one "!".
    for (QChar c : QString("XQUQUBAQUBZ")) shown += w.Add(c) ? '!' : '.';
    EXPECT_EQ(shown, "..........!");

    App();
    TfrmAbout about;
    about.show();
    auto* ok = about.findChild<QPushButton*>();
    ASSERT_NE(ok, nullptr);
    // Alt key releases sent to the dialog's button spell the same word and open the credits.
    for (Qt::Key k : {Qt::Key_Q, Qt::Key_U, Qt::Key_B, Qt::Key_Z}) {
        QKeyEvent release(QEvent::KeyRelease, k, Qt::AltModifier);
        QApplication::sendEvent(ok, &release);
    }
    EXPECT_TRUE(about.CreditsShown());
    // Each ScrollCredits call moves the credits panel up by one pixel.
    const int y = about.CreditsPanel()->y();
    about.ScrollCredits();
    EXPECT_EQ(about.CreditsPanel()->y(), y - 1);
}

// The good catalog must open the main window. The catalog whose price is "bad" must open the error
// window instead, and the program still exits with 0 under --smoke.
TEST(Program, StartsOnAHomeAndOpensTheRightWindow) {
    struct Case {
        std::string catalog;
        std::string window;
    } cases[] = {
        {kGood, "frmOrtello: Ortello"},
        {"PartNo|Desc|USPrice\r\nc\r\n[A]\r\nX|x|bad\r\n", "frmMessage: Message"},
    };
    for (const Case& c : cases) {
        Home home(c.catalog);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("ORTELLO_REGISTRY", QString::fromStdString((home.dir / "registry.ini").string()));
        p.setProcessEnvironment(env);
        // With --smoke the program prints the object name and title of the window it opened, then
        // exits.
        p.start(ORTELLO_PROGRAM, {"--home", QString::fromStdString(home.dir.string()), "--smoke"});
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0);
        EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).trimmed().toStdString(), c.window);
        // In both cases the start creates the quotes folder in the home.
        EXPECT_TRUE(fs::is_directory(home.dir / "quotes"));
    }
}

TEST(Program, ALaterStartHandsItsFileToTheRunningProgram) {
    Home home(kGood);
    const fs::path runtime = home.dir / "runtime";
    fs::create_directories(runtime);
    // XDG_RUNTIME_DIR points at this owner-only folder, so the running program's socket is created
    // where the test can find it.
    fs::permissions(runtime, fs::perms::owner_all);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.string()));
    env.insert("ORTELLO_REGISTRY", QString::fromStdString((home.dir / "registry.ini").string()));
    const QStringList homeArgs{"--home", QString::fromStdString(home.dir.string())};

    QProcess first;
    first.setProcessEnvironment(env);
    first.start(ORTELLO_PROGRAM, homeArgs);
    ASSERT_TRUE(first.waitForStarted(10000));
    // The first program serves once its window is up.
    auto serving = [&] {
        // Any ".socket" file in the runtime folder counts as the first program serving.
        for (const auto& e : fs::directory_iterator(runtime))
            if (e.path().extension() == ".socket") return true;
        return false;
    };
    // The loop polls up to 300 x 100 ms, which is 30 seconds.
    for (int i = 0; i < 300 && !serving(); ++i) QThread::msleep(100);
    ASSERT_TRUE(serving());

    QProcess second;
    second.setProcessEnvironment(env);
    second.start(ORTELLO_PROGRAM, homeArgs + QStringList{QString::fromStdString(home.Path("quotes/a.otq"))});
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitCode(), 0);
    // The second start ends with 0 while the first keeps running, which shows the file was handed
    // over instead of opening a second program.
    EXPECT_EQ(first.state(), QProcess::Running);
    // The first program never exits on its own, so it is killed.
    first.kill();
    first.waitForFinished(10000);
}

// The program's first activation runs the online reminders: the quick update
// schedule is started without a question, and news that are due are fetched
// from the server the settings name (here the test's own, on the loopback).
TEST(Program, ActivationFetchesDueNewsFromTheConfiguredServer) {
    // The loopback server answers from this process's event loop, which needs the application.
    App();
    Home home(kGood);
    TLoopbackHttpServer server;
    ASSERT_TRUE(server.isListening());
    // rawnews.dat must later hold exactly this page, byte for byte.
    const QByteArray press = "<a HREF=\"viewpressrelease.asp?id=4&langid=1\">Mast kits for coastal sites</a>\r\n";
    server.Serve("/whatsnew/pressreleases/default.asp", press);
    server.Serve("/home/default.asp", "<!-- SpotLight -->\r\n<font color=\"red\">Tower of the month</font>\r\n");
    const std::string registry = home.Path("registry.ini");
    const std::string quickUpdateKey = "HKEY_CURRENT_USER\\Software\\Velmar\\QuickUpdate";
    const std::string newsKey = "HKEY_CURRENT_USER\\Software\\Velmar\\News";
    fs::create_directories(home.dir / "common");
    {
        TSettingsStore store(registry);
        // The web server setting points the program at the loopback server, and the common files
        // path decides where the news file is written.
        store.WriteString(kWebKey, "Server", server.Address().toStdString());
        store.WriteString(kCommonFilesKey, "Path", home.Path("common"));
        // A NextUpdate that has already passed makes the news due on the first activation.
        store.WriteString(newsKey, "NextUpdate", "1/1/2020");
    }

    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("ORTELLO_REGISTRY", QString::fromStdString(registry));
    const fs::path runtime = home.dir / "runtime";
    fs::create_directories(runtime);
    fs::permissions(runtime, fs::perms::owner_all);
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.string()));
    // Proxy variables are removed so requests to the loopback address are not sent through a
    // proxy.
    for (const char* proxy : {"http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY"})
        env.remove(proxy);
    program.setProcessEnvironment(env);
    program.start(ORTELLO_PROGRAM, {"--home", QString::fromStdString(home.dir.string())});
    ASSERT_TRUE(program.waitForStarted(10000));
    // The server answers from this process's event loop.
    QDeadlineTimer deadline(60000);
    // Events are pumped so the server can answer, and the loop stops at two requests, at the
    // deadline, or when the child exits.
    while (server.requests.size() < 2 && !deadline.hasExpired() && program.state() == QProcess::Running) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(10);
    }
    // The news file can appear after the second request is served, so it is awaited separately
    // within the same deadline.
    const fs::path rawNews = home.dir / "common" / "news" / "rawnews.dat";
    while (!fs::exists(rawNews) && !deadline.hasExpired()) QThread::msleep(20);
    EXPECT_EQ(program.state(), QProcess::Running);  // the news window is open
    program.kill();
    program.waitForFinished(10000);

    // The press-release page is requested before the home page.
    EXPECT_EQ(server.requests, QStringList({"/whatsnew/pressreleases/default.asp", "/home/default.asp"}));
    std::ifstream in(rawNews, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), press.toStdString());
    TSettingsStore store(registry);
    std::string value;
    // The quick update schedule was stored without any question being answered.
    EXPECT_TRUE(store.ReadString(quickUpdateKey, "NextUpdate", value));
    EXPECT_TRUE(store.ReadString(quickUpdateKey, "Interval", value));
    // Stored only when the window closes.
    EXPECT_TRUE(store.ReadString(newsKey, "NextUpdate", value));
    // Killing the program closes no window, so the news NextUpdate keeps the value the test wrote.
    EXPECT_EQ(value, "1/1/2020");
}
