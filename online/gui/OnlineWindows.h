// What the main window needs to offer quick update and the news: the two
// windows given to the components, and the activation checks run at the right
// moments.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include "online/News.h"
#include "online/QuickUpdate.h"

namespace ortello {

// The components show their windows (TfrmUpdate, TfrmNews) as children of parent.
void AttachOnlineWindows(TQuickUpdateDlg& quickUpdate, TNewsDlg& news, QWidget* parent);

// Runs the quick update reminder and the news check each time `window` is
// activated, once the activation has been handled. The activation that
// follows the checks' own questions and windows closing again does not count.
class TActivationWatcher : public QObject {
public:
    TActivationWatcher(QWidget* window, TQuickUpdateDlg& quickUpdate, TNewsDlg& news);
    TOnlineActivation& Checks() { return checks_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Run();

    QPointer<QWidget> window_;
    TOnlineActivation checks_;
    bool skipNext_ = false;
    bool queued_ = false;
};

}  // namespace ortello
