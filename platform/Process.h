// Starting other programs and waiting for them to end.
//
// Programs are started from an argument vector, never through a shell: a
// command line given as one text is first cut into words by the rules the
// sibling programs were written for (see SplitCommandLine). The window program
// installs a repaint handler so that its windows stay drawn while it waits;
// tests replace the whole port with the in-memory one.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ortello {

// How the started program is shown. Hidden programs get no output channels;
// a normal one writes its output to this program's standard error, so that
// nothing mixes into what this program prints.
enum TShowState { swHide, swNormal };

struct TProcessRequest {
    std::vector<std::string> Arguments;  // [0] names the program
    std::string Folder;                  // working folder; empty: the current one
    TShowState Show = swNormal;
};

class TProcessPort {
public:
    virtual ~TProcessPort() = default;
    // Starts the program and returns when it has ended: its exit code (128 +
    // the signal number when a signal ended it), or -1 when it could not be
    // started. whileWaiting, when set, is called repeatedly until then.
    virtual int RunAndWait(const TProcessRequest& request, const std::function<void()>& whileWaiting) = 0;
};

// posix_spawn with the program resolved beforehand: a name with a '/' is a path
// (relative to the current folder, not the working folder), a bare name is
// looked up in the absolute folders of $PATH. No descriptor but the three
// standard ones reaches the program; its standard input is /dev/null; signal
// mask and dispositions start from the defaults.
class TPosixProcessPort : public TProcessPort {
public:
    int RunAndWait(const TProcessRequest& request, const std::function<void()>& whileWaiting) override;

    // The file that would be started for `program`, or empty.
    static std::string ResolveProgram(const std::string& program);
};

// Records every request and answers with Handler (-1, "could not start", without one).
class TMemoryProcessPort : public TProcessPort {
public:
    std::vector<TProcessRequest> Requests;
    std::function<int(const TProcessRequest&)> Handler;
    int RunAndWait(const TProcessRequest& request, const std::function<void()>& whileWaiting) override;
};

// The process-wide port: the POSIX one until another is installed.
TProcessPort& Processes();
// Installs a port (null restores the POSIX one).
void SetProcessPort(std::unique_ptr<TProcessPort> port);

// Called while a program started "while painting" runs; the window program
// processes repaint requests there (never user input). Empty by default.
const std::function<void()>& RepaintHandler();
void SetRepaintHandler(std::function<void()> handler);

// Cuts a command line into words: blanks and tabs separate words; a double
// quote starts or ends a quoted run in which blanks are kept; 2n backslashes
// before a quote give n backslashes and the quote acts, 2n+1 give n backslashes
// and a literal quote; "" inside a quoted run is a literal quote; other
// backslashes are kept as they stand. A quoted empty run ("") is a word of its own.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);
// The word as SplitCommandLine reads it back: quoted only when it must be.
std::string QuoteCommandLineWord(std::string_view word);

}  // namespace ortello
