// CustomParts.ini through the custom part numbers, as start-up reads it: the
// list component finds the file below the program folder and loads it; any
// failure is one load-error line, and what loads is indexed by part number.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "catalog/CatalogDatabase.h"
#include "catalog/Registration.h"
#include "library/DataLocations.h"
#include "library/Registration.h"

using namespace ortello;

namespace {
void Check(bool ok) {
    if (!ok) __builtin_trap();
}

// A program folder of the fuzzer's own with its "bin/".
const std::string& Home() {
    static const std::string home = [] {
        const auto dir = std::filesystem::temp_directory_path() / ("ortello-fuzz-parts-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "bin");
        return dir.string() + "/";
    }();
    return home;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registered = (RegisterLibraryClasses(), RegisterCatalogClasses(), true);
    (void)registered;
    SetDataLocation(rpDefaultPath, Home());
    WriteFileAtomic(Home() + "bin/CustomParts.ini", std::string_view(reinterpret_cast<const char*>(data), size));

    TCustomPartNumbers parts;
    parts.SetFileName("CustomParts.ini");
    parts.SetPath("bin/");
    parts.SetAutoLoad(false);
    int errors = 0;
    parts.OnLoadError = [&](TObject* sender, const std::string& msg) {
        Check(sender == &parts && !msg.empty());
        ++errors;
    };
    parts.LoadData();
    Check(errors <= 1);
    const TCustomPartList& list = *parts.Parts();
    for (int i = 0; i < list.Count(); ++i) {
        const TLOMEntry* e = dynamic_cast<const TLOMEntry*>(list.Items(i));
        Check(e != nullptr);
        Check(e->MasterPosition() == i);
        const int found = list.FindByPartNo(e->PartNo());
        Check(found >= 0 && found < list.Count() && SameText(list.Entry(found)->PartNo(), e->PartNo()));
    }
    return 0;
}
