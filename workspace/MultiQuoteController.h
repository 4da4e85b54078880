// The quote workspace: several quotations open at once, one per tab. The active
// one is shown in the quotation grid through the quote dataset, which works on a
// copy of it; the controller keeps both in step, records every change for undo,
// keeps the reopen list and the files open at exit, and routes cut, copy and
// paste to the handler of the focused control.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/CatalogDatabase.h"
#include "catalog/QuoteModel.h"
#include "library/PersistentStorage.h"
#include "workspace/CutCopyPaste.h"
#include "workspace/UndoRedo.h"
#include "workspace/WorkspacePorts.h"

namespace ortello {

class TBaseListDataset;
class TField;
class TMessageDialogPort;
class TOneShotTimer;
class TQuoteDataset;

// ---------------------------------------------------------------- quotations

// An open quotation with its own undo and redo lists.
class TUndoRedoQuoteList : public TLOMQuoteList {
    ORTELLO_CLASS()
public:
    TUndoRedoQuoteList();
    ~TUndoRedoQuoteList() override;

    TUndoRedoLists& UndoLists() { return *lists_; }
    const TUndoRedoLists& UndoLists() const { return *lists_; }
    TMultiQuoteController* Controller() const { return controller_; }
    // The controller rebuilds its menus whenever the lists change.
    void SetController(TMultiQuoteController* controller);

    // Whether the quotation was opened from or saved to a file (else its name is generated).
    bool HasFile() const { return hasFile_; }
    void SetHasFile(bool v) { hasFile_ = v; }

    // Runs f with total recalculation held until its end.
    template <class F>
    void Batch(F&& f) {
        TotalsHold hold(*this);
        f();
    }

private:
    std::unique_ptr<TUndoRedoLists> lists_;
    TMultiQuoteController* controller_ = nullptr;
    bool hasFile_ = false;
};

// The open quotations in tab order; owns them.
class TQuotes : public TQorPersistList {
    ORTELLO_CLASS()
public:
    explicit TQuotes(TMultiQuoteController* controller = nullptr) : TQorPersistList(true), controller_(controller) {}
    TUndoRedoQuoteList* Quote(int i) const { return static_cast<TUndoRedoQuoteList*>(Items(i)); }
    TMultiQuoteController* Controller() const { return controller_; }
    // Names compare ignoring case; -1 when none.
    int IndexOfName(std::string_view name) const;

private:
    TMultiQuoteController* controller_;
};

// ---------------------------------------------------------------- the controller

class TMultiQuoteController : public TComponent {
    ORTELLO_CLASS()
public:
    // The window whose controls the cut, copy and paste commands serve.
    static constexpr const char* kMainWindowName = "frmOrtello";
    static constexpr int kMenuItemMaxWidth = 200;
    static constexpr int kFocusDelay = 30;

    explicit TMultiQuoteController(TComponent* owner = nullptr);
    // Writes "OpenFiles" and "MRUFiles" and lets go of every port.
    ~TMultiQuoteController() override;

    // ---- published properties
    TStringPersistentStorage* Storage() const { return storage_.get(); }
    void SetStorage(TStringPersistentStorage* v) { storage_->Assign(v); }
    TStepMenuPort* ReOpenMenu() const { return reopenMenu_; }
    void SetReOpenMenu(TStepMenuPort* menu);
    TStepMenuPort* UndoMenu() const { return undoMenu_; }
    void SetUndoMenu(TStepMenuPort* menu);
    TStepMenuPort* RedoMenu() const { return redoMenu_; }
    void SetRedoMenu(TStepMenuPort* menu);
    TBaseListDataset* ContactInfoDataset() const { return contactDataset_; }
    void SetContactInfoDataset(TBaseListDataset* v);
    TQuoteDataset* QuoteDataset() const { return quoteDataset_; }
    void SetQuoteDataset(TQuoteDataset* v);
    TQuoteTabsPort* TabControl() const { return tabs_; }
    void SetTabControl(TQuoteTabsPort* tabs);
    TTermsGroupsSource* TermsGroups() const { return termsGroups_; }
    void SetTermsGroups(TTermsGroupsSource* v) { termsGroups_ = v; }
    int ActiveQuote() const { return active_; }
    // Switches to that quotation as choosing its tab does.
    void SetActiveQuote(int index);
    TQuoteDataset* PreviewDataset() const { return previewDataset_; }
    void SetPreviewDataset(TQuoteDataset* v);
    TQuoteTabsPort* PreviewTabs() const { return previewTabs_; }
    void SetPreviewTabs(TQuoteTabsPort* tabs);
    TExternalToolsPort* ExternalTools() const { return externalTools_; }
    void SetExternalTools(TExternalToolsPort* v) { externalTools_ = v; }

    TNotifyEvent OnQuoteChange;
    std::function<void(TObject* sender, TCurrencyType currency)> OnCurrencyChange;
    TNotifyEvent OnPreviewChange;
    TNotifyEvent OnActiveControlChange;
    TNotifyEvent OnDeleteSelected;
    TNotifyEvent OnDoneInit;

