/*
 * Tests ParseCommandLine, which sorts arguments into name=value parameters, looked up without
 * regard to case, and file paths. It also tests OpenMacroPaths, which takes the quoted paths from
 * [Open("...")] macro lines.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"

using namespace ortello;

TEST(CommandLine, ParametersAndFiles) {
    // The empty argument lands in neither list, which is why there are two parameters and two
    // files.
    const TCommandLine line =
        ParseCommandLine({"FileName=/tmp/a b.spu", "App=Planner", "/home/u/q=1.otq", "plain.otq", ""});
    ASSERT_EQ(line.Params.size(), 2u);
    EXPECT_EQ(line.Value("filename"), "/tmp/a b.spu");  // names ignore case
    EXPECT_EQ(line.Value("APP"), "Planner");
    EXPECT_EQ(line.Value("Missing"), "");
    // A path holding '=' is a file, not a parameter.
    EXPECT_EQ(line.Files, (std::vector<std::string>{"/home/u/q=1.otq", "plain.otq"}));
    EXPECT_TRUE(ParseCommandLine({}).Empty());
}

TEST(CommandLine, OpenMacroLines) {
    // Each case carries a name that is printed when its expectation fails. A path runs from the
    // first quote to the last, so inner quotes are kept.
    struct Case {
        const char* name;
        std::string macro;
        std::vector<std::string> paths;
    } cases[] = {
        {"one line", OpenMacro("/q/a.otq"), {"/q/a.otq"}},
        {"first to last quote", "[Open(\"/q/say \"hi\".otq\")]", {"/q/say \"hi\".otq"}},
        {"several lines, CR LF", "[Open(\"/a.otq\")]\r\n[Open(\"/b.eqt\")]\r\n", {"/a.otq", "/b.eqt"}},
        {"fewer than two characters", "[Open(\"x\")]\n[Open(\"\")]", {}},
        {"no Open on the line", "[Print(\"/a.otq\")]", {}},
        {"one quote only", "[Open(\"/a.otq)]", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(OpenMacroPaths(c.macro), c.paths) << c.name;
}
