// The sales-support classes and their property editors, registered by name.
// Needs the library's registrations first; calling it again does nothing.
#pragma once

namespace ortello {

void RegisterSalesDataClasses();

}  // namespace ortello