    TLOMNodeData* DAV() const { return dav_; }
    void SetDAV(TLOMNodeData* v);
    TCurrencyType CurrencyType() const;
    void SetCurrencyType(TCurrencyType c);
    std::string DiscountSchedule() const;
    void SetDiscountSchedule(std::string_view name);
    std::string TermsGroup() const;
    void SetTermsGroup(std::string_view name);
    TPartRef PartRef() const;
    void SetPartRef(TPartRef r);

    // ---- the other ports
    void SetMessageDialogs(TMessageDialogPort* p) { dialogs_ = p; }
    void SetNotices(TNoticePort* p) { notices_ = p; }
    // The one-shot timer of focus tracking.
    void SetFocusTimer(TOneShotTimer* t);
    // The quotation grid (its selection is what DeleteSelected deletes).
    TQuoteGridControl* QuoteGrid() const { return grid_; }
    void SetQuoteGrid(TQuoteGridControl* grid) { grid_ = grid; }
    // The handler list; the process-wide one unless set. The controller becomes
    // the list's controller while it has none.
    TCCPContainerList& CutCopyPaste() const { return *ccp_; }
    void SetCutCopyPaste(TCCPContainerList* list);
    // Asked for a file name when a quotation that has only a generated name is to
    // be saved on closing; empty answer: not saved. Unset: not saved either.
    std::function<std::string(const std::string& name)> OnSaveAsRequest;
    // The command classes recording looks up; the process-wide registry unless set.
    void SetCommandRegistry(TUndoRedoRegistry* registry) { commands_ = registry; }

    // ---- start-up
    // Hooks the datasets and the tab rows and shows the active quotation.
    void Loaded() override;
    // After the owning window's creation: opens the files left open last time,
    // reads the reopen list, starts following the grid's changes, OnDoneInit.
    void WindowCreated();

    // ---- operations
    void CreateQuote(std::string_view name = "NewQuote");
    // False when the file did not load: nothing opened and nothing changed but
    // the reopen list, which no longer holds the path.
    bool OpenQuote(const std::string& path);
    // OpenQuote for the window's commands: a failure raises EInvalidFileType
    // "Invalid Quote File Format - " + path.
    void OpenQuoteFile(const std::string& path);
    // False when the active quotation has only a generated name.
    bool SaveQuote();
    void SaveQuoteAs(const std::string& path);
    void CloseQuote();
    void CloseAll();
    // withCancel: Cancel is offered too, and answering it stops (returns false).
    bool AskSaveAll(bool withCancel = false);
    // target -1: the active quotation.
    void AddParts(const TLOMQuoteList& list, int target = -1);
    void AddCatalogParts(const TQorPersistList& parts, int target, bool externalTools);
    void AddPartsToGroup(const TQorPersistList& parts, std::string_view group, bool externalTools);
    // Quotation entries (keeping their quantities) into the active quotation under a group.
    void AddEntriesToGroup(const TLOMQuoteList& list, std::string_view group);
    // Mode 0: the first entry of each part number goes; mode 1: each entry's
    // quantity is taken off the line of its part number and group.
    void RemoveEntries(const TQuoteList& list, int mode);
    void SetEntryQuantity(const TLOMQuoteEntry& entry, int quantity);
    void ReplaceActive(const TLOMQuoteList& list);
    void SetContactInfo(const TContactInformation& contact);
    void ClearQuote();
    void ClearContacts();
    void DeleteSelected();
    void ImportContacts(const std::string& path);
    void ImportQuotation(const std::string& path);
    void ApplyDiscounts();
    void QuoteNames(TStrings& names) const;
    bool ActivateByAppFile(std::string_view app, std::string_view appFile);
    void NewQuoteForAppFile(std::string_view app, const std::string& path);
    void Undo();
    void Redo();
    // The step at that position of the undo or redo menu.
    void UndoStep(int index);
    void RedoStep(int index);
    void Cut();
    void Copy();
    void Paste();
    void Delete();
    void SelectAll();
    bool CanCut() const;
    bool CanCopy() const;
    bool CanPaste() const;
    bool CanDelete() const;
    bool CanSelectAll() const;
    // Writes a contact field through the contact dataset as a user's edit would,
    // without recording it (undo and redo of field steps).
    void SetContactFieldText(const std::string& fieldName, const std::string& text);

    // ---- focus
    // The window's focused control changed (null: none).
    void FocusChanged(TControlPort* control);
    // Asks the focused control again (the view or the selection changed).
    void RecheckFocus() { FocusChanged(focused_); }
    // A control is going away: nothing may keep it.
    void ControlDestroyed(TControlPort* control);
    TCustomCutCopyPaste* Handler() const { return handler_; }

