// ortello: the window program.
//
//   ortello [--home DIR] [--smoke] [FileName=UPDATE] [App=NAME] [FILE.otq...]
#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QMessageBox>
#include <QTimer>

#include <iostream>

#include "app/DataModule.h"
#include "app/Startup.h"
#include "app/gui/Application.h"
#include "app/gui/GuiStartup.h"
#include "app/gui/MainWindow.h"
#include "app/gui/SingleInstance.h"
#include "catalog/ProcessEnd.h"
#include "library/DataLocations.h"

int main(int argc, char** argv) {
    ortello::TStartupOptions options;
    // --smoke: start, report the window that opened on standard output, and quit
    // (for installation checks); it neither hands over to nor serves other starts.
    bool smoke = false;
    QStringList passed;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--home" && i + 1 < argc) options.Home = argv[++i];
        else if (a.rfind("--home=", 0) == 0) options.Home = a.substr(7);
        else if (a == "--smoke") smoke = true;
        else if (a.rfind("--", 0) != 0) passed << QString::fromLocal8Bit(argv[i]);
    }
    ortello::TApplication app(argc, argv);
    app.setApplicationName("Ortello");
    app.setApplicationDisplayName("Ortello");
    app.setDesktopFileName("ortello");
    // Outside a desktop session Qt knows no icon theme; the desktop's default one serves.
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == "hicolor")
        for (const char* theme : {"Adwaita", "breeze"})
            if (QFileInfo::exists(QString("/usr/share/icons/%1/index.theme").arg(theme))) {
                QIcon::setThemeName(theme);
                break;
            }
    app.setWindowIcon(QIcon::fromTheme("ortello", QIcon(":/ortello/ortello.svg")));
    app.setQuitOnLastWindowClosed(true);
    try {
        ortello::InitializeModule(options);
    } catch (const std::exception& e) {
        QMessageBox::critical(nullptr, "Ortello", QString::fromUtf8(e.what()));
        return 1;
    }
    ortello::TSingleInstance channel(QString::fromStdString(ortello::DataLocationFolder(ortello::rpDefaultPath)));
    // A program already running on this home takes the files and comes to the front.
    if (!smoke && channel.Send(ortello::TSingleInstance::MessageFor(passed))) return 0;

    ortello::TGuiStartup started = ortello::RunGuiStartup(app);
    auto* window = dynamic_cast<ortello::TfrmOrtello*>(started.MainWindow.get());
    if (window && !smoke) {
        // Without the channel the program still runs, only on its own.
        if (channel.Listen())
            QObject::connect(&channel, &ortello::TSingleInstance::messageReceived, window,
                             &ortello::TfrmOrtello::ExecuteMacro);
    }
    started.MainWindow->show();
    if (window) QTimer::singleShot(0, window, [window, passed] { window->ProcessCommandLine(passed); });
    // The part-number indexes are not needed to show the window; they are built
    // once it is up, so that the first search does not wait for them.
    if (window && !smoke && started.DataModule)
        QTimer::singleShot(250, window, [dm = started.DataModule.get()] { dm->DAVNodeData1->GetParts().BuildIndexesIfStale(); });
    if (smoke) {
        QTimer::singleShot(0, [&] {
            std::cout << started.MainWindow->objectName().toStdString() << ": "
                      << started.MainWindow->windowTitle().toStdString() << std::endl;
            app.quit();
        });
    }
    const int rc = app.exec();
    ortello::LeaveCatalogsToProcessEnd();
    started.MainWindow.reset();
    started.DataModule.reset();
    return rc;
}
