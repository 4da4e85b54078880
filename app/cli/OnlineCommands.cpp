// The online services: the news pages as the window reads them, and the
// reminder checks of the main window's activation, reported instead of run.
#include <string>

#include "app/cli/CliCommands.h"
#include "library/Json.h"
#include "online/News.h"
#include "online/NewsPage.h"
#include "online/QuickUpdate.h"
#include "online/WebServer.h"
#include "platform/SettingsStore.h"
#include "platform/Shell.h"

namespace ortello::cli {

namespace {

// The positional arguments are the two page files, the press-release page first and then the home
// page; --server may stand anywhere among them.
int NewsParse(Context& ctx) {
    std::vector<std::string> files;
    std::string server;
    for (size_t i = 0; i < ctx.args.size(); ++i) {
        if (ctx.args[i] == "--server") {
            if (i + 1 >= ctx.args.size()) throw Exception("--server needs a web address");
            server = ctx.args[++i];
            // After the address passes the check, any trailing slashes are stripped from it.
            if (!IsWebAddress(server)) throw Exception(Fmt("\"%0s\" is not an http or https address", server));
            while (server.back() == '/') server.pop_back();
        } else {
            files.push_back(ctx.args[i]);
        }
    }
    if (files.size() != 2) throw Exception("news-parse needs the press-release page and the home page");
    // Without --server the address comes from the default settings store.
    if (server.empty()) server = WebServerAddress(TSettingsStore::Default());
    const TNewsList news = BuildNewsList(ReadFileBytes(files[0]), ReadFileBytes(files[1]), server);
    JsonWriter j;
    j.BeginArray();
    for (const TNewsEntry& e : news) {
        j.BeginObject();
        j.Field("title", e.Title);
        j.Field("address", e.Address);
        j.EndObject();
    }
    j.EndArray();
    ctx.out << j.str() << "\n";
    return 0;
}

// "yyyy-mm-dd"
TDateTime ParseIsoDate(const std::string& text) {
    // The length and dash checks come first, so "2024-3-05" is refused even though the scan alone
    // would read it; the trailing %c refuses text after the day, as in "2024-03-5x".
    int y, m, d;
    char tail;
    TDateTime date;
    if (text.size() != 10 || text[4] != '-' || text[7] != '-' ||
        std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3 || !TryEncodeDate(y, m, d, date))
        throw Exception(Fmt("\"%0s\" is not a date as yyyy-mm-dd", text));
    return date;
}

// A value that is not stored is written as JSON null, so it can be told apart from a stored empty
// string.
void WriteStored(JsonWriter& j, const TSettingsStore& store, const std::string& key, const char* name) {
    std::string value;
    j.Key(name);
    if (store.ReadString(key, name, value))
        j.String(value);
    else
        j.Null();
}

int Reminder(Context& ctx) {
    std::string which;
    TDateTime now = Now();
    for (size_t i = 0; i < ctx.args.size(); ++i) {
        if (ctx.args[i] == "--now") {
            if (i + 1 >= ctx.args.size()) throw Exception("--now needs a date as yyyy-mm-dd");
            now = ParseIsoDate(ctx.args[++i]);
        } else if (which.empty()) {
            which = ctx.args[i];
        } else {
            throw Exception("reminder checks one service");
        }
    }
    if (which != "quickupdate" && which != "news") throw Exception("reminder needs quickupdate or news");
    // Only the startup options are applied; the data module itself is not built.
    InitializeModule(ctx.options);

    TSettingsStore& store = TSettingsStore::Default();
    TReminderCheck check;
    std::string key;
    if (which == "quickupdate") {
        TQuickUpdateDlg quickUpdate;
        // The dialog's clock is replaced so the check is judged at --now instead of the current
        // time; the check's result is returned and its action reported rather than carried out.
        quickUpdate.Ports.Clock = [now] { return now; };
        check = quickUpdate.CheckReminder();
        key = quickUpdate.SettingsKey();
    } else {
        TNewsDlg news;
        news.Ports.Clock = [now] { return now; };
        check = news.CheckNews();
        key = news.SettingsKey();
    }
    JsonWriter j;
    j.BeginObject();
    // raAsk and raShow map to their names; any other action reads "none".
    j.Field("action", check.Action == raAsk ? "ask" : check.Action == raShow ? "show" : "none");
    // The stored values are read after the check, so they show the store as the check left it.
    WriteStored(j, store, key, kNextUpdate);
    WriteStored(j, store, key, kInterval);
    if (!check.Problem.empty()) j.Field("problem", check.Problem);
    j.EndObject();
    ctx.out << j.str() << "\n";
    return 0;
}

}  // namespace

std::vector<CommandInfo> OnlineCommands() {
    return {
        {"news-parse", "NEWSFILE SPOTLIGHTFILE [--server URL]", NewsParse},
        {"reminder", "quickupdate|news [--now yyyy-mm-dd]", Reminder},
    };
}

}  // namespace ortello::cli
