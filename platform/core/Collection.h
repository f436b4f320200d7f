#pragma once
// TCollection: an ordered, owning list of items of one class.
#include "Persistent.h"

#include <functional>
#include <memory>
#include <vector>

class TCollectionItem;

/** What happens to an item, as TCollection::Notify tells a derived collection. */
enum TCollectionNotification {
    cnAdded,       // an item made elsewhere has moved into the collection
    cnExtracting,  // an item is moving out of the collection
    cnDeleting     // an item is being destroyed: partly gone, only its address may be used
};

/** An owning, ordered list of TCollectionItem of one class, with batch updates. */
class TCollection : public TPersistent {
    Q_GADGET
    VISTREL_PERSISTENT_META
public:
    using ItemFactory = std::function<TCollectionItem*(TCollection*)>;

    /** ItemClass lists the items' published properties; MakeItem creates one in the collection
        (the item's constructor joins it). */
    TCollection(const QMetaObject* ItemClass, ItemFactory MakeItem);
    ~TCollection() override;

    const QMetaObject* ItemClass() const { return FItemClass; }
    int Count() const { return static_cast<int>(FItems.size()); }
    /** The item at Index; "List index out of bounds (%d)" outside 0 .. Count - 1. */
    TCollectionItem* GetItem(int Index) const;
    /** Appends a new item. */
    TCollectionItem* Add();
    /** Inserts a new item at Index (0 .. Count). */
    TCollectionItem* Insert(int Index);
    /** Moves Item, made for a collection of this item class, in at Index out of wherever it
        was (another collection, this one, or free-standing and owned by the caller); Index
        counts the items without it (0 .. Count, or Count - 1 for one of this collection's).
        The collection owns it from then on; an Index out of range is a list error and leaves
        Item where it was. Undoing a removal puts the very items back. */
    void InsertExisting(TCollectionItem* Item, int Index);
    /** Deletes (frees) the item at Index. */
    void Delete(int Index);
    /** Deletes every item, inside a batch update. */
    void Clear();
    /** Position of Item in this collection, or -1. */
    int IndexOf(const TCollectionItem* Item) const;

    /** Opens a batch update: change notifications wait until the last EndUpdate. */
    virtual void BeginUpdate();
    /** Closes a batch update; the outermost one sends one change notification. */
    virtual void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }

    /** Makes this collection a copy of another collection of the same item class. */
    void Assign(const TPersistent* Source) override;
    TPersistent* GetOwner() const override { return nullptr; }

    /** Called when items change (Item null: the whole collection); not while updating. */
    std::function<void(TCollectionItem* Item)> OnChange;

protected:
    /** Change notification; the default calls OnChange. */
    virtual void Update(TCollectionItem* Item);
    void Changed();
    /** An item moved in (cnAdded; not sent for an item made in the collection, whose own
        constructor has not finished), is moving out (cnExtracting) or is being destroyed
        (cnDeleting). The default does nothing. */
    virtual void Notify(TCollectionItem* Item, TCollectionNotification Action);

private:
    friend class TCollectionItem;
    /** Joins Item at Index; Made: the item is being constructed into this collection. */
    void InsertItem(TCollectionItem* Item, int Index, bool Made = false);
    /** Takes Item out; Destroyed: from the item's destructor. */
    void RemoveItem(TCollectionItem* Item, bool Destroyed);
    void NotifyChange(TCollectionItem* Item);

    const QMetaObject* FItemClass;
    ItemFactory FMakeItem;
    std::vector<std::unique_ptr<TCollectionItem>> FItems;
    int FUpdateCount = 0;
};
