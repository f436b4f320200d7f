/*
 * Keeps a control's hot spots in order, together with the size their coordinates refer to and a
 * set of the selected ones. Add and Assign fill the list, and Notify links each added item back to
 * it and keeps the selection set in step as items come and go. Rescale maps the outlines to a new
 * size and makes that the next reference. An owner control is optional: without one, the repaint
 * and the hover and press resets are skipped.
 */
#include "HotSpots.h"

#include <vistrel/core/Exceptions.h>
#include "HotSpotOwner.h"
#include <vistrel/core/Rounding.h>

#include <algorithm>

THotSpots::THotSpots(THotSpotOwner* Owner)
    : THotSpots(Owner, &THotSpot::staticMetaObject, [](TCollection* c) { return new THotSpot(c); })
{
}

THotSpots::THotSpots(THotSpotOwner* Owner, const QMetaObject* ItemClass, ItemFactory MakeItem)
    : TCollection(ItemClass, std::move(MakeItem)), FOwnerControl(Owner)
{
}

THotSpot* THotSpots::Items(int Index) const
{
    return static_cast<THotSpot*>(GetItem(Index));
}

THotSpot* THotSpots::Add()
{
    return static_cast<THotSpot*>(TCollection::Add());
}

TPersistent* THotSpots::GetOwner() const
{
    return FOwnerControl ? FOwnerControl->OwnerPersistent() : nullptr;
}

void THotSpots::Rescale(int NewWidth, int NewHeight)
{
    // A zero size would divide by zero or flatten every outline. Returning before the reference
    // changes lets a later call scale from the last usable size.
    if (FReferenceWidth == 0 || NewWidth == 0 || FReferenceHeight == 0 || NewHeight == 0) return;
    if (FOwnerControl && (FOwnerControl->ComponentState() & (csLoading | csReading))) return;
    const double sx = static_cast<double>(NewWidth) / FReferenceWidth;
    const double sy = static_cast<double>(NewHeight) / FReferenceHeight;
    FReferenceWidth = NewWidth;
    FReferenceHeight = NewHeight;
    for (int i = 0; i < Count(); ++i) {
        THotSpot* spot = Items(i);
        // All four edges are read before any is written, so each scales from its old value. From
        // width 200 to 300, edges 10 and 30 become 15 and 45; 3 gives 4.5, rounded to 4.
        const double x = spot->X(), y = spot->Y(), right = spot->Right(), bottom = spot->Bottom();
        if (spot->ShapeType() == stEllipse) {
            spot->SetBounds(RoundHalfEven(x * sx), RoundHalfEven(y * sy),
                            RoundHalfEven(right * sx), RoundHalfEven(bottom * sy));
            spot->RebuildClippedBitmaps();
        } else {
            spot->SetX(RoundHalfEven(x * sx));
            spot->SetY(RoundHalfEven(y * sy));
            spot->SetRight(RoundHalfEven(right * sx));
            spot->SetBottom(RoundHalfEven(bottom * sy));
        }
    }
    if (FOwnerControl) FOwnerControl->Invalidate();
}

void THotSpots::Assign(const TPersistent* Source)
{
    const auto* source = dynamic_cast<const THotSpots*>(Source);
    if (!source) {
        // Not a collection (nil included), or a collection of other items: never read as
        // hot spots.
        RaiseAssignError(Source ? Source->ClassName() : nullptr, ClassName());
    }
    BeginUpdate();
    if (source == this) {
        EndUpdate();  // nothing to copy, but the control still loses its hover and press
        return;
    }
    try {
        // The old items go first, so a failure while copying leaves a partial list, not the former
        // one.
        Clear();
        FReferenceHeight = source->FReferenceHeight;
        FReferenceWidth = source->FReferenceWidth;
        for (int i = 0; i < source->Count(); ++i) Add()->Assign(source->Items(i));
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void THotSpots::SelectionChanged(const THotSpot& Spot)
{
    if (Spot.Selected()) FSelection.insert(&Spot);
    else FSelection.erase(&Spot);
}

std::vector<THotSpot*> THotSpots::SelectedBut(const THotSpot* Except) const
{
    std::vector<THotSpot*> spots;
    // The set has no order of its own, hence the sort by position below.
    spots.reserve(FSelection.size());
    for (const TCollectionItem* item : FSelection)
        if (item != Except) spots.push_back(static_cast<THotSpot*>(const_cast<TCollectionItem*>(item)));
    // Index() is where the item was last found: cheap to ask again while sorting.
    std::sort(spots.begin(), spots.end(), [](const THotSpot* A, const THotSpot* B) { return A->Index() < B->Index(); });
    return spots;
}

void THotSpots::Notify(TCollectionItem* Item, TCollectionNotification Action)
{
    FSelection.erase(Item);
    // An item being deleted leaves the set by address alone and must not be cast to THotSpot.
    if (Action == cnDeleting) return;
    auto* spot = static_cast<THotSpot*>(Item);  // alive, and this collection's items are hot spots
    spot->FOwnerList = Action == cnAdded ? this : nullptr;
    if (Action == cnAdded) SelectionChanged(*spot);
}

void THotSpots::EndUpdate()
{
    TCollection::EndUpdate();
    if (FOwnerControl) {
        // Positions may have shifted during the batch, so an old hover or press index could now
        // mean another hot spot.
        FOwnerControl->SetHoverIndex(-1);
        FOwnerControl->SetPressedIndex(-1);
    }
}
