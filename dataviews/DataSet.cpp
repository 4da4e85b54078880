/*
 * Implements a record-buffer dataset framework: field definitions, typed fields that read and
 * write through their dataset's buffers, the TDataSet cursor and state machine built on descendant
 * hooks such as InternalOpen, GetRecord and InternalPost, the links that receive data events, and
 * TDataSource, which turns those events into callbacks. The dataset holds two buffers, active and
 * spare. A fetch fills the spare buffer and swaps the two only on success, so a failed move keeps
 * the current record. Editing runs Edit or Insert, then the field setters, then Post or Cancel,
 * and each of those ends in dsBrowse followed by a Resync. Date-time values are stored as
 * milliseconds, with 1 January of year 1 counted as day 1.
 */
#include "dataviews/DataSet.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace ortello {

const char* FieldTypeName(TFieldType type) {
    switch (type) {
        case TFieldType::ftString: return "string";
        case TFieldType::ftInteger: return "integer";
        case TFieldType::ftFloat: return "float";
        case TFieldType::ftDateTime: return "datetime";
        case TFieldType::ftMemo: return "memo";
        case TFieldType::ftWideString: return "widestring";
        case TFieldType::ftLargeint: return "int64";
        default: return "unknown";
    }
}

// ---------------------------------------------------------------- time stamps

namespace {
constexpr double kMSecsPerDay = 86400000.0;
constexpr int64_t kMSecsPerDayInt = 86400000;
// Day number of 30 December 1899, counting 1 January of the year 1 as day 1.
constexpr int64_t kDateDelta = 693594;
}  // namespace

// Worked example: dt = 1.5 gives whole 1 and time 43200000, so the result is 693595 * 86400000 +
// 43200000. Before the base date the fraction still counts time of day forward, so its absolute
// value is used: -1.25 gives day 693593 and 21600000 ms.
double DateTimeToMSecs(TDateTime dt) {
    double whole = 0;
    const double frac = std::modf(dt, &whole);
    int64_t time = std::llround(std::fabs(frac) * kMSecsPerDay);
    int64_t date = kDateDelta + static_cast<int64_t>(whole);
    // For example, a fraction of 0.9999999999 rounds to 86400000 ms. That becomes 0 ms on the
    // following day.
    if (time >= kMSecsPerDayInt) {  // rounded up to the next midnight
        time -= kMSecsPerDayInt;
        ++date;
    }
    return static_cast<double>(date) * kMSecsPerDay + static_cast<double>(time);
}

// Reverses DateTimeToMSecs by splitting the rounded milliseconds into a day number and the
// milliseconds within that day, then rebasing the day on kDateDelta. For days before the base the
// fraction is subtracted: day 693593 with 21600000 ms returns -1.25.
TDateTime MSecsToDateTime(double msecs) {
    const int64_t total = std::llround(msecs);
    const int64_t date = total / kMSecsPerDayInt;
    const int64_t time = total - date * kMSecsPerDayInt;
    const double day = static_cast<double>(date - kDateDelta);
    const double frac = static_cast<double>(time) / kMSecsPerDay;
    return day < 0 ? day - frac : day + frac;
}

// ---------------------------------------------------------------- field definitions

TFieldDef& TFieldDefs::Add(std::string_view name, TFieldType type, int size, bool required) {
    // Names are compared ignoring case, so "Price" and "PRICE" collide. FieldNo is the 1-based
    // position at the time of the add.
    if (IndexOf(name) >= 0) throw EDatabaseError(Fmt("Duplicate name '%0s' in field definitions", name));
    TFieldDef d;
    d.Name.assign(name);
    d.DataType = type;
    d.Size = size;
    d.Required = required;
    d.FieldNo = Count() + 1;
    defs_.push_back(std::move(d));
    return defs_.back();
}

int TFieldDefs::IndexOf(std::string_view name) const {
    for (size_t i = 0; i < defs_.size(); ++i)
        if (SameText(defs_[i].Name, name)) return static_cast<int>(i);
    return -1;
}

// ---------------------------------------------------------------- fields

TField::TField(TDataSet& dataSet, const TFieldDef& def)
    : DisplayLabel(def.Name),
      dataSet_(&dataSet),
      name_(def.Name),
      type_(def.DataType),
      size_(def.Size),
      fieldNo_(def.FieldNo),
      required_(def.Required) {}

