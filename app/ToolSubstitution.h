// Sibling programs standing in for quote entries: a part whose availability
// code names a tool is replaced by what that program plans for it.
#pragma once

#include "workspace/WorkspacePorts.h"

namespace ortello {

class TSPUPFile;
class TVelmarExternalTools;

class TExternalToolSubstitution : public TExternalToolsPort {
public:
    // Neither is owned; both must outlive this.
    TExternalToolSubstitution(TVelmarExternalTools& tools, TSPUPFile& updateFile);

    bool HasTool(std::string_view availCode) const override;
    // Runs the tool with the entry's part number and, when the program left
    // its output file, appends the parts of that site price update file.
    void RunFor(const TLOMQuoteEntry& entry, TLOMQuoteList& collected) override;

private:
    TVelmarExternalTools& tools_;
    TSPUPFile& updateFile_;
};

}  // namespace ortello
