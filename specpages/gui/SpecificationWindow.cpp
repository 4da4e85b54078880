/*
 * The window that shows a part's specification page on one tab and its publications, in a frame
 * set, on another. The constructor builds the tabs, writes the three frame pages held in pages_
 * and loads Frame.html into the publications view. PartChange, reached through client_'s
 * OnPartChange, rewrites the pages from the server, reloads both views, restarts the history and
 * picks a pattern viewer. A page that cannot be written is still shown from memory through a page
 * override; WriteFailed shows one message until every page writes again. Export converts the page
 * in the TechDocs frame to PDF with htmldoc in a scratch folder.
 */
#include "specpages/gui/SpecificationWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <utility>

#include "library/DataLocations.h"
#include "library/Files.h"
#include "online/ExternalTools.h"
#include "online/Launch.h"
#include "online/WebServer.h"
#include "specpages/SpecPageText.h"
#include "specpages/gui/FrameSetViewer.h"

namespace ortello {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The lines are joined with '\n' to form the text a page override shows in place of an unwritten
// file.
QString PageText(const TStrings& lines) {
    QStringList text;
    for (int i = 0; i < lines.Count(); ++i) text << Q(lines[i]);
    return text.join('\n');
}

QIcon Icon(const char* theme, QStyle::StandardPixmap fallback) {
    // The theme icon is used when the desktop provides one, and the style's standard icon
    // otherwise.
    return QIcon::fromTheme(theme, QApplication::style()->standardIcon(fallback));
}

// The pattern viewer programs and where they live.
std::string ViewerProgram(TfrmSpecificationMaster::TPatternViewer kind) {
    // pvRavek maps to Ravek.exe and every other kind to Specs.exe. ViewPattern returns before this
    // call for pvNone.
    return kind == TfrmSpecificationMaster::pvRavek ? DataFilePath(rpRavek, "", "Ravek.exe")
                                                    : DataFilePath(rpSelvane, "", "Specs.exe");
}

}  // namespace

TfrmSpecificationMaster::TfrmSpecificationMaster(TSpecMasterServer* server, QWidget* parent)
    : QMainWindow(parent), client_(std::make_unique<TSpecMasterClient>()), htmlDoc_(std::make_unique<TTool>()) {
    setObjectName("frmSpecificationMaster");
    setWindowTitle(kCaption);
    // Closing this window does not end the application.
    setAttribute(Qt::WA_QuitOnClose, false);
    // ShowMessage and AskExportPath are replaceable hooks, with dialogs by default. Each later use
    // checks that the hook is set.
    ShowMessage = [this](const QString& text) { QMessageBox::warning(this, kCaption, text); };
    AskExportPath = [this] {
        QFileDialog dialog(this, "Export");
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setNameFilter("PDF File (*.pdf)");
        dialog.setDefaultSuffix("pdf");
        const QString shown = TechDocsDocument();
        // The suggested name comes from the page shown, so "Manual.v2.html" suggests
        // "Manual.v2.pdf".
        if (!shown.isEmpty()) dialog.selectFile(QFileInfo(shown).completeBaseName() + ".pdf");
        // An empty string means the dialog was cancelled or returned no file.
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                                      : QString();
    };

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName("PageControl1");
    tabs_->setDocumentMode(true);
    tabs_->addTab(BuildSpecificationPage(), "Specification");
    tabs_->addTab(BuildPublicationsPage(), "Tech Pubs");
    auto* envelope = new QWidget;
    envelope->setObjectName("tsRadiationPatternEnvelope");
    tabs_->addTab(envelope, "Radiation Pattern Envelope");
    // The third tab exists but stays hidden and disabled.
    tabs_->setTabEnabled(2, false);
    tabs_->setTabVisible(2, false);
    setCentralWidget(tabs_);

    status_ = new QLabel(this);
    status_->setObjectName("StatusBar1");
    status_->setTextFormat(Qt::PlainText);
    statusBar()->addWidget(status_, 1);
    // These connections rely on techPubs_ and specViewer_, which the tab pages built above create.
    connect(techPubs_, &TFrameSetViewer::statusText, status_, &QLabel::setText);
    connect(specViewer_, &TFrameBrowser::imageHovered, status_, &QLabel::setText);
    connect(techPubs_, &TFrameSetViewer::historyChanged, this, &TfrmSpecificationMaster::UpdateNavigation);

    // Top left of the screen, beside where the main window's catalog list usually is.
    const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                          : QRect(0, 0, 1024, 768);
    // The window is at most 860×660 and always 2 pixels smaller than the available screen area.
    resize(std::min(screen.width() - 2, 860), std::min(screen.height() - 2, 660));
    move(screen.topLeft() + QPoint(1, 1));

    // Both views resolve pictures and publications against the publications folder.
    const QString root = Q(PublicationsFolder());
    specViewer_->SetServerRoot(root);
    techPubs_->SetServerRoot(root);
    htmlDoc_->SetEXEName("htmldoc");
    htmlDoc_->SetKey("htmldoc");
    htmlDoc_->Loaded();

    // Without the missing-publication page the window cannot be built: that raises.
    pages_.SetRightFrame(ReadFileBytes(MissingPublicationPage()));
    bool written = true;
    // Each page is written in turn. A failure stores its text as an override, so the publications
    // view still shows it, and the remaining pages are still tried.
    for (auto [name, lines] : {std::pair<const char*, TStringList*>{"FrameRight.html", &pages_.FrameRight()},
                               {"Frame.html", &pages_.FrameSource()},
                               {"FrameLeft.html", &pages_.FrameLeft()}}) {
        try {
            TSpecPageFiles::WritePage(name, *lines);
        } catch (const std::exception& e) {
            techPubs_->SetPageOverride(Q(TSpecPageFiles::PagePath(name)), PageText(*lines));
            WriteFailed(e);
            written = false;
        }
    }
    // The flag is reset only when every page was written, so a later failure shows its message
    // again.
    if (written) writeFailureShown_ = false;
    techPubs_->Load(Q(TSpecPageFiles::PagePath("Frame.html")));

    // Part changes from the server reach PartChange through this hook.
    client_->OnPartChange = [this](TObject*, TLOMEntry* entry) { PartChange(entry); };
    client_->SetSpecServer(server);
    UpdateNavigation();
}

