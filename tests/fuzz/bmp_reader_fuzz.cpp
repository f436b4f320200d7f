// Fuzz target: arbitrary bytes as a BMP file. Malformed files must end in an exception; a
// bitmap that reads must draw, and must save to a file that reads back to the same size,
// format and (below 32 bits, where no alpha rounding is involved) the same pixels.
#include <vistrel/graphics/Bitmap.h>
#include <vistrel/graphics/Canvas.h>
#include <vistrel/core/Exceptions.h>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    TBitmap bitmap;
    try {
        bitmap.LoadFromData(input);
    } catch (const Exception&) {
        return 0;
    }
    if (bitmap.Width() <= 0 || bitmap.Height() <= 0 || bitmap.Image().size() != QSize(bitmap.Width(), bitmap.Height()))
        std::abort();
    TBitmap target;
    target.SetSize(16, 16);
    target.Canvas().Draw(-1, -1, bitmap);

    TBitmap copy;
    copy.LoadFromData(bitmap.SaveToData());
    if (copy.Width() != bitmap.Width() || copy.Height() != bitmap.Height()) std::abort();
    if (bitmap.PixelFormat() != pf32bit && copy.Image() != bitmap.Image()) std::abort();
    return 0;
}
