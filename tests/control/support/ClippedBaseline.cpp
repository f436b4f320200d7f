/*
 * Draws the whole graphic onto a temporary bitmap, then copies Source from it over all of Target,
 * whose size the caller must set beforehand.
 */
#include "ClippedBaseline.h"

#include <vistrel/graphics/Bitmap.h>
#include <vistrel/graphics/Canvas.h>
#include <vistrel/graphics/Picture.h>

void CopyPictureAreaByFullDraw(const TPicture& Picture, const QRect& Source, TBitmap& Target)
{
    // Without a graphic, Target keeps its pixels.
    if (!Picture.Graphic()) return;
    TBitmap work;
    work.SetPixelFormat(pf24bit);
    work.SetSize(Picture.Width(), Picture.Height());
    work.Canvas().Draw(0, 0, *Picture.Graphic());
    Target.Canvas().CopyRect(Rect(0, 0, Target.Width(), Target.Height()), work.Canvas(), Source);
}
