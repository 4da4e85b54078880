/*
 * Registers the external tools' classes, then the quick update and news components, by name; a
 * static flag makes later calls return at once.
 */
#include "online/Registration.h"

#include "online/ExternalTools.h"
#include "online/News.h"
#include "online/QuickUpdate.h"

namespace ortello {

void RegisterOnlineClasses() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterExternalToolClasses();
    RegisterClass(TQuickUpdateDlg::StaticClass());
    RegisterClass(TNewsDlg::StaticClass());
}

}  // namespace ortello
