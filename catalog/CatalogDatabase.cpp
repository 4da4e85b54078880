/*
 * Implements the catalog component, its custom part list and the link forms use to reach it, plus
 * the class metadata each of them registers. TLOMNodeData owns the catalog container, a working
 * custom discount and the schedule collection, and its setters drive changes through them. Each
 * currency, schedule or part-reference change resets or applies discounts in the container, then
 * fires the matching event. Streaming ends in Loaded, which re-reads the schedules; LoadData picks
 * the catalog file from one of two folders and always builds the paths afterwards. Components that
 * hold another component's pointer register for free notification and clear the pointer when it is
 * removed.
 */
#include "catalog/CatalogDatabase.h"

#include "library/MessagePort.h"

namespace ortello {

// Built once on first call (function-local static); every call returns the same vector.
const std::vector<std::string>& DefaultDAVFields() {
    static const std::vector<std::string> fields = {
        "AddtlCost", "App_Briefs", "Avail_Code", "BegFreq",  "Bro_ham",   "Bro_ham_ME", "Cancel",  "Cancel_ME",
        "Change",    "Change_ME",  "DefaultPartNo", "Desc",  "DiscCats",  "DiscGrps",   "DK",      "DK_ME",
        "EndingFreq", "Eureka",    "Eureka_ME", "Graphic",   "Graphic_ME", "Install_Inst", "Instr_Bulletins",
        "PartNo",    "ProdCat",    "Ref_Info",  "SecondXRef", "Specmaster", "USPrice",  "XRef",    "Yes",
        "Yes_ME"};
    return fields;
}

namespace {
const TTypeInfo* MaxDiscountType() {
    // The MaxDiscount property type accepts 1 to 100; the field itself starts at 99.
    static const TTypeInfo* t = MakeSubrangeType("TMaxDiscount", TypeInteger(), 1, 100);
    return t;
}
const TTypeInfo* TypeTDiscountStatusEvent() {
    static const TTypeInfo* t = MakeMethodType("TDiscountStatusEvent", "Sender: TObject; Percent: Integer");
    return t;
}
const TTypeInfo* TypeTCurrencyChangeEvent() {
    static const TTypeInfo* t = MakeMethodType("TCurrencyChangeEvent", "Sender: TObject; CurrencyType: TCurrencyType");
    return t;
}
}  // namespace

// ---------------------------------------------------------------- custom part numbers

const TClassInfo& TCustomPartList::StaticClass() {
    // Each StaticClass builds its class record once and returns that same record afterwards.
    static const TClassInfo& info =
        *ClassBuilder<TCustomPartList>("TCustomPartList", &TLOMDataList::StaticClass()).Build();
    return info;
}

// Starts from an empty list, so a repeated load replaces rather than appends.
void TCustomPartList::LoadRecords(const std::string& fileName) {
    Clear();
    try {
        LoadFromINIFile(fileName, "");
    } catch (const EInvalidItemClass& e) {
        // A bad item class leaves no partial list behind; the error is raised again with the file
        // name added to its message.
        Clear();
        throw EInvalidItemClass(Fmt("%0s in file %0s", e.Message(), fileName));
    }
    // Master position is the file order, e.g. the third entry read gets 2; positions are set
    // before Reindex runs.
    for (int i = 0; i < Count(); ++i) Entry(i)->SetMasterPosition(i);
    Reindex();
}

const TClassInfo& TCustomPartNumbers::StaticClass() {
    static const TClassInfo& info =
        *ClassBuilder<TCustomPartNumbers>("TCustomPartNumbers", &TVelmarDataListComponent::StaticClass()).Build();
    return info;
}

TCustomPartNumbers::TCustomPartNumbers(TComponent* owner) : TVelmarDataListComponent(owner) {
    // The list exists from construction, so Parts() has a list to cast.
    SetList(CreateList());
}

std::unique_ptr<TQORObjectList> TCustomPartNumbers::CreateList() { return std::make_unique<TCustomPartList>(); }

// ---------------------------------------------------------------- TLOMNodeData

const TClassInfo& TLOMNodeData::StaticClass() {
    using C = TLOMNodeData;
    // PartRef and CurrencyType are marked not stored; Schedule is stored, but SetSchedule ignores
    // it while loading.
    static const TClassInfo& info =
        *ClassBuilder<C>("TLOMNodeData", &TQORBaseListComponent::StaticClass())
             .Event("OnDiscountChangeStart", TypeTNotifyEvent(), &C::OnDiscountChangeStart)
             .Event("OnDiscountChangeStatus", TypeTDiscountStatusEvent(), &C::OnDiscountChangeStatus)
             .Event("OnDiscountChangeEnd", TypeTNotifyEvent(), &C::OnDiscountChangeEnd)
             .Event("OnPartTypeChange", TypeTNotifyEvent(), &C::OnPartTypeChange)
             .Event("OnScheduleChange", TypeTNotifyEvent(), &C::OnScheduleChange)
             .Event("OnCurrencyChange", TypeTCurrencyChangeEvent(), &C::OnCurrencyChange)
             .Prop("ShowDiscountProgress", TypeBoolean(), &C::ShowDiscountProgress, &C::SetShowDiscountProgress)
             .Default(0)
             .Prop("PartRef", TypeTPartRef(), &C::PartRef, &C::SetPartRef)
             .Stored(false)
             .Prop("CurrencyType", TypeTCurrencyType(), &C::CurrencyType, &C::SetCurrencyType)
             .Stored(false)
             .Prop("Schedule", TypeString(), &C::Schedule, &C::SetSchedule)
             .Prop("RootName", TypeString(), &C::RootName, &C::SetRootName)
             .Prop("CustomParts", TCustomPartNumbers::StaticClass().TypeInfo(), &C::CustomParts, &C::SetCustomParts)
             .Prop("CustomDiscountsPath", TypeString(), &C::CustomDiscountsPath, &C::SetCustomDiscountsPath)
             .Prop("DataPath", TypeTRegistryPaths(), &C::DataPath, &C::SetDataPath)
             .Default(rpDefaultPath)
             .Prop("MaxDiscount", MaxDiscountType(), &C::MaxDiscount, &C::SetMaxDiscount)
             .Prop("DAVFields", TypeTStrings(), &C::DAVFields, &C::SetDAVFields)
             .Build();
    return info;
}

TLOMNodeData::TLOMNodeData(TComponent* owner)
    : TQORBaseListComponent(owner),
      container_(std::make_unique<TLOMNoLoadContainer>()),
      working_(std::make_unique<TCustomDiscount>()),
      schedules_(std::make_unique<TCustomDiscounts>(this)),
      davFields_(std::make_unique<TStringList>()) {
    // Unset, the columns are every published property of the catalog entry but events.
    for (const TPropInfo* p : TLOMEntry::StaticClass().Properties())
        if (p->Kind() != TTypeKind::tkMethod) davFields_->Add(p->Name);
    // The container reads the columns through this pointer, so the list object must stay the same;
    // SetDAVFields copies into it instead of replacing it.
    container_->Host().DAVFields = davFields_.get();
    container_->Host().LoadError = [this](const std::string& msg) { DoLoadError(msg); };
    // AutoLoad starts off.
    SetAutoLoad(false);
}

TLOMNodeData::~TLOMNodeData() = default;

void TLOMNodeData::SetDAVFields(TStringList* v) {
    // Null is ignored; otherwise the contents are copied.
    if (v) davFields_->Assign(v);
}

void TLOMNodeData::SetRootName(std::string_view v) {
    rootName_.assign(v);
    container_->Root().SetNodeName(v);
}

void TLOMNodeData::SetPartRef(TPartRef r) {
    // An unchanged reference fires no event.
    if (r == CurrentPartRef()) return;
    SetCurrentPartRef(r);
    if (OnPartTypeChange) OnPartTypeChange(this);
}

void TLOMNodeData::SetCurrencyType(TCurrencyType c) {
    // An unchanged currency keeps discounts and schedule; a real change drops the applied schedule
    // by resetting discounts and the name to "Default" before the event fires.
    if (c == CurrencyType()) return;
    container_->ResetAllDiscounts();
    schedule_ = "Default";
    currencyNode_.SetCurrencyType(c);
    if (OnCurrencyChange) OnCurrencyChange(c);
}

void TLOMNodeData::SetCustomParts(TCustomPartNumbers* v) {
    if (v == customParts_) return;
    if (customParts_) RemoveFreeNotification(customParts_);
    customParts_ = v;
    if (v) FreeNotification(v);
}

void TLOMNodeData::SetSchedule(std::string_view name) {
    // The equality check means the same name is never reapplied; callers that want a fresh apply
    // clear schedule_ first. Failures are shown as a message, not passed on.
    if (IsLoading() || IsDesigning() || name == schedule_) return;
    TWaitCursor wait;
    try {
        ApplySchedule(name);
    } catch (const std::exception& e) {
        ShowMessage(std::string("TLOMNodeData.SetSchedule") + e.what());
    }
}

void TLOMNodeData::ApplySchedule(std::string_view name) {
    const int found = schedules_->IndexOfDisplayName(name);
    if (found < 0) {
        // Fires OnCurrencyChange only when the currency was not already US dollars.
        SetCurrencyType(ctUSDollar);
        // Still needed: when the currency was already US dollars, SetCurrencyType returned early
        // without resetting.
        container_->ResetAllDiscounts();
        schedule_ = "Default";
    } else {
        TCustomDiscount& schedule = *schedules_->Item(found);
        container_->ResetAllDiscounts();
        // Directly: a schedule brings its currency without announcing a currency change.
        currencyNode_.SetCurrencyType(schedule.CurrencyType());
        schedule_ = schedule.DisplayName();
        schedule.ApplyToCatalog(*container_);
    }
    // Fired on both paths, including the fallback for an unknown name.
    if (OnScheduleChange) OnScheduleChange(this);
}

void TLOMNodeData::DoDiscountChangeStart() {
    // Each Do… method passes progress on only when ShowDiscountProgress is set and a handler is
    // assigned.
    if (showDiscountProgress_ && OnDiscountChangeStart) OnDiscountChangeStart(this);
}

void TLOMNodeData::DoDiscountChangeStatus(int percent) {
    if (showDiscountProgress_ && OnDiscountChangeStatus) OnDiscountChangeStatus(percent);
}

void TLOMNodeData::DoDiscountChangeEnd() {
    if (showDiscountProgress_ && OnDiscountChangeEnd) OnDiscountChangeEnd(this);
}

void TLOMNodeData::Loaded() {
    TQORBaseListComponent::Loaded();
    // The root name is applied again once streaming has finished.
    container_->Root().SetNodeName(rootName_);
    // The schedule name is assigned without applying any discount, so any schedule streamed in is
    // dropped.
    schedule_ = "Default";
    schedules_->SetFolder(customDiscountsPath_);
    schedules_->Reload();
}

void TLOMNodeData::EditDiscounts(int page, const TPageSet& visiblePages, TVisibleControl* control) {
    // Opens nothing unless page is inside the set and its bit is on; e.g. with a set of four
    // pages, page 5 or a page whose bit is off returns at once.
    if (page < 0 || page >= static_cast<int>(visiblePages.size()) || !visiblePages.test(static_cast<size_t>(page)))
        return;
    ModalForms().ShowPagedForm(kDiscountEditorForm, page, visiblePages, control);
    // Discounts the editor left in the catalog do not outlive it.
    schedules_->SetFolder(customDiscountsPath_);
    schedules_->Reload();
    const std::string inForce = schedule_;
    // Clearing the name defeats SetSchedule's equality check, so the schedule in force is applied
    // afresh; if it vanished from the reloaded folder, ApplySchedule falls back to "Default" in US
    // dollars.
    schedule_.clear();
    SetSchedule(inForce);
}

void TLOMNodeData::LoadCustomDiscountFile(const std::string& path) {
    // A failed file load leaves the catalog untouched; a failure while applying leaves it reset.
    try {
        working_->LoadFromFile(path);
        container_->ResetAllDiscounts();
        working_->ApplyToCatalog(*container_);
    } catch (const std::exception&) {
        ShowMessage(kInvalidFileType);
    }
}

void TLOMNodeData::CaptureCustomDiscount() {
    // Only the items go: name, default schedule, date and currency are the editor's.
    working_->TQorPersistList::Clear();
    // Nodes are stored by key, parts by part number; only those with an assigned discount are
    // captured.
    for (int i = 0; i < container_->Count(); ++i) {
        const TLOMBaseNode* node = container_->Node(i);
        if (node->DiscountAssigned())
            working_->AddItem(TNodeDiscountItem::StaticClass(), node->GetKey(), node->Discount());
    }
    TLOMPartList& parts = container_->Parts();
    for (int i = 0; i < parts.Count(); ++i) {
        const TLOMEntry* e = parts.Entry(i);
        if (e->DiscountAssigned()) working_->AddItem(TPartDiscountItem::StaticClass(), e->PartNo(), e->Discount());
    }
}

void TLOMNodeData::LoadData() {
    container_->Host().FileName = FileName();
    // The registered folder of DataPath, else Path as given (the working folder),
    // then Path below the program folder.
    const std::string folder = ConfiguredPath();
    // A non-default DataPath names a registered folder; otherwise Path is taken relative to the
    // working folder, matching the file name case-insensitively.
    const std::string first =
        dataPath_ != rpDefaultPath
            ? DataFilePath(dataPath_, "", FileName())
            : FindPathIgnoringCase("", (folder.empty() ? "" : IncludeTrailingPathDelimiter(folder)) + FileName());
    const std::string second = DataFilePath(rpDefaultPath, folder, FileName());
    std::string chosen;
    // An empty FileName tries neither candidate, so nothing is read.
    if (!FileName().empty() && FileExists(first))
        chosen = first;
    else if (!FileName().empty() && FileExists(second))
        chosen = second;
    if (!chosen.empty()) {
        try {
            container_->LoadCatalog(chosen);
            // Set only on success; a failed load keeps the previous value.
            loadedFile_ = chosen;
        } catch (const ENoDAVData&) {
            DoLoadError(Fmt("Catalog file \"%0s\" holds no data", chosen));
        } catch (const std::exception& e) {
            DoLoadError(e.what());
        }
    }
    // Runs even when no file was found or loading failed.
    container_->BuildPaths();
}

void TLOMNodeData::CollectCommonDiscounts() {
    for (int i = 0; i < container_->Count(); ++i) container_->Node(i)->CollectCommonDiscount();
}

TLOMEntry* TLOMNodeData::EntryAt(int position) const {
    TLOMPartList& parts = container_->Parts();
    // Positions outside 0..Count-1, e.g. -1, give null.
    return position >= 0 && position < parts.Count() ? parts.Entry(position) : nullptr;
}

void TLOMNodeData::Notification(TComponent* component, TOperation operation) {
    TQORBaseListComponent::Notification(component, operation);
    // Clears the pointer once the custom parts component is removed, so it is never left dangling.
    if (operation == TOperation::opRemove && component == customParts_) customParts_ = nullptr;
}

// ---------------------------------------------------------------- TLOMNodeDataLink

const TClassInfo& TLOMNodeDataLink::StaticClass() {
    using C = TLOMNodeDataLink;
    static const TClassInfo& info = *ClassBuilder<C>("TLOMNodeDataLink", &TComponent::StaticClass())
                                         .Prop("NodeData", TLOMNodeData::StaticClass().TypeInfo(), &C::NodeData,
                                               &C::SetNodeData)
                                         .Build();
    return info;
}

// Releases the free notification on the catalog component before the link goes.
TLOMNodeDataLink::~TLOMNodeDataLink() { SetNodeData(nullptr); }

void TLOMNodeDataLink::SetNodeData(TLOMNodeData* v) {
    if (v == nodeData_) return;
    // The old component's notification is removed before the new one is registered; an unchanged
    // value does nothing.
    if (nodeData_) RemoveFreeNotification(nodeData_);
    nodeData_ = v;
    if (v) FreeNotification(v);
}

void TLOMNodeDataLink::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    // Clears the pointer once the catalog component is removed.
    if (operation == TOperation::opRemove && component == nodeData_) nodeData_ = nullptr;
}

void RegisterCatalogDatabaseClasses() {
    RegisterClass(TLOMNodeData::StaticClass());
    RegisterClass(TLOMNodeDataLink::StaticClass());
    RegisterClass(TCustomPartList::StaticClass());
    RegisterClass(TCustomPartNumbers::StaticClass());
    // The discount classes are registered together with the catalog classes.
    RegisterDiscountClasses();
}

}  // namespace ortello
