/*
 * Drives the periodic news headlines and the activation checks. CheckNews reads the schedule, and
 * NewsCheck reports its problem and calls ShowNews when the check is due. ShowNews downloads both
 * pages, builds the list, shows the view and only then stores the next date. TOnlineActivation
 * runs the quick update reminder and then the news check on each activation, refusing re-entry
 * while one is still open.
 */
#include "online/News.h"

#include "library/MessagePort.h"
#include "online/WebServer.h"
#include "platform/Downloads.h"
#include "platform/MessageDialogs.h"
#include "platform/SettingsStore.h"
#include "platform/Shell.h"

namespace ortello {

const TClassInfo& TNewsDlg::StaticClass() {
    using C = TNewsDlg;
    // Built once on first call; the registered default of 7 matches the initial value of
    // updateInterval_.
    static const TClassInfo& info =
        *ClassBuilder<C>("TNewsDlg", &TComponent::StaticClass())
             .Prop("RegistryKey", TypeString(), &C::RegistryKey, &C::SetRegistryKey)
             .Prop("UpdateInterval", TypeInteger(), &C::UpdateInterval, &C::SetUpdateInterval)
             .Default(7)
             .Build();
    return info;
}

TNewsDlg::TNewsDlg(TComponent* owner) : TComponent(owner) {}

std::string TNewsDlg::SettingsKey() const { return ScheduleKey(registryKey_, "News"); }

TReminderCheck TNewsDlg::CheckNews() {
    TSettingsStore& store = Ports.Store();
    const std::string key = SettingsKey();
    EnsureKey(store, key);
    const TDateTime now = Ports.Now();
    std::string next;
    // On first use only the next date is written, interval days from today, and nothing is shown.
    if (!store.ReadString(key, kNextUpdate, next)) {
        store.WriteString(key, kNextUpdate, ScheduleDate(now, updateInterval_));
        return {};
    }
    TReminderCheck check;
    const TDueState due = DueState(next, now, &check.Problem);
    // A broken date also shows, so that StoreSchedule can overwrite it once the window closes.
    if (due == dsDue || due == dsNotADate) check.Action = raShow;
    return check;
}

void TNewsDlg::NewsCheck() {
    const TReminderCheck check = CheckNews();
    // This runs on every call, so an empty problem clears the remembered one and a later return of
    // the same fault is shown again.
    ReportOnce(Ports.Dialog(), check.Problem, reportedProblem_);
    if (check.Action == raShow) ShowNews();
}

std::string TNewsDlg::NewsFolder() { return CommonFilesSubfolder(Ports.Store(), "news"); }

bool TNewsDlg::DownloadPages() {
    const std::string folder = NewsFolder();
    const TSettingsStore& store = Ports.Store();
    // Any exception from one fetch counts as that page failing.
    auto fetch = [&](const char* path, const char* file) {
        try {
            return DownloadToFile(Ports.Download(), WebAddress(store, path), folder + file, "news headlines");
        } catch (const std::exception&) {
            return false;
        }
    };
    TWaitCursor wait;
    // Both are always tried.
    const bool press = fetch(kPressReleasesPage, kRawNewsFile);
    const bool home = fetch(kHomePage, kRawSpotlightFile);
    return press && home;
}

TNewsList TNewsDlg::ReadNews() {
    const std::string folder = NewsFolder();
    return BuildNewsList(ReadFileBytes(folder + kRawNewsFile), ReadFileBytes(folder + kRawSpotlightFile),
                         WebServerAddress(Ports.Store()));
}

void TNewsDlg::OpenEntry(const TNewsList& news, int i) {
    if (i < 0 || i >= static_cast<int>(news.size())) return;
    const std::string& address = news[static_cast<size_t>(i)].Address;
    if (IsWebAddress(address)) Ports.Desktop().OpenUrl(address);
}

bool TNewsDlg::ShowNews() {
    if (!CreateView) return false;
    TSettingsStore& store = Ports.Store();
    const std::string key = SettingsKey();
    EnsureKey(store, key);
    // Read before downloading; a failed download below returns before anything is stored, so the
    // next activation tries again.
    const std::string days = DaysBoxText(store, key, updateInterval_);
    if (!DownloadPages()) return false;
    TNewsList news;
    try {
        news = ReadNews();
    } catch (const std::exception&) {
        return false;  // the files went away after the download: as a failed download
    }
    std::unique_ptr<TNewsView> view = CreateView();
    if (!view) return false;
    view->SetDaysText(days);
    view->SetNews(news);
    // news outlives the modal Execute call, so capturing it by reference holds while entries are
    // clicked.
    view->Execute([this, &news](int i) { OpenEntry(news, i); });
    // Now is taken again after the window closes, and the box text, as the user left it, decides
    // the interval.
    StoreSchedule(store, key, Ports.Now(), view->DaysText(), view->ShowAgain(), updateInterval_);
    return true;
}

// ---------------------------------------------------------------- TOnlineActivation

void TOnlineActivation::Activated() {
    // A second activation while the first still waits in a dialog returns at once.
    if (running_) return;
    running_ = true;
    // Clears running_ on every way out of the function, exceptions included.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{running_};
    std::string fault;
    // One try block: a fault in the reminder check skips the news check for this activation.
    try {
        quickUpdate_.ReminderCheck();
        news_.NewsCheck();
    } catch (const std::exception& e) {
        fault = e.what();
    }
    // An unwritable settings store would otherwise complain at every activation.
    ReportOnce(news_.Ports.Dialog(), fault, reportedFault_);
}

}  // namespace ortello
