/*
 * Supplies the base object, string-list, component and stream classes, each registering its class
 * record once through a function-local static built by ClassBuilder from its parent's record.
 * TStrings writes its list operations (name=value lookup, line text, delimited text, assignment)
 * only through Get, Put, Insert, Delete, Count and the object accessors. TStringList fills those
 * in with a vector of text and object pairs that can be kept sorted and searched by halving.
 * Components form an owner tree: the owner tells each child of arrivals and departures and deletes
 * the children still held when it is destroyed, while free-notification links are kept on both
 * sides. Streams share Size, ReadBuffer, WriteBuffer and CopyFrom over each subclass's Read, Write
 * and Seek, for bytes in memory, a read-only outside buffer and a file descriptor.
 */
#include "library/Classes.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ortello {

const TClassInfo& TObject::StaticClass() {
    // The static reference builds the record on the first call only; each later class passes its
    // parent's StaticClass, so a parent's record is always built before its child's.
    static const TClassInfo& info = *ClassBuilder<TObject>("TObject", nullptr).Build();
    return info;
}

const TClassInfo& TPersistent::StaticClass() {
    static const TClassInfo& info = *ClassBuilder<TPersistent>("TPersistent", &TObject::StaticClass()).Build();
    return info;
}

void TPersistent::Assign(const TPersistent* source) {
    // A null source does nothing; otherwise the source's AssignTo decides, and the base AssignTo
    // below does nothing.
    if (source) source->AssignTo(this);
}

void TPersistent::AssignTo(TPersistent*) const {}

void TPersistent::DefineProperties(TFiler*) {}

// ---------------------------------------------------------------- string lists

const TClassInfo& TStrings::StaticClass() {
    static const TClassInfo& info = *ClassBuilder<TStrings>("TStrings", &TPersistent::StaticClass()).Abstract().Build();
    return info;
}

const TClassInfo& TStringList::StaticClass() {
    static const TClassInfo& info = *ClassBuilder<TStringList>("TStringList", &TStrings::StaticClass()).Build();
    return info;
}

[[noreturn]] void ListIndexError(int index) {
    throw EListError(Fmt("List index out of bounds (%d)", index));
}

// Appends by inserting at Count, so a subclass needs only Insert; TStringList overrides Add with
// its sorted rule.
int TStrings::Add(std::string_view s) {
    const int i = Count();
    Insert(i, s);
    return i;
}

int TStrings::AddObject(std::string_view s, TObject* obj) {
    // The object goes on whatever index Add returned: the insertion point in a sorted list, or
    // under dupIgnore the existing entry, whose object is then replaced.
    const int i = Add(s);
    PutObject(i, obj);
    return i;
}

void TStrings::AddStrings(const TStrings& other) {
    BeginUpdate();
    for (int i = 0; i < other.Count(); ++i) AddObject(other.Get(i), other.GetObject(i));
    EndUpdate();
}

int TStrings::IndexOf(std::string_view s) const {
    for (int i = 0; i < Count(); ++i)
        if (SameText(Get(i), s)) return i;
    return -1;
}

// Compares the text before the first '=' with SameText, so the match ignores case; a line without
// '=' never matches.
int TStrings::IndexOfName(std::string_view name) const {
    for (int i = 0; i < Count(); ++i) {
        const std::string& line = Get(i);
        const size_t eq = line.find('=');
        if (eq != std::string::npos && SameText(std::string_view(line).substr(0, eq), name)) return i;
    }
    return -1;
}

int TStrings::IndexOfObject(const TObject* obj) const {
    for (int i = 0; i < Count(); ++i)
        if (GetObject(i) == obj) return i;
    return -1;
}

// For "Color=red=dark", Name gives "Color" and ValueFromIndex gives "red=dark"; a line without '='
// gives empty strings to both.
std::string TStrings::Name(int index) const {
    const std::string& line = Get(index);
    const size_t eq = line.find('=');
    return eq == std::string::npos ? std::string() : line.substr(0, eq);
}

std::string TStrings::ValueFromIndex(int index) const {
    const std::string& line = Get(index);
    const size_t eq = line.find('=');
    return eq == std::string::npos ? std::string() : line.substr(eq + 1);
}

std::string TStrings::Value(std::string_view name) const {
    const int i = IndexOfName(name);
    return i < 0 ? std::string() : ValueFromIndex(i);
}

