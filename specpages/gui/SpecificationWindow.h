// The specification window: the selected part's specification page, its
// publications beside the list of them, the pattern viewers for antennas,
// printing, and saving a publication as a PDF file.
#pragma once

#include <QMainWindow>

#include <functional>
#include <memory>
#include <string>

#include "specpages/SpecMasterServer.h"
#include "specpages/SpecPageFiles.h"

class QLabel;
class QPrinter;
class QPushButton;
class QTabWidget;
class QTextDocument;

namespace ortello {

class TFrameBrowser;
class TFrameSetViewer;
class TShellPort;
class TTool;

class TfrmSpecificationMaster : public QMainWindow {
    Q_OBJECT
public:
    static constexpr const char* kCaption = "Specification Master";
    enum TPatternViewer { pvNone, pvRavek, pvSelvane };

    // Writes the initial page files and shows the initial frame set; raises
    // EFOpenError when the missing-publication page is not installed.
    explicit TfrmSpecificationMaster(TSpecMasterServer* server, QWidget* parent = nullptr);
    ~TfrmSpecificationMaster() override;

    TSpecMasterClient& SpecMasterClient1() { return *client_; }
    TSpecPageFiles& PageFiles() { return pages_; }
    TFrameBrowser* SpecViewer() const { return specViewer_; }
    TFrameSetViewer* TechPubs() const { return techPubs_; }
    QTabWidget* Pages() const { return tabs_; }
    QPushButton* Button(const QString& objectName) const;
    QString StatusText() const;

    // The part last shown and the pattern viewer its specification allows.
    const std::string& PartNo() const { return partNo_; }
    TPatternViewer PatternViewerKind() const { return viewer_; }
    // Which viewer the part's specification record allows (none without one).
    static TPatternViewer PatternViewerFor(TSpecMasters* masters, const TLOMEntry& entry);

    // The document of the frame "TechDocs", or empty without that frame.
    QString TechDocsDocument() const;

    void ViewPattern();
    void ExportDocument();
    // Prints the specification page, or the "TechDocs" frame's document.
    void PrintSpecification();
    void PrintPublication();
    void PrintDocument(QTextDocument* document, QPrinter& printer);

    // Called when the window closes (it only hides).
    std::function<void()> OnClosed;
    // Replaceable for tests: messages, the export file dialog, the desktop.
    std::function<void(const QString& text)> ShowMessage;
    std::function<QString()> AskExportPath;
    void SetDesktop(TShellPort* desktop);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void PartChange(TLOMEntry* entry);
    void UpdateNavigation();
    void WriteFailed(const std::exception& e);
    QWidget* BuildSpecificationPage();
    QWidget* BuildPublicationsPage();
    QPushButton* AddButton(QWidget* bar, const char* name, const QString& caption);

    std::unique_ptr<TSpecMasterClient> client_;
    std::unique_ptr<TTool> htmlDoc_;
    TSpecPageFiles pages_;
    std::string partNo_;
    TPatternViewer viewer_ = pvNone;
    bool writeFailureShown_ = false;

    QTabWidget* tabs_ = nullptr;
    TFrameBrowser* specViewer_ = nullptr;
    TFrameSetViewer* techPubs_ = nullptr;
    QLabel* status_ = nullptr;
};

// The window for the main window's specification server, hidden, or null after
// telling the user why it could not be made (a missing missing-publication page).
TfrmSpecificationMaster* CreateSpecificationWindow(TSpecMasterServer* server, QWidget* parent,
                                                   std::function<void(const QString&)> showError = {});

}  // namespace ortello
