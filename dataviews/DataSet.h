// Record sets: a cursor over records with typed fields, bookmarks, edit, post,
// delete, blob streams for memo fields and data events for the views that show
// them. The concrete record sources derive from TDataSet and fill its protected
// record interface; views observe data events through TDataLink.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "library/Classes.h"
#include "library/SysUtils.h"

namespace ortello {

class TDataSet;
class TField;

ORTELLO_EXCEPTION(EDatabaseError, Exception)

inline constexpr const char* kNotEditing = "Dataset not in edit or insert mode";
inline constexpr const char* kEmptyDataSet = "Cannot perform this operation on an empty dataset";
inline constexpr const char* kInactiveDataSet = "Cannot perform this operation on a closed dataset";
inline constexpr const char* kFieldNotFound = "%0s: Field '%0s' not found";
inline constexpr const char* kFieldReadOnly = "Field '%0s' cannot be modified";

enum class TFieldType { ftUnknown, ftString, ftInteger, ftFloat, ftDateTime, ftMemo, ftWideString, ftLargeint };
// "string", "integer", "float", "datetime", "memo", "widestring", "int64"; "unknown".
const char* FieldTypeName(TFieldType type);

enum class TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };
enum class TGetMode { gmCurrent, gmNext, gmPrior };
enum class TGetResult { grOK, grBOF, grEOF, grError };
enum class TBookmarkFlag : uint8_t { bfCurrent, bfBOF, bfEOF, bfInserted };
enum class TBlobStreamMode { bmRead, bmWrite, bmReadWrite };

// What a data link hears. deFieldChange carries the field; the others nothing.
enum class TDataEvent {
    deFieldChange,     // one field of the active record was written
    deRecordChange,    // the active record changed as a whole
    deDataSetChange,   // records were re-read: any record may differ, the count too
    deDataSetScroll,   // the cursor moved
    deLayoutChange,    // the fields changed
    deUpdateRecord,    // pending edits should be written now
    deUpdateState,     // the dataset's state changed (opened, closed, edit, browse)
    deCheckBrowseMode  // the dataset is about to leave an edit state
};

// A bookmark: the bytes a dataset identifies a record with; empty means none.
using TBookmark = std::vector<uint8_t>;

// ---------------------------------------------------------------- field definitions

struct TFieldDef {
    std::string Name;
    TFieldType DataType = TFieldType::ftUnknown;
    int Size = 0;
    int Precision = 0;
    bool Required = false;
    int FieldNo = 0;  // 1-based position
};

class TFieldDefs {
public:
    // Raises EDatabaseError for a name that is already defined (case ignored).
    TFieldDef& Add(std::string_view name, TFieldType type, int size = 0, bool required = false);
    void Clear() { defs_.clear(); }
    int Count() const { return static_cast<int>(defs_.size()); }
    const TFieldDef& Items(int i) const { return defs_.at(static_cast<size_t>(i)); }
    TFieldDef& Items(int i) { return defs_.at(static_cast<size_t>(i)); }
    int IndexOf(std::string_view name) const;  // case ignored; -1 when absent

private:
    std::vector<TFieldDef> defs_;
};

// ---------------------------------------------------------------- fields

// A column of the dataset. Reads come from the record being read (the active
// record, or the record a view renders); writes go to the active record and
// need the edit or insert state. A field without a record reads as empty or 0.
class TField {
public:
    TField(TDataSet& dataSet, const TFieldDef& def);
    virtual ~TField() = default;
    TField(const TField&) = delete;
    TField& operator=(const TField&) = delete;

    const std::string& FieldName() const { return name_; }
    TFieldType DataType() const { return type_; }
    int Size() const { return size_; }
    int FieldNo() const { return fieldNo_; }
    bool Required() const { return required_; }
    TDataSet* DataSet() const { return dataSet_; }
    int Index() const;  // position in the dataset's field list

    bool ReadOnly = false;
    bool Visible = true;
    std::string DisplayLabel;  // the field name unless set

    // True when there is no record to read.
    bool IsNull() const;
    bool IsBlob() const { return type_ == TFieldType::ftMemo; }

