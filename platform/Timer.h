// Waiting for a while without stopping the windows: the window program keeps
// painting and handling its events meanwhile; tests only record the waits.
#pragma once

#include <memory>
#include <vector>

namespace ortello {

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
