/*
 * Manages discount schedules and applies them to the catalog tree. A TCustomDiscount is a
 * persistable list of items, each pairing a path with a discount, plus a name, a default schedule,
 * an expiration date and a currency. TCustomDiscounts rebuilds itself from the *.otdf files in its
 * folder and links each schedule back to itself. ApplyToCatalog matches each item first against
 * node paths, then matches the items left over against part numbers. It reports progress through
 * the collection's node data. Short aliases for three item and list classes are registered and can
 * be removed as a group.
 */
#include "catalog/Discounts.h"

#include <vector>

#include "catalog/CatalogDatabase.h"
#include "catalog/CatalogTree.h"
#include "library/DataLocations.h"
#include "library/FindFile.h"
#include "library/Indexer.h"
#include "library/ObjectStream.h"

namespace ortello {

// ---------------------------------------------------------------- items

const TClassInfo& TBaseDiscountItem::StaticClass() {
    using C = TBaseDiscountItem;
    static const TClassInfo& info = *ClassBuilder<C>("TBaseDiscountItem", &TQorPersistent::StaticClass())
                                         .Prop("Path", TypeString(), &C::Path, &C::SetPath)
                                         .Prop("Discount", TypeDouble(), &C::Discount, &C::SetDiscount)
                                         .Build();
    return info;
}

// Copies only the path and the discount. A source of any other type leaves this item unchanged.
void TBaseDiscountItem::Assign(const TPersistent* source) {
    const auto* src = dynamic_cast<const TBaseDiscountItem*>(source);
    if (!src) return;
    path_ = src->path_;
    discount_ = src->discount_;
}

const TClassInfo& TPartDiscountItem::StaticClass() {
    static const TClassInfo& info =
        *ClassBuilder<TPartDiscountItem>("TPartDiscountItem", &TBaseDiscountItem::StaticClass()).Build();
    return info;
}

const TClassInfo& TNodeDiscountItem::StaticClass() {
    static const TClassInfo& info =
        *ClassBuilder<TNodeDiscountItem>("TNodeDiscountItem", &TBaseDiscountItem::StaticClass()).Build();
    return info;
}

// ---------------------------------------------------------------- TCustomDiscount

const TClassInfo& TCustomDiscount::StaticClass() {
    using C = TCustomDiscount;
    static const TClassInfo& info =
        *ClassBuilder<C>("TCustomDiscount", &TQorPersistList::StaticClass())
             .Prop("Name", TypeString(), &C::Name, &C::SetName)
             .Prop("DefaultSchedule", TypeString(), &C::DefaultSchedule, &C::SetDefaultSchedule)
             .Prop("ExpirationDate", TypeTDateTime(), &C::ExpirationDate, &C::SetExpirationDate)
             .Prop("CurrencyType", TypeTCurrencyType(), &C::CurrencyType, &C::SetCurrencyType)
             .Build();
    return info;
}

TCustomDiscount::TCustomDiscount() : TCustomDiscount(true) {}

// The expiration date defaults to the moment the schedule is created.
TCustomDiscount::TCustomDiscount(bool ownsObjects) : TQorPersistList(ownsObjects), expirationDate_(Now()) {}

// IndexOfDisplayName compares against exactly this combined text.
std::string TCustomDiscount::DisplayName() const { return name_ + " - " + CurrencyText(currencyType_).ShortName; }

// A linear, case-insensitive search that returns the first match or -1.
int TCustomDiscount::IndexOfPath(std::string_view text) const {
    for (int i = 0; i < Count(); ++i)
        if (SameText(Item(i)->Path(), text)) return i;
    return -1;
}

// The item is made by the list's CreateItem for itemClass and then cast. itemClass must therefore
// describe a TBaseDiscountItem or one of its subclasses.
TBaseDiscountItem* TCustomDiscount::AddItem(const TClassInfo& itemClass, std::string_view path, double discount) {
    std::unique_ptr<TQorPersistent> p = CreateItem({}, itemClass);
    auto* item = static_cast<TBaseDiscountItem*>(p.get());
    item->SetPath(path);
    item->SetDiscount(discount);
    Add(std::move(p));
    return item;
}

// Writes a fixed eight-byte signature for schedule files.
void TCustomDiscount::GetSignature(TSignature& signature) const {
    signature = {'O', 'T', 'D', 'U', 0xAA, 'D', 'T', 'O'};
}

// The file name is recorded only after the base load succeeds. A failed load keeps the previous
// name.
void TCustomDiscount::LoadFromFile(const std::string& fileName, std::string_view key) {
    TQorPersistList::LoadFromFile(fileName, key);
    fileName_ = fileName;
}

void TCustomDiscount::SaveToFile(const std::string& fileName, std::string_view key) {
    TQorPersistList::SaveToFile(fileName, key);
    fileName_ = fileName;
}

// Expiration date and currency are not reset here.
void TCustomDiscount::Clear() {
    TQorPersistList::Clear();
    fileName_.clear();
    name_.clear();
    defaultSchedule_.clear();
}

void TCustomDiscount::ReadData(TStream& stream) {
    // The name, default schedule and file name are moved out before the base read and put back
    // afterwards, on success and on error alike. Reading a stream therefore never changes these
    // three fields.
    std::string name = std::move(name_), defaultSchedule = std::move(defaultSchedule_), file = std::move(fileName_);
    auto done = [&] {
        name_ = std::move(name);
        defaultSchedule_ = std::move(defaultSchedule);
        fileName_ = std::move(file);
    };
    try {
        TQorPersistList::ReadData(stream);
    } catch (...) {
        done();
        throw;
    }
    done();
}

void TCustomDiscount::ReportStart() const {
    // Progress is reported only when the schedule belongs to a collection that has node data.
    // Otherwise these calls do nothing.
    if (collection_ && collection_->NodeData()) collection_->NodeData()->DoDiscountChangeStart();
}

void TCustomDiscount::ReportStatus(int percent) const {
    if (collection_ && collection_->NodeData()) collection_->NodeData()->DoDiscountChangeStatus(percent);
}

void TCustomDiscount::ReportEnd() const {
    if (collection_ && collection_->NodeData()) collection_->NodeData()->DoDiscountChangeEnd();
}

namespace {
// Node positions by path hash, in flat-list order, so that each item costs a probe
// and the first node FindNodeByPath would find is the first of its bucket.
class TNodePathLookup {
public:
    explicit TNodePathLookup(const TLOMContainer& c) : c_(c) {
        byHash_.reserve(static_cast<size_t>(c.Count()));
        // Nodes are appended in container order, so within a bucket the earliest node comes first,
        // just as FindNodeByPath would find it.
        for (int i = 0; i < c.Count(); ++i) byHash_[c.Node(i)->PathHash()].push_back(i);
    }
    TLOMBaseNode* Find(std::string_view path) const {
        const auto it = byHash_.find(StringHash(path));
        if (it == byHash_.end()) return nullptr;
        // Nodes that share a hash are confirmed by a case-insensitive comparison of the full path.
        for (int i : it->second)
            if (SameText(c_.Node(i)->Path(), path)) return c_.Node(i);
        return nullptr;
    }

private:
    const TLOMContainer& c_;
    std::unordered_map<uint32_t, std::vector<int>> byHash_;
};
}  // namespace

void TCustomDiscount::ApplyToCatalog(TLOMContainer& container) {
    const int n = Count();
    // Resetting the flags makes the second pass see only the node matches from this run.
    for (int i = 0; i < n; ++i) Item(i)->SetApplied(false);
    ReportStart();
    try {
        // Each item counts one step in each of the two passes.
        const int64_t total = int64_t{2} * n;
        int64_t k = 0;
        auto step = [&] {
            ++k;
            // Reports at steps 127, 255, 383 and so on. For example, with n = 1000 the total is
            // 2000, and step 127 reports 6%. A result of 0% is not reported.
            if (k % 128 == 127) {
                const int percent = static_cast<int>(k * 100 / total);
                if (percent > 0) ReportStatus(percent);
            }
        };
        // With no items, the path lookup is never built.
        if (n > 0) {
            const TNodePathLookup nodes(container);
            for (int i = 0; i < n; ++i) {
                TBaseDiscountItem* item = Item(i);
                if (TLOMBaseNode* node = nodes.Find(item->Path())) {
                    item->SetApplied(true);
                    // A node's SetDiscount also passes the value down to its parts and child
                    // nodes.
                    node->SetDiscount(item->Discount());
                    node->SetDiscountAssigned(true);
                }
                step();
            }
            for (int i = 0; i < n; ++i) {
                TBaseDiscountItem* item = Item(i);
                if (!item->Applied()) {
                    // Items that matched no node are tried as part numbers. Items matching neither
                    // are ignored.
                    const int pos = container.Parts().FindByPartNo(item->Path());
                    if (pos >= 0) {
                        TLOMEntry* e = container.Parts().Entry(pos);
                        e->SetDiscount(item->Discount());
                        e->SetDiscountAssigned(true);
                    }
                }
                step();
            }
        }
    } catch (...) {
        // ReportEnd runs on both the error path and the normal path, so every ReportStart is
        // paired with an end.
        ReportEnd();
        throw;
    }
    ReportEnd();
}

// ---------------------------------------------------------------- TCustomDiscounts

const TClassInfo& TCustomDiscounts::StaticClass() {
    static const TClassInfo& info =
        *ClassBuilder<TCustomDiscounts>("TCustomDiscounts", &TQORObjectList::StaticClass()).Build();
    return info;
}

TCustomDiscounts::TCustomDiscounts(TLOMNodeData* nodeData) : TQORObjectList(true), nodeData_(nodeData) {}

const TClassInfo* TCustomDiscounts::ItemClass() const { return &TCustomDiscount::StaticClass(); }

void TCustomDiscounts::Reload() {
    // Existing schedules are dropped before the folder is scanned again.
    Clear();
    TFindFile finder;
    finder.SetDirectory(DataFilePath(rpDefaultPath, folder_, ""));
    finder.SetFilter("*.otdf");
    finder.Execute();
    const TStringList& files = *finder.Files();
    for (int i = 0; i < files.Count(); ++i) {
        // A listed file may have vanished by the time it is loaded.
        if (!FileExists(files[i])) continue;
        auto schedule = std::make_unique<TCustomDiscount>();
        try {
            schedule->LoadFromFile(files[i]);
        } catch (const std::exception&) {
            continue;  // foreign or damaged files are simply not offered
        }
        // Linking the schedule to this collection is what lets its progress reports reach the node
        // data.
        schedule->SetCollection(this);
        Add(std::move(schedule));
    }
}

int TCustomDiscounts::IndexOfName(std::string_view text) const {
    for (int i = 0; i < Count(); ++i)
        if (SameText(Item(i)->Name(), text)) return i;
    return -1;
}

int TCustomDiscounts::IndexOfDisplayName(std::string_view text) const {
    for (int i = 0; i < Count(); ++i)
        if (SameText(Item(i)->DisplayName(), text)) return i;
    return -1;
}

void RegisterDiscountClasses() {
    RegisterClass(TBaseDiscountItem::StaticClass());
    RegisterClass(TPartDiscountItem::StaticClass());
    RegisterClass(TNodeDiscountItem::StaticClass());
    RegisterClass(TCustomDiscount::StaticClass());
    RegisterClass(TCustomDiscounts::StaticClass());
    // The short aliases resolve to the same classes, and UnregisterDiscountAliases removes exactly
    // these three.
    RegisterAlias(TPartDiscountItem::StaticClass(), "TPDI");
    RegisterAlias(TNodeDiscountItem::StaticClass(), "TNDI");
    RegisterAlias(TCustomDiscount::StaticClass(), "TCD");
}

void UnregisterDiscountAliases() {
    for (const char* a : {"TPDI", "TNDI", "TCD"}) UnRegisterAlias(a);
}

}  // namespace ortello
