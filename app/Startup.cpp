/*
 * Runs start-up before any window opens. Class registration happens once, layer by layer, from the
 * library up to the application. Initialisation then loads regional formats, registers the
 * classes, installs the by-name window port, resolves the home folder, reads the registered
 * folders, and makes sure the data folders exist.
 */
#include "app/Startup.h"

#include "app/DataModule.h"
#include "catalog/Registration.h"
#include "dataviews/Registration.h"
#include "library/DataLocations.h"
#include "library/RegisteredForms.h"
#include "library/Registration.h"
#include "online/Registration.h"
#include "platform/SettingsStore.h"
#include "reports/Registration.h"
#include "salesdata/Registration.h"
#include "specpages/Registration.h"
#include "ui/ControlRules.h"
#include "workspace/Registration.h"

namespace ortello {

void RegisterAllClasses() {
    // The flag is set before the calls, so any repeated call, even one made during registration,
    // returns at once.
    static bool done = false;
    if (done) return;
    done = true;
    RegisterLibraryClasses();
    RegisterCatalogClasses();
    RegisterSalesDataClasses();
    RegisterDataviewsClasses();
    RegisterSpecPagesClasses();
    RegisterUiClasses();
    RegisterOnlineClasses();
    RegisterReportClasses();
    RegisterWorkspaceClasses();
    RegisterApplicationClasses();
}

void InitializeModule(const TStartupOptions& options) {
    LoadFormatSettingsFromLocale();
    RegisterAllClasses();
    // Windows that core code opens by name are the classes the gui halves register.
    SetModalFormPort(std::make_unique<TRegisteredForms>());
    // The registered folders are read before the loop, because DataFilePath resolves "bin/" and
    // "quotes/" against them.
    const std::string home = ResolveApplicationHome(options.Home);
    ReadRegisteredFolders(TSettingsStore::Default(), home);
    for (const char* sub : {"bin/", "quotes/"}) {
        const std::string folder = DataFilePath(rpDefaultPath, sub, "");
        // The first folder that cannot be created raises, so "quotes/" is not tried if "bin/"
        // fails.
        if (!ForceDirectories(folder)) throw EInOutError(Fmt("Unable to create directory \"%0s\"", folder));
    }
}

}  // namespace ortello
