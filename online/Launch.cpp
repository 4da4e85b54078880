/*
 * Runs an external program and waits for its exit code, either from a whole command line or from a
 * program path plus argument text. All four public forms build an argument vector and pass it to
 * Run; they differ only in whether the windows are repainted during the wait.
 */
#include "online/Launch.h"

namespace ortello {

namespace {

int Run(std::vector<std::string> words, std::string_view folder, TShowState show, bool painting) {
    // An empty first word means there is nothing to start, so it is reported like a start failure.
    if (words.empty() || words[0].empty()) return -1;
    TProcessRequest request{std::move(words), std::string(folder), show};
    static const std::function<void()> none;
    // When painting is off, an empty handler is passed instead of RepaintHandler.
    return Processes().RunAndWait(request, painting ? RepaintHandler() : none);
}

std::vector<std::string> WithProgram(const std::string& program, std::string_view arguments) {
    std::vector<std::string> words = SplitCommandLine(arguments);
    // The program goes in front as one word that is never split, so "my tool.exe" with "-x 1"
    // gives the three words "my tool.exe", "-x" and "1".
    words.insert(words.begin(), program);
    return words;
}

}  // namespace

int RunProgramAndWait(std::string_view commandLine, std::string_view folder, TShowState show) {
    return Run(SplitCommandLine(commandLine), folder, show, false);
}

int RunProgramAndWait(const std::string& program, std::string_view arguments, std::string_view folder,
                      TShowState show) {
    return Run(WithProgram(program, arguments), folder, show, false);
}

int RunProgramWhilePainting(std::string_view commandLine, std::string_view folder, TShowState show) {
    return Run(SplitCommandLine(commandLine), folder, show, true);
}

int RunProgramWhilePainting(const std::string& program, std::string_view arguments, std::string_view folder,
                            TShowState show) {
    return Run(WithProgram(program, arguments), folder, show, true);
}

}  // namespace ortello
