/*
 * Answers fetches for the in-memory port from its table, and keeps the process-wide download port.
 * Until another port is installed, or after a null one is installed, that slot holds a port that
 * reports no connection and raises on every fetch.
 */
#include "platform/Downloads.h"

#include <stdexcept>

namespace ortello {

bool TMemoryDownloadPort::Fetch(const std::string& url, const std::string& what, std::string& bytes) {
    // The address is recorded before the lookup, so unknown addresses also appear in Requests.
    Requests.push_back(url);
    const auto it = Answers.find(url);
    if (it == Answers.end()) throw std::runtime_error("Not Found: " + url);
    switch (it->second.Outcome) {
        case doContent:
            bytes = it->second.Body;
            return true;
        case doFail:
            return false;
        case doRaise:
            break;
    }
    // doRaise leaves the switch and lands here, and the stored Body becomes the exception message.
    throw std::runtime_error(it->second.Body);
}

namespace {

class TNoNetwork : public TDownloadPort {
public:
    bool IsConnected() override { return false; }
    bool Fetch(const std::string& url, const std::string&, std::string&) override {
        throw std::runtime_error("No network access to fetch " + url);
    }
};

std::unique_ptr<TDownloadPort>& Slot() {
    // Created on the first call, so Downloads() always has a port to return.
    static std::unique_ptr<TDownloadPort> port = std::make_unique<TNoNetwork>();
    return port;
}

}  // namespace

TDownloadPort& Downloads() { return *Slot(); }

void SetDownloadPort(std::unique_ptr<TDownloadPort> port) {
    // Replacing the port destroys the one installed before.
    Slot() = port ? std::move(port) : std::make_unique<TNoNetwork>();
}

}  // namespace ortello
