/*
 * Keeps several quotations open at once and shows the active one through a shared quote dataset.
 * StoreGrid copies the grid's working list back into the active TUndoRedoQuoteList, and ShowActive
 * copies the active one out to the grid and reopens the datasets, so switching, adding, removing
 * or saving stores first and shows after. Tab and menu ports, dataset hooks and the cut-copy-paste
 * handler are wired through callbacks that the setters replace and the destructor clears. Each
 * quotation has its own undo and redo lists, and steps run under a suppress value that stops new
 * steps from being recorded. Open and recent files are read from an INI file when the window is
 * created and written back when the controller is destroyed.
 */
#include "workspace/MultiQuoteController.h"

#include <algorithm>
#include <filesystem>
#include <unordered_map>

#include "catalog/CatalogEditors.h"
#include "catalog/QuoteDiscounts.h"
#include "dataviews/Datasets.h"
#include "library/SectionIniFile.h"
#include "platform/MessageDialogs.h"
#include "platform/Timer.h"

namespace ortello {

namespace {

// Section names in the settings file. ReadSettings and WriteSettings use the same two sections, so
// a change here must match on both sides.
constexpr const char* kOpenFiles = "OpenFiles";
constexpr const char* kMRUFiles = "MRUFiles";
// A schedule name handled specially: ApplyScheduleTo clears discounts for it instead of looking it
// up in the catalog.
constexpr const char* kDefault = "Default";

// A quotation's name is the full path of its file.
std::string FullPath(const std::string& path) {
    // An empty path stays empty, because absolute() would turn it into the current directory.
    if (path.empty()) return path;
    std::error_code ec;
    const std::filesystem::path p = std::filesystem::absolute(path, ec);
    // On failure the input comes back unchanged. Otherwise the path is made absolute and
    // normalised: with the current directory /work, "data/../q.qor" becomes "/work/q.qor". Names
    // then compare equal in TQuotes::IndexOfName however the path was typed.
    return ec ? path : p.lexically_normal().string();
}

// Looks up a catalog schedule by display name. It returns null when there is no catalog or no
// schedule of that name, so callers can use it both as a presence test and as a lookup.
const TCustomDiscount* FindSchedule(const TLOMNodeData* catalog, std::string_view name) {
    if (!catalog) return nullptr;
    const int i = catalog->Schedules().IndexOfDisplayName(name);
    return i < 0 ? nullptr : catalog->Schedules().Item(i);
}

// Keeps a list's updating flag set for a scope and puts back what it was.
class UpdatingScope {
public:
    // The previous updating state is captured before BeginUpdate, so the destructor knows whether
    // an outer scope still owns the update.
    explicit UpdatingScope(TQuoteList& l) : l_(l), was_(l.IsUpdating()) { l_.BeginUpdate(); }
    ~UpdatingScope() {
        // EndUpdate runs only when the list was not already updating, so a nested scope leaves an
        // outer update running.
        if (!was_) l_.EndUpdate();
    }
    UpdatingScope(const UpdatingScope&) = delete;
    UpdatingScope& operator=(const UpdatingScope&) = delete;

private:
    TQuoteList& l_;
    bool was_;
};

}  // namespace

// Replaces target with a copy of source. It is used in both directions between the grid and a
// stored quotation, and also to fill the preview.
void CopyQuotation(TLOMQuoteList& target, const TLOMQuoteList& source) {
    // Copying onto itself would Clear the source before reading it, so it is skipped.
    if (&target == &source) return;
    UpdatingScope updating(target);
    target.Clear();
    target.SetCurrencyType(source.CurrencyType());
    target.SetPartRef(source.PartRef());
    target.AddQuoteEntries(source);
    target.SetFileName(source.FileName());
    target.ContactInfo()->Assign(source.ContactInfo());
    target.SetDescription(source.Description());
    target.SetTermsGroup(source.TermsGroup());
    target.SetDiscountSchedule(source.DiscountSchedule());
    target.SetScheduleExpiration(source.ScheduleExpiration());
    // The modified flag is copied last, so the target ends with the source's flag whatever the
    // setters above did to it.
    if (source.IsModified())
        target.SetModified();
    else
        target.ClearModified();
}

// Fills in the controller's name, an INI file "Ortello.INI" under "data/" for its settings
// storage, and the catalog and datasets it works with.
void SetControllerDesignValues(TMultiQuoteController& c, TLOMNodeData* catalog, TQuoteDataset* quote,
                               TBaseListDataset* contact, TQuoteDataset* preview) {
    c.SetName("MultiQuoteController1");
    c.Storage()->SetStorageType(stIniFile);
    c.Storage()->SetIniFilePath("data/");
    c.Storage()->SetIniFileName("Ortello.INI");
    c.SetDAV(catalog);
    c.SetQuoteDataset(quote);
    c.SetContactInfoDataset(contact);
    c.SetPreviewDataset(preview);
}

// ---------------------------------------------------------------- TUndoRedoQuoteList

const TClassInfo& TUndoRedoQuoteList::StaticClass() {
    // The function-local static builds the class record once, on first use, with TLOMQuoteList as
    // its parent.
    static const TClassInfo& info =
        *ClassBuilder<TUndoRedoQuoteList>("TUndoRedoQuoteList", &TLOMQuoteList::StaticClass()).Build();
    return info;
}

// Each quotation owns its undo and redo lists for its whole life.
TUndoRedoQuoteList::TUndoRedoQuoteList() : lists_(std::make_unique<TUndoRedoLists>()) {}

// Clears the change callback first, so the lists cannot call back through this while it is being
// destroyed.
TUndoRedoQuoteList::~TUndoRedoQuoteList() { lists_->OnChange = nullptr; }

void TUndoRedoQuoteList::SetController(TMultiQuoteController* controller) {
    controller_ = controller;
    lists_->SetController(controller);
    // The callback reports list changes only while a controller is set. The controller rebuilds
    // its menus only when the quotation is the active one.
    if (controller)
        lists_->OnChange = [this](TObject*) {
            if (controller_) controller_->UndoListsChanged(this);
        };
    else
        lists_->OnChange = nullptr;
}

// ---------------------------------------------------------------- TQuotes

const TClassInfo& TQuotes::StaticClass() {
    static const TClassInfo& info = *ClassBuilder<TQuotes>("TQuotes", &TQorPersistList::StaticClass()).Build();
    return info;
}

int TQuotes::IndexOfName(std::string_view name) const {
    // Names compare case-insensitively. The result is the first match, or -1 when no quotation has
    // that name.
    for (int i = 0; i < Count(); ++i)
        if (SameText(Quote(i)->FileName(), name)) return i;
    return -1;
}

// ---------------------------------------------------------------- the controller

const TClassInfo& TMultiQuoteController::StaticClass() {
    using C = TMultiQuoteController;
    // Published properties for streaming. ActiveQuote and the four pricing properties are each
    // followed by Stored(false); the pricing getters read from the active quotation, not from a
    // field of the controller.
    static const TClassInfo& info =
        *ClassBuilder<C>("TMultiQuoteController", &TComponent::StaticClass())
             .Prop("Storage", TStringPersistentStorage::StaticClass().TypeInfo(), &C::Storage, &C::SetStorage)
             .Prop("ContactInfoDataset", TBaseListDataset::StaticClass().TypeInfo(), &C::ContactInfoDataset,
                   &C::SetContactInfoDataset)
             .Prop("QuoteDataset", TQuoteDataset::StaticClass().TypeInfo(), &C::QuoteDataset, &C::SetQuoteDataset)
             .Prop("ActiveQuote", TypeInteger(), &C::ActiveQuote, &C::SetActiveQuote)
             .Stored(false)
             .Prop("PreviewDataset", TQuoteDataset::StaticClass().TypeInfo(), &C::PreviewDataset,
                   &C::SetPreviewDataset)
             .Prop("DAV", TLOMNodeData::StaticClass().TypeInfo(), &C::DAV, &C::SetDAV)
             .Prop("CurrencyType", TypeTCurrencyType(), &C::CurrencyType, &C::SetCurrencyType)
             .Stored(false)
             .Prop("DiscountSchedule", TypeString(), &C::DiscountSchedule, &C::SetDiscountSchedule)
             .Stored(false)
             .Prop("TermsGroup", TypeString(), &C::TermsGroup, &C::SetTermsGroup)
             .Stored(false)
             .Prop("PartRef", TypeTPartRef(), &C::PartRef, &C::SetPartRef)
             .Stored(false)
             .Build();
    return info;
}

// Sets suppress_ for a scope and restores the previous value on exit, even when the step throws.
// RunStep uses 1 for undo and 2 for redo; while it is non-zero, RecordStep and the field hooks
// record nothing.
struct TMultiQuoteController::SuppressScope {
    TMultiQuoteController& c;
    int saved;
    SuppressScope(TMultiQuoteController& controller, int value) : c(controller), saved(controller.suppress_) {
        c.suppress_ = value;
    }
    ~SuppressScope() { c.suppress_ = saved; }
};

// The settings storage and the shared cut-copy-paste list and undo command registry are set up
// here. The global list is claimed only when no other controller holds it.
TMultiQuoteController::TMultiQuoteController(TComponent* owner)
    : TComponent(owner),
      storage_(std::make_unique<TStringPersistentStorage>(this)),
      ccp_(&CCPContainerList()),
      commands_(&UndoRedoCommands()) {
    if (!ccp_->Controller()) ccp_->SetController(this);
    handler_ = ccp_->NullHandler();
    // The start-up placeholder.
    AddQuote(std::make_unique<TUndoRedoQuoteList>());
    active_ = 0;
    placeholder_ = true;
}

TMultiQuoteController::~TMultiQuoteController() {
    try {
        // Settings are written only after WindowCreated has read them, so a controller that never
        // reached that point cannot overwrite the file with its start-up placeholder.
        if (restored_) WriteSettings();
    } catch (const std::exception&) {
        // Settings that cannot be written are not worth a failure on the way out.
    }
    // Callbacks into this are removed from the timer, the ports and the datasets before members go
    // away, so nothing can call back into a dying controller.
    if (focusTimer_) focusTimer_->Stop();
    UnhookDatasets();
    for (TQuoteTabsPort* t : {tabs_, previewTabs_})
        if (t) {
            t->OnChanging = nullptr;
            t->OnChange = nullptr;
            t->IsModified = nullptr;
        }
    for (TStepMenuPort* m : {reopenMenu_, undoMenu_, redoMenu_})
        if (m) m->OnClick = nullptr;
    // Any handler still bound to the focused control lets go of it, and the shared list is
    // released if this controller holds it.
    for (int i = 0; i < ccp_->Count(); ++i)
        if (ccp_->Handler(i)->Control() == focused_) ccp_->Handler(i)->SetControl(nullptr);
    if (ccp_->Controller() == this) ccp_->SetController(nullptr);
    // Quotations are detached before they are cleared, so their undo-list callbacks no longer
    // reach the controller.
    for (int i = 0; i < quotes_.Count(); ++i) quotes_.Quote(i)->SetController(nullptr);
    quotes_.Clear();
}

// ---------------------------------------------------------------- ports and components

void TMultiQuoteController::SetReOpenMenu(TStepMenuPort* menu) {
    // The old menu's callback is dropped before the new one is wired, so a replaced menu stops
    // reaching this controller.
    if (reopenMenu_) reopenMenu_->OnClick = nullptr;
    reopenMenu_ = menu;
    if (menu)
        menu->OnClick = [this](int i) {
            if (i < 0 || i >= reopen_.Count()) return;
            // The path is copied before opening, because OpenQuote removes it from reopen_ and a
            // reference into the list would dangle.
            const std::string path = reopen_[i];  // opening changes the list
            OpenQuoteFile(path);
        };
    RebuildReopenMenu();
}

void TMultiQuoteController::SetUndoMenu(TStepMenuPort* menu) {
    if (undoMenu_) undoMenu_->OnClick = nullptr;
    undoMenu_ = menu;
    if (menu) menu->OnClick = [this](int i) { UndoStep(i); };
    RebuildUndoMenus();
}

void TMultiQuoteController::SetRedoMenu(TStepMenuPort* menu) {
    if (redoMenu_) redoMenu_->OnClick = nullptr;
    redoMenu_ = menu;
    if (menu) menu->OnClick = [this](int i) { RedoStep(i); };
    RebuildUndoMenus();
}

void TMultiQuoteController::SetContactInfoDataset(TBaseListDataset* v) {
    // Setting the same dataset again is a no-op. Otherwise the hooks come off before the pointer
    // changes, so the old dataset keeps no callbacks into this.
    if (v == contactDataset_) return;
    UnhookDatasets();
    if (contactDataset_) RemoveFreeNotification(contactDataset_);
    contactDataset_ = v;
    // FreeNotification makes Notification null this pointer if the dataset is destroyed first.
    if (v) v->FreeNotification(this);
    HookDatasets();
}

void TMultiQuoteController::SetQuoteDataset(TQuoteDataset* v) {
    if (v == quoteDataset_) return;
    UnhookDatasets();
    if (quoteDataset_) RemoveFreeNotification(quoteDataset_);
    quoteDataset_ = v;
    if (v) v->FreeNotification(this);
    HookDatasets();
}

void TMultiQuoteController::SetPreviewDataset(TQuoteDataset* v) {
    if (v == previewDataset_) return;
    // The preview dataset is never hooked, so only the free notification has to move with it.
    if (previewDataset_) RemoveFreeNotification(previewDataset_);
    previewDataset_ = v;
    if (v) v->FreeNotification(this);
}

void TMultiQuoteController::SetDAV(TLOMNodeData* v) {
    if (v == dav_) return;
    if (dav_) RemoveFreeNotification(dav_);
    dav_ = v;
    if (v) v->FreeNotification(this);
}

void TMultiQuoteController::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    if (operation != TOperation::opRemove) return;
    // Both data hooks are removed and put back, so the dataset that survives keeps its hooks and
    // the one being removed loses them.
    if (component == contactDataset_ || component == quoteDataset_) {
        UnhookDatasets();
        if (component == contactDataset_) contactDataset_ = nullptr;
        if (component == quoteDataset_) quoteDataset_ = nullptr;
        HookDatasets();
    }
    if (component == previewDataset_) previewDataset_ = nullptr;
    if (component == dav_) dav_ = nullptr;
}

