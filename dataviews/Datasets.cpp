/*
 * Implements the list-backed datasets: a quote dataset that creates and keeps its own quote list,
 * one over a node data object's parts, one over a list component's object list, one over an object
 * reached through a property of an attached component, and one over site information kept in a
 * file. Each class publishes its properties through a ClassBuilder record. Setters that change the
 * record source close the dataset, drop the old source and its free notification, set the new list
 * and template, then reopen only if the dataset was active. Bulk changes such as ClearData close
 * around the change and always reopen afterwards.
 */
#include "dataviews/Datasets.h"

#include "catalog/Currency.h"
#include "catalog/QuoteDiscounts.h"

namespace ortello {

// ---------------------------------------------------------------- TQuoteDataset

const TClassInfo& TQuoteDataset::StaticClass() {
    using C = TQuoteDataset;
    // Function-local static: the class record is built on the first call only, and later calls
    // return the same reference.
    static const TClassInfo& info =
        *ClassBuilder<C>("TQuoteDataset", &TBaseListDataset::StaticClass())
             .Prop("AddCharges", TComponent::StaticClass().TypeInfo(), &C::AddCharges, &C::SetAddCharges)
             .Prop("DiscountSchedule", TypeString(), &C::DiscountSchedule, &C::SetDiscountSchedule)
             .Stored(false)
             .Prop("MakeCopies", TypeBoolean(), &C::MakeCopies, &C::SetMakeCopies)
             .Prop("Availability", TComponent::StaticClass().TypeInfo(), &C::Availability, &C::SetAvailability)
             .Prop("QuoteList", TLOMQuoteList::StaticClass().TypeInfo(), &C::QuoteList, &C::SetQuoteList)
             .Prop("CheckAvailability", TypeBoolean(), &C::CheckAvailability, &C::SetCheckAvailability)
             .Prop("DAVNodeData", TLOMNodeData::StaticClass().TypeInfo(), &C::DAVNodeData, &C::SetDAVNodeData)
             .Build();
    return info;
}

TQuoteDataset::TQuoteDataset(TComponent* owner) : TBaseListDataset(owner) {}

TQuoteDataset::~TQuoteDataset() {
    // Closed while the list still exists; the entries go with the list.
    try {
        // Close may throw, and a destructor must not let that escape, so the error is swallowed
        // and cleanup goes on.
        Close();
    } catch (const std::exception&) {
    }
    // The template is freed and the list detached only after the dataset has been closed.
    FreeTemplate();
    SetList(nullptr);
}

void TQuoteDataset::CreateTemplate() {
    // The template and the owned quote list are each made only when missing, so repeated calls
    // keep an existing list and its entries; the list is handed over again on every call.
    if (!Template()) SetTemplate(new TLOMQuoteEntry(), true);
    if (!quoteList_) quoteList_ = std::make_unique<TLOMQuoteList>();
    SetList(quoteList_.get());
}

void TQuoteDataset::SetAddCharges(TComponent* v) {
    // Each reference setter removes the free notification from the old component before taking the
    // new one, so Notification only has to track the current components.
    if (addCharges_) RemoveFreeNotification(addCharges_);
    addCharges_ = v;
    if (v) v->FreeNotification(this);
}

void TQuoteDataset::SetAvailability(TComponent* v) {
    if (availability_) RemoveFreeNotification(availability_);
    availability_ = v;
    if (v) v->FreeNotification(this);
}

void TQuoteDataset::SetDAVNodeData(TLOMNodeData* v) {
    if (nodeData_) RemoveFreeNotification(nodeData_);
    nodeData_ = v;
    if (v) v->FreeNotification(this);
}

void TQuoteDataset::SetDiscountSchedule(std::string_view v) {
    if (v != discountSchedule_) discountSchedule_.assign(v);
}

void TQuoteDataset::Notification(TComponent* component, TOperation operation) {
    TBaseListDataset::Notification(component, operation);
    // Only removals matter. Every reference equal to the removed component is cleared, and one
    // component can match more than one reference.
    if (operation != TOperation::opRemove) return;
    if (component == addCharges_) addCharges_ = nullptr;
    if (component == availability_) availability_ = nullptr;
    if (component == nodeData_) nodeData_ = nullptr;
}

void TQuoteDataset::InternalDelete() {
    TBaseListDataset::InternalDelete();
    // Totals are recalculated after the base delete has run.
    if (quoteList_) quoteList_->RecalculateTotals();
}

void TQuoteDataset::ClearData() {
    // The dataset is closed while the list is cleared and while OnDataClear runs, then reopened
    // whether or not it was open before.
    Close();
    if (quoteList_) quoteList_->Clear();
    if (OnDataClear) OnDataClear(this);
    Open();
}

void TQuoteDataset::AddEntries(const TQuoteList& source) {
    Close();
    // Adding the list to itself is skipped. An entry is copied only when no entry with its part
    // number is present yet, and copies made in this loop count too. Example: the list holds A and
    // the source holds A, B, B; only one B is added.
    if (quoteList_ && &source != quoteList_.get()) {
        for (int i = 0; i < source.Count(); ++i) {
            const TLOMQuoteEntry* entry = source.Entry(i);
            if (quoteList_->IndexOfPartNo(entry->PartNo()) < 0) quoteList_->AddCopy(entry);
        }
    }
    Open();
}

void TQuoteDataset::CurrentAsText(std::string& text) {
    // Leaves text unchanged when there is no list or index_ is outside 0..Count-1.
    if (!quoteList_ || index_ < 0 || index_ >= quoteList_->Count()) return;
    const TLOMQuoteEntry& e = *quoteList_->Entry(index_);
    // One tab-separated line: quantity, part number, description, price and total, with both
    // amounts formatted by PlainCurrencyText.
    text = IntToStr(e.Quantity()) + '\t' + e.GetPartNumber() + '\t' + e.DescriptionText() + '\t' +
           PlainCurrencyText(e.GetPrice(), true) + '\t' + PlainCurrencyText(e.GetTotal(), true);
}

void TQuoteDataset::RefreshDiscounts() {
    // Needs both the node data and the quote list; otherwise nothing changes.
    if (!nodeData_ || !quoteList_) return;
    const TLOMDataList& parts = nodeData_->GetParts();
    for (int i = 0; i < quoteList_->Count(); ++i) {
        TLOMQuoteEntry* entry = quoteList_->Entry(i);
        const TLOMEntry* found = FindCatalogEntry(parts, *entry);
        // An entry with no matching catalog entry keeps its current discount values.
        if (!found) continue;
        entry->SetDiscount(found->Discount());
        entry->SetBaselineDiscount(found->BaselineDiscount());
        entry->SetDiscountAssigned(found->DiscountAssigned());
    }
    // Totals are recalculated once, after all entries are updated. Refresh runs only in browse
    // state, which leaves a record being edited or inserted alone.
    quoteList_->RecalculateTotals();
    if (Active() && State() == TDataSetState::dsBrowse) Refresh();
}

// ---------------------------------------------------------------- TLOMDataset

const TClassInfo& TLOMDataset::StaticClass() {
    using C = TLOMDataset;
    static const TClassInfo& info =
        *ClassBuilder<C>("TLOMDataset", &TBaseListDataset::StaticClass())
             .Prop("DAVNodeData", TLOMNodeData::StaticClass().TypeInfo(), &C::DAVNodeData, &C::SetDAVNodeData)
             .Build();
    return info;
}

void TLOMDataset::CreateTemplate() {
    // Replaces the template on every call; the list is the node data's parts, or none when no node
    // data is set.
    SetTemplate(new TLOMEntry(), true);
    SetList(nodeData_ ? &nodeData_->GetParts() : nullptr);
}

void TLOMDataset::SetDAVNodeData(TLOMNodeData* v) {
    // An unchanged value returns early, so there is no needless close and reopen.
    if (v == nodeData_) return;
    const bool wasActive = Active();
    Close();
    if (nodeData_) RemoveFreeNotification(nodeData_);
    nodeData_ = v;
    if (v) v->FreeNotification(this);
    // Before loading the list is taken when the template is made.
    if (Template()) SetList(v ? &v->GetParts() : nullptr);
    if (wasActive) Open();
}

void TLOMDataset::Notification(TComponent* component, TOperation operation) {
    TBaseListDataset::Notification(component, operation);
    // The null check keeps a null component from matching a null nodeData_. The dataset is closed
    // before the reference and the list are dropped.
    if (operation == TOperation::opRemove && component && component == nodeData_) {
        Close();
        nodeData_ = nullptr;
        SetList(nullptr);
    }
}

// ---------------------------------------------------------------- TListDataSet

const TClassInfo& TListDataSet::StaticClass() {
    using C = TListDataSet;
    static const TClassInfo& info =
        *ClassBuilder<C>("TListDataSet", &TBaseListDataset::StaticClass())
             .Prop("DataList", TQORBaseListComponent::StaticClass().TypeInfo(), &C::DataList, &C::SetDataList)
             .Build();
    return info;
}

void TListDataSet::SetDataList(TQORBaseListComponent* v) {
    if (v == dataList_) return;
    const bool wasActive = Active();
    Close();
    // The old template and list are let go before the new list component is taken.
    FreeTemplate();
    SetList(nullptr);
    if (dataList_) RemoveFreeNotification(dataList_);
    dataList_ = v;
    TQORObjectList* list = v ? v->List() : nullptr;
    if (v) v->FreeNotification(this);
    const TClassInfo* itemClass = list ? list->ItemClass() : nullptr;
    // A template is made only when the list names an item class that can be created and whose
    // instance is a TPersistent. Otherwise the unique_ptr destroys the instance, and the dataset
    // is left with neither list nor template.
    if (list && itemClass && itemClass->CanCreate()) {
        std::unique_ptr<TObject> item = itemClass->Create();
        if (auto* persistent = dynamic_cast<TPersistent*>(item.get())) {
            // The object is released from the unique_ptr only after the cast has succeeded, so it
            // is handed to SetTemplate exactly once.
            item.release();
            SetList(list);
            SetTemplate(persistent, true);
        }
    }
    // Field definitions follow the template: they are built from it, or cleared when there is
    // none.
    if (Template())
        BuildFieldDefs();
    else
        ClearFieldDefs();
    // The dataset reopens only if it was active and a template now exists.
    if (wasActive && Template()) Open();
}

void TListDataSet::Notification(TComponent* component, TOperation operation) {
    TBaseListDataset::Notification(component, operation);
    // Freeing the list component resets the dataset through SetDataList(nullptr), which closes it
    // and clears its field definitions.
    if (operation == TOperation::opRemove && component && component == dataList_) SetDataList(nullptr);
}

// ---------------------------------------------------------------- TSingleObjectDataset

const TClassInfo& TSingleObjectDataset::StaticClass() {
    static const TClassInfo& info =
        *ClassBuilder<TSingleObjectDataset>("TSingleObjectDataset", &TBaseListDataset::StaticClass()).Abstract().Build();
    return info;
}

// ---------------------------------------------------------------- TAttachPropDataSet

const TClassInfo& TAttachPropDataSet::StaticClass() {
    using C = TAttachPropDataSet;
    static const TClassInfo& info =
        *ClassBuilder<C>("TAttachPropDataSet", &TSingleObjectDataset::StaticClass())
             .Prop("AttachClass", TQORAttachClassProp::StaticClass().TypeInfo(), &C::AttachClass, &C::SetAttachClass)
             .Build();
    return info;
}

TAttachPropDataSet::TAttachPropDataSet(TComponent* owner)
    : TSingleObjectDataset(owner), attachClass_(std::make_unique<TQORAttachClassProp>(this)) {}

TAttachPropDataSet::~TAttachPropDataSet() = default;

void TAttachPropDataSet::CreateTemplate() {
    // Starting with no template means every early exit, and every failed lookup, leaves the
    // dataset without one.
    SetTemplate(nullptr, false);
    TComponent* component = attachClass_->Component();
    if (!component) return;
    // The property path is trimmed; a blank path binds the component itself as the template.
    const std::string path = Trim(attachClass_->Prop());
    if (path.empty()) {
        SetTemplate(component, false);
        return;
    }
    try {
        TQORPropertiesList props(component);
        const int i = props.IndexOf(path);
        TPersistent* object = nullptr;
        // Only a class-kind property whose object is a TPersistent is accepted.
        if (i >= 0 && props.Items(i).Prop->Kind() == TTypeKind::tkClass)
            object = dynamic_cast<TPersistent*>(props.Items(i).Object);
        if (!object) throw Exception("No property by that name " + attachClass_->Prop() + " - " + Name());
        SetTemplate(object, false);
    } catch (const Exception&) {
        // An attachment that does not resolve leaves the dataset without fields.
    }
}

void TAttachPropDataSet::ClearData() {
    Close();
    if (auto* object = dynamic_cast<TQorPersistent*>(Template())) object->Clear();
    Open();
}

void TAttachPropDataSet::Notification(TComponent* component, TOperation operation) {
    // Computed before the base class and attachClass_ handle the notification, so the comparison
    // uses the attached component as it was before either of them ran.
    const bool attached = operation == TOperation::opRemove && component && component == attachClass_->Component();
    TSingleObjectDataset::Notification(component, operation);
    if (attachClass_) attachClass_->Notification(component, operation);
    if (attached) {
        // The object belonged to the component that is going away.
        Close();
        FreeTemplate();
        ClearFieldDefs();
    }
}

// ---------------------------------------------------------------- TSiteInfoDataSet

const TClassInfo& TSiteInfoDataSet::StaticClass() {
    using C = TSiteInfoDataSet;
    static const TClassInfo& info = *ClassBuilder<C>("TSiteInfoDataSet", &TSingleObjectDataset::StaticClass())
                                         .Prop("DataPath", TypeString(), &C::DataPath, &C::SetDataPath)
                                         .Prop("FileName", TypeString(), &C::FileName, &C::SetFileName)
                                         .Build();
    return info;
}

std::string TSiteInfoDataSet::FilePath() const { return ProgramFile(dataPath_, fileName_); }

void TSiteInfoDataSet::CreateTemplate() {
    auto site = std::make_unique<TVRIXSiteInformation>();
    // A template always results: defaults when the file name is empty, the file is absent or
    // loading fails.
    if (!fileName_.empty()) {
        const std::string path = FilePath();
        if (FileExists(path)) {
            // Read into a spare record: a file that fails half-way leaves the defaults whole.
            try {
                TVRIXSiteInformation loaded;
                loaded.LoadFromFile(path, "");
                site->Assign(&loaded);
            } catch (const std::exception&) {
            }
        }
    }
    // The template is handed over with the true flag, as with the other templates created here.
    SetTemplate(site.release(), true);
}

void TSiteInfoDataSet::CopyFrom(TBaseListDataset* source) {
    auto* other = dynamic_cast<TSiteInfoDataSet*>(source);
    // Ignores a source that is not a site info dataset, the dataset itself, or a call made before
    // a template exists.
    if (!other || other == this || !Template()) return;
    Close();
    Template()->Assign(other->Template());
    Open();
}

void TSiteInfoDataSet::ClearData() {
    Close();
    if (auto* site = SiteInformation()) site->Clear();
    Open();
}

void TSiteInfoDataSet::Save() {
    // Needs a file name, a data path and site information; FilePath combines the first two through
    // ProgramFile.
    if (fileName_.empty() || dataPath_.empty() || !SiteInformation()) return;
    const std::string path = FilePath();
    // The folder chain is created first, so saving into a new data path does not fail on a missing
    // folder.
    ForceDirectories(ExtractFilePath(path));
    SiteInformation()->SaveToFile(path, "");
}

}  // namespace ortello
