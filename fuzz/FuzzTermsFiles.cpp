// The terms files: a clause library and a group list read from any bytes (the
// part before the first 0xFF 0xFE pair is tac.dat, the rest groups.dat), then
// every group expanded into its clauses.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "library/Registration.h"
#include "salesdata/Registration.h"
#include "salesdata/TermsAndConditions.h"

using namespace ortello;

namespace {
void Load(TQorPersistList& list, std::string_view bytes, const TSignature& signature) {
    std::string file(reinterpret_cast<const char*>(signature.data()), signature.size());
    file.append(bytes);
    try {
        list.LoadFromBlob(file);
    } catch (const std::exception&) {
        // A damaged file leaves the list as far as it was read.
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registered = (RegisterLibraryClasses(), RegisterSalesDataClasses(), true);
    (void)registered;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const size_t split = bytes.find("\xFF\xFE");
    TOrtelloTerms terms;
    TOrtelloTermsGroups groups;
    groups.SetTerms(&terms);
    terms.SetGroups(&groups);
    Load(*terms.TermsList(), bytes.substr(0, split), kTermsSignature);
    if (split != std::string_view::npos) Load(*groups.GroupsList(), bytes.substr(split + 2), kTermsGroupsSignature);
    for (int i = 0; i < groups.GroupsList()->Count(); ++i) {
        groups.SelectGroup(groups.GroupsList()->Item(i)->Name());
        for (int k = 0; k < groups.GroupTerms()->Count(); ++k) (void)groups.GroupTerms()->Item(k)->Text()->Text();
    }
    return 0;
}
