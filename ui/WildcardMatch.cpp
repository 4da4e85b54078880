/*
 * Compiles a pattern into one slot per byte, each slot either "?" or a pair of accepted text
 * bytes, and records its longest literal run as an anchor. MatchAt walks the slots over the text
 * and Find tries every character boundary from a start offset. WildcardPos maps its 1-based,
 * sign-carrying start onto Find.
 */
#include "ui/WildcardMatch.h"

#include <cstdlib>

namespace ortello {

namespace {
inline bool IsContinuation(uint8_t c) { return (c & 0xC0) == 0x80; }

// Bytes of the character that starts at text[i] (1 for a stray continuation byte).
inline size_t CharLength(std::string_view text, size_t i) {
    const auto c = static_cast<uint8_t>(text[i]);
    // The length comes from the lead byte (110xxxxx two, 1110xxxx three, 11110xxx four); fewer
    // bytes count when the text ends or a non-continuation byte follows.
    size_t n = c < 0xC0 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    size_t k = 1;
    while (k < n && i + k < text.size() && IsContinuation(static_cast<uint8_t>(text[i + k]))) ++k;
    return k;
}
}  // namespace

TWildcardPattern::TWildcardPattern(std::string_view pattern, bool ignoreCase) {
    slots_.resize(pattern.size());
    size_t runStart = 0, bestStart = 0, bestLength = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const auto p = static_cast<uint8_t>(pattern[i]);
        Slot& s = slots_[i];
        if (p == '?') {
            s.any = true;
            runStart = i + 1;
            continue;
        }
        s.a = s.b = p;
        // The text byte t matches when t == p, or (folding) when t lies in 65..122
        // and differs from p only in bit 5.
        const uint8_t folded = p ^ 0x20;
        if (ignoreCase && folded >= 65 && folded <= 122) s.b = folded;
        // Strict > keeps the earliest of equal runs: "ab?cd?efg" anchors at 6 with length 3, and
        // "ab?cd" anchors at 0 with length 2.
        if (i + 1 - runStart > bestLength) {
            bestLength = i + 1 - runStart;
            bestStart = runStart;
        }
    }
    anchorOffset_ = bestStart;
    anchorLength_ = bestLength;
    for (size_t i = 0; i < bestStart; ++i) fixedAnchor_ = fixedAnchor_ && !slots_[i].any;
}

bool TWildcardPattern::MatchAt(std::string_view text, size_t at) const {
    size_t t = at;
    for (const Slot& s : slots_) {
        if (t >= text.size()) return false;
        if (s.any) {
            // "?" consumes a whole UTF-8 character, so it can match several bytes while a literal
            // slot matches exactly one.
            t += CharLength(text, t);
            continue;
        }
        const auto c = static_cast<uint8_t>(text[t]);
        if (c != s.a && c != s.b) return false;
        ++t;
    }
    return true;
}

int TWildcardPattern::Find(std::string_view text, size_t from) const {
    if (slots_.empty()) return -1;
    // Fewer bytes than pattern characters left cannot hold a match.
    for (size_t i = from; i + slots_.size() <= text.size(); ++i) {
        // Skipping continuation bytes keeps every match on a character boundary.
        if (IsContinuation(static_cast<uint8_t>(text[i]))) continue;
        const Slot& first = slots_[0];
        if (!first.any) {
            const auto c = static_cast<uint8_t>(text[i]);
            if (c != first.a && c != first.b) continue;
        }
        if (MatchAt(text, i)) return static_cast<int>(i);
    }
    return -1;
}

int WildcardPos(std::string_view text, std::string_view pattern, int start) {
    if (text.empty() || pattern.empty() || start == 0) return 0;
    const size_t from = static_cast<size_t>(std::abs(static_cast<long>(start)));
    if (from > text.size()) return 0;
    const TWildcardPattern p(pattern, start < 0);
    // Example: text "xAbc", pattern "a?c" and start -1 fold case and search from byte 0; the match
    // at byte 1 is returned as 2.
    const int at = p.Find(text, from - 1);
    return at < 0 ? 0 : at + 1;
}

}  // namespace ortello
