#include "online/Registration.h"

#include "online/ExternalTools.h"

namespace ortello {

void RegisterOnlineClasses() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterExternalToolClasses();
}

}  // namespace ortello