// The window detaches from the server before it is destroyed.
TfrmSpecificationMaster::~TfrmSpecificationMaster() { client_->SetSpecServer(nullptr); }

namespace {
// A tab page with a row of buttons above the view that fills it.
std::pair<QWidget*, QWidget*> NewButtonPage(const char* name) {
    auto* page = new QWidget;
    page->setObjectName(name);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 0);
    layout->setSpacing(4);
    auto* bar = new QWidget(page);
    (new QHBoxLayout(bar))->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    return {page, bar};
}

void AddPageBody(QWidget* page, QWidget* bar, QWidget* body) {
    // The stretch after the buttons keeps them packed at the left.
    static_cast<QHBoxLayout*>(bar->layout())->addStretch(1);
    // The body gets stretch 1, so it takes all the height the button row does not use.
    static_cast<QVBoxLayout*>(page->layout())->addWidget(body, 1);
}
}  // namespace

QPushButton* TfrmSpecificationMaster::AddButton(QWidget* bar, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, bar);
    b->setObjectName(name);
    // The buttons are never default and take focus only by Tab, so a click leaves the keyboard
    // focus where it was.
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::TabFocus);
    bar->layout()->addWidget(b);
    return b;
}

QWidget* TfrmSpecificationMaster::BuildSpecificationPage() {
    auto [page, bar] = NewButtonPage("tsSpecification");
    QPushButton* reload = AddButton(bar, "btnSpecReload", "Reload");
    reload->setIcon(Icon("view-refresh", QStyle::SP_BrowserReload));
    QPushButton* pattern = AddButton(bar, "btnViewPattern", "View Pattern");
    // View Pattern stays disabled until PartChange finds a viewer for the part.
    pattern->setEnabled(false);
    QPushButton* print = AddButton(bar, "btnSpecPrint", "Print");
    print->setIcon(Icon("document-print", QStyle::SP_DialogSaveButton));
    specViewer_ = new TFrameBrowser(page);
    specViewer_->setObjectName("SpecViewer");
    AddPageBody(page, bar, specViewer_);

    connect(reload, &QPushButton::clicked, this, [this] {
        // The page shown here is read again too, not only the publications.
        specViewer_->ShowFile(specViewer_->FilePath());
        techPubs_->Reload();
    });
    connect(pattern, &QPushButton::clicked, this, [this] { ViewPattern(); });
    connect(print, &QPushButton::clicked, this, [this] { PrintSpecification(); });
    // A link on the specification page follows the publications' rules.
    connect(specViewer_, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
        const QString scheme = link.scheme().toLower();
        // Web links go to the desktop through the frame set's rules. Any other link switches to
        // the Tech Pubs tab and is followed as if clicked in the TechDocs frame, so relative
        // addresses resolve against that frame's page and the history records it. Without a
        // TechDocs frame, only the tab changes.
        if (scheme == "http" || scheme == "https") {
            techPubs_->FollowLink(specViewer_, link);
            return;
        }
        tabs_->setCurrentIndex(1);
        if (TFrameBrowser* docs = techPubs_->Frame("TechDocs")) techPubs_->FollowLink(docs, link);
    });
    connect(specViewer_, qOverload<const QUrl&>(&QTextBrowser::highlighted), this,
            [this](const QUrl& link) { status_->setText(link.isEmpty() ? QString() : link.toString()); });
    return page;
}

