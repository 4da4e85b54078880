// The object-record reader, through a list that creates its items; whatever
// loads is written back. The model classes are the object-record tests' own.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "library/ObjectStream.h"
#include "library/Persistent.h"
#include "tests/fixtures/ObjectStreamTestClasses.h"

using namespace ortello;
using namespace ortello::test;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (RegisterTestClasses(), RegisterFuzzAliases(), true);
    (void)ready;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    TKeepingList list;
    try {
        TReadOnlyMemoryStream s(bytes);
        list.ReadFromStream(s);
    } catch (const std::exception&) {
    }
    try {
        TMemoryStream out;
        list.WriteToStream(out);
        out.SetPosition(0);
        TKeepingList again;
        again.ReadFromStream(out);
    } catch (const std::exception&) {
    }
    return 0;
}
