/*
 * Presents a list of objects as dataset records, one field per published property of a template
 * object. BuildFieldDefs turns the template's property editors into field definitions and a byte
 * layout of slots, with a 4-byte bookmark (the item index) after the last slot and a flag byte
 * right after that. Reading goes list item → template (LoadItem) → record buffer (FillBuffer
 * through a TCastStream). Editing goes the other way: SetFieldData fills the buffer slot,
 * StoreField writes it through the editor into the template, and StoreTemplate copies the template
 * back to the item before OnFieldChanging fires. Memo fields travel through TBlobStream instead.
 * Loaded must run CreateTemplate before BuildFieldDefs, because the fields come from the
 * template's properties.
 */
#include "dataviews/ListDataset.h"

#include <algorithm>
#include <cstring>

#include "library/DataLocations.h"

namespace ortello {

// ---------------------------------------------------------------- layout

TIndexObject* TIndexList::Add() {
    // Each entry is a separate heap object, so the returned pointer stays valid as the vector
    // grows, until the list is cleared.
    items_.push_back(std::make_unique<TIndexObject>());
    return items_.back().get();
}

// Bytes a field takes in a record buffer. Strings add room for a terminator: a 255-wide string
// takes 256 bytes, and a wide string takes size + 2. A memo keeps 4 bytes that FillSlot never
// writes, because its text goes through the blob stream. Any other type takes no room.
int SlotSize(TFieldType type, int size) {
    switch (type) {
        case TFieldType::ftString: return size + 1;
        case TFieldType::ftWideString: return size + 2;
        case TFieldType::ftInteger:
        case TFieldType::ftMemo: return 4;
        case TFieldType::ftFloat:
        case TFieldType::ftDateTime:
        case TFieldType::ftLargeint: return 8;
        default: return 0;
    }
}

std::string ProgramFile(std::string_view folder, std::string_view fileName) {
    return DataFilePath(rpDefaultPath, ToNativePath(folder), fileName);
}

namespace {
// The field a published property becomes; false for kinds that make no field.
bool FieldTypeOf(const TPropInfo& prop, int stringWidth, TFieldType& type, int& size) {
    const TTypeInfo* t = prop.PropType;
    size = 0;
    // Enumerations and short strings become 255-wide string fields, while long and wide strings
    // use the dataset's StringWidth. A float becomes a date-time field for TDateTime or TDate. A
    // class property becomes a memo only when its class descends from TStrings.
    switch (t->Kind) {
        case TTypeKind::tkInteger: type = TFieldType::ftInteger; return true;
        case TTypeKind::tkEnumeration:
        case TTypeKind::tkString:
            type = TFieldType::ftString;
            size = 255;
            return true;
        case TTypeKind::tkFloat:
            type = (t == TypeTDateTime() || t == TypeTDate() || t->Name == "TDateTime") ? TFieldType::ftDateTime
                                                                                         : TFieldType::ftFloat;
            return true;
        case TTypeKind::tkClass:
            if (!t->ClassType || !t->ClassType->InheritsFrom(TStrings::StaticClass())) return false;
            type = TFieldType::ftMemo;
            return true;
        case TTypeKind::tkLString:
            type = TFieldType::ftString;
            size = stringWidth;
            return true;
        case TTypeKind::tkWString:
            type = TFieldType::ftWideString;
            size = stringWidth;
            return true;
        case TTypeKind::tkInt64:
            type = TFieldType::ftLargeint;
            size = 8;
            return true;
        default: return false;
    }
}

// The text cut to at most `limit` bytes, never inside a UTF-8 sequence.
std::string_view CutText(std::string_view text, size_t limit) {
    if (text.size() <= limit) return text;
    // A UTF-8 continuation byte has the bit pattern 10xxxxxx. Stepping back while text[n] is one
    // makes the cut land just before a sequence's lead byte. For example, with "é" at bytes 3–4
    // and limit 4, text[4] is a continuation byte, so n becomes 3. Reading text[n] is in range
    // because size > limit here.
    size_t n = limit;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    return text.substr(0, n);
}
}  // namespace

// ---------------------------------------------------------------- TCastStream

void TCastStream::SetPointer(void* block, int64_t size) {
    block_ = static_cast<uint8_t*>(block);
    // A null block gives size zero, so reads return nothing and writes copy nothing; a negative
    // size is also clamped to zero.
    size_ = block ? std::max<int64_t>(size, 0) : 0;
    pos_ = 0;
}

int64_t TCastStream::Read(void* buffer, int64_t count) {
    // A position that is negative or past the end reads nothing, and a short read returns only the
    // bytes left.
    if (pos_ < 0 || count <= 0 || pos_ >= size_) return 0;
    const int64_t n = std::min(count, size_ - pos_);
    std::memcpy(buffer, block_ + pos_, static_cast<size_t>(n));
    pos_ += n;
    return n;
}

int64_t TCastStream::Write(const void* buffer, int64_t count) {
    // The position moves only by the bytes actually copied, so a write at the block's end returns
    // 0 and leaves the position unchanged.
    if (pos_ < 0 || count < 0 || pos_ + count <= 0) return 0;
    // Cut at the end of the block: the stream never writes past memory it was given.
    const int64_t n = std::min(count, std::max<int64_t>(size_ - pos_, 0));
    if (n > 0) std::memcpy(block_ + pos_, buffer, static_cast<size_t>(n));
    pos_ += n;
    return n;
}

// The position is not clamped here; Read and Write refuse or shorten any access outside the block.
int64_t TCastStream::Seek(int64_t offset, TSeekOrigin origin) {
    switch (origin) {
        case TSeekOrigin::soBeginning: pos_ = offset; break;
        case TSeekOrigin::soCurrent: pos_ += offset; break;
        case TSeekOrigin::soEnd: pos_ = size_ + offset; break;
    }
    return pos_;
}

// The block belongs to the caller, so its size cannot change.
void TCastStream::SetSize(int64_t) { throw EStreamError("Cannot change the size of a cast stream"); }

// ---------------------------------------------------------------- string lists

const TClassInfo& TPersistStrings::StaticClass() {
    using C = TPersistStrings;
    static const TClassInfo& info = *ClassBuilder<C>("TPersistStrings", &TStringList::StaticClass())
                                         .Prop("Path", TypeString(), &C::Path, &C::SetPath)
                                         .Prop("FileName", TypeString(), &C::FileName, &C::SetFileName)
                                         .Build();
    return info;
}

std::string TPersistStrings::FullFileName() const { return ProgramFile(path_, fileName_); }

// Lines are copied by the base class; the path and file name are copied only from another
// TPersistStrings, and never from itself.
void TPersistStrings::Assign(const TPersistent* source) {
    TStringList::Assign(source);
    if (auto* s = dynamic_cast<const TPersistStrings*>(source); s && s != this) {
        path_ = s->path_;
        fileName_ = s->fileName_;
    }
}

const TClassInfo& TClipStrings::StaticClass() {
    using C = TClipStrings;
    static const TClassInfo& info = *ClassBuilder<C>("TClipStrings", &TPersistStrings::StaticClass())
                                         .Prop("Fields", TStringList::StaticClass().TypeInfo(), &C::Fields, &C::SetFields)
                                         .Build();
    return info;
}

// The dataset is not owned. It is kept so the destructor can skip saving at design time.
TClipStrings::TClipStrings(TBaseListDataset* dataSet) : fields_(std::make_unique<TStringList>()), dataSet_(dataSet) {}

TClipStrings::~TClipStrings() {
    // The field list is saved on destruction only when a file name is set and the dataset is not
    // being designed, and any failure to save is swallowed.
    if (FileName().empty() || (dataSet_ && dataSet_->IsDesigning())) return;
    try {
        SaveFields();
    } catch (const std::exception&) {
        // The list is only a convenience; losing it must not stop the program.
    }
}

void TClipStrings::LoadFields() {
    if (FileName().empty()) return;
    const std::string path = FullFileName();
    // A missing file leaves the current lines as they are. The file is stored in Windows-1252 and
    // converted to UTF-8 when read.
    if (!FileExists(path)) return;
    fields_->SetText(Cp1252ToUtf8(ReadFileBytes(path)));
}

// WriteFileAtomic replaces the file as a whole, and the text is converted back to Windows-1252
// first.
void TClipStrings::SaveFields() { WriteFileAtomic(FullFileName(), Utf8ToCp1252(fields_->Text())); }

void TClipStrings::Assign(const TPersistent* source) {
    TPersistStrings::Assign(source);
    // Besides the inherited lines and location, only another TClipStrings brings its field list.
    if (auto* s = dynamic_cast<const TClipStrings*>(source); s && s != this) fields_->Assign(s->fields_.get());
}

// ---------------------------------------------------------------- TBlobStream

TBlobStream::TBlobStream(TField& field, TBlobStreamMode mode)
    : field_(&field), dataSet_(dynamic_cast<TBaseListDataset*>(field.DataSet())), mode_(mode), fieldNo_(field.FieldNo()) {
    // The editor of the property whose name matches the field's is found once, at construction;
    // without one, the stream has no string list.
    if (dataSet_ && dataSet_->Editors()) {
        const int i = dataSet_->Editors()->IndexOfName(field.FieldName());
        if (i >= 0) editor_ = dataSet_->Editors()->Editors(i);
    }
    // In read mode the stream is filled up front with the property's text and rewound, so the
    // reader starts at its beginning; in write mode it starts empty.
    if (mode_ == TBlobStreamMode::bmRead) {
        if (TStrings* strings = Strings()) {
            const std::string text = strings->Text();
            TMemoryStream::Write(text.data(), static_cast<int64_t>(text.size()));
            SetPosition(0);
        }
    }
}

TStrings* TBlobStream::Strings() const {
    if (!editor_) return nullptr;
    // Null when the property's object is not a TStrings.
    return dynamic_cast<TStrings*>(editor_->GetObjValue());
}

int64_t TBlobStream::Write(const void* buffer, int64_t count) {
    const int64_t n = TMemoryStream::Write(buffer, count);
    if (!dataSet_) return n;
    const TDataSetState s = dataSet_->State();
    // Outside edit or insert state the bytes only accumulate in memory.
    if (s != TDataSetState::dsEdit && s != TDataSetState::dsInsert) return n;
    if (TStrings* strings = Strings()) {
        // Every write call stores the whole content in Bytes() again and raises a field change,
        // not just the piece written by this call.
        dataSet_->StoreMemo(*field_, *strings, Bytes());
        dataSet_->DataEvent(TDataEvent::deFieldChange, field_);
    }
    return n;
}

// ---------------------------------------------------------------- TBaseListDataset

const TClassInfo& TBaseListDataset::StaticClass() {
    using C = TBaseListDataset;
    // Abstract class information; AutoCalcFields is published with default 1.
    static const TClassInfo& info =
        *ClassBuilder<C>("TBaseListDataset", &TDataSet::StaticClass())
             .Abstract()
             .Prop("StringWidth", TypeInteger(), &C::StringWidth, &C::SetStringWidth)
             .Prop("Delimiter", TypeChar(), &C::Delimiter, &C::SetDelimiter)
             .Prop("ClipFields", TClipStrings::StaticClass().TypeInfo(), &C::ClipFields, &C::SetClipFields)
             .Prop("AutoCalcFields", TypeBoolean(), &C::GetAutoCalcFields, &C::SetAutoCalcFields)
             .Default(1)
             .Build();
    return info;
}

TBaseListDataset::TBaseListDataset(TComponent* owner)
    : TDataSet(owner), clipFields_(std::make_unique<TClipStrings>(this)) {
    // A bookmark is the 4-byte int32 item index.
    SetBookmarkSize(4);
}

TBaseListDataset::~TBaseListDataset() {
    // A descendant that owns its list closes before the list goes.
    try {
        Close();
    } catch (const std::exception&) {
    }
    FreeTemplate();
}

// With owned set, the dataset deletes the object later. Either way, any template it owned before
// is deleted now.
void TBaseListDataset::SetTemplate(TPersistent* object, bool owned) {
    if (owned)
        ownedTemplate_.reset(object);
    else
        ownedTemplate_.reset();
    template_ = object;
}

void TBaseListDataset::FreeTemplate() {
    // The editors refer to the template, so they go first.
    editors_.reset();
    layout_.Clear();
    ownedTemplate_.reset();
    template_ = nullptr;
}

void TBaseListDataset::Loaded() {
    TDataSet::Loaded();
    BeforeCreateTemplate();
    CreateTemplate();
    // The saved clip field list is read only at run time.
    if (!IsDesigning()) clipFields_->LoadFields();
    try {
        BuildFieldDefs();
    } catch (const std::exception&) {
        // Any failure while building fields is reported as "Initialize".
        throw Exception("Initialize");
    }
}

void TBaseListDataset::ClearFieldDefs() {
    editors_.reset();
    FieldDefs().Clear();
    layout_.Clear();
    bookmarkOffset_ = 0;
    // With no fields, the record holds only the 4-byte bookmark at offset 0.
    recordSize_ = 4;
}

void TBaseListDataset::BuildFieldDefs() {
    // Open fields point at the old definitions: reopen on the new ones.
    const bool wasActive = Active();
    if (wasActive) Close();
    ClearFieldDefs();
    if (template_) {
        editors_ = std::make_unique<TComponentPropertyEditor>();
        editors_->AddInstance(template_);
        for (int i = 0; i < editors_->EditorCount(); ++i) {
            const TPropInfo* prop = editors_->Editors(i)->GetPropInfo();
            try {
                TFieldType type;
                int size = 0;
                // Properties that make no field are skipped, so field numbers follow FieldDefs
                // order, not editor order.
                if (!FieldTypeOf(*prop, stringWidth_, type, size)) continue;
                TFieldDef& def = FieldDefs().Add(prop->Name, type, size, true);
                if (type == TFieldType::ftFloat) def.Precision = 2;
            } catch (const std::exception&) {
                // The failing property's name becomes the error message.
                throw Exception(prop->Name);
            }
        }
        // Slots are laid out back to back in field order. For example, Integer Qty, String Part
        // (width 255) and Float Price get offsets 0, 4 and 260. The bookmark then goes at 268 and
        // recordSize_ becomes 272, with the flag byte at 272.
        int offset = 0;
        for (int i = 0; i < FieldDefs().Count(); ++i) {
            const TFieldDef& def = FieldDefs().Items(i);
            TIndexObject* entry = layout_.Add();
            entry->Offset = offset;
            entry->DataType = def.DataType;
            entry->Size = def.Size;
            const int e = editors_->IndexOfName(def.Name);
            entry->Editor = e >= 0 ? editors_->Editors(e) : nullptr;
            offset += SlotSize(def.DataType, def.Size);
        }
        bookmarkOffset_ = offset;
        recordSize_ = offset + 4;
    }
    // Linked controls rebuild after the layout change, before the dataset reopens on the new
    // definitions.
    DataEvent(TDataEvent::deLayoutChange, nullptr);
    if (wasActive) Open();
}

void TBaseListDataset::LoadItem(int index) {
    // An index outside the list leaves the template as it is.
    if (list_ && template_ && index >= 0 && index < list_->Count()) template_->Assign(list_->Items(index));
}

void TBaseListDataset::StoreTemplate() {
    if (list_ && template_ && index_ >= 0 && index_ < list_->Count()) list_->Items(index_)->Assign(template_);
}

void TBaseListDataset::DoFieldChanging(TPersistent* record, TField* field, const std::string& oldText,
                                       const std::string& newText) {
    if (OnFieldChanging) OnFieldChanging(record, field, oldText, newText);
}

void TBaseListDataset::InternalOpen() {
    // Opening twice does nothing; the cursor starts before the first item.
    if (open_) return;
    CreateFields();
    index_ = -1;
    open_ = true;
}

void TBaseListDataset::InternalClose() {
    open_ = false;
    DestroyFields();
    index_ = -1;
}

void TBaseListDataset::InternalDelete() {
    if (!list_ || index_ < 0 || index_ >= list_->Count()) return;
    list_->Delete(index_);
    // After the last item is deleted, the cursor moves to the new last item, or to -1 when the
    // list is now empty.
    if (index_ >= list_->Count()) --index_;
}

void TBaseListDataset::MarkRecord(uint8_t* buffer, int index) {
    const int32_t bookmark = index;
    std::memcpy(buffer + bookmarkOffset_, &bookmark, 4);
    SetBookmarkFlag(buffer, TBookmarkFlag::bfCurrent);
}

TGetResult TBaseListDataset::GetRecord(uint8_t* buffer, TGetMode mode, bool) {
    const int count = ItemCount();
    // An empty source answers grError for every mode.
    if (count == 0) return TGetResult::grError;
    // Items removed behind the cursor's back: stay within the source.
    if (index_ > count) index_ = count;
    switch (mode) {
        case TGetMode::gmCurrent:
            if (index_ < 0 || index_ >= count) return TGetResult::grError;
            break;
        case TGetMode::gmNext:
            // From the starting -1, gmNext moves to item 0.
            if (index_ >= count - 1) return TGetResult::grEOF;
            ++index_;
            break;
        case TGetMode::gmPrior:
            if (index_ < 1) return TGetResult::grBOF;
            --index_;
            break;
    }
    LoadCurrent();
    FillBuffer(buffer);
    MarkRecord(buffer, index_);
    return TGetResult::grOK;
}

// Renders any item without moving the cursor. fieldNos holds 1-based field numbers that limit
// which slots are written.
bool TBaseListDataset::FetchRecord(int index, uint8_t* buffer, const std::vector<int>* fieldNos) {
    if (!open_ || index < 0 || index >= ItemCount()) return false;
    LoadItem(index);
    FillBuffer(buffer, fieldNos);
    MarkRecord(buffer, index);
    return true;
}

void TBaseListDataset::FillBuffer(uint8_t* buffer, const std::vector<int>* fieldNos) {
    // The writer covers recordSize_ bytes, so slot writes cannot run past the bookmark.
    slotWriter_.SetPointer(buffer, recordSize_);
    if (fieldNos) {
        for (int no : *fieldNos)
            if (no >= 1 && no <= layout_.Count()) FillSlot(*layout_.Items(no - 1));
        return;
    }
    for (int i = 0; i < layout_.Count(); ++i) FillSlot(*layout_.Items(i));
}

void TBaseListDataset::FillSlot(const TIndexObject& e) {
    // A slot without an editor keeps whatever the buffer held.
    if (!e.Editor) return;
    slotWriter_.SetPosition(e.Offset);
    switch (e.DataType) {
        case TFieldType::ftString:
        case TFieldType::ftWideString: {
            const std::string text = e.Editor->GetValue();
            // The text is cut to Size bytes (or fewer, at a UTF-8 boundary) and then terminated,
            // so it fits the Size+1 or Size+2 slot. A 300-byte text in a 255 slot stores 255 bytes
            // plus a zero.
            const std::string_view cut = CutText(text, static_cast<size_t>(e.Size));
            slotWriter_.Write(cut.data(), static_cast<int64_t>(cut.size()));
            const char zero[2] = {0, 0};
            slotWriter_.Write(zero, e.DataType == TFieldType::ftWideString ? 2 : 1);
            break;
        }
        case TFieldType::ftInteger: {
            // The value is truncated to 32 bits.
            const int32_t v = static_cast<int32_t>(e.Editor->GetOrdValue());
            slotWriter_.Write(&v, 4);
            break;
        }
        case TFieldType::ftLargeint: {
            const int64_t v = e.Editor->GetOrdValue();
            slotWriter_.Write(&v, 8);
            break;
        }
        case TFieldType::ftFloat: {
            const double v = e.Editor->GetFloatValue();
            slotWriter_.Write(&v, 8);
            break;
        }
        case TFieldType::ftDateTime: {
            // Date-time slots hold milliseconds, not the property's day-based value.
            const double v = DateTimeToMSecs(e.Editor->GetFloatValue());
            slotWriter_.Write(&v, 8);
            break;
        }
        default: break;
    }
}

// A new record gets empty strings and zeroed numbers. Memo slots and the bookmark are left unset.
void TBaseListDataset::InternalInitRecord(uint8_t* buffer) {
    for (int i = 0; i < layout_.Count(); ++i) {
        const TIndexObject& e = *layout_.Items(i);
        uint8_t* slot = buffer + e.Offset;
        switch (e.DataType) {
            case TFieldType::ftString:
            case TFieldType::ftWideString: slot[0] = 0; break;
            case TFieldType::ftInteger: std::memset(slot, 0, 4); break;
            case TFieldType::ftFloat:
            case TFieldType::ftDateTime:
            case TFieldType::ftLargeint: std::memset(slot, 0, 8); break;
            default: break;
        }
    }
}

bool TBaseListDataset::GetFieldData(const TField& field, void* target, const uint8_t* record) {
    // A null target only asks whether a record buffer exists.
    if (!target) return record != nullptr;
    try {
        // FieldNo is 1-based; layout entries are 0-based.
        const TIndexObject& e = *layout_.Items(field.FieldNo() - 1);
        slotReader_.SetPointer(const_cast<uint8_t*>(record), recordSize_);
        slotReader_.SetPosition(e.Offset);
        // The whole slot is copied, including a string's terminator.
        slotReader_.ReadBuffer(target, SlotSize(e.DataType, e.Size));
    } catch (const std::exception&) {
        throw Exception(field.FieldName());
    }
    return true;
}

void TBaseListDataset::SetFieldData(TField& field, const void* source) {
    uint8_t* active = ActiveBuffer();
    const TIndexObject* e = nullptr;
    try {
        e = layout_.Items(field.FieldNo() - 1);
        if (!active) throw Exception(field.FieldName());
        std::memcpy(active + e->Offset, source, static_cast<size_t>(SlotSize(e->DataType, e->Size)));
    } catch (const std::exception&) {
        throw Exception(field.FieldName());
    }
    // A record being inserted has no item yet: its values stay in the buffer.
    if (State() == TDataSetState::dsEdit) StoreField(field, active + e->Offset);
}

void TBaseListDataset::StoreField(TField& field, const void* buffer) {
    const TIndexObject& e = *layout_.Items(field.FieldNo() - 1);
    TRTTIPropertyEditor* editor = e.Editor;
    if (!editor) return;
    // The template is reloaded from the cursor's item first, so the write lands on that item and
    // not on whatever was rendered last.
    LoadCurrent();
    const std::string oldText = editor->GetValue();
    try {
        switch (e.DataType) {
            case TFieldType::ftString:
            // The slot is read as zero-terminated text.
            case TFieldType::ftWideString: editor->SetValue(static_cast<const char*>(buffer)); break;
            case TFieldType::ftInteger: {
                int32_t v;
                std::memcpy(&v, buffer, 4);
                // The property's own range, as its editor checks typed text.
                const TTypeInfo* t = editor->GetPropInfo()->PropType;
                // For example, a property ranged 0..100 given 150 raises EPropertyError before the
                // editor is called.
                if (v < t->MinValue || v > t->MaxValue) throw EPropertyError(Fmt(kOutOfRange, t->MinValue, t->MaxValue));
                editor->SetOrdValue(v);
                break;
            }
            case TFieldType::ftLargeint: {
                int64_t v;
                std::memcpy(&v, buffer, 8);
                editor->SetOrdValue(v);
                break;
            }
            case TFieldType::ftFloat: {
                double v;
                std::memcpy(&v, buffer, 8);
                editor->SetFloatValue(v);
                break;
            }
            case TFieldType::ftDateTime: {
                double v;
                std::memcpy(&v, buffer, 8);
                editor->SetFloatValue(MSecsToDateTime(v));
                break;
            }
            // Other types, such as memos, are neither stored here nor reported.
            default: return;
        }
    } catch (...) {
        // The item was not touched: show it as it is again.
        LoadCurrent();
        // The typed value is discarded by rendering the unchanged item back into the active buffer
        // before the error goes on.
        if (uint8_t* active = ActiveBuffer()) FillBuffer(active);
        throw;
    }
    // The item is updated first. OnFieldChanging then gets the text as it was before the write and
    // as the editor now shows it.
    StoreTemplate();
    const std::string newText = editor->GetValue();
    DoFieldChanging(template_, &field, oldText, newText);
}

void TBaseListDataset::StoreMemo(TField& field, TStrings& strings, std::string_view text) {
    LoadCurrent();
    const std::string oldText = strings.Text();
    // The new text replaces every line, then the template goes back to the item and the change is
    // reported, as in StoreField.
    strings.SetText(text);
    StoreTemplate();
    DoFieldChanging(template_, &field, oldText, strings.Text());
}

void TBaseListDataset::LoadForRead() {
    const uint8_t* record = ReadBuffer();
    if (!record) return;
    int32_t index;
    // The index comes from the bookmark slot of the record being displayed, which may differ from
    // the cursor.
    std::memcpy(&index, record + bookmarkOffset_, 4);
    LoadItem(index);
}

std::unique_ptr<TStream> TBaseListDataset::CreateBlobStream(TField& field, TBlobStreamMode mode) {
    // The template may hold whatever record was rendered last.
    if (mode == TBlobStreamMode::bmRead)
        LoadForRead();
    else
        LoadCurrent();
    return std::make_unique<TBlobStream>(field, mode);
}

// Out-of-range bookmarks raise an exception rather than moving the cursor.
void TBaseListDataset::InternalGotoBookmark(const uint8_t* bookmark) {
    int32_t index;
    std::memcpy(&index, bookmark, 4);
    if (index < 0 || index >= ItemCount()) throw Exception("Bookmark " + IntToStr(index) + " not found!");
    index_ = index;
}

void TBaseListDataset::InternalSetToRecord(uint8_t* buffer) {
    int32_t index;
    std::memcpy(&index, buffer + bookmarkOffset_, 4);
    // A record whose item has gone leaves the cursor where it is; re-reading copes.
    if (index >= 0 && index < ItemCount()) index_ = index;
}

void TBaseListDataset::GetBookmarkData(const uint8_t* buffer, uint8_t* data) const {
    std::memcpy(data, buffer + bookmarkOffset_, 4);
}

void TBaseListDataset::SetBookmarkData(uint8_t* buffer, const uint8_t* data) {
    std::memcpy(buffer + bookmarkOffset_, data, 4);
}

TBookmarkFlag TBaseListDataset::GetBookmarkFlag(const uint8_t* buffer) const {
    // The flag byte sits just past the bookmark, at offset recordSize_.
    return static_cast<TBookmarkFlag>(buffer[recordSize_]);
}

void TBaseListDataset::SetBookmarkFlag(uint8_t* buffer, TBookmarkFlag flag) {
    buffer[recordSize_] = static_cast<uint8_t>(flag);
}

bool TBaseListDataset::BookmarkValid(const TBookmark& bookmark) {
    // A bookmark is valid only while its index is below the current item count, so deletions can
    // invalidate it.
    if (bookmark.size() != 4) return false;
    int32_t index;
    std::memcpy(&index, bookmark.data(), 4);
    return index >= 0 && index < ItemCount();
}

int TBaseListDataset::CompareBookmarks(const TBookmark& a, const TBookmark& b) {
    // An empty bookmark is left to the base comparison. Others compare by item index.
    if (a.empty() || b.empty()) return TDataSet::CompareBookmarks(a, b);
    int32_t x, y;
    std::memcpy(&x, a.data(), 4);
    std::memcpy(&y, b.data(), 4);
    return x < y ? -1 : (x > y ? 1 : 0);
}

// RecNo is 1-based. Out of range, the cursor stays put and no BeforeScroll fires, but the dataset
// still resyncs and AfterScroll fires. Outside browse state nothing happens.
void TBaseListDataset::SetRecNoImpl(int recNo) {
    CheckBrowseMode();
    if (State() != TDataSetState::dsBrowse) return;
    if (recNo >= 1 && recNo <= ItemCount()) {
        DoBeforeScroll();
        index_ = recNo - 1;
    }
    Resync();
    DoAfterScroll();
}

void TBaseListDataset::DataEvent(TDataEvent event, TField* field) {
    // OnFieldChanged runs before the base class handles the field change.
    if (event == TDataEvent::deFieldChange && OnFieldChanged) OnFieldChanged(this, field);
    TDataSet::DataEvent(event, field);
}

}  // namespace ortello