QWidget* TfrmSpecificationMaster::BuildPublicationsPage() {
    auto [page, bar] = NewButtonPage("tsTechPubs");
    QPushButton* back = AddButton(bar, "btnBack", "Back");
    back->setIcon(Icon("go-previous", QStyle::SP_ArrowBack));
    QPushButton* reload = AddButton(bar, "btnReload", "Reload");
    reload->setIcon(Icon("view-refresh", QStyle::SP_BrowserReload));
    QPushButton* forward = AddButton(bar, "btnForward", "Forward");
    forward->setIcon(Icon("go-next", QStyle::SP_ArrowForward));
    QPushButton* print = AddButton(bar, "btnPrint", "Print");
    print->setIcon(Icon("document-print", QStyle::SP_DialogSaveButton));
    QPushButton* home = AddButton(bar, "btnHome", "Home");
    // Home exists but is hidden.
    home->setVisible(false);
    QPushButton* search = AddButton(bar, "btnSearch", "Search");
    search->setIcon(Icon("edit-find", QStyle::SP_FileDialogContentsView));
    // There is nothing to search yet; a button that reacts to nothing would mislead.
    search->setEnabled(false);
    QPushButton* exportPdf = AddButton(bar, "btnExport", "Export");
    exportPdf->setIcon(Icon("document-save-as", QStyle::SP_DialogSaveButton));
    exportPdf->setToolTip("Save the publication shown as a PDF file");
    // Export starts disabled; UpdateNavigation enables it.
    exportPdf->setEnabled(false);
    techPubs_ = new TFrameSetViewer(page);
    techPubs_->setObjectName("TechPubs");
    AddPageBody(page, bar, techPubs_);

    connect(back, &QPushButton::clicked, this, [this] { techPubs_->Back(); });
    connect(forward, &QPushButton::clicked, this, [this] { techPubs_->Forward(); });
    connect(home, &QPushButton::clicked, this, [this] { techPubs_->Home(); });
    connect(reload, &QPushButton::clicked, this, [this] { techPubs_->Reload(); });
    connect(print, &QPushButton::clicked, this, [this] { PrintPublication(); });
    connect(exportPdf, &QPushButton::clicked, this, [this] { ExportDocument(); });
    return page;
}

QPushButton* TfrmSpecificationMaster::Button(const QString& objectName) const {
    // Buttons are found by the object names AddButton gave them.
    return findChild<QPushButton*>(objectName);
}

QString TfrmSpecificationMaster::StatusText() const { return status_->text(); }

void TfrmSpecificationMaster::SetDesktop(TShellPort* desktop) { techPubs_->SetDesktop(desktop); }

QString TfrmSpecificationMaster::TechDocsDocument() const {
    // The path of the page in the TechDocs frame, or empty when the current layout has no such
    // frame.
    const TFrameBrowser* docs = techPubs_->Frame("TechDocs");
    return docs ? docs->FilePath() : QString();
}

// This runs on every history change. Export is enabled only while the TechDocs frame shows an
// existing file.
void TfrmSpecificationMaster::UpdateNavigation() {
    Button("btnBack")->setEnabled(techPubs_->CanGoBack());
    Button("btnForward")->setEnabled(techPubs_->CanGoForward());
    const QString doc = TechDocsDocument();
    Button("btnExport")->setEnabled(!doc.isEmpty() && QFileInfo(doc).isFile());
}

