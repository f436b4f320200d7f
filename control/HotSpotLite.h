#pragma once
// THotSpotLite: the hot spot of the demo's smaller control variant (TVistrelLite).
#include "HotSpot.h"

/** A hot spot with two states, hover and click, each shown only through its own picture. It
    publishes only the outline, texts, those two pictures and their clipped pictures, Clipped,
    Down and ShowClick: the colours, image indexes, offsets, the selected and blink pictures and
    flags are withdrawn from form data. */
class THotSpotLite : public THotSpot {
    Q_GADGET
    VISTREL_PERSISTENT_META
    Q_CLASSINFO("Unpublished",
                "SelectClippedBitmap,BlinkClippedBitmap,HoverColor,ClickColor,SelectedColor,"
                "BlinkColor,HoverImageIndex,ClickImageIndex,SelectedImageIndex,BlinkImageIndex,"
                "SelectedImage,BlinkImage,Blink,Selected,OffsetX,OffsetY")
public:
    Q_INVOKABLE explicit THotSpotLite(TCollection* Collection);

    /** The variant writes ShowClick whatever its value. */
    Q_INVOKABLE bool ShowClickStored() const { return true; }
};
