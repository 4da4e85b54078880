// What the main window needs to offer quick update and the news: the two
// windows given to the components, and the activation checks run at the right
// moments.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

#include "online/News.h"
#include "online/QuickUpdate.h"

namespace ortello {

// The components show their windows (TfrmUpdate, TfrmNews) as children of parent.
void AttachOnlineWindows(TQuickUpdateDlg& quickUpdate, TNewsDlg& news, QWidget* parent);

// Runs the quick update reminder and the news check when told that `window`
// was activated, once the activation has been handled. The activation that
// follows the checks' own questions and windows closing again does not count,
// nor does the one after a window the services opened for a menu command.
class TActivationWatcher : public QObject {
public:
    TActivationWatcher(QWidget* window, TQuickUpdateDlg& quickUpdate, TNewsDlg& news);
    TOnlineActivation& Checks() { return checks_; }

    // The window became the active one.
    void WindowActivated();
    // Runs one of the services' own commands (its windows take the focus).
    void RunOwn(const std::function<void()>& command);
    bool Busy() const { return own_ > 0 || checks_.Running(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Run();

    QPointer<QWidget> window_;
    TOnlineActivation checks_;
    int own_ = 0;
    bool skipNext_ = false;
    bool queued_ = false;
};

// The online services of one main window: the two components, their windows
// and the activation checks. Made with the window on first use and gone with it.
class TOnlineServices : public QObject {
    Q_OBJECT
public:
    explicit TOnlineServices(QWidget* window);
    static TOnlineServices& Of(QWidget* window);

    TQuickUpdateDlg& QuickUpdate() { return quickUpdate_; }
    TNewsDlg& News() { return news_; }
    TActivationWatcher& Watcher() { return *watcher_; }

    // File › Quick Update... and View Latest News...
    void RunQuickUpdate();
    void ShowNews();

private:
    TQuickUpdateDlg quickUpdate_;
    TNewsDlg news_;
    TActivationWatcher* watcher_;
};

}  // namespace ortello