// Contact edits go to ContactFieldChanging and quote-line edits to QuoteFieldChanging, and the
// grid list's own change event marks the active quotation. Calling it again only replaces the same
// callbacks.
void TMultiQuoteController::HookDatasets() {
    if (contactDataset_)
        contactDataset_->OnFieldChanging = [this](TPersistent*, TField* f, const std::string& o, const std::string& n) {
            ContactFieldChanging(f, o, n);
        };
    if (quoteDataset_) {
        quoteDataset_->OnFieldChanging = [this](TPersistent* r, TField*, const std::string& o, const std::string& n) {
            QuoteFieldChanging(r, o, n);
        };
        if (TLOMQuoteList* grid = quoteDataset_->QuoteList()) grid->OnQuoteChange = [this](TObject*) { GridQuoteChanged(); };
    }
}

void TMultiQuoteController::UnhookDatasets() {
    if (contactDataset_) contactDataset_->OnFieldChanging = nullptr;
    if (quoteDataset_) {
        quoteDataset_->OnFieldChanging = nullptr;
        if (TLOMQuoteList* grid = quoteDataset_->QuoteList()) grid->OnQuoteChange = nullptr;
    }
}

// Tabs are rebuilt from the open quotations, one per quotation in the same order. The tab index
// always equals the quotation index, which RemoveQuote and RenameTabs rely on.
void TMultiQuoteController::SetTabControl(TQuoteTabsPort* tabs) {
    if (tabs_) {
        tabs_->OnChanging = nullptr;
        tabs_->OnChange = nullptr;
        tabs_->IsModified = nullptr;
    }
    tabs_ = tabs;
    if (!tabs) return;
    tabs->OnChanging = [this] { TabChanging(); };
    tabs->OnChange = [this] { TabChanged(); };
    // The bounds check keeps a tab drawn during a rebuild from reading past the quotation list.
    tabs->IsModified = [this](int i) { return i >= 0 && i < QuoteCount() && Quote(i)->IsModified(); };
    tabs->Clear();
    for (int i = 0; i < QuoteCount(); ++i) tabs->AddTab(TabCaption(Quote(i)->FileName()));
    tabs->SetTabIndex(active_);
}

