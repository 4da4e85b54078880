// Fetching a web address, and asking whether a network connection is active.
//
// The port only fetches: the caller decides where the bytes go, so every file
// the program keeps is written by the program's one atomic writer. The window
// program installs a port over the network stack with a progress dialog;
// tests and the command-line companion use the in-memory one.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ortello {

class TDownloadPort {
public:
    virtual ~TDownloadPort() = default;
    // True when any network connection is active (also when nothing can tell).
    virtual bool IsConnected() = 0;
    // Fetches url into bytes. True on success; false when the fetch ended
    // without a fault to report (the user cancelled it). A fault (no answer,
    // an error status, a broken transfer) raises an exception whose message
    // says what went wrong. `what` names the download for the user.
    virtual bool Fetch(const std::string& url, const std::string& what, std::string& bytes) = 0;
};

// Answers from a table of addresses; records every request.
class TMemoryDownloadPort : public TDownloadPort {
public:
    enum TOutcome { doContent, doFail, doRaise };
    struct Answer {
        TOutcome Outcome = doContent;
        std::string Body;  // the content, or the message of a raised fault
    };

    bool Connected = true;
    std::map<std::string, Answer> Answers;  // by url; an unknown url raises
    std::vector<std::string> Requests;       // urls, in order

    void Serve(const std::string& url, std::string body) { Answers[url] = {doContent, std::move(body)}; }
    bool IsConnected() override { return Connected; }
    bool Fetch(const std::string& url, const std::string& what, std::string& bytes) override;
};

// The process-wide port: until another is installed, one that has no network
// (not connected; every fetch raises).
TDownloadPort& Downloads();
// Installs a port (null restores the default).
void SetDownloadPort(std::unique_ptr<TDownloadPort> port);

}  // namespace ortello
