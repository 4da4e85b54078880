// What quick update and the news share: the services they use, their
// reminder schedules in the settings store, and downloads into local files.
//
// A schedule key holds "NextUpdate" (the date of the next reminder as a short
// date in the regional format, or "0" for never) and "Interval" (days).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "library/SysUtils.h"

namespace ortello {

class TSettingsStore;
class TDownloadPort;
class TMessageDialogPort;
class TShellPort;
class TTimerPort;

// The services a component uses; each one left unset is the process-wide one.
struct TOnlinePorts {
    TSettingsStore* Settings = nullptr;
    TDownloadPort* Downloads = nullptr;
    TMessageDialogPort* Dialogs = nullptr;
    TShellPort* Shell = nullptr;
    TTimerPort* Timer = nullptr;
    std::function<TDateTime()> Clock;  // the current date and time

    TSettingsStore& Store() const;
    TDownloadPort& Download() const;
    TMessageDialogPort& Dialog() const;
    TShellPort& Desktop() const;
    TTimerPort& Timers() const;
    TDateTime Now() const;
};

inline constexpr const char* kNextUpdate = "NextUpdate";
inline constexpr const char* kInterval = "Interval";
inline constexpr const char* kNewInstall = "NewInstall";
inline constexpr const char* kNever = "0";

// "HKEY_CURRENT_USER\Software\Velmar\" + leaf, or with productKey + "\" before the leaf.
std::string ScheduleKey(std::string_view productKey, std::string_view leaf);

// A day count as the days box or "Interval" holds it: a whole number of at most
// five digits, blanks around it allowed.
bool TryDays(std::string_view text, int& days);
// The text the days box starts with: "Interval" when it is a day count, else fallback.
std::string DaysBoxText(const TSettingsStore& store, const std::string& key, int fallback);

// The short date `days` days after now.
std::string ScheduleDate(TDateTime now, int days);

enum TDueState { dsNotDue, dsDue, dsNever, dsNotADate };
// Whether a "NextUpdate" value has come: "0" never does; a date does from its
// first moment on. For a value that is not a date, problem (when given)
// receives the conversion error's message.
TDueState DueState(std::string_view nextUpdate, TDateTime now, std::string* problem = nullptr);

// After the window closed: days from the box text (fallback when it is not a
// day count); "NextUpdate" now + days when remindAgain, else "0"; "Interval" days.
void StoreSchedule(TSettingsStore& store, const std::string& key, TDateTime now, std::string_view daysText,
                   bool remindAgain, int fallback);

// Shows problem as an error unless it is the one shown last time, so a fault
// that stays is reported once; an empty problem forgets the last one.
void ReportOnce(TMessageDialogPort& dialogs, const std::string& problem, std::string& lastReported);

// Creates the key when it is missing.
void EnsureKey(TSettingsStore& store, const std::string& key);

// Fetches url into file. An old file is removed first, and only a complete
// download is written (atomically), so a failed one leaves no file. True on
// success, false when the port gave up without a fault; a fault raises.
bool DownloadToFile(TDownloadPort& port, const std::string& url, const std::string& file, const std::string& what);

}  // namespace ortello
