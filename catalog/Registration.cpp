/*
 * Runs each catalog module's registration step once per process, in a fixed order, so that their
 * classes and editors can be found by name.
 */
#include "catalog/Registration.h"

#include "catalog/Availability.h"
#include "catalog/CatalogDatabase.h"
#include "catalog/CatalogEditors.h"
#include "catalog/CatalogEntries.h"
#include "catalog/CatalogTree.h"
#include "catalog/CustomerPrices.h"
#include "catalog/EntryCopy.h"
#include "catalog/QuoteModel.h"
#include "catalog/SpecMasters.h"

namespace ortello {

void RegisterCatalogClasses() {
    static bool done = false;
    if (done) return;
    // The flag is set before the calls below, so a nested call made from within them also returns
    // at once.
    done = true;
    RegisterCatalogEntryClasses();
    RegisterCatalogTreeClasses();
    RegisterCatalogDatabaseClasses();
    RegisterCustomerPriceClasses();
    RegisterQuoteClasses();
    RegisterEntryCopyClasses();
    RegisterAvailabilityClasses();
    RegisterSpecMasterClasses();
    RegisterCatalogEditors();
    RegisterQuoteEditors();
}

}  // namespace ortello