// Linear search. Returns -1 when the dataset no longer lists this field.
int TField::Index() const {
    for (int i = 0; i < dataSet_->FieldCount(); ++i)
        if (dataSet_->Fields(i) == this) return i;
    return -1;
}

// Null here means no record is readable, not that one field is empty. Every field of a dataset
// with no current record and no read override reports null.
bool TField::IsNull() const { return dataSet_->ReadBuffer() == nullptr; }

// Reads from ReadBuffer, which uses an active ReadScope buffer before the current record.
bool TField::GetData(void* target) const {
    const uint8_t* record = dataSet_->ReadBuffer();
    if (!record) return false;
    return dataSet_->GetFieldData(*this, target, record);
}

void TField::SetData(const void* source) { dataSet_->SetFieldValue(*this, source); }

void TField::AccessError(const char* typeName) const {
    throw EDatabaseError(Fmt("Cannot access field '%0s' as type %0s", name_, typeName));
}

// The base accessors always throw through AccessError, so they never return normally. Descendants
// override only the conversions they support.
int32_t TField::AsInteger() const { AccessError("Integer"); }
void TField::SetAsInteger(int32_t) { AccessError("Integer"); }
int64_t TField::AsLargeInt() const { return AsInteger(); }
void TField::SetAsLargeInt(int64_t v) {
    // Only values within the int32 range pass on to SetAsInteger. For example, 3000000000 raises
    // the access error.
    if (v < INT32_MIN || v > INT32_MAX) AccessError("Largeint");
    SetAsInteger(static_cast<int32_t>(v));
}
double TField::AsFloat() const { AccessError("Float"); }
void TField::SetAsFloat(double) { AccessError("Float"); }
TDateTime TField::AsDateTime() const { AccessError("DateTime"); }
void TField::SetAsDateTime(TDateTime) { AccessError("DateTime"); }

std::string TStringField::AsString() const {
    // The buffer is Size()+1 zero bytes, so text of exactly Size bytes stays terminated. strlen
    // then cuts the result at the first NUL.
    std::string buffer(static_cast<size_t>(Size()) + 1, '\0');
    if (!GetData(buffer.data())) return {};
    buffer.resize(std::strlen(buffer.c_str()));
    return buffer;
}

void TStringField::SetAsString(std::string_view text) {
    const size_t limit = static_cast<size_t>(Size());
    // Text is cut at Size bytes, then the cut moves back over continuation bytes (10xxxxxx) until
    // it lands on the start of a sequence. With limit 4, "abc" followed by the two bytes C3 A9 is
    // 5 bytes long: text[4] is a continuation byte, so n becomes 3 and "abc" is stored.
    size_t n = std::min(text.size(), limit);
    // Never split a UTF-8 sequence.
    while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    std::string buffer(limit + 1, '\0');
    std::memcpy(buffer.data(), text.data(), n);
    SetData(buffer.data());
}

int32_t TStringField::AsInteger() const { return StrToInt(AsString()); }
double TStringField::AsFloat() const { return StrToFloat(AsString()); }

namespace {
// Narrows a 64-bit value to int32. Values outside the range raise an error naming the value, the
// field and both limits.
int32_t CheckedInt32(int64_t v, const std::string& field) {
    if (v < INT32_MIN || v > INT32_MAX)
        throw EDatabaseError(Fmt("%0d is not a valid value for field '%0s'. The allowed range is %0d to %0d", v,
                                 field, int64_t{INT32_MIN}, int64_t{INT32_MAX}));
    return static_cast<int32_t>(v);
}
}  // namespace

void TIntegerField::SetAsString(std::string_view text) {
    const std::string_view t = TrimView(text);
    // Blank or whitespace-only text stores 0, not null. Parsed values outside the int32 range
    // raise the range error.
    SetAsInteger(t.empty() ? 0 : CheckedInt32(StrToInt64(t), FieldName()));
}

int32_t TIntegerField::AsInteger() const {
    int32_t v = 0;
    // Returns 0 when no record is readable.
    return GetData(&v) ? v : 0;
}

void TIntegerField::SetAsInteger(int32_t v) { SetData(&v); }

void TIntegerField::SetAsFloat(double v) {
    // std::round rounds halves away from zero, so 2.5 becomes 3. The negated comparison also
    // rejects NaN, because every comparison with NaN is false.
    const double r = std::round(v);
    if (!(r >= INT32_MIN && r <= INT32_MAX)) throw EDatabaseError(Fmt("%0s is not a valid integer value", FloatToStr(v)));
    SetAsInteger(static_cast<int32_t>(r));
}

