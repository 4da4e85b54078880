#include "library/LineReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/TestHome.h"

using namespace ortello;

namespace {
std::vector<std::string> Lines(TLineReader& r) {
    std::vector<std::string> out;
    std::string_view line;
    while (r.Next(line)) out.emplace_back(line);
    return out;
}
}  // namespace

// Read from memory and from a file in blocks of every size from 1 byte up, so
// a CR LF split between two blocks is met.
TEST(LineReader, CrLfLfAndCrAloneEndLines) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"CR LF", "a\r\nbb\r\n\r\nc", {"a", "bb", "", "c"}},
        {"LF", "a\nbb\n\nc\n", {"a", "bb", "", "c"}},
        {"CR alone", "a\rbb\r\rc\r", {"a", "bb", "", "c"}},
        {"mixed", "a\r\rb\n\r\nc", {"a", "", "b", "", "c"}},
        {"LF CR is two ends", "a\n\rb", {"a", "", "b"}},
        {"nothing", "", {}},
        {"only an end", "\r\n", {""}},
    };
    TTestHome home("lines");
    for (const Case& c : cases) {
        TLineReader memory{std::string_view(c.text)};
        EXPECT_EQ(Lines(memory), c.lines) << c.what;
        EXPECT_EQ(memory.CountLines(), c.lines.size()) << c.what;
        home.Write("t.txt", c.text);
        for (size_t block = 1; block <= c.text.size() + 1; ++block) {
            TLineReader file(home.Path("t.txt"), block);
            EXPECT_EQ(file.CountLines(), c.lines.size()) << c.what << ", blocks of " << block;
            EXPECT_EQ(Lines(file), c.lines) << c.what << ", blocks of " << block;
        }
    }
}

// Counting takes many bytes at a time: texts long enough for that, with CR and LF
// at every position and across block ends, count as many lines as reading yields.
TEST(LineReader, CountingAgreesWithReading) {
    TTestHome home("count");
    uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    const char alphabet[] = {'a', '\r', '\n', 'b'};
    for (int round = 0; round < 300; ++round) {
        std::string text(next() % 90, ' ');
        for (char& ch : text) ch = alphabet[(next() >> 16) % 4];
        TLineReader memory{std::string_view(text)};
        const size_t lines = Lines(memory).size();
        EXPECT_EQ(memory.CountLines(), lines) << testing::PrintToString(text);
        home.Write("t.txt", text);
        for (size_t block : {1, 15, 16, 17, 33}) {
            TLineReader file(home.Path("t.txt"), block);
            EXPECT_EQ(file.CountLines(), lines) << testing::PrintToString(text) << ", blocks of " << block;
        }
    }
}