void TMultiQuoteController::SetPreviewTabs(TQuoteTabsPort* tabs) {
    if (previewTabs_) {
        previewTabs_->OnChange = nullptr;
        previewTabs_->IsModified = nullptr;
    }
    previewTabs_ = tabs;
    if (!tabs) return;
    // Same captions and drawing as the quotation tabs.
    tabs->OnChange = [this] { LoadPreview(); };
    tabs->IsModified = [this](int i) { return i >= 0 && i < QuoteCount() && Quote(i)->IsModified(); };
    tabs->Clear();
    for (int i = 0; i < QuoteCount(); ++i) tabs->AddTab(TabCaption(Quote(i)->FileName()));
    tabs->SetTabIndex(active_);
}

// The old timer is stopped so a pending FocusSettled from it cannot fire after it is replaced.
void TMultiQuoteController::SetFocusTimer(TOneShotTimer* t) {
    if (focusTimer_) focusTimer_->Stop();
    focusTimer_ = t;
}

void TMultiQuoteController::SetCutCopyPaste(TCCPContainerList* list) {
    // The old list is released and the old handler unbound before switching. A null list falls
    // back to the global one.
    if (ccp_->Controller() == this) ccp_->SetController(nullptr);
    if (handler_) handler_->SetControl(nullptr);
    ccp_ = list ? list : &CCPContainerList();
    if (!ccp_->Controller()) ccp_->SetController(this);
    handler_ = ccp_->NullHandler();
}

// ---------------------------------------------------------------- state

TUndoRedoQuoteList* TMultiQuoteController::Active() const {
    // Null when active_ is -1, which CloseAll and CloseQuote set briefly before NewPlaceholder
    // adds a new one.
    return active_ >= 0 && active_ < quotes_.Count() ? quotes_.Quote(active_) : nullptr;
}

// The quotation behind the quote dataset: the grid's working copy of the active quotation.
TLOMQuoteList* TMultiQuoteController::GridQuote() const { return quoteDataset_ ? quoteDataset_->QuoteList() : nullptr; }

// Tab captions show only the file name part of the quotation's full path.
std::string TMultiQuoteController::TabCaption(std::string_view name) { return ExtractFileName(name); }

std::vector<std::string> TMultiQuoteController::ScheduleChoices() const {
    return ortello::ScheduleChoices(dav_ ? &dav_->Schedules() : nullptr);
}

std::vector<std::string> TMultiQuoteController::TermsChoices() const {
    // "No Terms" is always the first choice, followed by any group names from termsGroups_.
    std::vector<std::string> v{"No Terms"};
    if (termsGroups_)
        for (std::string& n : termsGroups_->GroupNames()) v.push_back(std::move(n));
    return v;
}

// With no active quotation these getters fall back to the current currency, the default schedule,
// an empty terms group and prVelmar.
TCurrencyType TMultiQuoteController::CurrencyType() const {
    const TUndoRedoQuoteList* a = Active();
    return a ? a->CurrencyType() : CurrentCurrency();
}

std::string TMultiQuoteController::DiscountSchedule() const {
    const TUndoRedoQuoteList* a = Active();
    return a ? a->DiscountSchedule() : std::string(kDefault);
}

std::string TMultiQuoteController::TermsGroup() const {
    // The terms group is read from the grid first, because SetTermsGroup writes it there and the
    // grid can be ahead of the stored copy.
    if (const TLOMQuoteList* grid = GridQuote()) return grid->TermsGroup();
    const TUndoRedoQuoteList* a = Active();
    return a ? a->TermsGroup() : std::string();
}

TPartRef TMultiQuoteController::PartRef() const {
    const TUndoRedoQuoteList* a = Active();
    return a ? a->PartRef() : prVelmar;
}

// Blank means no lines and every contact text empty; a placeholder like this may be replaced by an
// opened file.
bool TMultiQuoteController::IsBlank(const TLOMQuoteList& q) {
    if (q.Count() > 0) return false;
    for (int f = 0; f < TContactInformation::kTextCount; ++f)
        if (!q.ContactInfo()->Text(static_cast<TContactInformation::TField>(f)).empty()) return false;
    return true;
}

// ---------------------------------------------------------------- showing and storing

void TMultiQuoteController::CloseDatasets() {
    if (contactDataset_) contactDataset_->Close();
    if (quoteDataset_) quoteDataset_->Close();
}

// Copies grid edits into the active quotation. Each switch or change of the active quotation calls
// this first, otherwise edits in the grid would be lost or written to the wrong quotation.
void TMultiQuoteController::StoreGrid() {
    TLOMQuoteList* grid = GridQuote();
    TUndoRedoQuoteList* a = Active();
    if (grid && a) CopyQuotation(*a, *grid);
}

void TMultiQuoteController::ShowActive() {
    TLOMQuoteList* grid = GridQuote();
    TUndoRedoQuoteList* a = Active();
    if (grid && a) {
        // Datasets are closed before the grid list is overwritten, so they do not show the list
        // while it changes.
        CloseDatasets();
        CopyQuotation(*grid, *a);
    }
    Refresh();
}

// Datasets are reopened only when the quote dataset has a list, but menus, tabs and listeners are
// updated either way.
void TMultiQuoteController::Refresh() {
    if (quoteDataset_ && quoteDataset_->QuoteList()) {
        CloseDatasets();
        quoteDataset_->Open();
        if (contactDataset_) contactDataset_->Open();
    }
    RebuildUndoMenus();
    RepaintTabs();
    if (OnCurrencyChange) OnCurrencyChange(this, CurrencyType());
    if (OnQuoteChange) OnQuoteChange(this);
}

void TMultiQuoteController::LoadPreview() {
    // The grid is stored first, so previewing the active quotation shows its unsaved grid edits.
    StoreGrid();
    // Without preview tabs the preview follows the active quotation.
    const int i = previewTabs_ ? previewTabs_->TabIndex() : active_;
    if (!previewDataset_ || !previewDataset_->QuoteList() || i < 0 || i >= QuoteCount()) return;
    previewDataset_->Close();
    CopyQuotation(*previewDataset_->QuoteList(), *Quote(i));
    previewDataset_->Open();
    if (OnPreviewChange) OnPreviewChange(this);
}

void TMultiQuoteController::SelectTabs() {
    if (tabs_) tabs_->SetTabIndex(active_);
    if (previewTabs_) previewTabs_->SetTabIndex(active_);
}

void TMultiQuoteController::RepaintTabs() {
    if (tabs_) tabs_->Repaint();
    if (previewTabs_) previewTabs_->Repaint();
}