void TLargeintField::SetAsString(std::string_view text) {
    const std::string_view t = TrimView(text);
    SetAsLargeInt(t.empty() ? 0 : StrToInt64(t));
}

int64_t TLargeintField::AsLargeInt() const {
    int64_t v = 0;
    return GetData(&v) ? v : 0;
}

void TLargeintField::SetAsLargeInt(int64_t v) { SetData(&v); }

void TFloatField::SetAsString(std::string_view text) {
    const std::string_view t = TrimView(text);
    SetAsFloat(t.empty() ? 0.0 : StrToFloat(t));
}

double TFloatField::AsFloat() const {
    double v = 0;
    return GetData(&v) ? v : 0.0;
}

void TFloatField::SetAsFloat(double v) { SetData(&v); }

// The value is rounded, then range-checked. For example, 1e10 raises the range error.
int32_t TFloatField::AsInteger() const { return CheckedInt32(std::llround(AsFloat()), FieldName()); }

double TDateTimeField::AsMSecs() const {
    double v = 0;
    return GetData(&v) ? v : 0.0;
}

// The field stores milliseconds. A null field reads as 0.
TDateTime TDateTimeField::AsDateTime() const { return IsNull() ? 0.0 : MSecsToDateTime(AsMSecs()); }

void TDateTimeField::SetAsDateTime(TDateTime v) {
    const double ms = DateTimeToMSecs(v);
    SetData(&ms);
}

std::string TDateTimeField::AsString() const {
    const TDateTime v = AsDateTime();
    // A value of exactly 0 (midnight on the base date) shows as empty text, the same as null.
    // Blank text in turn stores 0, so such a value round-trips as blank.
    return v == 0 ? std::string() : DateTimeToStr(v);
}

void TDateTimeField::SetAsString(std::string_view text) {
    const std::string_view t = TrimView(text);
    SetAsDateTime(t.empty() ? 0.0 : StrToDateTime(t));
}

std::string TMemoField::AsString() const {
    if (IsNull()) return {};
    // const_cast is needed because CreateBlobStream takes a non-const field. The stream is read in
    // full from position 0.
    std::unique_ptr<TStream> s = DataSet()->CreateBlobStream(const_cast<TMemoField&>(*this), TBlobStreamMode::bmRead);
    std::string text(static_cast<size_t>(s->Size()), '\0');
    s->SetPosition(0);
    if (!text.empty()) s->ReadBuffer(text.data(), static_cast<int64_t>(text.size()));
    return text;
}

void TMemoField::SetAsString(std::string_view text) {
    const TDataSetState state = DataSet()->State();
    // Memo text is written through a blob stream rather than SetFieldValue, so the edit-state
    // check is made here.
    if (state != TDataSetState::dsEdit && state != TDataSetState::dsInsert) throw EDatabaseError(kNotEditing);
    std::unique_ptr<TStream> s = DataSet()->CreateBlobStream(*this, TBlobStreamMode::bmWrite);
    s->WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
}

// ---------------------------------------------------------------- data links

TDataLink::~TDataLink() { SetDataSet(nullptr); }

// The link's dataSet_ pointer is updated inside AttachLink and DetachLink. AttachLink also
// detaches the link from any dataset it was on before.
void TDataLink::SetDataSet(TDataSet* dataSet) {
    if (dataSet == dataSet_) return;
    if (dataSet_) dataSet_->DetachLink(this);
    if (dataSet) dataSet->AttachLink(this);
}

// ---------------------------------------------------------------- TDataSet

const TClassInfo& TDataSet::StaticClass() {
    static const TClassInfo& info = *ClassBuilder<TDataSet>("TDataSet", &TComponent::StaticClass()).Abstract().Build();
    return info;
}

TDataSet::TDataSet(TComponent* owner) : TComponent(owner) {}

TDataSet::~TDataSet() {
    // Descendants close in their own destructors; here only the links are told.
    for (TDataLink* link : std::vector<TDataLink*>(links_)) {
        // The pointer is set to null before DataSetGone runs, so the link cannot detach itself
        // from a dataset that is being destroyed. The loop runs over a copy of links_.
        link->dataSet_ = nullptr;
        link->DataSetGone();
    }
    links_.clear();
}

