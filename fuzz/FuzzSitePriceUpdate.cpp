// Site price update files as a planning program might damage them: read
// without a catalog and completed from a small one. Nothing may escape, and
// every part read must become exactly one quote line.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "catalog/Registration.h"
#include "library/Registration.h"
#include "library/SysUtils.h"
#include "salesdata/Registration.h"
#include "salesdata/SitePriceUpdate.h"

using namespace ortello;

namespace {

TLOMNodeData& Catalog() {
    static TLOMNodeData* catalog = [] {
        RegisterLibraryClasses();
        RegisterCatalogClasses();
        RegisterSalesDataClasses();
        auto* c = new TLOMNodeData();
        c->Container().LoadCatalogText(
            "PartNo|Desc|USPrice|ProdCat\r\ncaptions\r\n[A]\r\nD1|Dish|100|Antennas\r\nR1|Root|5|\r\n", "fuzz");
        return c;
    }();
    return *catalog;
}

int PartCount(const TSPUPFile& f) {
    int n = 0;
    for (int s = 0; s < f.Sites().Count(); ++s) n += f.Sites().Site(s)->Count();
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = Cp1252ToUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
    TSPUPFile plain, completed;
    completed.SetDAVData(&Catalog());
    plain.LoadText(text);
    completed.LoadText(text);
    if (PartCount(plain) != plain.QuoteList().Count()) __builtin_trap();
    if (PartCount(completed) != completed.QuoteList().Count()) __builtin_trap();
    if (plain.Sites().Count() != completed.Sites().Count()) __builtin_trap();
    (void)completed.QuoteList().Total();
    return 0;
}