void TMultiQuoteController::RenameTabs(int index) {
    if (index < 0 || index >= QuoteCount()) return;
    const std::string caption = TabCaption(Quote(index)->FileName());
    // Only tabs that already have that index are renamed, so a port with fewer tabs is left alone.
    for (TQuoteTabsPort* t : {tabs_, previewTabs_})
        if (t && index < t->Count()) t->SetCaption(index, caption);
}

// Stores the grid into the old quotation before active_ moves, then shows the new one. Unlike
// SetActiveQuote it runs even for the current index, which refreshes the grid from the stored
// copy.
void TMultiQuoteController::Activate(int index) {
    if (index < 0 || index >= QuoteCount()) return;
    StoreGrid();
    active_ = index;
    SelectTabs();
    ShowActive();
}

void TMultiQuoteController::SetActiveQuote(int index) {
    if (index == active_ || index < 0 || index >= QuoteCount()) return;
    Activate(index);
}

// Called by the tab port before the selection moves, while active_ still names the old quotation,
// so its grid edits go to the right place.
void TMultiQuoteController::TabChanging() { StoreGrid(); }

void TMultiQuoteController::TabChanged() {
    // A tab index out of range, such as -1 while the tabs are empty, is ignored.
    const int i = tabs_ ? tabs_->TabIndex() : -1;
    if (i < 0 || i >= QuoteCount()) return;
    active_ = i;
    ShowActive();
}

void TMultiQuoteController::GridQuoteChanged() {
    // followGrid_ stays false until WindowCreated, so grid changes made while starting up mark
    // nothing as modified.
    if (!followGrid_) return;
    if (TUndoRedoQuoteList* a = Active()) a->SetModified();
    RepaintTabs();
}

void TMultiQuoteController::MarkBothModified() {
    if (TUndoRedoQuoteList* a = Active()) a->SetModified();
    if (TLOMQuoteList* grid = GridQuote()) grid->SetModified();
}

// ---------------------------------------------------------------- quotations

TUndoRedoQuoteList* TMultiQuoteController::AddQuote(std::unique_ptr<TUndoRedoQuoteList> quote) {
    TUndoRedoQuoteList* q = quote.get();
    q->SetController(this);
    quotes_.Add(std::move(quote));
    return q;
}

// Returns the base when no quotation has it, otherwise the first free numbered form: with
// "NewQuote" taken, "NewQuote0", then "NewQuote1".
std::string TMultiQuoteController::FreeName(std::string_view base) const {
    if (quotes_.IndexOfName(base) < 0) return std::string(base);
    for (int i = 0;; ++i) {
        std::string name = std::string(base) + IntToStr(i);
        if (quotes_.IndexOfName(name) < 0) return name;
    }
}

void TMultiQuoteController::RemoveQuote(int index) {
    if (index < 0 || index >= QuoteCount()) return;
    // The quotation is detached before it is deleted, so its undo lists stop calling back. Its
    // tabs are removed at the same index.
    quotes_.Quote(index)->SetController(nullptr);
    quotes_.Delete(index);
    if (tabs_ && index < tabs_->Count()) tabs_->RemoveTab(index);
    if (previewTabs_ && index < previewTabs_->Count()) {
        previewTabs_->RemoveTab(index);
        // When removing the selected preview tab leaves no selection, the one before it is chosen,
        // or the first: removing index 2 selects 1, and removing 0 selects 0.
        if (previewTabs_->TabIndex() < 0 && previewTabs_->Count() > 0)
            previewTabs_->SetTabIndex(index > 0 ? index - 1 : 0);
    }
}

// Adds an unmodified quotation with a free generated name, priced with the catalog's currency and
// schedule. It has no file, so SaveQuote will not save it without a name.
void TMultiQuoteController::NewPlaceholder() {
    auto q = std::make_unique<TUndoRedoQuoteList>();
    q->SetFileName(FreeName("NewQuote"));
    if (dav_) {
        q->SetCurrencyType(dav_->CurrencyType());
        q->SetDiscountSchedule(dav_->Schedule());
        if (const TCustomDiscount* s = FindSchedule(dav_, dav_->Schedule())) q->SetScheduleExpiration(s->ExpirationDate());
    }
    const std::string caption = TabCaption(q->FileName());
    AddQuote(std::move(q));
    for (TQuoteTabsPort* t : {tabs_, previewTabs_})
        if (t) t->AddTab(caption);
    active_ = QuoteCount() - 1;
    // Marks it as a placeholder, so the next OpenQuote may replace it while it is still blank.
    placeholder_ = true;
    SelectTabs();
}

// Unlike the placeholder, a created quotation is marked modified, so closing it asks whether to
// save. An empty name becomes "NewQuote", and a taken name gets a number.
void TMultiQuoteController::CreateQuote(std::string_view name) {
    StoreGrid();
    auto q = std::make_unique<TUndoRedoQuoteList>();
    q->SetFileName(FreeName(name.empty() ? std::string_view("NewQuote") : name));
    if (dav_) {
        q->SetDiscountSchedule(dav_->Schedule());
        if (const TCustomDiscount* s = FindSchedule(dav_, dav_->Schedule())) q->SetScheduleExpiration(s->ExpirationDate());
    }
    q->SetModified();
    const std::string caption = TabCaption(q->FileName());
    AddQuote(std::move(q));
    for (TQuoteTabsPort* t : {tabs_, previewTabs_})
        if (t) t->AddTab(caption);
    active_ = QuoteCount() - 1;
    SelectTabs();
    ShowActive();
}

bool TMultiQuoteController::OpenQuote(const std::string& pathIn) {
    const std::string path = FullPath(pathIn);
    // An open, unmodified quotation of the same path is activated instead of loaded again.
    const int open = quotes_.IndexOfName(path);
    if (open >= 0 && !Quote(open)->IsModified()) {
        Activate(open);
        return true;
    }
    std::unique_ptr<TUndoRedoQuoteList> loaded;
    try {
        loaded = std::make_unique<TUndoRedoQuoteList>();
        loaded->LoadFromFile(path);
        // The loaded quotation's categories are refreshed from the catalog, then it is priced by
        // its saved schedule if the catalog has it.
        if (dav_) RefreshProductCategories(*dav_, *loaded);
        const std::string schedule = loaded->DiscountSchedule();
        if (!SameText(schedule, kDefault) && FindSchedule(dav_, schedule)) {
            ApplyScheduleToQuote(*dav_, *loaded, schedule);
        } else {
            // A schedule this installation does not have prices the quotation as the default one.
            loaded->ClearDiscounts();
            loaded->SetCurrencyType(ctUSDollar);
            loaded->SetDiscountSchedule(kDefault);
            loaded->SetScheduleExpiration(0);
        }
        loaded->RecalculateTotals();
        // Loading and repricing may mark it, so the flag is cleared after them: a quotation just
        // opened has nothing to save.
        loaded->ClearModified();
        loaded->SetHasFile(true);
    } catch (const std::exception&) {
        // Any failure to load or price leaves nothing loaded, and the function returns false.
        loaded.reset();
    }
    // The path leaves the reopen list whether or not it loaded.
    RemoveFromReopen(path);
    if (!loaded) return false;

    TUndoRedoQuoteList* a = Active();
    // A placeholder is either the one flagged by placeholder_ or the first quotation still named
    // "NewQuote". Generated names are not full paths, so an opened file cannot match them.
    const bool placeholder = a && (placeholder_ || (active_ == 0 && SameText(a->FileName(), "NewQuote")));
    // Only an untouched placeholder gives way; one the user filled in stays open.
    if (placeholder && IsBlank(*a)) {
        CloseDatasets();
        a->SetController(nullptr);
        // The blank placeholder is swapped out in place at the same index, so the tabs keep their
        // count and only need renaming.
        quotes_.Delete(active_);
        loaded->SetController(this);
        quotes_.Insert(active_, loaded.release());
        RenameTabs(active_);
        placeholder_ = false;
    } else {
        // Otherwise the active quotation's grid edits are stored before the new one is appended
        // and made active.
        StoreGrid();
        const std::string caption = TabCaption(loaded->FileName());
        AddQuote(std::move(loaded));
        for (TQuoteTabsPort* t : {tabs_, previewTabs_})
            if (t) t->AddTab(caption);
        active_ = QuoteCount() - 1;
    }
    SelectTabs();
    ShowActive();
    return true;
}

