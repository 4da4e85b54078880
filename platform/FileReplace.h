// Replacing a file's content so that whoever reads it, and whatever kills the
// writer, sees either the old bytes or the new ones.
//
// The bytes go to a temporary beside the target, ".<name>.XXXXXX.tmp": hidden, and
// with an ending no data file of the program has, so no folder scan or file mask
// takes it for data. The temporary is synced, renamed over the target, and the
// folder is synced. A temporary that a killed save of the same target left behind
// is removed by the next save; one that a live save still holds (it keeps a lock
// on it) is left alone.
//
// library/Files.h (WriteFileAtomic) is the interface for everything above this
// layer; the settings store, which lives here, calls this directly.
#pragma once

#include <string>
#include <string_view>

namespace ortello {

enum class TReplaceStep { rsNone, rsCreate, rsWrite, rsRename };

struct TReplaceResult {
    TReplaceStep failed = TReplaceStep::rsNone;
    int error = 0;  // errno of the failed step
    bool Ok() const { return failed == TReplaceStep::rsNone; }
};

TReplaceResult ReplaceFileContents(const std::string& path, std::string_view bytes);

// Whether name (no folder) is a temporary of ReplaceFileContents for target name.
bool IsReplaceTemporaryOf(std::string_view name, std::string_view targetName);

}  // namespace ortello
