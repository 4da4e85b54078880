/*
 * Keeps a registry-like tree of keys, each holding named string values, in memory, and loads and
 * saves it as an INI-style text file at path_. Key paths are normalised (slashes become
 * backslashes, repeated separators collapse, root abbreviations expand) and stored in keys_ under
 * their upper-cased form, so lookups ignore ASCII letter case while Key::name keeps the spelling
 * first seen. Each method that alters the tree calls Changed once something really changed.
 * Changed rewrites the whole file at once, unless updating_ is positive; then it only sets dirty_,
 * and EndUpdate saves when the count drops back to zero. A process-wide store is built lazily by
 * Default at a path taken from an override, the environment or the home directory.
 */
#include "platform/SettingsStore.h"

#include "platform/FileReplace.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ortello {

namespace {
// Only ASCII letters are folded, and the length never changes, so bytes of UTF-8 sequences compare
// exactly.
std::string Upper(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = char(c - 32);
    return r;
}

// The size test skips building two upper-case copies when the lengths differ; since Upper keeps
// the length, equal lengths are required anyway.
bool Same(std::string_view a, std::string_view b) { return a.size() == b.size() && Upper(a) == Upper(b); }

// Only spaces, tabs and carriage returns are stripped; other whitespace stays part of the text.
std::string TrimBlanks(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
    return std::string(s.substr(b, e - b));
}

// "@" names the default value, stored with an empty name; Save writes the empty name back as "@".
std::string ValueName(std::string_view name) { return name == "@" ? std::string() : std::string(name); }

// Filled by Default and emptied by SetDefaultPath, which makes the next Default build a fresh
// store.
std::unique_ptr<TSettingsStore>& DefaultStore() {
    static std::unique_ptr<TSettingsStore> store;
    return store;
}
// An empty string means no override is set.
std::string& DefaultOverride() {
    static std::string path;
    return path;
}
}  // namespace

// Loading at construction gives a new store the file's contents at once; a missing file leaves it
// empty.
TSettingsStore::TSettingsStore(std::string path) : path_(std::move(path)) { Reload(); }

// Precedence: the override, then ORTELLO_REGISTRY, then XDG_CONFIG_HOME, then HOME, then /tmp; for
// example HOME=/home/u with no XDG value gives /home/u/.config/ortello/registry.ini.
std::string TSettingsStore::DefaultPath() {
    if (!DefaultOverride().empty()) return DefaultOverride();
    if (const char* env = std::getenv("ORTELLO_REGISTRY"); env && *env) return env;
    std::string base;
    // A relative XDG_CONFIG_HOME is ignored, because it must start with '/'.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg && xdg[0] == '/') {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::string(home) + "/.config";
    } else {
        base = "/tmp";
    }
    return base + "/ortello/registry.ini";
}

TSettingsStore& TSettingsStore::Default() {
    auto& store = DefaultStore();
    // The path is recomputed on every call, so a changed override or environment variable replaces
    // the store with one reloaded from the new file.
    if (!store || store->Path() != DefaultPath()) store = std::make_unique<TSettingsStore>(DefaultPath());
    return *store;
}

void TSettingsStore::SetDefaultPath(const std::string& path) {
    DefaultOverride() = path;
    DefaultStore().reset();
}

// Example: "hkcu//Software/App/" becomes "HKEY_CURRENT_USER\Software\App": slashes turn into
// backslashes, the doubled and trailing separators drop, and the root is expanded.
std::string TSettingsStore::NormalizeKey(std::string_view key) {
    std::string k;
    // Collapse separators; no leading or trailing backslash.
    for (char c : key) {
        if (c == '/') c = '\\';
        if (c == '\\' && (k.empty() || k.back() == '\\')) continue;
        k += c;
    }
    while (!k.empty() && k.back() == '\\') k.pop_back();
    // With no backslash, p is npos and the whole key is taken as the root.
    const size_t p = k.find('\\');
    const std::string root = Upper(k.substr(0, p));
    static const std::pair<const char*, const char*> roots[] = {
        {"HKCU", "HKEY_CURRENT_USER"},   {"HKLM", "HKEY_LOCAL_MACHINE"}, {"HKCR", "HKEY_CLASSES_ROOT"},
        {"HKU", "HKEY_USERS"},           {"HKCC", "HKEY_CURRENT_CONFIG"}};
    // Only the first segment is compared, upper-cased; other roots, including full names such as
    // "HKEY_CURRENT_USER", stay as the caller spelled them.
    for (auto& [shortName, longName] : roots)
        if (root == shortName) return std::string(longName) + (p == std::string::npos ? "" : k.substr(p));
    return k;
}

