/*
 * Builds and runs the main window: three stacked views (parts explorer, quotation builder, print
 * preview), chosen through an exclusive group of view actions that the side bar and toolbar
 * mirror. Commands come from the workspace's action set plus actions made here. All of them are
 * parented to the window and later found by object name through Command(), so every name used must
 * match one made in BuildCommands. UpdateCommands recomputes enabled and checked states after
 * commands, view changes and each menu opening. Catalog and state callbacks installed in the
 * constructor point back at the window and are cleared in the destructor. Settings are read from
 * an INI file at construction and written on close.
 */
#include "app/gui/MainWindow.h"

#include <algorithm>

#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateEdit>
#include <QFileDialog>
#include <QGridLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/CommandLine.h"
#include "app/ToolSubstitution.h"
#include "app/DataModule.h"
#include "app/gui/AboutDialog.h"
#include "app/gui/SingleInstance.h"
#include "catalog/Discounts.h"
#include "library/DataLocations.h"
#include "library/Dates.h"
#include "library/Files.h"
#include "library/Numbers.h"
#include "library/TypeInfo.h"
#include "library/SectionIniFile.h"
#include "library/StateBroadcast.h"
#include "library/Text.h"
#include "online/ExternalTools.h"
#include "online/MainWindowTools.h"
#include "platform/MenuPort.h"
#include "salesdata/SitePriceUpdate.h"
#include "ui/PartTexts.h"
#include "ui/gui/CatalogViews.h"
#include "ui/gui/FormControls.h"
#include "ui/gui/ObsoleteParts.h"
#include "ui/gui/PageControls.h"
#include "ui/gui/PartImages.h"
#include "ui/gui/PropertyEdit.h"
#include "reports/QuoteReports.h"
#include "reports/gui/ExportDialog.h"
#include "reports/gui/ReportPainter.h"
#include "reports/gui/ReportPreview.h"
#include "reports/gui/ReportRegenerator.h"
#include "specpages/SpecMasterServer.h"
#include "workspace/CutCopyPaste.h"
#include "workspace/MultiQuoteController.h"
#include "workspace/gui/QuoteGrid.h"
#include "workspace/gui/QuoteWorkspace.h"
#include "workspace/gui/WorkspaceWidgets.h"

namespace ortello {

namespace {

// The INI section that holds every setting this window reads and writes.
constexpr const char* kSetup = "Setup";
// Shown under the quotation grid only while the quotation's discount schedule is past its
// expiration date.
constexpr const char* kExpiredNotice = "* Discount file has expired, please contact your Velmar representative";

// Uses the view's explicit length, so the data need not end with a terminator.
QString Utf8(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }

// Prefers the desktop theme's icon by name and falls back to the style's standard pixmap when the
// theme has none.
QIcon ThemeIcon(const char* name, QStyle::StandardPixmap fallback) {
    return QIcon::fromTheme(QString::fromLatin1(name), QApplication::style()->standardIcon(fallback));
}

// The obsolete-part window's view of the availability codes.
class TCodesObsoleteSource : public TObsoletePartSource {
public:
    // The availability codes are borrowed, not owned. A null pointer makes every query return
    // nothing.
    explicit TCodesObsoleteSource(TAvailabilityCodes* codes) : codes_(codes) {}
    // Gives an empty list when there are no codes or no loaded code table. Each item carries its
    // code's address, which comes back later as the opaque argument of PageHTML.
    std::vector<Item> Items() const override {
        std::vector<Item> items;
        if (!codes_ || !codes_->Codes()) return items;
        for (const TObsoleteExplorerItem& i : ObsoleteExplorerItems(*codes_->Codes()))
            items.push_back({Utf8(i.PartNo), Utf8(i.Desc), i.Code});
        return items;
    }
    // The argument must be a code address taken from Items. Null gives an empty page.
    QStringList PageHTML(const void* code) const override {
        QStringList out;
        if (!code) return out;
        TStringList lines;
        ObsoletePageHTML(*static_cast<const TAvailabilityCode*>(code), lines);
        for (int i = 0; i < lines.Count(); ++i) out << Utf8(lines[i]);
        return out;
    }

private:
    TAvailabilityCodes* codes_;
};

// The terms groups the quotation's terms picker offers: those of the shared terms file.
class TDataModuleTermsGroups : public TTermsGroupsSource {
public:
    explicit TDataModuleTermsGroups(TOrtelloTermsGroups* groups) : groups_(groups) {}
    // Names are returned in list order. A missing groups object or list gives none.
    std::vector<std::string> GroupNames() const override {
        std::vector<std::string> names;
        if (groups_ && groups_->GroupsList())
            for (int i = 0; i < groups_->GroupsList()->Count(); ++i) names.push_back(groups_->GroupsList()->Item(i)->Name());
        return names;
    }

private:
    TOrtelloTermsGroups* groups_;
};

// The Tools menu as the external tools fill it.
class TQtMenuPort : public TMenuPort {
public:
    // Adapts a Qt menu to the menu port the external tools fill. Each added item owns its QAction
    // and deletes it when the item is destroyed.
    explicit TQtMenuPort(QMenu* menu) : menu_(menu) {}
    std::unique_ptr<TMenuItemPort> AddItem(const std::string& caption, const std::string& hint,
                                           std::function<void()> action) override {
        class Item : public TMenuItemPort {
        public:
            explicit Item(QAction* a) : a_(a) {}
            // QPointer turns null if the menu already destroyed the action as its child, so the
            // delete never runs twice.
            ~Item() override { delete a_.data(); }
            std::string Caption() const override { return a_ ? a_->text().toStdString() : std::string(); }
            std::string Hint() const override { return a_ ? a_->statusTip().toStdString() : std::string(); }
            bool Enabled() const override { return a_ && a_->isEnabled(); }
            void SetEnabled(bool v) override {
                if (a_) a_->setEnabled(v);
            }
            // Reports the action's own visible flag, not whether its menu is currently on screen.
            bool Visible() const override { return a_ && a_->isVisible(); }
            void SetVisible(bool v) override {
                if (a_) a_->setVisible(v);
            }

        private:
            QPointer<QAction> a_;
        };
        // Without a menu the item wraps a null action. Its getters then return empty text or false
        // and its setters do nothing.
        QAction* a = menu_ ? menu_->addAction(Utf8(caption)) : nullptr;
        if (a) {
            a->setStatusTip(Utf8(hint));
            a->setToolTip(Utf8(hint));
            // The callback is copied into the connection. Using the action as context drops the
            // connection when the action is deleted.
            QObject::connect(a, &QAction::triggered, a, [action] {
                if (action) action();
            });
        }
        return std::make_unique<Item>(a);
    }

private:
    QPointer<QMenu> menu_;
};

// The contact box's text fields, in tab order with the pickers between them.
struct TContactField {
    const char* Caption;
    // Also stored on each widget as the "contactField" property, which RefreshContact and
    // ContactEdited read.
    const char* Field;  // contact dataset field; empty for a picker
    const char* Name;
};
// The order here is both the tab order and the grid order. With six rows per column, entry n goes
// to column n / 6, row n % 6; for example "Address1", entry 6, opens the second column.
const TContactField kContactFields[] = {
    {"Contact:", "Contact", "edtContact"},
    {"Company Name:", "CompanyName", "edtCompanyName"},
    {"Proposal Number:", "ProposalNumber", "edtProposalNumber"},
    {"Job Number:", "JobNumber", "edtJobNumber"},
    {"Terms && Conditions:", "", "edtTermsGroup"},
    {"Freight Charges:", "FreightCharges", "edtFreightCharges"},
    {"Address1:", "Address1", "edtAddress1"},
    {"Address2:", "Address2", "edtAddress2"},
    {"City:", "City", "edtCity"},
    {"State:", "State", "edtState"},
    {"Zip:", "ZipCode", "edtZipCode"},
    {"Country:", "Country", "edtCountry"},
    {"IncoTerms:", "IncoTerms", "edtIncoTerms"},
    {"Payment Terms:", "PaymentTerms", "edtPaymentTerms"},
    {"Valid Until:", "ValidDate", "edtValidDate"},
    {"Discount Schedule:", "", "edtDiscountSchedule"},
    {"Currency:", "", "edtCurrencyType"},
    {"Part Type:", "", "edtPartRef"},
};

// Maps a contact field name to its text index in the contact information. Case matters.
// FreightCharges, ValidDate, the pickers and unknown names give -1, and callers handle those
// apart.
int ContactTextIndex(const std::string& field) {
    using C = TContactInformation;
    static const std::pair<const char*, int> texts[] = {
        {"Contact", C::cfContact},     {"CompanyName", C::cfCompanyName}, {"ProposalNumber", C::cfProposalNumber},
        {"JobNumber", C::cfJobNumber}, {"Address1", C::cfAddress1},       {"Address2", C::cfAddress2},
        {"City", C::cfCity},           {"State", C::cfState},             {"ZipCode", C::cfZipCode},
        {"Country", C::cfCountry},     {"IncoTerms", C::cfIncoTerms},     {"PaymentTerms", C::cfPaymentTerms}};
    for (const auto& [name, index] : texts)
        if (field == name) return index;
    return -1;
}

// The edit shows and changes the named property of the component. An empty caption leaves the
// edit's own caption unchanged.
TQORPropertyEdit* NewPicker(QWidget* parent, TComponent* component, const char* prop, const QString& caption,
                            const char* name) {
    auto* edit = new TQORPropertyEdit(parent);
    edit->SetControlName(QString::fromLatin1(name));
    if (!caption.isEmpty()) edit->SetCaption(caption);
    edit->AttachedProperty().SetComponent(component);
    edit->AttachedProperty().SetProp(prop);
    return edit;
}

// The page's content under its heading, kept off the window's edges.
QVBoxLayout* Body(QVBoxLayout* page) {
    auto* body = new QVBoxLayout;
    // No top margin, so the body sits right under the heading bar.
    body->setContentsMargins(6, 0, 6, 6);
    body->setSpacing(4);
    // Stretch 1 gives the body all the page height below the heading.
    page->addLayout(body, 1);
    return body;
}

// Example: a 9-point default font becomes a bold 11.25-point font on the highlight colour.
QLabel* Heading(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName("Heading");
    QFont f = label->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.25);
    label->setFont(f);
    // Needed so the label paints its palette background across its full width.
    label->setAutoFillBackground(true);
    QPalette p = label->palette();
    p.setColor(QPalette::Window, p.color(QPalette::Highlight));
    p.setColor(QPalette::WindowText, p.color(QPalette::HighlightedText));
    label->setPalette(p);
    label->setContentsMargins(6, 4, 6, 4);
    return label;
}

// The hint becomes both tooltip and status-bar text. The button widens to fit its caption.
TAlignSpeedButton* SpeedButton(const QString& caption, const QString& hint, QWidget* parent) {
    auto* b = new TAlignSpeedButton(parent);
    b->SetCaption(caption);
    b->SetAutoEdges(12);
    b->SetAutoWidth(true);
    b->setToolTip(hint);
    b->setStatusTip(hint);
    return b;
}

// Column widths kept in the settings, by the caption stem of the grid's columns.
const char* const kWidthKeys[][2] = {{"Quantity", "Quantity.Width"},
                                     {"Part #", "PartNumber.Width"},
                                     {"Description", "Description.Width"},
                                     {"Net Price", "Price.Width"},
                                     {"Extended Price", "Extended.Width"}};

}  // namespace

// A function-local static shared by every main window, so hooks set at start-up reach windows made
// later. An empty hook means the feature is absent, and UpdateCommands disables its menu item.
TMainWindowHooks& MainWindowHooks() {
    static TMainWindowHooks hooks;
    return hooks;
}

// ---------------------------------------------------------------- creation

