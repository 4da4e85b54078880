// The program's record sets: the quotation, the catalog, a list component's
// list, one object reached through a property path, and the site information.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "catalog/CatalogDatabase.h"
#include "catalog/QuoteModel.h"
#include "dataviews/ListDataset.h"
#include "library/ListComponents.h"
#include "library/PropertyAttach.h"

namespace ortello {

// The entries of the quotation in front of the user (or of the report). The
// dataset owns its quote list for its whole life; the workspace fills and empties it.
class TQuoteDataset : public TBaseListDataset {
    ORTELLO_CLASS()
public:
    explicit TQuoteDataset(TComponent* owner = nullptr);
    ~TQuoteDataset() override;

    // The additional-charges component; this program assigns none.
    TComponent* AddCharges() const { return addCharges_; }
    void SetAddCharges(TComponent* v);
    const std::string& DiscountSchedule() const { return discountSchedule_; }
    void SetDiscountSchedule(std::string_view v);
    bool MakeCopies() const { return makeCopies_; }
    void SetMakeCopies(bool v) { makeCopies_ = v; }
    // The availability-codes component.
    TComponent* Availability() const { return availability_; }
    void SetAvailability(TComponent* v);
    // The presented list (null until the dataset is loaded); assignments are ignored.
    TLOMQuoteList* QuoteList() const { return quoteList_.get(); }
    void SetQuoteList(TLOMQuoteList*) {}
    bool CheckAvailability() const { return checkAvailability_; }
    void SetCheckAvailability(bool v) { checkAvailability_ = v; }
    TLOMNodeData* DAVNodeData() const { return nodeData_; }
    void SetDAVNodeData(TLOMNodeData* v);

    std::function<void(TLOMEntry* entry)> OnNewEntry;
    TNotifyEvent OnDataClear;

    // Close, empty the list, OnDataClear, open.
    void ClearData() override;
    // Close, append copies of the source's entries whose part numbers the list
    // does not hold yet, open.
    void AddEntries(const TQuoteList& source);
    // Quantity, part number, description, price and total of the current entry,
    // tab-separated, the amounts in the regional currency format.
    void CurrentAsText(std::string& text) override;
    // Every entry takes the discount of its catalog part (by part number, else by
    // root part number); entries found in neither way keep theirs.
    void RefreshDiscounts();

protected:
    void CreateTemplate() override;
    void InternalDelete() override;
    void Notification(TComponent* component, TOperation operation) override;

private:
    std::unique_ptr<TLOMQuoteList> quoteList_;
    TComponent* addCharges_ = nullptr;
    TComponent* availability_ = nullptr;
    TLOMNodeData* nodeData_ = nullptr;
    std::string discountSchedule_;
    bool makeCopies_ = true;
    bool checkAvailability_ = false;
};

// The catalog's master part list (owned by the catalog component).
class TLOMDataset : public TBaseListDataset {
    ORTELLO_CLASS()
public:
    explicit TLOMDataset(TComponent* owner = nullptr) : TBaseListDataset(owner) {}
    TLOMNodeData* DAVNodeData() const { return nodeData_; }
    void SetDAVNodeData(TLOMNodeData* v);

protected:
    void CreateTemplate() override;
    void Notification(TComponent* component, TOperation operation) override;

private:
    TLOMNodeData* nodeData_ = nullptr;
};

// The list of a list component; the template is a new object of the list's item class.
class TListDataSet : public TBaseListDataset {
    ORTELLO_CLASS()
public:
    explicit TListDataSet(TComponent* owner = nullptr) : TBaseListDataset(owner) {}
    TQORBaseListComponent* DataList() const { return dataList_; }
    // A different component rebinds the dataset; none leaves it without fields.
    void SetDataList(TQORBaseListComponent* v);

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    TQORBaseListComponent* dataList_ = nullptr;
};

// Base of the datasets that present one object: one record, written directly.
class TSingleObjectDataset : public TBaseListDataset {
    ORTELLO_CLASS()
public:
    using TBaseListDataset::TBaseListDataset;

protected:
    int ItemCount() const override { return Template() ? 1 : 0; }
    bool HasSource() const override { return Template() != nullptr; }
    // The object is the template: nothing to copy either way.
    void LoadItem(int) override {}
    void StoreTemplate() override {}
    // The one object cannot be removed.
    void InternalDelete() override {}
};

// One object reached from a component through a dotted property path
// ("QuoteList.ContactInfo"); an empty path presents the component itself.
class TAttachPropDataSet : public TSingleObjectDataset {
    ORTELLO_CLASS()
public:
    explicit TAttachPropDataSet(TComponent* owner = nullptr);
    ~TAttachPropDataSet() override;

    TQORAttachClassProp* AttachClass() const { return attachClass_.get(); }
    // Takes over the other attachment's Prop.
    void SetAttachClass(TQORAttachClassProp* v) { attachClass_->Assign(v); }
    // Close, Clear the object when it is a persistent object, open.
    void ClearData() override;

protected:
    void CreateTemplate() override;
    void Notification(TComponent* component, TOperation operation) override;

private:
    std::unique_ptr<TQORAttachClassProp> attachClass_;
};

// The site information record, kept in a typed object file under the program folder.
class TSiteInfoDataSet : public TSingleObjectDataset {
    ORTELLO_CLASS()
public:
    explicit TSiteInfoDataSet(TComponent* owner = nullptr) : TSingleObjectDataset(owner) {}

    // A folder relative to the program folder ("bin\").
    const std::string& DataPath() const { return dataPath_; }
    void SetDataPath(std::string_view v) { dataPath_.assign(v); }
    const std::string& FileName() const { return fileName_; }
    void SetFileName(std::string_view v) { fileName_.assign(v); }
    // Program folder + DataPath + FileName.
    std::string FilePath() const;

    TVRIXSiteInformation* SiteInformation() const { return static_cast<TVRIXSiteInformation*>(Template()); }
    // Takes over another site dataset's information: close, assign, open.
    void CopyFrom(TBaseListDataset* source) override;
    // Close, empty every field, open.
    void ClearData() override;
    // Writes the file (when both DataPath and FileName are set); the old file is
    // replaced only once the new one is complete.
    void Save();

protected:
    // Makes the record and reads the file; a file that does not load leaves the defaults.
    void CreateTemplate() override;

private:
    std::string dataPath_;
    std::string fileName_;
};

}  // namespace ortello
