/*
 * Implements the class descriptions and lifetimes of the link components. TOTDataLink keeps three
 * component references and clears each one when that component reports its removal. TLOMDataLink
 * finds a catalog node data when it is loaded and passes expiration-date reads and writes on to
 * that catalog's working discount. The two schedule property editors take their schedule lists
 * from the link's catalog or from the quote dataset's catalog. Every reference is registered with
 * FreeNotification, so Notification with opRemove sets it to null before its target is freed.
 */
#include "dataviews/DataLinks.h"

#include "catalog/CatalogDatabase.h"
#include "dataviews/Datasets.h"
#include "library/MessagePort.h"
#include "library/PropertyAttach.h"

namespace ortello {

// ---------------------------------------------------------------- TOTDataLink

const TClassInfo& TOTDataLink::StaticClass() {
    using C = TOTDataLink;
    // The description is built once, on the first call, as a function-local static. The properties
    // write through the setters, which keep the free notifications in step with the stored
    // pointers.
    static const TClassInfo& info =
        *ClassBuilder<C>("TOTDataLink", &TComponent::StaticClass())
             .Prop("DataSource", TDataSource::StaticClass().TypeInfo(), &C::DataSource, &C::SetDataSource)
             .Prop("DataSet", TDataSet::StaticClass().TypeInfo(), &C::DataSet, &C::SetDataSet)
             .Prop("EntryCopy", TEntryCopyController::StaticClass().TypeInfo(), &C::EntryCopy, &C::SetEntryCopy)
             .Build();
    return info;
}

TOTDataLink::~TOTDataLink() = default;

void TOTDataLink::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    // Only removals matter. A removed component that is none of the three leaves every reference
    // as it is.
    if (operation != TOperation::opRemove || !component) return;
    if (component == dataSource_) dataSource_ = nullptr;
    if (component == dataSet_) dataSet_ = nullptr;
    if (component == entryCopy_) entryCopy_ = nullptr;
}

// ---------------------------------------------------------------- TLOMDataLink

const TClassInfo& TLOMDataLink::StaticClass() {
    using C = TLOMDataLink;
    static const TClassInfo* info = [] {
        ClassBuilder<C> b("TLOMDataLink", &TComponent::StaticClass());
        // ExpirationDate is not stored because its value is read from the catalog's working
        // discount at run time.
        b.Prop("ExpirationDate", TypeTDateTime(), &C::ExpirationDate, &C::SetExpirationDate)
            .Stored(false)
            .Prop("DefaultSchedule", TypeString(), &C::DefaultSchedule, &C::SetDefaultSchedule);
        // The event is added as a custom property. Its ordinal getter reports only whether a
        // handler is assigned (1 or 0), and it is never stored.
        TPropInfo event;
        event.Name = "OnScheduleChange";
        event.PropType = TypeTNotifyEvent();
        event.GetOrd = [](const TObject& o) { return int64_t{static_cast<bool>(static_cast<const C&>(o).OnScheduleChange)}; };
        event.StoredConst = false;
        b.Custom(event);
        return b.Build();
    }();
    return *info;
}

TLOMDataLink::~TLOMDataLink() = default;

void TLOMDataLink::Loaded() {
    TComponent::Loaded();
    TComponent* found = nullptr;
    // SetNodeData is used rather than a plain assignment, so the free notification is registered.
    // The schedule is set afterwards, so OnScheduleChange fires when the old text differed, for
    // example on the change from empty to "Default".
    if (FindComponentOfClass(TLOMNodeData::StaticClass(), found)) SetNodeData(static_cast<TLOMNodeData*>(found));
    SetDefaultSchedule("Default");
}

void TLOMDataLink::SetNodeData(TLOMNodeData* v) {
    // An unchanged pointer returns early. Otherwise the old target's notification is removed, so
    // that target no longer calls back into this link.
    if (v == nodeData_) return;
    if (nodeData_) RemoveFreeNotification(nodeData_);
    nodeData_ = v;
    if (v) v->FreeNotification(this);
}

void TLOMDataLink::SetDefaultSchedule(std::string_view v) {
    // Equal text returns before the handler runs, so OnScheduleChange reports only real changes.
    if (v == defaultSchedule_) return;
    defaultSchedule_.assign(v);
    if (OnScheduleChange) OnScheduleChange(this);
}

TDateTime TLOMDataLink::ExpirationDate() const {
    // At design time the catalog is not touched, and the current time is returned.
    if (IsDesigning() || !nodeData_) return Now();
    return nodeData_->WorkingDiscount().ExpirationDate();
}

void TLOMDataLink::SetExpirationDate(TDateTime v) {
    if (nodeData_) nodeData_->WorkingDiscount().SetExpirationDate(v);
}

void TLOMDataLink::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    // Setting the pointer to null makes later ExpirationDate calls fall back to Now and later
    // SetExpirationDate calls do nothing.
    if (operation == TOperation::opRemove && component && component == nodeData_) nodeData_ = nullptr;
}

// ---------------------------------------------------------------- schedule choosers

const TClassInfo& TLinkSchedulePropertyEditor::StaticClass() {
    static const TClassInfo& info = *ClassBuilder<TLinkSchedulePropertyEditor>(
                                         "TLinkSchedulePropertyEditor", &TSchedulePropertyEditor::StaticClass())
                                         .Build();
    return info;
}

const TCustomDiscounts* TLinkSchedulePropertyEditor::GetSchedules() const {
    // Component 0 is the first component the editor works on. A component that is not a
    // TLOMDataLink, or a link with no node data, gives null.
    auto* link = dynamic_cast<TLOMDataLink*>(GetComponent(0));
    return link && link->NodeData() ? &link->NodeData()->Schedules() : nullptr;
}

void TLinkSchedulePropertyEditor::GetValues(const std::function<void(const std::string&)>& proc) {
    std::vector<std::string> names;
    // A failure while the choices are built shows the editor's class name and offers no values.
    // proc is called outside the try, so exceptions thrown by proc itself propagate.
    try {
        const TCustomDiscounts* schedules = GetSchedules();
        if (!schedules) return;
        names = ScheduleChoices(schedules);
    } catch (const std::exception&) {
        ShowMessage(ClassName());
        return;
    }
    for (const std::string& n : names) proc(n);
}

const TClassInfo& TQuoteSchedulePropertyEditor::StaticClass() {
    static const TClassInfo& info = *ClassBuilder<TQuoteSchedulePropertyEditor>(
                                         "TQuoteSchedulePropertyEditor", &TLinkSchedulePropertyEditor::StaticClass())
                                         .Build();
    return info;
}

const TCustomDiscounts* TQuoteSchedulePropertyEditor::GetSchedules() const {
    // Works like the base version but reads the schedules from the quote dataset's DAVNodeData.
    // The inherited GetValues picks up this override.
    auto* dataSet = dynamic_cast<TQuoteDataset*>(GetComponent(0));
    return dataSet && dataSet->DAVNodeData() ? &dataSet->DAVNodeData()->Schedules() : nullptr;
}

}  // namespace ortello