void TMultiQuoteController::OpenQuoteFile(const std::string& path) {
    // Turns a failed open into an exception carrying the path.
    if (!OpenQuote(path)) throw EInvalidFileType(kInvalidQuoteFile + path);
}

bool TMultiQuoteController::SaveQuote() {
    StoreGrid();
    TUndoRedoQuoteList* a = Active();
    // A generated name has no file to go to: the window asks for one. The marks
    // stay until the quotation is really saved.
    if (!a || !a->HasFile()) return false;
    // Saves under its current full path; the name and the tabs do not change.
    a->SaveToFile(a->FileName());
    a->ClearModified();
    ShowActive();
    return true;
}

void TMultiQuoteController::SaveQuoteAs(const std::string& pathIn) {
    StoreGrid();
    TUndoRedoQuoteList* a = Active();
    if (!a) return;
    // The given path becomes the quotation's file after a relative path is made absolute, so the
    // tab is renamed from it.
    a->SaveToFile(FullPath(pathIn));
    a->SetHasFile(true);
    a->ClearModified();
    RenameTabs(active_);
    ShowActive();
}

bool TMultiQuoteController::SaveTo(TUndoRedoQuoteList& quote) {
    std::string path = quote.FileName();
    if (!quote.HasFile()) {
        // A quotation without a file asks OnSaveAsRequest for a path. No handler, or an empty
        // answer, means no save, and the result is false.
        path = OnSaveAsRequest ? OnSaveAsRequest(quote.FileName()) : std::string();
        if (path.empty()) return false;
        path = FullPath(path);
    }
    quote.SaveToFile(path);
    quote.SetHasFile(true);
    quote.ClearModified();
    return true;
}

void TMultiQuoteController::CloseQuote() {
    TUndoRedoQuoteList* a = Active();
    if (!a) return;
    StoreGrid();
    if (a->IsModified()) {
        // With no dialog port the answer is taken as No, so a modified quotation closes unsaved.
        const TModalResult r =
            dialogs_ ? dialogs_->MessageDlg(Fmt("File '%0s' has changed!  Save?", a->FileName()), mtWarning,
                                            Buttons({mbYes, mbNo, mbCancel}))
                     : mrNo;
        if (r == mrCancel) return;
        // A save that did not happen (no file name given) keeps the quotation open.
        if (r == mrYes && !SaveTo(*a)) return;
    }
    CloseDatasets();
    // Only quotations with a file go to the reopen list, and AddToReopen also skips paths that no
    // longer exist.
    if (a->HasFile()) AddToReopen(a->FileName());
    const int removed = active_;
    RemoveQuote(removed);
    // Closing the last quotation leaves a fresh placeholder, so there is always one to show.
    if (QuoteCount() == 0) {
        active_ = -1;
        NewPlaceholder();
    } else {
        // Removing the last index moves the selection back one; any other removal leaves active_
        // on the quotation that moved up into its place.
        if (active_ >= QuoteCount()) active_ = QuoteCount() - 1;
        SelectTabs();
        RenameTabs(active_);
    }
    ShowActive();
}

// Asks about each modified quotation in order. With withCancel, Cancel stops at once and returns
// false; without it the answers are only Yes or No, and the result is true.
bool TMultiQuoteController::AskSaveAll(bool withCancel) {
    StoreGrid();
    for (int i = 0; i < QuoteCount(); ++i) {
        TUndoRedoQuoteList* q = Quote(i);
        if (!q->IsModified()) continue;
        const TMsgDlgButtons buttons = withCancel ? Buttons({mbYes, mbNo, mbCancel}) : Buttons({mbYes, mbNo});
        const TModalResult r =
            dialogs_ ? dialogs_->MessageDlg(Fmt("File '%0s' has changed!  Save?", q->FileName()), mtWarning, buttons)
                     : mrNo;
        if (withCancel && r == mrCancel) return false;
        // A Yes whose save did not happen, such as an empty file name, leaves the quotation
        // modified and goes on to the next.
        if (r == mrYes) SaveTo(*q);
    }
    RepaintTabs();
    return true;
}

void TMultiQuoteController::CloseAll() {
    AskSaveAll();
    CloseDatasets();
    // Deletes from the end, so the indices still to visit stay valid.
    for (int i = QuoteCount() - 1; i >= 0; --i) {
        TUndoRedoQuoteList* q = Quote(i);
        if (q->HasFile()) AddToReopen(q->FileName());
        q->SetController(nullptr);
        quotes_.Delete(i);
    }
    for (TQuoteTabsPort* t : {tabs_, previewTabs_})
        if (t) t->Clear();
    active_ = -1;
    NewPlaceholder();
    ShowActive();
}

// ---------------------------------------------------------------- adding and removing

template <class F>
void TMultiQuoteController::RecordStep(int kind, F create) {
    // Records an undo step on the active quotation only when there is one, no step is running and
    // a command registry is set. create gets the registered class for kind and may return null, in
    // which case nothing is recorded.
    TUndoRedoQuoteList* a = Active();
    if (!a || suppress_ || !commands_) return;
    const TUndoRedoClass* cls = commands_->Find(kind);
    if (!cls) return;  // the change itself still happens
    if (std::unique_ptr<TCustomUndoRedo> command = create(*cls)) a->UndoLists().Record(std::move(command));
}

void TMultiQuoteController::AddEntries(const TLOMQuoteList& list, int target, const std::string* group) {
    // target -1 means the active quotation. An index past the end adds nothing.
    TUndoRedoQuoteList* q = target < 0 ? Active() : (target < QuoteCount() ? Quote(target) : nullptr);
    if (!q) return;
    const bool isActive = q == Active();
    // When adding to the active quotation, grid edits are stored first, because ShowActive below
    // overwrites the grid from the stored copy.
    if (isActive) StoreGrid();
    {
        UpdatingScope updating(*q);
        q->Batch([&] {
            // The lines by part number and group (case ignored), first of each: one
            // pass over the quotation however many parts come.
            std::unordered_map<std::string, TLOMQuoteEntry*> lines;
            // Parts match by part number and group, case ignored: part "ab-1" in group "Main"
            // gives the key "AB-1\x1fMAIN", the same key as "AB-1" in "main". The separator keeps
            // the two parts from running together.
            auto key = [](std::string_view partNo, std::string_view g) {
                return UpperCase(partNo) + '\x1f' + UpperCase(g);
            };
            lines.reserve(static_cast<size_t>(q->Count() + list.Count()));
            // emplace keeps the first line for a key, so when the quotation already has
            // duplicates, the first one takes the added quantity.
            for (int i = 0; i < q->Count(); ++i) lines.emplace(key(q->Entry(i)->PartNo(), q->Entry(i)->Group()), q->Entry(i));
            for (int i = 0; i < list.Count(); ++i) {
                const TLOMQuoteEntry& e = *list.Entry(i);
                // A given group overrides each entry's own group, and it also becomes the new
                // line's product category.
                const std::string g = group ? *group : e.Group();
                const std::string k = key(e.PartNo(), g);
                if (const auto found = lines.find(k); found != lines.end()) {
                    // A part already present has its quantity raised. With 2 on the line and 3
                    // added, it becomes 5 and no line is added.
                    found->second->SetQuantity(found->second->Quantity() + e.Quantity());
                } else {
                    TLOMQuoteEntry* line = q->AddCopy(&e);
                    line->SetGroup(g);
                    line->SetProdCat(g);
                    line->SetQuantity(e.Quantity());
                    // New lines go into the map too, so a part that comes twice in one list merges
                    // into one line.
                    lines.emplace(k, line);
                }
            }
        });
    }
    if (list.Count() > 0) q->SetModified();
    // The undo step is recorded after the lines are added, in one command for the whole list,
    // carrying the grid's part reference when there is a grid.
    if (list.Count() > 0 && !suppress_ && commands_) {
        if (const TUndoRedoClass* cls = commands_->Find(ukQuoteAdd)) {
            const TPartRef partRef = GridQuote() ? GridQuote()->PartRef() : q->PartRef();
            std::unique_ptr<TCustomUndoRedo> command =
                group ? cls->CreateQuoteListGroup(list, *group, partRef) : cls->CreateQuoteList(list, partRef);
            if (command) q->UndoLists().Record(std::move(command));
        }
    }
    // The new lines are priced by the quotation's own schedule.
    ApplyScheduleTo(*q, q->DiscountSchedule());
    if (isActive)
        ShowActive();
    else
        RepaintTabs();
    // The notice uses the singular form below two: "1 Part Added", "3 Parts Added".
    if (!suppress_ && notices_)
        notices_->ShowNotice(Fmt("%0d Part%0s Added", list.Count(), list.Count() < 2 ? "" : "s"));
}

