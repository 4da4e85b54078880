/*
 * Parses the two downloaded pages into the news list. PageLines decodes and splits a page.
 * SpotlightEntry and Headlines scan the lines for fixed markers and use AddressText and TitleText
 * to cut a link and its text out of a line. BuildNewsList puts the spotlight first and the
 * headlines after it, and HeadlineEntry maps a memo line back to a list index.
 */
#include "online/NewsPage.h"

#include "library/SysUtils.h"
#include "online/WebServer.h"

namespace ortello {

namespace {

constexpr std::string_view kHref = "HREF=";
constexpr std::string_view kRedFont = "<font color=\"red\">";  // 18 characters
constexpr std::string_view kSpotlightStart = "<!-- SpotLight -->";
constexpr std::string_view kSpotlightEnd = "<!-- End SpotLight -->";
constexpr std::string_view kHeadlineLink = "viewpressrelease.asp?";
constexpr std::string_view kEnglish = "&langid=1";

bool Contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

// Strict UTF-8 check: a lead byte calls for 1 to 3 continuation bytes, each of the form 10xxxxxx.
// The decoded value must not be overlong, a surrogate, or above U+10FFFF.
bool IsValidUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        size_t n;
        unsigned min;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            n = 1, min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            n = 2, min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            n = 3, min = 0x10000;
        } else {
            return false;
        }
        if (i + n >= s.size()) return false;
        // Keeps the payload bits of the lead byte. For 0xC3 0xA9, n is 1 and the mask 0x1F leaves
        // 3; (3 << 6) | 0x29 is 0xE9, which is at least 0x80 and so accepted.
        unsigned cp = c & (0x3F >> n);
        for (size_t k = 1; k <= n; ++k) {
            const auto d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += n + 1;
    }
    return true;
}

// An address that needs no server in front of it.
bool IsAbsolute(std::string_view address) { return Contains(address, "http://") || Contains(address, "https://"); }

std::string JoinServer(std::string_view server, std::string_view address) {
    std::string r(server);
    // Exactly one slash lands between the two: server S with "a.asp" or with "/a.asp" both give
    // "S/a.asp".
    if (!address.empty() && address.front() != '/') r += '/';
    r += address;
    return r;
}

}  // namespace

std::vector<std::string> PageLines(std::string_view page) {
    // Valid UTF-8 is kept as it is; any other text is converted from Windows-1252.
    const std::string text = IsValidUtf8(page) ? std::string(page) : Cp1252ToUtf8(page);
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        lines.emplace_back(text, start, i - start);
        // A CR directly followed by LF is a single break, so "a\r\n\nb" gives "a", "" and "b".
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // Text after the last break is a line too; a trailing break adds no empty line.
    if (start < text.size()) lines.emplace_back(text, start);
    return lines;
}

std::string AddressText(std::string_view line, size_t& end) {
    const size_t href = line.find(kHref);
    if (href == std::string_view::npos) {
        end = std::string_view::npos;
        return {};
    }
    const size_t n = line.size();
    size_t p = href + kHref.size();
    std::string address;
    // The scan stops on the line's last character without taking it.
    do {
        // The first character after HREF= is consumed before any stop test, so an opening quote
        // there is skipped. In `HREF="x.asp">Go` the address is x.asp and end is the index of the
        // closing quote.
        if (p < n && line[p] != '"') address += line[p];
        ++p;
    } while (!(p + 1 >= n || line[p] == '>' || line[p] == '"'));
    end = p;
    return address;
}

std::string TitleText(std::string_view line, size_t start) {
    const size_t n = line.size();
    size_t p = start;
    std::string title;
    do {
        if (p < n) title += line[p];
        ++p;
    } while (!(p + 1 >= n || line[p] == '<'));
    return title;
}

TNewsEntry SpotlightEntry(const std::vector<std::string>& homePage, std::string_view server) {
    TNewsEntry entry;
    bool inBlock = false;
    for (const std::string& line : homePage) {
        if (!inBlock) {
            // The start-marker line itself is scanned too; the end-marker line is not.
            if (!Contains(line, kSpotlightStart)) continue;
            inBlock = true;
        } else if (Contains(line, kSpotlightEnd)) {
            inBlock = false;
            continue;
        }
        if (const size_t font = line.find(kRedFont); font != std::string::npos)
            entry.Title += TitleText(line, font + kRedFont.size());
        if (Contains(line, kHref)) {
            size_t end;
            entry.Address += AddressText(line, end);
            if (!IsAbsolute(entry.Address)) entry.Address = JoinServer(server, entry.Address);
        }
    }
    return entry;
}

TNewsList Headlines(const std::vector<std::string>& pressPage, std::string_view server, int limit) {
    TNewsList list;
    // Each headline address is the server, then kPressReleasesPath, then the link, concatenated as
    // they are without JoinServer's slash handling.
    const std::string folder = std::string(server) + kPressReleasesPath;
    for (const std::string& line : pressPage) {
        // Stops once limit entries are taken; a limit of 0 or less gives an empty list.
        if (static_cast<int>(list.size()) >= limit) break;
        if (!Contains(line, kHeadlineLink) || !Contains(line, kEnglish)) continue;
        size_t end;
        std::string address = AddressText(line, end);
        // A headline without a link has nothing to open.
        if (end == std::string::npos) continue;
        // The title follows the tag: after a quoted address that is past the '>' closing it.
        size_t title = end + 1;
        if (end < line.size() && line[end] == '"')
            if (const size_t gt = line.find('>', end); gt != std::string::npos) title = gt + 1;
        // For `HREF="x.asp">Go</a>`, end is the quote and the title starts after '>'. TitleText
        // stops at '<', so the entry is "Go" with the folder plus "x.asp".
        list.push_back({TitleText(line, title), folder + address});
    }
    return list;
}

TNewsList BuildNewsList(std::string_view pressPage, std::string_view homePage, std::string_view server) {
    TNewsList list;
    // The spotlight entry is always at index 0, even when empty, so memo line i stands for entry i
    // + 1.
    list.push_back(SpotlightEntry(PageLines(homePage), server));
    for (TNewsEntry& e : Headlines(PageLines(pressPage), server)) list.push_back(std::move(e));
    return list;
}

int HeadlineEntry(const TNewsList& news, int line) {
    if (line < 0 || line + 1 >= static_cast<int>(news.size())) return -1;
    return line + 1;
}

}  // namespace ortello