TfrmOrtello::TfrmOrtello(TDataModule1& dataModule, QWidget* parent)
    : QMainWindow(parent), dm_(dataModule), images_(std::make_unique<TVelmarImageList>()) {
    setObjectName(TMultiQuoteController::kMainWindowName);
    setWindowTitle(kCaption);
    images_->LoadPercentStrip(DefaultPercentStrip());

    // The server is bound to the data module's specification masters and owned by the window.
    specServer_ = std::make_unique<TSpecMasterServer>();
    specServer_->SetSpecMaster(dm_.SpecMasters1);
    // The specification window moves the explorer to the part it shows.
    specServer_->OnRemotePartSelect = [this](TObject*, const std::string& partNo) {
        SelectView(vParts);
        partTabs_->setCurrentIndex(0);
        partEdit_->setText(Utf8(partNo));
    };
    // The workspace reads the catalog, quote, contact and report datasets and the copy controller
    // from the data module.
    ws_ = std::make_unique<TQuoteWorkspace>(TWorkspaceSources{dm_.DAVNodeData1, dm_.QuoteDataset1, dm_.ContactDataset,
                                                              dm_.ReportDataset, dm_.EntryCopyController1},
                                            this);
    ws_->ShowError = [this](const QString& m) { QMessageBox::warning(this, kCaption, m); };
    // The controller is handed a raw pointer, while the window keeps ownership of the groups
    // source.
    termsSource_ = std::make_unique<TDataModuleTermsGroups>(dm_.OrtelloTermsGroups1);
    ws_->Controller().SetTermsGroups(termsSource_.get());
    // Returns an empty string on cancel, which callers treat as no input. Being a public member,
    // it can be replaced.
    AskText = [this](const QString& title, const QString& prompt) {
        bool ok = false;
        const QString t = QInputDialog::getText(this, title, prompt, QLineEdit::Normal, {}, &ok);
        return ok ? t : QString();
    };

    // Commands come first: the menus, toolbar and side bar look them up by name, and the side bar
    // copies the view actions' icons. BuildTools must follow BuildMenus because it fills the Tools
    // menu.
    BuildCommands();
    auto* pages = new QStackedWidget;
    pages_ = pages;
    pages_->addWidget(BuildPartsPage());
    pages_->addWidget(BuildQuotationPage());
    pages_->addWidget(BuildPreviewPage());
    sideSplitter_ = new QSplitter(Qt::Horizontal, this);
    sideSplitter_->setObjectName("SideSplitter");
    sideSplitter_->addWidget(BuildSideBar());
    sideSplitter_->addWidget(pages_);
    sideSplitter_->setStretchFactor(1, 1);
    sideSplitter_->setCollapsible(1, false);
    // Starting sizes only. A saved splitter state replaces them in RestoreSettings.
    sideSplitter_->setSizes({110, 1000});
    setCentralWidget(sideSplitter_);
    BuildMenus();
    BuildToolBar();
    BuildStatusBar();
    BuildTools();

    // The discount-progress panel floats over the window while a schedule is applied.
    discountPanel_ = new QFrame(this);
    discountPanel_->setObjectName("pnlDiscountProgress");
    discountPanel_->setFrameShape(QFrame::Panel);
    discountPanel_->setFrameShadow(QFrame::Raised);
    discountPanel_->setAutoFillBackground(true);
    auto* dl = new QVBoxLayout(discountPanel_);
    dl->addWidget(new QLabel("Loading Discount Schedule", discountPanel_), 0, Qt::AlignHCenter);
    discountBar_ = new QProgressBar(discountPanel_);
    discountBar_->setRange(0, 100);
    dl->addWidget(discountBar_);
    discountPanel_->resize(280, 70);
    discountPanel_->hide();
    TLOMNodeData* catalog = dm_.DAVNodeData1;
    // These callbacks capture this window while the catalog belongs to the data module, so the
    // destructor clears them.
    catalog->OnDiscountChangeStart = [this](TObject*) { DiscountStart(); };
    catalog->OnDiscountChangeStatus = [this](int p) { DiscountStatus(p); };
    catalog->OnDiscountChangeEnd = [this](TObject*) { DiscountEnd(); };

    stateClient_ = std::make_unique<TOTStateClient>();
    stateClient_->SetController(dm_.OTStateController1);
    // Currency and discount changes both reprice the lists; a part-type change renames their part
    // numbers.
    stateClient_->OnCurrencyChange = [this](TObject*, int) { CatalogPricesChanged(); };
    stateClient_->OnDiscountChange = [this](TObject*) { CatalogPricesChanged(); };
    stateClient_->OnPartRefChange = [this](TObject*) { PartRefChanged(); };

    connect(ws_.get(), &TQuoteWorkspace::quoteChanged, this, [this] { RefreshContact(); });
    connect(ws_.get(), &TQuoteWorkspace::currencyChanged, this, [this](int c) { CurrencyChanged(TCurrencyType(c)); });
    // A hidden preview is not rebuilt; entering the preview view regenerates it.
    connect(ws_.get(), &TQuoteWorkspace::previewChanged, this, [this] {
        if (View() == vPreview) RegenerateReport();
    });
    connect(ws_.get(), &TQuoteWorkspace::activeControlChanged, this, [this] { UpdateCommands(); });
    connect(ws_.get(), &TQuoteWorkspace::quoteOpened, this, [this] { SelectView(vQuotation); });

    // Settings are restored before the first view is chosen, so the contact box and column widths
    // are already set when the window appears.
    RestoreSettings();
    SelectView(vParts);
    partTabs_->setCurrentIndex(0);
    // Without the hook specWindow_ stays null, and the specification commands stay disabled.
    if (MainWindowHooks().CreateSpecificationWindow) specWindow_ = MainWindowHooks().CreateSpecificationWindow(*this);
    ws_->WindowCreated();
    RefreshContact();
    UpdateCommands();
    partEdit_->setFocus();
}

// Teardown runs in dependency order. Everything that holds pointers into the window or its members
// is detached before those members go, and the workspace goes last.
TfrmOrtello::~TfrmOrtello() {
    TLOMNodeData* catalog = dm_.DAVNodeData1;
    catalog->OnDiscountChangeStart = nullptr;
    catalog->OnDiscountChangeStatus = nullptr;
    catalog->OnDiscountChangeEnd = nullptr;
    stateClient_.reset();
    // The controller holds a raw pointer to the substitution object, so it is cleared before that
    // object is destroyed.
    ws_->Controller().SetExternalTools(nullptr);
    substitution_.reset();
    // The tools object outlives this line, so it is unhooked from the menu port.
    tools_->SetToolMenu(nullptr);
    specServer_.reset();
    // The pickers let go of the controller before it goes.
    for (TQORPropertyEdit* e : {termsPicker_, quoteSchedulePicker_, quoteCurrencyPicker_, quotePartTypePicker_})
        if (e) e->AttachedProperty().SetComponent(nullptr);
    ws_.reset();
}

// Parented to the window so Command() can find it by object name. A null or empty hint leaves
// tooltip and status tip unset.
QAction* TfrmOrtello::NewAction(const char* name, const char* caption, const char* hint) {
    auto* a = new QAction(QString::fromUtf8(caption), this);
    a->setObjectName(QString::fromLatin1(name));
    if (hint && *hint) {
        a->setToolTip(QString::fromUtf8(hint));
        a->setStatusTip(QString::fromUtf8(hint));
    }
    return a;
}

// Returns null for an unknown name. Callers dereference the result at once, so a renamed action
// must be renamed at every call.
QAction* TfrmOrtello::Command(const QString& objectName) const { return findChild<QAction*>(objectName); }

QMenu* TfrmOrtello::MenuNamed(const QString& objectName) const { return findChild<QMenu*>(objectName); }

QWidget* TfrmOrtello::ContactBox() const { return contactBox_; }

