// Quick update and the news in the main window: its two File commands and the
// reminders each activation runs, over the network and the desktop.
#pragma once

namespace ortello {

// Installs the Qt ports the online services use and plugs them into the main
// window's hooks; call before the main window is made.
void InstallOnlineHooks();

}  // namespace ortello