void TDataSet::CheckActive() const {
    if (!Active()) throw EDatabaseError(kInactiveDataSet);
}

void TDataSet::SetState(TDataSetState state) {
    // An unchanged state sends no event.
    if (state == state_) return;
    state_ = state;
    DataEvent(TDataEvent::deUpdateState, nullptr);
}

void TDataSet::CreateFields() {
    // Rebuilds every field from the definitions, in order. An unknown type throws partway, leaving
    // only the fields built up to that point.
    fields_.clear();
    for (int i = 0; i < fieldDefs_.Count(); ++i) {
        const TFieldDef& d = fieldDefs_.Items(i);
        std::unique_ptr<TField> f;
        switch (d.DataType) {
            case TFieldType::ftString: f = std::make_unique<TStringField>(*this, d); break;
            case TFieldType::ftWideString: f = std::make_unique<TWideStringField>(*this, d); break;
            case TFieldType::ftInteger: f = std::make_unique<TIntegerField>(*this, d); break;
            case TFieldType::ftLargeint: f = std::make_unique<TLargeintField>(*this, d); break;
            case TFieldType::ftFloat: f = std::make_unique<TFloatField>(*this, d); break;
            case TFieldType::ftDateTime: f = std::make_unique<TDateTimeField>(*this, d); break;
            case TFieldType::ftMemo: f = std::make_unique<TMemoField>(*this, d); break;
            default: throw EDatabaseError(Fmt("Field '%0s' is of an unknown type", d.Name));
        }
        fields_.push_back(std::move(f));
    }
}

void TDataSet::DestroyFields() { fields_.clear(); }

void TDataSet::Open() {
    if (Active()) return;
    Fire(BeforeOpen);
    InternalOpen();
    // If InternalOpen leaves no open cursor, the method returns without buffers, state change or
    // events.
    if (!IsCursorOpen()) return;
    const size_t size = static_cast<size_t>(RecordBufferSize());
    // Both buffers are zero-filled and sized by RecordBufferSize.
    active_.reset(new uint8_t[size]());
    spare_.reset(new uint8_t[size]());
    SetState(TDataSetState::dsBrowse);
    FetchFirst();
    Fire(AfterOpen);
    if (hasRecord_) DoAfterScroll();
    DataEvent(TDataEvent::deDataSetChange, nullptr);
}

void TDataSet::Close() {
    if (!Active()) return;
    Fire(BeforeClose);
    // hasRecord_ is cleared before the state change, so listeners see no record. InternalClose
    // runs while the buffers still exist.
    hasRecord_ = false;
    eof_ = bof_ = true;
    SetState(TDataSetState::dsInactive);
    InternalClose();
    active_.reset();
    spare_.reset();
    Fire(AfterClose);
}

bool TDataSet::Fetch(TGetMode mode) {
    // GetRecord writes into the spare buffer. A failed fetch leaves the active buffer and
    // hasRecord_ untouched.
    if (GetRecord(spare_.get(), mode, true) != TGetResult::grOK) return false;
    std::swap(active_, spare_);
    hasRecord_ = true;
    return true;
}

void TDataSet::FetchFirst() {
    InternalFirst();
    hasRecord_ = Fetch(TGetMode::gmNext);
    // bof_ is always set here. eof_ is also set when the dataset is empty.
    bof_ = true;
    eof_ = !hasRecord_;
}

void TDataSet::FetchLast() {
    InternalLast();
    hasRecord_ = Fetch(TGetMode::gmPrior);
    eof_ = true;
    // Mirrors FetchFirst: eof_ is always set, and bof_ too when there is no record.
    bof_ = !hasRecord_;
}

void TDataSet::First() {
    CheckBrowseMode();
    DoBeforeScroll();
    FetchFirst();
    DataEvent(TDataEvent::deDataSetChange, nullptr);
    DoAfterScroll();
}

void TDataSet::Last() {
    CheckBrowseMode();
    DoBeforeScroll();
    FetchLast();
    DataEvent(TDataEvent::deDataSetChange, nullptr);
    DoAfterScroll();
}

