// A window holding the terms editor page on a home's terms (for looking at it):
//   ortello-terms-demo [--home DIR]
// Closing the window writes the edits back to the program's terms, which save
// them to the home as the program does at exit.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

#include <memory>

#include "app/DataModule.h"
#include "app/Startup.h"
#include "salesdata/gui/TermsEditorPage.h"

int main(int argc, char** argv) {
    ortello::TStartupOptions options;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--home") options.Home = argv[i + 1];
    QApplication app(argc, argv);
    ortello::InitializeModule(options);
    auto dm = std::make_unique<ortello::TDataModule1>();
    {
        QMainWindow window;
        window.setWindowTitle("Ortello System Editor");
        auto* page = new ortello::TTermsEditorPage(dm->OrtelloTerms1, dm->OrtelloTermsGroups1);
        window.setCentralWidget(page);
        window.menuBar()->addMenu(page->FileMenu());
        window.resize(900, 560);
        window.show();
        app.exec();
    }
    return 0;
}
