/*
 * Exercises TFindFile, which searches a folder, and optionally its subfolders level by level, for
 * names matching a mask and attributes allowed by a mask. It collects full paths in Files, along
 * with counts and a total size. The search reports each folder through OnNewPath and each match
 * through OnFileFound, and either callback can abort it. BeforeExecute and AfterExecute surround
 * every Execute. TempTree builds the folder trees under a test home, and FileAttributes and
 * MatchesFileMask are checked directly at the end.
 */
#include "library/FindFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/TestHome.h"

namespace ortello {
namespace {

namespace fs = std::filesystem;

// An empty folder tree in a test home; folders a test made unreadable are
// opened again before the home goes.
class TempTree {
public:
    // root_ can use home_ here because home_ is declared first and so is constructed first.
    TempTree() : root_(home_.dir / "tree") { fs::create_directories(root_); }
    ~TempTree() {
        std::error_code ec;
        // Adds owner permissions back to the root, ignoring errors. This runs before the members,
        // and so the home, are destroyed.
        fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ec);
    }
    // Creates a file of `size` bytes (folders on the way are made).
    void File(const std::string& rel, size_t size = 0) {
        const fs::path p = root_ / rel;
        fs::create_directories(p.parent_path());
        // The temporary stream is flushed and closed at the end of the statement.
        std::ofstream(p, std::ios::binary) << std::string(size, 'x');
    }
    void Dir(const std::string& rel) { fs::create_directories(root_ / rel); }
    std::string Path(const std::string& rel = "") const { return rel.empty() ? root_.string() : (root_ / rel).string(); }
    // The root with a trailing '/', as the search reports folders.
    std::string Folder(const std::string& rel = "") const {
        std::string s = (root_ / rel).string();
        // Appends '/' only when it is missing, so either form of path gives exactly one trailing
        // separator.
        if (s.back() != '/') s += '/';
        return s;
    }

private:
    TTestHome home_{"findfile"};
    fs::path root_;
};

std::vector<std::string> FilesOf(const TFindFile& f) { return f.Files()->ToVector(); }

TEST(FindFile, PublishedDefaults) {
    TFindFile f;
    EXPECT_FALSE(f.Recurse());
    EXPECT_EQ(f.Filter(), "*.bpl");
    // The default is read-only, hidden, system and archive, without the directory or volume bits.
    EXPECT_EQ(f.Attributes(), AttrBit(ffReadOnly) | AttrBit(ffHidden) | AttrBit(ffSystem) | AttrBit(ffArchive));

    const TClassInfo& cls = TFindFile::StaticClass();
    const TPropInfo* attrs = cls.FindProperty("Attributes");
    ASSERT_NE(attrs, nullptr);
    ASSERT_EQ(attrs->Kind(), TTypeKind::tkSet);
    EXPECT_EQ(attrs->PropType->BaseType->Names,
              (std::vector<std::string>{"ffReadOnly", "ffHidden", "ffSystem", "ffVolumeID", "ffDirectory", "ffArchive"}));
    // Following the order of Names, these are bits 0, 1, 2 and 5: 1 + 2 + 4 + 32 = 39.
    EXPECT_EQ(attrs->Default, 39);  // read-only, hidden, system, archive
    // Setting the ordinal through the property description replaces the whole mask.
    attrs->SetOrd(f, AttrBit(ffDirectory));
    EXPECT_EQ(f.Attributes(), AttrBit(ffDirectory));

    std::vector<std::string> names;
    // Only presence is checked here, not order or count.
    for (const TPropInfo* p : cls.Properties()) names.push_back(p->Name);
    for (const char* n : {"Recurse", "Directory", "Filter", "Files", "Attributes", "BeforeExecute", "AfterExecute",
                          "OnNewPath", "OnFileFound"})
        EXPECT_NE(std::find(names.begin(), names.end(), n), names.end()) << n;
    EXPECT_EQ(cls.FindProperty("OnFileFound")->Kind(), TTypeKind::tkMethod);

    // Assigning Files copies the list; the component keeps its own.
    TStringList other{"one", "two"};
    // After SetObj the component still points at its own list, which now holds copies of both
    // strings.
    cls.FindProperty("Files")->SetObj(f, &other);
    EXPECT_NE(f.Files(), &other);
    EXPECT_EQ(FilesOf(f), (std::vector<std::string>{"one", "two"}));
}

TEST(FindFile, OneFolderFilterAndAttributeMask) {
    TempTree t;
    t.File("a.txt", 3);
    t.File("B.TXT", 5);
    t.File("c.dat", 7);
    t.File(".hidden.txt", 11);
    // These folders match the filter, and one is hidden by its leading dot, so the cases can test
    // what the mask does with directories.
    t.Dir("sub.txt");
    t.Dir(".git.txt");
    // inner.txt is never expected, because these runs do not recurse.
    t.File("sub.txt/inner.txt", 13);

    struct Case {
        const char* name;
        TAttrOptions attrs;
        std::vector<std::string> files;
        int dirs;
        int64_t size;
    };
    const TAttrOptions def = kDefaultFindAttributes;
    // Sizes add up from the listed files: 11 + 3 + 5 = 19 with the hidden file, and 3 + 5 = 8
    // without it. dirs counts the matching folders: two when hidden ones are allowed, and only
    // sub.txt otherwise.
    const Case cases[] = {
        {"default mask lists hidden files, not folders", def, {".hidden.txt", "a.txt", "B.TXT"}, 0, 19},
        {"without hidden", AttrBit(ffArchive), {"a.txt", "B.TXT"}, 0, 8},
        // A folder is never listed as a file, hidden or not.
        {"with folders", def | AttrBit(ffDirectory), {".hidden.txt", "a.txt", "B.TXT"}, 2, 19},
        {"folders but not hidden", AttrBit(ffDirectory), {"a.txt", "B.TXT"}, 1, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFindFile f;
        // The listed paths still get exactly one '/' between the folder and the name.
        f.SetDirectory(t.Path());  // without trailing '/'
        f.SetFilter("*.txt");
        f.SetAttributes(c.attrs);
        f.Execute();
        std::vector<std::string> want;
        for (const std::string& n : c.files) want.push_back(t.Folder() + n);
        EXPECT_EQ(FilesOf(f), want);
        EXPECT_EQ(f.FileCount(), static_cast<int>(want.size()));
        EXPECT_EQ(f.DirectoryCount(), c.dirs);
        EXPECT_EQ(f.TotalSize(), c.size);
        EXPECT_FALSE(f.Aborted());
    }
}

TEST(FindFile, BackslashesAndEmptyDirectory) {
    TempTree t;
    t.File("x.bpl");
    TFindFile f;
    std::string dir = t.Path();
    // Every '/' becomes '\', and a trailing one is added, yet the results come back with '/'.
    std::replace(dir.begin(), dir.end(), '/', '\\');
    f.SetDirectory(dir + "\\");
    f.Execute();
    EXPECT_EQ(FilesOf(f), std::vector<std::string>{t.Folder() + "x.bpl"});

    // No directory: nothing searched, both notifications still fire, and the
    // results of the run before are gone.
    int before = 0, after = 0;
    f.BeforeExecute = [&](TObject* s) { before += s == &f; };
    f.AfterExecute = [&](TObject* s) { after += s == &f; };
    // A search with an empty directory still clears Files and the counts left by the previous run.
    f.SetDirectory("");
    f.Execute();
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(f.Files()->Count(), 0);
    EXPECT_EQ(f.FileCount(), 0);

    // A folder that does not exist is announced and yields nothing.
    std::vector<std::string> paths;
    f.OnNewPath = [&](TObject*, const std::string& p, bool&) { paths.push_back(p); };
    // The missing folder is announced with a trailing '/' even though nothing is listed from it.
    f.SetDirectory(t.Path("missing"));
    f.Execute();
    EXPECT_EQ(paths, std::vector<std::string>{t.Folder("missing")});
    EXPECT_EQ(f.Files()->Count(), 0);
}

TEST(FindFile, RecursionIsBreadthFirst) {
    TempTree t;
    t.File("top.txt");
    t.File("b/b1.txt");
    t.File("a/a1.txt");
    t.File("a/deep/d.txt");
    t.File("a/deep/deeper/x.txt");
    t.File("c/skip.dat");
    t.Dir(".cache");

    TFindFile f;
    f.SetDirectory(t.Path());
    f.SetFilter("*.txt");
    f.SetRecurse(true);
    std::vector<std::string> paths;
    f.OnNewPath = [&](TObject*, const std::string& p, bool&) { paths.push_back(p); };
    f.Execute();
    // Subfolders are found with every attribute, hidden ones included.
    EXPECT_EQ(paths, (std::vector<std::string>{t.Folder(), t.Folder(".cache"), t.Folder("a"), t.Folder("b"),
                                               t.Folder("c"), t.Folder("a/deep"), t.Folder("a/deep/deeper")}));
    // Files follow the folder order: a1.txt comes before b1.txt, and the two deeper files come
    // after those of every first-level folder. c is announced even though it holds no match.
    EXPECT_EQ(FilesOf(f), (std::vector<std::string>{t.Folder() + "top.txt", t.Folder("a") + "a1.txt",
                                                    t.Folder("b") + "b1.txt", t.Folder("a/deep") + "d.txt",
                                                    t.Folder("a/deep/deeper") + "x.txt"}));

    // Without Recurse only the start folder is searched.
    paths.clear();
    // Turning Recurse off between runs leaves only the start folder's results.
    f.SetRecurse(false);
    f.Execute();
    EXPECT_EQ(paths, std::vector<std::string>{t.Folder()});
    EXPECT_EQ(FilesOf(f), std::vector<std::string>{t.Folder() + "top.txt"});
}

TEST(FindFile, LinkCycleEnds) {
    TempTree t;
    t.File("a/f.txt");
    // a/back leads back to the root and again leads to a, both as directory links.
    fs::create_directory_symlink(t.Path(), t.Path("a/back"));
    fs::create_directory_symlink(t.Path("a"), t.Path("again"));
    TFindFile f;
    f.SetDirectory(t.Path());
    f.SetFilter("*");
    f.SetRecurse(true);
    std::vector<std::string> paths;
    f.OnNewPath = [&](TObject*, const std::string& p, bool&) { paths.push_back(p); };
    f.Execute();
    // Neither link name is announced and nothing is listed twice, so the search ends after the two
    // real folders. With the "*" filter only f.txt is listed, because folders are outside the
    // default mask.
    EXPECT_EQ(paths, (std::vector<std::string>{t.Folder(), t.Folder("a")}));
    EXPECT_EQ(FilesOf(f), std::vector<std::string>{t.Folder("a") + "f.txt"});
}

TEST(FindFile, AbortStopsTheSearch) {
    TempTree t;
    t.File("1.txt");
    t.File("2.txt");
    t.File("sub/3.txt");
    t.File("sub2/4.txt");

    struct Case {
        const char* name;
        bool fromFileFound;  // else from OnNewPath
        int at;              // the call (1-based) that aborts
        std::vector<std::string> files;
        int pathsSeen;
    };
    // An abort from OnFileFound keeps the file that triggered it. Aborting on the third file, the
    // first one in sub, keeps three files after two folders. An abort from OnNewPath drops the
    // folder being announced, so aborting at sub keeps only the start folder's two files.
    const Case cases[] = {
        {"first file", true, 1, {"1.txt"}, 1},
        {"third file, in the first subfolder", true, 3, {"1.txt", "2.txt", "sub/3.txt"}, 2},
        {"start folder", false, 1, {}, 1},
        {"second folder", false, 2, {"1.txt", "2.txt"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFindFile f;
        f.SetDirectory(t.Path());
        f.SetFilter("*.txt");
        f.SetRecurse(true);
        int calls = 0, paths = 0;
        bool afterRan = false;
        if (c.fromFileFound)
            f.OnFileFound = [&](TObject*, const std::string&, bool& abort) { abort = ++calls == c.at; };
        f.OnNewPath = [&](TObject*, const std::string&, bool& abort) {
            ++paths;
            if (!c.fromFileFound) abort = paths == c.at;
        };
        f.AfterExecute = [&](TObject*) { afterRan = true; };
        f.Execute();
        std::vector<std::string> want;
        for (const std::string& n : c.files) want.push_back(t.Folder() + n);
        EXPECT_EQ(FilesOf(f), want);
        EXPECT_EQ(paths, c.pathsSeen);
        // Aborted reports the stop, and AfterExecute still runs.
        EXPECT_TRUE(f.Aborted());
        EXPECT_TRUE(afterRan);
    }
}

TEST(FindFile, Attributes) {
    TempTree t;
    t.File("plain.txt", 4);
    t.File(".dot", 1);
    t.Dir("folder");
    t.File("locked.txt");
    // Removing write permission for everyone makes the file read-only.
    fs::permissions(t.Path("locked.txt"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // This link's target does not exist.
    fs::create_symlink(t.Path("nowhere"), t.Path("dangling"));

    struct Case {
        const char* name;
        TAttrOptions attrs;
        bool dir;
        int64_t size;
    };
    const Case cases[] = {
        {"plain.txt", AttrBit(ffArchive), false, 4},
        {".dot", AttrBit(ffArchive) | AttrBit(ffHidden), false, 1},
        {"folder", AttrBit(ffDirectory), true, 0},
        {"locked.txt", AttrBit(ffArchive) | AttrBit(ffReadOnly), false, 0},
        {"dangling", 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The start values are the opposite of the expected ones, so the checks show that both
        // outputs are written.
        bool dir = !c.dir;
        int64_t size = -1;
        // The name is passed separately from the path. .dot differs from plain.txt only by its
        // leading dot and gains ffHidden. The dangling link has no attribute bits, is not a folder
        // and reports size 0.
        EXPECT_EQ(FileAttributes(t.Path(c.name), c.name, &dir, &size), c.attrs);
        EXPECT_EQ(dir, c.dir);
        EXPECT_EQ(size, c.size);
    }
}

TEST(FindFile, FileMask) {
    struct Case {
        const char* name;
        const char* mask;
        bool match;
    };
    // Matching ignores case and covers the whole name. "*.otdf" refuses a.otdf.bak, "*.*" and "*"
    // both accept a name without a dot, and an empty mask accepts nothing. The last case needs
    // backtracking over many stars and must end with no match.
    const Case cases[] = {
        {"a.otdf", "*.otdf", true},      {"A.OTDF", "*.otdf", true},   {"a.otdf.bak", "*.otdf", false},
        {"x.otd", "*.otdf", false},      {"noext", "*.*", true},       {"noext", "*", true},
        {"abc", "a?c", true},            {"ac", "a?c", false},         {"abc", "", false},
        {"abcabd", "*ab?", true},        {"mississippi", "m*iss*p*i", true},
        {"aaaaaaaaaaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*a*a*a*c", false},
    };
    for (const Case& c : cases) EXPECT_EQ(MatchesFileMask(c.name, c.mask), c.match) << c.name << " ~ " << c.mask;
}

}  // namespace
}  // namespace ortello
