/*
 * Registers the library classes, then the online classes, for the tests.
 */
#include "tests/TestRegistration.h"

#include "library/Registration.h"
#include "online/Registration.h"

void ortello::test::RegisterLayers() {
    RegisterLibraryClasses();
    RegisterOnlineClasses();
}
