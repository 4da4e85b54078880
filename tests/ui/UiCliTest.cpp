/*
 * Runs the command-line front end against a small catalog written into a scratch home, and checks
 * its JSON output and error text for the search and find-partno commands. Home writes
 * data/M_dav.dat once when it is built, and each Run passes that same home to RunCli, so every
 * case in a test reads one catalog. Compact drops the writer's layout blanks so that expected
 * output fits on one line.
 */
#include <gtest/gtest.h>

#include "tests/app/TestCli.h"

using namespace ortello;

namespace {
struct Home : TTestHome {
    Home() : TTestHome("uicli") {
        // The part lines sit under a bracketed group and a braced subgroup, which find-partno
        // reports as a dotted NodePath such as Antennas.Dishes.
        Write("data/M_dav.dat",
              "PartNo|XRef|Desc|USPrice\r\nc\r\n"
              "[Antennas]\r\n{Dishes}\r\nLDR-1|K1|Low dish reflector|100\r\nMD2|K2|2 ft dish, pipe mount|250.5\r\n"
              "[Cable]\r\nldr-2|K3|Foam cable \xB0|2.5\r\nAB|K4|Short cable|10\r\n");
    }
    int Run(std::vector<std::string> args, std::string& out, std::string& err) const {
        return RunCli(*this, std::move(args), out, err);
    }
};

// The JSON without the writer's layout blanks.
std::string Compact(const std::string& json) {
    std::string out;
    bool inString = false;
    for (size_t i = 0; i < json.size(); ++i) {
        const char c = json[i];
        // Inside a string, a backslash and the character after it are copied together, so an
        // escaped quote does not flip inString and end the string early.
        if (inString && c == '\\') {
            out += c;
            out += json[++i];
            continue;
        }
        if (c == '"') inString = !inString;
        // Spaces and newlines are dropped only outside strings, so "2 ft dish, pipe mount" keeps
        // its blanks.
        if (inString || (c != ' ' && c != '\n')) out += c;
    }
    return out;
}
}  // namespace

TEST(UiCli, SearchListsCaptionDescriptionAndPrice) {
    Home home;
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* out;
    } cases[] = {
        {"part number pattern without case", {"search", "--partno", "L?R"},
         R"([["LDR-1","Low dish reflector","$100.00"],["ldr-2","Foam cable °","$2.50"]])"},
        {"with case", {"search", "--partno", "L?R", "--case"}, R"([["LDR-1","Low dish reflector","$100.00"]])"},
        {"either pattern", {"search", "--desc", "PIPE", "--partno", "ab"},
         R"([["MD2","2 ft dish, pipe mount","$250.50"],["AB","Short cable","$10.00"]])"},
        {"no pattern finds nothing", {"search"}, "[]"},
    };
    for (const Case& c : cases) {
        std::string out, err;
        // Each case must exit with 0, and prices come out with a dollar sign and two decimals:
        // 250.5 becomes $250.50.
        EXPECT_EQ(home.Run(c.args, out, err), 0) << c.name << ": " << err;
        EXPECT_EQ(Compact(out), c.out) << c.name;
    }
    std::string out, err;
    // A flag without its value exits with 1 and names the flag on stderr.
    EXPECT_EQ(home.Run({"search", "--desc"}, out, err), 1);
    EXPECT_EQ(err, "--desc needs a pattern\n");
}

TEST(UiCli, FindPartNoMovesToTheFirstMatch) {
    Home home;
    std::string out, err;
    EXPECT_EQ(home.Run({"find-partno", "ld"}, out, err), 0) << err;
    EXPECT_EQ(Compact(out), R"({"PartNumber":"LDR-1","NodePath":"Antennas.Dishes"})");
    EXPECT_EQ(home.Run({"find-partno", "ab"}, out, err), 0) << err;
    EXPECT_EQ(Compact(out), R"({"PartNumber":"AB","NodePath":"Cable"})");
    // A prefix that no part number has exits with 1 and quotes the prefix in the message.
    EXPECT_EQ(home.Run({"find-partno", "zz"}, out, err), 1);
    EXPECT_EQ(err, "No part number begins with \"zz\"\n");
}
