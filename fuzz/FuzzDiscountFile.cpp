// Custom discount files through the schedule class, as the discount folder is
// read: the signature, the schedule record and its items. Whatever loads is
// applied to a small catalog and saved; once saved, saving again after loading
// gives the same bytes. (Not at once: a file without an expiration date loads
// with today's, which the next save writes.)
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "catalog/CatalogTree.h"
#include "catalog/Discounts.h"
#include "catalog/Registration.h"
#include "library/Registration.h"

using namespace ortello;

namespace {
void Check(bool ok) {
    if (!ok) __builtin_trap();
}

TLOMContainer& Catalog() {
    static TLOMContainer* c = [] {
        static TStringList fields{"PartNo", "Desc", "USPrice", "Eureka"};
        auto* container = new TLOMNoLoadContainer;
        container->Host().DAVFields = &fields;
        container->LoadCatalogText(
            "PartNo|Desc|USPrice|Eureka\r\nc\r\n[Antennas]\r\n{Dishes}\r\nD1|Dish|100|90\r\nD2|Dish two|200|180\r\n"
            "[Cable]\r\nC1|Cable|2|1.8\r\n",
            "M_dav.dat");
        container->BuildPaths();
        return container;
    }();
    return *c;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registered = (RegisterLibraryClasses(), RegisterCatalogClasses(), true);
    (void)registered;
    TCustomDiscount schedule;
    try {
        schedule.LoadFromBlob(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const Exception&) {
        return 0;  // refused with a message
    }
    for (int i = 0; i < schedule.Count(); ++i) Check(schedule.Item(i)->InheritsFrom(TBaseDiscountItem::StaticClass()));
    (void)schedule.DisplayName();
    TLOMContainer& catalog = Catalog();
    catalog.ResetAllDiscounts();
    schedule.ApplyToCatalog(catalog);
    catalog.ResetAllDiscounts();
    TCustomDiscount again;
    again.LoadFromBlob(schedule.SaveToField());
    Check(again.Count() == schedule.Count());
    const std::string saved = again.SaveToField();
    TCustomDiscount third;
    third.LoadFromBlob(saved);
    Check(third.SaveToField() == saved);
    return 0;
}
