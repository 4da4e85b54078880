#include "online/gui/OnlineWindows.h"

#include <QEvent>
#include <QTimer>

#include "online/gui/NewsWindow.h"
#include "online/gui/QuickUpdateWindow.h"

namespace ortello {

void AttachOnlineWindows(TQuickUpdateDlg& quickUpdate, TNewsDlg& news, QWidget* parent) {
    QPointer<QWidget> owner(parent);
    quickUpdate.CreateView = [owner]() -> std::unique_ptr<TQuickUpdateView> {
        return std::make_unique<TfrmUpdate>(owner.data());
    };
    news.CreateView = [owner]() -> std::unique_ptr<TNewsView> { return std::make_unique<TfrmNews>(owner.data()); };
}

TActivationWatcher::TActivationWatcher(QWidget* window, TQuickUpdateDlg& quickUpdate, TNewsDlg& news)
    : QObject(window), window_(window), checks_(quickUpdate, news) {
    window->installEventFilter(this);
}

bool TActivationWatcher::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_) {
        if (event->type() == QEvent::WindowDeactivate && checks_.Running()) {
            // A question or window of the checks took the focus; coming back from it is no new activation.
            skipNext_ = true;
        } else if (event->type() == QEvent::WindowActivate && !checks_.Running()) {
            if (skipNext_) {
                skipNext_ = false;
            } else if (!queued_) {
                queued_ = true;
                QTimer::singleShot(0, this, &TActivationWatcher::Run);
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

void TActivationWatcher::Run() {
    queued_ = false;
    if (!window_ || !window_->isActiveWindow()) return;
    checks_.Activated();
}

}  // namespace ortello
