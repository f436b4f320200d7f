#pragma once
// The reference way of taking a hot spot's background out of the control picture: draw the
// whole picture on a fresh 24-bit bitmap for every build, then copy the area out of it.
// Kept out of the library; the tests compare the library's copy with it, the benchmarks time it.
#include <QRect>

class TBitmap;
class TPicture;

/** Same contract as CopyPictureArea (HotSpot.h), at the cost of the whole picture. */
void CopyPictureAreaByFullDraw(const TPicture& Picture, const QRect& Source, TBitmap& Target);
