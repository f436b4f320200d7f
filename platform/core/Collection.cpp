/*
 * Keeps an owning, ordered list of items and reports its changes through OnChange. InsertItem
 * takes ownership of an item and RemoveItem gives it up, so an item may also be deleted directly
 * and leaves the list by itself. Changes between BeginUpdate and EndUpdate are held back until the
 * count is 0 again, and then reported as one Update with a null item.
 */
#include "Collection.h"

#include "CollectionItem.h"
#include "Exceptions.h"

#include <algorithm>

TCollection::TCollection(const QMetaObject* ItemClass, ItemFactory MakeItem)
    : FItemClass(ItemClass), FMakeItem(std::move(MakeItem))
{
}

TCollection::~TCollection()
{
    FUpdateCount = 1;  // no notifications while dying
    while (!FItems.empty()) {
        std::unique_ptr<TCollectionItem> last = std::move(FItems.back());
        FItems.pop_back();
        // Unlinked before it is destroyed, so the item no longer refers to a collection that is
        // going away.
        last->FCollection = nullptr;
    }
}

TCollectionItem* TCollection::GetItem(int Index) const
{
    if (Index < 0 || Index >= Count()) RaiseListIndexError(Index);
    return FItems[static_cast<std::size_t>(Index)].get();
}

TCollectionItem* TCollection::Add()
{
    // The item joins the list from its base constructor; the change is announced once it is
    // whole, so that handlers never see a half-made item of the derived class.
    BeginUpdate();
    TCollectionItem* item = nullptr;
    try {
        item = FMakeItem(this);
        // Covers an item that did not join this collection while it was being made.
        if (item->Collection() != this) item->SetCollection(this);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
    return item;
}

TCollectionItem* TCollection::Insert(int Index)
{
    if (Index < 0 || Index > Count()) RaiseListIndexError(Index);
    TCollectionItem* item = Add();
    auto it = std::find_if(FItems.begin(), FItems.end(), [&](auto& p) { return p.get() == item; });
    // Moves the new item from the end to Index and keeps the order of the rest: A B C X with Index
    // 1 becomes A X B C.
    std::rotate(FItems.begin() + Index, it, it + 1);
    return item;
}

void TCollection::InsertExisting(TCollectionItem* Item, int Index)
{
    // Index counts the items without Item: one of this collection's leaves before it comes in.
    const int count = Count() - (Item && Item->FCollection == this ? 1 : 0);
    // With three items, moving one of them allows 0 to 2, while bringing in one from elsewhere
    // allows 0 to 3.
    if (!Item || Index < 0 || Index > count) RaiseListIndexError(Index);
    if (Item->FCollection) Item->SetCollection(nullptr);
    InsertItem(Item, Index);
}

void TCollection::Delete(int Index)
{
    delete GetItem(Index);  // the item's destructor takes it out of the list
}

void TCollection::Clear()
{
    if (FItems.empty()) return;
    // Each delete below shortens FItems through the item's destructor, which is what ends the
    // loop.
    BeginUpdate();
    while (!FItems.empty()) delete FItems.back().get();
    EndUpdate();
}

int TCollection::IndexOf(const TCollectionItem* Item) const
{
    if (Item && Item->FCollection == this) {
        // The hint may be out of date, so it is checked against the list. After item 0 of three is
        // removed, the last item's hint 2 is out of range; the scan finds it at 1 and stores that.
        const auto hint = static_cast<std::size_t>(Item->FIndexHint);
        if (hint < FItems.size() && FItems[hint].get() == Item) return Item->FIndexHint;
    }
    for (std::size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].get() == Item) return Item->FIndexHint = static_cast<int>(i);
    return -1;
}

void TCollection::BeginUpdate()
{
    ++FUpdateCount;
}

void TCollection::EndUpdate()
{
    // Ending an inner pair leaves the count above 0, so Changed reports nothing yet.
    if (FUpdateCount > 0) --FUpdateCount;
    Changed();
}

void TCollection::Assign(const TPersistent* Source)
{
    const auto* source = dynamic_cast<const TCollection*>(Source);
    if (!source) {
        TPersistent::Assign(Source);
        return;
    }
    // Clear would otherwise empty the source before it is copied.
    if (source == this) return;
    if (!source->FItemClass->inherits(FItemClass))
        RaiseAssignError(source->ClassName(), ClassName());
    BeginUpdate();
    try {
        Clear();
        for (const auto& item : source->FItems) Add()->Assign(item.get());
    } catch (...) {
        // The old items are gone by now and those already added stay, so the change is still
        // reported.
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TCollection::Update(TCollectionItem* Item)
{
    if (OnChange) OnChange(Item);
}

void TCollection::Changed()
{
    if (FUpdateCount == 0) Update(nullptr);
}

void TCollection::NotifyChange(TCollectionItem* Item)
{
    if (FUpdateCount == 0) Update(Item);
}

void TCollection::Notify(TCollectionItem*, TCollectionNotification) {}

void TCollection::InsertItem(TCollectionItem* Item, int Index, bool Made)
{
    FItems.insert(FItems.begin() + Index, std::unique_ptr<TCollectionItem>(Item));
    Item->FCollection = this;
    Item->FIndexHint = Index;
    if (!Made) Notify(Item, cnAdded);
    Changed();
}

void TCollection::RemoveItem(TCollectionItem* Item, bool Destroyed)
{
    const int at = IndexOf(Item);
    if (at < 0) return;
    // Sent while the item is still in the list and linked to the collection.
    Notify(Item, Destroyed ? cnDeleting : cnExtracting);
    auto it = FItems.begin() + at;
    it->release();  // the item is being destroyed or moved by its own hand
    FItems.erase(it);
    Item->FCollection = nullptr;
    Changed();
}
