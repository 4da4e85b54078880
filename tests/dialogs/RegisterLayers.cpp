/*
 * Registers the library, catalog and dataviews classes, in that order, for the dialog tests.
 */
#include "tests/TestRegistration.h"

#include "catalog/Registration.h"
#include "dataviews/Registration.h"
#include "library/Registration.h"

void ortello::test::RegisterLayers() {
    RegisterLibraryClasses();
    RegisterCatalogClasses();
    RegisterDataviewsClasses();
}
