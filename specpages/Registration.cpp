/*
 * Registers the spec page classes once; repeated calls return without registering again.
 */
#include "specpages/Registration.h"

#include "specpages/SpecMasterServer.h"

namespace ortello {

void RegisterSpecPagesClasses() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterSpecPageClasses();
}

}  // namespace ortello