    virtual std::string AsString() const = 0;
    virtual void SetAsString(std::string_view text) = 0;
    virtual int32_t AsInteger() const;
    virtual void SetAsInteger(int32_t v);
    virtual int64_t AsLargeInt() const;
    virtual void SetAsLargeInt(int64_t v);
    virtual double AsFloat() const;
    virtual void SetAsFloat(double v);
    virtual TDateTime AsDateTime() const;
    virtual void SetAsDateTime(TDateTime v);
    // The text a view shows; AsString unless a field type decides otherwise.
    virtual std::string DisplayText() const { return AsString(); }

    // Raw slot access for the dataset's own readers (the size is the slot size).
    bool GetData(void* target) const;
    void SetData(const void* source);

protected:
    // A conversion this field type does not offer.
    [[noreturn]] void AccessError(const char* typeName) const;

private:
    TDataSet* dataSet_;
    std::string name_;
    TFieldType type_;
    int size_;
    int fieldNo_;
    bool required_;
};

class TStringField : public TField {
public:
    using TField::TField;
    std::string AsString() const override;
    // Text longer than the field is cut at the last whole character that fits.
    void SetAsString(std::string_view text) override;
    int32_t AsInteger() const override;
    void SetAsInteger(int32_t v) override { SetAsString(IntToStr(v)); }
    double AsFloat() const override;
    void SetAsFloat(double v) override { SetAsString(FloatToStr(v)); }
};

class TWideStringField : public TStringField {
public:
    using TStringField::TStringField;
};

class TIntegerField : public TField {
public:
    using TField::TField;
    std::string AsString() const override { return IntToStr(AsInteger()); }
    // Empty text is 0; otherwise a whole number in the 32-bit range.
    void SetAsString(std::string_view text) override;
    int32_t AsInteger() const override;
    void SetAsInteger(int32_t v) override;
    int64_t AsLargeInt() const override { return AsInteger(); }
    double AsFloat() const override { return AsInteger(); }
    void SetAsFloat(double v) override;
};

class TLargeintField : public TField {
public:
    using TField::TField;
    std::string AsString() const override { return IntToStr(AsLargeInt()); }
    void SetAsString(std::string_view text) override;
    int64_t AsLargeInt() const override;
    void SetAsLargeInt(int64_t v) override;
    int32_t AsInteger() const override { return static_cast<int32_t>(AsLargeInt()); }
    void SetAsInteger(int32_t v) override { SetAsLargeInt(v); }
    double AsFloat() const override { return static_cast<double>(AsLargeInt()); }
};

class TFloatField : public TField {
public:
    TFloatField(TDataSet& dataSet, const TFieldDef& def) : TField(dataSet, def), Precision(def.Precision) {}
    int Precision;
    std::string AsString() const override { return FloatToStr(AsFloat()); }
    void SetAsString(std::string_view text) override;
    double AsFloat() const override;
    void SetAsFloat(double v) override;
    int32_t AsInteger() const override;
    void SetAsInteger(int32_t v) override { SetAsFloat(v); }
};

// Holds the platform's millisecond time stamp; reads and writes TDateTime values.
class TDateTimeField : public TField {
public:
    using TField::TField;
    // The date (and time) in the regional format; empty for the zero date.
    std::string AsString() const override;
    void SetAsString(std::string_view text) override;
    TDateTime AsDateTime() const override;
    void SetAsDateTime(TDateTime v) override;
    double AsFloat() const override { return AsDateTime(); }
    void SetAsFloat(double v) override { SetAsDateTime(v); }
    // The stored time stamp in milliseconds.
    double AsMSecs() const;
};

// Memo contents go through the dataset's blob streams.
class TMemoField : public TField {
public:
    using TField::TField;
    std::string AsString() const override;
    void SetAsString(std::string_view text) override;
};

// ---------------------------------------------------------------- data links

// An observer of one dataset. The link detaches itself when destroyed and hears
// DataSetGone when the dataset goes first.
class TDataLink {
public:
    TDataLink() = default;
    virtual ~TDataLink();
    TDataLink(const TDataLink&) = delete;
    TDataLink& operator=(const TDataLink&) = delete;

    TDataSet* DataSet() const { return dataSet_; }
    void SetDataSet(TDataSet* dataSet);

    virtual void DataEvent(TDataEvent event, TField* field) = 0;
    virtual void DataSetGone() {}

private:
    friend class TDataSet;
    TDataSet* dataSet_ = nullptr;
};

using TDataSetNotifyEvent = std::function<void(TDataSet* dataSet)>;
using TDataChangeEvent = std::function<void(TObject* sender, TField* field)>;

