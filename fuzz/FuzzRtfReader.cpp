// The RTF reader on any bytes: it must not fail, what it reads must survive the
// writer and the reader again unchanged, and the layout must set it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "reports/StyledText.h"
#include "reports/TextLayout.h"

using namespace ortello;

extern "C" const char* __lsan_default_suppressions() {
    // The font configuration is loaded once and kept for the process.
    return "leak:libfontconfig\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const TStyledText text = ReadRtf(bytes);
    if (!(ReadRtf(WriteRtf(text)) == text)) std::abort();
    if (size < 4096) (void)LayOutStyledText(text, 60, ReportFontMetrics());
    return 0;
}
