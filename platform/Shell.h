// Handing a file or a web address to the desktop, which opens it with the
// program the user chose for it. Nothing goes through a shell command line.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ortello {

class TShellPort {
public:
    virtual ~TShellPort() = default;
    // Opens a local file with its handler; false when it could not be handed over.
    virtual bool OpenFile(const std::string& path) = 0;
    // Opens a web address in the browser; only http and https addresses are
    // handed over (see IsWebAddress).
    virtual bool OpenUrl(const std::string& url) = 0;
};

// "http://host..." or "https://host..." (scheme in any letter case), with a
// host and no blank or control character anywhere.
bool IsWebAddress(std::string_view url);

// Records what would have been opened.
class TMemoryShell : public TShellPort {
public:
    std::vector<std::string> Files, Urls;
    bool OpenFile(const std::string& path) override {
        Files.push_back(path);
        return true;
    }
    bool OpenUrl(const std::string& url) override {
        if (!IsWebAddress(url)) return false;
        Urls.push_back(url);
        return true;
    }
};

// The process-wide port: until another is installed, one that opens nothing.
TShellPort& Shell();
// Installs a port (null restores the default).
void SetShellPort(std::unique_ptr<TShellPort> port);

}  // namespace ortello
