/*
 * Implements the catalog's part entries and the process-wide state they read: the current currency
 * and part reference, the table of picture names, and the table of interned code sets. Entries
 * keep common data inline and put rarely set data in a rare block, created only when a non-default
 * value arrives. That block holds cross references, measure prices, working prices and document
 * lists. DAV entries point at a shared, interned code set and copy it into an own set only when a
 * field changes. Settling or copying folds an own or lent set back into the shared table.
 * TLOMEntry's class info exposes all of this as named properties, including two names for each
 * currency's prices.
 */
#include "catalog/CatalogEntries.h"

#include <algorithm>
#include <cstring>
#include <cmath>
#include <mutex>
#include <unordered_set>

#include "library/DataLocations.h"
#include "library/Indexer.h"

namespace ortello {

const TTypeInfo* TypeTPartRef() {
    static const TTypeInfo* t = MakeEnumType("TPartRef", {"prVelmar", "prCustomer", "prCustomer1"});
    return t;
}

const TTypeInfo* TypeTStrings() { return TStrings::StaticClass().TypeInfo(); }

namespace {
// Process-wide settings, read through CurrentCurrency and CurrentPartRef and changed only by their
// setters; no lock guards them.
TCurrencyType gCurrency = ctUSDollar;
TPartRef gPartRef = prVelmar;
}  // namespace

namespace {
// A value that a block must hold: anything but plus zero (minus zero prints as such).
bool NeedsStoring(double v) { return v != 0 || std::signbit(v); }
}  // namespace

TCurrencyType CurrentCurrency() { return gCurrency; }
void SetCurrentCurrency(TCurrencyType c) {
    // Out-of-range values are ignored and the current setting is kept; SetCurrentPartRef does the
    // same for part references.
    if (static_cast<int>(c) >= 0 && static_cast<int>(c) < kCurrencyCount) gCurrency = c;
}
TPartRef CurrentPartRef() { return gPartRef; }
void SetCurrentPartRef(TPartRef r) {
    if (r >= prVelmar && r <= prCustomer1) gPartRef = r;
}

// ---------------------------------------------------------------- TGraphicFiles

TGraphicFiles& TGraphicFiles::Instance() {
    static TGraphicFiles files;
    return files;
}

int TGraphicFiles::IndexOf(std::string_view name) const {
    // The stored hash is compared before the case-insensitive text, so most mismatches cost one
    // integer compare. Returns -1 when the name is absent.
    const uint32_t h = StringHashUpper(name);
    for (size_t i = 0; i < names_.size(); ++i)
        if (hashes_[i] == h && SameText(names_[i], name)) return static_cast<int>(i);
    return -1;
}

int TGraphicFiles::IndexOrAdd(std::string_view name) {
    // A catalog names the same picture for runs of parts.
    if (last_ < names_.size() && names_[last_] == name) return static_cast<int>(last_);
    const int i = IndexOf(name);
    if (i >= 0) {
        last_ = static_cast<size_t>(i);
        return i;
    }
    // New names are appended, so indexes already handed out stay valid until Clear.
    names_.emplace_back(name);
    hashes_.push_back(StringHashUpper(name));
    return static_cast<int>(names_.size()) - 1;
}

// Invalidates every index held by entries; GraphicFile then returns empty for indexes beyond the
// new Count.
void TGraphicFiles::Clear() {
    last_ = 0;
    names_.clear();
    hashes_.clear();
}

std::string ResolveGraphicFile(std::string_view storedName) {
    const std::string base = ImagesFolder() + std::string(storedName);
    // A name with a dot counts as complete and must exist as given. Otherwise each extension in
    // kPictureExtensions is tried in order and the first existing file wins. When nothing exists,
    // for example "pump" under every extension, the result is empty.
    if (storedName.find('.') != std::string_view::npos) return FileExists(base) ? base : std::string();
    for (const char* ext : kPictureExtensions) {
        const std::string candidate = base + ext;
        if (FileExists(candidate)) return candidate;
    }
    return {};
}

// ---------------------------------------------------------------- TCurrencyNode, TBaseNode

const TClassInfo& TCurrencyNode::StaticClass() {
    static const TClassInfo& info =
        *ClassBuilder<TCurrencyNode>("TCurrencyNode", &TQorPersistent::StaticClass()).Build();
    return info;
}

const TClassInfo& TBaseNode::StaticClass() {
    static const TClassInfo& info = *ClassBuilder<TBaseNode>("TBaseNode", &TCurrencyNode::StaticClass()).Build();
    return info;
}

void TBaseNode::ResetDiscount() {
    discount_ = 0;
    baseline_ = 0;
    assigned_ = false;
}

void TBaseNode::RestoreDiscount() {
    // assigned_ is cleared after SetDiscount, so the flag ends false whatever SetDiscount does to
    // it.
    SetDiscount(baseline_);
    assigned_ = false;
}

void TBaseNode::CopyNode(const TBaseNode& s) {
    discount_ = s.discount_;
    baseline_ = s.baseline_;
    assigned_ = s.assigned_;
}

void TBaseNode::Assign(const TPersistent* source) {
    // Sources that are not TBaseNode are ignored.
    if (auto* s = dynamic_cast<const TBaseNode*>(source)) CopyNode(*s);
}

// ---------------------------------------------------------------- TBasePartEntry

const TClassInfo& TBasePartEntry::StaticClass() {
    static const TClassInfo& info =
        *ClassBuilder<TBasePartEntry>("TBasePartEntry", &TBaseNode::StaticClass()).Build();
    return info;
}

TBasePartEntry::TBasePartEntry() = default;
TBasePartEntry::~TBasePartEntry() = default;

void TBasePartEntry::SetRootPartNumber(std::string_view v) {
    // The hash is stored beside the text; even an empty root part number creates the rare block.
    TEntryRare& r = Rare();
    r.RootPartNumber = TText(v);
    r.RootHash = StringHashUpper(v);
}

std::string TBasePartEntry::GetPartNumber() const {
    const TPartRef ref = CurrentPartRef();
    // A customer reference prefers its cross reference (1 for prCustomer, 2 otherwise) but falls
    // back to part number 0 when that is empty. For example, prCustomer1 with an empty second
    // cross reference returns the main part number.
    if (ref != prVelmar) {
        std::string cross = GetPartNo(ref == prCustomer ? 1 : 2);
        if (!cross.empty()) return cross;
    }
    return GetPartNo(0);
}

namespace {
TCopyTextSource gCopyTextSource = nullptr;
}

void SetCopyTextSource(TCopyTextSource source) { gCopyTextSource = source; }

// Without an installed source the copy text is empty.
std::string TBasePartEntry::GetCopyText() const { return gCopyTextSource ? gCopyTextSource(*this) : std::string(); }

// Created on demand even from const getters, so rare_ has to be mutable.
TEntryRare& TBasePartEntry::Rare() const {
    if (!rare_) rare_ = std::make_unique<TEntryRare>();
    return *rare_;
}

TPriceBlock& TBasePartEntry::MutableWorking() {
    TEntryRare& r = Rare();
    // The working block is created on the first write and seeded from the list prices and list
    // measures. From then on, working values can differ from list values.
    if (!r.Working) {
        r.Working = std::make_unique<TPriceBlock>();
        for (int i = 0; i < kCurrencyCount; ++i) {
            r.Working->Price[i] = listPrice_[i];
            r.Working->Measure[i] = ListMeasure(i);
        }
    }
    return *r.Working;
}

double TBasePartEntry::GetPrice() const {
    const double w = GetIndexedPrice(PriceCurrency());
    // Applies the fractional discount to the working price: 100 with discount 0.25 gives 75.
    return w - w * Discount();
}

void TBasePartEntry::SetPrice(double v) {
    const int c = PriceCurrency();
    // An unchanged value is not written, so setting the current price never allocates the working
    // block.
    if (WorkingPrice(c) != v) MutableWorking().Price[c] = v;
}

double TBasePartEntry::GetIndexedPrice(int i) const {
    // Out-of-range currencies read as 0.
    return i >= 0 && i < kCurrencyCount ? WorkingPrice(i) : 0.0;
}

void TBasePartEntry::SetIndexedPrice(int i, double v) {
    if (i < 0 || i >= kCurrencyCount) return;
    listPrice_[i] = v;
    // Keeps the working copy in step with the list price when a working block exists.
    if (rare_ && rare_->Working) rare_->Working->Price[i] = v;
}

double TBasePartEntry::GetMeasurePrice(int i) const {
    return i >= 0 && i < kCurrencyCount ? WorkingMeasure(i) : 0.0;
}

void TBasePartEntry::SetMeasurePrice(int i, double v) {
    if (i < 0 || i >= kCurrencyCount) return;
    // A zero (not minus zero) needs no block while there is none.
    if (!NeedsStoring(v) && !(rare_ && rare_->ListMeasure)) return;  // the working block is absent or equal too
    TEntryRare& r = Rare();
    // make_unique value-initialises the array, so the other currencies start at plus zero.
    if (!r.ListMeasure) r.ListMeasure = std::make_unique<double[]>(kCurrencyCount);
    r.ListMeasure[i] = v;
    if (r.Working) r.Working->Measure[i] = v;
}

double TBasePartEntry::ListIndexedPrice(int i) const {
    return i >= 0 && i < kCurrencyCount ? listPrice_[i] : 0.0;
}

double TBasePartEntry::ListMeasurePrice(int i) const {
    return i >= 0 && i < kCurrencyCount ? ListMeasure(i) : 0.0;
}

std::string TBasePartEntry::FormattedPrice() const { return CurrencyAmountText(PriceCurrency(), GetPrice()); }

namespace {
// The innermost placing active on this thread; placings nest like a stack through outer_.
thread_local const TEntryTextPlacing* tPlacing = nullptr;
}  // namespace

// Construction pushes and destruction pops, so placings must end in reverse order of creation on
// the same thread.
TEntryTextPlacing::TEntryTextPlacing(TTextPlace& place) : place_(&place), outer_(tPlacing) { tPlacing = this; }
TEntryTextPlacing::~TEntryTextPlacing() { tPlacing = outer_; }
void TEntryTextPlacing::PointAt(const TBasePartEntry* entry) { entry_ = entry; }

TText TBasePartEntry::OwnText(std::string_view v) const {
    const TEntryTextPlacing* p = tPlacing;
    // Only while the innermost placing points at this entry is non-empty text stored in that
    // placing's arena, with alignment 4. Otherwise the text is an ordinary TText.
    if (p && p->entry_ == this && !v.empty())
        return TText::Fixed(p->place_->Allocate(TText::FixedSize(v.size()), 4), v);
    return TText(v);
}

void TBasePartEntry::Clear() {
    TBaseNode::Clear();
    std::fill(std::begin(listPrice_), std::end(listPrice_), 0.0);
    defaultPartNo_.clear();
    // The rare block itself is kept and its fields emptied, so an entry cleared again and again
    // keeps the allocation. Document lists are left to derived classes.
    if (rare_) {
        rare_->RootPartNumber.clear();
        rare_->RootHash = 0;
        rare_->SmartPartNo.clear();
        rare_->CrossRef[0].clear();
        rare_->CrossRef[1].clear();
        rare_->ListMeasure.reset();
        rare_->Working.reset();
        rare_->VavuzeListPrice = 0;
    }
}

void TBasePartEntry::ResetDiscount() {
    TBaseNode::ResetDiscount();
    RestoreListPrices();
}

void TBasePartEntry::CopyPartEntry(const TBasePartEntry& s) {
    // CopyNode runs even for self-assignment; the early return only stops the rest from copying
    // onto itself.
    CopyNode(s);
    if (&s == this) return;
    partNoHash_ = s.partNoHash_;
    desc_ = s.desc_;
    std::copy(std::begin(s.listPrice_), std::end(s.listPrice_), std::begin(listPrice_));
    // A loader's template keeps its block once a part had measure prices; the
    // parts after it mostly have none.
    const TEntryRare* sr = s.rare_.get();
    // A measure array counts only if some value is not plus zero, so an all-zero array is dropped
    // on copy.
    const bool measured = sr && sr->ListMeasure &&
                          std::any_of(sr->ListMeasure.get(), sr->ListMeasure.get() + kCurrencyCount,
                                      NeedsStoring);
    // Nothing to copy into an entry without the block: all of it is at its default.
    if ((sr && (measured || sr->Working || !sr->RootPartNumber.empty() || sr->RootHash != 0)) || rare_) {
        TEntryRare& r = Rare();
        if (measured) {
            if (!r.ListMeasure) r.ListMeasure = std::make_unique<double[]>(kCurrencyCount);
            std::copy(sr->ListMeasure.get(), sr->ListMeasure.get() + kCurrencyCount, r.ListMeasure.get());
        } else {
            r.ListMeasure.reset();
        }
        // The working block is deep-copied or removed, so the two entries never share it.
        r.Working = sr && sr->Working ? std::make_unique<TPriceBlock>(*sr->Working) : nullptr;
        r.RootPartNumber = sr ? sr->RootPartNumber : TText();
        r.RootHash = sr ? sr->RootHash : 0;
    }
    defaultPartNo_ = s.defaultPartNo_;
}

void TBasePartEntry::Assign(const TPersistent* source) {
    // Any other TBaseNode source is copied at node level only.
    if (auto* s = dynamic_cast<const TBasePartEntry*>(source))
        CopyPartEntry(*s);
    else
        TBaseNode::Assign(source);
}

// ---------------------------------------------------------------- TBaseDAVEntry

const TClassInfo& TBaseDAVEntry::StaticClass() {
    static const TClassInfo& info =
        *ClassBuilder<TBaseDAVEntry>("TBaseDAVEntry", &TBasePartEntry::StaticClass()).Build();
    return info;
}

// ---------------------------------------------------------------- TEntryCodes

namespace {
// Folds every byte of every field into the hash by xor and multiply. The extra step after each
// field keeps field boundaries significant.
struct CodesHash {
    size_t operator()(const TEntryCodes* c) const noexcept {
        uint64_t h = 1469598103934665603ull;
        for (const TText& t : c->Text) {
            for (char ch : t.view()) h = (h ^ static_cast<unsigned char>(ch)) * 1099511628211ull;
            h = (h ^ 0xFF) * 1099511628211ull;  // field separator: ("ab","") differs from ("a","b")
        }
        return static_cast<size_t>(h);
    }
};
// Compares by text value field by field, matching what CodesHash covers, so equal contents map to
// one stored set.
struct CodesEqual {
    bool operator()(const TEntryCodes* a, const TEntryCodes* b) const noexcept {
        for (size_t i = 0; i < a->Text.size(); ++i)
            if (!(a->Text[i] == b->Text[i])) return false;
        return true;
    }
};
// Reachable for the life of the process, so leak checkers count the sets as held.
struct CodesTable {
    // Guards sets; Intern takes it on every lookup that misses the thread's recent cache.
    std::mutex mutex;
    std::unordered_set<const TEntryCodes*, CodesHash, CodesEqual> sets;
    const TEntryCodes* empty = nullptr;
};
CodesTable& Codes() {
    // Allocated with new and never deleted, so shared sets stay valid through static destruction.
    // The empty set goes in first, so interning an all-empty set returns that same pointer.
    static auto* table = [] {
        auto* t = new CodesTable;
        t->empty = new TEntryCodes();
        t->sets.insert(t->empty);
        return t;
    }();
    return *table;
}
}  // namespace

const TEntryCodes* TEntryCodes::Empty() {
    // Cached in a static: every caller gets the pointer Codes() created.
    static const TEntryCodes* empty = Codes().empty;
    return empty;
}

// Returns the one shared set with equal texts, allocating it on first sight; shared sets are never
// freed. A per-thread cache of 256 slots is checked first, without the lock. Its index is the top
// 8 bits of a hash of the texts' identities. A hit is still confirmed by content, so a collision
// only costs a locked lookup.
const TEntryCodes* TEntryCodes::Intern(const TEntryCodes& codes) {
    // The sets met lately, by the identity of their texts: a loader's template
    // carries the same shared texts line after line.
    thread_local std::array<const TEntryCodes*, 256> recent{};
    uint64_t h = 0;
    for (const TText& t : codes.Text)
        h = (h ^ reinterpret_cast<uintptr_t>(t.Identity())) * 0x9E3779B97F4A7C15ull;
    const TEntryCodes*& slot = recent[h >> 56];
    if (slot && CodesEqual()(slot, &codes)) return slot;
    CodesTable& table = Codes();
    std::lock_guard lock(table.mutex);
    auto it = table.sets.find(&codes);
    if (it == table.sets.end()) {
        auto* shared = new TEntryCodes(codes);
        // A copied Settled pointer would refer to the source's settled set; the shared set starts
        // without one.
        shared->Settled = nullptr;
        it = table.sets.insert(shared).first;
    }
    slot = *it;
    return slot;
}

// ---------------------------------------------------------------- TBaseDAVEntry

TBaseDAVEntry::TBaseDAVEntry() = default;
// An own set is freed here unless it was lent.
TBaseDAVEntry::~TBaseDAVEntry() { ReleaseCodes(); }

// Copy-on-write: the current shared or empty set is copied and the copy becomes owned. Settled is
// cleared because no interned equal of the copy is known yet.
TEntryCodes& TBaseDAVEntry::MakeOwnCodes() {
    codes_ = new TEntryCodes(*codes_);
    const_cast<TEntryCodes*>(codes_)->Settled = nullptr;
    ownsCodes_ = true;
    return const_cast<TEntryCodes&>(*codes_);
}

void TBaseDAVEntry::ReleaseCodes() {
    // A lent set belongs to whoever lent it and is never deleted here. After release the entry
    // points at the shared empty set with no unset fields.
    if (ownsCodes_ && !lentCodes_) delete codes_;
    codes_ = TEntryCodes::Empty();
    ownsCodes_ = lentCodes_ = false;
    codesUnset_ = 0;
}

const TText& TBaseDAVEntry::EmptyText() {
    static const TText empty;
    return empty;
}

namespace {
// The texts of shared sets are mostly the very text given again; the others are
// short codes, compared here rather than through a call.
inline bool SameBytes(std::string_view a, std::string_view b) {
    const size_t n = a.size();
    if (n != b.size()) return false;
    // The same pointer and size mean the same bytes, which is the common case for shared texts.
    if (a.data() == b.data()) return true;
    if (n > 16) return std::memcmp(a.data(), b.data(), n) == 0;
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return false;
    return true;
}
}  // namespace

// Writes field f only when its text differs, and calls make only then, so an unchanged value
// neither interns nor copies the set. A bit set in codesUnset_ marks a field of an own set that
// still holds stale text from before Clear or SeedCodes. The first store to that field clears the
// bit and keeps the old text if it matches.
template <class Make>
void TBaseDAVEntry::StoreCode(size_t f, std::string_view v, Make&& make) {
    const auto bit = static_cast<uint16_t>(1u << f);
    if (codesUnset_ & bit) {
        // A cleared field of an own set: its old text mostly is the new one.
        TEntryCodes& own = OwnCodes();
        if (!SameBytes(own.Text[f].view(), v)) {
            own.Text[f] = make();
            own.Settled = nullptr;
        }
        codesUnset_ &= static_cast<uint16_t>(~bit);
        return;
    }
    if (SameBytes(codes_->Text[f].view(), v)) return;
    TEntryCodes& own = OwnCodes();
    own.Text[f] = make();
    own.Settled = nullptr;
}

void TBaseDAVEntry::SetCode(TEntryCodes::Field f, std::string_view v) {
    // Interns the text, so equal codes across entries share storage.
    StoreCode(f, v, [v] { return TText::Intern(v); });
}

// Builds the list from the field's comma text on first request and keeps it. Later reads and edits
// go to that list, not to the field text, until settling or copying drops it.
TStringList* TBaseDAVEntry::Documents(TDocList which) const {
    const auto w = static_cast<size_t>(which);
    TEntryRare& r = Rare();
    if (!r.Docs) r.Docs = std::make_unique<TDocLists>();
    auto& slot = (*r.Docs)[w];
    if (!slot) {
        slot = std::make_unique<TStringList>();
        const TText& text = CodeText(TEntryCodes::Docs0 + w);
        if (!text.empty()) slot->SetCommaText(text.view());
    }
    return slot.get();
}

bool TBaseDAVEntry::HasDocuments(TDocList which) const {
    const auto w = static_cast<size_t>(which);
    // A materialised list answers by its count, since it may have been edited; otherwise the field
    // text decides.
    if (const TEntryRare* r = RareOrNull(); r && r->Docs && (*r->Docs)[w]) return (*r->Docs)[w]->Count() > 0;
    return !CodeText(TEntryCodes::Docs0 + w).empty();
}

void TBaseDAVEntry::SetDocumentsText(TDocList which, TText commaText) {
    const auto w = static_cast<size_t>(which);
    // Drops any materialised list for this slot, so Documents rebuilds from the new text.
    if (const TEntryRare* r = RareOrNull(); r && r->Docs) (*Rare().Docs)[w].reset();
    const std::string_view v = commaText.view();
    // v is compared before make moves commaText, and the moved text is used only when the field
    // actually changes.
    StoreCode(TEntryCodes::Docs0 + w, v, [&commaText] { return std::move(commaText); });
}

std::string TBaseDAVEntry::GetPartNo(int i) const {
    // Index 0 is the main part number, 1 and 2 the cross references; any other index gives empty.
    if (i == 0) return partNo_.str();
    return i > 0 && i < 3 ? std::string(CrossRef(i - 1)) : std::string();
}

void TBaseDAVEntry::SetPartNo(int i, std::string_view v) {
    if (i < 0 || i > 2) return;
    if (i == 0) {
        // Goes through OwnText so the number can land in an active placing's arena; its hash is
        // kept alongside.
        partNo_ = OwnText(v);
        SetPartNoHash(StringHashUpper(v));
    } else if (!v.empty() || RareOrNull()) {
        Rare().CrossRef[i - 1] = TText(v);
    }
}

void TBaseDAVEntry::SetVavuzeListPrice(double v) {
    // Plus zero with no rare block is dropped, since it is the default.
    if (!NeedsStoring(v) && !RareOrNull()) return;
    Rare().VavuzeListPrice = v;
}

void TBaseDAVEntry::SetSmartPartNo(std::string_view v) {
    // An empty smart part number with no rare block is dropped.
    if (v.empty() && !RareOrNull()) return;
    Rare().SmartPartNo = TText(v);
}

std::string TBaseDAVEntry::GetPartNumber() const { return TBasePartEntry::GetPartNumber(); }

// Sets the graphic index to -1, meaning no picture. All FieldCount unset bits are set on an own
// set, so every field reads as unset until stored again.
void TBaseDAVEntry::Clear() {
    TBasePartEntry::Clear();
    SetParent(nullptr);
    addtlCost_ = 0;
    graphicIndex_ = -1;
    // Lists handed out by Documents stay, emptied.
    if (const TEntryRare* r = RareOrNull(); r && r->Docs)
        for (auto& list : *Rare().Docs)
            if (list) list->Clear();
    // An own set is emptied in place: a loader's template is cleared for every line.
    if (ownsCodes_)
        codesUnset_ = static_cast<uint16_t>((1u << TEntryCodes::FieldCount) - 1);
    else
        codes_ = TEntryCodes::Empty();
    partNo_.clear();
    SetPartNoHash(0);
    SetDesc({});
}

void TBaseDAVEntry::CopyDAVEntry(const TBaseDAVEntry& s) {
    CopyPartEntry(s);
    // The rest of the copy is skipped for self-assignment; CopyPartEntry has already run.
    if (&s == this) return;
    graphicIndex_ = s.graphicIndex_;
    partNo_ = s.partNo_;
    addtlCost_ = s.addtlCost_;
    const TEntryRare* sr = s.RareOrNull();
    const bool anyRare = sr && (!sr->CrossRef[0].empty() || !sr->CrossRef[1].empty() || !sr->SmartPartNo.empty() ||
                                NeedsStoring(sr->VavuzeListPrice));
    // The rare block is created only when the source has a non-default rare field or this entry
    // already has a block.
    if (anyRare || RareOrNull()) {
        TEntryRare& r = Rare();
        r.CrossRef[0] = sr ? sr->CrossRef[0] : TText();
        r.CrossRef[1] = sr ? sr->CrossRef[1] : TText();
        r.VavuzeListPrice = sr ? sr->VavuzeListPrice : 0.0;
        r.SmartPartNo = sr ? sr->SmartPartNo : TText();
    }
    // The source's codes are reduced to a shared interned set before this entry's set is released.
    // The copy therefore never points at the source's own or lent set. Lists are then dropped so
    // Documents rebuilds from the shared set.
    const TEntryCodes* shared = s.SettledCodes();
    ReleaseCodes();
    codes_ = shared;
    if (RareOrNull()) Rare().Docs.reset();
}

const TEntryCodes* TBaseDAVEntry::SettledCodes() const {
    const TEntryRare* r = RareOrNull();
    const bool lists = r && r->Docs;
    // Without lists or unset fields, an own set is interned and a shared one returned as it is.
    if (!lists && !codesUnset_) return ownsCodes_ ? TEntryCodes::Intern(*codes_) : codes_;
    // Lists somebody asked for (and may have edited) count by content.
    TEntryCodes settled;
    // Otherwise a temporary set is built from the current field texts. Each materialised list
    // overrides its field, an empty list giving empty text, and the result is interned.
    for (size_t f = 0; f < settled.Text.size(); ++f) settled.Text[f] = CodeText(f);
    if (lists)
        for (size_t i = 0; i < r->Docs->size(); ++i)
            if (const auto& list = (*r->Docs)[i])
                settled.Text[TEntryCodes::Docs0 + i] = list->Count() > 0 ? TText(list->CommaText()) : TText();
    return TEntryCodes::Intern(settled);
}

// The entry writes into an external set it does not delete, and every field starts unset.
// SettleCodes later swaps the lent set for a shared one.
void TBaseDAVEntry::SeedCodes(TEntryCodes& lent) {
    ReleaseCodes();
    codes_ = &lent;
    ownsCodes_ = lentCodes_ = true;
    codesUnset_ = static_cast<uint16_t>((1u << TEntryCodes::FieldCount) - 1);
}

void TBaseDAVEntry::SettleCodes() {
    const TEntryRare* r = RareOrNull();
    // With a lent set and no lists, unset fields are emptied in the lent set itself. Its cached
    // Settled set is reused when no field changed since it was last interned.
    if (lentCodes_ && !(r && r->Docs)) {
        // What the lent set holds is this line's: its unset fields go empty, and
        // the set is mostly one met before.
        auto& lent = const_cast<TEntryCodes&>(*codes_);
        for (size_t f = 0; f < TEntryCodes::FieldCount; ++f)
            if (((codesUnset_ >> f) & 1) && !lent.Text[f].empty()) {
                lent.Text[f].clear();
                lent.Settled = nullptr;
            }
        codesUnset_ = 0;
        if (!lent.Settled) lent.Settled = TEntryCodes::Intern(lent);
        const TEntryCodes* shared = lent.Settled;
        ReleaseCodes();
        codes_ = shared;
        return;
    }
    // A shared set with no unset fields and no lists is already settled. Anything else goes
    // through SettledCodes, and its lists are then dropped.
    if (!ownsCodes_ && !codesUnset_ && !(r && r->Docs)) return;
    const TEntryCodes* shared = SettledCodes();
    ReleaseCodes();
    codes_ = shared;
    if (RareOrNull()) Rare().Docs.reset();
}

void TBaseDAVEntry::Assign(const TPersistent* source) {
    if (auto* s = dynamic_cast<const TBaseDAVEntry*>(source))
        CopyDAVEntry(*s);
    else
        TBasePartEntry::Assign(source);
}

// ---------------------------------------------------------------- TLOMEntry

std::string TLOMEntry::ListPriceText() const { return PlainCurrencyText(GetPrice()); }

std::string TLOMEntry::GraphicFile() const {
    // Out-of-range indexes, including -1, give empty text; a valid one is resolved to an existing
    // file path, or empty if none exists.
    if (GraphicIndex() < 0 || GraphicIndex() >= TGraphicFiles::Instance().Count()) return {};
    return ResolveGraphicFile(TGraphicFiles::Instance().Name(GraphicIndex()));
}

void TLOMEntry::SetGraphicFile(std::string_view name) {
    // An empty name clears the picture to -1; any other name is added to the process-wide table or
    // found there.
    SetGraphicIndex(name.empty() ? -1 : TGraphicFiles::Instance().IndexOrAdd(name));
}

// An empty category is stored as "Miscellaneous".
void TLOMEntry::SetProdCat(std::string_view v) { TBaseDAVEntry::SetProdCat(v.empty() ? "Miscellaneous" : v); }

void TLOMEntry::Assign(const TPersistent* source) { TBaseDAVEntry::Assign(source); }

namespace {
using E = TLOMEntry;

// Builds a double property bound to one currency index that reads and writes either the working
// price or the measure price.
TPropInfo IndexedPrice(const char* name, int currency, bool measure) {
    TPropInfo p;
    p.Name = name;
    p.PropType = TypeDouble();
    if (measure) {
        p.GetFloat = [currency](const TObject& o) { return static_cast<const E&>(o).GetMeasurePrice(currency); };
        p.SetFloat = [currency](TObject& o, double v) { static_cast<E&>(o).SetMeasurePrice(currency, v); };
    } else {
        p.GetFloat = [currency](const TObject& o) { return static_cast<const E&>(o).GetIndexedPrice(currency); };
        p.SetFloat = [currency](TObject& o, double v) { static_cast<E&>(o).SetIndexedPrice(currency, v); };
    }
    return p;
}

TPropInfo DocumentList(const char* name, TBaseDAVEntry::TDocList which) {
    TPropInfo p;
    p.Name = name;
    p.PropType = TypeTStrings();
    p.GetObj = [which](const TObject& o) -> TObject* { return static_cast<const E&>(o).Documents(which); };
    // Setting the property assigns into the entry's materialised list rather than replacing it.
    p.SetObj = [which](TObject& o, TObject* v) {
        static_cast<E&>(o).Documents(which)->Assign(dynamic_cast<TPersistent*>(v));
    };
    p.StoredConst = false;
    return p;
}

// Write target for display-only text properties: writes are accepted and discarded.
void Ignore(E&, std::string_view) {}
}  // namespace

const TClassInfo& TLOMEntry::StaticClass() {
    static const TClassInfo* info = [] {
        ClassBuilder<E> b("TLOMEntry", &TBaseDAVEntry::StaticClass());
        b.Prop("Discount", TypeDouble(), &E::Discount, &E::SetDiscountValue)
            .Prop("SortIndex", TypeInteger(), &E::SortIndex, &E::SetSortIndex);
        TPropInfo listPrice;
        listPrice.Name = "ListPrice";
        listPrice.PropType = TypeString();
        listPrice.GetStr = [](const TObject& o) { return static_cast<const E&>(o).ListPriceText(); };
        listPrice.SetStr = [](TObject& o, std::string_view v) { Ignore(static_cast<E&>(o), v); };
        listPrice.StoredConst = false;
        b.Custom(listPrice);
        // Copies listPrice, so Description and later PartNumber inherit its discarding setter and
        // its storage flag.
        TPropInfo description = listPrice;
        description.Name = "Description";
        description.GetStr = [](const TObject& o) { return static_cast<const E&>(o).DescriptionText(); };
        b.Custom(description);
        b.Prop("BegFreq", TypeString(), &E::BegFreq, &E::SetBegFreq).Stored(false)
            .Prop("EndingFreq", TypeString(), &E::EndingFreq, &E::SetEndingFreq).Stored(false)
            .Prop("DefaultPartNo", TypeString(), &E::DefaultPartNo, &E::SetDefaultPartNo)
            .Prop("GraphicFile", TypeString(), &E::GraphicFile, &E::SetGraphicFile).Stored(false)
            .Prop("Price", TypeDouble(), &E::Price, &E::SetPrice).Stored(false)
            .Prop("Desc", TypeString(), &E::Desc, &E::SetDesc)
            .Prop("DiscGrps", TypeString(), &E::DiscGrps, &E::SetDiscGrps)
            .Prop("DiscCats", TypeString(), &E::DiscCats, &E::SetDiscCats)
            .Prop("ProdCat", TypeString(), &E::ProdCatText, &E::SetProdCat)
            .Prop("Avail_Code", TypeString(), &E::Avail_Code, &E::SetAvail_Code);
        TPropInfo partNumber = listPrice;
        partNumber.Name = "PartNumber";
        partNumber.GetStr = [](const TObject& o) { return static_cast<const E&>(o).PartNumberText(); };
        b.Custom(partNumber);
        b.Prop("PartNo", TypeString(), &E::PartNo, &E::SetPartNoText)
            .Prop("XRef", TypeString(), &E::XRef, &E::SetXRef)
            .Prop("VavuzeListPrice", TypeDouble(), &E::VavuzeListPrice, &E::SetVavuzeListPrice).Stored(false)
            .Prop("SecondXRef", TypeString(), &E::SecondXRef, &E::SetSecondXRef).Stored(false)
            .Prop("Specmaster", TypeString(), &E::Specmaster, &E::SetSpecmaster).Stored(false);
        b.Custom(DocumentList("Install_Inst", TBaseDAVEntry::dlInstallInst))
            .Custom(DocumentList("App_Briefs", TBaseDAVEntry::dlAppBriefs))
            .Custom(DocumentList("Instr_Bulletins", TBaseDAVEntry::dlInstrBulletins))
            .Custom(DocumentList("Ref_Info", TBaseDAVEntry::dlRefInfo));
        b.Prop("USPrice", TypeDouble(), &E::USPrice, &E::SetUSPrice)
            .Prop("SmartPartNo", TypeString(), &E::SmartPartNo, &E::SetSmartPartNo)
            .Prop("AddtlCost", TypeDouble(), &E::AddtlCost, &E::SetAddtlCost);
        static const char* const prices[] = {"Cancel", "DK", "Eureka", "Yes", "Graphic", "Bro_ham", "Change"};
        static const char* const measures[] = {"Cancel_ME", "DK_ME", "Eureka_ME", "Yes_ME",
                                               "Graphic_ME", "Bro_ham_ME", "Change_ME"};
        static const char* const measures2[] = {"Can_price_meas", "Dm_price_meas",   "Euro_price_meas", "Yen_price_meas",
                                                "GBP_price_meas", "Brzl_price_meas", "Chna_price_meas"};
        static const char* const prices2[] = {"Can_price", "Dm_price",   "Euro_price", "Yen_price",
                                              "GBP_price", "Brzl_price", "Chna_price"};
        // Currencies 1 to 7 each get two price names and two measure names, so either spelling
        // reads and writes the same value.
        for (int i = 0; i < 7; ++i) b.Custom(IndexedPrice(prices[i], i + 1, false));
        for (int i = 0; i < 7; ++i) b.Custom(IndexedPrice(measures[i], i + 1, true));
        for (int i = 0; i < 7; ++i) b.Custom(IndexedPrice(measures2[i], i + 1, true));
        for (int i = 0; i < 7; ++i) b.Custom(IndexedPrice(prices2[i], i + 1, false));
        return b.Build();
    }();
    return *info;
}

void RegisterCatalogEntryClasses() {
    // Registers the entry classes from base to derived.
    RegisterClass(TCurrencyNode::StaticClass());
    RegisterClass(TBaseNode::StaticClass());
    RegisterClass(TBasePartEntry::StaticClass());
    RegisterClass(TBaseDAVEntry::StaticClass());
    RegisterClass(TLOMEntry::StaticClass());
}

}  // namespace ortello
