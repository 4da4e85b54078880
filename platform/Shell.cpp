/*
 * Checks whether a string is a web address, and holds the process-wide shell port through which
 * files and addresses are handed to the desktop. Until SetShellPort installs another port, Shell()
 * returns one that refuses every request.
 */
#include "platform/Shell.h"

namespace ortello {

bool IsWebAddress(std::string_view url) {
    auto startsNoCase = [&](std::string_view prefix) {
        if (url.size() < prefix.size()) return false;
        for (size_t i = 0; i < prefix.size(); ++i) {
            char c = url[i];
            // Only the address is lower-cased, since every prefix passed in is already lower case.
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
            if (c != prefix[i]) return false;
        }
        return true;
    };
    size_t hostStart;
    if (startsNoCase("http://"))
        hostStart = 7;
    else if (startsNoCase("https://"))
        hostStart = 8;
    else
        return false;
    if (hostStart >= url.size() || url[hostStart] == '/' || url[hostStart] == '?' || url[hostStart] == '#')
        return false;
    for (char c : url)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
    return true;
}

namespace {

class TNoShell : public TShellPort {
public:
    bool OpenFile(const std::string&) override { return false; }
    bool OpenUrl(const std::string&) override { return false; }
};

std::unique_ptr<TShellPort>& Slot() {
    static std::unique_ptr<TShellPort> port = std::make_unique<TNoShell>();
    return port;
}

}  // namespace

TShellPort& Shell() { return *Slot(); }

// A null port falls back to the refusing one, so Shell() always has an object to return.
void SetShellPort(std::unique_ptr<TShellPort> port) { Slot() = port ? std::move(port) : std::make_unique<TNoShell>(); }

}  // namespace ortello
