// The online services' and external tools' classes, registered by name.
#pragma once

namespace ortello {

void RegisterOnlineClasses();

}  // namespace ortello