    // ---- state
    int QuoteCount() const { return quotes_.Count(); }
    TUndoRedoQuoteList* Quote(int i) const { return quotes_.Quote(i); }
    TUndoRedoQuoteList* Active() const;
    // The quote dataset's quotation (null without a loaded quote dataset).
    TLOMQuoteList* GridQuote() const;
    const TStringList& ReopenList() const { return reopen_; }
    bool IsPlaceholder() const { return placeholder_; }
    // 1 while an undo step runs, 2 while a redo step runs, else 0.
    int Suppressed() const { return suppress_; }
    // The tab caption of a quotation name: its file-name part.
    static std::string TabCaption(std::string_view name);
    // Every choice of the schedule picker ("Default" first).
    std::vector<std::string> ScheduleChoices() const;
    // Every choice of the terms picker ("No Terms" first).
    std::vector<std::string> TermsChoices() const;

    // The grid's quotation into the active one.
    void StoreGrid();
    // The active quotation into the grid, then Refresh.
    void ShowActive();
    // Reopens the datasets, rebuilds the undo menus, OnCurrencyChange and OnQuoteChange.
    void Refresh();
    // The grid's quotation into the active one, then the quotation of the selected
    // preview tab into the preview dataset; OnPreviewChange.
    void LoadPreview();

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    friend class TUndoRedoQuoteList;
    struct SuppressScope;

    TUndoRedoQuoteList* AddQuote(std::unique_ptr<TUndoRedoQuoteList> quote);
    std::string FreeName(std::string_view base) const;
    void AddEntries(const TLOMQuoteList& list, int target, const std::string* group);
    void Substitute(TLOMQuoteList& list);
    void ApplyScheduleTo(TUndoRedoQuoteList& quote, std::string_view name);
    void ClearDiscountsOfBoth();
    void MarkBothModified();
    void RemoveQuote(int index);
    void NewPlaceholder();
    void Activate(int index);
    // Saves to the quotation's file, or asks for one; false when not saved.
    bool SaveTo(TUndoRedoQuoteList& quote);
    static bool IsBlank(const TLOMQuoteList& quote);
    void CloseDatasets();
    void SelectTabs();
    void RepaintTabs();
    void RenameTabs(int index);
    void UndoListsChanged(TUndoRedoQuoteList* quote);
    void RebuildUndoMenus();
    void AddToReopen(const std::string& path);
    void RemoveFromReopen(const std::string& path);
    void RebuildReopenMenu();
    void RunStep(TCustomUndoRedo* command, bool undo);
    template <class F>
    void RecordStep(int kind, F create);
    void ContactFieldChanging(TField* field, const std::string& oldText, const std::string& newText);
    void QuoteFieldChanging(TPersistent* record, const std::string& oldText, const std::string& newText);
    void GridQuoteChanged();
    void TabChanging();
    void TabChanged();
    void PreviewTabChanged();
    void FocusSettled();
    void ReadSettings();
    void WriteSettings();
    void HookDatasets();
    void UnhookDatasets();

    std::unique_ptr<TStringPersistentStorage> storage_;
    TQuotes quotes_{this};
    int active_ = -1;
    bool placeholder_ = false;
    int suppress_ = 0;
    bool followGrid_ = false;
    bool writingContact_ = false;
    TStringList reopen_;
    TStepMenuPort* reopenMenu_ = nullptr;
    TStepMenuPort* undoMenu_ = nullptr;
    TStepMenuPort* redoMenu_ = nullptr;
    TBaseListDataset* contactDataset_ = nullptr;
    TQuoteDataset* quoteDataset_ = nullptr;
    TQuoteDataset* previewDataset_ = nullptr;
    TQuoteTabsPort* tabs_ = nullptr;
    TQuoteTabsPort* previewTabs_ = nullptr;
    TTermsGroupsSource* termsGroups_ = nullptr;
    TExternalToolsPort* externalTools_ = nullptr;
    TLOMNodeData* dav_ = nullptr;
    TMessageDialogPort* dialogs_ = nullptr;
    TNoticePort* notices_ = nullptr;
    TOneShotTimer* focusTimer_ = nullptr;
    TQuoteGridControl* grid_ = nullptr;
    TCCPContainerList* ccp_;
    TUndoRedoRegistry* commands_;
    bool restored_ = false;
    TCustomCutCopyPaste* handler_ = nullptr;
    TControlPort* focused_ = nullptr;
};

// Copies a quotation as storing and showing do: entries, name, contact
// information, modified mark, currency, part reference, description, terms
// group, schedule name and expiration; App and AppFile stay.
void CopyQuotation(TLOMQuoteList& target, const TLOMQuoteList& source);

// The wiring of the main window: the data module's quote, contact and report
// datasets, its catalog, and the settings file "data/Ortello.INI".
void SetControllerDesignValues(TMultiQuoteController& controller, TLOMNodeData* catalog, TQuoteDataset* quote,
                               TBaseListDataset* contact, TQuoteDataset* preview);

ORTELLO_EXCEPTION(EInvalidFileType, EQorException)
inline constexpr const char* kInvalidQuoteFile = "Invalid Quote File Format - ";

}  // namespace ortello
