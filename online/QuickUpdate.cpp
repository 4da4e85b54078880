/*
 * Implements the quick update reminder and window. CheckReminder keeps the schedule, and
 * ReminderCheck asks the user when it is due. RunQuickUpdate fills the view with the programs
 * registered under the base key. On request, UpdateNow downloads either the pricing installer or
 * the chosen programs' installers and opens them. programs_ and rows_ are filled by RunQuickUpdate
 * and read by UpdateNow, UpdatePrograms and FindProgram while the modal view runs.
 */
#include "online/QuickUpdate.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <ctime>

#include "library/MessagePort.h"
#include "online/WebServer.h"
#include "platform/Downloads.h"
#include "platform/MessageDialogs.h"
#include "platform/SettingsStore.h"
#include "platform/Shell.h"
#include "platform/Timer.h"

namespace ortello {

namespace {

// Base key whose subkeys each describe one installed program.
constexpr const char* kVelmarPrograms = "HKEY_CURRENT_USER\\Software\\Velmar";

// The update program is saved under its own name in the update folder; a name
// that would lead out of it is refused.
bool IsPlainFileName(std::string_view name) {
    // Refuses empty names, "." and "..", and any name containing a slash or backslash, so folder +
    // name stays inside the folder.
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string_view::npos;
}

std::string FileDateText(const std::string& path) {
    struct stat st {};
    // A missing, unreadable or non-regular path gives an empty text, which IsUpdateOverdue treats
    // as not overdue.
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    std::tm tmv{};
    const std::time_t t = st.st_mtime;
    if (!localtime_r(&t, &tmv)) return {};
    TDateTime d;
    // Only the local calendar day of the modification time is kept.
    if (!TryEncodeDate(tmv.tm_year + 1900, tmv.tm_mon + 1, tmv.tm_mday, d)) return {};
    return DateToStr(d);
}

}  // namespace

std::string UnableToDownloadMessage(std::string_view what) {
    return "Unable to dowload " + std::string(what) +
           ". Please verify your Internet connection or contact VELMAR for assistance.";
}

std::vector<TUpdateProgram> ReadUpdatePrograms(const TSettingsStore& store) {
    std::vector<TUpdateProgram> programs;
    for (const std::string& sub : store.SubKeyNames(kVelmarPrograms)) {
        TUpdateProgram p;
        // The full key is kept so that UpdatePrograms can write UpdateDate back.
        p.Key = std::string(kVelmarPrograms) + "\\" + sub;
        p.MenuCaption = store.ReadString(p.Key, "MenuCaption");
        p.UpdateExe = store.ReadString(p.Key, "UpdateExe");
        // A subkey without a menu caption or an update program is not offered.
        if (p.MenuCaption.empty() || p.UpdateExe.empty()) continue;
        p.Path = store.ReadString(p.Key, "Path");
        p.ExeName = store.ReadString(p.Key, "ExeName");
        p.UpdateDate = store.ReadString(p.Key, "UpdateDate");
        programs.push_back(std::move(p));
    }
    return programs;
}

std::string LastUpdateText(const TUpdateProgram& program) {
    // A recorded UpdateDate wins; otherwise the modification date of ExeName inside Path is used.
    if (!program.UpdateDate.empty()) return program.UpdateDate;
    if (program.ExeName.empty()) return {};
    return FileDateText(IncludeTrailingPathDelimiter(ToNativePath(Trim(program.Path))) + program.ExeName);
}

bool IsUpdateOverdue(std::string_view lastUpdate, TDateTime now) {
    try {
        // Overdue once kOverdueDays days have passed since that date; an empty or unreadable date
        // is never overdue.
        return StrToDate(lastUpdate) + kOverdueDays <= now;
    } catch (const EConvertError&) {
        return false;
    }
}

// ---------------------------------------------------------------- TQuickUpdateDlg

const TClassInfo& TQuickUpdateDlg::StaticClass() {
    using C = TQuickUpdateDlg;
    static const TClassInfo& info =
        *ClassBuilder<C>("TQuickUpdateDlg", &TComponent::StaticClass())
             .Prop("DefaultProgram", TypeString(), &C::DefaultProgram, &C::SetDefaultProgram)
             .Prop("RegistryKey", TypeString(), &C::RegistryKey, &C::SetRegistryKey)
             .Prop("UpdateInterval", TypeInteger(), &C::UpdateInterval, &C::SetUpdateInterval)
             .Default(30)
             .Prop("DefaultToPricing", TypeBoolean(), &C::DefaultToPricing, &C::SetDefaultToPricing)
             .Default(1)
             .Build();
    return info;
}

TQuickUpdateDlg::TQuickUpdateDlg(TComponent* owner) : TComponent(owner) {}

std::string TQuickUpdateDlg::SettingsKey() const { return ScheduleKey(registryKey_, "QuickUpdate"); }

TReminderCheck TQuickUpdateDlg::CheckReminder() {
    TSettingsStore& store = Ports.Store();
    const std::string key = SettingsKey();
    EnsureKey(store, key);
    const TDateTime now = Ports.Now();
    std::string next;
    // A NewInstall value forces a fresh schedule even when a date exists; deleting it makes this
    // happen only once.
    if (!store.ReadString(key, kNextUpdate, next) || store.ValueExists(key, kNewInstall)) {
        store.BeginUpdate();
        store.WriteString(key, kNextUpdate, ScheduleDate(now, updateInterval_));
        store.WriteString(key, kInterval, IntToStr(updateInterval_));
        store.DeleteValue(key, kNewInstall);
        store.EndUpdate();
        return {};
    }
    TReminderCheck check;
    const TDueState due = DueState(next, now, &check.Problem);
    // A broken date asks as well, so that StoreSchedule after the window can replace it.
    if (due == dsDue || due == dsNotADate) check.Action = raAsk;
    return check;
}

void TQuickUpdateDlg::ReminderCheck() {
    const TReminderCheck check = CheckReminder();
    ReportOnce(Ports.Dialog(), check.Problem, reportedProblem_);
    if (check.Action != raAsk) return;
    TMessageDialogPort& dialogs = Ports.Dialog();
    dialogs.Beep();
    // Only Yes opens the window. Any other answer stores nothing, so the question comes back on
    // the next activation.
    if (dialogs.MessageDlg(kReminderQuestion, mtInformation, Buttons({mbYes, mbNo, mbCancel})) == mrYes) RunQuickUpdate();
}

std::string TQuickUpdateDlg::UpdateFolder() { return CommonFilesSubfolder(Ports.Store(), "updates"); }

bool TQuickUpdateDlg::RunQuickUpdate() {
    std::unique_ptr<TQuickUpdateView> view = CreateView ? CreateView() : nullptr;
    // Without a view factory or a view, nothing runs and nothing is stored.
    if (!view) return false;
    TSettingsStore& store = Ports.Store();
    const std::string key = SettingsKey();
    EnsureKey(store, key);
    view->SetDaysText(DaysBoxText(store, key, updateInterval_));

    const TDateTime now = Ports.Now();
    programs_ = ReadUpdatePrograms(store);
    rows_.clear();
    int current = -1;
    for (const TUpdateProgram& p : programs_) {
        const std::string last = LastUpdateText(p);
        // The first program whose caption equals DefaultProgram is preselected, or -1 when none
        // matches.
        if (current < 0 && p.MenuCaption == defaultProgram_) current = static_cast<int>(rows_.size());
        rows_.push_back({p.MenuCaption, last, IsUpdateOverdue(last, now)});
    }
    view->SetRows(rows_);
    view->SetCurrentRow(current);
    view->SetAction(defaultToPricing_ ? uaPricingDatabase : uaProgramFiles);

    // view lives until this function returns, so the callback's reference holds; a false result
    // from Execute skips storing the schedule.
    if (!view->Execute([this, &view] { return UpdateNow(*view); })) return false;
    StoreSchedule(store, key, Ports.Now(), view->DaysText(), view->RemindAgain(), updateInterval_);
    return true;
}

bool TQuickUpdateDlg::DownloadFile(const std::string& url, const std::string& folder, const std::string& fileName,
                                   const std::string& displayName) {
    TWaitCursor wait;
    try {
        // A refused name goes through the same catch and is reported like a failed download.
        if (!IsPlainFileName(fileName)) throw Exception(Fmt("\"%0s\" is not a file name", fileName));
        // A port that gives up without throwing returns false here with no message.
        return DownloadToFile(Ports.Download(), url, folder + fileName, displayName);
    } catch (const std::exception&) {
        Ports.Dialog().Beep();
        Ports.Dialog().MessageDlg(UnableToDownloadMessage(displayName), mtError, Buttons({mbOK}));
        return false;
    }
}

const TUpdateProgram* TQuickUpdateDlg::FindProgram(std::string_view caption) const {
    for (const TUpdateProgram& p : programs_)
        if (p.MenuCaption == caption) return &p;
    return nullptr;
}

bool TQuickUpdateDlg::UpdateNow(TQuickUpdateView& view) {
    TMessageDialogPort& dialogs = Ports.Dialog();
    const TUpdateAction action = view.Action();
    std::vector<int> rows = view.SelectedRows();
    // Sorted, with duplicates and out-of-range rows removed, so each row is handled once and is a
    // valid rows_ index.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    std::erase_if(rows, [&](int r) { return r < 0 || r >= static_cast<int>(rows_.size()); });

    // Three or more program rows need confirmation; any answer but Yes ends with a cancellation
    // message.
    if (action == uaProgramFiles && rows.size() > 2) {
        dialogs.Beep();
        if (dialogs.MessageDlg(kManyProgramsQuestion, mtWarning, Buttons({mbYes, mbNo, mbCancel})) != mrYes) {
            dialogs.Beep();
            dialogs.MessageDlg(kUpdateCancelled, mtError, Buttons({mbOK}));
            return false;
        }
    }
    // Checked after the confirmation, so the user is asked before hearing that there is no
    // connection.
    if (!Ports.Download().IsConnected()) {
        dialogs.Beep();
        dialogs.MessageDlg(kNoConnection, mtError, Buttons({mbOK}));
        return false;
    }
    if (action == uaProgramFiles) return UpdatePrograms(rows);

    // Pricing database path: one installer is saved into the updates folder, announced, and then
    // opened.
    const std::string folder = UpdateFolder();
    if (!DownloadFile(WebAddress(Ports.Store(), std::string(kUpdatesPath) + kPricingInstaller), folder,
                      kPricingInstaller, kPricingDisplayName))
        return false;
    dialogs.Beep();
    dialogs.MessageDlg(kDownloadComplete, mtInformation, Buttons({mbOK}));
    Ports.Desktop().OpenFile(folder + kPricingInstaller);
    return true;
}

bool TQuickUpdateDlg::UpdatePrograms(const std::vector<int>& rows) {
    TMessageDialogPort& dialogs = Ports.Dialog();
    TSettingsStore& store = Ports.Store();
    const std::string folder = UpdateFolder();
    bool allDownloaded = true;
    for (int r : rows) {
        // Rows map back to programs by caption, so two programs sharing a caption both resolve to
        // the first.
        const TUpdateProgram* p = FindProgram(rows_[static_cast<size_t>(r)].Name);
        // After the first failure the rest are not tried: the connection is suspect.
        if (!p || !allDownloaded) continue;
        allDownloaded = DownloadFile(WebAddress(store, kUpdatesPath + p->UpdateExe), folder, p->UpdateExe,
                                     rows_[static_cast<size_t>(r)].Name);
    }
    dialogs.Beep();
    dialogs.MessageDlg(allDownloaded ? kUpdatesDownloaded : kSomeNotDownloaded, mtInformation, Buttons({mbOK}));

    // Runs for every row that has a program, whatever the downloads gave. The file in the folder
    // is opened when its name is plain, today's date becomes UpdateDate, and a pause of
    // kInstallerPauseMs follows.
    for (int r : rows) {
        const TUpdateProgram* p = FindProgram(rows_[static_cast<size_t>(r)].Name);
        if (!p) continue;
        if (IsPlainFileName(p->UpdateExe)) Ports.Desktop().OpenFile(folder + p->UpdateExe);
        store.WriteString(p->Key, "UpdateDate", DateToStr(std::floor(Ports.Now())));
        Ports.Timers().Wait(kInstallerPauseMs);
    }
    // After a further pause, the pricing installer is fetched and opened too. A failure there is
    // reported by DownloadFile, and the result is still true.
    Ports.Timers().Wait(kInstallerPauseMs);
    if (DownloadFile(WebAddress(store, std::string(kUpdatesPath) + kPricingInstaller), folder, kPricingInstaller,
                     kPricingDisplayName))
        Ports.Desktop().OpenFile(folder + kPricingInstaller);
    return true;
}

}  // namespace ortello