void TStrings::SetValue(std::string_view name, std::string_view value) {
    const int i = IndexOfName(name);
    const std::string line = std::string(name) + "=" + std::string(value);
    // An empty value removes the pair instead of storing "name="; otherwise the line is replaced
    // in place or appended, so SetValue("A", "1") on ["A=0"] gives ["A=1"].
    if (value.empty()) {
        if (i >= 0) Delete(i);
    } else if (i >= 0) {
        Put(i, line);
    } else {
        Add(line);
    }
}

std::string TStrings::Text() const {
    std::string r;
    for (int i = 0; i < Count(); ++i) {
        r += Get(i);
        // Every line, the last included, gets CR LF: an empty list gives "" and the single line
        // "x" gives "x\r\n".
        r += "\r\n";
    }
    return r;
}

void TStrings::SetText(std::string_view text) {
    BeginUpdate();
    Clear();
    size_t i = 0;
    while (i < text.size()) {
        // Lines end at CR, LF or CR LF: "a\r\nb\nc" gives three lines, a trailing break adds no
        // empty line, and "a\n\nb" keeps an empty middle line.
        size_t j = i;
        while (j < text.size() && text[j] != '\r' && text[j] != '\n') ++j;
        Add(text.substr(i, j - i));
        if (j < text.size() && text[j] == '\r') ++j;
        if (j < text.size() && text[j] == '\n') ++j;
        i = j;
    }
    EndUpdate();
}

std::string TStrings::DelimitedText(char delimiter, char quote) const {
    std::string r;
    for (int i = 0; i < Count(); ++i) {
        const std::string& s = Get(i);
        // An item that is empty or holds a byte up to 32, the delimiter or the quote is quoted
        // with inner quotes doubled; with ',' and '"', items a, b c and x"y give a,"b c","x""y".
        const bool needQuote =
            s.empty() || std::any_of(s.begin(), s.end(), [&](char c) {
                return static_cast<unsigned char>(c) <= 32 || c == delimiter || c == quote;
            });
        if (i > 0) r += delimiter;
        if (needQuote) {
            r += quote;
            for (char c : s) {
                if (c == quote) r += quote;
                r += c;
            }
            r += quote;
        } else {
            r += s;
        }
    }
    return r;
}