void TMultiQuoteController::ApplyScheduleTo(TUndoRedoQuoteList& quote, std::string_view name) {
    // The default schedule clears discounts and expiry. A schedule the catalog has is applied. Any
    // other name leaves the prices as they were but is still stored as the quotation's schedule.
    if (SameText(name, kDefault)) {
        quote.ClearDiscounts();
        quote.SetScheduleExpiration(0);
    } else if (FindSchedule(dav_, name)) {
        ApplyScheduleToQuote(*dav_, quote, name);
    }
    quote.SetDiscountSchedule(name);
    quote.RecalculateTotals();
}

void TMultiQuoteController::AddParts(const TLOMQuoteList& list, int target) { AddEntries(list, target, nullptr); }

void TMultiQuoteController::Substitute(TLOMQuoteList& list) {
    // Entries whose availability code has an external tool are replaced by what the tool produces.
    // The others stay where they are, and the results are appended at the end.
    if (!externalTools_ || list.Count() == 0) return;
    TLOMQuoteList collected;
    try {
        for (int i = 0; i < list.Count();) {
            const TLOMQuoteEntry& e = *list.Entry(i);
            if (externalTools_->HasTool(e.Avail_Code())) {
                externalTools_->RunFor(e, collected);
                // The entry is deleted and i is not advanced, so the entry that moves into slot i
                // is checked next.
                list.Delete(i);
            } else {
                ++i;
            }
        }
    } catch (...) {
        // Results collected before a failure are still appended before the exception goes on.
        list.AddQuoteEntries(collected);
        throw;
    }
    list.AddQuoteEntries(collected);
}

void TMultiQuoteController::AddCatalogParts(const TQorPersistList& parts, int target, bool externalTools) {
    // Catalog parts are first made into a temporary quotation list, so they merge through
    // AddEntries like any other list.
    TLOMQuoteList list;
    list.AddCatalogParts(parts);
    if (externalTools) Substitute(list);
    AddEntries(list, target, nullptr);
}

void TMultiQuoteController::AddPartsToGroup(const TQorPersistList& parts, std::string_view group, bool externalTools) {
    TLOMQuoteList list;
    list.AddCatalogParts(parts);
    if (externalTools) Substitute(list);
    const std::string g(group);
    AddEntries(list, -1, &g);
}

void TMultiQuoteController::AddEntriesToGroup(const TLOMQuoteList& list, std::string_view group) {
    const std::string g(group);
    AddEntries(list, -1, &g);
}

void TMultiQuoteController::RemoveEntries(const TQuoteList& list, int mode) {
    TUndoRedoQuoteList* a = Active();
    if (!a) return;
    StoreGrid();
    {
        UpdatingScope updating(*a);
        a->Batch([&] {
            for (int i = 0; i < list.Count(); ++i) {
                const TLOMQuoteEntry& e = *list.Entry(i);
                // Mode 0 removes every line with the part number. Any other mode subtracts the
                // entry from the quotation.
                if (mode == 0)
                    a->DeleteByPartNo(e.PartNo());
                else
                    a->SubtractEntry(e);
            }
        });
    }
    a->SetModified();
    ShowActive();
}

void TMultiQuoteController::SetEntryQuantity(const TLOMQuoteEntry& entry, int quantity) {
    TUndoRedoQuoteList* a = Active();
    if (!a) return;
    StoreGrid();
    // The line is found by part number and group. If no line matches, nothing changes, but the
    // grid is still refreshed.
    const int i = a->IndexOfPartNoAndGroup(entry.PartNo(), entry.Group());
    if (i >= 0) {
        a->Entry(i)->SetQuantity(quantity);
        a->SetModified();
    }
    ShowActive();
}

void TMultiQuoteController::ReplaceActive(const TLOMQuoteList& list) {
    TUndoRedoQuoteList* a = Active();
    if (!a) return;
    // CopyQuotation also takes the list's file name and other header data into the active
    // quotation.
    CopyQuotation(*a, list);
    a->SetModified();
    ShowActive();
}

void TMultiQuoteController::SetContactInfo(const TContactInformation& contact) {
    TUndoRedoQuoteList* a = Active();
    if (!a) return;
    StoreGrid();
    a->ContactInfo()->Assign(&contact);
    a->SetModified();
    ShowActive();
}

void TMultiQuoteController::ClearQuote() {
    TUndoRedoQuoteList* a = Active();
    TLOMQuoteList* grid = GridQuote();
    if (!a || !grid) return;
    // The step is recorded from the grid before the quotation is emptied, so undo has the lines as
    // they were.
    RecordStep(ukQuoteClear, [&](const TUndoRedoClass& c) { return c.CreateQuoteList(*grid, grid->PartRef()); });
    CloseDatasets();
    {
        UpdatingScope updating(*a);
        a->Clear();
    }
    a->SetModified();
    ShowActive();
}

void TMultiQuoteController::ClearContacts() {
    TUndoRedoQuoteList* a = Active();
    TLOMQuoteList* grid = GridQuote();
    if (!a || !grid) return;
    // The step is recorded from the grid's contacts before they are cleared.
    RecordStep(ukContacts, [&](const TUndoRedoClass& c) { return c.CreateContacts(*grid->ContactInfo()); });
    StoreGrid();
    a->ContactInfo()->Clear();
    a->SetModified();
    ShowActive();
}

void TMultiQuoteController::DeleteSelected() {
    TLOMQuoteList* grid = GridQuote();
    if (!grid) return;
    if (grid_) {
        // The selected lines are copied into a snapshot before OnDeleteSelected is called, so the
        // undo step holds them. Record numbers past the end of the grid are skipped.
        const std::vector<int> records = SelectedRecords(*grid_);
        if (records.empty()) return;
        TLOMQuoteList snapshot;
        snapshot.SetCurrencyType(grid->CurrencyType());
        for (int r : records)
            if (r < grid->Count()) snapshot.AddCopy(grid->Entry(r));
        RecordStep(ukQuoteDelete, [&](const TUndoRedoClass& c) { return c.CreateQuoteList(snapshot, grid->PartRef()); });
    }
    if (OnDeleteSelected) OnDeleteSelected(this);
    // After the handler runs, the grid is marked and stored, so the active quotation takes the
    // result.
    grid->SetModified();
    StoreGrid();
    RepaintTabs();
}

