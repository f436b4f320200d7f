#pragma once
// A hot spot's look as it was asked for, kept until the look is first needed: building every
// look of a large map when it is loaded would cost far more than the few ever shown.
#include "ClippedLooks.h"
#include "HotSpotShape.h"

#include <memory>

/** What every look of a hot spot is cut from at one moment; looks asked for together share it. */
struct TLookSource {
    /** A copy of the outline: an outline written later must not move a look asked for before. */
    std::shared_ptr<const THotSpotShape> Shape;
    TLookControl Control;
    const TPicture* Background = nullptr;
    bool Clipped = false;
    bool PicturesOnly = false;
    QPoint ImageOffset;

    /** The same inputs (the outline by identity: a copy is made once per outline). */
    bool operator==(const TLookSource&) const = default;
};

/** One look asked for: its source and its state's picture, colour and image-list image. */
struct TLookRecipe {
    std::shared_ptr<const TLookSource> Source;
    /** The hot spot's own state picture, which rebuilds the look whenever it changes. */
    const TPicture* StatePicture = nullptr;
    TColor Color = clNone;
    int ImageIndex = -1;

    /** The inputs the look is built from (Source must be set). */
    TClippedLookInput Input() const;
    /** Builds the look into Target exactly as it would have been built when asked for. */
    void Build(TBitmap& Target) const;
    /** The size Build gives Target. */
    QSize Size() const;
};
