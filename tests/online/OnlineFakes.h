// In-memory stand-ins for the quick update and news windows, and a home whose
// settings store and common-files folder the online services use.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "online/News.h"
#include "online/QuickUpdate.h"
#include "online/WebServer.h"
#include "platform/Downloads.h"
#include "platform/MessageDialogs.h"
#include "platform/SettingsStore.h"
#include "platform/Shell.h"
#include "platform/Timer.h"
#include "tests/TestHome.h"

namespace ortello {

// What the quick update window was given, and what its user does.
struct UpdateScript {
    // The user's choices.
    TUpdateAction action = uaPricingDatabase;
    bool chooseAction = false;  // otherwise the action set by the component stays
    std::vector<int> selected;
    bool remindAgain = true;
    std::string days;           // typed into the days box when not empty
    int presses = 1;            // "&Update Now" presses before giving up with "&Cancel"
    // What the window saw.
    int shown = 0;
    std::vector<TUpdateRow> rows;
    int currentRow = -2;
    TUpdateAction initialAction = uaPricingDatabase;
    std::string initialDays;
    bool closedByUpdate = false;
};

class ScriptedUpdateView : public TQuickUpdateView {
public:
    explicit ScriptedUpdateView(UpdateScript& s) : s_(s) {}
    void SetRows(const std::vector<TUpdateRow>& rows) override { s_.rows = rows; }
    void SetCurrentRow(int row) override { s_.currentRow = row; }
    void SetAction(TUpdateAction action) override { s_.initialAction = action_ = action; }
    void SetDaysText(const std::string& text) override { s_.initialDays = days_ = text; }
    bool Execute(const std::function<bool()>& updateNow) override {
        ++s_.shown;
        if (s_.chooseAction) action_ = s_.action;
        if (!s_.days.empty()) days_ = s_.days;
        for (int i = 0; i < s_.presses; ++i)
            if (updateNow()) return s_.closedByUpdate = true;
        return false;
    }
    TUpdateAction Action() const override { return action_; }
    std::vector<int> SelectedRows() const override { return s_.selected; }
    bool RemindAgain() const override { return s_.remindAgain; }
    std::string DaysText() const override { return days_; }

private:
    UpdateScript& s_;
    TUpdateAction action_ = uaPricingDatabase;
    std::string days_;
};

struct NewsScript {
    std::vector<int> clicks;  // entries the user clicks, in order
    bool showAgain = true;
    std::string days;
    int shown = 0;
    TNewsList news;
    std::string initialDays;
};

class ScriptedNewsView : public TNewsView {
public:
    explicit ScriptedNewsView(NewsScript& s) : s_(s) {}
    void SetNews(const TNewsList& news) override { s_.news = news; }
    void SetDaysText(const std::string& text) override { s_.initialDays = days_ = text; }
    void Execute(const std::function<void(int)>& open) override {
        ++s_.shown;
        for (int i : s_.clicks) open(i);
        if (!s_.days.empty()) days_ = s_.days;
    }
    bool ShowAgain() const override { return s_.showAgain; }
    std::string DaysText() const override { return days_; }

private:
    NewsScript& s_;
    std::string days_;
};

// A home with its own settings store, a common-files folder and in-memory
// services; the clock stands at noon of `today`.
struct OnlineHome : TTestHome {
    TSettingsStore store;
    TMemoryDownloadPort downloads;
    TMemoryMessageDialogs dialogs;
    TMemoryShell shell;
    TMemoryTimer timer;
    TDateTime today = EncodeDate(2026, 3, 10);
    UpdateScript update;
    NewsScript newsScript;
    TQuickUpdateDlg quickUpdate;
    TNewsDlg news;

    explicit OnlineHome(const std::string& tag = "online")
        : TTestHome(tag), store((dir / "registry.ini").string()) {
        std::filesystem::create_directories(dir / "common");
        store.WriteString(kCommonFilesKey, "Path", (dir / "common").string());
        for (TOnlinePorts* p : {&quickUpdate.Ports, &news.Ports}) {
            p->Settings = &store;
            p->Downloads = &downloads;
            p->Dialogs = &dialogs;
            p->Shell = &shell;
            p->Timer = &timer;
            p->Clock = [this] { return today + 0.5; };
        }
        quickUpdate.CreateView = [this] { return std::make_unique<ScriptedUpdateView>(update); };
        news.CreateView = [this] { return std::make_unique<ScriptedNewsView>(newsScript); };
    }

    // A sibling program under Software\Velmar\<key>.
    void Program(const std::string& key, const std::string& caption, const std::string& updateExe,
                 const std::string& updateDate = "") {
        const std::string k = "HKEY_CURRENT_USER\\Software\\Velmar\\" + key;
        store.WriteString(k, "MenuCaption", caption);
        store.WriteString(k, "UpdateExe", updateExe);
        store.WriteString(k, "Path", (dir / "programs" / key).string());
        store.WriteString(k, "ExeName", key + ".exe");
        if (!updateDate.empty()) store.WriteString(k, "UpdateDate", updateDate);
    }
    std::string Value(const std::string& key, const char* name) {
        std::string v;
        return store.ReadString(key, name, v) ? v : "(none)";
    }
    std::string Updates() const { return Path("common/updates/"); }
};

}  // namespace ortello