void TStrings::SetDelimitedText(std::string_view text, char delimiter, char quote) {
    // Code 0 ends the text; read on, it would stop every item scan and never be passed.
    text = text.substr(0, text.find('\0'));
    BeginUpdate();
    Clear();
    size_t i = 0;
    auto skipBlanks = [&] {
        while (i < text.size() && static_cast<unsigned char>(text[i]) > 0 &&
               static_cast<unsigned char>(text[i]) <= 32)
            ++i;
    };
    // Blanks here are bytes 1 to 32 and are skipped around every item; a quoted item ends at its
    // closing quote, with a doubled quote kept as one.
    skipBlanks();
    while (i < text.size()) {
        std::string item;
        if (text[i] == quote) {
            ++i;
            while (i < text.size()) {
                if (text[i] == quote) {
                    if (i + 1 < text.size() && text[i + 1] == quote) {
                        item += quote;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text[i++];
            }
        } else {
            // An unquoted item ends at a blank as well as at the delimiter, so "a b" yields two
            // items, "a" and "b".
            while (i < text.size() && static_cast<unsigned char>(text[i]) > 32 && text[i] != delimiter)
                item += text[i++];
        }
        Add(item);
        skipBlanks();
        if (i < text.size() && text[i] == delimiter) {
            ++i;
            skipBlanks();
            // A delimiter followed only by blanks yields a last empty item, so "a," gives "a" and
            // ""; "a,,b" gives "a", "" and "b".
            if (i >= text.size()) Add("");
        }
    }
    EndUpdate();
}

std::string TStrings::CommaText() const { return DelimitedText(','); }
void TStrings::SetCommaText(std::string_view text) { SetDelimitedText(text, ','); }

std::vector<std::string> TStrings::ToVector() const {
    std::vector<std::string> v;
    v.reserve(static_cast<size_t>(Count()));
    for (int i = 0; i < Count(); ++i) v.push_back(Get(i));
    return v;
}

void TStrings::Assign(const TPersistent* source) {
    if (auto* s = dynamic_cast<const TStrings*>(source)) {
        // Assigning a list to itself returns early, because Clear would otherwise empty the source
        // before AddStrings reads it; the copied entries point at the same objects.
        if (s == this) return;
        BeginUpdate();
        Clear();
        AddStrings(*s);
        EndUpdate();
        return;
    }
    TPersistent::Assign(source);
}

bool TStrings::Equals(const TStrings& other) const {
    // Compares text case-sensitively and ignores the objects.
    if (Count() != other.Count()) return false;
    for (int i = 0; i < Count(); ++i)
        if (Get(i) != other.Get(i)) return false;
    return true;
}

TStringList::TStringList(std::initializer_list<std::string_view> items) {
    for (auto s : items) Add(s);
}

TStringList::~TStringList() {
    // Objects are deleted only when the list owns them; otherwise they remain the caller's.
    if (ownsObjects_)
        for (auto& it : items_) delete it.object;
}

void TStringList::CheckIndex(int index) const {
    if (index < 0 || index >= Count()) ListIndexError(index);
}

const std::string& TStringList::Get(int index) const {
    CheckIndex(index);
    return items_[static_cast<size_t>(index)].text;
}

void TStringList::Put(int index, std::string_view s) {
    CheckIndex(index);
    items_[static_cast<size_t>(index)].text.assign(s);
    Changed();
}

TObject* TStringList::GetObject(int index) const {
    CheckIndex(index);
    return items_[static_cast<size_t>(index)].object;
}

void TStringList::PutObject(int index, TObject* obj) {
    CheckIndex(index);
    items_[static_cast<size_t>(index)].object = obj;
    Changed();
}

void TStringList::Insert(int index, std::string_view s) {
    // Index Count is allowed and appends; the item goes exactly there, whether or not the list is
    // sorted.
    if (index < 0 || index > Count()) ListIndexError(index);
    items_.insert(items_.begin() + index, Item{std::string(s), nullptr});
    Changed();
}

void TStringList::Delete(int index) {
    CheckIndex(index);
    // An owned object is deleted before its entry is erased.
    if (ownsObjects_) delete items_[static_cast<size_t>(index)].object;
    items_.erase(items_.begin() + index);
    Changed();
}

void TStringList::Clear() {
    // An already empty list returns without calling Changed.
    if (items_.empty()) return;
    if (ownsObjects_)
        for (auto& it : items_) delete it.object;
    items_.clear();
    Changed();
}

int TStringList::Compare(std::string_view a, std::string_view b) const {
    // The CaseSensitive field picks CompareStr or CompareText for Find, Add, IndexOf and Sort
    // alike.
    return CaseSensitive ? CompareStr(a, b) : CompareText(a, b);
}

// Binary search leaving in index the first place whose text is not below s: for ["a","c","e"] and
// "d", mid 1 moves lo to 2, mid 2 moves hi to 1, and index is 2 with false.
bool TStringList::Find(std::string_view s, int& index) const {
    int lo = 0, hi = Count() - 1;
    bool found = false;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        const int c = Compare(items_[static_cast<size_t>(mid)].text, s);
        if (c < 0) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
            if (c == 0) {
                found = true;
                // Unless duplicates are accepted, setting lo to mid ends the loop at this match;
                // under dupAccept the search keeps going left to the first equal item.
                if (Duplicates != TDuplicates::dupAccept) lo = mid;
            }
        }
    }
    index = lo;
    return found;
}

// Unsorted lists append; sorted ones insert at Find's index, where dupIgnore returns the existing
// index without adding, dupError throws and dupAccept inserts before the first equal item.
int TStringList::Add(std::string_view s) {
    if (!sorted_) {
        items_.push_back(Item{std::string(s), nullptr});
        Changed();
        return Count() - 1;
    }
    int index;
    if (Find(s, index)) {
        if (Duplicates == TDuplicates::dupIgnore) return index;
        if (Duplicates == TDuplicates::dupError) throw EListError("String list does not allow duplicates");
    }
    items_.insert(items_.begin() + index, Item{std::string(s), nullptr});
    Changed();
    return index;
}

int TStringList::IndexOf(std::string_view s) const {
    if (!sorted_) {
        // Uses Compare, so CaseSensitive is honoured here, unlike TStrings::IndexOf, which always
        // ignores case.
        for (int i = 0; i < Count(); ++i)
            if (Compare(items_[static_cast<size_t>(i)].text, s) == 0) return i;
        return -1;
    }
    int index;
    return Find(s, index) ? index : -1;
}

