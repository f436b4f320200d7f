#pragma once
// THotSpots: the hot spots of one control, with the reference size their coordinates refer to.
#include <vistrel/core/Collection.h>
#include "HotSpot.h"

#include <unordered_set>
#include <vector>

class THotSpotOwner;

/** The owned, ordered hot spots of a control (or a free-standing scratch list). */
class THotSpots : public TCollection {
    Q_GADGET
    VISTREL_PERSISTENT_META
public:
    /** Owner may be null: the collection then works as a plain container. */
    explicit THotSpots(THotSpotOwner* Owner);
    /** A collection whose items are of a THotSpot subclass: ItemClass, made by MakeItem. */
    THotSpots(THotSpotOwner* Owner, const QMetaObject* ItemClass, ItemFactory MakeItem);

    /** The hot spot at Index; "List index out of bounds (%d)" outside the list. */
    THotSpot* Items(int Index) const;
    /** Appends a new hot spot. */
    THotSpot* Add();
    THotSpotOwner* OwnerControl() const { return FOwnerControl; }
    TPersistent* GetOwner() const override;

    int ReferenceWidth() const { return FReferenceWidth; }
    void SetReferenceWidth(int Value) { FReferenceWidth = Value; }
    int ReferenceHeight() const { return FReferenceHeight; }
    void SetReferenceHeight(int Value) { FReferenceHeight = Value; }

    /** Maps every hot spot from the reference size to NewWidth x NewHeight. */
    void Rescale(int NewWidth, int NewHeight);
    /** Makes this a copy of another THotSpots; other sources are refused. */
    void Assign(const TPersistent* Source) override;
    /** Ends a batch update and leaves the control with no hovered or pressed hot spot. */
    void EndUpdate() override;

    /** Spot's Selected has been written: keeps the set of selected hot spots. */
    void SelectionChanged(const THotSpot& Spot);
    /** The selected hot spots but Except, in their order in the collection. */
    std::vector<THotSpot*> SelectedBut(const THotSpot* Except) const;
    /** Whether Spot is one of this collection's selected hot spots (by address alone). */
    bool HoldsSelected(const THotSpot* Spot) const { return FSelection.count(Spot) != 0; }

protected:
    void Notify(TCollectionItem* Item, TCollectionNotification Action) override;

private:
    THotSpotOwner* FOwnerControl;
    // The selected hot spots, so a single selection does not walk every hot spot per click.
    // Kept as items: one being destroyed is no longer a hot spot when it leaves.
    std::unordered_set<const TCollectionItem*> FSelection;
    int FReferenceHeight = 0;
    int FReferenceWidth = 0;
};
