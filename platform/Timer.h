// A one-shot timer: the action runs once, on the interface thread, after the
// interval, unless the timer is stopped or started again first. The window
// program uses a real timer; tests fire the in-memory one by hand.
#pragma once

#include <functional>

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

}  // namespace ortello
