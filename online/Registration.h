// The online services' and external tools' classes, registered by name. Needs
// the library's registrations first; calling it again does nothing.
#pragma once

namespace ortello {

void RegisterOnlineClasses();

}  // namespace ortello
