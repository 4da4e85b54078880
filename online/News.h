// News headlines: at an interval the press-release page and the home page of
// the manufacturer's site are downloaded into the "news" folder of the common
// files, and the spotlight item and the latest headlines are shown in a small
// window from which a story opens in the web browser.
//
// The schedule lives under "Software\Velmar\News" (or
// "Software\Velmar\<RegistryKey>\News"). Download failures are silent: no
// window, and the schedule stays as it was, so the next activation tries again.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "library/Classes.h"
#include "online/NewsPage.h"
#include "online/OnlineSchedule.h"
#include "online/QuickUpdate.h"

namespace ortello {

inline constexpr const char* kRawNewsFile = "rawnews.dat";
inline constexpr const char* kRawSpotlightFile = "rawsl.dat";

// The "Velmar News Headlines" window as the component drives it.
class TNewsView {
public:
    virtual ~TNewsView() = default;
    // The window keeps its own copy: the spotlight memo shows entry 0's title,
    // the headline memo the titles of the others, one per line.
    virtual void SetNews(const TNewsList& news) = 0;
    virtual void SetDaysText(const std::string& text) = 0;
    // Shows the window modally; a click on the spotlight or a headline calls
    // open with the entry it stands for.
    virtual void Execute(const std::function<void(int entry)>& open) = 0;
    // "Display news headlines again in" is ticked.
    virtual bool ShowAgain() const = 0;
    virtual std::string DaysText() const = 0;
};

class TNewsDlg : public TComponent {
    ORTELLO_CLASS()
public:
    explicit TNewsDlg(TComponent* owner = nullptr);

    const std::string& RegistryKey() const { return registryKey_; }
    void SetRegistryKey(std::string_view v) { registryKey_.assign(v); }
    int UpdateInterval() const { return updateInterval_; }
    void SetUpdateInterval(int v) { updateInterval_ = v; }

    TOnlinePorts Ports;
    // Makes the window; without it ShowNews shows nothing and answers false.
    std::function<std::unique_ptr<TNewsView>()> CreateView;

    std::string SettingsKey() const;

    // The schedule part of the news check: on first use the next date is set;
    // otherwise raShow once the stored date has come. A stored value that is
    // not a date is due as well, with the reason in Problem, so the next
    // showing writes a good one.
    TReminderCheck CheckNews();
    // The check the main window runs when activated, after the quick update
    // reminder: a problem is reported once for the same value; a due showing runs.
    void NewsCheck();

    // Downloads both pages, shows the window and stores the schedule; false,
    // with nothing stored, when a download failed (or there is no window).
    bool ShowNews();

    // The news folder, created when missing (one level).
    std::string NewsFolder();
    // Downloads the two pages into the news folder; true when both arrived.
    bool DownloadPages();
    // The list from the two downloaded files.
    TNewsList ReadNews();
    // Opens entry i of the list in the browser (web addresses only).
    void OpenEntry(const TNewsList& news, int i);

private:
    std::string registryKey_;
    int updateInterval_ = 7;
    std::string reportedProblem_;
};

// The checks the main window runs each time it is activated: the quick update
// reminder, then the news. A check that is still running (its question or
// window is open) is not started again; a fault is reported once.
class TOnlineActivation {
public:
    TOnlineActivation(TQuickUpdateDlg& quickUpdate, TNewsDlg& news) : quickUpdate_(quickUpdate), news_(news) {}
    void Activated();
    bool Running() const { return running_; }

private:
    TQuickUpdateDlg& quickUpdate_;
    TNewsDlg& news_;
    bool running_ = false;
    std::string reportedFault_;
};

}  // namespace ortello
