/*
 * Searches one folder, or a whole folder tree, for entries whose names match a wildcard filter and
 * whose attributes pass an attribute mask, and collects the full paths of the matching files.
 * Execute resets the results and counters, fires BeforeExecute, runs SearchTree or
 * SearchDirectory, then fires AfterExecute. SearchTree only gathers folders breadth-first and
 * hands each one to SearchDirectory, which does the matching, counting and OnFileFound calls. All
 * of them share abort_: when an OnNewPath or OnFileFound handler sets it, the search stops at the
 * next check.
 */
#include "library/FindFile.h"

#include <algorithm>
#include <deque>
#include <set>
#include <utility>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ortello {

// The attribute names are listed in this order for the enum type info, and the static builds it
// once for every caller.
const TTypeInfo* TypeTAttrOption() {
    static const TTypeInfo* t =
        MakeEnumType("TAttrOption", {"ffReadOnly", "ffHidden", "ffSystem", "ffVolumeID", "ffDirectory", "ffArchive"});
    return t;
}

const TTypeInfo* TypeTAttrOptions() {
    static const TTypeInfo* t = MakeSetType("TAttrOptions", TypeTAttrOption());
    return t;
}

namespace {
const TTypeInfo* TypeTNewPathEvent() {
    static const TTypeInfo* t =
        MakeMethodType("TNewPathEvent", "Sender: TObject; NewPath: string; var Abort: Boolean");
    return t;
}
const TTypeInfo* TypeTFileFound() {
    static const TTypeInfo* t = MakeMethodType("TFileFound", "Sender: TObject; Path: string; var Abort: Boolean");
    return t;
}

// The read-only attribute comes from permission bits alone. The owner bits apply when the
// effective user owns the file; otherwise the group bits apply when its group is the effective
// group; otherwise the others bits. Example: mode 0644 on a file owned by another user in another
// group has S_IWOTH clear, so this returns false.
bool UserMayWrite(const struct stat& st) {
    const uid_t uid = ::geteuid();
    if (st.st_uid == uid) return (st.st_mode & S_IWUSR) != 0;
    if (st.st_gid == ::getegid()) return (st.st_mode & S_IWGRP) != 0;
    // Supplementary groups are not consulted: the attribute is a hint, not access control.
    return (st.st_mode & S_IWOTH) != 0;
}

// The names in a folder but "." and "..", in a stable order (readdir has none).
std::vector<std::string> FolderEntries(const std::string& dir) {
    std::vector<std::string> names;
    DIR* d = ::opendir(dir.c_str());
    // A folder that cannot be opened yields no names rather than an error, so the search just
    // passes over it.
    if (!d) return names;
    while (const dirent* e = ::readdir(d)) {
        const std::string_view n(e->d_name);
        if (n == "." || n == "..") continue;
        names.emplace_back(n);
    }
    ::closedir(d);
    // Names that CompareText treats as equal fall back to byte order, so the order is total and
    // the same on every run.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const int c = CompareText(a, b);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

// Only a successful stat of a directory gives an identity. stat follows links, so a link to a
// folder reports the target's device and inode, and SearchTree relies on this to spot the same
// folder reached twice.
bool FolderIdentity(const std::string& path, std::pair<dev_t, ino_t>& id) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    id = {st.st_dev, st.st_ino};
    return true;
}
}  // namespace

// Builds the attribute set from one stat of path. The name is passed separately because hidden
// depends only on its leading dot. ffSystem and ffVolumeID are never set here, and a null
// isDirectory or size is simply not written.
TAttrOptions FileAttributes(const std::string& path, std::string_view name, bool* isDirectory, int64_t* size) {
    struct stat st {};
    // A dangling link still is an entry: fall back to the link itself.
    if (::stat(path.c_str(), &st) != 0 && ::lstat(path.c_str(), &st) != 0) st = {};
    TAttrOptions a = 0;
    const bool dir = S_ISDIR(st.st_mode);
    if (!name.empty() && name[0] == '.') a |= AttrBit(ffHidden);
    // When both stat and lstat fail, the zeroed mode makes every type test false, and the st_mode
    // check keeps such an entry from being marked read-only.
    if (st.st_mode != 0 && !UserMayWrite(st)) a |= AttrBit(ffReadOnly);
    if (dir) a |= AttrBit(ffDirectory);
    if (S_ISREG(st.st_mode)) a |= AttrBit(ffArchive);
    if (isDirectory) *isDirectory = dir;
    if (size) *size = S_ISREG(st.st_mode) ? static_cast<int64_t>(st.st_size) : 0;
    return a;
}

// Matches a DOS-style mask, ignoring case through UpChar: '?' takes any one character and '*'
// takes any run, including an empty one. "*.*" is short-cut to true, so it also accepts names
// without a dot.
bool MatchesFileMask(std::string_view name, std::string_view mask) {
    if (mask == "*.*" || mask == "*") return true;
    // Greedy match with one backtrack point: linear in practice, never exponential.
    size_t n = 0, m = 0, starM = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (m < mask.size() && (mask[m] == '?' || UpChar(mask[m]) == UpChar(name[n]))) {
            ++n;
            ++m;
        } else if (m < mask.size() && mask[m] == '*') {
            starM = m++;
            starN = n;
        } else if (starM != std::string_view::npos) {
            m = starM + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == '*') ++m;
    return m == mask.size();
}

