// The classes and property editors of the record sets, registered by name.
#pragma once

namespace ortello {

// Idempotent.
void RegisterDataviewsClasses();

}  // namespace ortello
