/*
 * Path string helpers treat '/' as the only separator. The existence tests report failure as false
 * instead of throwing. Whole-file reading and the atomic write turn system errors into stream
 * exceptions that carry the system's message text. Writing is handed to the platform replace
 * routine, and the step that failed picks the exception type.
 */
#include "library/Files.h"

#include "platform/FileReplace.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ortello {

std::string IncludeTrailingPathDelimiter(std::string_view s) {
    std::string r(s);
    if (r.empty() || r.back() != '/') r += '/';
    return r;
}

std::string ExtractFilePath(std::string_view s) {
    const size_t p = s.find_last_of('/');
    return p == std::string_view::npos ? std::string() : std::string(s.substr(0, p + 1));
}

std::string ExtractFileName(std::string_view s) {
    const size_t p = s.find_last_of('/');
    return std::string(p == std::string_view::npos ? s : s.substr(p + 1));
}

std::string ExtractFileExt(std::string_view s) {
    const size_t p = s.find_last_of("./");
    // Searching for '.' and '/' together ignores a dot inside a folder name: "a.b/c" has no
    // extension, while "c.tar.gz" gives ".gz".
    if (p == std::string_view::npos || s[p] != '.') return {};
    return std::string(s.substr(p));
}

std::string ChangeFileExt(std::string_view s, std::string_view ext) {
    const size_t p = s.find_last_of("./");
    // With no extension, ext is appended, so "notes" with ".txt" gives "notes.txt".
    if (p == std::string_view::npos || s[p] != '.') return std::string(s) + std::string(ext);
    return std::string(s.substr(0, p)) + std::string(ext);
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    // The error_code overload makes a missing or unreadable path yield false instead of throwing.
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

bool DirectoryExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_directory(path, ec);
}

bool ForceDirectories(const std::string& path) {
    std::error_code ec;
    if (DirectoryExists(path)) return true;
    std::filesystem::create_directories(path, ec);
    // Success is judged by the folder existing afterwards, not by ec.
    return DirectoryExists(path);
}

std::string ToNativePath(std::string_view s) {
    std::string r(s);
    std::replace(r.begin(), r.end(), '\\', '/');
    return r;
}

std::string ReadFileBytes(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw EFOpenError("Cannot open file \"" + path + "\". " + std::strerror(errno));
    std::string data;
    // Closes the descriptor on every exit, including each throw below.
    struct FdCloser {
        int fd;
        ~FdCloser() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        throw EFOpenError("Cannot open file \"" + path + "\". " + std::strerror(errno));
    if (S_ISDIR(st.st_mode)) throw EFOpenError("Cannot open file \"" + path + "\". It is a folder, not a file");
    // Only a regular file's size says how much is coming.
    if (S_ISREG(st.st_mode) && st.st_size > 0) data.reserve(static_cast<size_t>(st.st_size));
    // Reads in 64 KiB chunks until read returns 0, so input whose size fstat does not give is
    // still read whole.
    char buf[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            // A read interrupted by a signal is retried rather than reported.
            if (errno == EINTR) continue;
            throw EReadError("Cannot read file \"" + path + "\". " + std::strerror(errno));
        }
        if (n == 0) break;
        data.append(buf, static_cast<size_t>(n));
    }
    return data;
}

void WriteFileAtomic(const std::string& path, std::string_view bytes) {
    const TReplaceResult r = ReplaceFileContents(path, bytes);
    if (r.Ok()) return;
    const std::string err = std::strerror(r.error);
    // Only a failure in the write step is a write error; any other failing step is reported as a
    // create error.
    if (r.failed == TReplaceStep::rsWrite) throw EWriteError("Cannot write file \"" + path + "\". " + err);
    throw EFCreateError("Cannot create file \"" + path + "\". " + err);
}

}  // namespace ortello