const TSettingsStore::Key* TSettingsStore::Find(std::string_view key) const {
    auto it = keys_.find(Upper(NormalizeKey(key)));
    return it == keys_.end() ? nullptr : &it->second;
}

// The display name is set only on first insertion, so a later spelling that differs in case does
// not rename the key; created lets callers decide whether to save.
TSettingsStore::Key& TSettingsStore::Ensure(std::string_view key, bool& created) {
    const std::string norm = NormalizeKey(key);
    auto [it, inserted] = keys_.try_emplace(Upper(norm));
    if (inserted) it->second.name = norm;
    created = inserted;
    return it->second;
}

bool TSettingsStore::KeyExists(std::string_view key) const { return Find(key) != nullptr; }

// An existing key causes no save.
void TSettingsStore::CreateKey(std::string_view key) {
    bool created;
    Ensure(key, created);
    if (created) Changed();
}

bool TSettingsStore::DeleteKey(std::string_view key) {
    const std::string prefix = Upper(NormalizeKey(key));
    bool any = false;
    for (auto it = keys_.begin(); it != keys_.end();) {
        // Matches the key itself and every descendant; the trailing backslash keeps "A\B" from
        // also deleting its sibling "A\BC". Ancestor keys are left in place.
        if (it->first == prefix || it->first.rfind(prefix + "\\", 0) == 0) {
            it = keys_.erase(it);
            any = true;
        } else {
            ++it;
        }
    }
    if (any) Changed();
    return any;
}

bool TSettingsStore::ValueExists(std::string_view key, std::string_view name) const {
    std::string v;
    // The value is copied only to test for its presence.
    return ReadString(key, name, v);
}

// Scans the key's values linearly, comparing names without case; the first match wins.
bool TSettingsStore::ReadString(std::string_view key, std::string_view name, std::string& value) const {
    const Key* k = Find(key);
    if (!k) return false;
    const std::string n = ValueName(name);
    for (auto& [vn, vv] : k->values)
        if (Same(vn, n)) {
            value = vv;
            return true;
        }
    return false;
}

// The fallback is also returned when the key itself is missing.
std::string TSettingsStore::ReadString(std::string_view key, std::string_view name, std::string_view fallback) const {
    std::string v;
    return ReadString(key, name, v) ? v : std::string(fallback);
}

void TSettingsStore::WriteString(std::string_view key, std::string_view name, std::string_view value) {
    bool created;
    // Writing to a missing key creates it.
    Key& k = Ensure(key, created);
    const std::string n = ValueName(name);
    for (auto& [vn, vv] : k.values)
        if (Same(vn, n)) {
            if (vv == value) {
                if (created) Changed();
                return;
            }
            vv = std::string(value);
            Changed();
            return;
        }
    // A new name goes at the end, so it also comes last in the saved section; an existing name
    // keeps its original spelling.
    k.values.emplace_back(n, std::string(value));
    Changed();
}

bool TSettingsStore::DeleteValue(std::string_view key, std::string_view name) {
    const std::string norm = Upper(NormalizeKey(key));
    auto it = keys_.find(norm);
    // The key stays even after its last value is removed.
    if (it == keys_.end()) return false;
    const std::string n = ValueName(name);
    auto& vals = it->second.values;
    for (auto v = vals.begin(); v != vals.end(); ++v)
        if (Same(v->first, n)) {
            vals.erase(v);
            Changed();
            return true;
        }
    return false;
}

// Names come in stored order and spelling, with the default value as an empty name, not "@".
std::vector<std::string> TSettingsStore::ValueNames(std::string_view key) const {
    std::vector<std::string> names;
    if (const Key* k = Find(key))
        for (auto& [vn, vv] : k->values) names.push_back(vn);
    return names;
}

