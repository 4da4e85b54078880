// The main window: the parts explorer, the quotation builder and the print
// preview, and every command of the program.
#pragma once

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

#include "catalog/Currency.h"

class QAction;
class QActionGroup;
class QCheckBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QProgressBar;
class QPushButton;
class QSplitter;
class QStackedWidget;
class QTabWidget;
class QToolButton;

namespace ortello {

class TAlignComboBox;
class TAlignSpeedButton;
class TDataModule1;
class TLOMEntry;
class TLOMExplorer;
class TOTStateClient;
class TObsoletePartExplorer;
class TQORPropertyEdit;
class TQuoteWorkspace;
class TReportPreview;
class TReportRegenerator;
class TSpecMasterServer;
class TSPUPFile;
class TVelmarExternalTools;
class TExternalToolSubstitution;
class TMenuPort;
class TTermsGroupsSource;
class TVelmarGroupBox;
class TVelmarImageList;
class TVelmarListView;
class TfrmOrtello;

// What other parts of the program plug into the window. A command whose hook is
// empty stays disabled.
struct TMainWindowHooks {
    // Setup › Ortello...: the salesman's site information.
    std::function<void(QWidget* window)> ShowSetupDialog;
    // File › Quick Update... and View Latest News...
    std::function<void(QWidget* window)> RunQuickUpdate;
    std::function<void(QWidget* window)> ShowNews;
    // Run each time the window is activated (reminders of the online services).
    std::function<void(QWidget* window)> Activated;

    // The specification window: made once with the main window, hidden, as a
    // window of its own parented to it; it follows the window's specification server.
    std::function<QWidget*(TfrmOrtello& window)> CreateSpecificationWindow;


};
TMainWindowHooks& MainWindowHooks();

enum TPreviewCommand { pcFirst, pcPrior, pcNext, pcLast, pcZoomIn, pcZoomOut, pcActualSize, pcPageWidth, pcWholePage };

class TfrmOrtello : public QMainWindow {
    Q_OBJECT
public:
    static constexpr const char* kCaption = "Ortello";
    enum TView { vParts = 0, vQuotation = 1, vPreview = 2 };

    explicit TfrmOrtello(TDataModule1& dataModule, QWidget* parent = nullptr);
    ~TfrmOrtello() override;

    TDataModule1& DataModule() const { return dm_; }
    TQuoteWorkspace& Workspace() const { return *ws_; }
    TLOMExplorer* Explorer() const { return explorer_; }
    TVelmarListView* SearchResults() const { return results_; }
    QLineEdit* PartNumberEdit() const { return partEdit_; }
    // Builds the pages of the part selected here for the specification window.
    TSpecMasterServer* SpecServer() const { return specServer_.get(); }
    // A specification in the masters or a picture for the part.
    bool HasSpecification(const TLOMEntry& entry) const;
    QWidget* ContactBox() const;
    QAction* Command(const QString& objectName) const;
    QMenu* MenuNamed(const QString& objectName) const;

    int View() const;
    void SelectView(int view);

    // The catalog parts "Add to Quote" acts on: the explorer's or the results' selection.
    const std::vector<TLOMEntry*>& CollectedParts() const { return collected_; }
    // Collects the selection of the page shown and fills the group menu.
    void CollectParts(bool fromResults);
    // Group names offered for the collected parts: their product categories and
    // the grid quotation's groups, distinct, sorted, blanks left out.
    QStringList GroupChoices() const;
    void AddCollectedToGroup(const QString& group);

    // A site price update file, as the command line or a tool delivers it.
    void ImportSitePriceUpdate(const QString& path);
    // The configured sibling programs of the Tools menu.
    TVelmarExternalTools& Tools() const { return *tools_; }
    // Command-line parameters: FileName=, App=, plain files.
    void ProcessCommandLine(const QStringList& arguments);
    // "[Open("path")]" lines from another start of the program.
    void ExecuteMacro(const QString& macro);

    // Rechecks every command's enable state (what opening a menu does).
    void UpdateCommands();
    // The page and zoom texts of the preview in the status bar.
    void UpdatePreviewStatus();
    // The report of the preview tab's quotation, laid out again in the chosen format.
    void RegenerateReport();
    TReportPreview* ReportViewer() const { return reportPreview_; }
    TReportRegenerator* ReportRegenerator() const { return regenerator_; }
    void PrintReport();
    void ExportReport();
    // The three-panel status texts.
    QStringList StatusPanels() const;