// Gives the workspace's actions names, shortcuts and icons, connects follow-up refreshes to them,
// and creates the window's own commands.
void TfrmOrtello::BuildCommands() {
    const auto& c = ws_->Commands();
    struct Named {
        QAction* Action;
        const char* Name;
        QKeySequence Keys;
        const char* Icon;
        QStyle::StandardPixmap Fallback;
    };
    const Named named[] = {
        {c.NewQuote, "mnuNew", QKeySequence::New, "document-new", QStyle::SP_FileIcon},
        {c.OpenQuote, "mnuOpen", QKeySequence::Open, "document-open", QStyle::SP_DialogOpenButton},
        {c.SaveQuote, "mnuSave", QKeySequence::Save, "document-save", QStyle::SP_DialogSaveButton},
        {c.SaveQuoteAs, "mnuSaveAs", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), "document-save-as",
         QStyle::SP_DialogSaveButton},
        {c.CloseQuote, "mnuClose", QKeySequence(Qt::CTRL | Qt::Key_W), "document-close", QStyle::SP_DialogCloseButton},
        {c.CloseAll, "mnuCloseAll", {}, "", QStyle::SP_DialogCloseButton},
        {c.ImportContacts, "mnuImportContacts", {}, "", QStyle::SP_FileIcon},
        {c.ImportQuotation, "mnuImportQuotation", {}, "", QStyle::SP_FileIcon},
        {c.Undo, "mnuUndo", QKeySequence(Qt::CTRL | Qt::Key_Z), "edit-undo", QStyle::SP_ArrowBack},
        {c.Redo, "mnuRedo", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), "edit-redo", QStyle::SP_ArrowForward},
        {c.Cut, "mnuCut", QKeySequence(Qt::CTRL | Qt::Key_X), "edit-cut", QStyle::SP_DialogDiscardButton},
        {c.Copy, "mnuCopy", QKeySequence(Qt::CTRL | Qt::Key_C), "edit-copy", QStyle::SP_FileDialogNewFolder},
        {c.Paste, "mnuPaste", QKeySequence(Qt::CTRL | Qt::Key_V), "edit-paste", QStyle::SP_DialogApplyButton},
        {c.Delete, "mnuDelete", QKeySequence(Qt::Key_Delete), "edit-delete", QStyle::SP_TrashIcon},
        {c.SelectAll, "mnuSelectAll", QKeySequence(Qt::CTRL | Qt::Key_A), "edit-select-all", QStyle::SP_FileDialogListView},
    };
    for (const Named& n : named) {
        // Reparenting puts the workspace actions under the window, so Command() finds them too.
        n.Action->setParent(this);
        n.Action->setObjectName(QString::fromLatin1(n.Name));
        if (!n.Keys.isEmpty()) n.Action->setShortcut(n.Keys);
        // An empty icon name leaves the action's current icon.
        if (*n.Icon) n.Action->setIcon(ThemeIcon(n.Icon, n.Fallback));
    }
    // Replaces the single shortcut set in the loop, so both Ctrl+Shift+Z and Ctrl+Y redo.
    c.Redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    // The same five edit items serve the Edit menu and every pop-up, so their
    // states always agree wherever they are shown.
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    editItems_ = {c.Cut, c.Copy, c.Paste, c.Delete, separator, c.SelectAll};
    // The workspace re-enables undo after each command; the view rule is applied after it.
    for (QAction* a : {c.NewQuote, c.OpenQuote, c.CloseQuote, c.CloseAll, c.Undo, c.Redo, c.Cut, c.Copy, c.Paste,
                       c.Delete, c.SelectAll, c.ImportContacts, c.ImportQuotation})
        connect(a, &QAction::triggered, this, [this] { UpdateCommands(); });
    // A contact field step changes no entry, so the quotation-change event does not tell the box.
    for (QAction* a : {c.Undo, c.Redo}) connect(a, &QAction::triggered, this, [this] { RefreshContact(); });
    // Choosing a step from the drop-down undo or redo history changes the contact data and
    // commands just as the buttons do.
    for (QMenu* m : {static_cast<QMenu*>(ws_->UndoMenu()), static_cast<QMenu*>(ws_->RedoMenu())})
        connect(m, &QMenu::triggered, this, [this] {
            RefreshContact();
            UpdateCommands();
        });
    // Open goes through the window: the quotation view follows, the path is remembered.
    c.OpenQuote->disconnect(ws_.get());
    // Connected after the workspace's own handler was dropped, so Open runs only through
    // OpenQuote.
    connect(c.OpenQuote, &QAction::triggered, this, [this] { OpenQuote(); });
    c.ImportContacts->disconnect(ws_.get());
    connect(c.ImportContacts, &QAction::triggered, this, [this] {
        // The window's path prompt is used first, then the workspace's. With neither, or on
        // cancel, nothing is imported.
        const QString path = AskOpenPath ? AskOpenPath() : ws_->AskOpenPath ? ws_->AskOpenPath() : QString();
        if (path.isEmpty()) return;
        // The window title shows the imported file only when the import reports success.
        if (ws_->ImportContacts(path)) setWindowTitle(QString(kCaption) + " - " + path);
    });

    QAction* a = nullptr;
    a = NewAction("mnuSaveAll", "Sa&ve All", "Save All Open Quotes");
    connect(a, &QAction::triggered, this, [this] {
        // Every changed quotation is saved; one without a file asks for a name.
        TMultiQuoteController& ctl = ws_->Controller();
        const int was = ctl.ActiveQuote();
        // Grid edits are stored first so IsModified sees them.
        ctl.StoreGrid();
        for (int i = 0; i < ctl.QuoteCount(); ++i) {
            if (!ctl.Quote(i)->IsModified()) continue;
            ctl.SetActiveQuote(i);
            ws_->SaveQuote();
        }
        // The old active quotation comes back only if its index is still valid. A was of -1,
        // meaning none, is left as is.
        if (was >= 0 && was < ctl.QuoteCount()) ctl.SetActiveQuote(was);
        UpdateCommands();
    });
    a = NewAction("mnuQuickUpdate", "Quick Update...", "");
    connect(a, &QAction::triggered, this, [this] {
        // Does nothing while the hook is empty. UpdateCommands disables the item in that case.
        if (MainWindowHooks().RunQuickUpdate) MainWindowHooks().RunQuickUpdate(this);
    });
    a = NewAction("mnuNews", "View Latest News...", "");
    connect(a, &QAction::triggered, this, [this] {
        if (MainWindowHooks().ShowNews) MainWindowHooks().ShowNews(this);
    });
    a = NewAction("mnuExport", "&Export...", "Export Quotation ");
    connect(a, &QAction::triggered, this, [this] { ExportReport(); });
    a = NewAction("mnuPrint", "&Print", "Print Current Quote");
    a->setShortcut(QKeySequence::Print);
    a->setIcon(ThemeIcon("document-print", QStyle::SP_FileDialogDetailedView));
    connect(a, &QAction::triggered, this, [this] { PrintReport(); });
    // Always disabled; printer choice happens in the print dialog.
    NewAction("mnuPrinterSetup", "P&rinter Setup...", "Setup Printer ")->setEnabled(false);
    a = NewAction("mnuExit", "E&xit", "Exit Ortello");
    a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    a->setIcon(ThemeIcon("application-exit", QStyle::SP_DialogCloseButton));
    connect(a, &QAction::triggered, this, &QWidget::close);

    a = NewAction("mnuSetupOrtello", "&Ortello...", "Edit Salesman Information");
    connect(a, &QAction::triggered, this, [this] {
        if (MainWindowHooks().ShowSetupDialog) MainWindowHooks().ShowSetupDialog(this);
    });
    // Opens the discount editor on the given page with pages 0 and 1 available. The hider lets the
    // editor hide and show this window. The schedule picker is refreshed afterwards even on
    // failure, since schedules may have changed.
    auto editDiscounts = [this](int page) {
        // The window hides while the editor is open, as its caller.
        struct Hider : TVisibleControl {
            QWidget* w;
            void SetVisible(bool v) override { w->setVisible(v); }
        } hider;
        hider.w = this;
        TPageSet pages;
        pages.set(0);
        pages.set(1);
        try {
            dm_.DAVNodeData1->EditDiscounts(page, pages, &hider);
        } catch (const std::exception& e) {
            QMessageBox::warning(this, kCaption, QString::fromUtf8(e.what()));
        }
        schedulePicker_->Refresh();
    };
    a = NewAction("mnuCustomDiscounts", "&Custom Discounts...", "Invoke Custom Discount Editor");
    connect(a, &QAction::triggered, this, [editDiscounts] { editDiscounts(0); });
    a = NewAction("mnuTerms", "&Terms and Conditions...", "");
    connect(a, &QAction::triggered, this, [editDiscounts] { editDiscounts(1); });

    // The group makes the three view actions exclusive. Index i is also the page index and the
    // side-bar row, so the rows must stay in the order the pages are added.
    viewGroup_ = new QActionGroup(this);
    const char* const viewNames[][4] = {{"mnuParts", "P&arts", "View the Parts Explorer", "View Parts Explorer"},
                                        {"mnuQuotation", "&Quote Builder", "Edit Quotation Information",
                                         "Set Quote Quantities"},
                                        {"mnuPreview", "P&rint Preview", "Print Preview Quotation", "View Print Preview"}};
    const QStyle::StandardPixmap viewIcons[] = {QStyle::SP_DirIcon, QStyle::SP_FileDialogContentsView,
                                                QStyle::SP_FileDialogDetailedView};
    const char* const viewThemes[] = {"system-search", "x-office-spreadsheet", "document-print-preview"};
    for (int i = 0; i < 3; ++i) {
        a = NewAction(viewNames[i][0], viewNames[i][1], viewNames[i][2]);
        a->setCheckable(true);
        a->setIcon(ThemeIcon(viewThemes[i], viewIcons[i]));
        // Alt+1 to Alt+3 select the views in row order.
        a->setShortcut(QKeySequence(Qt::ALT | Qt::Key(Qt::Key_1 + i)));
        // A separate, shorter hint, used as tooltip by BuildToolBar's view buttons.
        a->setProperty("toolHint", QString::fromUtf8(viewNames[i][3]));
        viewGroup_->addAction(a);
        viewSelectors_.push_back(a);
        connect(a, &QAction::triggered, this, [this, i] { SelectView(i); });
    }
    auto* formats = new QActionGroup(this);
    a = NewAction("mnuVelmarFormat", "Velmar Quote Format", "");
    a->setCheckable(true);
    a->setChecked(true);
    formats->addAction(a);
    // Format 0 is checked at start, matching reportFormat_'s use of 0 as the first format.
    connect(a, &QAction::triggered, this, [this] { SetReportFormat(0); });
    a = NewAction("mnuCustomerFormat", "Customer Quote Format", "");
    a->setCheckable(true);
    formats->addAction(a);
    connect(a, &QAction::triggered, this, [this] { SetReportFormat(1); });
    auto* refs = new QActionGroup(this);
    a = NewAction("mnuVelmarPartNumbers", "Velmar Part Numbers", "View Velmar Part Numbers");
    a->setCheckable(true);
    refs->addAction(a);
    // The group checks the action at once. UpdateCommands then re-syncs both checks from the
    // catalog's actual part reference.
    connect(a, &QAction::triggered, this, [this] { dm_.DAVNodeData1->SetPartRef(prVelmar); });
    a = NewAction("mnuCustomerPartNumbers", "Customer Part Numbers", "");
    a->setCheckable(true);
    refs->addAction(a);
    connect(a, &QAction::triggered, this, [this] { dm_.DAVNodeData1->SetPartRef(prCustomer); });
    a = NewAction("mnuSpecification", "Specification Master", "View Component Specification");
    // Only checks the toggle; its toggled handler shows the window.
    connect(a, &QAction::triggered, this, [this] { showSpec_->setChecked(true); });
    a = NewAction("mnuObsolete", "Obsolete Parts", "View Obsolete");
    a->setIcon(ThemeIcon("dialog-information", QStyle::SP_MessageBoxInformation));
    connect(a, &QAction::triggered, this, [this] { ShowObsoleteParts(); });

    showSpec_ = NewAction("btnShowSpecification", "Show Specification", "Show Specification");
    showSpec_->setCheckable(true);
    showSpec_->setIcon(ThemeIcon("help-contents", QStyle::SP_FileDialogInfoView));
    // Without a specification window the toggle changes only its own checked state.
    connect(showSpec_, &QAction::toggled, this, [this](bool down) {
        if (!specWindow_) return;
        if (down) {
            specWindow_->show();
            specWindow_->raise();
            specWindow_->activateWindow();
        } else {
            specWindow_->hide();
        }
    });

    // Always disabled.
    NewAction("mnuHelpContents", "Ortello Help", "Invoke HTML Help")->setEnabled(false);
    a = NewAction("mnuAbout", "About...", "All About Ortello");
    a->setShortcut(QKeySequence(Qt::Key_F1));
    a->setIcon(ThemeIcon("help-about", QStyle::SP_MessageBoxQuestion));
    connect(a, &QAction::triggered, this, [this] {
        // Shown modally and destroyed when the dialog closes.
        TfrmAbout about(this);
        about.exec();
    });
}

// Fills the menu bar from the actions made in BuildCommands, so it must run after it.
void TfrmOrtello::BuildMenus() {
    const auto& c = ws_->Commands();
    QMenuBar* bar = menuBar();
    QMenu* file = bar->addMenu("&File");
    file->setObjectName("mnuFile");
    file->setToolTipsVisible(true);
    file->addActions({c.NewQuote, c.OpenQuote});
    // The workspace owns this menu and fills it with recently closed files.
    QMenu* reopen = ws_->ReopenMenu();
    reopen->setTitle("&Reopen");
    reopen->menuAction()->setStatusTip("Reopen Last Closed Files");
    file->addMenu(reopen);
    file->addActions({c.SaveQuote, c.SaveQuoteAs, Command("mnuSaveAll"), c.CloseQuote, c.CloseAll});
    file->addSeparator();
    file->addActions({Command("mnuQuickUpdate"), Command("mnuNews")});
    file->addSeparator();
    file->addAction(Command("mnuExport"));
    QMenu* import = file->addMenu("Import");
    import->setObjectName("mnuImport");
    import->addActions({c.ImportContacts, c.ImportQuotation});
    file->addSeparator();
    file->addActions({Command("mnuPrint"), Command("mnuPrinterSetup")});
    file->addSeparator();
    file->addAction(Command("mnuExit"));

    QMenu* edit = bar->addMenu("&Edit");
    edit->setObjectName("mnuEdit");
    edit->addActions({c.Undo, c.Redo});
    edit->addSeparator();
    // The Edit menu shares the pop-up menus' action objects, so one enable rule serves both.
    edit->addActions(QList<QAction*>(editItems_.begin(), editItems_.end()));

    QMenu* setup = bar->addMenu("&Setup");
    setup->setObjectName("mnuSetup");
    setup->addActions({Command("mnuSetupOrtello"), Command("mnuCustomDiscounts"), Command("mnuTerms")});

    QMenu* view = bar->addMenu("&View");
    view->setObjectName("mnuView");
    view->addActions(QList<QAction*>(viewSelectors_.begin(), viewSelectors_.end()));
    view->addSeparator();
    view->addActions({Command("mnuVelmarFormat"), Command("mnuCustomerFormat")});
    view->addSeparator();
    view->addActions({Command("mnuVelmarPartNumbers"), Command("mnuCustomerPartNumbers")});
    view->addSeparator();
    view->addActions({Command("mnuSpecification"), Command("mnuObsolete")});

    toolsMenu_ = bar->addMenu("&Tools");
    toolsMenu_->setObjectName("mnuTools");

    QMenu* help = bar->addMenu("&Help");
    help->setObjectName("mnuHelp");
    help->addActions({Command("mnuHelpContents"), Command("mnuAbout")});

    // Each menu's enable rules run as it opens.
    for (QMenu* m : {file, edit, setup, view, toolsMenu_, help})
        connect(m, &QMenu::aboutToShow, this, [this, m] {
            // Each menu refreshes enable states as it opens, not on a timer.
            UpdateCommands();
            if (m == toolsMenu_) {
                // In the Tools menu the "no tools" placeholder shows only when no other visible
                // item exists.
                tools_->UpdateMenuEnabled();
                bool any = false;
                for (QAction* a : toolsMenu_->actions()) any = any || (a->isVisible() && a->objectName() != "mnuNoTools");
                // The placeholder is added in BuildTools, which has run by the time any menu can
                // open.
                toolsMenu_->findChild<QAction*>("mnuNoTools")->setVisible(!any);
            }
        });
}

// Only the view actions, edit commands, specification toggle, obsolete-parts command, undo and
// redo appear on the toolbar, all shared with the menus.
void TfrmOrtello::BuildToolBar() {
    const auto& c = ws_->Commands();
    QToolBar* bar = addToolBar("Commands");
    bar->setObjectName("ToolBar");
    bar->setMovable(false);
    bar->setIconSize(QSize(20, 20));
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (QAction* v : viewSelectors_) {
        bar->addAction(v);
        // The tool buttons carry their own hints.
        if (QWidget* w = bar->widgetForAction(v)) w->setToolTip(v->property("toolHint").toString());
    }
    // Toolbar buttons are named so they can be found by object name like the actions.
    bar->widgetForAction(viewSelectors_[0])->setObjectName("btnPartsExplorer");
    bar->widgetForAction(viewSelectors_[1])->setObjectName("btnQuote");
    bar->widgetForAction(viewSelectors_[2])->setObjectName("btnPrintPreview");
    bar->addSeparator();
    bar->addActions({c.Cut, c.Copy, c.Paste, c.Delete});
    bar->addSeparator();
    bar->addAction(showSpec_);
    bar->addAction(Command("mnuObsolete"));
    if (QWidget* w = bar->widgetForAction(Command("mnuObsolete"))) w->setToolTip("Show Obsolete Parts");
    bar->addSeparator();
    for (QAction* a : {c.Undo, c.Redo}) {
        bar->addAction(a);
        // Split buttons put a drop-down arrow beside undo and redo while a click still runs the
        // action.
        if (auto* b = qobject_cast<QToolButton*>(bar->widgetForAction(a))) b->setPopupMode(QToolButton::MenuButtonPopup);
    }
}

