/*
 * Registers the library, catalog and spec-pages classes for the tests, in that order.
 */
#include "tests/TestRegistration.h"

#include "catalog/Registration.h"
#include "library/Registration.h"
#include "specpages/Registration.h"

void ortello::test::RegisterLayers() {
    RegisterLibraryClasses();
    RegisterCatalogClasses();
    RegisterSpecPagesClasses();
}
