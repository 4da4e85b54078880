/*
 * Creates the Qt adapters behind the controller's ports (message boxes, one-shot timer, clipboard,
 * paste-group dialog), the cut-copy-paste container list, the multi-quote controller, and widgets
 * parented to the window, then hands them to the controller through its setters. Controller
 * callbacks flow back out as grid updates and as the workspace's signals. Each menu or tool-bar
 * action flows in through Guarded, which turns a std::exception into a reported message and then
 * refreshes the edit actions' enable states. The open and save prompts are replaceable function
 * members, read when each command runs. The window must call WindowCreated once it has placed the
 * widgets.
 */
#include "workspace/gui/QuoteWorkspace.h"

#include <QAbstractItemView>
#include <QFileDialog>
#include <QMessageBox>
#include <QWidget>

#include "dataviews/Datasets.h"
#include "workspace/MultiQuoteController.h"
#include "workspace/gui/FocusTracker.h"
#include "workspace/gui/PasteSelection.h"
#include "workspace/gui/QtPorts.h"
#include "workspace/gui/QuoteGrid.h"
#include "workspace/gui/QuoteOpenDialog.h"
#include "workspace/gui/WorkspaceWidgets.h"

namespace ortello {

namespace {
// Offers only the .otq pattern plus a catch-all, converted by the same NameFilters as the open
// dialog's filter.
constexpr const char* kSaveFilter = "(Ortello Quotation *.otq)|*.otq|(Any File *.*)|*.*";

// The hint serves as both tool tip and status-bar tip; the parent QObject owns the action.
QAction* MakeAction(QObject* parent, const char* caption, const char* hint) {
    auto* a = new QAction(QString::fromUtf8(caption), parent);
    a->setToolTip(QString::fromUtf8(hint));
    a->setStatusTip(QString::fromUtf8(hint));
    return a;
}
}  // namespace

TQuoteWorkspace::TQuoteWorkspace(const TWorkspaceSources& sources, QWidget* window)
    : QObject(window),
      window_(window),
      dialogs_(std::make_unique<TQtMessageDialogs>(window)),
      timer_(std::make_unique<TQtOneShotTimer>()),
      clipboard_(std::make_unique<TQtClipboard>()),
      pasteGroups_(std::make_unique<TQtPasteGroups>(window)),
      ccp_(std::make_unique<TCCPContainerList>()),
      controller_(std::make_unique<TMultiQuoteController>()),
      tabs_(new TQuoteTabBar(window)),
      previewTabs_(new TQuoteTabBar(window)),
      grid_(new TQuoteGridView(sources.Quote, window)),
      undoMenu_(new TStepMenu(QStringLiteral("UndoMenu"), window)),
      redoMenu_(new TStepMenu(QStringLiteral("RedoMenu"), window)),
      reopenMenu_(new TStepMenu(QStringLiteral("mnuReopen"), window)),
      notice_(new TNoticePanel(window)) {
    tabs_->setObjectName("TabControl1");
    previewTabs_->setObjectName("PreviewTabs");
    reopenMenu_->setTitle(QStringLiteral("&Reopen"));
    // A failure from choosing an undo, redo or reopen step is shown the same way as every other
    // workspace error.
    for (TStepMenu* m : {undoMenu_, redoMenu_, reopenMenu_}) m->OnError = [this](const QString& e) { Report(e); };

    // The container list gets its handlers first, then the clipboard, copy controller and paste
    // groups it works with.
    RegisterCutCopyPasteHandlers(*ccp_);
    ccp_->SetSystemClipboard(clipboard_.get());
    ccp_->SetCopyController(sources.CopyController);
    ccp_->SetPasteGroups(pasteGroups_.get());

    TMultiQuoteController& c = *controller_;
    SetControllerDesignValues(c, sources.Catalog, sources.Quote, sources.Contact, sources.Preview);
    c.SetCutCopyPaste(ccp_.get());
    c.SetTabControl(tabs_);
    c.SetPreviewTabs(previewTabs_);
    c.SetUndoMenu(undoMenu_);
    c.SetRedoMenu(redoMenu_);
    c.SetReOpenMenu(reopenMenu_);
    c.SetNotices(notice_);
    c.SetMessageDialogs(dialogs_.get());
    c.SetFocusTimer(timer_.get());
    // The tracker holds a reference to the controller, which is why the destructor resets it
    // first.
    focus_ = std::make_unique<TFocusTracker>(c);
    focus_->SetQuoteGrid(grid_);
    grid_->OnDeleteKey = [this] { Guarded([this] { controller_->Delete(); }); };
    c.OnDeleteSelected = [this](TObject*) { grid_->DeleteSelectedRows(); };
    // AskSavePath is read on each request, so a replacement installed after construction is used;
    // a cancel returns an empty string to the controller.
    c.OnSaveAsRequest = [this](const std::string& name) {
        const QString path = AskSavePath ? AskSavePath(QString::fromStdString(name)) : QString();
        return path.toStdString();
    };
    // The edit actions are refreshed here too, since a new or switched quotation brings a
    // different undo history.
    c.OnQuoteChange = [this](TObject*) {
        grid_->ExpandGroups();
        UpdateEditActions();
        emit quoteChanged();
    };
    c.OnCurrencyChange = [this](TObject*, TCurrencyType currency) {
        grid_->GridModel()->SetCurrency(currency);
        emit currencyChanged(currency);
    };
    c.OnPreviewChange = [this](TObject*) { emit previewChanged(); };
    c.OnActiveControlChange = [this](TObject*) {
        UpdateEditActions();
        emit activeControlChanged();
    };
    // A change in the grid's selection count makes the controller re-examine which control handles
    // the edit commands.
    connect(grid_, &TQuoteGridView::selectionCountChanged, this, [this] { controller_->RecheckFocus(); });
    connect(grid_, &TQuoteGridView::editRefused, this, [this](const QString& e) { Report(e); });
    // Undo and Redo enable states depend on these menus' lists, so they follow each refill.
    for (TStepMenu* m : {undoMenu_, redoMenu_}) connect(m, &TStepMenu::itemsChanged, this, [this] { UpdateEditActions(); });

    // Reuses the single open dialog and starts it on the last path tried. A cancel or an empty
    // selection gives an empty path, which callers treat as cancelled.
    AskOpenPath = [this] {
        TQuoteOpenDialog& d = OpenDialog();
        return d.Execute(lastPath_) == QDialog::Accepted && !d.selectedFiles().isEmpty() ? d.selectedFiles().first()
                                                                                          : QString();
    };
    AskSavePath = [this](const QString& name) {
        // A fresh dialog each time; the default suffix is added only when the typed name has none.
        QFileDialog d(window_, QStringLiteral("Save Quotation"));
        d.setOption(QFileDialog::DontUseNativeDialog, true);
        d.setAcceptMode(QFileDialog::AcceptSave);
        d.setDefaultSuffix(QStringLiteral("eqt"));
        d.setNameFilters(TQuoteOpenDialog::NameFilters(QString::fromLatin1(kSaveFilter)));
        d.selectFile(name);
        return d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty() ? d.selectedFiles().first() : QString();
    };

    actions_.NewQuote = MakeAction(this, "&New Quote", "Create a New Quotaion");
    actions_.OpenQuote = MakeAction(this, "&Open Quote...", "Load Quotation From A File");
    actions_.SaveQuote = MakeAction(this, "S&ave Quote", "Save Quotation To File Using Current Name");
    actions_.SaveQuoteAs = MakeAction(this, "Save &As...", "Save Quotation With a New Name");
    actions_.CloseQuote = MakeAction(this, "&Close Quote", "Close Current Quote");
    actions_.CloseAll = MakeAction(this, "C&lose All", "Close All Open Quotations");
    actions_.ImportContacts = MakeAction(this, "Contacts Info...", "Import Contact Information From Quotation");
    actions_.ImportQuotation = MakeAction(this, "Quotation...", "Import Just Quotation From Quote");
    actions_.Undo = MakeAction(this, "&Undo", "Undo Previous Action");
    actions_.Redo = MakeAction(this, "&Redo", "Redo Action");
    actions_.Cut = MakeAction(this, "Cu&t", "Cut Selection");
    actions_.Copy = MakeAction(this, "&Copy", "Copy Selection");
    actions_.Paste = MakeAction(this, "&Paste", "Paste Selection");
    actions_.Delete = MakeAction(this, "&Delete", "Delete Selection");
    actions_.SelectAll = MakeAction(this, "Se&lect All", "Select All ");
    // The step menus hang off Undo and Redo, so their tool buttons can drop the menus down.
    actions_.Undo->setMenu(undoMenu_);
    actions_.Redo->setMenu(redoMenu_);
    connect(actions_.NewQuote, &QAction::triggered, this, [this] { Guarded([this] { controller_->CreateQuote("NewQuote"); }); });
    // Open, Save, Save As and the imports go through their own methods, which ask for a path when
    // none is given.
    connect(actions_.OpenQuote, &QAction::triggered, this, [this] { OpenQuote(); });
    connect(actions_.SaveQuote, &QAction::triggered, this, [this] { SaveQuote(); });
    connect(actions_.SaveQuoteAs, &QAction::triggered, this, [this] { SaveQuoteAs(); });
    connect(actions_.CloseQuote, &QAction::triggered, this, [this] { Guarded([this] { controller_->CloseQuote(); }); });
    connect(actions_.CloseAll, &QAction::triggered, this, [this] { Guarded([this] { controller_->CloseAll(); }); });
    connect(actions_.ImportContacts, &QAction::triggered, this, [this] { ImportContacts(); });
    connect(actions_.ImportQuotation, &QAction::triggered, this, [this] { ImportQuotation(); });
    connect(actions_.Undo, &QAction::triggered, this, [this] { Guarded([this] { controller_->Undo(); }); });
    connect(actions_.Redo, &QAction::triggered, this, [this] { Guarded([this] { controller_->Redo(); }); });
    connect(actions_.Cut, &QAction::triggered, this, [this] { Guarded([this] { controller_->Cut(); }); });
    connect(actions_.Copy, &QAction::triggered, this, [this] { Guarded([this] { controller_->Copy(); }); });
    connect(actions_.Paste, &QAction::triggered, this, [this] { Guarded([this] { controller_->Paste(); }); });
    connect(actions_.Delete, &QAction::triggered, this, [this] { Guarded([this] { controller_->Delete(); }); });
    connect(actions_.SelectAll, &QAction::triggered, this, [this] { Guarded([this] { controller_->SelectAll(); }); });

    // Runs the controller's load step only once everything is wired, then sets the first enable
    // states.
    c.Loaded();
    UpdateEditActions();
}

TQuoteWorkspace::~TQuoteWorkspace() {
    // The controller lets go of the widgets' ports before they go.
    focus_.reset();
    controller_.reset();
}

void TQuoteWorkspace::WindowCreated() { controller_->WindowCreated(); }

TQuoteOpenDialog& TQuoteWorkspace::OpenDialog() {
    // Created on first use and kept, so later runs reuse the same dialog object and the folder it
    // was left in.
    if (!openDialog_) openDialog_ = std::make_unique<TQuoteOpenDialog>(window_);
    return *openDialog_;
}

void TQuoteWorkspace::AddCatalogList(QAbstractItemView* view) { focus_->AddCatalogList(view); }

void TQuoteWorkspace::Report(const QString& message) {
    // ShowError, when set, replaces the warning box entirely.
    if (ShowError)
        ShowError(message);
    else
        QMessageBox::warning(window_, QStringLiteral("Ortello"), message);
}

// Only std::exception is caught; any other exception passes through and skips the refresh below.
template <class F>
bool TQuoteWorkspace::Guarded(F&& f) {
    bool ok = true;
    try {
        f();
    } catch (const std::exception& e) {
        Report(QString::fromStdString(e.what()));
        ok = false;
    }
    // A command changes what the next one can do (a cut leaves something to paste).
    UpdateEditActions();
    return ok;
}

bool TQuoteWorkspace::OpenQuote(const QString& pathIn) {
    // With no path and no AskOpenPath, the path stays empty and nothing is opened.
    const QString path = pathIn.isEmpty() && AskOpenPath ? AskOpenPath() : pathIn;
    if (path.isEmpty()) return false;
    // Recorded before the attempt, so the next dialog starts on this file even when it failed to
    // open.
    lastPath_ = path;
    if (!Guarded([&] { controller_->OpenQuoteFile(path.toStdString()); })) return false;
    // Emitted only after a successful open.
    emit quoteOpened(path);
    return true;
}

void TQuoteWorkspace::SaveQuote() {
    bool saved = false;
    // An exception ends the command here after being reported; only a false result from the
    // controller leads on to Save As.
    if (!Guarded([&] { saved = controller_->SaveQuote(); })) return;
    if (!saved) SaveQuoteAs();
}

bool TQuoteWorkspace::SaveQuoteAs(const QString& pathIn) {
    QString path = pathIn;
    // The prompt needs an active quotation, whose file name, as a tab caption, becomes the
    // suggested name; with none active the call returns false.
    if (path.isEmpty() && AskSavePath && controller_->Active())
        path = AskSavePath(QString::fromStdString(TMultiQuoteController::TabCaption(controller_->Active()->FileName())));
    if (path.isEmpty()) return false;
    return Guarded([&] { controller_->SaveQuoteAs(path.toStdString()); });
}

bool TQuoteWorkspace::ImportContacts(const QString& pathIn) {
    const QString path = pathIn.isEmpty() && AskOpenPath ? AskOpenPath() : pathIn;
    if (path.isEmpty()) return false;
    // Not run through Guarded: any std::exception is reported as the invalid-file message followed
    // by the path, the exception's own text is dropped, and the edit actions are not refreshed.
    try {
        controller_->ImportContacts(path.toStdString());
        return true;
    } catch (const std::exception&) {
        Report(QString::fromLatin1(kInvalidQuoteFile) + path);
        return false;
    }
}

bool TQuoteWorkspace::ImportQuotation(const QString& pathIn) {
    const QString path = pathIn.isEmpty() && AskOpenPath ? AskOpenPath() : pathIn;
    if (path.isEmpty()) return false;
    // Reports failures the same way as ImportContacts.
    try {
        controller_->ImportQuotation(path.toStdString());
        return true;
    } catch (const std::exception&) {
        Report(QString::fromLatin1(kInvalidQuoteFile) + path);
        return false;
    }
}

void TQuoteWorkspace::AskSaveAll() {
    Guarded([this] { controller_->AskSaveAll(); });
}

void TQuoteWorkspace::UpdateEditActions() {
    // actions_ starts with every pointer null, so a call arriving before the actions exist changes
    // nothing.
    if (!actions_.Cut) return;
    const TMultiQuoteController& c = *controller_;
    actions_.Cut->setEnabled(c.CanCut());
    actions_.Copy->setEnabled(c.CanCopy());
    actions_.Paste->setEnabled(c.CanPaste());
    actions_.Delete->setEnabled(c.CanDelete());
    actions_.SelectAll->setEnabled(c.CanSelectAll());
    const TUndoRedoQuoteList* a = c.Active();
    // Each of Undo and Redo is enabled only when an active quotation exists and its list holds at
    // least one entry.
    actions_.Undo->setEnabled(a && a->UndoLists().UndoList().Count() > 0);
    actions_.Redo->setEnabled(a && a->UndoLists().RedoList().Count() > 0);
}

}  // namespace ortello