// ---------------------------------------------------------------- TFindFile

const TClassInfo& TFindFile::StaticClass() {
    using C = TFindFile;
    static const TClassInfo& info =
        *ClassBuilder<C>("TFindFile", &TComponent::StaticClass())
             .Prop("Recurse", TypeBoolean(), &C::Recurse, &C::SetRecurse)
             .Default(0)
             .Prop("Directory", TypeString(), &C::Directory, &C::SetDirectory)
             .Prop("Filter", TypeString(), &C::Filter, &C::SetFilter)
             .Prop("Files", TStrings::StaticClass().TypeInfo(), &C::Files, &C::SetFiles)
             .Prop("Attributes", TypeTAttrOptions(), &C::Attributes, &C::SetAttributes)
             .Default(kDefaultFindAttributes)
             .Event("BeforeExecute", TypeTNotifyEvent(), &C::BeforeExecute)
             .Event("AfterExecute", TypeTNotifyEvent(), &C::AfterExecute)
             .Event("OnNewPath", TypeTNewPathEvent(), &C::OnNewPath)
             .Event("OnFileFound", TypeTFileFound(), &C::OnFileFound)
             .Build();
    return info;
}

TFindFile::TFindFile(TComponent* owner) : TComponent(owner), files_(std::make_unique<TStringList>()) {}

TFindFile::~TFindFile() = default;

// Copies the given list's contents rather than keeping the pointer. Passing the owned list itself
// does nothing, and null empties it.
void TFindFile::SetFiles(TStrings* v) {
    if (v && v != files_.get())
        files_->Assign(v);
    else if (!v)
        files_->Clear();
}

// Every run starts from empty results, so runs never mix. An empty Directory still fires both
// events but searches nothing.
void TFindFile::Execute() {
    abort_ = false;
    files_->Clear();
    totalSize_ = 0;
    dirCount_ = 0;
    fileCount_ = 0;
    if (BeforeExecute) BeforeExecute(this);
    if (!directory_.empty()) {
        const std::string dir = IncludeTrailingPathDelimiter(ToNativePath(directory_));
        if (recurse_)
            SearchTree(dir);
        else
            SearchDirectory(dir);
    }
    if (AfterExecute) AfterExecute(this);
}

// OnNewPath may abort before any entry is read. Folders are tested against filter_ by name as
// well, so a folder only counts when its name fits the mask.
void TFindFile::SearchDirectory(const std::string& dir) {
    const std::string d = IncludeTrailingPathDelimiter(dir);
    if (OnNewPath) OnNewPath(this, d, abort_);
    if (abort_) return;
    // Entries carrying an attribute outside the mask are not met at all; read-only
    // and archive never exclude (as with the platform's search masks).
    constexpr TAttrOptions excluding =
        AttrBit(ffHidden) | AttrBit(ffSystem) | AttrBit(ffVolumeID) | AttrBit(ffDirectory);
    for (const std::string& name : FolderEntries(d)) {
        if (abort_) break;
        if (!MatchesFileMask(name, filter_)) continue;
        const std::string path = d + name;
        bool isDir = false;
        int64_t size = 0;
        const TAttrOptions attrs = FileAttributes(path, name, &isDir, &size);
        // Drops an entry that carries an excluding attribute the caller did not ask for. Example:
        // if attributes_ lacks ffDirectory, a folder's ffDirectory bit survives the and, so the
        // folder is skipped.
        if (attrs & excluding & ~attributes_) continue;
        totalSize_ += size;
        // Folders that pass are counted and add their size, which FileAttributes gives as 0. They
        // never enter files_ and never raise OnFileFound.
        if (isDir) {
            ++dirCount_;
            continue;
        }
        ++fileCount_;
        files_->Add(path);
        // The handler runs after the path is stored and counted, so aborting here keeps this file
        // in the result.
        if (OnFileFound) OnFileFound(this, path, abort_);
    }
}

// Each queued folder is scanned for subfolders, which join the back of the queue, and is then
// searched itself, so results arrive nearest folders first. Subfolders are always descended; the
// filter and the attribute mask only decide what SearchDirectory reports.
void TFindFile::SearchTree(const std::string& dir) {
    std::deque<std::string> queue{dir};
    // Folders reached twice through links are searched once, so a link cycle ends.
    std::set<std::pair<dev_t, ino_t>> seen;
    std::pair<dev_t, ino_t> id;
    if (FolderIdentity(dir, id)) seen.insert(id);
    while (!queue.empty() && !abort_) {
        const std::string current = queue.front();
        for (const std::string& name : FolderEntries(current)) {
            const std::string sub = current + name;
            // The appended "/" lets the next current + name form a valid child path.
            if (FolderIdentity(sub, id) && seen.insert(id).second) queue.push_back(sub + "/");
        }
        SearchDirectory(current);
        queue.pop_front();
    }
}

void RegisterFindFileClasses() { RegisterClass(TFindFile::StaticClass()); }

}  // namespace ortello
