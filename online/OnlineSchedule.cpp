/*
 * Provides the helpers that quick update and the news share: port lookup with process-wide
 * fallbacks, key naming, day and date handling for the NextUpdate and Interval values, once-only
 * error reporting and downloads into files. A check passes the stored NextUpdate to DueState;
 * after the window closes, StoreSchedule writes both values.
 */
#include "online/OnlineSchedule.h"

#include <cmath>
#include <cstdio>

#include "platform/Downloads.h"
#include "platform/MessageDialogs.h"
#include "platform/SettingsStore.h"
#include "platform/Shell.h"
#include "platform/Timer.h"

namespace ortello {

// Each accessor returns the injected service when it is set, and the process-wide one otherwise.
TSettingsStore& TOnlinePorts::Store() const { return Settings ? *Settings : TSettingsStore::Default(); }
TDownloadPort& TOnlinePorts::Download() const { return Downloads ? *Downloads : ortello::Downloads(); }
TMessageDialogPort& TOnlinePorts::Dialog() const { return Dialogs ? *Dialogs : MessageDialogs(); }
TShellPort& TOnlinePorts::Desktop() const { return Shell ? *Shell : ortello::Shell(); }
TTimerPort& TOnlinePorts::Timers() const { return Timer ? *Timer : ortello::Timer(); }
TDateTime TOnlinePorts::Now() const { return Clock ? Clock() : ortello::Now(); }

std::string ScheduleKey(std::string_view productKey, std::string_view leaf) {
    std::string key = "HKEY_CURRENT_USER\\Software\\Velmar\\";
    // An empty product key puts the leaf right under the base key; "Pro" with leaf "News" adds
    // "Pro\News".
    if (!productKey.empty()) key += std::string(productKey) + "\\";
    return key + std::string(leaf);
}

bool TryDays(std::string_view text, int& days) {
    text = TrimView(text);
    // Five digits at most keeps the value at or below 99999, well inside int. A sign or decimal
    // point fails the digit test, so negative counts are refused.
    if (text.empty() || text.size() > 5) return false;
    int v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    days = v;
    return true;
}

std::string DaysBoxText(const TSettingsStore& store, const std::string& key, int fallback) {
    int days;
    return TryDays(store.ReadString(key, kInterval), days) ? IntToStr(days) : IntToStr(fallback);
}

// floor drops the time of day: 7 days after day D at 15:30 is D + 7 at its start.
std::string ScheduleDate(TDateTime now, int days) { return DateToStr(std::floor(now) + days); }

TDueState DueState(std::string_view nextUpdate, TDateTime now, std::string* problem) {
    // Tested before parsing, since "0" must never be read as a date.
    if (nextUpdate == kNever) return dsNever;
    TDateTime next;
    try {
        next = StrToDate(nextUpdate);
    } catch (const EConvertError& e) {
        if (problem) *problem = e.Message();
        return dsNotADate;
    }
    // next is a midnight, so the scheduled day itself is already due.
    return now >= next ? dsDue : dsNotDue;
}

void StoreSchedule(TSettingsStore& store, const std::string& key, TDateTime now, std::string_view daysText,
                   bool remindAgain, int fallback) {
    int days;
    if (!TryDays(daysText, days)) days = fallback;
    // Interval is stored whether or not the reminder is kept, so DaysBoxText offers it next time;
    // BeginUpdate and EndUpdate bracket the two writes.
    store.BeginUpdate();
    store.WriteString(key, kNextUpdate, remindAgain ? ScheduleDate(now, days) : std::string(kNever));
    store.WriteString(key, kInterval, IntToStr(days));
    store.EndUpdate();
}

void ReportOnce(TMessageDialogPort& dialogs, const std::string& problem, std::string& lastReported) {
    // An equal problem, an empty one included, changes nothing; a new empty problem only forgets
    // the last one.
    if (problem == lastReported) return;
    lastReported = problem;
    if (!problem.empty()) dialogs.MessageDlg(problem, mtError, Buttons({mbOK}));
}

void EnsureKey(TSettingsStore& store, const std::string& key) {
    if (!store.KeyExists(key)) store.CreateKey(key);
}

bool DownloadToFile(TDownloadPort& port, const std::string& url, const std::string& file, const std::string& what) {
    // A stale file must never pass for this download.
    if (FileExists(file) && std::remove(file.c_str()) != 0)
        throw EFCreateError(Fmt("Cannot replace \"%0s\"", file));
    std::string bytes;
    // The bytes stay in memory until the fetch has succeeded, so a failed fetch writes no file.
    if (!port.Fetch(url, what, bytes)) return false;
    WriteFileAtomic(file, bytes);
    return true;
}

}  // namespace ortello
