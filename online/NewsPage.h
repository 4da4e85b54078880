// The news list built from two downloaded pages of the manufacturer's site:
// entry 0 the spotlight item of the home page, then at most nine press-release
// headlines in page order.
//
// The pages are read line by line with fixed markers: a spotlight block runs
// from a line holding "<!-- SpotLight -->" up to the next line holding
// "<!-- End SpotLight -->"; a headline is a line holding both
// "viewpressrelease.asp?" and "&langid=1". Any bytes parse; what does not
// match simply yields nothing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ortello {

struct TNewsEntry {
    std::string Title;
    std::string Address;
    bool operator==(const TNewsEntry&) const = default;
};
using TNewsList = std::vector<TNewsEntry>;

inline constexpr int kMaxHeadlines = 9;

// The lines of a page (CR, LF or CR LF end a line), as UTF-8: a page that is
// not valid UTF-8 is read as Windows-1252.
std::vector<std::string> PageLines(std::string_view page);

// The link address of a line: from just after its first "HREF=", every
// character but double quotes, up to a '>' or a double quote, or until the
// last character of the line (which is never taken). `end` receives where the
// scan stopped. A line without "HREF=" has no address (end = npos).
std::string AddressText(std::string_view line, size_t& end);
// The text from `start` up to a '<' or the last character of the line (never taken).
std::string TitleText(std::string_view line, size_t start);

// The spotlight entry: the titles of the block lines holding `<font color="red">`
// and the addresses of those holding "HREF=", each gathered in order; the
// server address goes in front of an address that is not absolute yet.
TNewsEntry SpotlightEntry(const std::vector<std::string>& homePage, std::string_view server);
// At most `limit` headline entries: the title is the text after the link's
// tag (after the character that ended the address, or past the '>' that
// closes the tag when the address was quoted); the address is the link under
// the press-release folder of the server.
TNewsList Headlines(const std::vector<std::string>& pressPage, std::string_view server, int limit = kMaxHeadlines);

// The whole list from the press-release page and the home page.
TNewsList BuildNewsList(std::string_view pressPage, std::string_view homePage, std::string_view server);

// The entry that line `line` (from 0) of the headline memo stands for, or -1.
int HeadlineEntry(const TNewsList& news, int line);

}  // namespace ortello
