/*
 * Registers every application class for the specification-page test run.
 */
#include "tests/TestRegistration.h"

#include "app/Startup.h"

void ortello::test::RegisterLayers() { RegisterAllClasses(); }
