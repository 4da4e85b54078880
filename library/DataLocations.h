// Where the program's data files are: the registered data folders, and the one
// function that turns (data location, folder, file name) into the path to use.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "library/TypeInfo.h"

namespace ortello {

class TSettingsStore;

enum TRegistryPaths { rpDefaultPath, rpCommonFiles, rpSelvane, rpGuidora, rpHTML, rpRavek, rpPelnor };
inline constexpr int kRegistryPathCount = 7;
const TTypeInfo* TypeTRegistryPaths();

struct TRegistryEntry {
    const char* Key;  // under HKEY_CURRENT_USER; empty for the program folder
};
extern const std::array<TRegistryEntry, kRegistryPathCount> kRegistryEntries;

// The folder a value stands for: empty, or ending in '/'. Written once at start-up.
const std::string& DataLocation(TRegistryPaths which);
void SetDataLocation(TRegistryPaths which, const std::string& folder);

// The program folder (the application home), ending in '/'.
const std::string& ProgramFolder();
std::string BinFolder();
std::string QuotesFolder();
std::string ImagesFolder();
std::string SpecsViewer();
std::string PatternViewer();
std::string CommonFilesFolder();

// Picture file extensions, in lookup order.
inline constexpr std::array<const char*, 4> kPictureExtensions = {".gif", ".jpg", ".jpeg", ".bmp"};

// ---------------------------------------------------------------- data files

// The path to use for data file `name` in `folder` at `location`.
//
//   location  the base folder: rpDefaultPath is the program folder; every other
//             value is its registered folder, taken below the program folder when
//             registered as a relative path, and the program folder itself when
//             nothing is registered.
//   folder    below the base, '/'-separated ("data", "bin/", "" for the base
//             itself); a '\' is read as '/'. An absolute folder replaces the base.
//   name      the file name, which may itself hold folders ("specs/x.dat"); an
//             absolute name is used as it stands. Empty: the answer is the folder,
//             ending in '/'.
//
// Every part of folder and name is looked up on disk as the platform the data
// files come from would: the exact spelling when it exists, otherwise the entry
// that equals it ignoring the letter case of ASCII letters (the first in byte
// order when there are several). A part that exists in no spelling is kept as
// spelled, so the answer also names a file to create or to report as missing.
// The base folder itself is taken as configured.
//
// With "/srv/velmar/common/" registered for rpCommonFiles:
//   DataFilePath(rpCommonFiles, "data", "M_dav.dat")
//     "/srv/velmar/common/data/M_DAV.DAT" when only that spelling is there;
//     "/srv/velmar/common/data/M_dav.dat" when none is.
//   DataFilePath(rpDefaultPath, "bin/", "SalesContact.dat")
//     the program folder's "bin/SalesContact.dat", or its "BIN/salescontact.dat".
// Components keep their relative folders with '/' and pass them as stored.
std::string DataFilePath(TRegistryPaths location, std::string_view folder, std::string_view name);

// The base folder DataFilePath starts from, ending in '/' (empty only while no
// program folder is set).
std::string DataLocationFolder(TRegistryPaths location);

// The look-up of DataFilePath below any folder: `relative` ('/'-separated) is
// matched part by part below `base` (empty: the working folder). An absolute
// `relative` is matched from the root.
std::string FindPathIgnoringCase(std::string_view base, std::string_view relative);

// Reads the six registered folders (creating missing keys), then sets the program folder.
// A "Path" value gets a trailing '/' unless empty; backslashes become '/'.
void ReadRegisteredFolders(TSettingsStore& store, const std::string& programFolder);

// Resolves the application home: --home, else $ORTELLO_HOME, else ~/.local/share/ortello.
std::string ResolveApplicationHome(const std::string& homeOption);

}  // namespace ortello
