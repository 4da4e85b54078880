// The catalog's classes, stream aliases and property editors, registered by
// name. Needs the library's registrations first (RegisterLibraryClasses); calling
// it again does nothing.
#pragma once

namespace ortello {

void RegisterCatalogClasses();

}  // namespace ortello