// Keys are stored flat by full path, so children come from scanning every path with the prefix and
// taking the first segment of the rest; for example, a lone "A\B\C" lists "B" under "A" even
// though "A\B" has no entry. An empty key gives the prefix "\", which no normalised path starts
// with, so no roots are listed.
std::vector<std::string> TSettingsStore::SubKeyNames(std::string_view key) const {
    const std::string prefix = Upper(NormalizeKey(key)) + "\\";
    std::vector<std::string> names;
    for (auto& [upper, k] : keys_) {
        if (upper.rfind(prefix, 0) != 0) continue;
        // Cutting k.name at the upper-cased prefix's length works because Upper never changes the
        // length.
        const std::string rest = k.name.substr(prefix.size());
        const std::string child = rest.substr(0, rest.find('\\'));
        bool seen = false;
        for (auto& n : names) seen = seen || Same(n, child);
        if (!seen && !child.empty()) names.push_back(child);
    }
    return names;
}

void TSettingsStore::Reload() {
    // Clearing first means an unreadable or missing file leaves an empty store.
    keys_.clear();
    std::ifstream in(path_, std::ios::binary);
    if (!in) return;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Key* current = nullptr;
    // Lines end at CR LF, LF or CR alone.
    for (size_t i = 0; i < text.size();) {
        size_t j = text.find_first_of("\r\n", i);
        if (j == std::string::npos) j = text.size();
        const std::string line = text.substr(i, j - i);
        // Skips two characters for CR LF and one otherwise; on the last line j equals the size, so
        // i moves past the end and the loop stops.
        i = j + (text.compare(j, 2, "\r\n") == 0 ? 2 : 1);
        const std::string t = TrimBlanks(line);
        // Blank lines and lines starting with ';' or '#' after trimming are skipped.
        if (t.empty() || t[0] == ';' || t[0] == '#') continue;
        if (t.front() == '[' && t.back() == ']') {
            bool created;
            // The header goes through Ensure, so "[HKCU/Soft]" and "[HKEY_CURRENT_USER\Soft]" fill
            // the same key.
            current = &Ensure(t.substr(1, t.size() - 2), created);
            continue;
        }
        // Assignments before the first header are dropped.
        if (!current) continue;
        const size_t eq = t.find('=');
        if (eq == std::string::npos) continue;
        const std::string name = ValueName(TrimBlanks(t.substr(0, eq)));
        // The value is cut from the untrimmed line after the first '=', so its blanks survive
        // while the name is trimmed: "  a = b " gives name "a" and value " b ".
        std::string value = line.substr(line.find('=') + 1);
        bool replaced = false;
        // A repeated name within a section overwrites the earlier value but keeps its position.
        for (auto& [vn, vv] : current->values)
            if (Same(vn, name)) {
                vv = value;
                replaced = true;
            }
        if (!replaced) current->values.emplace_back(name, value);
    }
}

void TSettingsStore::Save() const {
    std::ostringstream out;
    // Sections come out in map order, sorted by upper-cased path; every key gets a header even
    // without values, followed by a blank line.
    for (auto& [upper, k] : keys_) {
        out << '[' << k.name << "]\n";
        for (auto& [vn, vv] : k.values) {
            // Line breaks cannot be stored in this format.
            std::string v = vv;
            for (char& c : v)
                if (c == '\n' || c == '\r') c = ' ';
            // Values are written verbatim, so leading blanks come back unchanged through Reload.
            out << (vn.empty() ? "@" : vn) << '=' << v << '\n';
        }
        out << '\n';
    }
    const std::string text = out.str();
    std::error_code ec;
    const std::filesystem::path p(path_);
    // The directory error code is not checked here; only a failed write raises.
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
    const TReplaceResult r = ReplaceFileContents(path_, text);
    if (!r.Ok()) throw std::runtime_error("Cannot write settings file \"" + path_ + "\": " + std::strerror(r.error));
}

// Outside an update batch each change rewrites the file; if Save throws, the change stays in
// memory.
void TSettingsStore::Changed() {
    if (updating_ > 0) {
        dirty_ = true;
        return;
    }
    Save();
}

void TSettingsStore::EndUpdate() {
    // Only the outermost EndUpdate saves; dirty_ is cleared before Save, so a Save that throws
    // leaves nothing pending.
    if (--updating_ == 0 && dirty_) {
        dirty_ = false;
        Save();
    }
}

}  // namespace ortello
