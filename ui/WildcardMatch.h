// The keyword search's matcher: a pattern found anywhere in a text, "?" standing
// for any one character, letters optionally matched without case.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace ortello {

// Start values of the search: negative folds case, positive does not.
inline constexpr int kMatchIgnoreCase = -1;
inline constexpr int kMatchCaseSensitive = 1;

// The 1-based position of the first occurrence of pattern in text at or after
// position |start|, or 0. Answers 0 for an empty text or pattern, for start 0 and
// for |start| beyond the text. "?" matches any one character (one UTF-8 sequence);
// with a negative start a text byte in 65..122 also matches the pattern byte that
// differs from it only in bit 5 (value 32). Positions count bytes; a match begins
// on a character boundary.
int WildcardPos(std::string_view text, std::string_view pattern, int start);

// A pattern prepared once for many texts.
class TWildcardPattern {
public:
    TWildcardPattern() = default;
    TWildcardPattern(std::string_view pattern, bool ignoreCase);

    bool Empty() const { return slots_.empty(); }
    // 0-based byte offset of the first match at or after from, or -1.
    int Find(std::string_view text, size_t from = 0) const;
    bool Matches(std::string_view text) const { return Find(text) >= 0; }
    // Whether a match starts at byte `at` (which must be a character boundary).
    bool MatchesAt(std::string_view text, size_t at) const { return MatchAt(text, at); }
    // True when no "?" comes before the anchor, so a match lies AnchorOffset()
    // bytes before wherever its anchor lies.
    bool FixedAnchor() const { return fixedAnchor_; }

    // The longest run of literal bytes (no "?"), where a fast scan can look first;
    // empty when the pattern is all "?".
    size_t AnchorOffset() const { return anchorOffset_; }
    size_t AnchorLength() const { return anchorLength_; }
    // The two text bytes that match pattern byte i (equal when only one does).
    uint8_t Accept1(size_t i) const { return slots_[i].a; }
    uint8_t Accept2(size_t i) const { return slots_[i].b; }
    bool IsAny(size_t i) const { return slots_[i].any; }
    size_t Length() const { return slots_.size(); }

private:
    struct Slot {
        uint8_t a = 0, b = 0;
        bool any = false;
    };
    bool MatchAt(std::string_view text, size_t at) const;

    std::vector<Slot> slots_;
    size_t anchorOffset_ = 0;
    bool fixedAnchor_ = true;
    size_t anchorLength_ = 0;
};

}  // namespace ortello
