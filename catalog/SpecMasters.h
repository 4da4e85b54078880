// Specification masters: the technical data of parts, one data file per kind of
// product, found for a catalog entry by its Specmaster kind and part number.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "catalog/CatalogEntries.h"
#include "library/PartRecords.h"

namespace ortello {

class TComponentPropertyEditor;

ORTELLO_EXCEPTION(ENoSpecType, EBaseVRIXException)
ORTELLO_EXCEPTION(ENoSpecParts, EBaseVRIXException)

inline constexpr const char* kNoSpecParts = "%0s contains no Spec Parts";

// ---------------------------------------------------------------- records

// One published field of a record kind: a text, or a float when Float is set.
struct TSpecFieldDef {
    const char* Name;
    bool Float = false;
};

class TBaseSpecMasterEntry : public TQorPersistent {
    ORTELLO_CLASS()
public:
    const std::string& PartNum() const { return partNum_; }
    void SetPartNum(std::string_view v) { partNum_.assign(v); }
    const std::string& OldPartNum() const { return oldPartNum_; }
    void SetOldPartNum(std::string_view v) { oldPartNum_.assign(v); }

    // The kind's own fields by slot: texts and floats are numbered apart.
    const std::string& TextAt(size_t slot) const { return texts_.at(slot); }
    virtual void SetTextAt(size_t slot, std::string_view v) { texts_.at(slot).assign(v); }
    double NumberAt(size_t slot) const { return numbers_.at(slot); }
    void SetNumberAt(size_t slot, double v) { numbers_.at(slot) = v; }

    // Slot of a text field of a kind's table.
    static size_t TextSlot(std::span<const TSpecFieldDef> fields, std::string_view name);

    // Empties every text and sets every number to 0.
    void Clear() override;
    // Copies both part numbers and, from a record of the same kind, every field.
    void Assign(const TPersistent* source) override;

protected:
    TBaseSpecMasterEntry(size_t texts, size_t numbers) : texts_(texts), numbers_(numbers) {}
    TBaseSpecMasterEntry() = default;

    // The class description of a kind from its field table, in table order.
    template <class C>
    static const TClassInfo& DescribeKind(const char* className, std::span<const TSpecFieldDef> fields);
private:
    std::string partNum_, oldPartNum_;
    std::vector<std::string> texts_;
    std::vector<double> numbers_;
};

// Microwave antennas; RPE names the radiation pattern files, comma-separated.
class TMWAnts : public TBaseSpecMasterEntry {
    ORTELLO_CLASS()
public:
    TMWAnts();
    static std::span<const TSpecFieldDef> Fields();
    const std::string& RPE() const;
    const TStringList& PatternFiles() const { return patternFiles_; }
    void SetTextAt(size_t slot, std::string_view v) override;
    void Clear() override;
    void Assign(const TPersistent* source) override;

private:
    TStringList patternFiles_;
};

class TCoaxConnData : public TBaseSpecMasterEntry {
    ORTELLO_CLASS()
public:
    TCoaxConnData();
    static std::span<const TSpecFieldDef> Fields();
};

class TFlexCoaxData : public TBaseSpecMasterEntry {
    ORTELLO_CLASS()
public:
    TFlexCoaxData();
    static std::span<const TSpecFieldDef> Fields();
};

class TFlexEW : public TBaseSpecMasterEntry {
    ORTELLO_CLASS()
public:
    TFlexEW();
    static std::span<const TSpecFieldDef> Fields();
};

// Base-station antennas; PatFile names the pattern file of the selection program.
class TBSASpec : public TBaseSpecMasterEntry {
    ORTELLO_CLASS()
public:
    TBSASpec();
    static std::span<const TSpecFieldDef> Fields();
    const std::string& PatFile() const;
};

// ---------------------------------------------------------------- kind registry

// Kind names and their record classes, names compared ignoring case. Holds the
// five kinds of the program from its first use.
class TSpecmasterTypeList {
public:
    static TSpecmasterTypeList& Instance();
    int Count() const { return static_cast<int>(kinds_.size()); }
    const std::string& Name(int i) const { return kinds_.at(static_cast<size_t>(i)).first; }
    const TClassInfo& Class(int i) const { return *kinds_.at(static_cast<size_t>(i)).second; }
    int IndexOf(std::string_view name) const;
    const TClassInfo* Find(std::string_view name) const;
    // Replaces the class of a name already registered.
    void Register(std::string_view name, const TClassInfo& cls);
    void Unregister(std::string_view name);

private:
    TSpecmasterTypeList();
    std::vector<std::pair<std::string, const TClassInfo*>> kinds_;
};

// The header binding of a specification file: columns bind to the kind's
// properties in order up to the first name that is none; that column and all
// after it are ignored.
class TSpecPart : public TPartProps {
    ORTELLO_CLASS()
public:
    TSpecPart(std::string_view headerLine, const TClassInfo& recordClass);
    void BindFields() override;
};

// ---------------------------------------------------------------- lists

// The records of one kind, in file order.
class TBaseSpecMasterList : public TQorPersistList {
    ORTELLO_CLASS()
public:
    explicit TBaseSpecMasterList(std::string kindName = {});
    ~TBaseSpecMasterList() override;

