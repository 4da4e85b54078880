/*
 * Registers the library, catalog, sales data and report classes, in that order, for the report GUI
 * tests.
 */
#include "tests/TestRegistration.h"

#include "catalog/Registration.h"
#include "library/Registration.h"
#include "reports/Registration.h"
#include "salesdata/Registration.h"

void ortello::test::RegisterLayers() {
    RegisterLibraryClasses();
    RegisterCatalogClasses();
    RegisterSalesDataClasses();
    RegisterReportClasses();
}
