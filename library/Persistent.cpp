/*
 * Implements the persistent base object, its owning list of persistent items, and their
 * typed-stream, enciphered and blob forms. Saving writes the signature, then the object record
 * either plain or enciphered with Blowfish under a key cut to 56 characters; loading checks the
 * signature, calls PrepareForReading, then reads the record back. TQorPersistList keeps its
 * pointers in a TQorList, which reports every addition, deletion and extraction to the owning
 * list's Notify. The list stores its items as the "PL" binary property: an owns-objects flag, then
 * one object record per item. RegisterPersistentClasses registers these classes by name.
 */
#include "library/Persistent.h"

#include <algorithm>
#include <cstring>

#include "library/Blowfish.h"
#include "library/ObjectStream.h"
#include "library/PersistentIni.h"

namespace ortello {

namespace {
// A signature counts as absent whenever its first byte is zero, whatever the other seven bytes
// hold.
bool HasSignature(const TSignature& s) { return s[0] != 0; }
}  // namespace

const TClassInfo& TQorPersistent::StaticClass() {
    static const TClassInfo& info =
        *ClassBuilder<TQorPersistent>("TQorPersistent", &TPersistent::StaticClass()).Build();
    return info;
}

// The id is unused here. The object is released from obj only after the cast succeeds, so an
// object of a non-persistent class is freed by obj as the exception leaves.
std::unique_ptr<TQorPersistent> TQorPersistent::CreateItem(std::string_view, const TClassInfo& itemClass) {
    std::unique_ptr<TObject> obj = itemClass.Create();
    auto* p = dynamic_cast<TQorPersistent*>(obj.get());
    if (!p) throw EQorException(itemClass.Name() + " is not a persistent class");
    obj.release();
    return std::unique_ptr<TQorPersistent>(p);
}

void TQorPersistent::ReaderError(TQorReader*, const std::string&, bool& handled) { handled = true; }
void TQorPersistent::SetVersion(std::string_view) {}
void TQorPersistent::GetSignature(TSignature& signature) const { signature.fill(0); }
std::string TQorPersistent::GetVersion() const { return {}; }
std::string TQorPersistent::GetSectionName() const { return {}; }

std::string TQorPersistent::GetDefaultPrefix() const {
    std::string name = ClassName();
    if (!name.empty() && (name[0] == 'T' || name[0] == 't')) name.erase(0, 1);
    return name;
}

void TQorPersistent::Clear() {}
void TQorPersistent::AfterLoad() {}

std::string NormalizeKey(std::string_view key) {
    // 56 characters of the key's Windows-1252 form, as the cipher takes it.
    const std::string cp = Utf8ToCp1252(key);
    // A key of 56 or fewer characters comes back as given; a longer one is cut to 56 single-byte
    // characters and converted back to UTF-8, e.g. 60 ASCII characters leave the first 56.
    return cp.size() <= 56 ? std::string(key) : Cp1252ToUtf8(std::string_view(cp).substr(0, 56));
}

// ---------------------------------------------------------------- TQorList

int TQorList::Add(TQorPersistent* p) {
    items_.push_back(p);
    owner_->Notify(p, TListNotification::lnAdded);
    // After push_back the new item is last, so Count() - 1 is its index.
    return Count() - 1;
}

void TQorList::Insert(int i, TQorPersistent* p) {
    // Insert allows i == Count(), an append; Delete and Move require an existing index.
    if (i < 0 || i > Count()) ListIndexError(i);
    items_.insert(items_.begin() + i, p);
    owner_->Notify(p, TListNotification::lnAdded);
}

void TQorList::Delete(int i) {
    if (i < 0 || i >= Count()) ListIndexError(i);
    TQorPersistent* p = items_[static_cast<size_t>(i)];
    items_.erase(items_.begin() + i);
    owner_->Notify(p, TListNotification::lnDeleted);
}

TQorPersistent* TQorList::Extract(TQorPersistent* p) {
    const int i = IndexOf(p);
    // A pointer not in the list returns null and sends no notification.
    if (i < 0) return nullptr;
    items_.erase(items_.begin() + i);
    owner_->Notify(p, TListNotification::lnExtracted);
    return p;
}

int TQorList::IndexOf(const TQorPersistent* p) const {
    auto it = std::find(items_.begin(), items_.end(), p);
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

void TQorList::Move(int from, int to) {
    if (from == to) return;
    if (from < 0 || from >= Count()) ListIndexError(from);
    if (to < 0 || to >= Count()) ListIndexError(to);
    TQorPersistent* p = items_[static_cast<size_t>(from)];
    items_.erase(items_.begin() + from);
    // The item is erased before it is inserted, so it ends at index `to` of the final list:
    // Move(0, 2) on [A, B, C] gives [B, C, A].
    items_.insert(items_.begin() + to, p);
}

void TQorList::Clear() {
    items_.clear();
    items_.shrink_to_fit();
    // One notification with no item follows the emptying; no item is freed here.
    owner_->Notify(nullptr, TListNotification::lnDeleted);
}

// ---------------------------------------------------------------- TQorPersistList

const TClassInfo& TQorPersistList::StaticClass() {
    static const TClassInfo& info =
        *ClassBuilder<TQorPersistList>("TQorPersistList", &TQorPersistent::StaticClass()).Build();
    return info;
}

// Calls this class's Init directly; inside a constructor a descendant's override would not run
// anyway.
TQorPersistList::TQorPersistList(bool ownsObjects) { TQorPersistList::Init(ownsObjects); }

TQorPersistList::~TQorPersistList() {
    // FreeItems reads items_, so it must run before items_ is reset.
    FreeItems();
    items_.reset();
}

void TQorPersistList::Init(bool ownsObjects) {
    ownsObjects_ = ownsObjects;
    // The TQorList is made once; a later Init only changes ownership.
    if (!items_) items_ = std::make_unique<TQorList>(this);
}

void TQorPersistList::Notify(TQorPersistent*, TListNotification) {}

void TQorPersistList::FreeItems() {
    if (!items_) return;
    if (ownsObjects_) {
        // Detach first so a destructor that looks at the list sees it consistent.
        std::vector<TQorPersistent*> doomed;
        doomed.swap(items_->Raw());
        for (TQorPersistent* p : doomed) delete p;
    }
    // Runs for owning and non-owning lists alike, so both end with the single no-item
    // notification.
    items_->Clear();
}

void TQorPersistList::Clear() { FreeItems(); }

std::unique_ptr<TQorPersistent> TQorPersistList::CreateItem(std::string_view id, const TClassInfo& itemClass) {
    // With no ItemClass every class passes on to the base factory and its persistent-class check.
    if (const TClassInfo* expected = ItemClass(); expected && !itemClass.InheritsFrom(*expected))
        throw EInvalidItemClass(Fmt(kInvalidItemClass, itemClass.Name(), ClassName()));
    return TQorPersistent::CreateItem(id, itemClass);
}

int TQorPersistList::Add(TQorPersistent* item) {
    if (!item) throw EItemIsNil(kItemIsNil);
    if (item == this) throw ECantAddSelf(kCantAddSelf);
    return items_->Add(item);
}

int TQorPersistList::Add(std::unique_ptr<TQorPersistent> item) {
    // The pointer is released only after Add returned, so when Add raises, item still frees the
    // object.
    const int i = Add(item.get());
    item.release();
    return i;
}

void TQorPersistList::Insert(int index, TQorPersistent* item) {
    if (!item) throw EItemIsNil(kItemIsNil);
    if (item == this) throw ECantAddSelf(kCantAddSelf);
    items_->Insert(index, item);
}

int TQorPersistList::IndexOf(const TQorPersistent* item) const { return items_->IndexOf(item); }

int TQorPersistList::IndexOfClassName(std::string_view name) const {
    for (int i = 0; i < Count(); ++i)
        if (items_->Get(i) && items_->Get(i)->ClassName() == name) return i;
    return -1;
}

int TQorPersistList::IndexOfClass(const TClassInfo& cls) const {
    for (int i = 0; i < Count(); ++i)
        if (items_->Get(i) && &items_->Get(i)->ClassInfo() == &cls) return i;
    return -1;
}

TQorPersistent* TQorPersistList::Items(int index) const {
    if (index < 0 || index >= Count()) ListIndexError(index);
    return items_->Get(index);
}

void TQorPersistList::Delete(int index) {
    if (index < 0 || index >= Count()) ListIndexError(index);
    // The pointer is taken before removal so an owned item can be freed after the lnDeleted
    // notification.
    TQorPersistent* p = items_->Get(index);
    items_->Delete(index);
    if (ownsObjects_) delete p;
}

bool TQorPersistList::Remove(TQorPersistent* item) {
    const int i = IndexOf(item);
    if (i < 0) return false;
    // Remove frees an owned item through Delete; Extract never frees.
    Delete(i);
    return true;
}

TQorPersistent* TQorPersistList::Extract(TQorPersistent* item) { return items_->Extract(item); }

void TQorPersistList::Sort(const std::function<int(const TQorPersistent*, const TQorPersistent*)>& compare) {
    auto& raw = items_->Raw();
    // compare returns negative, zero or positive like a three-way comparison; std::sort keeps no
    // order among items that compare equal.
    std::sort(raw.begin(), raw.end(),
              [&](const TQorPersistent* a, const TQorPersistent* b) { return compare(a, b) < 0; });
}

void TQorPersistList::Changed() {
    if (OnChange) OnChange(this);
}

// ---------------------------------------------------------------- TQORObjectList

const TClassInfo& TQORObjectList::StaticClass() {
    static const TClassInfo& info =
        *ClassBuilder<TQORObjectList>("TQORObjectList", &TQorPersistList::StaticClass()).Build();
    return info;
}

void TQORObjectList::LoadRecords(const std::string&) {}

TQorPersistent* TQORObjectList::AddNew() {
    const TClassInfo* cls = ItemClass();
    if (!cls) return nullptr;
    std::unique_ptr<TQorPersistent> item = CreateItem({}, *cls);
    TQorPersistent* p = item.get();
    // The list takes ownership; p stays valid while the item is in the list.
    Add(std::move(item));
    return p;
}

// ---------------------------------------------------------------- records and typed files
void TQorPersistent::WriteToStream(TStream& stream) {
    TQorWriter writer(stream);
    writer.WriteObject(*this, "");
    writer.FlushBuffer();
}

void TQorPersistent::ReadFromStream(TStream& stream) {
    TQorReader reader(stream);
    reader.OnError = [this](TQorReader* r, const std::string& msg, bool& handled) { ReaderError(r, msg, handled); };
    // Reads into the object as it is: PrepareForReading is called only by LoadFromStream.
    reader.ReadObject(std::nullopt, *this);
}

std::unique_ptr<TQorPersistent> TQorPersistent::ReadObject(TStream& stream) {
    TQorReader reader(stream);
    // There is no object yet whose ReaderError could decide, so every error is marked handled.
    reader.OnError = [](TQorReader*, const std::string&, bool& handled) { handled = true; };
    return reader.ReadObject(std::nullopt);
}

void TQorPersistent::SaveToStream(TStream& stream, std::string_view key) {
    TSignature sig;
    GetSignature(sig);
    // The signature stays outside any enciphering here; SaveEncryptedToStream puts it inside.
    if (HasSignature(sig)) stream.WriteBuffer(sig.data(), 8);
    const std::string k = NormalizeKey(key);
    if (k.empty())
        WriteToStream(stream);
    else
        WriteEncrypted(stream, k);
}

void CheckSignature(TStream& stream, const TSignature& expected, std::string_view className) {
    if (!HasSignature(expected)) return;
    TSignature read;
    // The 8 bytes are read only when the class has a signature, so a class without one reads its
    // record from the current position.
    stream.ReadBuffer(read.data(), 8);
    if (read != expected) throw EInvalidFileSignature(Fmt("%0s in %0s", kInvalidFileType, className));
}

void TQorPersistent::LoadFromStream(TStream& stream, std::string_view key) {
    TSignature sig;
    GetSignature(sig);
    CheckSignature(stream, sig, ClassName());
    // Runs only after the signature matched, so a wrong file leaves the object untouched; lists
    // clear themselves here.
    PrepareForReading();
    const std::string k = NormalizeKey(key);
    if (k.empty())
        ReadFromStream(stream);
    else
        ReadEncrypted(stream, k);
}

void TQorPersistent::LoadFromFile(const std::string& fileName, std::string_view key) {
    if (!FileExists(fileName)) throw EFileDoesNotExist(Fmt(kFileDoesNotExist, fileName));
    const std::string bytes = ReadFileBytes(fileName);
    TReadOnlyMemoryStream stream(bytes);
    LoadFromStream(stream, key);
}

void TQorPersistent::SaveToFile(const std::string& fileName, std::string_view key) {
    // Everything is written in memory first and renamed over the old file, so a
    // failing save leaves that file as it was.
    TMemoryStream buffer;
    SaveToStream(buffer, key);
    buffer.SaveToFile(fileName);
}

namespace {
// What `write` puts out, enciphered with key; plain with an empty key.
void WriteEnciphered(TStream& stream, std::string_view key, const std::function<void(TStream&)>& write) {
    const std::string k = NormalizeKey(key);
    if (k.empty()) {
        write(stream);
        return;
    }
    // The whole plain record is built in memory and enciphered in one piece before any byte
    // reaches the stream.
    TMemoryStream plain;
    write(plain);
    plain.SetPosition(0);
    TBlowfishSubStream cipher;
    cipher.SetKey(k);
    cipher.EncryptFrom(plain);
    stream.WriteBuffer(cipher.Memory(), cipher.Size());
}

// Gives `read` the stream deciphered with key; the stream itself with an empty key.
void ReadDeciphered(TStream& stream, std::string_view key, const std::function<void(TStream&)>& read) {
    const std::string k = NormalizeKey(key);
    if (k.empty()) {
        read(stream);
        return;
    }
    TBlowfishSubStream plain;
    plain.SetKey(k);
    plain.DecryptFrom(stream);
    // The deciphered bytes are rewound so `read` starts at their beginning.
    plain.SetPosition(0);
    read(plain);
}
}  // namespace

void TQorPersistent::WriteEncrypted(TStream& stream, std::string_view key) {
    WriteEnciphered(stream, key, [this](TStream& s) { WriteToStream(s); });
}

void TQorPersistent::ReadEncrypted(TStream& stream, std::string_view key) {
    ReadDeciphered(stream, key, [this](TStream& s) { ReadFromStream(s); });
}

// The signature goes inside the enciphered bytes, where LoadEncryptedFromStream
// expects it.
void TQorPersistent::SaveEncryptedToStream(TStream& stream, std::string_view key) {
    // SaveToStream gets no key, so the inner bytes are the signature plus the plain record and the
    // key applies once, outside.
    WriteEnciphered(stream, key, [this](TStream& s) { SaveToStream(s); });
}

void TQorPersistent::LoadEncryptedFromStream(TStream& stream, std::string_view key) {
    ReadDeciphered(stream, key, [this](TStream& s) { LoadFromStream(s); });
}

// ---------------------------------------------------------------- list records

void TQorPersistList::WriteData(TStream& stream) {
    TQorWriter writer(stream);
    writer.WriteListBegin();
    // Layout: list begin, the owns-objects flag, one record per item, list end.
    writer.WriteBoolean(OwnsObjects());
    for (int i = 0; i < Count(); ++i) {
        try {
            writer.WriteObject(*Items(i), "");
        } catch (const std::exception&) {
            // Any standard exception while writing an item is replaced by one whose message is
            // only that item's index, e.g. "3".
            throw Exception(Fmt("%0d", i));
        }
    }
    writer.WriteListEnd();
    writer.FlushBuffer();
}

void TQorPersistList::ReadData(TStream& stream) {
    // Items not owned are only dropped, never freed: they belong to someone else.
    Clear();
    TQorReader reader(stream, this);
    if (OnReaderError)
        reader.OnError = OnReaderError;
    else
        reader.OnError = [this](TQorReader* r, const std::string& msg, bool& handled) { ReaderError(r, msg, handled); };
    // The flag written by WriteData decides ownership unless AlwaysOwnsItems forces it.
    SetOwnsObjects(reader.ReadListHeader() || AlwaysOwnsItems());
    while (!reader.EndOfList("the item list")) Add(reader.ReadObject(std::nullopt));
    reader.ReadListEnd();
    // OnChange fires once, after the whole list has been read.
    Changed();
}

void TQorPersistList::DefineProperties(TFiler* filer) {
    filer->DefineBinaryProperty(
        "PL", [this](TStream& s) { ReadData(s); }, [this](TStream& s) { WriteData(s); }, true);
}

void TQorPersistList::Assign(const TPersistent* source) {
    const auto* src = dynamic_cast<const TQorPersistList*>(source);
    if (!src) throw EInvalidCast(kInvalidCast);
    TMemoryStream buffer;
    // The source is written out before this list is cleared, so assigning a list to itself reads
    // its items back as new objects.
    const_cast<TQorPersistList*>(src)->WriteToStream(buffer);
    buffer.SetPosition(0);
    Clear();
    ReadFromStream(buffer);
}

void RegisterPersistentClasses() {
    // Registration lets a record or an INI Type that names one of these classes be turned back
    // into that class.
    RegisterClass(TQorPersistent::StaticClass());
    RegisterClass(TQorPersistList::StaticClass());
    RegisterClass(TQORObjectList::StaticClass());
    RegisterClass(TStringList::StaticClass());
    RegisterPersistentAliases();
    RegisterINISpecialProps();
}

}  // namespace ortello
