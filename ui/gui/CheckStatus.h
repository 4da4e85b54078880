// Polls a condition every 50 milliseconds on a second thread; both events run on
// the interface thread, handed over synchronously.
#pragma once

#include <QObject>
#include <QPointer>
#include <QThread>

#include <atomic>
#include <functional>

namespace ortello {

class TCheckStatus;

class TCheckStatusThread : public QThread {
    Q_OBJECT
public:
    explicit TCheckStatusThread(TCheckStatus* owner);
    void Stop() { stop_ = true; }

protected:
    void run() override;

private:
    TCheckStatus* owner_;
    std::atomic<bool> stop_{false};
};

class TCheckStatus : public QObject {
    Q_OBJECT
public:
    explicit TCheckStatus(QObject* parent = nullptr);
    // Asks a running poll to stop and waits for it.
    ~TCheckStatus() override;

    // Starts a poll unless one runs.
    void Start();
    bool Running() const { return thread_ != nullptr; }

    // Set Status to false to keep polling; without a handler the poll ends at once.
    std::function<void(bool& status)> OnGetStatus;
    std::function<void()> OnDone;

private:
    friend class TCheckStatusThread;
    bool Poll();
    void Done();
    TCheckStatusThread* thread_ = nullptr;
    bool stopping_ = false;
};

}  // namespace ortello
