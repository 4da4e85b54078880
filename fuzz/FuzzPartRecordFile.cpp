// Part-record files read into the part-record tests' record class, which has a
// property of each kind the readers convert. Library exceptions are expected;
// anything else is a finding. The first byte chooses the list kind, the rest is
// the file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "library/ListComponents.h"
#include "library/PartRecords.h"
#include "library/Registration.h"
#include "tests/fixtures/PartRecordTestClasses.h"

using namespace ortello;
using namespace ortello::test;

namespace {

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

template <class List>
void Load(std::string_view text) {
    List list;
    int progress = 0, lastNumber = -1;
    list.OnProgress = [&](int number, int count) {
        Check(number >= lastNumber && number <= count);
        lastNumber = number;
        ++progress;
    };
    bool ok = false;
    try {
        list.LoadRecordsFromText(text, "fuzz.dat");
        ok = true;
    } catch (const Exception&) {
        // Malformed files are reported by message.
    }
    const size_t lines = SplitLines(text).size();
    Check(static_cast<size_t>(list.Count()) + 2 <= lines || list.Count() == 0);
    if (ok) {
        Check(progress >= 2);
        Check(lastNumber == static_cast<int>(lines));
    }
    for (int i = 0; i < list.Count(); ++i) {
        auto* e = dynamic_cast<TTestRecord*>(list.Items(i));
        Check(e != nullptr);
        Check(e->Count() >= 0 && e->Count() <= 10);
        Check(e->Colour() >= 0 && e->Colour() <= 2);
        Check((e->Colours() & ~7u) == 0);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registered = (RegisterLibraryClasses(), true);
    (void)registered;
    if (size == 0) return 0;
    const std::string text = Cp1252ToUtf8(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    if (data[0] & 1)
        Load<TTestOSKRecordList>(text);
    else
        Load<TTestRecordList>(text);
    return 0;
}
