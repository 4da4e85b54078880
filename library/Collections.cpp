/*
 * Class metadata and list operations for collections. Each collection owns its items through
 * unique pointers and creates new ones from its stored item class. It stamps each new item with a
 * back pointer and an ID from a counter that only grows. An item finds its position by asking its
 * collection to scan, so Index is a linear search. Assign rebuilds this collection by creating and
 * assigning one item per source item.
 */
#include "library/Collections.h"

namespace ortello {

const TClassInfo& TCollectionItem::StaticClass() {
    // Built on the first call only and shared after that; the parent given is TPersistent's class
    // info.
    static const TClassInfo& info =
        *ClassBuilder<TCollectionItem>("TCollectionItem", &TPersistent::StaticClass()).Build();
    return info;
}

int TCollectionItem::Index() const { return collection_ ? collection_->IndexOf(this) : -1; }

const TClassInfo& TCollection::StaticClass() {
    static const TClassInfo& info = *ClassBuilder<TCollection>("TCollection", &TPersistent::StaticClass()).Build();
    return info;
}

TCollection::TCollection(const TClassInfo& itemClass) : itemClass_(&itemClass) {
    if (!itemClass.InheritsFrom(TCollectionItem::StaticClass()))
        throw EInvalidOperation(itemClass.Name() + " is not a collection item class");
}

TCollection::~TCollection() = default;

TCollectionItem* TCollection::Items(int index) const {
    if (index < 0 || index >= Count()) ListIndexError(index);
    return items_[static_cast<size_t>(index)].get();
}

TCollectionItem* TCollection::Add() {
    // Ownership passes from obj to items_ only after the type check. If the class is wrong, obj
    // still frees the object when the exception leaves.
    std::unique_ptr<TObject> obj = itemClass_->Create();
    auto* item = dynamic_cast<TCollectionItem*>(obj.get());
    if (!item) throw EInvalidOperation(itemClass_->Name() + " is not a collection item class");
    obj.release();
    items_.emplace_back(item);
    item->collection_ = this;
    // IDs never repeat within a collection, because Delete and Clear leave nextId_ alone. After
    // adding three items, deleting one and adding again, the new item gets ID 3.
    item->id_ = nextId_++;
    return item;
}

void TCollection::Delete(int index) {
    if (index < 0 || index >= Count()) ListIndexError(index);
    items_.erase(items_.begin() + index);
}

void TCollection::Clear() { items_.clear(); }

int TCollection::IndexOf(const TCollectionItem* item) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == item) return static_cast<int>(i);
    return -1;
}

TCollectionItem* TCollection::FindItemID(int id) const {
    for (const auto& item : items_)
        if (item->ID() == id) return item.get();
    return nullptr;
}

void TCollection::Assign(const TPersistent* source) {
    auto* other = dynamic_cast<const TCollection*>(source);
    if (!other) {
        TPersistent::Assign(source);
        return;
    }
    // Self-assignment must stop here, because Clear would destroy the very items the loop below is
    // about to copy.
    if (other == this) return;
    Clear();
    for (const auto& item : other->items_) Add()->Assign(item.get());
}

const TClassInfo& TOwnedCollection::StaticClass() {
    static const TClassInfo& info =
        *ClassBuilder<TOwnedCollection>("TOwnedCollection", &TCollection::StaticClass()).Build();
    return info;
}

void RegisterCollectionClasses() {
    RegisterClass(TCollectionItem::StaticClass());
    RegisterClass(TCollection::StaticClass());
    RegisterClass(TOwnedCollection::StaticClass());
}

}  // namespace ortello