void TfrmSpecificationMaster::WriteFailed(const std::exception& e) {
    // One message, not one per file and part: the folder stays unwritable until someone fixes it.
    if (writeFailureShown_) return;
    writeFailureShown_ = true;
    // The message names the pages folder and the exception's text.
    if (ShowMessage)
        ShowMessage(QString("The specification pages cannot be written to %1.\n%2")
                        .arg(Q(GeneratedPagesFolder()), QString::fromUtf8(e.what())));
}

TfrmSpecificationMaster::TPatternViewer TfrmSpecificationMaster::PatternViewerFor(TSpecMasters* masters,
                                                                                  const TLOMEntry& entry) {
    // A null masters list or a part without a record gives pvNone.
    const TBaseSpecMasterEntry* record = masters ? masters->FindSpecRecord(entry) : nullptr;
    // An MWAnts record always uses Ravek, whatever files exist. A BSA record uses Selvane only
    // when its pattern file, PatFile + ".bsa", exists in the BSA data folder.
    if (dynamic_cast<const TMWAnts*>(record)) return pvRavek;
    if (auto* bsa = dynamic_cast<const TBSASpec*>(record))
        if (!bsa->PatFile().empty() && FileExists(DataFilePath(rpSelvane, "BSA", bsa->PatFile() + ".bsa")))
            return pvSelvane;
    return pvNone;
}

void TfrmSpecificationMaster::PartChange(TLOMEntry* entry) {
    TSpecMasterServer* server = client_->SpecServer();
    if (!server || !entry) return;
    bool written = true;
    // A successful write removes the page's override, so the views read the file again. A failure
    // stores the text as an override and marks the whole change as not written.
    auto write = [&](const char* name, const TStrings& lines) {
        const QString path = Q(TSpecPageFiles::PagePath(name));
        try {
            TSpecPageFiles::WritePage(name, lines);
            techPubs_->RemovePageOverride(path);
            return true;
        } catch (const std::exception& e) {
            // The pages are still shown, from memory.
            techPubs_->SetPageOverride(path, PageText(lines));
            WriteFailed(e);
            written = false;
            return false;
        }
    };

    const QString specFile = Q(TSpecPageFiles::PagePath("SpecFile.html"));
    // The specification page is shown from its file, or from the generated text when the file
    // could not be written.
    if (write("SpecFile.html", server->SpecPage())) {
        specViewer_->ShowFile(specFile);
    } else {
        const QString text = PageText(server->SpecPage());
        specViewer_->ShowFile(specFile, &text);
    }
    // The frame source takes the default document before it is written. FrameRight.html is not
    // rewritten here.
    pages_.SetFrameAddress(server->DefaultDocument());
    write("Frame.html", pages_.FrameSource());
    pages_.SetPublications(server->DocumentsPage());
    write("FrameLeft.html", pages_.FrameLeft());
    if (written) writeFailureShown_ = false;
    // The history is cleared before Load, so the new part starts with one entry and Back is
    // disabled.
    techPubs_->ClearHistory();
    techPubs_->Load(Q(TSpecPageFiles::PagePath("Frame.html")));

    viewer_ = PatternViewerFor(server->SpecMaster(), *entry);
    // The part number is copied because ViewPattern uses it after the entry may have changed.
    partNo_ = std::string(entry->PartNo());
    Button("btnViewPattern")->setEnabled(viewer_ != pvNone);
}

