// The interface components' window classes, registered by name.
#pragma once

namespace ortello {

// Idempotent.
void RegisterUiGuiClasses();

}  // namespace ortello
