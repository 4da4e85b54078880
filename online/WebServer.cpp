/*
 * Builds the web server's address from the settings store and finds download folders under the
 * common-files path. The address is trimmed, replaced by the default unless it is a web address,
 * and stripped of trailing slashes, so appending a path that starts with '/' yields exactly one
 * separator.
 */
#include "online/WebServer.h"

#include <filesystem>

#include "library/DataLocations.h"
#include "library/SysUtils.h"
#include "platform/SettingsStore.h"
#include "platform/Shell.h"

namespace ortello {

std::string WebServerAddress(const TSettingsStore& store) {
    std::string server = Trim(store.ReadString(kWebKey, "Server"));
    if (!IsWebAddress(server)) server = kDefaultWebServer;
    while (!server.empty() && server.back() == '/') server.pop_back();
    return server;
}

std::string WebServerAddress() { return WebServerAddress(TSettingsStore::Default()); }

std::string WebAddress(const TSettingsStore& store, std::string_view path) {
    return WebServerAddress(store) + std::string(path);
}

std::string DownloadFromMessage(const TSettingsStore& store, std::string_view what) {
    return Fmt("Download the %0s from ", what) + WebServerAddress(store);
}

std::string DownloadFromMessage(std::string_view what) { return DownloadFromMessage(TSettingsStore::Default(), what); }

std::string CommonFilesSubfolder(TSettingsStore& store, std::string_view sub) {
    if (!store.KeyExists(kCommonFilesKey)) {
        try {
            store.CreateKey(kCommonFilesKey);
        } catch (const std::exception&) {
            // Settings that cannot be written still have no "Path" to read.
        }
    }
    std::string base = ToNativePath(Trim(store.ReadString(kCommonFilesKey, "Path")));
    if (base.empty()) {
        base = ProgramFolder();
        if (base.empty()) base = ResolveApplicationHome("");
    } else if (base.front() != '/') {
        base = ProgramFolder() + base;
    }
    const std::string folder = IncludeTrailingPathDelimiter(base) + std::string(sub) + "/";
    std::error_code ec;
    // create_directory makes only the last level and reports failure through ec, so when the base
    // folder is missing the path is still returned but nothing is created.
    std::filesystem::create_directory(folder, ec);
    return folder;
}

}  // namespace ortello
