// Text helpers (ASCII case folding, trimming, replacing) and the Windows-1252 code page
// of the program's files. Strings are UTF-8 inside the program.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ortello {

// ASCII-only case folding: the one comparison rule of the program.
inline char UpChar(char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; }
inline char LowChar(char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; }
std::string UpperCase(std::string_view s);
std::string LowerCase(std::string_view s);
bool SameText(std::string_view a, std::string_view b);
int CompareText(std::string_view a, std::string_view b);  // <0, 0, >0
int CompareStr(std::string_view a, std::string_view b);
bool StartsText(std::string_view prefix, std::string_view s);
bool EndsText(std::string_view suffix, std::string_view s);

// Trim removes blanks and control characters (code <= 32) at both ends.
std::string_view TrimView(std::string_view s);
std::string Trim(std::string_view s);
// Text shown as written in HTML, not read as markup (&, <, >, ").
std::string HtmlEscape(std::string_view s);
std::string TrimLeft(std::string_view s);
std::string TrimRight(std::string_view s);

// Replace every occurrence of `from` (case-insensitive when asked).
std::string StringReplace(std::string_view s, std::string_view from, std::string_view to,
                          bool ignoreCase = false);
// 1-based position of sub in s, 0 when absent.
size_t Pos(std::string_view sub, std::string_view s);


// Windows-1252 <-> UTF-8 at file boundaries. Characters 1252 cannot hold become '?'.
std::string Cp1252ToUtf8(std::string_view s);
// The same, appended to out (which keeps its capacity across calls).
void AppendCp1252AsUtf8(std::string_view s, std::string& out);
std::string Utf8ToCp1252(std::string_view s);
// True when every byte is ASCII (nothing to convert).
bool IsAscii(std::string_view s);

}  // namespace ortello
