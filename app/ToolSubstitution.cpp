/*
 * Lets the workspace hand a quote entry to the external tool registered for its availability code,
 * and adds the parts from the site price update file that the tool leaves behind. Both the tool
 * list and the shared update file are borrowed references.
 */
#include "app/ToolSubstitution.h"

#include "catalog/QuoteModel.h"
#include "library/SysUtils.h"
#include "online/ExternalTools.h"
#include "salesdata/SitePriceUpdate.h"

namespace ortello {

TExternalToolSubstitution::TExternalToolSubstitution(TVelmarExternalTools& tools, TSPUPFile& updateFile)
    : tools_(tools), updateFile_(updateFile) {}

bool TExternalToolSubstitution::HasTool(std::string_view availCode) const {
    return tools_.Tools().IndexOfAvailCode(availCode) >= 0;
}

void TExternalToolSubstitution::RunFor(const TLOMQuoteEntry& entry, TLOMQuoteList& collected) {
    const int i = tools_.Tools().IndexOfAvailCode(entry.Avail_Code());
    // When no tool has this availability code, nothing is run and nothing is added.
    if (i < 0) return;
    TExternalTool& tool = *tools_.Tools().Tool(i);
    // RunWith deletes the old output first, so a failed run never brings back a stale file.
    tool.RunWith(std::string(entry.PartNo()));
    const std::string output = tool.OutputFile();
    // No output name, or no file at that name, means the tool produced nothing, and collected is
    // left as it was.
    if (output.empty() || !FileExists(output)) return;
    // The same update file object is loaded again on every run that leaves output.
    updateFile_.LoadFile(output);
    collected.AddQuoteEntries(updateFile_.QuoteList());
}

}  // namespace ortello
