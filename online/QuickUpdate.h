// Quick update: downloads and starts the newest pricing database installer
// and the update programs of the installed sibling programs, and reminds the
// user at an interval.
//
// The schedule lives under "Software\Velmar\QuickUpdate" (or
// "Software\Velmar\<RegistryKey>\QuickUpdate"). A program takes part when its
// entry under "Software\Velmar" has both a "MenuCaption" and an "UpdateExe";
// its update program is fetched from the server's update folder. Downloads go
// to the "updates" folder of the common files.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "library/Classes.h"
#include "online/OnlineSchedule.h"

namespace ortello {

inline constexpr const char* kReminderQuestion =
    "It appears that you have not updated your pricing database in a while.\r\nRunning the Velmar QuickUpdate "
    "utility will ensure that you have the \r\nlatest pricing information in all of your programs within "
    "minutes.\r\n\r\nWould you like to run QuickUpdate now?";
inline constexpr const char* kManyProgramsQuestion =
    "Updating this many programs at once may take anywhere from several minutes \r\nto an hour depending on the "
    "speed of your Internet connection.  Are \r\nyou sure you want to continue?";
inline constexpr const char* kUpdateCancelled = "Update Cancelled";
inline constexpr const char* kNoConnection =
    "No Active Internet Connection Detected.\rPlease check your connection and try again.";
inline constexpr const char* kDownloadComplete = "Download Complete.\rClick OK to continue with installation";
inline constexpr const char* kUpdatesDownloaded = "Updated files have been downloaded\rClick OK to continue with installation";
inline constexpr const char* kSomeNotDownloaded =
    "Some files were not downloaded\rClick OK to install the files which were successfully downloaded\rand "
    "contact VELMAR for assistance with the others";
// "Unable to dowload <what>. Please verify ..."
std::string UnableToDownloadMessage(std::string_view what);

inline constexpr const char* kPricingDisplayName = "Pricing Database";
// The pause after starting each update program, and once more before the
// pricing installer is fetched.
inline constexpr int kInstallerPauseMs = 10000;
// Rows whose last update is at least this many days old are shown in red.
inline constexpr int kOverdueDays = 90;

// A sibling program that can be updated.
struct TUpdateProgram {
    std::string Key;  // its settings key
    std::string MenuCaption, UpdateExe, Path, ExeName, UpdateDate;
};

// The entries under "Software\Velmar" that take part, in the store's order.
std::vector<TUpdateProgram> ReadUpdatePrograms(const TSettingsStore& store);
// "UpdateDate" when set, else the modification date of Path/ExeName (empty
// when that file is not there).
std::string LastUpdateText(const TUpdateProgram& program);
// The text is a date and now is at least kOverdueDays days after it.
bool IsUpdateOverdue(std::string_view lastUpdate, TDateTime now);

enum TUpdateAction { uaPricingDatabase, uaProgramFiles };

struct TUpdateRow {
    std::string Name, LastUpdate;
    bool Overdue = false;
};

// The "Velmar QuickUpdate" window as the component drives it.
class TQuickUpdateView {
public:
    virtual ~TQuickUpdateView() = default;
    virtual void SetRows(const std::vector<TUpdateRow>& rows) = 0;
    // Makes a row current (and selected); -1 leaves the first row current.
    virtual void SetCurrentRow(int row) = 0;
    virtual void SetAction(TUpdateAction action) = 0;
    virtual void SetDaysText(const std::string& text) = 0;
    // Shows the window modally. "&Update Now" calls updateNow, with the
    // window's controls held still meanwhile; when it answers true the window
    // closes and Execute returns true. "&Cancel" returns false.
    virtual bool Execute(const std::function<bool()>& updateNow) = 0;

    virtual TUpdateAction Action() const = 0;
    // The selected rows, top to bottom.
    virtual std::vector<int> SelectedRows() const = 0;
    // "Run QuickUpdate again in" is ticked.
    virtual bool RemindAgain() const = 0;
    virtual std::string DaysText() const = 0;
};

enum TReminderAction { raNone, raAsk, raShow };

// What a reminder check found.
struct TReminderCheck {
    TReminderAction Action = raNone;
    // Why the stored date could not be read; empty when it could.
    std::string Problem;
};

class TQuickUpdateDlg : public TComponent {
    ORTELLO_CLASS()
public:
    explicit TQuickUpdateDlg(TComponent* owner = nullptr);

    const std::string& DefaultProgram() const { return defaultProgram_; }
    void SetDefaultProgram(std::string_view v) { defaultProgram_.assign(v); }
    const std::string& RegistryKey() const { return registryKey_; }
    void SetRegistryKey(std::string_view v) { registryKey_.assign(v); }
    int UpdateInterval() const { return updateInterval_; }
    void SetUpdateInterval(int v) { updateInterval_ = v; }
    bool DefaultToPricing() const { return defaultToPricing_; }
    void SetDefaultToPricing(bool v) { defaultToPricing_ = v; }

    // The services used; unset ones are the process-wide ports.
    TOnlinePorts Ports;
    // Makes the window; without it RunQuickUpdate shows nothing and answers false.
    std::function<std::unique_ptr<TQuickUpdateView>()> CreateView;

    std::string SettingsKey() const;

    // The schedule part of the reminder: on first use or after an installation
    // ("NewInstall") the next date is set and nothing is asked; otherwise the
    // answer is raAsk once the stored date has come. A stored value that is
    // not a date is due as well, with the reason in Problem, so the next
    // completed update writes a good one.
    TReminderCheck CheckReminder();
    // The check the main window runs when activated: a problem is reported
    // (once for the same value), then the question; "Yes" runs the update.
    void ReminderCheck();

    // Shows the window; true when "&Update Now" ran and the schedule was stored.
    bool RunQuickUpdate();
    // "&Update Now": true when the window is to close.
    bool UpdateNow(TQuickUpdateView& view);

    // The update folder, created when missing (one level).
    std::string UpdateFolder();
    // One download into folder + fileName, with its failure message: false,
    // after telling the user, when the download raised a fault (a file name
    // that would leave the folder is one); false, silently, when it gave up.
    bool DownloadFile(const std::string& url, const std::string& folder, const std::string& fileName,
                      const std::string& displayName);

    // The programs as the window last listed them.
    const std::vector<TUpdateProgram>& Programs() const { return programs_; }

private:
    const TUpdateProgram* FindProgram(std::string_view caption) const;
    bool UpdatePrograms(const std::vector<int>& rows);

    std::string defaultProgram_, registryKey_;
    int updateInterval_ = 30;
    bool defaultToPricing_ = true;
    std::vector<TUpdateProgram> programs_;
    std::vector<TUpdateRow> rows_;
    std::string reportedProblem_;
};

}  // namespace ortello
