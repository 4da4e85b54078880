/*
 * Splits command lines into words and quotes words back, and starts programs with posix_spawn and
 * waits for them to end. TPosixProcessPort first resolves the program, then sets up file actions
 * and signal defaults, spawns, and either blocks in waitpid or polls it while calling the caller's
 * callback. The in-memory port and the process-wide slots for the port and the repaint handler
 * come last.
 */
#include "platform/Process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

// The current environment, handed unchanged to every spawned program.
extern char** environ;

namespace ortello {

// ---------------------------------------------------------------- command lines

std::vector<std::string> SplitCommandLine(std::string_view s) {
    std::vector<std::string> words;
    std::string word;
    // inWord marks a word that has begun, even an empty quoted one; quoted is true inside a quoted
    // run.
    bool inWord = false, quoted = false;
    size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (!quoted && (c == ' ' || c == '\t')) {
            if (inWord) words.push_back(std::move(word));
            word.clear();
            inWord = false;
            ++i;
            continue;
        }
        inWord = true;
        if (c == '\\') {
            // The whole run of backslashes is counted first, because only a following quote
            // changes their meaning.
            size_t n = 0;
            while (i < s.size() && s[i] == '\\') ++n, ++i;
            if (i < s.size() && s[i] == '"') {
                // Three backslashes and a quote give n = 3: n / 2 = 1 backslash and, since n is
                // odd, a literal quote; two give one backslash and leave the quote to open or
                // close a run.
                word.append(n / 2, '\\');
                if (n % 2 == 1) {
                    word += '"';
                    ++i;
                }
                // An even count leaves the quote to act below.
            } else {
                word.append(n, '\\');
            }
            continue;
        }
        if (c == '"') {
            // Inside a run a doubled quote is one literal quote and the run stays open; a lone
            // pair of quotes toggles twice but has set inWord, so it ends up as an empty word.
            if (quoted && i + 1 < s.size() && s[i + 1] == '"') {
                word += '"';
                i += 2;
                continue;
            }
            quoted = !quoted;
            ++i;
            continue;
        }
        word += c;
        ++i;
    }
    if (inWord) words.push_back(std::move(word));
    return words;
}

std::string QuoteCommandLineWord(std::string_view word) {
    // Only a non-empty word without blanks, tabs and quotes goes out bare; an empty word needs its
    // quotes to survive splitting.
    if (!word.empty() && word.find_first_of(" \t\"") == std::string_view::npos) return std::string(word);
    std::string r = "\"";
    size_t backslashes = 0;
    for (char c : word) {
        // Backslashes are held back until the next character shows whether they come before a
        // quote.
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        if (c == '"') {
            // Before a quote each backslash doubles and one more escapes the quote: a backslash
            // and a quote become three backslashes and a quote, which split back to one backslash
            // and a literal quote.
            r.append(backslashes * 2 + 1, '\\');
        } else {
            r.append(backslashes, '\\');
        }
        backslashes = 0;
        r += c;
    }
    // Trailing backslashes double because the closing quote follows them.
    r.append(backslashes * 2, '\\');
    r += '"';
    return r;
}

// ---------------------------------------------------------------- POSIX

namespace {

bool IsExecutableFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// Owns the spawn attributes and file actions for one start.
struct SpawnSetup {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    // True only when both objects were initialised; only then does the destructor destroy them.
    bool ok = false;

    SpawnSetup() {
        if (posix_spawn_file_actions_init(&actions) != 0) return;
        if (posix_spawnattr_init(&attr) != 0) {
            posix_spawn_file_actions_destroy(&actions);
            return;
        }
        ok = true;
    }
    ~SpawnSetup() {
        if (!ok) return;
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attr);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
};

int ExitCodeOf(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    // A signal death gives 128 plus the signal number, e.g. SIGKILL (9) gives 137.
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

}  // namespace

std::string TPosixProcessPort::ResolveProgram(const std::string& program) {
    namespace fs = std::filesystem;
    if (program.empty()) return {};
    if (program.find('/') != std::string::npos) {
        std::error_code ec;
        // Made absolute against the current folder here, so the later change to request.Folder
        // does not move the path.
        const std::string path = fs::absolute(program, ec).string();
        return !ec && IsExecutableFile(path) ? path : std::string();
    }
    // Bare names come from $PATH only; the current folder is never searched.
    const char* env = std::getenv("PATH");
    const std::string_view dirs = env ? env : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    // <= lets a trailing ':' yield a final empty entry; empty and relative entries are skipped, so
    // "bin:/usr/bin" searches only /usr/bin.
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string_view::npos) end = dirs.size();
        const std::string_view dir = dirs.substr(start, end - start);
        start = end + 1;
        if (dir.empty() || dir.front() != '/') continue;
        std::string candidate(dir);
        if (candidate.back() != '/') candidate += '/';
        candidate += program;
        if (IsExecutableFile(candidate)) return candidate;
    }
    return {};
}

