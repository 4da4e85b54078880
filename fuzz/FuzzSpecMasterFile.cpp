// Specification master files of each kind, read into the data module's fields, then
// every record looked up and shown as its specification page. The first byte
// chooses the kind (five registered and one unknown), the rest is the file.
// Library exceptions are expected; anything else, and a broken invariant, is a finding.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "catalog/Registration.h"
#include "catalog/SpecMasters.h"
#include "library/Registration.h"
#include "specpages/SpecPageText.h"

using namespace ortello;

namespace {

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

const char* const kKinds[] = {"MWAnts", "CoaxConn", "FlexCoax", "FlexEW", "BSA", "Towers"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TSpecMasters* specs = [] {
        RegisterLibraryClasses();
        RegisterCatalogClasses();
        auto* s = new TSpecMasters();
        SetSpecMastersDesignValues(*s);
        return s;
    }();
    if (size == 0) return 0;
    const char* kind = kKinds[data[0] % 6];
    const std::string text = Cp1252ToUtf8(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    TBaseSpecMasterList own(kind);
    TBaseSpecMasterList* list = specs->Lists().Find(kind);
    if (!list) list = &own;
    try {
        list->LoadKindFromText(text, std::string(kind) + ".dat");
    } catch (const Exception&) {
        list->Clear();
        return 0;
    }
    Check(list->RecordClass() != nullptr);
    const int records = list->Count();
    for (int i = 0; i < records && i < 16; ++i) {
        const TBaseSpecMasterEntry& record = *list->Record(i);
        TLOMEntry entry;
        entry.SetSpecmaster(kind);
        entry.SetPartNoText(record.PartNum());
        TBaseSpecMasterEntry* found = specs->FindSpecRecord(entry);
        Check(record.PartNum().empty() ? found == nullptr : found != nullptr);
        TSpecMasterValidEntries values;
        const bool any = specs->GetSpecValues(entry, values);
        Check(any == (values.Count() > 0));
        for (int v = 0; v < values.Count(); ++v) Check(!TrimView(values.Entry(v)->Value()).empty());
        TStringList patterns;
        specs->GetPatternFiles(entry, patterns);
        TStringList page;
        BuildSpecPage(entry, specs, page);
        Check(page.Count() >= 18 && page[page.Count() - 1] == "</body>");
    }
    list->Clear();
    return 0;
}