void TMultiQuoteController::ImportContacts(const std::string& path) {
    // A missing file is ignored here, while a load error propagates. Only the file's contacts are
    // used.
    if (!FileExists(path)) return;
    TLOMQuoteList file;
    file.LoadFromFile(path);
    SetContactInfo(*file.ContactInfo());
}

void TMultiQuoteController::ImportQuotation(const std::string& path) {
    TLOMQuoteList file;
    file.LoadFromFile(path);
    // Its lines merge into the active quotation like any other added parts.
    AddParts(file, -1);
}

void TMultiQuoteController::ApplyDiscounts() {
    TLOMQuoteList* grid = GridQuote();
    if (!grid || !dav_) return;
    // A non-null grid implies quoteDataset_ is set, since GridQuote reads the list through it. The
    // catalog's current schedule and its expiry go onto the grid, or 0 when the catalog has no
    // such schedule.
    quoteDataset_->RefreshDiscounts();
    grid->SetDiscountSchedule(dav_->Schedule());
    const TCustomDiscount* s = FindSchedule(dav_, dav_->Schedule());
    grid->SetScheduleExpiration(s ? s->ExpirationDate() : 0);
    grid->SetModified();
    StoreGrid();
    Refresh();
}

void TMultiQuoteController::QuoteNames(TStrings& names) const {
    for (int i = 0; i < QuoteCount(); ++i) names.Add(Quote(i)->FileName());
}

// Matches on the app file alone, case ignored. The first argument is not used.
bool TMultiQuoteController::ActivateByAppFile(std::string_view, std::string_view appFile) {
    for (int i = 0; i < QuoteCount(); ++i)
        if (SameText(Quote(i)->AppFile(), appFile)) {
            Activate(i);
            return true;
        }
    return false;
}

void TMultiQuoteController::NewQuoteForAppFile(std::string_view app, const std::string& path) {
    // The quotation is named after the file without its folder or extension: "/work/Plan.dwg"
    // gives "Plan", or "Plan0" if that name is taken.
    CreateQuote(ChangeFileExt(ExtractFileName(path), ""));
    if (TUndoRedoQuoteList* a = Active()) {
        a->SetApp(app);
        a->SetAppFile(path);
    }
}

// ---------------------------------------------------------------- pricing properties

void TMultiQuoteController::SetCurrencyType(TCurrencyType c) {
    TUndoRedoQuoteList* a = Active();
    if (!a || a->CurrencyType() == c) return;
    StoreGrid();
    // The lambda runs inside RecordStep before the change, so the step captures the old currency
    // and the new one.
    RecordStep(ukCurrency, [&](const TUndoRedoClass& cls) { return cls.CreateCurrencies(a->CurrencyType(), c); });
    a->SetCurrencyType(c);
    // A new currency resets pricing to the default schedule.
    ApplyScheduleTo(*a, kDefault);
    a->SetModified();
    ShowActive();
}

void TMultiQuoteController::SetDiscountSchedule(std::string_view name) {
    // Skipped while the component is being loaded, because the streamed value would otherwise
    // reprice the start-up quotation.
    if (IsLoading()) return;
    TUndoRedoQuoteList* a = Active();
    if (!a) return;
    StoreGrid();
    ApplyScheduleTo(*a, name);
    // The schedule is kept in the file: a change is a change to save.
    a->SetModified();
    ShowActive();
}

void TMultiQuoteController::SetTermsGroup(std::string_view name) {
    TUndoRedoQuoteList* a = Active();
    TLOMQuoteList* grid = GridQuote();
    if (!a) return;
    // The old value comes from the grid when there is one, the same source the getter uses.
    const std::string old = TermsGroup();
    if (old == name) return;
    RecordStep(ukTermsGroup, [&](const TUndoRedoClass& c) { return c.CreateTexts(old, std::string(name)); });
    // Inside an undo or redo step the flags are left alone.
    if (!suppress_) MarkBothModified();
    // The name is written to both the grid and the stored quotation, so no StoreGrid or ShowActive
    // is needed, and only the tabs are repainted.
    if (grid) grid->SetTermsGroup(name);
    a->SetTermsGroup(name);
    RepaintTabs();
}

void TMultiQuoteController::SetPartRef(TPartRef r) {
    TUndoRedoQuoteList* a = Active();
    if (!a) return;
    StoreGrid();
    a->SetPartRef(r);
    ShowActive();
}

// ---------------------------------------------------------------- field edits

void TMultiQuoteController::ContactFieldChanging(TField* field, const std::string& oldText, const std::string& newText) {
    // Runs as the dataset reports the change. The step is recorded with the field name and both
    // texts, then the grid is marked and copied into the active quotation.
    if (suppress_ || !field) return;
    RecordStep(ukField, [&](const TUndoRedoClass& c) { return c.CreateFieldEdit(field->FieldName(), oldText, newText); });
    if (TLOMQuoteList* grid = GridQuote()) grid->SetModified();
    StoreGrid();
    RepaintTabs();
}

void TMultiQuoteController::QuoteFieldChanging(TPersistent* record, const std::string& oldText,
                                               const std::string& newText) {
    if (suppress_) return;
    // Only edits of quote lines are recorded; any other record type is ignored.
    auto* entry = dynamic_cast<TLOMQuoteEntry*>(record);
    if (!entry) return;
    RecordStep(ukQuantity, [&](const TUndoRedoClass& c) { return c.CreateEntryEdit(*entry, oldText, newText); });
    if (TLOMQuoteList* grid = GridQuote()) grid->SetModified();
    StoreGrid();
    RepaintTabs();
}

void TMultiQuoteController::SetContactFieldText(const std::string& fieldName, const std::string& text) {
    if (!contactDataset_) return;
    // The dataset is opened if needed and the value posted. A failed set or post cancels the edit
    // before rethrowing, so the dataset is not left in edit mode.
    if (!contactDataset_->Active()) contactDataset_->Open();
    contactDataset_->Edit();
    try {
        contactDataset_->FieldByName(fieldName).SetAsString(text);
        contactDataset_->Post();
    } catch (...) {
        contactDataset_->Cancel();
        throw;
    }
    // While a step runs the field hook records nothing and stores nothing.
    if (suppress_) {
        if (TLOMQuoteList* grid = GridQuote()) grid->SetModified();
        StoreGrid();
        RepaintTabs();
    }
}

// ---------------------------------------------------------------- undo and redo

void TMultiQuoteController::RunStep(TCustomUndoRedo* command, bool undo) {
    if (!command) return;
    // Undo and redo call back into the controller's setters; the suppress value keeps those calls
    // from recording steps of their own.
    SuppressScope scope(*this, undo ? 1 : 2);
    if (undo)
        command->Undo();
    else
        command->Redo();
}

// Index 0 is the first command in each list.
void TMultiQuoteController::Undo() { UndoStep(0); }

void TMultiQuoteController::Redo() { RedoStep(0); }

void TMultiQuoteController::UndoStep(int index) {
    TUndoRedoQuoteList* a = Active();
    // Indices outside the active quotation's undo list are ignored.
    if (!a || index < 0 || index >= a->UndoLists().UndoList().Count()) return;
    RunStep(a->UndoLists().UndoList().Command(index), true);
}

void TMultiQuoteController::RedoStep(int index) {
    TUndoRedoQuoteList* a = Active();
    if (!a || index < 0 || index >= a->UndoLists().RedoList().Count()) return;
    RunStep(a->UndoLists().RedoList().Command(index), false);
}

void TMultiQuoteController::UndoListsChanged(TUndoRedoQuoteList* quote) {
    // Changes to a quotation that is not active do not touch the menus, which always show the
    // active one.
    if (quote == Active()) RebuildUndoMenus();
}

