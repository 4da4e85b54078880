// The list-backed dataset engine: the items of a persistent object list shown as
// records whose fields are the published properties of the entry class. A record
// is rendered on demand: the current item is copied into a template object and its
// properties are written into the record buffer through their property editors;
// a field assignment goes through the same editors straight into the item.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dataviews/DataSet.h"
#include "library/Persistent.h"
#include "library/PropertyEditors.h"

namespace ortello {

class TBaseListDataset;

// ---------------------------------------------------------------- record layout

// One field's place in the record buffer and the editor that feeds it.
struct TIndexObject {
    int Offset = 0;
    TFieldType DataType = TFieldType::ftUnknown;
    int Size = 0;  // the field's size (string fields)
    TRTTIPropertyEditor* Editor = nullptr;
};

class TIndexList {
public:
    TIndexObject* Add();
    TIndexObject* Items(int i) const { return items_.at(static_cast<size_t>(i)).get(); }
    int Count() const { return static_cast<int>(items_.size()); }
    void Clear() { items_.clear(); }

private:
    std::vector<std::unique_ptr<TIndexObject>> items_;
};

// Bytes of a slot of the given field type and size.
int SlotSize(TFieldType type, int size);

// A file under the program folder: a folder relative to it ("bin\"), then the name.
std::string ProgramFile(std::string_view folder, std::string_view fileName);

// ---------------------------------------------------------------- streams and string lists

// A stream over a memory block owned by the caller. It never allocates or grows:
// reads and writes stay inside the block (a write is cut at its end), and a write
// with a negative position or count, or one that would end at or before offset 0,
// writes nothing.
class TCastStream : public TStream {
public:
    TCastStream() = default;
    TCastStream(void* block, int64_t size) { SetPointer(block, size); }
    void SetPointer(void* block, int64_t size);
    void* Memory() const { return block_; }

    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    // The block is the caller's: its size cannot change.
    void SetSize(int64_t size) override;
    int64_t Size() override { return size_; }

private:
    uint8_t* block_ = nullptr;
    int64_t size_ = 0;
    int64_t pos_ = 0;
};

// A string list that remembers where it is kept: Path (relative to the program
// folder) and FileName. Assign copies the lines and both settings.
class TPersistStrings : public TStringList {
    ORTELLO_CLASS()
public:
    const std::string& Path() const { return path_; }
    void SetPath(std::string_view v) { path_.assign(v); }
    const std::string& FileName() const { return fileName_; }
    void SetFileName(std::string_view v) { fileName_.assign(v); }
    // Program folder + Path + FileName.
    std::string FullFileName() const;
    void Assign(const TPersistent* source) override;

private:
    std::string path_;
    std::string fileName_;
};

// A dataset's field-name list with an optional file: Fields is read from the file
// when the dataset is loaded and written back when the list goes away (a file
// name must be set; write failures are ignored).
class TClipStrings : public TPersistStrings {
    ORTELLO_CLASS()
public:
    explicit TClipStrings(TBaseListDataset* dataSet = nullptr);
    ~TClipStrings() override;

    TStringList* Fields() const { return fields_.get(); }
    void SetFields(TStringList* v) { fields_->Assign(v); }
    TBaseListDataset* DataSet() const { return dataSet_; }
    // Reads Fields from the file when it exists.
    void LoadFields();
    void SaveFields();
    void Assign(const TPersistent* source) override;

private:
    std::unique_ptr<TStringList> fields_;
    TBaseListDataset* dataSet_;
};

// The stream a memo field gives out. A read stream starts with the text of the
// field's string-list property; every write, while the dataset is in an edit state,
// reloads that string list from the whole stream and stores it into the item.
class TBlobStream : public TMemoryStream {
public:
    TBlobStream(TField& field, TBlobStreamMode mode);
    int64_t Write(const void* buffer, int64_t count) override;

    TField* Field() const { return field_; }
    TBlobStreamMode Mode() const { return mode_; }
    int FieldNo() const { return fieldNo_; }
    TRTTIPropertyEditor* Editor() const { return editor_; }

private:
    TStrings* Strings() const;

    TField* field_;
    TBaseListDataset* dataSet_;
    TBlobStreamMode mode_;
    int fieldNo_;
    TRTTIPropertyEditor* editor_ = nullptr;
};

// ---------------------------------------------------------------- the engine

using TFieldChangingEvent =
    std::function<void(TPersistent* record, TField* field, const std::string& oldText, const std::string& newText)>;

class TBaseListDataset : public TDataSet {
    ORTELLO_CLASS()
public:
    explicit TBaseListDataset(TComponent* owner = nullptr);
    ~TBaseListDataset() override;

    int StringWidth() const { return stringWidth_; }
    void SetStringWidth(int v) { stringWidth_ = v; }
    char Delimiter() const { return delimiter_; }
    void SetDelimiter(char v) { delimiter_ = v; }
    TClipStrings* ClipFields() const { return clipFields_.get(); }
    void SetClipFields(TClipStrings* v) { clipFields_->Assign(v); }
    bool GetAutoCalcFields() const { return AutoCalcFields; }
    void SetAutoCalcFields(bool v) { AutoCalcFields = v; }

