// Starting a program and waiting for its end, through the process port.
//
// A command line is cut into words (SplitCommandLine) and started as an
// argument vector; no shell ever sees it. Where the program's path is known
// apart from its arguments, the second form keeps that path one word even
// when it holds blanks.
#pragma once

#include <string>
#include <string_view>

#include "platform/Process.h"

namespace ortello {

// Blocks until the program ends; the windows are not repainted meanwhile.
// An empty folder means the current folder. Returns the exit code, or -1
// when the program could not be started (an empty command line included).
int RunProgramAndWait(std::string_view commandLine, std::string_view folder, TShowState show);
int RunProgramAndWait(const std::string& program, std::string_view arguments, std::string_view folder,
                      TShowState show);

// The same, but the windows keep being drawn (RepaintHandler) until the
// program ends; user input waits.
int RunProgramWhilePainting(std::string_view commandLine, std::string_view folder, TShowState show);
int RunProgramWhilePainting(const std::string& program, std::string_view arguments, std::string_view folder,
                            TShowState show);

}  // namespace ortello