// Sets up the Tools menu and the external tools. It must run after BuildMenus has made toolsMenu_.
void TfrmOrtello::BuildTools() {
    QAction* none = new QAction("(no planning programs installed)", toolsMenu_);
    none->setObjectName("mnuNoTools");
    none->setEnabled(false);
    toolsMenu_->addAction(none);
    toolsMenuPort_ = std::make_unique<TQtMenuPort>(toolsMenu_);
    // Two separate update files: one for imported results, one used by part substitution, so
    // neither overwrites the other's loaded data.
    updateFile_ = std::make_unique<TSPUPFile>();
    updateFile_->SetDAVData(dm_.DAVNodeData1);
    substitutionFile_ = std::make_unique<TSPUPFile>();
    substitutionFile_->SetDAVData(dm_.DAVNodeData1);
    tools_ = std::make_unique<TVelmarExternalTools>();
    TMainWindowToolHandlers handlers;
    // A planner working on the active quotation's document gets that document.
    handlers.FileName = [this](TExternalTool& tool, std::string& command) {
        // With no active quotation the command line is left unchanged.
        if (const TUndoRedoQuoteList* q = ws_->Controller().Active())
            AppendApplicationFile(tool, q->App(), q->AppFile(), command);
    };
    // The output file, if it exists, becomes the quotation tied to the planner's document through
    // ImportSitePriceUpdate.
    handlers.ToMatchingQuote = [this](TExternalTool& tool) {
        const std::string out = tool.OutputFile();
        if (!out.empty() && FileExists(out)) ImportSitePriceUpdate(QString::fromStdString(out));
    };
    // A missing output file is ignored. Load errors are shown, and commands are refreshed either
    // way.
    handlers.ToCurrentQuote = [this](TExternalTool& tool) {
        const std::string out = tool.OutputFile();
        if (out.empty() || !FileExists(out)) return;
        try {
            updateFile_->LoadFile(out);
            ws_->Controller().AddParts(updateFile_->QuoteList());
        } catch (const std::exception& e) {
            QMessageBox::warning(this, kCaption, QString::fromUtf8(e.what()));
        }
        UpdateCommands();
    };
    // Tools flagged for the quotation page are enabled only while that view is shown.
    handlers.QuotationPage = [this](TExternalTool&, bool& enable) { enable = View() == vQuotation; };
    ConfigureMainWindowTools(tools_->Tools(), handlers);
    tools_->SetToolMenu(toolsMenuPort_.get());
    try {
        // A failure to load the tool list becomes a status-bar hint, so the window still opens.
        tools_->Loaded();
    } catch (const std::exception& e) {
        ShowHint(QString::fromUtf8(e.what()));
    }
    // Parts whose availability code names a planner are planned by it.
    substitution_ = std::make_unique<TExternalToolSubstitution>(*tools_, *substitutionFile_);
    ws_->Controller().SetExternalTools(substitution_.get());
}

// Three labels: part number or page, price or zoom, and description. Only the third stretches,
// taking any spare width.
void TfrmOrtello::BuildStatusBar() {
    QStatusBar* s = statusBar();
    s->setObjectName("StatusBar1");
    const int widths[] = {100, 100, 50};
    for (int i = 0; i < 3; ++i) {
        panels_[i] = new QLabel(s);
        panels_[i]->setObjectName(QString("StatusPanel%1").arg(i));
        panels_[i]->setMinimumWidth(widths[i]);
        s->addWidget(panels_[i], i == 2 ? 1 : 0);
    }
}

// Texts in panel order.
QStringList TfrmOrtello::StatusPanels() const {
    QStringList out;
    for (QLabel* l : panels_) out << l->text();
    return out;
}

// Disappears after four seconds.
void TfrmOrtello::ShowHint(const QString& text) { statusBar()->showMessage(text, 4000); }

// Row numbers equal view numbers, so a row change selects that view. SelectView blocks the list's
// signals when it sets the row, which prevents a loop.
QWidget* TfrmOrtello::BuildSideBar() {
    auto* box = new QWidget;
    box->setObjectName("SideBar");
    auto* l = new QVBoxLayout(box);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    auto* section = Heading("Ortello", box);
    section->setAlignment(Qt::AlignCenter);
    l->addWidget(section);
    sideBar_ = new QListWidget(box);
    sideBar_->setObjectName("SideBarItems");
    sideBar_->setViewMode(QListView::IconMode);
    sideBar_->setFlow(QListView::TopToBottom);
    sideBar_->setMovement(QListView::Static);
    sideBar_->setIconSize(QSize(32, 32));
    sideBar_->setGridSize(QSize(96, 64));
    sideBar_->setWordWrap(true);
    sideBar_->setFrameShape(QFrame::NoFrame);
    sideBar_->setMinimumWidth(100);
    const char* const names[] = {"Parts Explorer", "Quotations", "Print Preview"};
    for (int i = 0; i < 3; ++i) {
        auto* item = new QListWidgetItem(viewSelectors_[i]->icon(), names[i], sideBar_);
        item->setToolTip(viewSelectors_[i]->statusTip());
        item->setTextAlignment(Qt::AlignHCenter);
    }
    connect(sideBar_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && row != View()) SelectView(row);
    });
    l->addWidget(sideBar_, 1);
    return box;
}

// ---------------------------------------------------------------- parts view

QWidget* TfrmOrtello::BuildPartsPage() {
    auto* page = new QWidget;
    page->setObjectName("Parts");
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(Heading(" Parts Explorer", page));
    layout = Body(layout);

    auto* pickers = new QHBoxLayout;
    pickers->setContentsMargins(0, 2, 0, 2);
    TLOMNodeData* catalog = dm_.DAVNodeData1;
    // Each picker edits a catalog property by name: currency, discount schedule and part
    // reference.
    currencyPicker_ = NewPicker(page, catalog, "CurrencyType", "Currency:", "edtCurrency");
    currencyPicker_->setFixedWidth(220);
    schedulePicker_ = NewPicker(page, catalog, "Schedule", "Discount Schedule:", "edtSchedule");
    schedulePicker_->setFixedWidth(330);
    partTypePicker_ = NewPicker(page, catalog, "PartRef", "Part Type:", "edtPartType");
    partTypePicker_->setFixedWidth(200);
    for (QWidget* w : {static_cast<QWidget*>(currencyPicker_), static_cast<QWidget*>(schedulePicker_),
                       static_cast<QWidget*>(partTypePicker_)})
        pickers->addWidget(w);
    pickers->addStretch();
    layout->addLayout(pickers);

    partTabs_ = new TXPageControl(page);
    partTabs_->setObjectName("PartsPageControl");
    layout->addWidget(partTabs_, 1);

    // Part-number search
    auto* numberTab = new QWidget;
    auto* nl = new QVBoxLayout(numberTab);
    auto* bar = new QHBoxLayout;
    auto* label = new QLabel("Part Number:", numberTab);
    bar->addWidget(label);
    partEdit_ = new TVRIXAlignEdit(numberTab);
    partEdit_->setObjectName("edtPartNumber");
    partEdit_->setToolTip("Enter Partial Part Number");
    partEdit_->setStatusTip("Enter Partial Part Number");
    partEdit_->setFixedWidth(200);
    label->setBuddy(partEdit_);
    bar->addWidget(partEdit_);
    addFromExplorer_ = SpeedButton("Add to Quote", "Add Selected Parts To Quotation", numberTab);
    addFromExplorer_->setObjectName("btnAddToQuote");
    addFromExplorer_->setEnabled(false);
    expandNode_ = SpeedButton("Expand Node", "Expand Seleced Node", numberTab);
    expandNode_->setObjectName("btnExpandNode");
    collapseNode_ = SpeedButton("Collapse Node", "Contract Selected Node", numberTab);
    collapseNode_->setObjectName("btnCollapseNode");
    expandNode_->setEnabled(false);
    collapseNode_->setEnabled(false);
    bar->addWidget(addFromExplorer_);
    bar->addWidget(expandNode_);
    bar->addWidget(collapseNode_);
    bar->addStretch();
    nl->addLayout(bar);
    // Vertical layout with three list columns and shared images. Specification markers come from
    // HasSpecification.
    explorer_ = new TLOMExplorer(numberTab);
    explorer_->setObjectName("DAVExplorer1");
    explorer_->SetLayout(lVertical);
    explorer_->SetImages(images_.get());
    explorer_->SetListColumns({{"Part Number", 130}, {"Description", 420}, {"Price in", 120}});
    explorer_->SetAutoSizeListView(true);
    explorer_->SetHasSpecification([this](const TLOMEntry& e) { return HasSpecification(e); });
    explorer_->SetDAVData(dm_.DAVNodeData1);
    explorer_->RefreshPrices();
    nl->addWidget(explorer_, 1);
    partTabs_->addTab(numberTab, "Part Number Search");
    ws_->AddCatalogList(explorer_->ListView());

    // Each keystroke runs a new part-number search.
    connect(partEdit_, &QLineEdit::textChanged, this, [this](const QString& t) { explorer_->PartNumberSearch(t); });
    connect(expandNode_, &QToolButton::clicked, this, [this] { explorer_->ExpandNode(); });
    connect(collapseNode_, &QToolButton::clicked, this, [this] { explorer_->CollapseNode(); });
    // Expand is enabled for a node with unexpanded children, collapse for an expanded one. The
    // tree pop-up items copy these states, once the pop-up exists.
    explorer_->OnNodeSelected = [this](bool children, bool expanded) {
        expandNode_->setEnabled(children && !expanded);
        collapseNode_->setEnabled(children && expanded);
        if (QAction* a = treePopup_ ? treePopup_->findChild<QAction*>("popExpandNode") : nullptr)
            a->setEnabled(expandNode_->isEnabled());
        if (QAction* a = treePopup_ ? treePopup_->findChild<QAction*>("popCollapseNode") : nullptr)
            a->setEnabled(collapseNode_->isEnabled());
    };
    // Focus is rechecked because the edit commands depend on which list has a selection.
    explorer_->OnPartSelectionChange = [this](bool has, int) {
        addFromExplorer_->setEnabled(has);
        ws_->Controller().RecheckFocus();
    };
    explorer_->OnPartSelected = [this](TLOMEntry* e) { SpecificationSelect(e); };
    explorer_->OnListDblClick = [this] {
        if (showSpec_->isEnabled()) showSpec_->setChecked(true);
    };

    // The "Add to Quote" drop-down under either button.
    addMenu_ = new QMenu(this);
    addMenu_->setObjectName("AddToQuoteMenu");
    // Both "Add to Quote" buttons share this menu. Its content is rebuilt on each opening from
    // collected_, which the clicked button fills first.
    connect(addMenu_, &QMenu::aboutToShow, this, [this] { FillAddMenu(addMenu_, false); });
    connect(addFromExplorer_, &QToolButton::clicked, this, [this] {
        CollectParts(false);
        // The menu opens just below the clicked button.
        addMenu_->popup(addFromExplorer_->mapToGlobal(QPoint(0, addFromExplorer_->height())));
    });

    // Pop-up menus of the list, the tree and the results.
    explorerPopup_ = new QMenu(this);
    explorerPopup_->setObjectName("ExplorerListPopup");
    // Collects the explorer's selection before filling, so the items act on the parts under the
    // pointer's selection.
    connect(explorerPopup_, &QMenu::aboutToShow, this, [this] {
        CollectParts(false);
        FillAddMenu(explorerPopup_, true);
    });
    explorer_->SetPopUpList(explorerPopup_);
    treePopup_ = new QMenu(this);
    treePopup_->setObjectName("ExplorerTreePopup");
    // Always disabled.
    treePopup_->addAction("Collapse Tree")->setEnabled(false);
    treePopup_->addSeparator();
    QAction* a = treePopup_->addAction("Expand Node", this, [this] { explorer_->ExpandNode(); });
    a->setObjectName("popExpandNode");
    a->setStatusTip("Expand Seleced Node");
    a = treePopup_->addAction("Collapse Node", this, [this] { explorer_->CollapseNode(); });
    a->setObjectName("popCollapseNode");
    a->setStatusTip("Contract Selected Node");
    explorer_->SetPopUpTree(treePopup_);

    // Keyword search
    auto* searchTab = new QWidget;
    auto* sl = new QVBoxLayout(searchTab);
    auto* grid = new QGridLayout;
    descriptionBox_ = new TAlignComboBox(searchTab);
    descriptionBox_->setObjectName("cbDescription");
    partNumberBox_ = new TAlignComboBox(searchTab);
    partNumberBox_->setObjectName("cbPartNumber");
    // Each box keeps its last eight entries in an INI file, in the "History" section under its own
    // key.
    for (auto [box, key] : {std::pair{descriptionBox_, "Description"}, std::pair{partNumberBox_, "PartNumbers"}}) {
        box->History().SetStorageType(stIniFile);
        box->History().SetIniFilePath("data\\");
        box->History().SetIniFileName("VRIX.INI");
        box->History().SetIniSection("History");
        box->History().SetKey(key);
        box->SetHistoryDepth(8);
        box->LoadHistory();
        box->setMinimumWidth(280);
    }
    auto* dl = new QLabel("Description: ", searchTab);
    dl->setBuddy(descriptionBox_);
    auto* pl = new QLabel("Part Number: ", searchTab);
    pl->setBuddy(partNumberBox_);
    grid->addWidget(dl, 0, 0);
    grid->addWidget(descriptionBox_, 0, 1);
    grid->addWidget(pl, 1, 0);
    grid->addWidget(partNumberBox_, 1, 1);
    addFromResults_ = SpeedButton("Add to Quote", "Add Selected Parts To Quotation", searchTab);
    addFromResults_->setObjectName("btnAddResultsToQuote");
    addFromResults_->setEnabled(false);
    addToSearch_ = new QPushButton("Add to Search", searchTab);
    addToSearch_->setObjectName("btnAddToSearch");
    newSearch_ = new QPushButton("New Search", searchTab);
    newSearch_->setObjectName("btnNewSearch");
    // Enter in either box runs OnEnterKey, which adds to the results instead of starting a new
    // search.
    newSearch_->setDefault(false);
    caseSensitive_ = new TAlignCheckBox("Case Sensitive", searchTab);
    caseSensitive_->setObjectName("cbCaseSensitive");
    grid->addWidget(newSearch_, 0, 2);
    grid->addWidget(addToSearch_, 1, 2);
    grid->addWidget(caseSensitive_, 0, 3);
    grid->addWidget(addFromResults_, 1, 3);
    searchProgress_ = new QProgressBar(searchTab);
    searchProgress_->setMaximumWidth(160);
    searchProgress_->setTextVisible(false);
    // Shown only while a search runs.
    searchProgress_->hide();
    grid->addWidget(searchProgress_, 0, 4);
    grid->setColumnStretch(5, 1);
    sl->addLayout(grid);
    results_ = new TVelmarListView(searchTab);
    results_->setObjectName("ListViewSearchResults");
    results_->SetColumns({{"Part Number", 100}, {"Description", 300}, {"Price in", 130}});
    results_->SetAutoSizeColumns(true);
    results_->SetUpdatePriceColumn(true);
    results_->SetImages(images_.get());
    results_->PartModel()->SetHasSpecification([this](const TLOMEntry& e) { return HasSpecification(e); });
    results_->SetDAVNodeData(dm_.DAVNodeData1);
    results_->RefreshPrices();
    sl->addWidget(results_, 1);
    partTabs_->addTab(searchTab, "Keyword Search");
    ws_->AddCatalogList(results_);

    results_->OnSearchProgress = [this](int p) { searchProgress_->setValue(p); };
    // Reverses what RunSearch disabled and reports the count; for example, 12 hits show "12
    // part(s) listed".
    results_->OnSearchDone = [this](int listed) {
        addToSearch_->setEnabled(true);
        newSearch_->setEnabled(true);
        searchProgress_->hide();
        addFromResults_->setEnabled(results_->SelectedCount() > 0);
        ShowHint(QString("%1 part(s) listed").arg(listed));
        ws_->Controller().RecheckFocus();
    };
    connect(addToSearch_, &QPushButton::clicked, this, [this] { RunSearch(false); });
    connect(newSearch_, &QPushButton::clicked, this, [this] { RunSearch(true); });
    descriptionBox_->OnEnterKey = [this] { RunSearch(false); };
    partNumberBox_->OnEnterKey = [this] { RunSearch(false); };
    connect(results_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        addFromResults_->setEnabled(results_->SelectedCount() > 0);
        ws_->Controller().RecheckFocus();
    });
    // Removing rows can drop the selection without a selection signal, so the add button is
    // rechecked here.
    connect(results_->model(), &QAbstractItemModel::rowsRemoved, this,
            [this] { addFromResults_->setEnabled(results_->SelectedCount() > 0); });
    // Both a click and keyboard movement of the current row update the status panels and the
    // specification.
    connect(results_, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& i) { ShowResult(results_->Entry(i.row())); });
    connect(results_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& i) { ShowResult(i.isValid() ? results_->Entry(i.row()) : nullptr); });
    connect(results_, &QAbstractItemView::doubleClicked, this, [this] {
        if (showSpec_->isEnabled()) showSpec_->setChecked(true);
    });
    connect(addFromResults_, &QToolButton::clicked, this, [this] {
        CollectParts(true);
        addMenu_->popup(addFromResults_->mapToGlobal(QPoint(0, addFromResults_->height())));
    });
    resultsPopup_ = new QMenu(this);
    resultsPopup_->setObjectName("SearchResultsPopup");
    connect(resultsPopup_, &QMenu::aboutToShow, this, [this] {
        CollectParts(true);
        FillAddMenu(resultsPopup_, true);
    });
    // The results view builds its pop-up on request, rather than through the explorer's pop-up
    // setters.
    results_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(results_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { resultsPopup_->popup(results_->viewport()->mapToGlobal(at)); });
    return page;
}