    const std::string& KindName() const { return kindName_; }
    // Resolved from the registry when the file is read.
    const TClassInfo* RecordClass() const { return recordClass_; }
    const TClassInfo* ItemClass() const override {
        return recordClass_ ? recordClass_ : &TBaseSpecMasterEntry::StaticClass();
    }
    // Column name = display name, for every header column.
    const TStringList& Captions() const { return captions_; }
    std::string DisplayName(std::string_view column) const;
    TBaseSpecMasterEntry* Record(int i) const { return static_cast<TBaseSpecMasterEntry*>(Items(i)); }

    // The kind's data file: the common files folder + kind name + ".dat".
    std::string DataFile() const;
    // Reads DataFile(). Raises ENoSpecType, EFOpenError, ENoSpecParts or EInvalidFieldValue.
    void LoadKind();
    // The same over text already in memory (UTF-8); fileName names it in messages.
    void LoadKindFromText(std::string_view text, const std::string& fileName);

    // The first record whose PartNum, then OldPartNum, equals partNo (case ignored).
    TBaseSpecMasterEntry* FindRecord(std::string_view partNo) const;
    // The scratch record takes record's values; then the text of each property
    // comes from the property editors over it.
    void Select(const TBaseSpecMasterEntry& record);
    // Text of a property of the selected record; false when the kind has no such property.
    bool ValueText(std::string_view property, std::string& text) const;

    void Clear() override;

private:
    void ResolveClass();

