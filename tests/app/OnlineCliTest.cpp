/*
 * Checks two commands of the command-line tool that read outside data. `news-parse` reads a saved
 * news page and a saved spotlight page and prints their links as title and address pairs, joined
 * onto a server taken from --server or from the settings store. `reminder` reports what the
 * activation would do for a service at a given day. The reminder runs share one home and its
 * settings store, so their order matters. Each command must fail with exit code 1 and a message
 * when its arguments or files are bad.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/SettingsStore.h"
#include "tests/app/TestCli.h"

using namespace ortello;

namespace {

struct Home : TTestHome {
    Home() : TTestHome("onlinecli") {}
    int Run(std::vector<std::string> args, std::string& out, std::string& err) const {
        return RunCli(*this, std::move(args), out, err);
    }
    // Writes the raw news page with two links (one with langid=1, one with langid=3) and a
    // spotlight block between marker comments.
    void Pages() const {
        Write("news/rawnews.dat",
              "<ul>\r\n<li><a HREF=\"viewpressrelease.asp?id=7&langid=1\">Pier link \"phase 2\"</a></li>\r\n"
              "<li><a HREF=viewpressrelease.asp?id=7&langid=3>Lien</a></li>\r\n</ul>\r\n");
        Write("news/rawsl.dat",
              "<!-- SpotLight -->\n<font color=\"red\">Crowded towers</font>\n<a HREF=\"/uhp.asp\">more</a>\n"
              "<!-- End SpotLight -->\n");
    }
};

}  // namespace

TEST(OnlineCli, NewsParse) {
    Home home;
    home.Pages();
    std::string out, err;
    ASSERT_EQ(home.Run({"news-parse", home.Path("news/rawnews.dat"), home.Path("news/rawsl.dat"), "--server",
                        "https://press.velmar.example/"},
                       out, err),
              0)
        << err;
    // The spotlight item comes first. Of the two news links only the langid=1 one is printed. Its
    // relative address is placed under whatsnew/pressreleases on the server, and the root-relative
    // spotlight link is placed directly under the server, with no doubled slash.
    EXPECT_EQ(out, R"([
  {
    "title": "Crowded towers",
    "address": "https://press.velmar.example/uhp.asp"
  },
  {
    "title": "Pier link \"phase 2\"",
    "address": "https://press.velmar.example/whatsnew/pressreleases/viewpressrelease.asp?id=7&langid=1"
  }
]
)");
    // Without --server: the one in the settings store.
    TSettingsStore::Default().WriteString("HKCU\\Software\\Velmar\\Web", "Server", "http://10.0.0.5");
    // Without --server the address prefix is read from the Server value of the Web key written
    // just above.
    ASSERT_EQ(home.Run({"news-parse", home.Path("news/rawnews.dat"), home.Path("news/rawsl.dat")}, out, err), 0);
    EXPECT_NE(out.find("\"address\": \"http://10.0.0.5/uhp.asp\""), std::string::npos) << out;

    // The three refusals are a missing spotlight file argument, a spotlight file that does not
    // exist, and a server given with a file scheme.
    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{"news-parse", home.Path("news/rawnews.dat")},
          std::vector<std::string>{"news-parse", home.Path("news/rawnews.dat"), home.Path("news/none.dat")},
          std::vector<std::string>{"news-parse", home.Path("news/rawnews.dat"), home.Path("news/rawsl.dat"),
                                   "--server", "file:///tmp"}}) {
        // On failure the last argument is printed, so the refused case can be told apart.
        EXPECT_EQ(home.Run(bad, out, err), 1) << bad.back();
        EXPECT_FALSE(err.empty()) << bad.back();
    }
}

TEST(OnlineCli, ReminderReportsWhatTheActivationWouldDo) {
    Home home;
    // The answer as the command prints it; interval "null" for none.
    auto answer = [](const std::string& action, const std::string& next, const std::string& interval) {
        // The command prints the interval as a quoted string, or as a bare null when the service
        // has none.
        return "{\n  \"action\": \"" + action + "\",\n  \"NextUpdate\": \"" + next + "\",\n  \"Interval\": " +
               (interval == "null" ? interval : "\"" + interval + "\"") + "\n}\n";
    };
    struct Step {
        std::string service, now;
        std::string json;
    };
    // The steps run in order in one home, so each one sees the next-update value the earlier runs
    // left in the settings store. The quickupdate service keeps a 30-day interval and its
    // next-update day stays fixed. It says none before that day and asks on and after it. The news
    // service has no interval and turns from none to show on its day.
    const Step steps[] = {
        {"quickupdate", "2026-03-10", answer("none", "4/9/2026", "30")},
        {"quickupdate", "2026-04-08", answer("none", "4/9/2026", "30")},
        // A question counts as answered "No": it comes again.
        {"quickupdate", "2026-04-09", answer("ask", "4/9/2026", "30")},
        {"quickupdate", "2026-04-10", answer("ask", "4/9/2026", "30")},
        {"news", "2026-03-10", answer("none", "3/17/2026", "null")},
        {"news", "2026-03-17", answer("show", "3/17/2026", "null")},
    };
    for (const Step& s : steps) {
        std::string out, err;
        // --now fixes the day, so the answers do not depend on the clock.
        ASSERT_EQ(home.Run({"reminder", s.service, "--now", s.now}, out, err), 0) << err;
        EXPECT_EQ(out, s.json) << s.service << " " << s.now;
    }

    // An unreadable stored next-update value must not stop the command.
    TSettingsStore::Default().WriteString("HKCU\\Software\\Velmar\\QuickUpdate", "NextUpdate", "someday");
    std::string out, err;
    ASSERT_EQ(home.Run({"reminder", "quickupdate", "--now", "2026-04-10"}, out, err), 0);
    EXPECT_NE(out.find("\"action\": \"ask\""), std::string::npos) << out;
    // The command still asks and adds a problem field quoting the value it could not read.
    EXPECT_NE(out.find("\"problem\": \"'someday' is not a valid date\""), std::string::npos) << out;

    // The refusals are an unknown service name, a --now given in day/month/year form, and a day
    // that does not exist in its month.
    for (const std::vector<std::string>& bad : {std::vector<std::string>{"reminder", "updates"},
                                                std::vector<std::string>{"reminder", "news", "--now", "10/3/2026"},
                                                std::vector<std::string>{"reminder", "news", "--now", "2026-02-30"}})
        EXPECT_EQ(home.Run(bad, out, err), 1) << bad.back();
}
