/*
 * Builds the GUI at start-up: it registers classes and hooks, shows a splash screen, builds the
 * data module, then makes either the main window or a window listing the load errors. Two static
 * data-module callbacks drive the splash while loading. They capture the local splash and
 * application by reference, so they are set just before the data module is built and cleared right
 * after. The returned struct owns the data module and whichever window became the main one.
 */
#include "app/gui/GuiStartup.h"

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "app/DataModule.h"
#include "app/gui/MainWindow.h"
#include "app/gui/MessageWindow.h"
#include "app/gui/OnlineHooks.h"
#include "app/gui/Splash.h"
#include "dialogs/gui/SiteInformationDialog.h"
#include "dialogs/gui/SystemEditor.h"
#include "platform/Process.h"
#include "salesdata/gui/TermsEditorPage.h"
#include "specpages/gui/SpecificationWindow.h"
#include "ui/gui/UiGuiRegistration.h"

namespace ortello {

// The hook runs once for each main window built after this call. The message helper defers its box
// with a zero-delay timer, so the warning appears only once the event loop runs and never blocks
// construction.
void InstallSpecificationWindow() {
    // The window follows the main window's server; closing it releases "Show Specification".
    MainWindowHooks().CreateSpecificationWindow = [](TfrmOrtello& window) -> QWidget* {
        // Said once the main window is up, without holding up the start (or a --smoke run).
        auto tell = [&window](const QString& text) {
            QTimer::singleShot(0, &window, [&window, text] {
                // Parented to the main window, non-modal and deleted when closed, so each warning
                // cleans up after itself.
                auto* box = new QMessageBox(QMessageBox::Warning, QApplication::applicationDisplayName(), text,
                                            QMessageBox::Ok, &window);
                box->setObjectName("msgSpecificationWindow");
                box->setAttribute(Qt::WA_DeleteOnClose);
                box->setWindowModality(Qt::NonModal);
                box->show();
            });
        };
        // A null result means the window gets no specification window, and its "Show
        // Specification" command stays disabled.
        TfrmSpecificationMaster* spec = CreateSpecificationWindow(window.SpecServer(), &window, tell);
        // Unchecking the toggle on close keeps the toolbar button in step with a window the user
        // closed directly.
        if (spec)
            spec->OnClosed = [&window] {
                if (QAction* show = window.Command("btnShowSpecification")) show->setChecked(false);
            };
        return spec;
    };
}

TGuiStartup RunGuiStartup(QApplication& app) {
    TGuiStartup result;
    RegisterUiGuiClasses();
    RegisterDialogsGuiClasses();
    InstallDialogsGuiPorts();
    InstallOnlineHooks();
    RegisterSiteInformationForm();
    MainWindowHooks().ShowSetupDialog = [](QWidget* window) { TOrtelloSetupDialog().ShowSetupDialog(window); };
    InstallSpecificationWindow();
    // While a sibling program runs, windows keep being drawn; clicks and keys wait for its end.
    SetRepaintHandler([] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
    auto splash = std::make_unique<TSplash>();
    splash->show();
    splash->SetStatus("Starting...");
    app.processEvents();
    // Called as each startup list begins; for example, the second of five files shows "Loading
    // <name> (2 of 5)".
    TDataModule1::StartupListStart() = [&](const std::string& f, int no, int files) {
        if (splash) splash->SetStatus(QString("Loading %1 (%2 of %3)").arg(QString::fromStdString(f)).arg(no).arg(files));
        app.processEvents();
    };
    TDataModule1::StartupStatus() = [&](int number, int count) {
        // Painting is what costs: only a changed percentage is shown.
        const int percent = count > 0 ? static_cast<int>(static_cast<long long>(number) * 100 / count) : -1;
        if (splash && percent != splash->Progress()) {
            splash->SetProgress(percent);
            app.processEvents();
        }
    };
    // If construction throws, DataModule stays null and the splash is removed first so it cannot
    // hide the error box.
    try {
        result.DataModule = std::make_unique<TDataModule1>();
    } catch (const std::exception& e) {
        splash.reset();
        QMessageBox::critical(nullptr, app.applicationName(), QString::fromUtf8(e.what()));
    }
    // Cleared here because both callbacks refer to locals of this function.
    TDataModule1::StartupListStart() = nullptr;
    TDataModule1::StartupStatus() = nullptr;
    if (result.DataModule) {
        // The system editor's second page works on copies of the data module's terms.
        TDataModule1* dm = result.DataModule.get();
        // The page's two references come from the data module, which the returned struct keeps
        // alive.
        SystemEditorHooks().CreateTermsPage = [dm](QWidget* parent) -> std::pair<QWidget*, QMenu*> {
            auto* page = new TTermsEditorPage(dm->OrtelloTerms1, dm->OrtelloTermsGroups1, parent);
            return {page, page->FileMenu()};
        };
    }
    // The load-error window is used when the module failed to build or reported any load error.
    // With no module its list is empty.
    if (result.DataModule && result.DataModule->LoadErrors().Count() == 0) {
        result.MainWindow = std::make_unique<TfrmOrtello>(*result.DataModule);
    } else {
        splash.reset();
        auto window = std::make_unique<TfrmMessage>(app.applicationName());
        QStringList lines;
        if (result.DataModule)
            for (int i = 0; i < result.DataModule->LoadErrors().Count(); ++i)
                lines << QString::fromStdString(result.DataModule->LoadErrors()[i]);
        window->SetLines(lines);
        result.MainWindow = std::move(window);
        result.LoadFailed = true;
    }
    // The splash may already be gone. Resetting it again is harmless and covers the success path.
    splash.reset();
    return result;
}

}  // namespace ortello