void TMultiQuoteController::RebuildUndoMenus() {
    TUndoRedoQuoteList* a = Active();
    auto fill = [](TStepMenuPort* menu, const TUndoRedoList* list, int mode) {
        if (!menu) return;
        std::vector<TStepMenuItem> items;
        for (int i = 0; list && i < list->Count(); ++i) {
            const std::string d = list->Command(i)->Description(mode);
            // Item names are the menu name plus the index offset by 30: the first command of a
            // menu named "Undo" becomes "Undo30". Mode 0 asks for the undo description and 1 for
            // the redo one.
            items.push_back({menu->Name + IntToStr(i + 30), d, d});
        }
        menu->SetItems(items, kMenuItemMaxWidth);
    };
    // Without an active quotation both menus are emptied.
    fill(undoMenu_, a ? &a->UndoLists().UndoList() : nullptr, 0);
    fill(redoMenu_, a ? &a->UndoLists().RedoList() : nullptr, 1);
}

// ---------------------------------------------------------------- reopen list

void TMultiQuoteController::AddToReopen(const std::string& path) {
    // Paths already listed or no longer on disk are skipped. New paths go to the top.
    if (reopen_.IndexOf(path) >= 0 || !FileExists(path)) return;
    reopen_.Insert(0, path);
    RebuildReopenMenu();
}

void TMultiQuoteController::RemoveFromReopen(const std::string& path) {
    const int i = reopen_.IndexOf(path);
    if (i < 0) return;
    reopen_.Delete(i);
    RebuildReopenMenu();
}

void TMultiQuoteController::RebuildReopenMenu() {
    if (!reopenMenu_) return;
    std::vector<TStepMenuItem> items;
    for (int i = 0; i < reopen_.Count(); ++i)
        items.push_back({reopenMenu_->Name + IntToStr(i), Fmt("&%0d - %0s", i, reopen_[i]), reopen_[i]});
    reopenMenu_->SetItems(items, 0);
}

// ---------------------------------------------------------------- cut, copy and paste

void TMultiQuoteController::Cut() { handler_->Cut(); }
// These forward to whichever handler FocusChanged picked, which is the null handler when no
// main-window control has focus.
void TMultiQuoteController::Copy() { handler_->Copy(); }
void TMultiQuoteController::Paste() { handler_->Paste(); }
void TMultiQuoteController::Delete() { handler_->Delete(); }
void TMultiQuoteController::SelectAll() { handler_->SelectAll(); }
bool TMultiQuoteController::CanCut() const { return handler_->CanCut(); }
bool TMultiQuoteController::CanCopy() const { return handler_->CanCopy(); }
bool TMultiQuoteController::CanPaste() const { return handler_->CanPaste(); }
bool TMultiQuoteController::CanDelete() const { return handler_->CanDelete(); }
bool TMultiQuoteController::CanSelectAll() const { return handler_->CanSelectAll(); }

void TMultiQuoteController::FocusChanged(TControlPort* control) {
    focused_ = control;
    // Only controls in the main window get a real handler; any other control gets the null
    // handler.
    TCustomCutCopyPaste* h = control && SameText(control->WindowName(), kMainWindowName) ? ccp_->FindHandler(control)
                                                                                          : ccp_->NullHandler();
    // The previous handler lets go of its control before the new one takes over, so two handlers
    // never hold the same control.
    if (handler_ && handler_ != h) handler_->SetControl(nullptr);
    handler_ = h;
    handler_->SetControl(control);
    // With a timer, listeners hear of the change after kFocusDelay; without one, straight away.
    if (focusTimer_)
        focusTimer_->Start(kFocusDelay, [this] { FocusSettled(); });
    else
        FocusSettled();
}

void TMultiQuoteController::FocusSettled() {
    // Fires only if focus is still where it was when the timer started, so a quick run of focus
    // changes reports just the last.
    if (handler_ && handler_->Control() == focused_ && OnActiveControlChange) OnActiveControlChange(this);
}

void TMultiQuoteController::ControlDestroyed(TControlPort* control) {
    if (!control) return;
    // Every handler bound to the destroyed control is unbound, then focus and the grid pointer are
    // dropped if they point to it.
    for (int i = 0; i < ccp_->Count(); ++i)
        if (ccp_->Handler(i)->Control() == control) ccp_->Handler(i)->SetControl(nullptr);
    if (focused_ == control) {
        focused_ = nullptr;
        if (focusTimer_) focusTimer_->Stop();
        handler_ = ccp_->NullHandler();
    }
    if (grid_ == control) grid_ = nullptr;
}

// ---------------------------------------------------------------- start-up and settings

void TMultiQuoteController::Loaded() {
    TComponent::Loaded();
    // After streaming, the setters are run again, so ports and datasets set during loading get
    // their callbacks and tabs.
    HookDatasets();
    if (tabs_) SetTabControl(tabs_);
    if (previewTabs_) SetPreviewTabs(previewTabs_);
    ShowActive();
}

void TMultiQuoteController::WindowCreated() {
    // An untouched placeholder takes the schedule the window restored.
    if (TUndoRedoQuoteList* a = Active(); a && placeholder_ && IsBlank(*a) && dav_) {
        a->SetCurrencyType(dav_->CurrencyType());
        a->SetDiscountSchedule(dav_->Schedule());
        if (const TCustomDiscount* s = FindSchedule(dav_, dav_->Schedule())) a->SetScheduleExpiration(s->ExpirationDate());
        ShowActive();
    }
    ReadSettings();
    // From here on, grid changes mark the active quotation and the destructor writes settings.
    restored_ = true;
    followGrid_ = true;
    HookDatasets();
    if (OnDoneInit) OnDoneInit(this);
}

void TMultiQuoteController::ReadSettings() {
    // Without a file name or an existing file, nothing is restored.
    if (storage_->IniFileName().empty()) return;
    const std::string file = storage_->IniFileFullName();
    if (!FileExists(file)) return;
    TStringList open, recent;
    try {
        TQORINIFile ini(file);
        ini.ReadSectionValues(kOpenFiles, open);
        ini.ReadSectionValues(kMRUFiles, recent);
    } catch (const std::exception&) {
        return;  // unreadable settings restore nothing
    }
    for (int i = 0; i < open.Count(); ++i) {
        const std::string path = open.ValueFromIndex(i);
        // Each stored file that still exists is opened; the first may replace the placeholder.
        if (!path.empty() && FileExists(path)) OpenQuote(path);
    }
    for (int i = 0; i < recent.Count(); ++i) {
        const std::string path = recent.ValueFromIndex(i);
        // Recent files are kept only if they exist, are not open already and are not listed yet.
        if (path.empty() || !FileExists(path) || quotes_.IndexOfName(path) >= 0 || reopen_.IndexOf(path) >= 0) continue;
        reopen_.Add(path);
    }
    RebuildReopenMenu();
}

void TMultiQuoteController::WriteSettings() {
    if (storage_->IniFileName().empty()) return;
    const std::string file = storage_->IniFileFullName();
    ForceDirectories(ExtractFilePath(file));
    // Both sections are erased and rewritten, numbering keys only for the files written: with
    // three open files where the second is gone, the keys are File0 and File1.
    TQORINIFile ini(file);
    ini.EraseSection(kOpenFiles);
    int n = 0;
    for (int i = 0; i < QuoteCount(); ++i) {
        const TUndoRedoQuoteList* q = Quote(i);
        // Only quotations with a file that still exists are stored as open; generated names are
        // left out.
        if (q->HasFile() && FileExists(q->FileName())) ini.WriteString(kOpenFiles, "File" + IntToStr(n++), q->FileName());
    }
    ini.EraseSection(kMRUFiles);
    n = 0;
    for (int i = 0; i < reopen_.Count(); ++i)
        if (FileExists(reopen_[i])) ini.WriteString(kMRUFiles, "File" + IntToStr(n++), reopen_[i]);
    // Writes the changes out to disk.
    ini.UpdateFile();
}

}  // namespace ortello
