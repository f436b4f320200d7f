#pragma once
// THotSpotOwner: everything the hot-spot model asks of the control that owns it.
#include <vistrel/core/ComponentState.h>
#include "SpotShapeType.h"

class TCustomImageList;
class THotSpot;
class TPersistent;
class TPicture;

/** The boundary through which hot spots and their collection reach their control. The control
    implements it; the model builds and runs without one. */
class THotSpotOwner {
public:
    virtual ~THotSpotOwner() = default;

    /** Repaint the whole control soon, from the hot spots' current flags. */
    virtual void Invalidate() = 0;
    /** Show hot spot Index's prepared selected picture on the control at once. */
    virtual void DrawSelectedState(int Index) = 0;
    /** Put hot spot Index's area back to the plain picture at once. */
    virtual void RestoreHotSpot(int Index) = 0;
    /** Start the blink timer (its Enabled set to True). */
    virtual void EnableBlinkTimer() = 0;
    virtual TSelectionMode SelectionMode() const = 0;
    virtual TComponentState ComponentState() const = 0;
    virtual void SetHoverIndex(int Value) = 0;
    virtual void SetPressedIndex(int Value) = 0;
    /** The picture the control shows (never null). */
    virtual TPicture* Picture() const = 0;
    virtual bool Stretch() const = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    /** The control's image list, or null. */
    virtual TCustomImageList* Images() const = 0;
    /** The control as a persistent object: the collection's owner. */
    virtual TPersistent* OwnerPersistent() = 0;
    /** Spot's outline (shape, vertices or extents) was written. */
    virtual void OutlineChanged(const THotSpot& Spot) { (void)Spot; }
};