// ---------------------------------------------------------------- the dataset

class TDataSet : public TComponent {
    ORTELLO_CLASS()
public:
    explicit TDataSet(TComponent* owner = nullptr);
    ~TDataSet() override;

    // ---- state
    TDataSetState State() const { return state_; }
    bool Active() const { return state_ != TDataSetState::dsInactive; }
    void SetActive(bool on) { on ? Open() : Close(); }
    void Open();
    void Close();

    // ---- cursor
    void First();
    void Last();
    void Next();
    void Prior();
    int MoveBy(int distance);
    bool Eof() const { return eof_; }
    bool Bof() const { return bof_; }
    bool IsEmpty() const { return Active() ? !hasRecord_ : true; }
    // 1-based position of the active record; -1 when there is none.
    int RecNo();
    void SetRecNo(int recNo) { SetRecNoImpl(recNo); }
    int RecordCount() { return GetRecordCount(); }
    // Re-reads the records from the source (after the source changed under the cursor).
    void Refresh();

    // ---- editing
    void Edit();
    void Insert();
    void Append();
    void Post();
    void Cancel();
    void Delete();
    // Posts pending edits; raises when the dataset is closed.
    void CheckBrowseMode();

    // ---- bookmarks
    int BookmarkSize() const { return bookmarkSize_; }
    TBookmark GetBookmark();
    void GotoBookmark(const TBookmark& bookmark);
    virtual bool BookmarkValid(const TBookmark& bookmark);
    // -1, 0 or 1; a missing bookmark sorts after a present one.
    virtual int CompareBookmarks(const TBookmark& a, const TBookmark& b);

    // ---- fields
    TFieldDefs& FieldDefs() { return fieldDefs_; }
    const TFieldDefs& FieldDefs() const { return fieldDefs_; }
    int FieldCount() const { return static_cast<int>(fields_.size()); }
    TField* Fields(int i) const { return fields_.at(static_cast<size_t>(i)).get(); }
    TField* FindField(std::string_view name) const;
    // Raises EDatabaseError "<dataset>: Field '<name>' not found".
    TField& FieldByName(std::string_view name) const;
    // The field whose FieldNo is fieldNo, or null.
    TField* FieldByNumber(int fieldNo) const;

    // The stream a memo field's content is read from or written to.
    virtual std::unique_ptr<TStream> CreateBlobStream(TField& field, TBlobStreamMode mode);

    // ---- random access for views
    // Renders the record at a 0-based position into a buffer of RecordBufferSize
    // bytes without moving the cursor; false when there is no such record. With
    // fieldNos only those fields are rendered (the others read as left before).
    virtual bool FetchRecord(int index, uint8_t* buffer, const std::vector<int>* fieldNos = nullptr);
    int RecordBufferSize() const { return GetRecordSize() + 1; }
    // While it lives, fields read from `buffer` instead of the active record.
    class ReadScope {
    public:
        ReadScope(TDataSet& dataSet, const uint8_t* buffer);
        ~ReadScope();
        ReadScope(const ReadScope&) = delete;
        ReadScope& operator=(const ReadScope&) = delete;

    private:
        TDataSet& ds_;
        const uint8_t* saved_;
    };
    // The record fields read from: a view's buffer, the active record, or null.
    const uint8_t* ReadBuffer() const;
    uint8_t* ActiveBuffer() const { return hasRecord_ ? active_.get() : nullptr; }

    // ---- data links
    void AttachLink(TDataLink* link);
    void DetachLink(TDataLink* link);
    // Data events to links wait until the outermost EnableControls, which sends one
    // deDataSetChange.
    void DisableControls() { ++disableCount_; }
    void EnableControls();
    bool ControlsDisabled() const { return disableCount_ > 0; }

