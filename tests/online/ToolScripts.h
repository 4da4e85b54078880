// Small /bin/sh programs written by a test, started by path (never through a shell string).
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace ortello {

// Writes an executable script: body runs under /bin/sh.
inline std::string WriteScript(const std::filesystem::path& path, const std::string& body) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << "#!/bin/sh\n" << body;
    ::chmod(path.c_str(), 0755);
    return path.string();
}

// A script that records its working folder and arguments (one a line) in
// "<name>.args" beside itself, chats on standard output, writes "<name>.dav"
// into the working folder unless one argument is "--no-output", and exits with 0.
inline std::string WriteRecordingTool(const std::filesystem::path& folder, const std::string& name) {
    return WriteScript(folder / name,
                       "out=\"$(dirname \"$0\")/" + name + ".args\"\n"
                       "pwd > \"$out\"\n"
                       "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$out\"; done\n"
                       "echo \"" + name + " was here\"\n"
                       "case \" $* \" in *\" --no-output \"*) ;;\n"
                       "*) printf '[Site 001 DAV]\\r\\n1=1|each||D1\\r\\n' > " + name + ".dav ;;\n"
                       "esac\n");
}

inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace ortello
