// Time in the window program without stopping its windows.
//
// A one-shot timer: the action runs once, on the interface thread, after the
// interval, unless the timer is stopped or started again first. The window
// program uses a real timer; tests fire the in-memory one by hand.
//
// A wait: returns after a while, the window program painting and handling its
// events meanwhile; tests only record the waits.
#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace ortello {

class TOneShotTimer {
public:
    virtual ~TOneShotTimer() = default;
    // Replaces any pending action.
    virtual void Start(int milliseconds, std::function<void()> action) = 0;
    virtual void Stop() = 0;
    virtual bool Active() const = 0;
};

// Fires only when told to.
class TManualTimer : public TOneShotTimer {
public:
    void Start(int milliseconds, std::function<void()> action) override {
        interval_ = milliseconds;
        action_ = std::move(action);
    }
    void Stop() override { action_ = nullptr; }
    bool Active() const override { return static_cast<bool>(action_); }
    // The interval of the last start.
    int Interval() const { return interval_; }
    // Runs the pending action as the elapsed interval would; false when none was pending.
    bool Fire() {
        if (!action_) return false;
        auto action = std::move(action_);
        action_ = nullptr;
        action();
        return true;
    }

private:
    std::function<void()> action_;
    int interval_ = 0;
};

class TTimerPort {
public:
    virtual ~TTimerPort() = default;
    // Returns after `milliseconds` have passed.
    virtual void Wait(int milliseconds) = 0;
};

class TMemoryTimer : public TTimerPort {
public:
    std::vector<int> Waits;
    void Wait(int milliseconds) override { Waits.push_back(milliseconds); }
};

// The process-wide port: until another is installed, one that sleeps.
TTimerPort& Timer();
// Installs a port (null restores the default).
void SetTimerPort(std::unique_ptr<TTimerPort> port);

}  // namespace ortello
