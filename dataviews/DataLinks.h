// Link components that let forms reach shared datasets and the catalog, and the
// schedule choosers of the quote dataset and the catalog link.
#pragma once

#include <string>
#include <string_view>

#include "catalog/CatalogEditors.h"
#include "catalog/EntryCopy.h"
#include "dataviews/DataSet.h"

namespace ortello {

class TLOMNodeData;

// Holds a dataset, its data source and the entry copy controller for a dialog.
class TOTDataLink : public TComponent {
    ORTELLO_CLASS()
public:
    explicit TOTDataLink(TComponent* owner = nullptr) : TComponent(owner) {}
    ~TOTDataLink() override;

    TDataSource* DataSource() const { return dataSource_; }
    void SetDataSource(TDataSource* v) { Link(dataSource_, v); }
    TDataSet* DataSet() const { return dataSet_; }
    void SetDataSet(TDataSet* v) { Link(dataSet_, v); }
    TEntryCopyController* EntryCopy() const { return entryCopy_; }
    void SetEntryCopy(TEntryCopyController* v) { Link(entryCopy_, v); }

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    template <class T>
    void Link(T*& slot, T* value) {
        if (slot == value) return;
        if (slot) RemoveFreeNotification(slot);
        slot = value;
        if (value) value->FreeNotification(this);
    }

    TDataSource* dataSource_ = nullptr;
    TDataSet* dataSet_ = nullptr;
    TEntryCopyController* entryCopy_ = nullptr;
};

// The catalog as seen by forms that edit discount schedules.
class TLOMDataLink : public TComponent {
    ORTELLO_CLASS()
public:
    explicit TLOMDataLink(TComponent* owner = nullptr) : TComponent(owner) {}
    ~TLOMDataLink() override;

    // Finds the catalog among the open forms, then the data modules, and sets
    // DefaultSchedule to "Default".
    void Loaded() override;

    const std::string& DefaultSchedule() const { return defaultSchedule_; }
    // A different text is stored and reported through OnScheduleChange.
    void SetDefaultSchedule(std::string_view v);
    // The working custom discount's expiration date; now without a catalog.
    TDateTime ExpirationDate() const;
    // Ignored without a catalog.
    void SetExpirationDate(TDateTime v);
    TLOMNodeData* NodeData() const { return nodeData_; }
    void SetNodeData(TLOMNodeData* v);

    TNotifyEvent OnScheduleChange;

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    std::string defaultSchedule_;
    TLOMNodeData* nodeData_ = nullptr;
};

// "Default" and the schedules of the link's catalog; nothing without a catalog.
class TLinkSchedulePropertyEditor : public TSchedulePropertyEditor {
    ORTELLO_CLASS()
public:
    void GetValues(const std::function<void(const std::string&)>& proc) override;
    const TCustomDiscounts* GetSchedules() const override;
};

// The same list from the quote dataset's catalog.
class TQuoteSchedulePropertyEditor : public TLinkSchedulePropertyEditor {
    ORTELLO_CLASS()
public:
    const TCustomDiscounts* GetSchedules() const override;
};

}  // namespace ortello
