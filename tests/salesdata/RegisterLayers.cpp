/*
 * Registers only the library and sales data classes for the sales data tests.
 */
#include "tests/TestRegistration.h"

#include "library/Registration.h"
#include "salesdata/Registration.h"

void ortello::test::RegisterLayers() {
    RegisterLibraryClasses();
    RegisterSalesDataClasses();
}