// Returns the number of records actually moved, negative when moving backwards. For example,
// MoveBy(5) with two records ahead returns 2 and sets eof_. When already at the end in that
// direction nothing is fetched and no scroll event is sent, but both scroll hooks still fire.
int TDataSet::MoveBy(int distance) {
    CheckBrowseMode();
    int moved = 0;
    DoBeforeScroll();
    if ((distance > 0 && !eof_) || (distance < 0 && !bof_)) {
        bof_ = eof_ = false;
        // Repositions the descendant's cursor on the active record, so that relative fetches start
        // from it.
        UpdateCursorPos();
        for (; distance > 0; --distance, ++moved) {
            if (!Fetch(TGetMode::gmNext)) {
                eof_ = true;
                break;
            }
        }
        for (; distance < 0; ++distance, --moved) {
            if (!Fetch(TGetMode::gmPrior)) {
                bof_ = true;
                break;
            }
        }
        DataEvent(TDataEvent::deDataSetScroll, nullptr);
    }
    DoAfterScroll();
    return moved;
}

void TDataSet::Next() { MoveBy(1); }
void TDataSet::Prior() { MoveBy(-1); }

int TDataSet::RecNo() {
    // Returns -1 when the dataset is inactive.
    if (!Active()) return -1;
    UpdateCursorPos();
    return GetRecNo();
}

void TDataSet::UpdateCursorPos() {
    // Only a posted record (bookmark flag bfCurrent) repositions the cursor. A record being
    // inserted or appended does not.
    if (hasRecord_ && GetBookmarkFlag(active_.get()) == TBookmarkFlag::bfCurrent) InternalSetToRecord(active_.get());
}

void TDataSet::Resync() {
    if (!Active()) return;
    // gmCurrent re-reads the record under the cursor. If all three fetches fail, the dataset
    // counts as empty and both bof_ and eof_ become true.
    bool found = Fetch(TGetMode::gmCurrent);
    // A record that is gone leaves the cursor on its neighbour.
    if (!found) found = Fetch(TGetMode::gmNext) || Fetch(TGetMode::gmPrior);
    hasRecord_ = found;
    bof_ = eof_ = !found;
    DataEvent(TDataEvent::deDataSetChange, nullptr);
}

void TDataSet::Refresh() {
    CheckBrowseMode();
    UpdateCursorPos();
    Resync();
}

void TDataSet::CheckBrowseMode() {
    CheckActive();
    // Links first get a chance to push pending edits. Any open edit is then posted, so navigation
    // never drops changes.
    DataEvent(TDataEvent::deCheckBrowseMode, nullptr);
    if (state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert) Post();
}

void TDataSet::Edit() {
    if (state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert) return;
    CheckActive();
    // Editing an empty dataset starts an insert instead.
    if (!hasRecord_) {
        Insert();
        return;
    }
    Fire(BeforeEdit);
    UpdateCursorPos();
    InternalEdit();
    SetState(TDataSetState::dsEdit);
    DataEvent(TDataEvent::deRecordChange, nullptr);
    Fire(AfterEdit);
}

void TDataSet::BeginInsertAppend(bool append) {
    // Posts any pending edit before the new record is started.
    CheckBrowseMode();
    Fire(BeforeInsert);
    DoBeforeScroll();
    UpdateCursorPos();
    InternalInsert();
    // The new record replaces the active one in the buffer only; its bookmark
    // area keeps the position the cursor comes back to.
    InternalInitRecord(active_.get());
    // bfEOF makes Post add the record at the end through InternalAddRecord's second argument.
    // bfInserted adds it at the cursor.
    SetBookmarkFlag(active_.get(), append ? TBookmarkFlag::bfEOF : TBookmarkFlag::bfInserted);
    hasRecord_ = true;
    bof_ = eof_ = false;
    SetState(TDataSetState::dsInsert);
    Fire(OnNewRecord);
    Fire(AfterInsert);
    DoAfterScroll();
    DataEvent(TDataEvent::deDataSetChange, nullptr);
}

void TDataSet::Insert() { BeginInsertAppend(false); }
void TDataSet::Append() { BeginInsertAppend(true); }

void TDataSet::Post() {
    // deUpdateRecord is sent even outside the edit states, so links can write their values first.
    // The state check comes after it.
    DataEvent(TDataEvent::deUpdateRecord, nullptr);
    if (state_ != TDataSetState::dsEdit && state_ != TDataSetState::dsInsert) return;
    DataEvent(TDataEvent::deCheckBrowseMode, nullptr);
    Fire(BeforePost);
    // An inserted record is added first, while an edited one has the cursor placed on it. Both
    // paths then commit with InternalPost.
    if (state_ == TDataSetState::dsInsert)
        InternalAddRecord(active_.get(), GetBookmarkFlag(active_.get()) == TBookmarkFlag::bfEOF);
    else
        UpdateCursorPos();
    InternalPost();
    SetState(TDataSetState::dsBrowse);
    Resync();
    Fire(AfterPost);
}

