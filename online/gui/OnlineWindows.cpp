/*
 * Wires the quick update and news components to their Qt windows and runs their activation checks.
 * TOnlineServices, a named child of the main window, owns both components and a
 * TActivationWatcher. Menu commands go through RunOwn, which counts as busy while it runs.
 * Activations that come while busy are ignored, as is the first one after a deactivation that
 * happened while busy. Any other activation queues one deferred Run, which calls the checks only
 * if the window is still active and idle.
 */
#include "online/gui/OnlineWindows.h"

#include <QEvent>
#include <QTimer>

#include "online/gui/NewsWindow.h"
#include "online/gui/QuickUpdateWindow.h"

namespace ortello {

void AttachOnlineWindows(TQuickUpdateDlg& quickUpdate, TNewsDlg& news, QWidget* parent) {
    // A QPointer yields null once the window is gone, so a view made later gets no parent instead
    // of a dangling one.
    QPointer<QWidget> owner(parent);
    quickUpdate.CreateView = [owner]() -> std::unique_ptr<TQuickUpdateView> {
        return std::make_unique<TfrmUpdate>(owner.data());
    };
    news.CreateView = [owner]() -> std::unique_ptr<TNewsView> { return std::make_unique<TfrmNews>(owner.data()); };
}

// ---------------------------------------------------------------- activation

TActivationWatcher::TActivationWatcher(QWidget* window, TQuickUpdateDlg& quickUpdate, TNewsDlg& news)
    : QObject(window), window_(window), checks_(quickUpdate, news) {
    window->installEventFilter(this);
}

bool TActivationWatcher::eventFilter(QObject* watched, QEvent* event) {
    // A question or window of the services took the focus; coming back from it is no new activation.
    if (watched == window_ && event->type() == QEvent::WindowDeactivate && Busy()) skipNext_ = true;
    return QObject::eventFilter(watched, event);
}

void TActivationWatcher::WindowActivated() {
    if (Busy()) {
        // Back from one of the services' windows while they still run: that return has been seen.
        skipNext_ = false;
        return;
    }
    if (skipNext_) {
        skipNext_ = false;
        return;
    }
    // Several activations before the timer fires still give one Run.
    if (queued_) return;
    queued_ = true;
    // Questions are not asked from inside the activation itself.
    QTimer::singleShot(0, this, &TActivationWatcher::Run);
}

void TActivationWatcher::RunOwn(const std::function<void()>& command) {
    ++own_;
    // The guard's destructor lowers the count even when the command throws.
    struct Done {
        int& count;
        ~Done() { --count; }
    } done{own_};
    command();
}

void TActivationWatcher::Run() {
    queued_ = false;
    // The state is checked again because the window may have lost focus, closed or turned busy
    // while the call waited.
    if (!window_ || !window_->isActiveWindow() || Busy()) return;
    checks_.Activated();
}

// ---------------------------------------------------------------- services

TOnlineServices::TOnlineServices(QWidget* window) : QObject(window) {
    setObjectName("OnlineServices");
    AttachOnlineWindows(quickUpdate_, news_, window);
    watcher_ = new TActivationWatcher(window, quickUpdate_, news_);
}

TOnlineServices& TOnlineServices::Of(QWidget* window) {
    // Only direct children named "OnlineServices" are searched, and the constructor sets that
    // name, so repeated calls return the same object.
    if (auto* services = window->findChild<TOnlineServices*>("OnlineServices", Qt::FindDirectChildrenOnly))
        return *services;
    return *new TOnlineServices(window);
}

void TOnlineServices::RunQuickUpdate() {
    watcher_->RunOwn([this] { quickUpdate_.RunQuickUpdate(); });
}

void TOnlineServices::ShowNews() {
    watcher_->RunOwn([this] { news_.ShowNews(); });
}

}  // namespace ortello