    TDataChangeEvent OnFieldChanged;
    TFieldChangingEvent OnFieldChanging;

    // The template and the presented list (both may be null).
    TPersistent* Template() const { return template_; }
    TQorPersistList* List() const { return list_; }
    // The record layout: one entry per field definition, in their order.
    const TIndexList& Layout() const { return layout_; }
    int BookmarkOffset() const { return bookmarkOffset_; }
    int RecordSize() const { return recordSize_; }
    // The property editors made from the template, one per published read-write property.
    TComponentPropertyEditor* Editors() const { return editors_.get(); }
    // Index of the current item; -1 before the first.
    int CurrentIndex() const { return index_; }

    void Loaded() override;
    // Rebuilds the editors, the field definitions and the layout from the template.
    virtual void BuildFieldDefs();
    virtual void CopyFrom(TBaseListDataset* source) {}
    // The current item as one line of text; empty in the engine.
    virtual void CurrentAsText(std::string& text) {}
    virtual void ClearData() {}

    bool BookmarkValid(const TBookmark& bookmark) override;
    int CompareBookmarks(const TBookmark& a, const TBookmark& b) override;
    std::unique_ptr<TStream> CreateBlobStream(TField& field, TBlobStreamMode mode) override;
    bool FetchRecord(int index, uint8_t* buffer, const std::vector<int>* fieldNos = nullptr) override;

protected:
    virtual void DoFieldChanging(TPersistent* record, TField* field, const std::string& oldText,
                                 const std::string& newText);
    // The template copies the current item.
    virtual void LoadCurrent() { LoadItem(index_); }
    // The template copies the item at index, when there is one.
    virtual void LoadItem(int index);
    // The current item copies the template (the write-through half of StoreField).
    virtual void StoreTemplate();
    // Writes a field's new value (the slot bytes) into the current item.
    virtual void StoreField(TField& field, const void* buffer);
    // Runs before the template is made when the dataset is loaded.
    virtual void BeforeCreateTemplate() {}
    virtual void CreateTemplate() {}
    // Frees the property editors and the template.
    virtual void FreeTemplate();
    // Records the source holds: the list's count, 0 without a list.
    virtual int ItemCount() const { return list_ ? list_->Count() : 0; }
    // True when there is something to present (a list, or a single object).
    virtual bool HasSource() const { return list_ != nullptr; }

    void SetTemplate(TPersistent* object, bool owned);
    void SetList(TQorPersistList* list) { list_ = list; }
    // Empties the editors, the field definitions and the layout.
    void ClearFieldDefs();

    // TDataSet's record interface.
    TGetResult GetRecord(uint8_t* buffer, TGetMode mode, bool doCheck) override;
    void InternalInitRecord(uint8_t* buffer) override;
    int GetRecordSize() const override { return recordSize_; }
    void InternalOpen() override;
    void InternalClose() override;
    bool IsCursorOpen() const override { return open_; }
    void InternalFirst() override { index_ = -1; }
    void InternalLast() override { index_ = HasSource() ? ItemCount() : -1; }
    void InternalDelete() override;
    void InternalGotoBookmark(const uint8_t* bookmark) override;
    void InternalSetToRecord(uint8_t* buffer) override;
    void GetBookmarkData(const uint8_t* buffer, uint8_t* data) const override;
    void SetBookmarkData(uint8_t* buffer, const uint8_t* data) override;
    TBookmarkFlag GetBookmarkFlag(const uint8_t* buffer) const override;
    void SetBookmarkFlag(uint8_t* buffer, TBookmarkFlag flag) override;
    bool GetFieldData(const TField& field, void* target, const uint8_t* record) override;
    void SetFieldData(TField& field, const void* source) override;
    int GetRecNo() override { return index_ >= 0 ? index_ + 1 : -1; }
    void SetRecNoImpl(int recNo) override;
    int GetRecordCount() override { return ItemCount(); }
    void DataEvent(TDataEvent event, TField* field) override;

    int index_ = -1;

private:
    friend class TBlobStream;
    // Renders the template into a record buffer: every field, or those numbered.
    void FillBuffer(uint8_t* buffer, const std::vector<int>* fieldNos = nullptr);
    void FillSlot(const TIndexObject& e);
    void MarkRecord(uint8_t* buffer, int index);
    // Brings the template to the record a field is read from.
    void LoadForRead();
    void StoreMemo(TField& field, TStrings& strings, std::string_view text);

    bool open_ = false;
    int bookmarkOffset_ = 0;
    TIndexList layout_;
    TCastStream slotWriter_, slotReader_;
    int recordSize_ = 4;
    std::unique_ptr<TComponentPropertyEditor> editors_;
    int stringWidth_ = 128;
    TPersistent* template_ = nullptr;
    std::unique_ptr<TPersistent> ownedTemplate_;
    TQorPersistList* list_ = nullptr;
    char delimiter_ = '\0';
    std::unique_ptr<TClipStrings> clipFields_;
};

}  // namespace ortello