// Runs a keyword search with the two boxes' texts. true replaces the results and false adds to
// them.
void TfrmOrtello::RunSearch(bool replace) {
    // A search asked for while one runs is ignored.
    if (!addToSearch_->isEnabled()) return;
    // The texts go into history before the search starts, even if it then fails to start.
    descriptionBox_->AddToHistory(descriptionBox_->currentText());
    partNumberBox_->AddToHistory(partNumberBox_->currentText());
    results_->SetSearchValue(caseSensitive_->isChecked() ? kMatchCaseSensitive : kMatchIgnoreCase);
    // The disabled buttons mark a running search, which the early return above checks.
    addToSearch_->setEnabled(false);
    newSearch_->setEnabled(false);
    searchProgress_->setValue(0);
    searchProgress_->show();
    // A search that did not start restores the controls at once. Otherwise OnSearchDone restores
    // them.
    if (!results_->KeywordSearch(partNumberBox_->currentText(), descriptionBox_->currentText(), replace)) {
        addToSearch_->setEnabled(true);
        newSearch_->setEnabled(true);
        searchProgress_->hide();
    }
}

// Null is ignored and the panels keep their last text.
void TfrmOrtello::ShowResult(TLOMEntry* entry) {
    if (!entry) return;
    panels_[0]->setText(Utf8(entry->GetPartNumber()));
    panels_[1]->setText(Utf8(PriceText(*entry)));
    panels_[2]->setText(Utf8(entry->Desc()));
    SpecificationSelect(entry);
}

bool TfrmOrtello::HasSpecification(const TLOMEntry& entry) const {
    // A part counts as having a specification when the masters know it or its graphic file
    // resolves to a path.
    return (dm_.SpecMasters1 && dm_.SpecMasters1->HasSpec(entry)) || !ResolveGraphicFile(entry.GraphicFile()).empty();
}

// Records the entry even when null. Server errors become a hint, and the specification commands
// are enabled only when a specification window exists and the entry has a specification.
void TfrmOrtello::SpecificationSelect(TLOMEntry* entry) {
    selectedEntry_ = entry;
    if (entry) {
        try {
            specServer_->SelectPart(entry);
        } catch (const std::exception& e) {
            ShowHint(QString::fromUtf8(e.what()));
        }
    }
    const bool has = entry && HasSpecification(*entry);
    showSpec_->setEnabled(specWindow_ && has);
    Command("mnuSpecification")->setEnabled(specWindow_ && has);
}

void TfrmOrtello::CollectParts(bool fromResults) {
    // Replaces the previous collection; the add menus act on this snapshot.
    collected_ = fromResults ? results_->SelectedEntries() : explorer_->SelectedParts();
}

// Candidate names are the collected parts' product-category texts plus the groups already in the
// grid's quotation. The namespace-qualified call reaches the free function, not this member.
QStringList TfrmOrtello::GroupChoices() const {
    std::vector<std::string> names;
    for (const TLOMEntry* e : collected_) names.emplace_back(e->ProdCatText());
    if (const TLOMQuoteList* q = ws_->Controller().GridQuote())
        for (int i = 0; i < q->Count(); ++i) names.push_back(q->Entry(i)->Group());
    QStringList out;
    for (const std::string& g : ortello::GroupChoices(names)) out << Utf8(g);
    return out;
}

void TfrmOrtello::AddCollectedToGroup(const QString& group) {
    TQorPersistList list(false);
    for (TLOMEntry* e : collected_) list.Add(e);
    try {
        // Errors are shown and commands refreshed either way.
        ws_->Controller().AddPartsToGroup(list, group.toStdString(), true);
    } catch (const std::exception& e) {
        QMessageBox::warning(this, kCaption, QString::fromUtf8(e.what()));
    }
    UpdateCommands();
}

// Rebuilds the menu on each opening. The group submenu is disabled when there are no groups or no
// collected parts. The pop-up form hides the group items, adds per-quotation targets, a
// specification item and the shared edit items.
void TfrmOrtello::FillAddMenu(QMenu* menu, bool withQuotes) {
    menu->clear();
    const QStringList groups = GroupChoices();
    QMenu* groupMenu = menu->addMenu("Add To Group");
    groupMenu->setObjectName("mnuAddToGroup");
    groupMenu->menuAction()->setStatusTip("Add Selected Items To Quotation");
    for (const QString& g : groups)
        groupMenu->addAction(g, this, [this, g] { AddCollectedToGroup(g); });
    groupMenu->setEnabled(!groups.isEmpty() && !collected_.empty());
    if (withQuotes) {
        // The explorer and result pop-ups: the group items are kept but hidden.
        groupMenu->menuAction()->setVisible(false);
        QMenu* quotes = menu->addMenu("Add To Quote");
        quotes->setObjectName("mnuAddToQuote");
        FillQuoteMenu(quotes);
    }
    QAction* custom = menu->addAction("Add To Custom Group...", this, [this] {
        // A cancelled or empty name adds nothing.
        const QString g = AskText("New Group Entry", "Group Name");
        if (!g.isEmpty()) AddCollectedToGroup(g);
    });
    custom->setObjectName("mnuAddToCustomGroup");
    custom->setStatusTip("Add Parts to Groups You Specify");
    custom->setEnabled(!collected_.empty());
    if (withQuotes) {
        custom->setVisible(false);
        QAction* spec = menu->addAction("View Specification", this, [this] { showSpec_->setChecked(true); });
        spec->setStatusTip("View Specification Master");
        spec->setEnabled(showSpec_->isEnabled());
        // Edit states are updated before the shared edit items are shown.
        ws_->UpdateEditActions();
        menu->addSeparator();
        menu->addActions(QList<QAction*>(editItems_.begin(), editItems_.end()));
    }
}

// Adds one item per open quotation with a non-blank tab caption. Each item captures the
// quotation's index, and the submenu is disabled when it is empty or nothing is collected.
void TfrmOrtello::FillQuoteMenu(QMenu* menu) {
    TMultiQuoteController& c = ws_->Controller();
    for (int i = 0; i < c.QuoteCount(); ++i) {
        const std::string name = TMultiQuoteController::TabCaption(c.Quote(i)->FileName());
        if (Trim(name).empty()) continue;
        menu->addAction(Utf8(name), this, [this, i] {
            TQorPersistList list(false);
            for (TLOMEntry* e : collected_) list.Add(e);
            try {
                ws_->Controller().AddCatalogParts(list, i, true);
            } catch (const std::exception& e) {
                QMessageBox::warning(this, kCaption, QString::fromUtf8(e.what()));
            }
            UpdateCommands();
        });
    }
    menu->setEnabled(!menu->isEmpty() && !collected_.empty());
}

