/*
 * Tests how command lines are split into words and quoted, and the two launch functions that start
 * the first word as a program in a working folder. No shell is involved, and the result is the
 * program's exit code or -1. Real runs use scripts in a per-test temporary folder, and
 * StderrCapture points descriptor 2 at a file to see where a child's output goes. The last test
 * installs a memory process port and a repaint handler, then removes both.
 */
#include "online/Launch.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/online/ToolScripts.h"

using namespace ortello;
namespace fs = std::filesystem;

namespace {

using Words = std::vector<std::string>;

struct TempDir {
    fs::path dir;
    TempDir() {
        // The process id and test name keep concurrent runs and tests apart, and remove_all clears
        // any leftover from an earlier run.
        dir = fs::temp_directory_path() /
              ("ortello-launch-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code overload keeps cleanup from throwing inside a destructor.
        fs::remove_all(dir, ec);
    }
};

// Everything this process writes to standard error while it lives.
class StderrCapture {
public:
    // Buffered stderr text is flushed first so it does not land in the file. Descriptor 2 is saved
    // with dup and then pointed at the file until Finish.
    explicit StderrCapture(const fs::path& file) : file_(file) {
        ::fflush(stderr);
        saved_ = ::dup(2);
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(fd, 2);
        ::close(fd);
    }
    // Flushing and restoring the saved descriptor must come before reading the file. Setting
    // saved_ to -1 stops the destructor from restoring a second time.
    std::string Finish() {
        ::fflush(stderr);
        ::dup2(saved_, 2);
        ::close(saved_);
        saved_ = -1;
        return ReadText(file_);
    }
    ~StderrCapture() {
        if (saved_ >= 0) Finish();
    }

private:
    fs::path file_;
    int saved_ = -1;
};

}  // namespace

// Blanks and tabs separate words, and double quotes group text even mid-word. Backslashes are
// literal unless they precede a quote. Before a quote, 2n backslashes give n and the quote toggles
// grouping, while 2n+1 give n and a literal quote. Inside quotes, a doubled quote yields one
// quote.
TEST(CommandLine, SplitsIntoWordsByTheSiblingProgramsRules) {
    const struct {
        const char* line;
        Words words;
    } cases[] = {
        {"a b  c", {"a", "b", "c"}},
        {"\ta\t b ", {"a", "b"}},
        {"   ", {}},
        {"\"a b\" c", {"a b", "c"}},
        {"a\"b c\"d", {"ab cd"}},
        {"x \"\" y", {"x", "", "y"}},
        {"C:\\tools\\plan.exe", {"C:\\tools\\plan.exe"}},
        {"a\\\"b", {"a\"b"}},
        {"a\\\\\"b c\"", {"a\\b c"}},
        {"a\\\\\\\"b", {"a\\\"b"}},
        {"\"a\"\"b\"", {"a\"b"}},
        {"App=OT FileName=\"/srv/plans/site one.sdp\"", {"App=OT", "FileName=/srv/plans/site one.sdp"}},
        {"$(touch x); rm -rf ~ | cat", {"$(touch", "x);", "rm", "-rf", "~", "|", "cat"}},
    };
    for (const auto& c : cases) EXPECT_EQ(SplitCommandLine(c.line), c.words) << c.line;
}

TEST(CommandLine, QuotedWordsReadBackUnchanged) {
    // Each word, including empty ones, ones with trailing backslashes and ones with shell syntax,
    // must split back to itself both alone and between two others. A plain word is not quoted at
    // all.
    for (const char* w : {"plain", "", "with space", "quote\"inside", "trail\\", "trail space\\", "a\\\\\"b",
                          "tab\there", "$(touch x); echo"}) {
        const std::string quoted = QuoteCommandLineWord(w);
        EXPECT_EQ(SplitCommandLine(quoted), Words{w}) << quoted;
        EXPECT_EQ(SplitCommandLine("first " + quoted + " last"), (Words{"first", w, "last"})) << quoted;
    }
    EXPECT_EQ(QuoteCommandLineWord("plain"), "plain");
}

TEST(Launch, StartsTheProgramWithItsWordsInItsFolder) {
    TempDir t;
    const std::string tool = WriteRecordingTool(t.dir / "bin folder", "planner");
    fs::create_directories(t.dir / "work");
    const std::string work = (t.dir / "work").string();

    // Shell syntax in the arguments is plain text to the program.
    const std::string line = QuoteCommandLineWord(tool) + " --no-output \"two words\" $HOME;x `id` >out";
    EXPECT_EQ(RunProgramAndWait(line, work, swHide), 0);
    EXPECT_EQ(ReadText(t.dir / "bin folder" / "planner.args"),
              work + "\n--no-output\ntwo words\n$HOME;x\n`id`\n>out\n");
    EXPECT_FALSE(fs::exists(t.dir / "work" / "out"));

    // The program's path stays one word however many blanks it holds.
    EXPECT_EQ(RunProgramWhilePainting(tool, "App=OT", work, swHide), 0);
    EXPECT_EQ(ReadText(t.dir / "bin folder" / "planner.args"), work + "\nApp=OT\n");
    EXPECT_TRUE(fs::exists(t.dir / "work" / "planner.dav"));
}

TEST(Launch, ReturnsTheExitCode) {
    TempDir t;
    const std::string exits = WriteScript(t.dir / "exits", "exit \"$1\"\n");
    const std::string killed = WriteScript(t.dir / "killed", "kill -TERM $$\nsleep 5\n");
    EXPECT_EQ(RunProgramAndWait(exits + " 7", "", swHide), 7);
    EXPECT_EQ(RunProgramAndWait(exits + " 0", "", swHide), 0);
    // A program ended by a signal reports 128 plus the signal number, so TERM (15) gives 143.
    EXPECT_EQ(RunProgramAndWait(killed, "", swHide), 128 + 15);
    // Bare names come from $PATH.
    EXPECT_EQ(RunProgramAndWait("false", "", swHide), 1);
}

TEST(Launch, AProgramThatCannotStartAnswersMinusOne) {
    TempDir t;
    const std::string marker = (t.dir / "ran").string();
    const std::string noShebang = (t.dir / "noshebang").string();
    {
        std::ofstream(noShebang) << "touch " << marker << "\n";
        ::chmod(noShebang.c_str(), 0755);
    }
    const std::string notExecutable = WriteScript(t.dir / "plain", "touch " + marker + "\n");
    ::chmod(notExecutable.c_str(), 0644);
    const std::string good = WriteScript(t.dir / "good", "touch " + marker + "\n");

    // Both variants must answer -1 in every case and start nothing, which the untouched marker
    // file shows.
    const struct {
        const char* name;
        std::string line, folder;
    } cases[] = {
        {"missing program", (t.dir / "nothing").string(), ""},
        {"not executable", notExecutable, ""},
        {"no interpreter line: never handed to a shell", noShebang, ""},
        {"a folder, not a program", t.dir.string(), ""},
        {"working folder missing", good, (t.dir / "gone").string()},
        {"bare name not on the path", "ortello-no-such-program-here", ""},
        {"empty command line", "", ""},
        {"blank command line", "   ", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RunProgramAndWait(c.line, c.folder, swHide), -1) << c.name;
        EXPECT_EQ(RunProgramWhilePainting(c.line, c.folder, swHide), -1) << c.name;
        EXPECT_FALSE(fs::exists(marker)) << c.name;
    }
}

TEST(Launch, OnlyTheStandardDescriptorsReachTheProgram) {
    TempDir t;
    const int fd = ::open((t.dir / "held").c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    // Descriptor 47 stays open across exec unless the launcher closes it. The probe exits 3 if it
    // still sees it and 4 if it can read a line from standard input, so 0 means neither happened.
    ASSERT_EQ(::dup2(fd, 47), 47);  // no close-on-exec
    const std::string probe = WriteScript(t.dir / "probe",
                                          "[ -e /proc/self/fd/47 ] && exit 3\n"
                                          "read line && exit 4\n"
                                          "exit 0\n");
    EXPECT_EQ(RunProgramAndWait(probe, "", swHide), 0);
    ::close(47);
    ::close(fd);
}

// With swNormal the child's standard output and standard error both arrive on this process's
// standard error; with swHide both are discarded.
TEST(Launch, OutputGoesToStandardErrorOrNowhere) {
    TempDir t;
    const std::string talker = WriteScript(t.dir / "talker", "echo to-out\necho to-err >&2\n");
    StderrCapture normal(t.dir / "normal.txt");
    EXPECT_EQ(RunProgramAndWait(talker, "", swNormal), 0);
    EXPECT_EQ(normal.Finish(), "to-out\nto-err\n");
    StderrCapture hidden(t.dir / "hidden.txt");
    EXPECT_EQ(RunProgramAndWait(talker, "", swHide), 0);
    EXPECT_EQ(hidden.Finish(), "");
}

// The painting variant calls the repaint handler while it waits on the 0.3-second script. The
// plain variant must never call it.
TEST(Launch, PaintingKeepsTheWindowsDrawnUntilTheProgramEnds) {
    TempDir t;
    const std::string slow = WriteScript(t.dir / "slow", "sleep 0.3\ntouch \"$1\"\n");
    const fs::path done = t.dir / "done";
    int repaints = 0;
    bool doneSeenWhilePainting = false;
    SetRepaintHandler([&] {
        ++repaints;
        doneSeenWhilePainting = doneSeenWhilePainting || fs::exists(done);
    });
    EXPECT_EQ(RunProgramWhilePainting(slow, QuoteCommandLineWord(done.string()), "", swHide), 0);
    EXPECT_TRUE(fs::exists(done));
    EXPECT_GT(repaints, 0);
    const int painted = repaints;
    fs::remove(done);
    EXPECT_EQ(RunProgramAndWait(slow, QuoteCommandLineWord(done.string()), "", swHide), 0);
    EXPECT_EQ(repaints, painted);  // the plain variant does not repaint
    SetRepaintHandler(nullptr);
}

// With a port installed, both functions split the line and hand the request to the port instead of
// starting anything, and the port's answer is their result: three words give 3. Only the painting
// call repaints, once in this run.
TEST(Launch, GoesThroughTheInstalledProcessPort) {
    auto port = std::make_unique<TMemoryProcessPort>();
    TMemoryProcessPort& fake = *port;
    fake.Handler = [](const TProcessRequest& r) { return static_cast<int>(r.Arguments.size()); };
    SetProcessPort(std::move(port));
    int repaints = 0;
    SetRepaintHandler([&] { ++repaints; });
    EXPECT_EQ(RunProgramWhilePainting("/opt/x/plan a \"b c\"", "/opt/x", swNormal), 3);
    EXPECT_EQ(RunProgramAndWait("/opt/y/view", "", swHide), 1);
    ASSERT_EQ(fake.Requests.size(), 2u);
    EXPECT_EQ(fake.Requests[0].Arguments, (Words{"/opt/x/plan", "a", "b c"}));
    EXPECT_EQ(fake.Requests[0].Folder, "/opt/x");
    EXPECT_EQ(fake.Requests[0].Show, swNormal);
    EXPECT_EQ(fake.Requests[1].Show, swHide);
    EXPECT_EQ(repaints, 1);
    SetRepaintHandler(nullptr);
    SetProcessPort(nullptr);
}