int TPosixProcessPort::RunAndWait(const TProcessRequest& request, const std::function<void()>& whileWaiting) {
    if (request.Arguments.empty()) return -1;
    const std::string path = ResolveProgram(request.Arguments[0]);
    if (path.empty()) return -1;
    if (!request.Folder.empty() && !std::filesystem::is_directory(request.Folder)) return -1;

    SpawnSetup s;
    if (!s.ok) return -1;
    // Standard input always reads /dev/null.
    bool ok = posix_spawn_file_actions_addopen(&s.actions, 0, "/dev/null", O_RDONLY, 0) == 0;
    if (request.Show == swHide) {
        // Hidden: stdout opens /dev/null and stderr duplicates it, so both outputs are discarded.
        ok = ok && posix_spawn_file_actions_addopen(&s.actions, 1, "/dev/null", O_WRONLY, 0) == 0 &&
             posix_spawn_file_actions_adddup2(&s.actions, 1, 2) == 0;
    } else {
        // Normal: the child's stdout becomes a copy of this program's stderr.
        ok = ok && posix_spawn_file_actions_adddup2(&s.actions, 2, 1) == 0;
    }
    ok = ok && posix_spawn_file_actions_addclosefrom_np(&s.actions, 3) == 0;
    if (!request.Folder.empty())
        ok = ok && posix_spawn_file_actions_addchdir_np(&s.actions, request.Folder.c_str()) == 0;
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    // An empty mask and default handlers for all signals, so blocked or ignored signals of this
    // program do not carry over.
    ok = ok && posix_spawnattr_setsigmask(&s.attr, &none) == 0 && posix_spawnattr_setsigdefault(&s.attr, &all) == 0 &&
         posix_spawnattr_setflags(&s.attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) == 0;
    if (!ok) return -1;

    std::vector<char*> argv;
    argv.reserve(request.Arguments.size() + 1);
    // argv points into request.Arguments, which outlives the spawn; the const_cast only fits
    // posix_spawn's parameter type.
    for (const std::string& a : request.Arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    pid_t pid = 0;
    // posix_spawn returns an error number instead of setting errno; any failure answers -1.
    if (posix_spawn(&pid, path.c_str(), &s.actions, &s.attr, argv.data(), environ) != 0) return -1;

    int status = 0;
    if (!whileWaiting) {
        while (::waitpid(pid, &status, 0) < 0)
            if (errno != EINTR) return -1;
        return ExitCodeOf(status);
    }
    for (;;) {
        // WNOHANG gives 0 while the program runs, so the loop calls whileWaiting and sleeps 15 ms
        // between checks.
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid) return ExitCodeOf(status);
        if (r < 0 && errno != EINTR) return -1;
        try {
            whileWaiting();
        } catch (...) {
            // The caller still resumes only after the program ended.
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            throw;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
    }
}

// ---------------------------------------------------------------- in memory

int TMemoryProcessPort::RunAndWait(const TProcessRequest& request, const std::function<void()>& whileWaiting) {
    // Recorded first, so a Handler already finds its own request in Requests; whileWaiting runs
    // exactly once.
    Requests.push_back(request);
    if (whileWaiting) whileWaiting();
    return Handler ? Handler(request) : -1;
}

// ---------------------------------------------------------------- process-wide

namespace {
std::unique_ptr<TProcessPort>& Port() {
    // Created on first use by Processes or SetProcessPort.
    static std::unique_ptr<TProcessPort> port = std::make_unique<TPosixProcessPort>();
    return port;
}
// Empty until set; calling an empty std::function throws std::bad_function_call, so it must be
// tested before it is called.
std::function<void()>& Repaint() {
    static std::function<void()> handler;
    return handler;
}
}  // namespace

TProcessPort& Processes() { return *Port(); }

void SetProcessPort(std::unique_ptr<TProcessPort> port) {
    Port() = port ? std::move(port) : std::make_unique<TPosixProcessPort>();
}

const std::function<void()>& RepaintHandler() { return Repaint(); }
void SetRepaintHandler(std::function<void()> handler) { Repaint() = std::move(handler); }

}  // namespace ortello