void TStringList::Exchange(int a, int b) {
    CheckIndex(a);
    CheckIndex(b);
    // Text and object move together.
    std::swap(items_[static_cast<size_t>(a)], items_[static_cast<size_t>(b)]);
    Changed();
}

void TStringList::Sort() {
    // A stable sort, so items that compare equal keep their order.
    std::stable_sort(items_.begin(), items_.end(),
                     [this](const Item& x, const Item& y) { return Compare(x.text, y.text) < 0; });
    Changed();
}

void TStringList::CustomSort(const std::function<int(const TStringList&, int, int)>& compare) {
    // Sort an index permutation so the comparison sees the list as it stands.
    std::vector<int> order(items_.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    // compare receives the list and two indices and returns below zero when the first should come
    // first.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return compare(*this, a, b) < 0; });
    std::vector<Item> sorted;
    sorted.reserve(items_.size());
    for (int i : order) sorted.push_back(std::move(items_[static_cast<size_t>(i)]));
    items_ = std::move(sorted);
    Changed();
}

void TStringList::SetSorted(bool v) {
    // Only turning sorting on sorts; turning it off keeps the current order.
    if (v && !sorted_) Sort();
    sorted_ = v;
}

// ---------------------------------------------------------------- components

const TClassInfo& TComponent::StaticClass() {
    // Name is not stored, Tag is stored unless 0, and the factory makes a component with no owner.
    static const TClassInfo& info =
        *ClassBuilder<TComponent>("TComponent", &TPersistent::StaticClass())
             .Factory([] { return std::unique_ptr<TObject>(new TComponent(nullptr)); })
             .Prop("Name", TypeTComponentName(), &TComponent::Name,
                   static_cast<void (TComponent::*)(std::string_view)>(&TComponent::SetName))
             .Stored(false)
             .Prop("Tag", TypeInteger(), &TComponent::Tag, &TComponent::SetTag)
             .Default(0)
             .Build();
    return info;
}

TComponent::TComponent(TComponent* owner) {
    // Joining the owner goes through InsertComponent, so the owner and its children hear of the
    // new arrival.
    if (owner) owner->InsertComponent(this);
}

TComponent::~TComponent() {
    // Order matters: partners are told first, then owned components are freed, and only then does
    // this component leave its owner.
    state_ |= csDestroying;
    // Tell everyone who asked that this component goes away.
    while (!freeNotifies_.empty()) {
        TComponent* other = freeNotifies_.back();
        // The entry is popped and erased from the partner's list before its Notification, so
        // neither side can reach this component again once it is gone.
        freeNotifies_.pop_back();
        auto& back = other->freeNotifies_;
        back.erase(std::remove(back.begin(), back.end(), this), back.end());
        other->Notification(this, TOperation::opRemove);
    }
    DestroyComponents();
    if (owner_) owner_->RemoveComponent(this);
}

void TComponent::DestroyComponents() {
    while (!components_.empty()) {
        TComponent* c = components_.back();
        // Remove clears the child's owner_, so the child's destructor does not call
        // RemoveComponent, and no remove notifications go out for it.
        Remove(c);
        delete c;
    }
}

void TComponent::SetName(std::string_view name) { name_.assign(name); }

TComponent* TComponent::FindComponent(std::string_view name) const {
    // An empty name never matches, even a child with an empty name; otherwise the first child
    // whose name matches ignoring case is returned.
    if (name.empty()) return nullptr;
    for (TComponent* c : components_)
        if (SameText(c->name_, name)) return c;
    return nullptr;
}

void TComponent::FreeNotification(TComponent* other) {
    // Links both sides once each; null or self is ignored.
    if (!other || other == this) return;
    if (std::find(freeNotifies_.begin(), freeNotifies_.end(), other) == freeNotifies_.end())
        freeNotifies_.push_back(other);
    if (std::find(other->freeNotifies_.begin(), other->freeNotifies_.end(), this) == other->freeNotifies_.end())
        other->freeNotifies_.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* other) {
    if (!other) return;
    freeNotifies_.erase(std::remove(freeNotifies_.begin(), freeNotifies_.end(), other), freeNotifies_.end());
    other->freeNotifies_.erase(std::remove(other->freeNotifies_.begin(), other->freeNotifies_.end(), this),
                               other->freeNotifies_.end());
}

void TComponent::Loaded() { state_ &= ~unsigned(csLoading); }

void TComponent::Dispatch(TMessage&) {}

void TComponent::Broadcast(TMessage& message) {
    // A copy: a handler may create or free components.
    const std::vector<TComponent*> list = components_;
    for (TComponent* c : list) {
        // A component removed by an earlier handler is skipped; the first non-zero Result ends the
        // broadcast.
        if (std::find(components_.begin(), components_.end(), c) == components_.end()) continue;
        c->Dispatch(message);
        if (message.Result != 0) break;
    }
}

void TComponent::InsertComponent(TComponent* c) {
    if (!c) return;
    // A component with another owner is first removed there, which sends that owner's remove
    // notifications, before it is inserted here.
    if (c->owner_) c->owner_->RemoveComponent(c);
    Insert(c);
    // Every owned component hears of its siblings' arrival.
    for (TComponent* other : std::vector<TComponent*>(components_))
        if (other != c) other->Notification(c, TOperation::opInsert);
    Notification(c, TOperation::opInsert);
}

void TComponent::RemoveComponent(TComponent* c) {
    // A component owned elsewhere is ignored; the owner and its siblings are notified while c is
    // still in the list.
    if (!c || c->owner_ != this) return;
    Notification(c, TOperation::opRemove);
    for (TComponent* other : std::vector<TComponent*>(components_))
        if (other != c) other->Notification(c, TOperation::opRemove);
    Remove(c);
}

void TComponent::Insert(TComponent* c) {
    components_.push_back(c);
    c->owner_ = this;
}

void TComponent::Remove(TComponent* c) {
    components_.erase(std::remove(components_.begin(), components_.end(), c), components_.end());
    c->owner_ = nullptr;
}

void TComponent::Notification(TComponent*, TOperation) {}

// ---------------------------------------------------------------- streams

int64_t TStream::Size() {
    // Restores the position after seeking to the end: at position 5 of 20 bytes, this returns 20
    // and leaves the position at 5.
    const int64_t pos = Seek(0, TSeekOrigin::soCurrent);
    const int64_t size = Seek(0, TSeekOrigin::soEnd);
    Seek(pos, TSeekOrigin::soBeginning);
    return size;
}

void TStream::ReadBuffer(void* buffer, int64_t count) {
    // A zero count never calls Read; a short read throws EReadError.
    if (count != 0 && Read(buffer, count) != count) throw EReadError("Stream read error");
}

void TStream::WriteBuffer(const void* buffer, int64_t count) {
    if (count != 0 && Write(buffer, count) != count) throw EWriteError("Stream write error");
}

int64_t TStream::CopyFrom(TStream& source, int64_t count) {
    // A count of 0 means the whole source from its start; larger counts are copied from the
    // current position in 32 KiB pieces.
    if (count == 0) {
        source.SetPosition(0);
        count = source.Size();
    }
    int64_t done = 0;
    char buf[1 << 15];
    while (done < count) {
        const int64_t n = std::min<int64_t>(count - done, sizeof buf);
        source.ReadBuffer(buf, n);
        WriteBuffer(buf, n);
        done += n;
    }
    return done;
}

int64_t TMemoryStream::Read(void* buffer, int64_t count) {
    // Returns fewer bytes near the end and 0 at or past it.
    if (count <= 0 || pos_ >= Size()) return 0;
    const int64_t n = std::min(count, Size() - pos_);
    std::memcpy(buffer, data_.data() + pos_, static_cast<size_t>(n));
    pos_ += n;
    return n;
}

int64_t TMemoryStream::Write(const void* buffer, int64_t count) {
    if (count <= 0) return 0;
    const auto end = static_cast<size_t>(pos_ + count);
    // Writing beyond the end first enlarges the buffer, so a gap left by seeking past the end is
    // filled by the resize.
    if (end > data_.size()) data_.resize(end);
    std::memcpy(data_.data() + pos_, buffer, static_cast<size_t>(count));
    pos_ += count;
    return count;
}

int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin) {
    int64_t p = origin == TSeekOrigin::soBeginning ? offset
                : origin == TSeekOrigin::soCurrent ? pos_ + offset
                                                   : Size() + offset;
    // Negative targets are clamped to 0; positions past the end are allowed.
    pos_ = std::max<int64_t>(p, 0);
    return pos_;
}

