#pragma once
// Small pictures for hot-spot tests: every pixel tells where it came from.
#include <vistrel/graphics/Bitmap.h>
#include <vistrel/graphics/Picture.h>

#include <QImage>
#include <memory>

/** An opaque pattern whose colour at (x, y) differs from every neighbour's. */
inline QRgb PatternPixel(int x, int y)
{
    return qRgb((x * 7) & 0xFF, (y * 13) & 0xFF, ((x + y) * 29 + 5) & 0xFF);
}

/** A bitmap of the pattern, Width x Height. */
inline std::unique_ptr<TBitmap> PatternBitmap(int Width, int Height)
{
    auto b = std::make_unique<TBitmap>();
    b->SetSize(Width, Height);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) b->MutableImage()->setPixel(x, y, PatternPixel(x, y));
    b->Modified();
    return b;
}

/** A bitmap of one colour. */
inline std::unique_ptr<TBitmap> SolidBitmap(int Width, int Height, QRgb Colour)
{
    auto b = std::make_unique<TBitmap>();
    b->SetSize(Width, Height);
    b->MutableImage()->fill(Colour);
    b->Modified();
    return b;
}

/** The pixel of a bitmap as 0xRRGGBB. */
inline QRgb PixelAt(const TBitmap& b, int x, int y)
{
    return b.Image().pixel(x, y) & 0xFFFFFFu;
}
