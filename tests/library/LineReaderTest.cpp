/*
 * Checks TLineReader, which yields lines through Next from a string in memory or from a file read
 * in blocks of a chosen size, with Position and Size reporting its progress.
 */
#include "library/LineReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/TestHome.h"

using namespace ortello;

namespace {
// Each view is copied into a string before the next call to Next.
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
    // A final line end adds no empty line. LF followed by CR ends two lines, and text holding only
    // an end gives one empty line.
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
        {"long lines", std::string(40, 'x') + "\r\n" + std::string(15, 'y') + "\n" + std::string(17, 'z') + "\r" +
                           std::string(33, 'w'),
         {std::string(40, 'x'), std::string(15, 'y'), std::string(17, 'z'), std::string(33, 'w')}},
    };
    TTestHome home("lines");
    for (const Case& c : cases) {
        TLineReader memory{std::string_view(c.text)};
        EXPECT_EQ(Lines(memory), c.lines) << c.what;
        // After the last line, Position has reached the end of the text.
        EXPECT_EQ(memory.Position(), c.text.size()) << c.what;
        home.Write("t.txt", c.text);
        // Block sizes run to one past the text's length, so one run reads all of it in a single
        // block. Empty text is still read once, with blocks of 1.
        for (size_t block = 1; block <= c.text.size() + 1; ++block) {
            TLineReader file(home.Path("t.txt"), block);
            EXPECT_EQ(file.Size(), c.text.size()) << c.what;
            EXPECT_EQ(Lines(file), c.lines) << c.what << ", blocks of " << block;
            EXPECT_EQ(file.Position(), c.text.size()) << c.what << ", blocks of " << block;
        }
    }
}
