/*
 * Holds the fixed table of sibling programs for the Tools menu and turns each entry into a
 * configured external tool. The window's handlers are attached according to the entry's kind.
 * AppendApplicationFile supplies the command-line addition that the header describes for the
 * FileName handler.
 */
#include "online/MainWindowTools.h"

#include "library/SysUtils.h"
#include "platform/Process.h"

namespace ortello {

const std::array<TConfiguredTool, 12> kMainWindowTools = {{
    {"sitedesign", tkPlannerForMatchingQuote},
    {"towerload", tkPlannerForMatchingQuote},
    {"linkplan", tkPlannerForMatchingQuoteNoCommand},
    {"cablerun", tkCurrentQuoteWithCommand},
    {"jumperkit", tkCurrentQuoteWithCommand},
    {"groundkit", tkCurrentQuote},
    {"hangerset", tkCurrentQuote},
    {"shelterpack", tkCurrentQuoteAlwaysEnabled},
    {"fadecalc", tkCalculation},
    {"patternview", tkViewer},
    {"partselect", tkViewer},
    {"ortello", tkSelf},
}};

void ConfigureMainWindowTools(TExternalTools& tools, const TMainWindowToolHandlers& handlers) {
    // Clearing first makes a repeated call replace the tools instead of adding a second set.
    tools.Clear();
    for (const TConfiguredTool& c : kMainWindowTools) {
        TExternalTool& t = *tools.AddTool();
        const std::string name = c.EXEName;
        t.SetEXEName(name);
        t.SetDeleteOutput(true);
        // This program's own entry is only hidden: it gets no availability code, no output file
        // and no handlers.
        if (c.Kind == tkSelf) {
            t.SetVisible(false);
            continue;
        }
        // For names without ".exe", as in the table, the code is the lower-case name, e.g.
        // "towerload".
        t.SetAvailCode(LowerCase(StringReplace(name, ".exe", "", true)));
        // Viewers get no output file; every other kind writes the name with ".dav", e.g.
        // "fadecalc.dav".
        if (c.Kind != tkViewer) t.SetOutputFile(ChangeFileExt(name, ".dav"));
        switch (c.Kind) {
            case tkPlannerForMatchingQuote:
                t.SetCommand("App=OT");
                t.OnBeforeExecute = handlers.FileName;
                // Planners with a command also run FileName first, then share the after and enable
                // handlers with tkPlannerForMatchingQuoteNoCommand.
                [[fallthrough]];
            case tkPlannerForMatchingQuoteNoCommand:
                t.OnAfterExecute = handlers.ToMatchingQuote;
                t.OnEnableMenu = handlers.QuotationPage;
                break;
            case tkCurrentQuoteWithCommand:
                t.SetCommand("ortello");
                // Assigned, and leaves the command as it is.
                t.OnBeforeExecute = [](TExternalTool&, std::string&) {};
                [[fallthrough]];
            case tkCurrentQuote:
                t.OnAfterExecute = handlers.ToCurrentQuote;
                t.OnEnableMenu = handlers.QuotationPage;
                break;
            // Only the after handler is set; OnEnableMenu stays unset for this kind.
            case tkCurrentQuoteAlwaysEnabled:
                t.OnAfterExecute = handlers.ToCurrentQuote;
                break;
            case tkCalculation:
            case tkViewer:
            case tkSelf:
                break;
        }
    }
}

void AppendApplicationFile(const TExternalTool& tool, const std::string& quoteApp, const std::string& quoteAppFile,
                           std::string& command) {
    // Both tests must pass; otherwise the command is left exactly as it came.
    if (!SameText(quoteApp, tool.ExeTitle()) || !FileExists(quoteAppFile)) return;
    command += " " + QuoteCommandLineWord("FileName=" + quoteAppFile);
}

}  // namespace ortello
