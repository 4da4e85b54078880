/*
 * Checks how DataFilePath joins a registered location, a folder and a file name into the path to
 * use. Each part is matched against the disk ignoring case, the exact spelling wins, and when
 * nothing matches the spelling given is kept. A table of cases runs each case in a fresh test
 * home, with rpCommonFiles registered as an absolute folder and rpHTML as a relative one. A second
 * test covers DataLocationFolder, and FindPathIgnoringCase with an empty base and with a real one.
 */
#include "library/DataLocations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/TestHome.h"

using namespace ortello;

// Paths in the table are below the test home; a name starting with "@/" is the
// home's own absolute path.
TEST(DataFilePath, LocationFolderAndNameToThePathToUse) {
    // present lists the files created before the call, and expected is the answer relative to the
    // home.
    struct Case {
        const char* what;
        TRegistryPaths location;
        const char* folder;
        const char* name;
        std::vector<const char*> present;
        const char* expected;
    } cases[] = {
        {"exact spelling", rpDefaultPath, "data", "M_dav.dat", {"data/M_dav.dat"}, "data/M_dav.dat"},
        {"upper case on disk", rpDefaultPath, "data", "M_dav.dat", {"data/M_DAV.DAT"}, "data/M_DAV.DAT"},
        {"lower case on disk", rpDefaultPath, "data/", "M_dav.dat", {"data/m_dav.dat"}, "data/m_dav.dat"},
        {"the exact spelling first", rpDefaultPath, "data", "M_dav.dat",
         {"data/m_dav.dat", "data/M_dav.dat", "data/M_DAV.DAT"}, "data/M_dav.dat"},
        {"other spellings in byte order", rpDefaultPath, "data", "M_dav.dat", {"data/m_dav.dat", "data/M_DAV.DAT"},
         "data/M_DAV.DAT"},
        {"folder in another case", rpDefaultPath, "BIN", "customparts.ini", {"bin/CustomParts.ini"},
         "bin/CustomParts.ini"},
        {"nothing there: as spelled", rpDefaultPath, "data", "M_dav.dat", {"data/other.dat"}, "data/M_dav.dat"},
        {"missing folder: as spelled", rpDefaultPath, "bin", "SalesContact.dat", {}, "bin/SalesContact.dat"},
        {"backslashes", rpDefaultPath, "bin\\", "CustomParts.ini", {"bin/customparts.ini"}, "bin/customparts.ini"},
        {"registered folder, absolute", rpCommonFiles, "", "M_dav.dat", {"common/m_dav.dat", "m_dav.dat"},
         "common/m_dav.dat"},
        {"registered folder, relative to the program folder", rpHTML, "images", "dish.gif",
         {"html/Images/DISH.gif"}, "html/Images/DISH.gif"},
        {"no registered folder: the program folder", rpRavek, "", "Ravek.ini", {"ravek.ini"}, "ravek.ini"},
        {"empty name: the folder", rpDefaultPath, "Discounts", "", {"discounts/a.otdf"}, "discounts/"},
        {"empty folder and name: the location", rpCommonFiles, "", "", {}, "common/"},
        {"folders inside the name", rpDefaultPath, "", "specs/Master.dat", {"SPECS/master.DAT"}, "SPECS/master.DAT"},
        {"absolute name", rpCommonFiles, "data", "@/other/File.dat", {"other/file.dat"}, "other/file.dat"},
        {"absolute folder", rpCommonFiles, "@/other", "File.dat", {"other/FILE.dat"}, "other/FILE.dat"},
    };
    for (const Case& c : cases) {
        // A new home per case keeps the files written for one case from matching in another.
        TTestHome home("loc");
        const std::string root = home.dir.string() + "/";
        SetDataLocation(rpCommonFiles, root + "common/");
        // This folder is relative, so it is resolved below the program folder, which the expected
        // paths place at the home.
        SetDataLocation(rpHTML, "html/");
        for (const char* file : c.present) home.Write(file, "x");
        // Only a leading "@/" is replaced, by the home's absolute path with its trailing '/'.
        auto expand = [&](std::string s) { return s.rfind("@/", 0) == 0 ? root + s.substr(2) : s; };
        // In the byte-order case 'M' (0x4D) sorts before 'm' (0x6D), so M_DAV.DAT wins over
        // m_dav.dat. With an empty name the answer is the folder as found on disk, with a trailing
        // '/'.
        EXPECT_EQ(DataFilePath(c.location, expand(c.folder), expand(c.name)), root + c.expected) << c.what;
    }
}

TEST(DataFilePath, WorkingFolderAndTheLocationFolders) {
    TTestHome home("loc");
    const std::string root = home.dir.string() + "/";
    // The default location and an unregistered one both give the home. A registered one is
    // returned exactly as registered.
    EXPECT_EQ(DataLocationFolder(rpDefaultPath), root);
    EXPECT_EQ(DataLocationFolder(rpSelvane), root);  // nothing registered
    SetDataLocation(rpSelvane, "/opt/selvane/");
    EXPECT_EQ(DataLocationFolder(rpSelvane), "/opt/selvane/");
    // An empty base is the working folder: relative answers stay relative.
    EXPECT_EQ(FindPathIgnoringCase("", "no-such-folder/File.dat"), "no-such-folder/File.dat");
    // Both parts of the path are resolved: DATA finds data, and site.txt finds SITE.TXT.
    home.Write("data/SITE.TXT", "x");
    EXPECT_EQ(FindPathIgnoringCase(home.dir.string(), "DATA/site.txt"), root + "data/SITE.TXT");
}