    // Replaces the file dialogs (tests): a path, or empty for cancelled.
    std::function<QString()> AskOpenPath;
    std::function<QString(const QString& title, const QString& prompt)> AskText;

signals:
    void viewChanged(int view);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* BuildPartsPage();
    QWidget* BuildQuotationPage();
    QWidget* BuildPreviewPage();
    QWidget* BuildSideBar();
    void BuildContactBox(QWidget* parent);
    void BuildCommands();
    void BuildMenus();
    void BuildToolBar();
    void BuildStatusBar();
    void BuildTools();
    QAction* NewAction(const char* name, const char* caption, const char* hint);
    void MoveEditItems(QMenu* into, QAction* before = nullptr);
    void FillAddMenu(QMenu* menu, bool withQuotes);
    void FillQuoteMenu(QMenu* menu);
    void ShowContact(bool shown);
    void RefreshContact();
    void ContactEdited(QWidget* field);
    void CurrencyChanged(TCurrencyType currency);
    void CatalogPricesChanged();
    void PartRefChanged();
    void RunSearch(bool replace);
    void ShowResult(TLOMEntry* entry);
    void SpecificationSelect(TLOMEntry* entry);
    void ShowObsoleteParts();
    void SetReportFormat(int format);
    void OpenQuote();
    void DiscountStart();
    void DiscountStatus(int percent);
    void DiscountEnd();
    void RestoreSettings();
    void DefaultPlacement();
    void SaveSettings();
    QString SettingsPath() const;
    void ShowHint(const QString& text);

    TDataModule1& dm_;
    std::unique_ptr<TQuoteWorkspace> ws_;
    std::unique_ptr<TOTStateClient> stateClient_;
    std::unique_ptr<TSpecMasterServer> specServer_;
    std::unique_ptr<TTermsGroupsSource> termsSource_;
    std::unique_ptr<TMenuPort> toolsMenuPort_;
    std::unique_ptr<TVelmarExternalTools> tools_;
    std::unique_ptr<TSPUPFile> updateFile_;        // what the command line and the tools deliver
    std::unique_ptr<TSPUPFile> substitutionFile_;  // what a tool plans for one quote entry
    std::unique_ptr<TExternalToolSubstitution> substitution_;
    std::unique_ptr<TVelmarImageList> images_;
    TObsoletePartExplorer* obsolete_ = nullptr;

    QStackedWidget* pages_ = nullptr;
    QListWidget* sideBar_ = nullptr;
    QSplitter* sideSplitter_ = nullptr;
    QActionGroup* viewGroup_ = nullptr;
    std::vector<QAction*> viewSelectors_;
    std::vector<QAction*> editItems_;

    // parts view
    TQORPropertyEdit* currencyPicker_ = nullptr;
    TQORPropertyEdit* schedulePicker_ = nullptr;
    TQORPropertyEdit* partTypePicker_ = nullptr;
    QTabWidget* partTabs_ = nullptr;
    QLineEdit* partEdit_ = nullptr;
    TLOMExplorer* explorer_ = nullptr;
    QToolButton* addFromExplorer_ = nullptr;
    QToolButton* expandNode_ = nullptr;
    QToolButton* collapseNode_ = nullptr;
    TAlignComboBox* descriptionBox_ = nullptr;
    TAlignComboBox* partNumberBox_ = nullptr;
    QToolButton* addFromResults_ = nullptr;
    QPushButton* addToSearch_ = nullptr;
    QPushButton* newSearch_ = nullptr;
    QCheckBox* caseSensitive_ = nullptr;
    QProgressBar* searchProgress_ = nullptr;
    TVelmarListView* results_ = nullptr;
    QMenu* addMenu_ = nullptr;
    QMenu* explorerPopup_ = nullptr;
    QMenu* treePopup_ = nullptr;
    QMenu* resultsPopup_ = nullptr;
    std::vector<TLOMEntry*> collected_;
    const TLOMEntry* selectedEntry_ = nullptr;

    // quotation view
    QToolButton* showContact_ = nullptr;
    TVelmarGroupBox* contactBox_ = nullptr;
    std::vector<QWidget*> contactFields_;
    QDateEdit* validUntil_ = nullptr;
    TQORPropertyEdit* termsPicker_ = nullptr;
    TQORPropertyEdit* quoteSchedulePicker_ = nullptr;
    TQORPropertyEdit* quoteCurrencyPicker_ = nullptr;
    TQORPropertyEdit* quotePartTypePicker_ = nullptr;
    QLabel* expiredNotice_ = nullptr;
    QMenu* gridPopup_ = nullptr;
    QFrame* discountPanel_ = nullptr;
    QProgressBar* discountBar_ = nullptr;
    bool fillingContact_ = false;

    // preview view
    QWidget* reportViewer_ = nullptr;
    TReportPreview* reportPreview_ = nullptr;
    TReportRegenerator* regenerator_ = nullptr;
    std::vector<QToolButton*> previewButtons_;
    int reportFormat_ = 0;

    // status bar
    QLabel* panels_[3] = {nullptr, nullptr, nullptr};

    QWidget* specWindow_ = nullptr;
    QAction* showSpec_ = nullptr;
    QMenu* toolsMenu_ = nullptr;
    QString appToHide_;
    bool closing_ = false;
    int treeSize_ = 280;
};

}  // namespace ortello
