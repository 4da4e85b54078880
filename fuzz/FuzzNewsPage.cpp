// Downloaded news pages of any shape: the input is split into the
// press-release page and the home page at its first NUL byte (or in the
// middle). The list always has its spotlight and at most nine headlines,
// every headline under the press-release folder of the server.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "online/NewsPage.h"

using namespace ortello;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    size_t split = input.find('\0');
    if (split == std::string_view::npos) split = size / 2;
    const std::string_view press = input.substr(0, split);
    const std::string_view home = input.substr(split < size ? split + 1 : size);
    constexpr std::string_view kServer = "https://www.velmar.example";
    const TNewsList news = BuildNewsList(press, home, kServer);
    if (news.empty() || news.size() > 1 + kMaxHeadlines) __builtin_trap();
    for (size_t i = 1; i < news.size(); ++i)
        if (news[i].Address.rfind("https://www.velmar.example/whatsnew/pressreleases/", 0) != 0) __builtin_trap();
    for (int line = -1; line <= static_cast<int>(news.size()); ++line) {
        const int entry = HeadlineEntry(news, line);
        if (entry != -1 && (entry < 1 || entry >= static_cast<int>(news.size()))) __builtin_trap();
    }
    return 0;
}
