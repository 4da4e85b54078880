// Shows the quick update and news windows over invented data, for looking at
// them: ortello_online_demo [quickupdate|news] [--settings FILE]
// Downloads are answered from memory; nothing reaches the network.
#include <QApplication>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "library/SysUtils.h"
#include "online/News.h"
#include "online/QuickUpdate.h"
#include "online/WebServer.h"
#include "online/gui/OnlineWindows.h"
#include "online/gui/QtOnlinePorts.h"
#include "platform/Downloads.h"
#include "platform/SettingsStore.h"
#include "platform/Shell.h"
#include "platform/Timer.h"

using namespace ortello;

namespace {

// A press-release fixture whose HREF values appear both quoted and unquoted, with a
// second-language entry for id 311.
const char* const kPressPage =
    "<html><body><table>\r\n"
    "<tr><td><a HREF=\"viewpressrelease.asp?id=311&langid=1\">Harbour authority links six piers with new "
    "microwave backbone</a></td></tr>\r\n"
    "<tr><td><a HREF=\"viewpressrelease.asp?id=311&langid=2\">Hafenbehoerde verbindet sechs Piers</a></td></tr>\r\n"
    "<tr><td><a HREF=viewpressrelease.asp?id=309&langid=1>Low-loss foam cable range extended to 2-1/4 "
    "inch</a></td></tr>\r\n"
    "<tr><td><a HREF=viewpressrelease.asp?id=305&langid=1>Velmar opens distribution centre in Kestrel "
    "Bay</a></td></tr>\r\n"
    "<tr><td><a HREF=viewpressrelease.asp?id=301&langid=1>New connector catalogue with 40 added "
    "interfaces</a></td></tr>\r\n"
    "<tr><td><a HREF=viewpressrelease.asp?id=298&langid=1>Elliptical waveguide kits for the 6 GHz "
    "band</a></td></tr>\r\n"
    "</table></body></html>\r\n";

// A home-page fixture with a spotlight block between comment markers.
const char* const kHomeText =
    "<html><body>\r\n"
    "<!-- SpotLight -->\r\n"
    "<font color=\"red\">Spotlight: ultra high performance dishes for crowded towers</font>\r\n"
    "<a HREF=\"/products/uhp/default.asp\">more</a>\r\n"
    "<!-- End SpotLight -->\r\n"
    "</body></html>\r\n";

// Writes one program's settings under its own key. An empty updateDate leaves UpdateDate unset.
// For example, "CableRun" gets the ExeName "CableRun.exe" and the Path "/opt/velmar/CableRun".
void Program(TSettingsStore& store, const std::string& key, const std::string& caption, const std::string& exe,
             const std::string& updateDate) {
    const std::string k = "HKEY_CURRENT_USER\\Software\\Velmar\\" + key;
    store.WriteString(k, "MenuCaption", caption);
    store.WriteString(k, "UpdateExe", exe);
    store.WriteString(k, "ExeName", key + ".exe");
    store.WriteString(k, "Path", "/opt/velmar/" + key);
    if (!updateDate.empty()) store.WriteString(k, "UpdateDate", updateDate);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::string which = "quickupdate";
    std::string settings = (std::filesystem::temp_directory_path() / "ortello-online-demo.ini").string();
    // "--settings" takes the next argument as the file. Any other argument picks the window, and
    // the last one wins. A trailing "--settings" with no file becomes the window choice.
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--settings" && i + 1 < argc)
            settings = argv[++i];
        else
            which = a;
    }
    // The settings file is deleted first so that every run starts from the same invented data.
    std::filesystem::remove(settings);
    TSettingsStore store(settings);
    const std::string common = (std::filesystem::temp_directory_path() / "ortello-online-demo").string();
    std::filesystem::create_directories(common);
    store.WriteString(kCommonFilesKey, "Path", common);
    // The floor drops the time of day. The programs get last updates 200, 12, 95 and 30 days back,
    // and CableRun gets none.
    const TDateTime today = std::floor(Now());
    Program(store, "SiteDesign", "Site Designer", "sdupdate.exe", DateToStr(today - 200));
    Program(store, "TowerLoad", "Tower Load Planner", "tlupdate.exe", DateToStr(today - 12));
    Program(store, "LinkPlan", "Link Planner", "lpupdate.exe", DateToStr(today - 95));
    Program(store, "CableRun", "Cable Run Calculator", "crupdate.exe", "");
    Program(store, "PartSelect", "Part Selector", "psupdate.exe", DateToStr(today - 30));

    // The Qt ports become the process-wide ones, but both dialogs are given the in-memory ports
    // through their Ports fields below.
    InstallQtOnlinePorts();
    auto memory = std::make_unique<TMemoryDownloadPort>();
    const std::string server = WebServerAddress(store);
    memory->Serve(server + kPressReleasesPage, kPressPage);
    memory->Serve(server + kHomePage, kHomeText);
    // psupdate.exe is not served, so fetching Part Selector's update raises "Not Found". Every
    // served installer body is the two bytes "MZ".
    for (const char* exe : {"pricing.exe", "sdupdate.exe", "tlupdate.exe", "lpupdate.exe", "crupdate.exe"})
        memory->Serve(server + kUpdatesPath + exe, "MZ");
    TMemoryShell shell;
    TMemoryTimer timer;

    TQuickUpdateDlg quickUpdate;
    TNewsDlg news;
    // Both dialogs share one settings store, one memory port, one shell and one timer.
    for (TOnlinePorts* p : {&quickUpdate.Ports, &news.Ports}) {
        p->Settings = &store;
        p->Downloads = memory.get();
        p->Shell = &shell;
        p->Timer = &timer;
    }
    AttachOnlineWindows(quickUpdate, news, nullptr);
    int rc = 0;
    // A zero-delay shot runs the chosen window once app.exec has started the event loop. rc is set
    // inside the lambda before quit.
    QTimer::singleShot(0, [&] {
        if (which == "news")
            rc = news.ShowNews() ? 0 : 1;
        else
            rc = quickUpdate.RunQuickUpdate() ? 0 : 1;
        // The memory shell records the files and addresses instead of opening them, and they are
        // printed here.
        for (const std::string& f : shell.Files) std::printf("open %s\n", f.c_str());
        for (const std::string& u : shell.Urls) std::printf("open %s\n", u.c_str());
        app.quit();
    });
    app.exec();
    return rc;
}
