/*
 * Test setup hook that registers the library's classes before tests run.
 */
#include "tests/TestRegistration.h"

#include "library/Registration.h"

void ortello::test::RegisterLayers() { RegisterLibraryClasses(); }