void TDataSet::Cancel() {
    // Cancel outside dsEdit and dsInsert does nothing.
    if (state_ != TDataSetState::dsEdit && state_ != TDataSetState::dsInsert) return;
    DataEvent(TDataEvent::deCheckBrowseMode, nullptr);
    Fire(BeforeCancel);
    UpdateCursorPos();
    InternalCancel();
    SetState(TDataSetState::dsBrowse);
    Resync();
    Fire(AfterCancel);
}

void TDataSet::Delete() {
    CheckActive();
    // Deleting a record that is still being inserted only cancels it. On an empty dataset Delete
    // throws kEmptyDataSet.
    if (state_ == TDataSetState::dsInsert) {
        Cancel();
        return;
    }
    if (!hasRecord_) throw EDatabaseError(kEmptyDataSet);
    DataEvent(TDataEvent::deCheckBrowseMode, nullptr);
    Fire(BeforeDelete);
    DoBeforeScroll();
    UpdateCursorPos();
    InternalDelete();
    SetState(TDataSetState::dsBrowse);
    Resync();
    Fire(AfterDelete);
    DoAfterScroll();
}

TBookmark TDataSet::GetBookmark() {
    // Returns an empty bookmark when there is no record, when the bookmark size is zero, or when
    // the record is not yet posted.
    if (!hasRecord_ || bookmarkSize_ <= 0 || GetBookmarkFlag(active_.get()) != TBookmarkFlag::bfCurrent) return {};
    TBookmark b(static_cast<size_t>(bookmarkSize_));
    GetBookmarkData(active_.get(), b.data());
    return b;
}

void TDataSet::GotoBookmark(const TBookmark& bookmark) {
    // An empty bookmark is ignored, and pending edits are not posted.
    if (bookmark.empty()) return;
    CheckBrowseMode();
    DoBeforeScroll();
    InternalGotoBookmark(bookmark.data());
    Resync();
    DoAfterScroll();
}

// Here every bookmark is reported invalid.
bool TDataSet::BookmarkValid(const TBookmark&) { return false; }

