#include "platform/FileReplace.h"

#include <cerrno>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ortello {

namespace {
constexpr std::string_view kRandom = "XXXXXX";
constexpr std::string_view kEnding = ".tmp";

bool IsAlnum(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Only temporaries nobody holds: a save in progress keeps its temporary locked,
// and the kernel drops the lock of a killed one.
void RemoveStaleTemporaries(const std::string& dir, std::string_view name) {
    std::vector<std::string> found;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (const dirent* e = ::readdir(d))
            if (IsReplaceTemporaryOf(e->d_name, name)) found.emplace_back(e->d_name);
        ::closedir(d);
    }
    for (const std::string& n : found) {
        const std::string p = dir + n;
        const int fd = ::open(p.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat held {}, named {};
        // The name must still be the file we locked: its save may have renamed it
        // away in between and a new save may be using the name.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 && ::lstat(p.c_str(), &named) == 0 &&
            SameFile(held, named))
            ::unlink(p.c_str());
        ::close(fd);
    }
}

// A new locked temporary for dir/name; -1 with errno set on failure.
int CreateTemporary(const std::string& dir, std::string_view name, std::string& tmp) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        std::string pattern = dir + "." + std::string(name) + "." + std::string(kRandom) + std::string(kEnding);
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        // Close-on-exec: a program started meanwhile must not inherit the lock.
        const int fd = ::mkostemps(buf.data(), static_cast<int>(kEnding.size()), O_CLOEXEC);
        if (fd < 0) return -1;
        // Another process's clean-up may have removed the name before the lock was
        // taken; the unlinked file is useless then, so take another name.
        struct stat st {};
        if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &st) == 0 && st.st_nlink > 0) {
            tmp.assign(buf.data());
            return fd;
        }
        ::close(fd);
    }
    errno = EEXIST;
    return -1;
}

void SyncFolder(const std::string& dir) {
    // Makes the rename itself durable; file systems that cannot sync a folder
    // have nothing to lose by skipping it.
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}
}  // namespace

bool IsReplaceTemporaryOf(std::string_view name, std::string_view targetName) {
    const size_t size = 1 + targetName.size() + 1 + kRandom.size() + kEnding.size();
    if (targetName.empty() || name.size() != size || name[0] != '.') return false;
    if (name.substr(1, targetName.size()) != targetName || name[1 + targetName.size()] != '.') return false;
    if (name.substr(size - kEnding.size()) != kEnding) return false;
    for (char c : name.substr(2 + targetName.size(), kRandom.size()))
        if (!IsAlnum(c)) return false;
    return true;
}

TReplaceResult ReplaceFileContents(const std::string& path, std::string_view bytes) {
    const size_t slash = path.find_last_of('/');
    const std::string dir = slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    RemoveStaleTemporaries(dir, name);

    std::string tmp;
    const int fd = CreateTemporary(dir, name, tmp);
    if (fd < 0) return {TReplaceStep::rsCreate, errno};
    auto fail = [&](TReplaceStep step) {
        const int err = errno;
        ::unlink(tmp.c_str());
        ::close(fd);
        return TReplaceResult{step, err};
    };
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(TReplaceStep::rsWrite);
        }
        done += static_cast<size_t>(n);
    }
    // The permissions an ordinary new file would get rather than mkstemp's 0600.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    (void)::fchmod(fd, 0666 & ~mask);
    if (::fsync(fd) != 0) return fail(TReplaceStep::rsWrite);
    // The lock is held until the rename is done, so no clean-up takes the file.
    if (::rename(tmp.c_str(), path.c_str()) != 0) return fail(TReplaceStep::rsRename);
    ::close(fd);
    SyncFolder(dir);
    return {};
}

}  // namespace ortello