    // ---- events
    TDataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    TDataSetNotifyEvent BeforeScroll, AfterScroll;
    TDataSetNotifyEvent BeforeEdit, AfterEdit, BeforePost, AfterPost, BeforeCancel, AfterCancel;
    TDataSetNotifyEvent BeforeDelete, AfterDelete, BeforeInsert, AfterInsert, OnNewRecord;
    TDataSetNotifyEvent OnCalcFields;
    bool AutoCalcFields = true;

protected:
    // ---- what a record source provides
    virtual TGetResult GetRecord(uint8_t* buffer, TGetMode mode, bool doCheck) = 0;
    virtual void InternalInitRecord(uint8_t* buffer) {}
    virtual int GetRecordSize() const = 0;
    virtual void InternalOpen() = 0;
    virtual void InternalClose() = 0;
    virtual bool IsCursorOpen() const = 0;
    virtual void InternalFirst() = 0;
    virtual void InternalLast() = 0;
    virtual void InternalDelete() {}
    virtual void InternalEdit() {}
    virtual void InternalInsert() {}
    virtual void InternalPost() {}
    virtual void InternalCancel() {}
    virtual void InternalAddRecord(uint8_t* buffer, bool append) {}
    virtual void InternalGotoBookmark(const uint8_t* bookmark) = 0;
    virtual void InternalSetToRecord(uint8_t* buffer) = 0;
    virtual void GetBookmarkData(const uint8_t* buffer, uint8_t* data) const = 0;
    virtual void SetBookmarkData(uint8_t* buffer, const uint8_t* data) = 0;
    virtual TBookmarkFlag GetBookmarkFlag(const uint8_t* buffer) const = 0;
    virtual void SetBookmarkFlag(uint8_t* buffer, TBookmarkFlag flag) = 0;
    // Copies a field's slot from `record` into target; with no target only tells
    // whether there is a record.
    virtual bool GetFieldData(const TField& field, void* target, const uint8_t* record) = 0;
    // Writes a field's value into the active record (edit state already checked).
    virtual void SetFieldData(TField& field, const void* source) = 0;
    virtual int GetRecNo() { return -1; }
    virtual void SetRecNoImpl(int recNo) {}
    virtual int GetRecordCount() { return -1; }
    // Broadcasts to the links; descendants answer events of their own first.
    virtual void DataEvent(TDataEvent event, TField* field);

    // One field per field definition (there are no persistent fields).
    void CreateFields();
    void DestroyFields();
    void SetBookmarkSize(int size) { bookmarkSize_ = size; }
    void SetState(TDataSetState state);
    // Re-reads the active record; when it is gone, its next (or else prior) neighbour.
    void Resync();
    // Brings the source's cursor to the active record.
    void UpdateCursorPos();
    void DoBeforeScroll() { Fire(BeforeScroll); }
    void DoAfterScroll() { Fire(AfterScroll); }
    void Fire(const TDataSetNotifyEvent& event) {
        if (event) event(this);
    }

private:
    friend class TField;
    void SetFieldValue(TField& field, const void* source);
    void BeginInsertAppend(bool append);
    // Reads into the spare buffer and makes it the active one on success.
    bool Fetch(TGetMode mode);
    void FetchFirst();
    void FetchLast();
    void CheckActive() const;

    TFieldDefs fieldDefs_;
    std::vector<std::unique_ptr<TField>> fields_;
    std::unique_ptr<uint8_t[]> active_, spare_;
    bool pendingChange_ = false;
    const uint8_t* readOverride_ = nullptr;
    std::vector<TDataLink*> links_;
    TDataSetState state_ = TDataSetState::dsInactive;
    int bookmarkSize_ = 0;
    int disableCount_ = 0;
    bool eof_ = true;
    bool bof_ = true;
    bool hasRecord_ = false;
};

// ---------------------------------------------------------------- data sources

// Connects views and forms to a dataset and passes its data events on as events.
class TDataSource : public TComponent {
    ORTELLO_CLASS()
public:
    explicit TDataSource(TComponent* owner = nullptr);
    ~TDataSource() override;

    TDataSet* DataSet() const { return link_.DataSet(); }
    void SetDataSet(TDataSet* dataSet);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on) { enabled_ = on; }
    TDataSetState State() const;

    // Field is the changed field for a single-field change, else null.
    TDataChangeEvent OnDataChange;
    TNotifyEvent OnStateChange;
    TNotifyEvent OnUpdateData;

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    class Link : public TDataLink {
    public:
        explicit Link(TDataSource& owner) : owner_(owner) {}
        void DataEvent(TDataEvent event, TField* field) override;

    private:
        TDataSource& owner_;
    };
    Link link_{*this};
    bool enabled_ = true;
};

// The platform's time stamp of a date-time: days counted from 1 January of the
// year 1 as day 1, times 86400000, plus the milliseconds of the day.
double DateTimeToMSecs(TDateTime dt);
TDateTime MSecsToDateTime(double msecs);

}  // namespace ortello