// ---------------------------------------------------------------- quotation view

QWidget* TfrmOrtello::BuildQuotationPage() {
    // The quotation page hosts the workspace's tab bar and grid, which are reparented here, plus
    // the button row, contact box and expired notice.
    auto* page = new QWidget;
    page->setObjectName("Quotation");
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(Heading(" Quotations", page));
    layout = Body(layout);
    const auto& c = ws_->Commands();

    TQuoteTabBar* tabs = ws_->QuoteTabs();
    tabs->setParent(page);
    tabs->setExpanding(false);
    tabs->setDocumentMode(true);
    auto* tabsPopup = new QMenu(this);
    tabsPopup->setObjectName("QuoteTabsPopup");
    tabsPopup->addActions({c.NewQuote, c.OpenQuote});
    // "Close Page" runs the CloseQuote action itself.
    tabsPopup->addAction("Close Page", c.CloseQuote, &QAction::trigger);
    tabs->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tabs, &QWidget::customContextMenuRequested, this,
            [tabs, tabsPopup](const QPoint& at) { tabsPopup->popup(tabs->mapToGlobal(at)); });
    layout->addWidget(tabs);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(0, 0, 0, 0);
    showContact_ = SpeedButton("Show Contact", "Show Contact Information for this Quotation", page);
    showContact_->setObjectName("btnShowContact");
    showContact_->setCheckable(true);
    // Hidden but still connected.
    auto* apply = SpeedButton("Apply Active Discount", "", page);
    apply->setObjectName("btnApplyDiscount");
    apply->hide();
    auto* clearQuote = SpeedButton("Clear Quotation", "Clear The Quotation", page);
    clearQuote->setObjectName("btnClearQuotation");
    auto* clearContact = SpeedButton("Clear Contact", "Clear the Contact Information", page);
    clearContact->setObjectName("btnClearContact");
    for (QWidget* w : {static_cast<QWidget*>(showContact_), static_cast<QWidget*>(apply),
                       static_cast<QWidget*>(clearQuote), static_cast<QWidget*>(clearContact)})
        bar->addWidget(w);
    bar->addStretch();
    layout->addLayout(bar);
    // Runs a controller call, shows any error and always refreshes the commands afterwards.
    auto guarded = [this](auto f) {
        try {
            f();
        } catch (const std::exception& e) {
            QMessageBox::warning(this, kCaption, QString::fromUtf8(e.what()));
        }
        UpdateCommands();
    };
    // The toggle shows or hides the contact box through ShowContact.
    connect(showContact_, &QToolButton::toggled, this, [this](bool on) { ShowContact(on); });
    connect(apply, &QToolButton::clicked, this, [this, guarded] { guarded([this] { ws_->Controller().ApplyDiscounts(); }); });
    connect(clearQuote, &QToolButton::clicked, this, [this, guarded] { guarded([this] { ws_->Controller().ClearQuote(); }); });
    connect(clearContact, &QToolButton::clicked, this,
            [this, guarded] { guarded([this] { ws_->Controller().ClearContacts(); }); });

    BuildContactBox(page);
    layout->addWidget(contactBox_);

    TQuoteGridView* grid = ws_->Grid();
    grid->setParent(page);
    grid->setObjectName("dxDBGrid1");
    gridPopup_ = new QMenu(this);
    gridPopup_->setObjectName("GridPopup");
    // The grid pop-up is rebuilt on each opening, with the edit states updated first.
    connect(gridPopup_, &QMenu::aboutToShow, this, [this] {
        const auto& c = ws_->Commands();
        gridPopup_->clear();
        gridPopup_->addActions({c.NewQuote, c.OpenQuote});
        gridPopup_->addAction("Close Page", c.CloseQuote, &QAction::trigger);
        gridPopup_->addSeparator();
        ws_->UpdateEditActions();
        gridPopup_->addActions(QList<QAction*>(editItems_.begin(), editItems_.end()));
    });
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid, &QWidget::customContextMenuRequested, this,
            [this, grid](const QPoint& at) { gridPopup_->popup(grid->viewport()->mapToGlobal(at)); });
    layout->addWidget(grid, 1);
    expiredNotice_ = new QLabel(kExpiredNotice, page);
    expiredNotice_->setObjectName("lblExpired");
    expiredNotice_->setContentsMargins(5, 0, 0, 2);
    QPalette p = expiredNotice_->palette();
    p.setColor(QPalette::WindowText, Qt::red);
    expiredNotice_->setPalette(p);
    // RefreshContact shows it when the schedule has expired.
    expiredNotice_->hide();
    layout->addWidget(expiredNotice_);
    return page;
}

// Builds the contact box from kContactFields. Pickers are bound to controller properties, the date
// uses a calendar edit, and every other field is a line edit that commits on editingFinished. Each
// field records its dataset name, gets the window as event filter for Enter, and joins the tab
// order in table order.
void TfrmOrtello::BuildContactBox(QWidget* parent) {
    contactBox_ = new TVelmarGroupBox(" Contact Information ", parent);
    contactBox_->setObjectName("ContactBox");
    auto* grid = new QGridLayout(contactBox_);
    grid->setContentsMargins(10, 6, 10, 8);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    // The pickers edit properties of the quotation controller, not the catalog.
    TMultiQuoteController* ctl = &ws_->Controller();
    const int rows = 6;
    int n = 0;
    for (const TContactField& f : kContactFields) {
        QWidget* field = nullptr;
        const QString name = QString::fromLatin1(f.Name);
        if (name == "edtTermsGroup") {
            field = termsPicker_ = NewPicker(contactBox_, ctl, "TermsGroup", {}, f.Name);
        } else if (name == "edtDiscountSchedule") {
            field = quoteSchedulePicker_ = NewPicker(contactBox_, ctl, "DiscountSchedule", {}, f.Name);
            // Shown, not chosen here: the quotation's schedule follows the catalog's.
            quoteSchedulePicker_->setEnabled(false);
        } else if (name == "edtCurrencyType") {
            field = quoteCurrencyPicker_ = NewPicker(contactBox_, ctl, "CurrencyType", {}, f.Name);
        } else if (name == "edtPartRef") {
            field = quotePartTypePicker_ = NewPicker(contactBox_, ctl, "PartRef", {}, f.Name);
        } else if (name == "edtValidDate") {
            validUntil_ = new QDateEdit(contactBox_);
            validUntil_->setCalendarPopup(true);
            validUntil_->setDisplayFormat("M/d/yyyy");
            connect(validUntil_, &QDateEdit::editingFinished, this, [this] { ContactEdited(validUntil_); });
            field = validUntil_;
        } else {
            auto* edit = new QLineEdit(contactBox_);
            connect(edit, &QLineEdit::editingFinished, this, [this, edit] { ContactEdited(edit); });
            field = edit;
        }
        field->setObjectName(name);
        field->setProperty("contactField", QString::fromLatin1(f.Field));
        field->setMinimumWidth(150);
        // The filter lets Enter commit a field and move to the next one.
        field->installEventFilter(this);
        auto* label = new QLabel(QString::fromUtf8(f.Caption), contactBox_);
        label->setBuddy(field);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Example: the seventeenth field, n = 16, lands in column 2, row 4, taking grid columns 4
        // and 5.
        const int col = n / rows, row = n % rows;
        grid->addWidget(label, row, col * 2);
        grid->addWidget(field, row, col * 2 + 1);
        grid->setColumnStretch(col * 2 + 1, 1);
        contactFields_.push_back(field);
        ++n;
    }
    for (size_t i = 1; i < contactFields_.size(); ++i) QWidget::setTabOrder(contactFields_[i - 1], contactFields_[i]);
    // Stays hidden until ShowContact, which RestoreSettings calls from the saved setting.
    contactBox_->setVisible(false);
}

// The contact dataset is opened before first use. Checking the button fires toggled, which
// re-enters here; the check then matches and the recursion stops.
void TfrmOrtello::ShowContact(bool shown) {
    if (shown && dm_.ContactDataset && !dm_.ContactDataset->Active()) dm_.ContactDataset->Open();
    contactBox_->setVisible(shown);
    if (showContact_->isChecked() != shown) showContact_->setChecked(shown);
    if (shown) RefreshContact();
}

// Copies the grid quotation's contact data into the fields. Without a quotation the fields are
// cleared and disabled. fillingContact_ is raised during the copy so ContactEdited ignores any
// signals the copy causes.
void TfrmOrtello::RefreshContact() {
    const TLOMQuoteList* q = ws_->Controller().GridQuote();
    fillingContact_ = true;
    for (QWidget* w : contactFields_) {
        const QString field = w->property("contactField").toString();
        // Only plain line edits with a dataset field are filled here. The pickers are excluded and
        // refresh themselves below.
        if (auto* edit = qobject_cast<QLineEdit*>(w); edit && !field.isEmpty() && !qobject_cast<TQORPropertyEdit*>(w)) {
            QString text;
            if (q) {
                const TContactInformation& c = *q->ContactInfo();
                // Zero freight shows blank; otherwise it shows two decimals, so 12.5 becomes
                // "12.50".
                if (field == "FreightCharges")
                    text = c.FreightCharges() == 0 ? QString() : QString::number(c.FreightCharges(), 'f', 2);
                else if (const int index = ContactTextIndex(field.toStdString()); index >= 0)
                    text = Utf8(c.Text(static_cast<TContactInformation::TField>(index)));
            }
            // Text is set only when it differs, so an unchanged field keeps its cursor.
            if (edit->text() != text) edit->setText(text);
            edit->setEnabled(q != nullptr);
        }
    }
    if (q) {
        int y = 0, m = 0, d = 0;
        DecodeDate(q->ContactInfo()->ValidDate(), y, m, d);
        validUntil_->setDate(QDate(y, m, d));
    }
    validUntil_->setEnabled(q != nullptr);
    // All four pickers are made in BuildContactBox, so none is null here.
    for (TQORPropertyEdit* e : {termsPicker_, quoteSchedulePicker_, quoteCurrencyPicker_, quotePartTypePicker_})
        e->Refresh();
    fillingContact_ = false;
    // The expired-schedule notice under the grid.
    bool expired = false;
    // A schedule named "Default" in any case, or an empty one, never expires. Otherwise it has
    // expired only when an expiration date is set and now is past it.
    if (q && !SameText(q->DiscountSchedule(), "Default") && !q->DiscountSchedule().empty())
        expired = q->ScheduleExpiration() > 0 && Now() > q->ScheduleExpiration();  // no date known: not expired
    expiredNotice_->setVisible(expired);
}

void TfrmOrtello::ContactEdited(QWidget* field) {
    // A refusal's message box takes the focus, which finishes the edit once more.
    if (fillingContact_ || !ws_->Controller().GridQuote()) return;
    // Blocks the field's own signals while the controller runs.
    const QSignalBlocker quiet(field);
    fillingContact_ = true;
    // Clears the flag on every return path below, including the early ones.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{fillingContact_};
    const std::string name = field->property("contactField").toString().toStdString();
    const TContactInformation& c = *ws_->Controller().GridQuote()->ContactInfo();
    std::string text;
    std::string now;
    if (field == validUntil_) {
        const QDate d = validUntil_->date();
        TDateTime value = EncodeDate(d.year(), d.month(), d.day());
        int y = 0, m = 0, dd = 0;
        DecodeDate(c.ValidDate(), y, m, dd);
        // An unchanged date returns without a controller call.
        if (QDate(y, m, dd) == d) return;
        text = DateToStr(value);
    } else {
        text = static_cast<QLineEdit*>(field)->text().toStdString();
        if (name == "FreightCharges") {
            // Blank freight means zero, so clearing a zero field changes nothing.
            if (Trim(text).empty()) text = "0";
            bool same = false;
            try {
                // Unparsable text counts as different and goes to the controller, which may refuse
                // it.
                same = StrToFloat(text) == c.FreightCharges();
            } catch (const std::exception&) {
            }
            if (same) return;
        } else {
            const int index = ContactTextIndex(name);
            // Unchanged text returns, so the second editingFinished after Enter or a lost focus
            // does nothing.
            if (index >= 0 && c.Text(static_cast<TContactInformation::TField>(index)) == text) return;
        }
    }
    try {
        // The controller takes the field by dataset name and text, so dates go through as date
        // text.
        ws_->Controller().SetContactFieldText(name, text);
    } catch (const std::exception& e) {
        QMessageBox::warning(this, kCaption, QString::fromUtf8(e.what()));
        // After a refusal the stored values are written back into the fields.
        fillingContact_ = false;
        RefreshContact();
    }
    UpdateCommands();
}

