// Fuzz target: arbitrary bytes as a JPEG file. Malformed files must end in an exception; an
// image that reads has pixels of its stated size and draws.
#include <vistrel/graphics/Bitmap.h>
#include <vistrel/graphics/Canvas.h>
#include <vistrel/core/Exceptions.h>
#include <vistrel/graphics/JPEGImage.h>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    TJPEGImage image;
    try {
        image.LoadFromData(input);
    } catch (const Exception&) {
        return 0;
    }
    if (size > 0 && (image.Width() <= 0 || image.Height() <= 0
                     || image.Image().size() != QSize(image.Width(), image.Height())))
        std::abort();
    TBitmap target;
    target.SetSize(16, 16);
    target.Canvas().Draw(-1, -1, image);
    return 0;
}