void TfrmSpecificationMaster::ViewPattern() {
    if (viewer_ == pvNone) return;
    const std::string program = ViewerProgram(viewer_);
    if (!FileExists(program)) {
        // A missing viewer program shows the message DownloadFromMessage gives for that viewer.
        if (ShowMessage) ShowMessage(Q(DownloadFromMessage(viewer_ == pvRavek ? "Ravek Viewer" : "Selvane")));
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A viewer that fails to start says so itself, or not at all.
    RunProgramAndWait(program, QuoteCommandLineWord(partNo_), ExtractFilePath(program), swNormal);
    // The wait cursor set above is restored after the call returns.
    QApplication::restoreOverrideCursor();
}

void TfrmSpecificationMaster::ExportDocument() {
    const QString document = TechDocsDocument();
    if (document.isEmpty() || !QFileInfo(document).isFile()) return;
    const QString target = AskExportPath ? AskExportPath() : QString();
    if (target.isEmpty()) return;
    // If htmldoc is not available, Loaded is called once more, so a converter installed since the
    // window opened is found.
    if (!htmlDoc_->Available()) htmlDoc_->Loaded();
    if (!htmlDoc_->Available()) {
        if (ShowMessage)
            ShowMessage(QString("\"%1\" was not saved: the PDF converter htmldoc is not installed.").arg(target));
        return;
    }
    // The converter writes beside us; only a complete PDF replaces the chosen file.
    QTemporaryDir scratch;
    const QString converted = scratch.path() + "/export.pdf";
    const std::string parameters = "--webpage --portrait --right 0.00in --top 0.00in --bottom 0.00in -f " +
                                   QuoteCommandLineWord(converted.toStdString()) + " " +
                                   QuoteCommandLineWord(document.toStdString());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A scratch folder that could not be created counts as exit code -1, which is reported as
    // htmldoc not starting.
    const int code = scratch.isValid() ? htmlDoc_->Execute(parameters) : -1;
    QApplication::restoreOverrideCursor();

    QByteArray pdf;
    QFile result(converted);
    if (result.open(QIODevice::ReadOnly)) pdf = result.readAll();
    // Success means the output starts with "%PDF", whatever the exit code. A missing or empty
    // output file fails this check too.
    if (!pdf.startsWith("%PDF")) {
        const QString why = code == -1 ? QString("htmldoc could not be started")
                                       : QString("htmldoc ended with exit code %1 without a PDF file").arg(code);
        if (ShowMessage) ShowMessage(QString("\"%1\" was not saved: %2.").arg(target, why));
        return;
    }
    try {
        // The chosen file is replaced only by the finished PDF bytes. A write error is reported
        // and the status text is left unchanged.
        WriteFileAtomic(target.toStdString(), std::string_view(pdf.constData(), size_t(pdf.size())));
        status_->setText(QString("Saved %1").arg(target));
    } catch (const std::exception& e) {
        if (ShowMessage) ShowMessage(QString("\"%1\" was not saved: %2").arg(target, QString::fromUtf8(e.what())));
    }
}

void TfrmSpecificationMaster::PrintDocument(QTextDocument* document, QPrinter& printer) {
    // A null document prints nothing.
    if (document) document->print(&printer);
}

namespace {
void PrintWithDialog(QWidget* parent, QTextDocument* document, TfrmSpecificationMaster& window) {
    if (!document) return;
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, parent);
    // The dialog allows pages 1 to 9999. After Accepted, printing goes through the window's
    // PrintDocument.
    dialog.setMinMax(1, 9999);
    if (dialog.exec() == QDialog::Accepted) window.PrintDocument(document, printer);
}
}  // namespace

void TfrmSpecificationMaster::PrintSpecification() { PrintWithDialog(this, specViewer_->document(), *this); }

void TfrmSpecificationMaster::PrintPublication() {
    // Only the TechDocs frame prints. Without that frame the button does nothing.
    if (TFrameBrowser* docs = techPubs_->Frame("TechDocs")) PrintWithDialog(this, docs->document(), *this);
}

void TfrmSpecificationMaster::closeEvent(QCloseEvent* event) {
    // The close is always accepted. The OnClosed hook is then told the window has closed.
    event->accept();
    if (OnClosed) OnClosed();
}

TfrmSpecificationMaster* CreateSpecificationWindow(TSpecMasterServer* server, QWidget* parent,
                                                   std::function<void(const QString&)> showError) {
    // An exception from the constructor, such as one raised while reading the missing-publication
    // page, is caught here. The text goes to showError when given, otherwise to a message box, and
    // the result is null.
    try {
        return new TfrmSpecificationMaster(server, parent);
    } catch (const std::exception& e) {
        const QString text =
            QString("The specification window cannot be opened.\n%1").arg(QString::fromUtf8(e.what()));
        if (showError)
            showError(text);
        else
            QMessageBox::warning(parent, TfrmSpecificationMaster::kCaption, text);
        return nullptr;
    }
}

}  // namespace ortello
