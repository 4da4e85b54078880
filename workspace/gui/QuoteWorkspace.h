// The quote workspace as the main window uses it: one object that makes the
// controller, its tab rows, grid, menus, notice and dialogs, wires them to the
// controller and offers the workspace's commands as actions. The window places
// the widgets and adds the actions to its menus and tool bars.
#pragma once

#include <QAction>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

#include "catalog/Currency.h"

class QAbstractItemView;
class QWidget;

namespace ortello {

class TBaseListDataset;
class TEntryCopyController;
class TFocusTracker;
class TLOMNodeData;
class TMultiQuoteController;
class TNoticePanel;
class TQtClipboard;
class TQtMessageDialogs;
class TQtOneShotTimer;
class TQtPasteGroups;
class TQuoteDataset;
class TQuoteGridView;
class TQuoteOpenDialog;
class TQuoteTabBar;
class TStepMenu;
class TCCPContainerList;

// What the workspace works on; the data module holds all of it.
struct TWorkspaceSources {
    TLOMNodeData* Catalog = nullptr;
    TQuoteDataset* Quote = nullptr;
    TBaseListDataset* Contact = nullptr;
    TQuoteDataset* Preview = nullptr;
    TEntryCopyController* CopyController = nullptr;
};

class TQuoteWorkspace : public QObject {
    Q_OBJECT
public:
    // window: the main window (named "frmOrtello"), parent of the widgets and dialogs.
    TQuoteWorkspace(const TWorkspaceSources& sources, QWidget* window);
    // Writes the open files and the reopen list.
    ~TQuoteWorkspace() override;

    // Restores the files left open and the reopen list; call once the window is built.
    void WindowCreated();

    TMultiQuoteController& Controller() const { return *controller_; }
    TQuoteTabBar* QuoteTabs() const { return tabs_; }
    TQuoteTabBar* PreviewTabs() const { return previewTabs_; }
    TQuoteGridView* Grid() const { return grid_; }
    TStepMenu* UndoMenu() const { return undoMenu_; }
    TStepMenu* RedoMenu() const { return redoMenu_; }
    TStepMenu* ReopenMenu() const { return reopenMenu_; }
    TNoticePanel* Notice() const { return notice_; }
    TFocusTracker& Focus() const { return *focus_; }
    TQuoteOpenDialog& OpenDialog();

    // A catalog part list whose copies go to the grid's clipboard.
    void AddCatalogList(QAbstractItemView* view);

    struct Actions {
        QAction *NewQuote, *OpenQuote, *SaveQuote, *SaveQuoteAs, *CloseQuote, *CloseAll;
        QAction *ImportContacts, *ImportQuotation;
        QAction *Undo, *Redo, *Cut, *Copy, *Paste, *Delete, *SelectAll;
    };
    const Actions& Commands() const { return actions_; }

    // The commands, also callable directly. Paths empty: the dialog asks.
    bool OpenQuote(const QString& path = {});
    void SaveQuote();
    bool SaveQuoteAs(const QString& path = {});
    bool ImportContacts(const QString& path = {});
    bool ImportQuotation(const QString& path = {});
    // Asks to save every changed quotation (Yes or No), as closing the window does.
    void AskSaveAll();
    // The edit actions follow the focused control and the undo history.
    void UpdateEditActions();

    // Dialog replacements (tests, scripted use): a path, or empty for cancelled.
    std::function<QString()> AskOpenPath;
    std::function<QString(const QString& name)> AskSavePath;
    // Where failures are shown; a warning box by default.
    std::function<void(const QString& message)> ShowError;

signals:
    void quoteChanged();
    void currencyChanged(int currency);
    void previewChanged();
    void activeControlChanged();
    // A quotation was opened: the window shows the quotation view.
    void quoteOpened(const QString& path);

private:
    void Report(const QString& message);
    template <class F>
    bool Guarded(F&& f);

    QPointer<QWidget> window_;
    std::unique_ptr<TQtMessageDialogs> dialogs_;
    std::unique_ptr<TQtOneShotTimer> timer_;
    std::unique_ptr<TQtClipboard> clipboard_;
    std::unique_ptr<TQtPasteGroups> pasteGroups_;
    std::unique_ptr<TCCPContainerList> ccp_;
    std::unique_ptr<TMultiQuoteController> controller_;
    TQuoteTabBar* tabs_;
    TQuoteTabBar* previewTabs_;
    TQuoteGridView* grid_;
    TStepMenu* undoMenu_;
    TStepMenu* redoMenu_;
    TStepMenu* reopenMenu_;
    TNoticePanel* notice_;
    std::unique_ptr<TFocusTracker> focus_;
    std::unique_ptr<TQuoteOpenDialog> openDialog_;
    Actions actions_{};
    QString lastPath_;
};

}  // namespace ortello