void TMemoryStream::SetSize(int64_t size) {
    data_.resize(static_cast<size_t>(std::max<int64_t>(size, 0)));
    // A position beyond the new size is moved back to it.
    if (pos_ > size) pos_ = size;
}

void TMemoryStream::LoadFromStream(TStream& s) {
    // Reads the whole source from its start, throwing EReadError if it gives fewer bytes than its
    // Size.
    s.SetPosition(0);
    const int64_t n = s.Size();
    data_.resize(static_cast<size_t>(n));
    s.ReadBuffer(data_.data(), n);
    pos_ = 0;
}

void TMemoryStream::LoadFromFile(const std::string& path) {
    data_ = ReadFileBytes(path);
    pos_ = 0;
}

void TMemoryStream::SaveToStream(TStream& s) { s.WriteBuffer(data_.data(), Size()); }

void TMemoryStream::SaveToFile(const std::string& path) { WriteFileAtomic(path, data_); }

int64_t TReadOnlyMemoryStream::Read(void* buffer, int64_t count) {
    if (count <= 0 || pos_ >= size_) return 0;
    const int64_t n = std::min(count, size_ - pos_);
    std::memcpy(buffer, data_ + pos_, static_cast<size_t>(n));
    pos_ += n;
    return n;
}

// Returning 0 makes WriteBuffer throw EWriteError for any non-empty write.
int64_t TReadOnlyMemoryStream::Write(const void*, int64_t) { return 0; }

