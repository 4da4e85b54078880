// The twelve sibling programs the main window's Tools menu is configured with.
//
// What each does with the quotation tool is given by its kind; the window
// supplies the handlers the kinds call for, the command-line companion none.
// Every tool deletes old output before a run, has its executable name in lower
// case (without ".exe") as availability code (except this program's own
// entry), and, where it writes output, writes "<name>.dav" into its folder.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "online/ExternalTools.h"

namespace ortello {

enum TToolKind {
    // Planning programs answering into the quotation made for their document;
    // started with "App=OT" and the quotation's application file.
    tkPlannerForMatchingQuote,
    tkPlannerForMatchingQuoteNoCommand,
    // Programs answering into the current quotation.
    tkCurrentQuoteWithCommand,  // started with "ortello"
    tkCurrentQuote,
    tkCurrentQuoteAlwaysEnabled,
    tkCalculation,  // writes output nobody reads
    tkViewer,       // writes nothing
    tkSelf,         // this program; never offered
};

struct TConfiguredTool {
    const char* EXEName;
    TToolKind Kind;
};

extern const std::array<TConfiguredTool, 12> kMainWindowTools;

// What the kinds need from the window.
struct TMainWindowToolHandlers {
    // Before a planning run: appends the active quotation's application file
    // when the quotation was made by this tool (see AppendApplicationFile).
    TToolCommandEvent FileName;
    // After: read the output into the quotation named by its header / into the current one.
    TToolEvent ToMatchingQuote;
    TToolEvent ToCurrentQuote;
    // Enable: only while the quotation page is shown.
    TToolEnableEvent QuotationPage;
};

// Fills the collection with the twelve tools, in table order, with the
// handlers their kinds call for (unset handlers stay unset).
void ConfigureMainWindowTools(TExternalTools& tools, const TMainWindowToolHandlers& handlers = {});

// The "file name" preparation: when the quotation's application equals the
// tool's title (case ignored) and its application file exists, appends
// " FileName=" and that path (quoted when it holds blanks or quotes, so the
// path stays one word for the program).
void AppendApplicationFile(const TExternalTool& tool, const std::string& quoteApp, const std::string& quoteAppFile,
                           std::string& command);

}  // namespace ortello
