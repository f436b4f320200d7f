#pragma once
// Building a hot spot's clipped look: the control picture's area under the outline with the
// state's picture, colour and image-list image over it.
#include <vistrel/graphics/Color.h>

#include <QRect>
#include <QSize>

class TBitmap;
class TCanvas;
class TCustomImageList;
class THotSpotShape;
class TPicture;

/** Copies the area Source of Picture (in the picture's pixels), drawn as on a fresh 24-bit
    bitmap, into Target's whole rectangle, scaled nearest-pixel. Parts of Source beyond the
    picture leave Target's pixels as they were. */
using TBackgroundCopy = void (*)(const TPicture& Picture, const QRect& Source, TBitmap& Target);
/** The background copy of every build: works on Source's pixels only, whatever the picture's
    size. */
void CopyPictureArea(const TPicture& Picture, const QRect& Source, TBitmap& Target);

/** The control a look is built for; absent (Present false) for a hot spot without one. */
struct TLookControl {
    bool Present = false;
    bool Stretch = false;
    QSize Size;         // the control's width and height
    QSize PictureSize;  // the control's picture, which stretching maps onto Size
    const TCustomImageList* Images = nullptr;

    bool operator==(const TLookControl&) const = default;
};

/** Everything one clipped look is built from. */
struct TClippedLookInput {
    const THotSpotShape& Shape;
    TLookControl Control;
    /** The picture the look's background is cut from (may be null or empty). */
    const TPicture* Background = nullptr;
    /** Cut the look to the outline. */
    bool Clipped = false;
    /** Show a state only through its own picture: without one, the look stays empty. */
    bool PicturesOnly = false;
    const TPicture& StatePicture;
    /** Filled when the state has no picture, unless clNone. */
    TColor Color = clNone;
    /** The image-list image drawn on top, at ImageOffset; -1 for none. */
    int ImageIndex = -1;
    QPoint ImageOffset;
};

/** Draws In's state over the background already on Canvas: the state picture (stretched to
    Whole on a stretched control) or Color filling Whole, then the image-list image. */
void DrawLookState(const TClippedLookInput& In, TCanvas& Canvas, const QRect& Whole);
/** The size Target takes in BuildClippedLook. */
QSize ClippedLookSize(const TClippedLookInput& In);
/** Builds the look into Target: the background's area under the hot spot (through Copy), the
    state picture or Color over it, the image-list image on top, cut to the outline when
    Clipped. Without a control, or stretched on a control of no size, Target becomes empty. */
void BuildClippedLook(const TClippedLookInput& In, TBitmap& Target, TBackgroundCopy Copy = CopyPictureArea);
