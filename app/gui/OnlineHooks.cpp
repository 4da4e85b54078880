/*
 * Plugs the online services into the main window's hooks, so each hook looks up the services of
 * the window it is given.
 */
#include "app/gui/OnlineHooks.h"

#include "app/gui/MainWindow.h"
#include "online/gui/OnlineWindows.h"
#include "online/gui/QtOnlinePorts.h"

namespace ortello {

void InstallOnlineHooks() {
    InstallQtOnlinePorts();
    TMainWindowHooks& hooks = MainWindowHooks();
    hooks.RunQuickUpdate = [](QWidget* window) { TOnlineServices::Of(window).RunQuickUpdate(); };
    hooks.ShowNews = [](QWidget* window) { TOnlineServices::Of(window).ShowNews(); };
    hooks.Activated = [](QWidget* window) { TOnlineServices::Of(window).Watcher().WindowActivated(); };
}

}  // namespace ortello
