// What another start of the program or the desktop hands the running one: the
// command line's "name=value" parameters and files, and the open macro lines
// ("[Open("path")]") the single-instance channel carries.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ortello {

struct TCommandLine {
    // "FileName=/x/y.spu" as ("FileName", "/x/y.spu"), in order.
    std::vector<std::pair<std::string, std::string>> Params;
    // Arguments without '=' (files to open), in order.
    std::vector<std::string> Files;
    // The value of a parameter (name case ignored); empty when absent.
    std::string Value(std::string_view name) const;
    bool Empty() const { return Params.empty() && Files.empty(); }
};

// Splits arguments (program name and options already removed). An argument is a
// parameter when it has '=' after a name that is not a path (no '/').
TCommandLine ParseCommandLine(const std::vector<std::string>& args);

// "[Open("path")]".
std::string OpenMacro(std::string_view path);
// The paths of a macro: for each line that contains "Open", the text between its
// first and its last double quote, when that text has at least two characters.
std::vector<std::string> OpenMacroPaths(std::string_view macro);

}  // namespace ortello