    std::string kindName_;
    const TClassInfo* recordClass_ = nullptr;
    TStringList captions_;
    std::unique_ptr<TBaseSpecMasterEntry> scratch_;
    std::unique_ptr<TComponentPropertyEditor> editors_;
    // Upper-cased part number or old part number -> first record holding it.
    std::unordered_map<std::string, int> index_;
};

class TSpecMasterLists : public TQorPersistList {
    ORTELLO_CLASS()
public:
    TSpecMasterLists() : TQorPersistList(true) {}
    const TClassInfo* ItemClass() const override { return &TBaseSpecMasterList::StaticClass(); }
    TBaseSpecMasterList* Kind(int i) const { return static_cast<TBaseSpecMasterList*>(Items(i)); }
    // By kind name, ignoring case; null when none.
    TBaseSpecMasterList* Find(std::string_view kind) const;
};

// The fields shown for one kind, in display order.
class TSpecFields : public TQorPersistent {
    ORTELLO_CLASS()
public:
    TSpecFields();
    ~TSpecFields() override;
    const std::string& Name() const { return name_; }
    void SetName(std::string_view v);
    TStringList* Fields() const { return fields_.get(); }
    void SetFields(TStringList* v);
    // The kind's other property names, in declaration order.
    const std::vector<std::string>& Remaining() const { return remaining_; }
    // Drops the names of Fields that are no property of the kind, then computes
    // the remaining names. A name that is no registered kind ends with no fields.
    void BringUpToDate();
    void Assign(const TPersistent* source) override;

private:
    void ComputeRemaining();
    std::string name_;
    std::unique_ptr<TStringList> fields_;
    std::vector<std::string> remaining_;
};

class TSpecFieldsList : public TQorPersistList {
    ORTELLO_CLASS()
public:
    TSpecFieldsList() : TQorPersistList(true) {}
    const TClassInfo* ItemClass() const override { return &TSpecFields::StaticClass(); }
    TSpecFields* Item(int i) const { return static_cast<TSpecFields*>(Items(i)); }
    // By Name, ignoring case; null when none.
    TSpecFields* Find(std::string_view name) const;
    TSpecFields* Add(std::string_view name, std::initializer_list<const char*> fields = {});
    using TQorPersistList::Add;

protected:
    // Stored with the data module; the list always owns what it reads.
    bool AlwaysOwnsItems() const override { return true; }
};

// One caption and value pair of a part's specification.
class TValidEntry : public TQorPersistent {
    ORTELLO_CLASS()
public:
    TValidEntry() = default;
    TValidEntry(std::string caption, std::string value) : caption_(std::move(caption)), value_(std::move(value)) {}
    const std::string& Caption() const { return caption_; }
    const std::string& Value() const { return value_; }

private:
    std::string caption_, value_;
};

class TSpecMasterValidEntries : public TQorPersistList {
    ORTELLO_CLASS()
public:
    TSpecMasterValidEntries() : TQorPersistList(true) {}
    const TClassInfo* ItemClass() const override { return &TValidEntry::StaticClass(); }
    TValidEntry* Entry(int i) const { return static_cast<TValidEntry*>(Items(i)); }
};

// ---------------------------------------------------------------- the component

class TSpecMasters : public TComponent {
    ORTELLO_CLASS()
public:
    explicit TSpecMasters(TComponent* owner = nullptr);
    ~TSpecMasters() override;

    // Stored settings only: values always leave out blanks and use display names.
    bool DisplayNullFields() const { return displayNullFields_; }
    void SetDisplayNullFields(bool v) { displayNullFields_ = v; }
    bool UseDisplayName() const { return useDisplayName_; }
    void SetUseDisplayName(bool v) { useDisplayName_ = v; }
    TSpecFieldsList* SpecFields() const { return specFields_.get(); }
    void SetSpecFields(TSpecFieldsList* v);
    TSpecMasterLists& Lists() { return *lists_; }
    const TSpecMasterLists& Lists() const { return *lists_; }

    // End of streaming in: fields for every kind brought up to date, then every
    // kind with fields read from its file; a kind that fails stays empty.
    void Loaded() override;

    TBaseSpecMasterEntry* FindSpecRecord(std::string_view specmaster, std::string_view partNo) const;
    TBaseSpecMasterEntry* FindSpecRecord(const TBaseDAVEntry& entry) const {
        return FindSpecRecord(entry.Specmaster(), entry.PartNo());
    }
    bool HasSpec(const TBaseDAVEntry& entry) const { return FindSpecRecord(entry) != nullptr; }
    // The caption and value of every field of the kind's Fields with a value that
    // is not blank, in Fields order; true when there is at least one.
    bool GetSpecValues(const TBaseDAVEntry& entry, TSpecMasterValidEntries& list);
    // The pattern files of a microwave antenna's record; empty otherwise.
    void GetPatternFiles(const TBaseDAVEntry& entry, TStrings& strings) const;

private:
    std::unique_ptr<TSpecMasterLists> lists_;
    std::unique_ptr<TSpecFieldsList> specFields_;
    bool displayNullFields_ = false;
    bool useDisplayName_ = true;
};

// The fields of each kind as the data module stores them.
const std::vector<std::pair<std::string, std::vector<std::string>>>& DefaultSpecFields();
// The specification masters' values on the data module.
void SetSpecMastersDesignValues(TSpecMasters& specMasters);

void RegisterSpecMasterClasses();

}  // namespace ortello