int64_t TReadOnlyMemoryStream::Seek(int64_t offset, TSeekOrigin origin) {
    int64_t p = origin == TSeekOrigin::soBeginning ? offset
                : origin == TSeekOrigin::soCurrent ? pos_ + offset
                                                   : size_ + offset;
    pos_ = std::max<int64_t>(p, 0);
    return pos_;
}

void TReadOnlyMemoryStream::SetSize(int64_t) { throw EStreamError("Stream is read-only"); }

TFileStream::TFileStream(const std::string& path, TFileMode mode) : path_(path) {
    int flags = O_CLOEXEC;
    switch (mode) {
        case TFileMode::fmOpenRead: flags |= O_RDONLY; break;
        case TFileMode::fmOpenWrite: flags |= O_WRONLY; break;
        case TFileMode::fmOpenReadWrite: flags |= O_RDWR; break;
        // fmCreate also truncates an existing file to zero length.
        case TFileMode::fmCreate: flags |= O_RDWR | O_CREAT | O_TRUNC; break;
    }
    fd_ = ::open(path.c_str(), flags, 0666);
    if (fd_ < 0) {
        const std::string err = std::strerror(errno);
        // The message carries the system error text; a failed create throws EFCreateError, and
        // every other mode throws EFOpenError.
        if (mode == TFileMode::fmCreate) throw EFCreateError("Cannot create file \"" + path + "\". " + err);
        throw EFOpenError("Cannot open file \"" + path + "\". " + err);
    }
}

TFileStream::~TFileStream() {
    if (fd_ >= 0) ::close(fd_);
}

int64_t TFileStream::Read(void* buffer, int64_t count) {
    int64_t done = 0;
    while (done < count) {
        const ssize_t n = ::read(fd_, static_cast<char*>(buffer) + done, static_cast<size_t>(count - done));
        // Retries after a signal interruption and stops at end of file or an error, returning the
        // bytes done so far.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += n;
    }
    return done;
}

int64_t TFileStream::Write(const void* buffer, int64_t count) {
    int64_t done = 0;
    while (done < count) {
        const ssize_t n =
            ::write(fd_, static_cast<const char*>(buffer) + done, static_cast<size_t>(count - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += n;
    }
    return done;
}

int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin) {
    const int whence = origin == TSeekOrigin::soBeginning ? SEEK_SET
                       : origin == TSeekOrigin::soCurrent ? SEEK_CUR
                                                          : SEEK_END;
    // Returns the raw lseek result, which is -1 on failure.
    return ::lseek(fd_, offset, whence);
}

void TFileStream::SetSize(int64_t size) {
    if (::ftruncate(fd_, size) != 0) throw EStreamError(std::strerror(errno));
}

}  // namespace ortello
