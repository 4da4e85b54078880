/*
 * Registers every library class group once per process; a function-local flag, set before the work
 * starts, turns later calls into no-ops.
 */
#include "library/Registration.h"

#include "library/Collections.h"
#include "library/FindFile.h"
#include "library/ListComponents.h"
#include "library/Persistent.h"
#include "library/PropertyEditors.h"

namespace ortello {

void RegisterLibraryClasses() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterPersistentClasses();
    RegisterListComponentClasses();
    RegisterFindFileClasses();
    RegisterCollectionClasses();
    RegisterLibraryEditors();
    RegisterCollectionClasses();
}

}  // namespace ortello
