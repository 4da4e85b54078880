/*
 * Implements the ASCII-only text helpers and the Windows-1252 conversions declared with them.
 * Case-insensitive comparing and the prefix and suffix tests all go through UpChar, so only a..z
 * fold and other bytes compare as they are. Both conversion directions use one table for bytes
 * 0x80..0x9F. AppendCp1252AsUtf8 is the tuned path, copying ASCII runs sixteen or eight bytes at a
 * time, while Utf8ToCp1252 decodes byte by byte after a fast IsAscii check.
 */
#include "library/Text.h"

#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ortello {

std::string UpperCase(std::string_view s) {
    std::string r(s);
    for (char& c : r) c = UpChar(c);
    return r;
}

std::string LowerCase(std::string_view s) {
    std::string r(s);
    for (char& c : r) c = LowChar(c);
    return r;
}

bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (UpChar(a[i]) != UpChar(b[i])) return false;
    return true;
}

// Compares folded bytes as unsigned, so bytes from 0x80 sort after ASCII; when one is a prefix of
// the other the shorter sorts first. Example: "abc" against "ABD" stops at C<D and gives -1. Since
// letters fold up, '_' (0x5F) sorts after "a".
int CompareText(std::string_view a, std::string_view b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const auto ca = static_cast<unsigned char>(UpChar(a[i]));
        const auto cb = static_cast<unsigned char>(UpChar(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Collapses std::string_view::compare's sign into exactly -1, 0 or 1.
int CompareStr(std::string_view a, std::string_view b) {
    const int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool StartsText(std::string_view prefix, std::string_view s) {
    return s.size() >= prefix.size() && SameText(s.substr(0, prefix.size()), prefix);
}

bool EndsText(std::string_view suffix, std::string_view s) {
    return s.size() >= suffix.size() && SameText(s.substr(s.size() - suffix.size()), suffix);
}

// Bytes above 127 are kept, since the test is on the unsigned value; an all-blank input gives an
// empty view.
std::string_view TrimView(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= 32) ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= 32) --e;
    return s.substr(b, e - b);
}

std::string Trim(std::string_view s) { return std::string(TrimView(s)); }

std::string TrimLeft(std::string_view s) {
    size_t b = 0;
    while (b < s.size() && static_cast<unsigned char>(s[b]) <= 32) ++b;
    return std::string(s.substr(b));
}

std::string TrimRight(std::string_view s) {
    size_t e = s.size();
    while (e > 0 && static_cast<unsigned char>(s[e - 1]) <= 32) --e;
    return std::string(s.substr(0, e));
}

// An empty sub gives 0, the same as absent. Example: Pos("lo", "hello") finds index 3 and returns
// 4.
size_t Pos(std::string_view sub, std::string_view s) {
    if (sub.empty()) return 0;
    const size_t p = s.find(sub);
    return p == std::string_view::npos ? 0 : p + 1;
}

// Scans left to right without overlap and never rescans inserted text: replacing "aa" by "b" in
// "aaa" gives "ba". An empty from returns s unchanged.
std::string StringReplace(std::string_view s, std::string_view from, std::string_view to,
                          bool ignoreCase) {
    if (from.empty()) return std::string(s);
    std::string r;
    size_t i = 0;
    while (i < s.size()) {
        const bool hit = s.size() - i >= from.size() &&
                         (ignoreCase ? SameText(s.substr(i, from.size()), from)
                                     : s.substr(i, from.size()) == from);
        if (hit) {
            r += to;
            i += from.size();
        } else {
            r += s[i++];
        }
    }
    return r;
}


namespace {
// Code points of bytes 0x80..0x9F in Windows-1252 (0 where the byte is undefined).
constexpr char32_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// cp as UTF-8 at o (room for four bytes); the end of what was written.
inline char* PutUtf8(char* o, char32_t cp) {
    // Example: U+4E2D takes the three-byte branch: E4, then B8 from bits 6..11, then AD from the
    // low six bits.
    if (cp < 0x80) {
        *o++ = static_cast<char>(cp);
    } else if (cp < 0x800) {
        *o++ = static_cast<char>(0xC0 | (cp >> 6));
        *o++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *o++ = static_cast<char>(0xE0 | (cp >> 12));
        *o++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *o++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        *o++ = static_cast<char>(0xF0 | (cp >> 18));
        *o++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        *o++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *o++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
    return o;
}

void AppendUtf8(std::string& out, char32_t cp) {
    char bytes[4];
    out.append(bytes, static_cast<size_t>(PutUtf8(bytes, cp) - bytes));
}
}  // namespace

// Fails on the first chunk with any high bit: SSE2 gathers the top bits of sixteen bytes, then
// eight-byte words are masked, then the tail is checked byte by byte.
bool IsAscii(std::string_view s) {
    size_t i = 0;
#if defined(__SSE2__)
    for (; i + 16 <= s.size(); i += 16)
        if (_mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data() + i)))) return false;
#endif
    for (; i + 8 <= s.size(); i += 8) {
        uint64_t w;
        std::memcpy(&w, s.data() + i, 8);
        if (w & 0x8080808080808080ull) return false;
    }
    for (; i < s.size(); ++i)
        if (static_cast<unsigned char>(s[i]) >= 0x80) return false;
    return true;
}