// Only the quotation's currency and schedule pickers follow a quotation currency change.
void TfrmOrtello::CurrencyChanged(TCurrencyType) {
    for (TQORPropertyEdit* e : {quoteCurrencyPicker_, quoteSchedulePicker_})
        if (e) e->Refresh();
}

// ---------------------------------------------------------------- preview view

QWidget* TfrmOrtello::BuildPreviewPage() {
    // The preview page shows a tab bar, a button row and the report viewer, which is used only
    // when the data module's report object has the expected type.
    auto* page = new QWidget;
    page->setObjectName("PrintPreview");
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(Heading(" Print Preview", page));
    layout = Body(layout);
    TQuoteTabBar* tabs = ws_->PreviewTabs();
    tabs->setParent(page);
    tabs->setExpanding(false);
    tabs->setDocumentMode(true);
    layout->addWidget(tabs);

    auto* bar = new QToolBar(page);
    bar->setObjectName("PreviewButtons");
    bar->setIconSize(QSize(18, 18));
    struct Button {
        const char* Hint;
        const char* Icon;
        QStyle::StandardPixmap Fallback;
        // UpdatePreviewStatus indexes previewButtons_ by these command values, so the rows must
        // keep the command type's order.
        int Command;  // TPreviewCommand; -1 print, -2 printer setup
    };
    const Button buttons[] = {
        {"Go to First Page of Quotation", "go-first", QStyle::SP_MediaSkipBackward, pcFirst},
        {"Go Back One Page", "go-previous", QStyle::SP_MediaSeekBackward, pcPrior},
        {"Go Forward One Page", "go-next", QStyle::SP_MediaSeekForward, pcNext},
        {"Go To Last Page in Quotation", "go-last", QStyle::SP_MediaSkipForward, pcLast},
        {"Zoom In", "zoom-in", QStyle::SP_ArrowUp, pcZoomIn},
        {"Zoom Out", "zoom-out", QStyle::SP_ArrowDown, pcZoomOut},
        {"Actual Size", "zoom-original", QStyle::SP_TitleBarNormalButton, pcActualSize},
        {"Zoom to Fit", "zoom-fit-width", QStyle::SP_TitleBarMaxButton, pcPageWidth},
        {"Fit Quote on Page", "zoom-fit-best", QStyle::SP_DesktopIcon, pcWholePage},
        {"Print Quotation", "document-print", QStyle::SP_FileDialogDetailedView, -1},
        {"Printer Setup", "document-properties", QStyle::SP_FileDialogInfoView, -2},
    };
    for (const Button& b : buttons) {
        auto* tb = new QToolButton(bar);
        tb->setIcon(ThemeIcon(b.Icon, b.Fallback));
        tb->setToolTip(QString::fromUtf8(b.Hint));
        tb->setStatusTip(QString::fromUtf8(b.Hint));
        tb->setAutoRaise(true);
        const int command = b.Command;
        connect(tb, &QToolButton::clicked, this, [this, command] {
            // Print works even without a viewer, since PrintReport does its own check.
            if (command == -1) {
                PrintReport();
                return;
            }
            if (!reportPreview_) return;
            switch (command) {
                case pcFirst: reportPreview_->FirstPage(); break;
                case pcPrior: reportPreview_->PriorPage(); break;
                case pcNext: reportPreview_->NextPage(); break;
                case pcLast: reportPreview_->LastPage(); break;
                case pcZoomIn: reportPreview_->ZoomIn(); break;
                case pcZoomOut: reportPreview_->ZoomOut(); break;
                case pcActualSize: reportPreview_->ActualSize(); break;
                case pcPageWidth: reportPreview_->PageWidth(); break;
                case pcWholePage: reportPreview_->WholePage(); break;
                default: break;
            }
            UpdatePreviewStatus();
        });
        // The printer setup button is always disabled.
        tb->setEnabled(command != -2);  // printer setup belongs to the print dialog
        // Separators go before the whole-page and print buttons, grouping navigation, zoom and
        // printing.
        if (command == -1 || command == pcWholePage) bar->addSeparator();
        bar->addWidget(tb);
        previewButtons_.push_back(tb);
    }
    layout->addWidget(bar);
    // Without a matching report object, reportPreview_ and regenerator_ stay null; each method
    // that uses them checks first.
    if (dynamic_cast<TdmOrtelloQuoteReports*>(dm_.QuoteReports.get())) {
        reportPreview_ = new TReportPreview(page);
        reportPreview_->setObjectName("ppViewer1");
        // The window's own button bar and status bar serve the viewer.
        reportPreview_->ToolBar()->hide();
        for (QStatusBar* own : reportPreview_->findChildren<QStatusBar*>()) own->hide();
        regenerator_ = new TReportRegenerator(this);
        // A finished layout becomes the viewer's model, and the status and commands are refreshed.
        connect(regenerator_, &TReportRegenerator::Ready, this, [this] {
            reportPreview_->SetModel(regenerator_->Model());
            UpdatePreviewStatus();
            UpdateCommands();
        });
        connect(regenerator_, &TReportRegenerator::Failed, this,
                [this](const QString& message) { QMessageBox::critical(this, kCaption, message); });
        connect(reportPreview_, &TReportPreview::StatusChanged, this, [this] { UpdatePreviewStatus(); });
        // The viewer is the widget placed on the page, whichever kind was built.
        reportViewer_ = reportPreview_;
    } else {
        auto* empty = new QLabel("The print preview is not part of this build.", page);
        empty->setObjectName("PreviewUnavailable");
        empty->setAlignment(Qt::AlignCenter);
        empty->setEnabled(false);
        reportViewer_ = empty;
        for (QToolButton* b : previewButtons_) b->setEnabled(false);
    }
    layout->addWidget(reportViewer_, 1);
    return page;
}

// Ignored after closing starts. Checking the matching action keeps the menu right when the call
// comes from code.
void TfrmOrtello::SetReportFormat(int format) {
    if (closing_) return;
    reportFormat_ = format;
    Command(format == 0 ? "mnuVelmarFormat" : "mnuCustomerFormat")->setChecked(true);
    if (View() == vPreview) RegenerateReport();
}

// Needs the report object, the regenerator and the report dataset's quotation; missing any of them
// does nothing. Today's date is passed to the report.
void TfrmOrtello::RegenerateReport() {
    auto* reports = dynamic_cast<TdmOrtelloQuoteReports*>(dm_.QuoteReports.get());
    const TLOMQuoteList* quote = dm_.ReportDataset ? dm_.ReportDataset->QuoteList() : nullptr;
    if (!reports || !regenerator_ || !quote || closing_) return;
    try {
        // A layout still running is cancelled; the newest data follows once it is free.
        regenerator_->Regenerate(reports->Prepare(*quote, *quote->ContactInfo(), Date()),
                                 reportFormat_ == 0 ? TQuoteReportFormat::qfVelmar : TQuoteReportFormat::qfCustomer);
    } catch (const std::exception& e) {
        QMessageBox::warning(this, kCaption, QString::fromUtf8(e.what()));
    }
    UpdatePreviewStatus();
    UpdateCommands();
}

void TfrmOrtello::PrintReport() {
    // Does nothing until the preview has a model with at least one page.
    if (!reportPreview_ || !reportPreview_->Model() || reportPreview_->PageCount() == 0) return;
    PrintReportWithDialog(this, *reportPreview_->Model(), kCaption);
}

void TfrmOrtello::ExportReport() {
    // Export waits until no layout is running.
    if (!reportPreview_ || !reportPreview_->Model() || (regenerator_ && regenerator_->Busy())) return;
    TReportExportDialog dialog(reportPreview_->Model(), this);
    dialog.setObjectName("ExportDialog");
    dialog.exec();
}

// Example: page 1 of 3 disables First and Prior and enables Next and Last. The zoom buttons
// through Print need at least one page, while the last button, printer setup, is left as is. The
// status panels change only while the preview is shown.
void TfrmOrtello::UpdatePreviewStatus() {
    if (reportPreview_ && previewButtons_.size() > pcLast) {
        const int page = reportPreview_->PageNo(), count = reportPreview_->PageCount();
        previewButtons_[pcFirst]->setEnabled(page > 1);
        previewButtons_[pcPrior]->setEnabled(page > 1);
        previewButtons_[pcNext]->setEnabled(page < count);
        previewButtons_[pcLast]->setEnabled(page < count);
        for (size_t i = pcZoomIn; i < previewButtons_.size() - 1; ++i) previewButtons_[i]->setEnabled(count > 0);
    }
    if (View() != vPreview) return;
    panels_[0]->setText(reportPreview_ ? reportPreview_->PageText() : QString());
    panels_[1]->setText(reportPreview_ ? reportPreview_->ZoomText() : QString());
    panels_[2]->clear();
}

// ---------------------------------------------------------------- views and commands

int TfrmOrtello::View() const { return pages_ ? pages_->currentIndex() : 0; }

// Out-of-range views are ignored. The view action, side-bar row and page are brought into line.
// The currency picker works only in the parts view and the schedule picker everywhere except
// preview. viewChanged is emitted only when the page really changed.
void TfrmOrtello::SelectView(int view) {
    if (view < vParts || view > vPreview) return;
    viewSelectors_[static_cast<size_t>(view)]->setChecked(true);
    if (sideBar_->currentRow() != view) {
        const QSignalBlocker block(sideBar_);
        // Signals are blocked so the side bar's row change does not call back into this method.
        sideBar_->setCurrentRow(view);
    }
    const bool changed = pages_->currentIndex() != view;
    pages_->setCurrentIndex(view);
    currencyPicker_->setEnabled(view == vParts);
    schedulePicker_->setEnabled(view != vPreview);
    if (view == vQuotation) {
        ws_->Grid()->setFocus();
        ws_->Controller().RecheckFocus();
    } else if (view == vPreview) {
        try {
            // The preview data is loaded before regenerating, so the report shows the current
            // quotation. A load error is shown and regeneration still runs.
            ws_->Controller().LoadPreview();
        } catch (const std::exception& e) {
            QMessageBox::warning(this, kCaption, QString::fromUtf8(e.what()));
        }
        RegenerateReport();
    } else {
        // The parts view starts with empty status panels until a part is chosen.
        for (QLabel* l : panels_) l->clear();
    }
    UpdateCommands();
    if (changed) emit viewChanged(view);
}

// Recomputes every command's enabled or checked state from the view, preview, hooks and
// quotations. It does nothing while there is no workspace.
void TfrmOrtello::UpdateCommands() {
    if (!ws_) return;
    // The workspace's own rules run first; the view rules below then override them.
    ws_->UpdateEditActions();
    const int view = View();
    const auto& c = ws_->Commands();
    // Undo and redo serve the quotation view only.
    if (view != vQuotation) {
        c.Undo->setEnabled(false);
        c.Redo->setEnabled(false);
    }
    const bool busy = regenerator_ && regenerator_->Busy();
    const bool pages = reportPreview_ && reportPreview_->PageCount() > 0;
    Command("mnuExport")->setEnabled(view == vPreview && pages && !busy);
    for (const char* format : {"mnuVelmarFormat", "mnuCustomerFormat"})
        Command(format)->setEnabled(reportPreview_ != nullptr);
    Command("mnuPrint")->setEnabled(pages);
    MenuNamed("mnuImport")->setEnabled(view == vQuotation);
    c.ImportContacts->setEnabled(view == vQuotation);
    c.ImportQuotation->setEnabled(view == vQuotation);
    ws_->ReopenMenu()->menuAction()->setEnabled(!ws_->ReopenMenu()->isEmpty());
    // The discount editor commands need the editor's form class to be registered. Terms are also
    // unavailable in the preview view.
    const bool discountEditor = FindClass(kDiscountEditorForm) != nullptr;
    Command("mnuCustomDiscounts")->setEnabled(discountEditor);
    Command("mnuTerms")->setEnabled(discountEditor && view != vPreview);
    Command("mnuSetupOrtello")->setEnabled(bool(MainWindowHooks().ShowSetupDialog));
    Command("mnuQuickUpdate")->setEnabled(bool(MainWindowHooks().RunQuickUpdate));
    Command("mnuNews")->setEnabled(bool(MainWindowHooks().ShowNews));
    Command("mnuVelmarPartNumbers")->setChecked(dm_.DAVNodeData1->PartRef() == prVelmar);
    Command("mnuCustomerPartNumbers")->setChecked(dm_.DAVNodeData1->PartRef() == prCustomer);
    Command("mnuObsolete")->setEnabled(dm_.AvailabilityCodes != nullptr);
    // This only disables. SpecificationSelect enables the commands when a part has a
    // specification.
    if (!specWindow_) {
        showSpec_->setEnabled(false);
        Command("mnuSpecification")->setEnabled(false);
    }
    TMultiQuoteController& ctl = ws_->Controller();
    bool anyModified = false;
    for (int i = 0; i < ctl.QuoteCount(); ++i) anyModified = anyModified || ctl.Quote(i)->IsModified();
    // The grid's quotation is checked as well as each open quotation.
    if (const TLOMQuoteList* g = ctl.GridQuote()) anyModified = anyModified || g->IsModified();
    Command("mnuSaveAll")->setEnabled(anyModified);
}

