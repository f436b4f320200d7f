/*
 * Passes an item's joining, leaving and changes on to its collection, which keeps the list; a
 * free-standing item has nothing to tell.
 */
#include "CollectionItem.h"

#include "Collection.h"

TCollectionItem::TCollectionItem(TCollection* Collection)
{
    if (Collection) Collection->InsertItem(this, Collection->Count(), true);
}

TCollectionItem::~TCollectionItem()
{
    if (FCollection) FCollection->RemoveItem(this, true);
}

void TCollectionItem::SetCollection(TCollection* Value)
{
    // Without this return, setting the same collection again would move the item to the end.
    if (Value == FCollection) return;
    if (FCollection) FCollection->RemoveItem(this, false);
    if (Value) Value->InsertItem(this, Value->Count());
}

int TCollectionItem::Index() const
{
    return FCollection ? FCollection->IndexOf(this) : -1;
}

QString TCollectionItem::GetDisplayName() const
{
    return QString::fromLatin1(ClassName());
}

TPersistent* TCollectionItem::GetOwner() const
{
    return FCollection;
}

void TCollectionItem::Changed(bool AllItems)
{
    // A change during a batch is dropped here, since the outermost EndUpdate sends one
    // notification.
    if (FCollection && FCollection->UpdateCount() == 0)
        FCollection->NotifyChange(AllItems ? nullptr : this);
}
