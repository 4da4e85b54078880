/*
 * Table tests for WildcardPos and TWildcardPattern. The cases show that WildcardPos returns a
 * 1-based position, or 0 when there is no match. The size of start gives the first position to
 * try. Its sign chooses case handling: a negative start folds case and a positive one keeps it,
 * and a start of 0 or one past the text finds nothing. Worked case: start -2 on "abcABC" searches
 * from position 2 without case and finds "ABC" at 4. A case-sensitive search from there would find
 * nothing.
 */
#include "ui/WildcardMatch.h"

#include <gtest/gtest.h>

using namespace ortello;

TEST(WildcardPos, Positions) {
    struct Case {
        const char* name;
        std::string_view text, pattern;
        int start, expected;
    } cases[] = {
        {"question mark is any character", "LDR", "L?R", -1, 1},
        {"letters fold without case", "ldr", "L?R", -1, 1},
        {"case sensitive keeps case", "ldr", "L?R", 1, 0},
        {"found further in", "xxLDR-4", "L?R", 1, 3},
        {"empty text", "", "A", -1, 0},
        {"empty pattern", "ABC", "", -1, 0},
        {"start zero", "ABC", "A", 0, 0},
        {"start beyond the text", "abc", "c", 4, 0},
        {"start on the last character", "abc", "c", 3, 3},
        {"start skips an earlier match", "abcabc", "abc", 2, 4},
        {"negative start counts as its size", "abcABC", "abc", -2, 4},
        {"fewer characters left than the pattern", "AB", "ABC", -1, 0},
        {"pattern all question marks", "ABCD", "???", -1, 1},
        // Folding is by bit 5 for text bytes 65..122 only, so it is not symmetric.
        {"text [ matches pattern {", "a[b", "{", -1, 2},
        {"text { does not match pattern [", "a{b", "[", -1, 0},
        {"text ` matches pattern @", "`", "@", -1, 1},
        {"text @ does not match pattern `", "@", "`", -1, 0},
        {"no folding beyond ASCII", "\xC3\xA9", "\xC3\x89", -1, 0},
        // "?" stands for one character, however many bytes it takes.
        {"question mark over a degree sign", "HPBW 5.5\xC2\xB0, opt", "5.5?, ", -1, 6},
        {"two marks need two characters", "\xC2\xB0", "??", -1, 0},
        {"a match starts on a character boundary", "\xC2\xB0" "x", "?x", -1, 1},
    };
    // Each row names itself in the failure message, so a broken case can be found without counting
    // rows.
    for (const Case& c : cases) EXPECT_EQ(WildcardPos(c.text, c.pattern, c.start), c.expected) << c.name;
}

TEST(WildcardPattern, AnchorIsTheLongestLiteralRun) {
    struct Case {
        const char* pattern;
        size_t offset, length;
    } cases[] = {
        {"L?R", 0, 1}, {"MD?S59", 3, 3}, {"??", 0, 0}, {"pipe mount", 0, 10}, {"?ab?cde", 4, 3},
    };
    for (const Case& c : cases) {
        // The second constructor argument is true for every row, so only that setting is checked
        // here.
        const TWildcardPattern p(c.pattern, true);
        EXPECT_EQ(p.AnchorOffset(), c.offset) << c.pattern;
        EXPECT_EQ(p.AnchorLength(), c.length) << c.pattern;
    }
}
