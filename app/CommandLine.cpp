/*
 * Splits raw arguments into named parameters and files, and writes and reads the open-macro lines
 * that the single-instance channel carries. OpenMacroPaths reads back the path that OpenMacro
 * wraps.
 */
#include "app/CommandLine.h"

#include "library/Text.h"

namespace ortello {

std::string TCommandLine::Value(std::string_view name) const {
    // The first parameter whose name matches under SameText wins, so a later duplicate name is
    // never returned.
    for (const auto& [n, v] : Params)
        if (SameText(n, name)) return v;
    return {};
}

TCommandLine ParseCommandLine(const std::vector<std::string>& args) {
    TCommandLine line;
    for (const std::string& a : args) {
        // For example, "FileName=/x/y.spu" has '=' at 8 and its first '/' at 9, so it is a
        // parameter. "/tmp/a=b" has a '/' before '=', and "=x" has no name, so both are files.
        // Empty arguments are dropped.
        const size_t eq = a.find('=');
        // A file whose name holds '=' stays a file: a name never holds a path separator.
        if (eq != std::string::npos && eq > 0 && a.find('/') > eq)
            line.Params.emplace_back(a.substr(0, eq), a.substr(eq + 1));
        else if (!a.empty())
            line.Files.push_back(a);
    }
    return line;
}

std::string OpenMacro(std::string_view path) { return "[Open(\"" + std::string(path) + "\")]"; }

std::vector<std::string> OpenMacroPaths(std::string_view macro) {
    std::vector<std::string> paths;
    size_t start = 0;
    // Using <= lets a final empty line after a trailing newline be read too; it holds no quote, so
    // it adds nothing.
    while (start <= macro.size()) {
        size_t end = macro.find('\n', start);
        if (end == std::string_view::npos) end = macro.size();
        std::string_view line = macro.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.find("Open") != std::string_view::npos) {
            const size_t first = line.find('"');
            const size_t last = line.rfind('"');
            // For [Open("/x/y.spu")] the quotes enclose /x/y.spu, which is kept; an empty or
            // one-character text between them is skipped.
            if (first != std::string_view::npos && last > first && last - first - 1 >= 2)
                paths.emplace_back(line.substr(first + 1, last - first - 1));
        }
        start = end + 1;
    }
    return paths;
}

}  // namespace ortello
