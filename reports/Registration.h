// The report module's class, registered by name so that the data module can
// create it. Calling it again does nothing.
#pragma once

namespace ortello {

void RegisterReportClasses();

}  // namespace ortello