int TDataSet::CompareBookmarks(const TBookmark& a, const TBookmark& b) {
    // Empty bookmarks sort after non-empty ones. Bytes are compared only over the shorter length,
    // so {1,2} and {1,2,3} compare equal.
    if (a.empty() && b.empty()) return 0;
    if (a.empty()) return 1;
    if (b.empty()) return -1;
    const int c = std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

TField* TDataSet::FindField(std::string_view name) const {
    // Names are compared ignoring case, and the first match wins.
    for (const auto& f : fields_)
        if (SameText(f->FieldName(), name)) return f.get();
    return nullptr;
}

TField& TDataSet::FieldByName(std::string_view name) const {
    TField* f = FindField(name);
    if (!f) throw EDatabaseError(Fmt(kFieldNotFound, Name(), name));
    return *f;
}

TField* TDataSet::FieldByNumber(int fieldNo) const {
    // Matches the 1-based definition number. Returns null when no field has it.
    for (const auto& f : fields_)
        if (f->FieldNo() == fieldNo) return f.get();
    return nullptr;
}

std::unique_ptr<TStream> TDataSet::CreateBlobStream(TField& field, TBlobStreamMode) {
    // This class has no blobs, so a memo field here throws when its text is read from a record or
    // written.
    throw EDatabaseError(Fmt("Field '%0s' has no blob stream", field.FieldName()));
}

bool TDataSet::FetchRecord(int, uint8_t*, const std::vector<int>*) { return false; }

// Saves the previous override and restores it in the destructor, so scopes nest. While a scope
// lives, fields read from its buffer.
TDataSet::ReadScope::ReadScope(TDataSet& dataSet, const uint8_t* buffer) : ds_(dataSet), saved_(dataSet.readOverride_) {
    ds_.readOverride_ = buffer;
}

TDataSet::ReadScope::~ReadScope() { ds_.readOverride_ = saved_; }

const uint8_t* TDataSet::ReadBuffer() const {
    if (readOverride_) return readOverride_;
    return hasRecord_ ? active_.get() : nullptr;
}

void TDataSet::SetFieldValue(TField& field, const void* source) {
    // Runs in this order: state check, read-only check, the descendant's write, then deFieldChange
    // carrying the field.
    if (state_ != TDataSetState::dsEdit && state_ != TDataSetState::dsInsert) throw EDatabaseError(kNotEditing);
    if (field.ReadOnly) throw EDatabaseError(Fmt(kFieldReadOnly, field.FieldName()));
    SetFieldData(field, source);
    DataEvent(TDataEvent::deFieldChange, &field);
}

void TDataSet::AttachLink(TDataLink* link) {
    // A null link or a link already attached is ignored. A link on another dataset is moved from
    // it.
    if (!link || link->dataSet_ == this) return;
    if (link->dataSet_) link->dataSet_->DetachLink(link);
    links_.push_back(link);
    link->dataSet_ = this;
}

void TDataSet::DetachLink(TDataLink* link) {
    links_.erase(std::remove(links_.begin(), links_.end(), link), links_.end());
    if (link && link->dataSet_ == this) link->dataSet_ = nullptr;
}

void TDataSet::EnableControls() {
    // Calls nest: only the call that brings the count to 0 sends anything, and extra calls at 0
    // are ignored. Events held back while disabled are merged into one deUpdateState and
    // deDataSetChange pair.
    if (disableCount_ == 0 || --disableCount_ > 0) return;
    if (!pendingChange_) return;
    pendingChange_ = false;
    DataEvent(TDataEvent::deUpdateState, nullptr);
    DataEvent(TDataEvent::deDataSetChange, nullptr);
}

void TDataSet::DataEvent(TDataEvent event, TField* field) {
    // While disabled, every event is dropped and only the pending flag is set.
    if (disableCount_ > 0) {
        pendingChange_ = true;
        return;
    }
    // A link may detach itself (or another) while it is told.
    for (TDataLink* link : std::vector<TDataLink*>(links_))
        if (std::find(links_.begin(), links_.end(), link) != links_.end()) link->DataEvent(event, field);
}

// ---------------------------------------------------------------- TDataSource

const TClassInfo& TDataSource::StaticClass() {
    using C = TDataSource;
    static const TClassInfo& info =
        *ClassBuilder<C>("TDataSource", &TComponent::StaticClass())
             .Prop("DataSet", TDataSet::StaticClass().TypeInfo(), &C::DataSet, &C::SetDataSet)
             .Prop("Enabled", TypeBoolean(), &C::Enabled, &C::SetEnabled)
             .Default(1)
             .Build();
    return info;
}

TDataSource::TDataSource(TComponent* owner) : TComponent(owner) {}

// Detaching in the destructor stops the dataset from calling into a freed source.
TDataSource::~TDataSource() { link_.SetDataSet(nullptr); }

void TDataSource::SetDataSet(TDataSet* dataSet) {
    if (dataSet == link_.DataSet()) return;
    if (link_.DataSet()) RemoveFreeNotification(link_.DataSet());
    link_.SetDataSet(dataSet);
    if (dataSet) dataSet->FreeNotification(this);
    // Fires on every change of dataset, including a change to null.
    if (OnStateChange) OnStateChange(this);
}

TDataSetState TDataSource::State() const { return DataSet() ? DataSet()->State() : TDataSetState::dsInactive; }

void TDataSource::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    if (operation == TOperation::opRemove && component && component == link_.DataSet()) link_.SetDataSet(nullptr);
}

void TDataSource::Link::DataEvent(TDataEvent event, TField* field) {
    // A disabled source ignores every event. A field change passes the field, while wider changes
    // pass null.
    if (!owner_.enabled_) return;
    switch (event) {
        case TDataEvent::deUpdateState:
            if (owner_.OnStateChange) owner_.OnStateChange(&owner_);
            break;
        case TDataEvent::deFieldChange:
            if (owner_.OnDataChange) owner_.OnDataChange(&owner_, field);
            break;
        case TDataEvent::deRecordChange:
        case TDataEvent::deDataSetChange:
        case TDataEvent::deDataSetScroll:
        case TDataEvent::deLayoutChange:
            if (owner_.OnDataChange) owner_.OnDataChange(&owner_, nullptr);
            break;
        case TDataEvent::deUpdateRecord:
            if (owner_.OnUpdateData) owner_.OnUpdateData(&owner_);
            break;
        default: break;
    }
}

}  // namespace ortello
