// The sales-support classes and their property editors, registered by name.
// Needs the catalog's registrations first (RegisterCatalogClasses); calling it
// again does nothing.
#pragma once

namespace ortello {

void RegisterSalesDataClasses();

}  // namespace ortello