std::string Cp1252ToUtf8(std::string_view s) {
    std::string out;
    AppendCp1252AsUtf8(s, out);
    return out;
}

void AppendCp1252AsUtf8(std::string_view s, std::string& out) {
    // Room for the worst case (three bytes a byte), written through a pointer:
    // the catalog's lines are mostly ASCII with a byte or two that is not.
    const size_t start = out.size();
    out.resize(start + 3 * s.size());
    char* o = out.data() + start;
    const char* p = s.data();
    const char* e = p + s.size();
    constexpr uint64_t kHigh = 0x8080808080808080ull;
    // Each pass copies an ASCII run and converts one byte above 0x7F; the loop ends only when the
    // byte-by-byte copy reaches the end.
    for (;;) {
        uint64_t w = 0;
#if defined(__SSE2__)
        while (e - p >= 16) {  // sixteen ASCII bytes at a time
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            if (_mm_movemask_epi8(v)) break;
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o), v);
            p += 16;
            o += 16;
        }
#endif
        while (e - p >= 8) {  // eight ASCII bytes at a time
            std::memcpy(&w, p, 8);
            if (w & kHigh) break;
            std::memcpy(o, &w, 8);
            p += 8;
            o += 8;
        }
        if (e - p >= 8) {
            // The ASCII bytes before the first that is not: all eight are
            // written, the rest over again after. The room left is at least
            // three times e - p.
            std::memcpy(o, &w, 8);
            // The trailing zero count of the masked word over eight is the index of the first high
            // byte in little-endian order: for "ab" then 0x93, bit 23 is the lowest set, so k is 2
            // and p lands on 0x93.
            const int k = __builtin_ctzll(w & kHigh) >> 3;
            p += k;
            o += k;
        } else {
            while (p < e && static_cast<unsigned char>(*p) < 0x80) *o++ = *p++;
            if (p == e) break;
        }
        const auto c = static_cast<unsigned char>(*p++);
        char32_t cp = c;
        // Bytes 0xA0..0xFF keep their value as the code point: 0xE9 becomes U+00E9, written C3 A9.
        if (c < 0xA0 && kCp1252High[c - 0x80]) cp = kCp1252High[c - 0x80];  // undefined bytes map to C1 controls
        o = PutUtf8(o, cp);  // at most three bytes: every code page character is below U+10000
    }
    // Cuts the string down to what was written, dropping the unused worst-case room.
    out.resize(static_cast<size_t>(o - out.data()));
}

std::string Utf8ToCp1252(std::string_view s) {
    if (IsAscii(s)) return std::string(s);
    std::string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        char32_t cp;
        size_t n;
        // The lead byte fixes the length and its payload bits; a stray continuation byte or
        // 0xF8..0xFF becomes one '?'.
        if (c < 0x80) {
            cp = c;
            n = 1;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            n = 2;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            n = 3;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            n = 4;
        } else {
            out += '?';
            ++i;
            continue;
        }
        // A sequence cut off at the end gives a single '?' and ends the output there.
        if (i + n > s.size()) {
            out += '?';
            break;
        }
        bool ok = true;
        for (size_t k = 1; k < n; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        // After a bad continuation byte only the lead is skipped, so the bytes that follow are
        // read again as new leads.
        if (!ok) {
            out += '?';
            ++i;
            continue;
        }
        i += n;
        // Code points below 0x80 and from 0xA0 to 0xFF are the same byte. Others are looked up in
        // the table; a code point 0x80..0x9F with no entry is written as that byte, undoing the C1
        // mapping of undefined bytes on the way in.
        if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
            out += char(cp);
        } else {
            char mapped = '?';
            for (int k = 0; k < 32; ++k)
                if (kCp1252High[k] == cp) mapped = char(0x80 + k);
            if (mapped == '?' && cp >= 0x80 && cp < 0xA0) mapped = char(cp);
            out += mapped;
        }
    }
    return out;
}

// Escapes only these four characters; the reserve is the unescaped size, a lower bound.
std::string HtmlEscape(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

}  // namespace ortello
