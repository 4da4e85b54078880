// Collections: an owning list of items of one class, each knowing its
// collection and position. Items are made by the collection from its item
// class, so a collection can be copied item for item.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "library/Classes.h"

namespace ortello {

class TCollection;

ORTELLO_EXCEPTION(EInvalidOperation, Exception)

class TCollectionItem : public TPersistent {
    ORTELLO_CLASS()
public:
    TCollectionItem() = default;
    TCollectionItem(const TCollectionItem&) = delete;
    TCollectionItem& operator=(const TCollectionItem&) = delete;

    TCollection* Collection() const { return collection_; }
    // Position in the collection, -1 when free.
    int Index() const;
    // Unique within the collection, given when added.
    int ID() const { return id_; }
    // The name a collection editor lists: the class name unless overridden.
    virtual std::string DisplayName() const { return ClassName(); }

private:
    friend class TCollection;
    TCollection* collection_ = nullptr;
    int id_ = 0;
};

class TCollection : public TPersistent {
    ORTELLO_CLASS()
public:
    // itemClass must inherit from TCollectionItem and be creatable.
    explicit TCollection(const TClassInfo& itemClass);
    ~TCollection() override;
    TCollection(const TCollection&) = delete;
    TCollection& operator=(const TCollection&) = delete;

    const TClassInfo& ItemClass() const { return *itemClass_; }
    int Count() const { return static_cast<int>(items_.size()); }
    // Raises EListError out of range.
    TCollectionItem* Items(int index) const;
    // A new item of the item class, appended.
    TCollectionItem* Add();
    void Delete(int index);
    void Clear();
    int IndexOf(const TCollectionItem* item) const;
    TCollectionItem* FindItemID(int id) const;
    // From another collection: empties this one, then one new item per source
    // item, each assigned from its source.
    void Assign(const TPersistent* source) override;

private:
    const TClassInfo* itemClass_;
    std::vector<std::unique_ptr<TCollectionItem>> items_;
    int nextId_ = 0;
};

// A collection that names the object it belongs to.
class TOwnedCollection : public TCollection {
    ORTELLO_CLASS()
public:
    TOwnedCollection(TPersistent* owner, const TClassInfo& itemClass) : TCollection(itemClass), owner_(owner) {}
    TPersistent* Owner() const { return owner_; }

private:
    TPersistent* owner_;
};

void RegisterCollectionClasses();

}  // namespace ortello
