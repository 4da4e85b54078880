/*
 * Holds the process-wide wait port returned by Timer(); by default it blocks the calling thread
 * for the interval, and SetTimerPort swaps it, with null restoring the sleeping port.
 */
#include "platform/Timer.h"

#include <chrono>
#include <thread>

namespace ortello {

namespace {

class TSleepTimer : public TTimerPort {
public:
    void Wait(int milliseconds) override {
        // Zero or negative waits return at once.
        if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
};

std::unique_ptr<TTimerPort>& Slot() {
    static std::unique_ptr<TTimerPort> port = std::make_unique<TSleepTimer>();
    return port;
}

}  // namespace

TTimerPort& Timer() { return *Slot(); }

void SetTimerPort(std::unique_ptr<TTimerPort> port) {
    Slot() = port ? std::move(port) : std::make_unique<TSleepTimer>();
}

}  // namespace ortello