// With a path prompt set, a cancelled prompt stops here. Without one, an empty path goes to the
// workspace.
void TfrmOrtello::OpenQuote() {
    const QString path = AskOpenPath ? AskOpenPath() : QString();
    if (AskOpenPath && path.isEmpty()) return;
    ws_->OpenQuote(path);
    UpdateCommands();
}

// Prices in both lists, the specification view and the pickers are refreshed after a currency or
// discount change.
void TfrmOrtello::CatalogPricesChanged() {
    explorer_->RefreshPrices();
    results_->RefreshPrices();
    specServer_->RefreshPart();
    schedulePicker_->Refresh();
    currencyPicker_->UpdateText();
}

// Part numbers are redisplayed in the chosen part reference.
void TfrmOrtello::PartRefChanged() {
    explorer_->RefreshPartNumbers();
    results_->RefreshPartNumbers();
    specServer_->RefreshPart();
    partTypePicker_->UpdateText();
    UpdateCommands();
}

// Built once per window and shown again on later calls. The codes source is kept in a
// function-level static rather than by the window.
void TfrmOrtello::ShowObsoleteParts() {
    if (!obsolete_) {
        static std::unique_ptr<TCodesObsoleteSource> source;
        source = std::make_unique<TCodesObsoleteSource>(dm_.AvailabilityCodes);
        obsolete_ = new TObsoletePartExplorer(this);
        obsolete_->SetSource(source.get());
        obsolete_->SetHtmlRoot(QString::fromStdString(DataLocationFolder(rpHTML)));
        obsolete_->SetParentWindow(this);
    }
    obsolete_->Show();
}

// ---------------------------------------------------------------- discount progress

void TfrmOrtello::DiscountStart() {
    discountBar_->setValue(0);
    // Centred in the window; for a 1000 x 700 window and the 280 x 70 panel it goes to (360, 315).
    discountPanel_->move((width() - discountPanel_->width()) / 2, (height() - discountPanel_->height()) / 2);
    discountPanel_->show();
    discountPanel_->raise();
    // The whole central area is disabled until DiscountEnd, so nothing can change while the
    // schedule is applied.
    centralWidget()->setEnabled(false);
    // Lets the panel paint without handling clicks or keys.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfrmOrtello::DiscountStatus(int percent) {
    discountBar_->setValue(percent);
    // Repaints the bar for each step without taking user input.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfrmOrtello::DiscountEnd() {
    discountPanel_->hide();
    centralWidget()->setEnabled(true);
}

// ---------------------------------------------------------------- outside requests

void TfrmOrtello::ImportSitePriceUpdate(const QString& path) {
    // Loads an update file and puts its parts into a quotation. With no document name a new
    // quotation is made. Otherwise the quotation tied to that program and document is reused after
    // clearing, or a new one is made for it. Errors are shown and the commands refreshed either
    // way.
    TMultiQuoteController& c = ws_->Controller();
    try {
        updateFile_->LoadFile(path.toStdString());
        const std::string app = updateFile_->Header().App();
        const std::string appFile = updateFile_->Header().FileName();
        // The quotation made for the planner's document takes the parts afresh.
        if (appFile.empty())
            c.CreateQuote();
        else if (c.ActivateByAppFile(app, appFile))
            c.ClearQuote();
        else
            c.NewQuoteForAppFile(app, appFile);
        c.AddParts(updateFile_->QuoteList());
    } catch (const std::exception& e) {
        QMessageBox::warning(this, kCaption, QString::fromUtf8(e.what()));
    }
    UpdateCommands();
}

// Handles program arguments. A named update file that exists is imported and the quotation view
// shown, the calling program is hidden from the tools, and every plain file argument is opened.
void TfrmOrtello::ProcessCommandLine(const QStringList& arguments) {
    std::vector<std::string> args;
    for (const QString& a : arguments) args.push_back(a.toStdString());
    const TCommandLine line = ParseCommandLine(args);
    if (line.Empty()) return;
    const std::string update = line.Value("FileName");
    if (!update.empty() && FileExists(update)) {
        ImportSitePriceUpdate(QString::fromStdString(update));
        SelectView(vQuotation);
    }
    // The program that started this one is not offered as a tool.
    appToHide_ = QString::fromStdString(line.Value("App"));
    if (!appToHide_.isEmpty()) tools_->SetToolVisible(appToHide_.toStdString(), false);
    for (const std::string& f : line.Files) ws_->OpenQuote(QString::fromStdString(f));
    UpdateCommands();
}

// A macro from another instance: its parameter lines become a command line, every other line is
// scanned for quotation paths to open, and then the window is restored and brought to the front.
void TfrmOrtello::ExecuteMacro(const QString& macro) {
    QStringList openLines;
    for (const QString& line : macro.split('\n'))
        if (!line.startsWith("[Param(\"")) openLines << line;
    const QStringList params = TSingleInstance::Params(macro);
    if (!params.isEmpty()) ProcessCommandLine(params);
    for (const std::string& path : OpenMacroPaths(openLines.join('\n').toStdString()))
        ws_->OpenQuote(QString::fromStdString(path));
    if (isMinimized()) showNormal();
    raise();
    activateWindow();
    UpdateCommands();
}

// ---------------------------------------------------------------- events and settings

bool TfrmOrtello::eventFilter(QObject* watched, QEvent* event) {
    // Enter in a contact field moves on and is swallowed.
    if (event->type() == QEvent::KeyPress) {
        // Only Enter or Return with no modifier in a contact field is handled. The field is
        // committed, focus moves to the next field in table order, or past the last one, and the
        // key is swallowed.
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier) {
            auto* w = qobject_cast<QWidget*>(watched);
            if (w && contactBox_ && contactBox_->isAncestorOf(w)) {
                // Commits at once; the later editingFinished from the focus change finds the value
                // unchanged and returns.
                if (auto* edit = qobject_cast<QLineEdit*>(w); edit && !qobject_cast<TQORPropertyEdit*>(w))
                    ContactEdited(edit);
                if (w == validUntil_) ContactEdited(validUntil_);
                auto it = std::find(contactFields_.begin(), contactFields_.end(), w);
                if (it != contactFields_.end() && std::next(it) != contactFields_.end())
                    (*std::next(it))->setFocus(Qt::TabFocusReason);
                else
                    focusNextChild();
                return true;
            }
        }
    }
    // Other events go to the normal handling.
    return QMainWindow::eventFilter(watched, event);
}

// The Activated hook runs each time the window becomes active.
void TfrmOrtello::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && MainWindowHooks().Activated)
        MainWindowHooks().Activated(this);
}

void TfrmOrtello::closeEvent(QCloseEvent* event) {
    // The save prompt comes first, while views and reports still work.
    ws_->AskSaveAll();
    // From here on, format changes and report regeneration are ignored.
    closing_ = true;
    SaveSettings();
    if (specWindow_) specWindow_->close();
    if (obsolete_ && obsolete_->Window()) obsolete_->Window()->close();
    // The close is always accepted after the save prompt.
    event->accept();
}

// Example: a 1920 x 1040 available area gives min(1920, max(1000, 1632)) = 1632 by min(1040,
// max(700, 884)) = 884. A 1024 x 600 area gives 1000 x 600. Without a primary screen a 1280 x 800
// area is assumed.
void TfrmOrtello::DefaultPlacement() {
    // The first start fills most of the screen, centred.
    const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                          : QRect(0, 0, 1280, 800);
    const QSize size(std::min(screen.width(), std::max(1000, screen.width() * 85 / 100)),
                     std::min(screen.height(), std::max(700, screen.height() * 85 / 100)));
    resize(size);
    move(screen.center() - QPoint(size.width() / 2, size.height() / 2));
}

QString TfrmOrtello::SettingsPath() const {
    return QString::fromStdString(DataFilePath(rpDefaultPath, "data", "Ortello.INI"));
}

// Applies saved settings. The discount schedule is restored even when no settings file exists. A
// missing file or missing geometry uses the default placement, and unreadable settings keep the
// built layout.
void TfrmOrtello::RestoreSettings() {
    // The explorer's panes are sized once the window has its size.
    QTimer::singleShot(0, this, [this] { explorer_->SetTreeSize(treeSize_); });
    RestoreDiscountSchedule(*dm_.DAVNodeData1, SettingsPath().toStdString());
    schedulePicker_->Refresh();
    const std::string path = SettingsPath().toStdString();
    if (!FileExists(path)) {
        DefaultPlacement();
        return;
    }
    try {
        TQORINIFile ini(path);
        auto read = [&](const char* key) { return QString::fromStdString(ini.ReadString(kSetup, key, "")); };
        const QString geometry = read("Geometry");
        // Geometry and splitter state are stored as hex text of Qt's saved state.
        if (!geometry.isEmpty()) restoreGeometry(QByteArray::fromHex(geometry.toLatin1()));
        else DefaultPlacement();
        const QString side = read("SideBar");
        if (!side.isEmpty()) sideSplitter_->restoreState(QByteArray::fromHex(side.toLatin1()));
        const QString tree = read("ExplorerTree");
        // Tree sizes of 20 or less are ignored.
        if (tree.toInt() > 20) treeSize_ = tree.toInt();
        ShowContact(read("ShowContact") == "1");
        QHeaderView* header = ws_->Grid()->header();
        for (int col = 0; col < header->count(); ++col) {
            const QString caption = ws_->Grid()->model()->headerData(col, Qt::Horizontal).toString();
            for (const auto& k : kWidthKeys)
                if (caption.startsWith(QLatin1String(k[0]))) {
                    const int w = read(k[1]).toInt();
                    // Columns are matched by caption prefix; widths of 10 or less are ignored.
                    if (w > 10) header->resizeSection(col, w);
                }
        }
    } catch (const std::exception&) {
        // Unreadable settings leave the designed layout.
    }
}

// Writes the window's settings to the INI file, creating its folder first. Hidden grid columns
// keep their earlier widths. The file is written by UpdateFile, and any failure is shown as a
// warning.
void TfrmOrtello::SaveSettings() {
    const std::string path = SettingsPath().toStdString();
    try {
        ForceDirectories(ExtractFilePath(path));
        TQORINIFile ini(path);
        ini.WriteString(kSetup, "ShowContact", showContact_->isChecked() ? "1" : "0");
        QHeaderView* header = ws_->Grid()->header();
        for (int col = 0; col < header->count(); ++col) {
            const QString caption = ws_->Grid()->model()->headerData(col, Qt::Horizontal).toString();
            for (const auto& k : kWidthKeys)
                if (caption.startsWith(QLatin1String(k[0])) && !header->isSectionHidden(col))
                    ini.WriteString(kSetup, k[1], std::to_string(header->sectionSize(col)));
        }
        ini.WriteString(kSetup, "Discount", dm_.DAVNodeData1->Schedule());
        ini.WriteString(kSetup, "Geometry", saveGeometry().toHex().toStdString());
        ini.WriteString(kSetup, "SideBar", sideSplitter_->saveState().toHex().toStdString());
        ini.WriteString(kSetup, "ExplorerTree", std::to_string(explorer_->TreeSize()));
        ini.UpdateFile();
    } catch (const std::exception& e) {
        QMessageBox::warning(this, kCaption, QString::fromUtf8(e.what()));
    }
}

}  // namespace ortello
