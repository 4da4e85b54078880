/*
 * Tests the reminder schedules, the quick update window and its downloads, the news window, the
 * web server setting and activation. Each test uses a fresh OnlineHome whose settings store sits
 * in a test folder and whose downloads, dialogs, shell, timer and clock are in memory. A test
 * seeds the store and the download port, scripts the user's choices through home.update or
 * home.newsScript, and calls one entry point such as CheckReminder, RunQuickUpdate or ShowNews. It
 * then reads back the stored NextUpdate and Interval values, the dialog texts, the requested
 * addresses, the files opened by the shell and the files left in the updates folder. home.Value
 * returns "(none)" for a missing value, so the tables can state absence directly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "library/SysUtils.h"
#include "online/News.h"
#include "online/OnlineSchedule.h"
#include "online/QuickUpdate.h"
#include "online/WebServer.h"
#include "tests/online/OnlineFakes.h"

using namespace ortello;
namespace fs = std::filesystem;

namespace {

// These are the key paths the services use when no product key is set. With SetRegistryKey they
// move under an HKCU path that includes the product key.
const std::string kQuickUpdateKey = "HKEY_CURRENT_USER\\Software\\Velmar\\QuickUpdate";
const std::string kNewsKey = "HKEY_CURRENT_USER\\Software\\Velmar\\News";
// No Server value is stored in these homes, so every download address is built from the default
// server.
const std::string kServer = kDefaultWebServer;

// A value is written only when the optional holds one. An empty optional leaves the value absent,
// while an empty string writes an empty value; for NewInstall that empty value still counts as an
// installation.
void Set(TSettingsStore& store, const std::string& key, const char* name, const std::optional<std::string>& v) {
    if (v) store.WriteString(key, name, *v);
}

}  // namespace

// ---------------------------------------------------------------- schedules

TEST(OnlineSchedule, ReminderChecks) {
    // The clock stands at noon of 3/10/2026; the default interval is 30 days.
    struct Case {
        const char* name;
        std::optional<std::string> next, interval, newInstall;
        TReminderAction action;
        std::string nextAfter, intervalAfter;
        std::string problem;
    };
    // With the clock at noon of 3/10/2026, first use writes that day plus the default 30 days,
    // which is 4/9/2026. A reminder is due when the stored date is on or before today. "0" means
    // never. A value that cannot be parsed is due, keeps its text and carries the reason in
    // Problem.
    const Case cases[] = {
        {"first use writes a date and asks nothing", {}, {}, {}, raNone, "4/9/2026", "30", ""},
        {"an installation resets the schedule", "1/1/2020", "5", "", raNone, "4/9/2026", "30", ""},
        {"due today", "3/10/2026", "30", {}, raAsk, "3/10/2026", "30", ""},
        {"overdue", "12/31/2025", "30", {}, raAsk, "12/31/2025", "30", ""},
        {"not yet", "3/11/2026", "30", {}, raNone, "3/11/2026", "30", ""},
        {"never", "0", "30", {}, raNone, "0", "30", ""},
        {"not a date: due, with the reason", "next week", "30", {}, raAsk, "next week", "30",
         "'next week' is not a valid date"},
    };
    for (const Case& c : cases) {
        OnlineHome home;
        Set(home.store, kQuickUpdateKey, kNextUpdate, c.next);
        Set(home.store, kQuickUpdateKey, kInterval, c.interval);
        Set(home.store, kQuickUpdateKey, kNewInstall, c.newInstall);
        // CheckReminder only decides and writes the store. It shows no dialog, so it never reports
        // the Problem itself; ReminderCheck below is the method that talks to the user.
        const TReminderCheck check = home.quickUpdate.CheckReminder();
        EXPECT_EQ(check.Action, c.action) << c.name;
        EXPECT_EQ(check.Problem, c.problem) << c.name;
        EXPECT_EQ(home.Value(kQuickUpdateKey, kNextUpdate), c.nextAfter) << c.name;
        EXPECT_EQ(home.Value(kQuickUpdateKey, kInterval), c.intervalAfter) << c.name;
        // In every case the NewInstall flag is removed once the check has run, whether or not it
        // was present.
        EXPECT_FALSE(home.store.ValueExists(kQuickUpdateKey, kNewInstall)) << c.name;
        EXPECT_TRUE(home.dialogs.Messages.empty()) << c.name;
    }
}

TEST(OnlineSchedule, NewsChecks) {
    struct Case {
        const char* name;
        std::optional<std::string> next;
        TReminderAction action;
        std::string nextAfter, intervalAfter;
    };
    // The news schedule has a fixed seven-day first interval, so first use writes 3/10 + 7 =
    // 3/17/2026 and never writes Interval. A due or unparseable date gives raShow, with no reason
    // attached.
    const Case cases[] = {
        {"first use writes the date seven days ahead, and no interval", {}, raNone, "3/17/2026", "(none)"},
        {"due today", "3/10/2026", raShow, "3/10/2026", "(none)"},
        {"not yet", "3/11/2026", raNone, "3/11/2026", "(none)"},
        {"never", "0", raNone, "0", "(none)"},
        {"not a date", "soon", raShow, "soon", "(none)"},
    };
    for (const Case& c : cases) {
        OnlineHome home;
        Set(home.store, kNewsKey, kNextUpdate, c.next);
        EXPECT_EQ(home.news.CheckNews().Action, c.action) << c.name;
        EXPECT_EQ(home.Value(kNewsKey, kNextUpdate), c.nextAfter) << c.name;
        EXPECT_EQ(home.Value(kNewsKey, kInterval), c.intervalAfter) << c.name;
        // Checking the news schedule never downloads anything; only showing the news does.
        EXPECT_TRUE(home.downloads.Requests.empty()) << c.name;
    }
}

TEST(OnlineSchedule, ProductKeyGoesIntoTheKeyPath) {
    OnlineHome home;
    home.quickUpdate.SetRegistryKey("Pro");
    home.news.SetRegistryKey("Pro");
    home.quickUpdate.CheckReminder();
    home.news.CheckNews();
    // The product key sits between the company key and the service name, and the default key stays
    // untouched.
    EXPECT_EQ(home.Value("HKCU\\Software\\Velmar\\Pro\\QuickUpdate", kNextUpdate), "4/9/2026");
    EXPECT_EQ(home.Value("HKCU\\Software\\Velmar\\Pro\\News", kNextUpdate), "3/17/2026");
    EXPECT_FALSE(home.store.KeyExists(kQuickUpdateKey));
}

TEST(OnlineSchedule, AValueThatIsNotADateIsReportedOnceAndRewrittenByTheNextUpdate) {
    OnlineHome home;
    home.store.WriteString(kQuickUpdateKey, kNextUpdate, "31.12.");
    // The problem message takes no answer. The window stays unshown after two checks, so the two
    // No answers go to the two reminder questions, and the Yes is left for the third check.
    home.dialogs.Answers = {mrNo, mrNo, mrYes};
    home.quickUpdate.ReminderCheck();
    home.quickUpdate.ReminderCheck();
    // The bad value is reported only on the first check, even though it is still in the store when
    // the second check runs.
    EXPECT_EQ(home.dialogs.Texts(), (std::vector<std::string>{"'31.12.' is not a valid date", kReminderQuestion,
                                                              kReminderQuestion}));
    EXPECT_EQ(home.update.shown, 0);

    // Yes: the window runs; the pricing installer arrives and the schedule is stored.
    home.downloads.Serve(kServer + "/systemplanners/pricing.exe", "MZ");
    // Yes opens the window with the pricing action and one press of Update Now. A successful
    // download stores a new schedule of 3/10 + 30 days, replacing the bad value. After that the
    // fourth check is not yet due and shows nothing.
    home.quickUpdate.ReminderCheck();
    EXPECT_EQ(home.update.shown, 1);
    EXPECT_EQ(home.Value(kQuickUpdateKey, kNextUpdate), "4/9/2026");
    home.dialogs.Messages.clear();
    home.quickUpdate.ReminderCheck();
    EXPECT_TRUE(home.dialogs.Messages.empty());
}

TEST(OnlineSchedule, DaysTextsAndStoring) {
    struct Case {
        const char* name;
        std::string days;
        bool remindAgain;
        std::string next, interval;
    };
    // StoreSchedule trims blanks and accepts only a whole number of days; anything else falls back
    // to the default of 30 for both values. Ticked, the next date is today plus the days, so 3/10
    // + 14 = 3/24. Unticked, it stores "0" but still stores the interval.
    const Case cases[] = {
        {"ticked", "14", true, "3/24/2026", "14"},
        {"blanks around the number", " 5 ", true, "3/15/2026", "5"},
        {"unticked stores never", "14", false, "0", "14"},
        {"a fraction falls back to the default", "2.5", true, "4/9/2026", "30"},
        {"empty falls back to the default", "", true, "4/9/2026", "30"},
        {"letters fall back to the default", "two", false, "0", "30"},
    };
    for (const Case& c : cases) {
        OnlineHome home;
        StoreSchedule(home.store, kQuickUpdateKey, home.today + 0.5, c.days, c.remindAgain, 30);
        EXPECT_EQ(home.Value(kQuickUpdateKey, kNextUpdate), c.next) << c.name;
        EXPECT_EQ(home.Value(kQuickUpdateKey, kInterval), c.interval) << c.name;
    }
}

// ---------------------------------------------------------------- program entries

TEST(QuickUpdate, ProgramEntriesAndTheirLastUpdate) {
    OnlineHome home;
    // ReadUpdatePrograms keeps only programs that have both a menu caption and an update program.
    home.Program("Alpha", "Alpha Planner", "alpha.exe", "1/5/2026");
    home.Program("Beta", "Beta Planner", "", "1/5/2026");  // no update program: not offered
    home.Program("Gamma", "", "gamma.exe");                // no caption: not offered
    home.Program("Delta", "Delta Viewer", "delta.exe");     // date from its executable
    home.Program("Omega", "Omega Tool", "omega.exe");       // executable missing
    home.Write("programs/Delta/Delta.exe", "x");
    const std::vector<TUpdateProgram> programs = ReadUpdatePrograms(home.store);
    ASSERT_EQ(programs.size(), 3u);
    EXPECT_EQ(programs[0].MenuCaption, "Alpha Planner");
    EXPECT_EQ(programs[1].MenuCaption, "Delta Viewer");
    EXPECT_EQ(programs[2].MenuCaption, "Omega Tool");
    EXPECT_EQ(LastUpdateText(programs[0]), "1/5/2026");
    // Without a stored UpdateDate, the date comes from the program's executable, which was written
    // just now. That is why the real Date() is used here and not the home's fixed clock. A missing
    // executable gives an empty text.
    EXPECT_EQ(LastUpdateText(programs[1]), DateToStr(Date()));
    EXPECT_EQ(LastUpdateText(programs[2]), "");
}

TEST(QuickUpdate, RowsAtLeastNinetyDaysOldAreOverdue) {
    const TDateTime now = EncodeDate(2026, 3, 10) + 0.5;
    struct Case {
        const char* text;
        bool overdue;
    };
    // Overdue means at least 90 days before now. From 12/10/2025 to 3/10/2026 is 31 + 31 + 28 = 90
    // days, which is overdue, while 12/11/2025 is 89 days and is not. Empty and unparseable texts
    // are never overdue.
    for (const Case& c : {Case{"12/10/2025", true}, Case{"12/11/2025", false}, Case{"1/1/2020", true},
                          Case{"3/10/2026", false}, Case{"", false}, Case{"yesterday", false}})
        EXPECT_EQ(IsUpdateOverdue(c.text, now), c.overdue) << c.text;
}

TEST(QuickUpdate, TheWindowStartsFromTheSettings) {
    OnlineHome home;
    home.Program("A", "Alpha", "a.exe", "1/1/2025");
    home.Program("B", "Beta", "b.exe", "3/1/2026");
    home.store.WriteString(kQuickUpdateKey, kInterval, "12");
    home.quickUpdate.SetDefaultProgram("Beta");
    home.quickUpdate.SetDefaultToPricing(false);
    // With no presses, Execute returns false, as if the user pressed Cancel, so RunQuickUpdate
    // reports no update.
    home.update.presses = 0;  // Cancel
    EXPECT_FALSE(home.quickUpdate.RunQuickUpdate());
    EXPECT_EQ(home.update.initialDays, "12");
    // The current row is the program whose caption equals the default program; here that is Beta
    // at row 1. SetDefaultToPricing(false) makes the window open on program files.
    EXPECT_EQ(home.update.currentRow, 1);
    EXPECT_EQ(home.update.initialAction, uaProgramFiles);
    ASSERT_EQ(home.update.rows.size(), 2u);
    EXPECT_TRUE(home.update.rows[0].Overdue);
    EXPECT_FALSE(home.update.rows[1].Overdue);
    // Cancel stores nothing.
    EXPECT_EQ(home.Value(kQuickUpdateKey, kNextUpdate), "(none)");

    // An unparseable stored interval is shown as the default of 30. A caption that differs only in
    // case matches no row, so the current row is -1.
    home.store.WriteString(kQuickUpdateKey, kInterval, "x");
    home.quickUpdate.SetDefaultProgram("beta");  // compared exactly
    home.quickUpdate.RunQuickUpdate();
    EXPECT_EQ(home.update.initialDays, "30");
    EXPECT_EQ(home.update.currentRow, -1);
}

// ---------------------------------------------------------------- "&Update Now"

TEST(QuickUpdate, PricingDatabase) {
    OnlineHome home;
    home.downloads.Serve(kServer + "/systemplanners/pricing.exe", "MZ pricing");
    home.update.days = "45";
    // The default action is the pricing database. The installer is saved to common/updates,
    // announced, opened by the shell, and the typed 45 days schedule 3/10 + 45 = 4/24/2026.
    ASSERT_TRUE(home.quickUpdate.RunQuickUpdate());
    EXPECT_EQ(ReadFileBytes(home.Updates() + "pricing.exe"), "MZ pricing");
    EXPECT_EQ(home.dialogs.Texts(), std::vector<std::string>{kDownloadComplete});
    EXPECT_EQ(home.shell.Files, std::vector<std::string>{home.Updates() + "pricing.exe"});
    EXPECT_EQ(home.Value(kQuickUpdateKey, kNextUpdate), "4/24/2026");
    EXPECT_EQ(home.Value(kQuickUpdateKey, kInterval), "45");
}

TEST(QuickUpdate, FailedPricingDownloadsKeepTheWindowOpen) {
    struct Case {
        const char* name;
        TMemoryDownloadPort::TOutcome outcome;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"a fault is reported", TMemoryDownloadPort::doRaise,
         {"Unable to dowload Pricing Database. Please verify your Internet connection or contact VELMAR for "
          "assistance."}},
        {"giving up is silent", TMemoryDownloadPort::doFail, {}},
    };
    // A raised fault shows a message while a plain failure shows none. In both cases Update Now
    // returns false, so the single scripted press ends with the window reporting no update.
    // Nothing is opened, the previous installer file is removed and no schedule is stored.
    for (const Case& c : cases) {
        OnlineHome home;
        home.Write("common/updates/pricing.exe", "old installer");
        home.downloads.Answers[kServer + "/systemplanners/pricing.exe"] = {c.outcome, "connection reset"};
        EXPECT_FALSE(home.quickUpdate.RunQuickUpdate()) << c.name;
        EXPECT_EQ(home.dialogs.Texts(), c.messages) << c.name;
        EXPECT_TRUE(home.shell.Files.empty()) << c.name;
        // The old installer is not left to pass for the new one.
        EXPECT_FALSE(fs::exists(home.Updates() + "pricing.exe")) << c.name;
        EXPECT_EQ(home.Value(kQuickUpdateKey, kNextUpdate), "(none)") << c.name;
    }
}

TEST(QuickUpdate, ConfirmationAndConnection) {
    struct Case {
        const char* name;
        int programs;
        std::vector<TModalResult> answers;
        bool connected;
        std::vector<std::string> messages;
        bool downloaded;
    };
    // Three selected programs draw kManyProgramsQuestion, and No or Cancel ends with
    // kUpdateCancelled. Without a connection, only kNoConnection is shown. Nothing is requested
    // unless the update goes ahead.
    const Case cases[] = {
        {"three programs, declined", 3, {mrNo}, true, {kManyProgramsQuestion, kUpdateCancelled}, false},
        {"three programs, cancelled", 3, {mrCancel}, true, {kManyProgramsQuestion, kUpdateCancelled}, false},
        {"no connection", 2, {}, false, {kNoConnection}, false},
        {"three programs, confirmed", 3, {mrYes}, true, {kManyProgramsQuestion, kUpdatesDownloaded}, true},
    };
    for (const Case& c : cases) {
        OnlineHome home;
        for (int i = 0; i < c.programs; ++i) {
            const std::string n = std::to_string(i);
            home.Program("P" + n, "Program " + n, "p" + n + ".exe");
            home.downloads.Serve(kServer + "/systemplanners/p" + n + ".exe", "MZ");
            home.update.selected.push_back(i);
        }
        home.downloads.Serve(kServer + "/systemplanners/pricing.exe", "MZ");
        home.downloads.Connected = c.connected;
        home.dialogs.Answers.assign(c.answers.begin(), c.answers.end());
        home.update.chooseAction = true;
        home.update.action = uaProgramFiles;
        EXPECT_EQ(home.quickUpdate.RunQuickUpdate(), c.downloaded) << c.name;
        EXPECT_EQ(home.dialogs.Texts(), c.messages) << c.name;
        EXPECT_EQ(home.downloads.Requests.empty(), !c.downloaded) << c.name;
    }
}

TEST(QuickUpdate, ProgramFilesWhenTheSecondDownloadFails) {
    OnlineHome home;
    home.Program("A", "Alpha", "alpha.exe");
    home.Program("B", "Beta", "beta.exe");
    home.Program("C", "Gamma", "gamma.exe");
    home.downloads.Serve(kServer + "/systemplanners/alpha.exe", "MZ alpha");
    home.downloads.Answers[kServer + "/systemplanners/beta.exe"] = {TMemoryDownloadPort::doRaise, "404 Not Found"};
    home.downloads.Serve(kServer + "/systemplanners/gamma.exe", "MZ gamma");
    home.downloads.Serve(kServer + "/systemplanners/pricing.exe", "MZ pricing");
    home.update = {};
    home.update.chooseAction = true;
    home.update.action = uaProgramFiles;
    // Rows are handled top to bottom whatever order the window reports them in, so alpha is
    // requested first. After beta raises, gamma is never requested, but the pricing installer
    // still is. The failure is named with UnableToDownloadMessage and then summed up with
    // kSomeNotDownloaded.
    home.update.selected = {2, 0, 1};  // the window's order does not matter: top to bottom
    home.dialogs.Answers = {mrYes};

    ASSERT_TRUE(home.quickUpdate.RunQuickUpdate());
    EXPECT_EQ(home.downloads.Requests,
              (std::vector<std::string>{kServer + "/systemplanners/alpha.exe", kServer + "/systemplanners/beta.exe",
                                        kServer + "/systemplanners/pricing.exe"}));
    EXPECT_EQ(home.dialogs.Texts(), (std::vector<std::string>{kManyProgramsQuestion, UnableToDownloadMessage("Beta"),
                                                              kSomeNotDownloaded}));
    // Every selected update program is opened and dated, each followed by a pause; then the pricing installer.
    const std::string u = home.Updates();
    EXPECT_EQ(home.shell.Files, (std::vector<std::string>{u + "alpha.exe", u + "beta.exe", u + "gamma.exe",
                                                           u + "pricing.exe"}));
    // Each file the shell opens is followed by a 10000 wait on the timer.
    EXPECT_EQ(home.timer.Waits, (std::vector<int>{10000, 10000, 10000, 10000}));
    for (const char* k : {"A", "B", "C"})
        EXPECT_EQ(home.Value(std::string("HKCU\\Software\\Velmar\\") + k, "UpdateDate"), "3/10/2026") << k;
    EXPECT_TRUE(fs::exists(u + "alpha.exe"));
    EXPECT_FALSE(fs::exists(u + "beta.exe"));
    EXPECT_FALSE(fs::exists(u + "gamma.exe"));
}

TEST(QuickUpdate, AnUpdateProgramNameCannotLeaveTheUpdateFolder) {
    OnlineHome home;
    // The name ../alpha.exe would place the file beside the updates folder in common. The download
    // is served but must not be written there; it counts as a failed download, and the pricing
    // installer is still fetched and opened.
    home.Program("A", "Alpha", "../alpha.exe");
    home.downloads.Serve(kServer + "/systemplanners/../alpha.exe", "MZ");
    home.downloads.Serve(kServer + "/systemplanners/pricing.exe", "MZ");
    home.update.chooseAction = true;
    home.update.action = uaProgramFiles;
    home.update.selected = {0};
    ASSERT_TRUE(home.quickUpdate.RunQuickUpdate());
    EXPECT_FALSE(fs::exists(home.Path("common/alpha.exe")));
    EXPECT_EQ(home.dialogs.Texts(), (std::vector<std::string>{UnableToDownloadMessage("Alpha"), kSomeNotDownloaded}));
    EXPECT_EQ(home.shell.Files, std::vector<std::string>{home.Updates() + "pricing.exe"});
}

// ---------------------------------------------------------------- news

TEST(News, ShowNewsDownloadsParsesShowsAndStores) {
    OnlineHome home;
    // ShowNews fetches the press-release page and the home page, and keeps raw copies under
    // common/news. The days box starts from the stored Interval of 3.
    home.downloads.Serve(kServer + "/whatsnew/pressreleases/default.asp",
                         "<a HREF=viewpressrelease.asp?id=1&langid=1>Harbour link</a>\r\n"
                         "<a HREF=viewpressrelease.asp?id=2&langid=1>Foam cable</a>\r\n");
    home.downloads.Serve(kServer + "/home/default.asp",
                         "<!-- SpotLight -->\n<font color=\"red\">Dishes</font>\n<a HREF=\"/uhp.asp\">x</a>\n"
                         "<!-- End SpotLight -->\n");
    home.store.WriteString(kNewsKey, kInterval, "3");
    // Clicks: the spotlight, the second headline, an entry that does not exist.
    home.newsScript.clicks = {0, 2, 7};
    home.newsScript.days = "10";
    ASSERT_TRUE(home.news.ShowNews());
    EXPECT_EQ(home.newsScript.initialDays, "3");
    ASSERT_EQ(home.newsScript.news.size(), 3u);
    EXPECT_EQ(home.newsScript.news[0], (TNewsEntry{"Dishes", kServer + "/uhp.asp"}));
    EXPECT_EQ(home.shell.Urls, (std::vector<std::string>{
                                   kServer + "/uhp.asp",
                                   kServer + "/whatsnew/pressreleases/viewpressrelease.asp?id=2&langid=1"}));
    // The typed 10 days give 3/10 + 10 = 3/20/2026 and replace the stored interval.
    EXPECT_EQ(home.Value(kNewsKey, kNextUpdate), "3/20/2026");
    EXPECT_EQ(home.Value(kNewsKey, kInterval), "10");
    EXPECT_TRUE(fs::exists(home.Path("common/news/rawnews.dat")));
    EXPECT_TRUE(fs::exists(home.Path("common/news/rawsl.dat")));
}

TEST(News, EitherDownloadFailingShowsNothingAndStoresNothing) {
    for (const char* failing : {"/whatsnew/pressreleases/default.asp", "/home/default.asp"}) {
        OnlineHome home;
        home.downloads.Serve(kServer + "/whatsnew/pressreleases/default.asp", "x");
        home.downloads.Serve(kServer + "/home/default.asp", "y");
        home.downloads.Answers[kServer + failing].Outcome = TMemoryDownloadPort::doRaise;
        // The stored date is already past, so NewsCheck goes on to download. The failing download
        // leaves the schedule as it was, so the news is still due at the next check.
        home.store.WriteString(kNewsKey, kNextUpdate, "3/1/2026");
        home.news.NewsCheck();
        EXPECT_EQ(home.downloads.Requests.size(), 2u) << failing;  // both are always tried
        EXPECT_EQ(home.newsScript.shown, 0) << failing;
        EXPECT_TRUE(home.dialogs.Messages.empty()) << failing;
        EXPECT_EQ(home.Value(kNewsKey, kNextUpdate), "3/1/2026") << failing;
    }
}

TEST(News, OnlyWebAddressesAreOpened) {
    OnlineHome home;
    // Only http or https addresses are opened, with the scheme compared without regard to case.
    // The address must have a host and contain no space; the other schemes, the empty host and the
    // address with a space are dropped.
    const TNewsList news = {{"a", "javascript:alert(1)"}, {"b", "file:///etc/passwd"}, {"c", "HTTPS://x.example/s"},
                            {"d", "http:///nohost"}, {"e", "http://x.example/a b"}};
    for (int i = 0; i < static_cast<int>(news.size()); ++i) home.news.OpenEntry(news, i);
    EXPECT_EQ(home.shell.Urls, std::vector<std::string>{"HTTPS://x.example/s"});
}

TEST(News, UntickingStoresNever) {
    OnlineHome home;
    home.downloads.Serve(kServer + "/whatsnew/pressreleases/default.asp", "");
    home.downloads.Serve(kServer + "/home/default.asp", "");
    home.newsScript.showAgain = false;
    ASSERT_TRUE(home.news.ShowNews());
    // Two empty pages still produce the single spotlight entry. Unticking stores "0", and the
    // untouched days box stores the default interval of 7. After that the news check never fires.
    ASSERT_EQ(home.newsScript.news.size(), 1u);  // an empty spotlight, no headlines
    EXPECT_EQ(home.Value(kNewsKey, kNextUpdate), "0");
    EXPECT_EQ(home.Value(kNewsKey, kInterval), "7");
    EXPECT_EQ(home.news.CheckNews().Action, raNone);
}

// ---------------------------------------------------------------- server, activation

TEST(WebServer, AddressFromTheSettings) {
    struct Case {
        std::optional<std::string> stored;
        std::string address;
    };
    const Case cases[] = {
        {{}, kDefaultWebServer},
        {"https://sales.velmar.example/", "https://sales.velmar.example"},
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
        {"ftp://files.velmar.example", kDefaultWebServer},
        {"www.velmar.example", kDefaultWebServer},
    };
    for (const Case& c : cases) {
        OnlineHome home;
        Set(home.store, kWebKey, "Server", c.stored);
        EXPECT_EQ(WebServerAddress(home.store), c.address) << c.stored.value_or("(none)");
    }
    OnlineHome home;
    home.store.WriteString(kWebKey, "Server", "https://sales.velmar.example");
    // The message names the program and the address that WebServerAddress gives for this store.
    EXPECT_EQ(DownloadFromMessage(home.store, "Ravek Viewer"),
              "Download the Ravek Viewer from https://sales.velmar.example");
}

TEST(OnlineActivation, ChecksRunInOrderAndAFaultIsReportedOnce) {
    {
        OnlineHome home;
        TOnlineActivation activation(home.quickUpdate, home.news);
        // Activation runs the reminder check and then the news check. On first use each one only
        // writes its first date and shows nothing.
        activation.Activated();
        EXPECT_EQ(home.Value(kQuickUpdateKey, kNextUpdate), "4/9/2026");
        EXPECT_EQ(home.Value(kNewsKey, kNextUpdate), "3/17/2026");
        EXPECT_TRUE(home.dialogs.Messages.empty());
    }
    // A settings store that cannot be written: one message, not one per activation.
    OnlineHome home;
    fs::remove(home.Path("registry.ini"));
    // Replacing the settings file with a folder makes every write fail, so each activation hits a
    // fault.
    fs::create_directories(home.Path("registry.ini"));
    TOnlineActivation activation(home.quickUpdate, home.news);
    activation.Activated();
    activation.Activated();
    // The fault is reported on the first activation only. Afterwards Running is false, so the
    // activation does not stay marked as in progress.
    EXPECT_EQ(home.dialogs.Messages.size(), 1u);
    EXPECT_FALSE(activation.Running());
}
