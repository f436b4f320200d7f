#pragma once
// TCollectionItem: one item of a TCollection.
#include "Persistent.h"

#include <QString>

class TCollection;

/** An item that lives in a collection; the collection owns it. */
class TCollectionItem : public TPersistent {
    Q_GADGET
    VISTREL_PERSISTENT_META
public:
    /** Creates the item at the end of Collection (which takes ownership), or free-standing. */
    explicit TCollectionItem(TCollection* Collection);
    /** Leaves the collection (without being deleted by it). */
    ~TCollectionItem() override;

    TCollection* Collection() const { return FCollection; }
    /** Moves the item into another collection (or out of any, with null). */
    void SetCollection(TCollection* Value);
    /** The position in the collection; -1 when free-standing. */
    int Index() const;
    /** The name shown for the item; by default the class name. */
    virtual QString GetDisplayName() const;
    TPersistent* GetOwner() const override;

protected:
    /** Tells the collection that this item changed (AllItems when the change touches all). */
    void Changed(bool AllItems);

private:
    friend class TCollection;
    TCollection* FCollection = nullptr;
    // Where the item was last found in its collection: checked first, so that asking a long
    // list for an item's position does not search it from the front each time.
    mutable int FIndexHint = 0;
};
