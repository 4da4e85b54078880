/*
 * Keeps one folder string per TRegistryPaths value in a process-wide table. ReadRegisteredFolders
 * fills it at start-up and the accessor helpers read it. A data file path is built in two steps:
 * first the base folder for a location is resolved, which is the program folder or a registered
 * folder below it or in place of it. Then the relative part is walked one component at a time,
 * taking for each the on-disk spelling that matches ignoring case. ResolveApplicationHome picks
 * the program folder from an option or the environment.
 */
#include "library/DataLocations.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "library/SysUtils.h"
#include "platform/SettingsStore.h"

namespace ortello {

const TTypeInfo* TypeTRegistryPaths() {
    static const TTypeInfo* t = MakeEnumType(
        "TRegistryPaths", {"rpDefaultPath", "rpCommonFiles", "rpSelvane", "rpGuidora", "rpHTML", "rpRavek", "rpPelnor"});
    return t;
}

// Indexed by TRegistryPaths, so the order must follow the enum. Entry 0 has no key because the
// program folder is not read from settings.
const std::array<TRegistryEntry, kRegistryPathCount> kRegistryEntries = {{
    {""},
    {"Software\\Velmar\\Common Files"},
    {"Software\\Velmar\\Selvane"},
    {"Software\\Velmar\\Guidora"},
    {"Software\\Velmar\\HTML"},
    {"Software\\Velmar\\Ravek"},
    {"Software\\Velmar\\Pelnor"},
}};

namespace {
// A function-local static is created on first use, whatever order other files' initializers run
// in.
std::array<std::string, kRegistryPathCount>& Folders() {
    static std::array<std::string, kRegistryPathCount> folders;
    return folders;
}
}  // namespace

const std::string& DataLocation(TRegistryPaths which) {
    static const std::string empty;
    // Out-of-range values get a reference to a shared empty string instead of indexing past the
    // array.
    if (which < 0 || which >= kRegistryPathCount) return empty;
    return Folders()[static_cast<size_t>(which)];
}

void SetDataLocation(TRegistryPaths which, const std::string& folder) {
    if (which >= 0 && which < kRegistryPathCount) Folders()[static_cast<size_t>(which)] = folder;
}

const std::string& ProgramFolder() { return DataLocation(rpDefaultPath); }
std::string BinFolder() { return DataFilePath(rpDefaultPath, "bin", ""); }
std::string QuotesFolder() { return DataFilePath(rpDefaultPath, "quotes", ""); }
std::string ImagesFolder() { return DataLocation(rpHTML) + "images/"; }
std::string SpecsViewer() { return DataLocation(rpSelvane) + "Specs.exe"; }
std::string PatternViewer() { return DataLocation(rpRavek) + "Ravek.exe"; }
std::string CommonFilesFolder() { return DataLocation(rpCommonFiles); }

// ---------------------------------------------------------------- data files

namespace {

namespace fs = std::filesystem;

bool Exists(const std::string& path) {
    std::error_code ec;
    // symlink_status is used rather than status, so a dangling link still counts as present. An
    // empty path is tested as the working folder.
    return fs::exists(fs::symlink_status(path.empty() ? std::string(".") : path, ec));
}

// The spelling of `part` inside `folder` (which ends in '/' or is empty for the
// working folder): exact first, else the first entry equal to it ignoring case.
std::string MatchPart(const std::string& folder, std::string_view part) {
    std::string exact = folder;
    exact += part;
    // '.' and '..' are kept as written, since directory iteration never lists them as entries to
    // match.
    if (part == "." || part == ".." || Exists(exact)) return std::string(part);
    std::error_code ec;
    fs::directory_iterator it(folder.empty() ? std::string(".") : folder, ec), end;
    std::vector<std::string> found;
    for (; !ec && it != end; it.increment(ec)) {
        std::string entry = it->path().filename().string();
        if (SameText(entry, part)) found.push_back(std::move(entry));
    }
    if (found.empty()) return std::string(part);
    // Several case variants, say "DATA" and "data", yield the byte-order smallest ("DATA"), so the
    // choice does not depend on directory listing order.
    return *std::min_element(found.begin(), found.end());
}

}  // namespace

std::string FindPathIgnoringCase(std::string_view base, std::string_view relative) {
    const std::string rel = ToNativePath(relative);
    std::string path;
    size_t i = 0;
    // An absolute relative path ignores base and starts matching at the root.
    if (!rel.empty() && rel[0] == '/') {
        path = "/";
        i = 1;
    } else if (!base.empty()) {
        path = IncludeTrailingPathDelimiter(ToNativePath(base));
    }
    while (i < rel.size()) {
        size_t j = rel.find('/', i);
        if (j == std::string::npos) j = rel.size();
        if (j > i) {
            // path so far is the folder MatchPart lists, so each component is matched inside the
            // spelling already chosen for its parents. Empty components from "//" are skipped.
            path += MatchPart(path, std::string_view(rel).substr(i, j - i));
            if (j < rel.size()) path += '/';
        }
        i = j + 1;
    }
    if (!rel.empty() && rel.back() == '/' && !path.empty() && path.back() != '/') path += '/';
    return path;
}

std::string DataLocationFolder(TRegistryPaths location) {
    const std::string& program = ProgramFolder();
    if (location == rpDefaultPath) return program;
    const std::string& registered = DataLocation(location);
    if (registered.empty()) return program;
    // An absolute registered folder replaces the program folder. A relative one such as "common"
    // becomes the program folder followed by "common/".
    if (registered[0] == '/') return IncludeTrailingPathDelimiter(registered);
    return program + IncludeTrailingPathDelimiter(registered);
}

std::string DataFilePath(TRegistryPaths location, std::string_view folder, std::string_view name) {
    std::string relative = ToNativePath(folder);
    if (!relative.empty() && relative.back() != '/') relative += '/';
    const std::string file = ToNativePath(name);
    // An absolute name discards both the location and the folder.
    if (!file.empty() && file[0] == '/') return FindPathIgnoringCase("", file);
    relative += file;
    // An absolute folder discards the base in the same way.
    if (!relative.empty() && relative[0] == '/') return FindPathIgnoringCase("", relative);
    return FindPathIgnoringCase(DataLocationFolder(location), relative);
}

void ReadRegisteredFolders(TSettingsStore& store, const std::string& programFolder) {
    // Paired with the EndUpdate call after the loop; any keys created inside the loop fall between
    // the two calls.
    store.BeginUpdate();
    // Starts at 1 because index 0 is the program folder, which is set from the argument after the
    // loop rather than read from settings.
    for (int i = 1; i < kRegistryPathCount; ++i) {
        const std::string key = std::string("HKEY_CURRENT_USER\\") + kRegistryEntries[static_cast<size_t>(i)].Key;
        if (!store.KeyExists(key)) store.CreateKey(key);
        std::string folder = ToNativePath(Trim(store.ReadString(key, "Path")));
        if (!folder.empty() && folder.back() != '/') folder += '/';
        SetDataLocation(static_cast<TRegistryPaths>(i), folder);
    }
    try {
        store.EndUpdate();
    } catch (const std::exception&) {
        // Settings that cannot be written are not reported; reading went on.
    }
    // Set last and outside the try, so the program folder is set even when EndUpdate threw.
    SetDataLocation(rpDefaultPath, IncludeTrailingPathDelimiter(programFolder));
}

std::string ResolveApplicationHome(const std::string& homeOption) {
    std::string home = homeOption;
    // An empty variable counts as unset. XDG_DATA_HOME is also skipped when it is not an absolute
    // path.
    if (home.empty())
        if (const char* env = std::getenv("ORTELLO_HOME"); env && *env) home = env;
    if (home.empty()) {
        if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && xdg[0] == '/')
            home = std::string(xdg) + "/ortello";
        else if (const char* h = std::getenv("HOME"); h && *h)
            home = std::string(h) + "/.local/share/ortello";
        else
            home = "/tmp/ortello";
    }
    return IncludeTrailingPathDelimiter(home);
}

}  // namespace ortello
