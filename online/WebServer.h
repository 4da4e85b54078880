// The manufacturer's web server and the local folders that downloads go to.
//
// The server's address is the value "Server" of "Software\Velmar\Web" in the
// settings store: an http or https address; anything else (or nothing) means
// the default. The paths on the server are fixed.
#pragma once

#include <string>
#include <string_view>

namespace ortello {

class TSettingsStore;

inline constexpr const char* kWebKey = "HKEY_CURRENT_USER\\Software\\Velmar\\Web";
inline constexpr const char* kDefaultWebServer = "https://www.velmar.example";

// Paths on the server.
inline constexpr const char* kUpdatesPath = "/systemplanners/";
inline constexpr const char* kPricingInstaller = "pricing.exe";
inline constexpr const char* kPressReleasesPath = "/whatsnew/pressreleases/";
inline constexpr const char* kPressReleasesPage = "/whatsnew/pressreleases/default.asp";
inline constexpr const char* kHomePage = "/home/default.asp";

// "scheme://host[:port][/path]" without a trailing '/'.
std::string WebServerAddress(const TSettingsStore& store);
std::string WebServerAddress();  // from the process-wide store

// The server address followed by path (which starts with '/').
std::string WebAddress(const TSettingsStore& store, std::string_view path);

// "Download the <what> from <server address>": where to get a missing program.
std::string DownloadFromMessage(std::string_view what);
std::string DownloadFromMessage(const TSettingsStore& store, std::string_view what);

inline constexpr const char* kCommonFilesKey = "HKEY_CURRENT_USER\\Software\\Velmar\\Common Files";

// The folder `sub` ("updates", "news") of the common-files folder (value "Path"
// of "Software\Velmar\Common Files", the key created when missing; without a
// value, the program folder), ending in '/'. Created when missing, one level
// only: a common-files folder that is not there is not made up.
std::string CommonFilesSubfolder(TSettingsStore& store, std::string_view sub);

}  // namespace ortello
