// Bitmaps: BMP reading at every depth, writing, refusal of corrupt files, resizing, keyed drawing.
#include <vistrel/graphics/Bitmap.h>
#include <vistrel/graphics/Canvas.h>
#include <vistrel/core/Exceptions.h>
#include "GraphicTestSupport.h"

#include <QtEndian>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

// A hand-made BMP file (BITMAPINFOHEADER, bottom-up rows): for depths up to 8, Value gives
// palette indexes; for 24 and 32 it gives 0xRRGGBB.
QByteArray MakeBmp(int bits, int w, int h, const std::vector<QRgb>& palette,
                   const std::function<quint32(int, int)>& value)
{
    // Rows are rounded up to whole 32-bit units: 7 pixels of 24 bits are 168 bits, (168 + 31) / 32
    // = 6 units, so 24 bytes for 21 bytes of pixels.
    const int rowBytes = (w * bits + 31) / 32 * 4;
    // File header, info header and four bytes per palette entry come before the pixels: 54 without
    // a palette, 62 with two entries.
    const int offBits = 14 + 40 + 4 * int(palette.size());
    // Starting from zeros matters twice: header fields not set below, such as the compression,
    // read as 0, and the packed depths merge their pixels into the bytes with |=.
    QByteArray b(offBits + rowBytes * h, '\0');
    auto put32 = [&](int at, quint32 v) { qToLittleEndian(v, b.data() + at); };
    auto put16 = [&](int at, quint16 v) { qToLittleEndian(v, b.data() + at); };
    b[0] = 'B';
    b[1] = 'M';
    // The fields by offset are file size at 2, start of pixels at 10, header size at 14, width at
    // 18, height at 22, planes at 26, bits per pixel at 28 and palette entries at 46. The tests
    // below patch the finished file at these same offsets.
    put32(2, b.size());
    put32(10, offBits);
    put32(14, 40);
    put32(18, w);
    put32(22, h);
    put16(26, 1);
    put16(28, bits);
    put32(46, palette.size());
    // Little-endian order turns 0x123456 into the bytes 56 34 12 00, which is the blue, green,
    // red, reserved order of a palette entry. The mask keeps the reserved byte zero.
    for (size_t i = 0; i < palette.size(); ++i) put32(54 + 4 * int(i), palette[i] & 0xFFFFFF);
    for (int y = 0; y < h; ++y) {
        // Row 0 of the image goes last in the file: with h = 3, y = 0 lands in stored row 2 and y
        // = 2 in stored row 0.
        auto* row = reinterpret_cast<uchar*>(b.data()) + offBits + (h - 1 - y) * rowBytes;
        for (int x = 0; x < w; ++x) {
            const quint32 v = value(x, y);
            if (bits < 8) {
                // The leftmost pixel takes the highest bits. At 4 bits there are two per byte,
                // with shifts 4 and 0; at 1 bit x = 0 is shifted by 7 and x = 7 by 0.
                const int perByte = 8 / bits, shift = 8 - bits * (x % perByte + 1);
                row[x / perByte] |= uchar(v << shift);
            } else if (bits == 8) {
                row[x] = uchar(v);
            } else {
                uchar* p = row + x * (bits / 8);
                p[0] = qBlue(v);
                p[1] = qGreen(v);
                p[2] = qRed(v);
                // Opaque by default, so a 32-bit file from here has no transparency until a test
                // overwrites these bytes.
                if (bits == 32) p[3] = 0xFF;
            }
        }
    }
    return b;
}

QRgb ExpectedRgb(int bits, const std::vector<QRgb>& palette, quint32 v)
{
    // Both sides of the comparison are cut to 24 bits, since the colours in the tables carry no
    // alpha while QImage::pixel returns one.
    return (bits <= 8 ? palette[v] : v) & 0xFFFFFF;
}

struct DepthCase {
    int bits;
    TPixelFormat format;
    std::vector<QRgb> palette;
};

}  // namespace

TEST(Bitmap, ReadsEveryDepthAndWritesItBack)
{
    const std::vector<DepthCase> cases = {
        {1, pf1bit, {0x000000, 0xFFFFFF}},
        {4, pf4bit, {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xFEDCBA}},
        {8, pf8bit, {0x101010, 0x800000, 0x008000, 0x000080, 0xABCDEF, 0x010203, 0xFFFF00}},
        {24, pf24bit, {}},
        {32, pf32bit, {}},
    };
    const int w = 7, h = 3;  // odd width: rows need padding at every depth
    for (const DepthCase& c : cases) {
        SCOPED_TRACE(c.bits);
        auto value = [&](int x, int y) -> quint32 {
            // Steps of three spread the indexes over the whole palette. With six entries the top
            // row uses 0 and 3, the next 1 and 4, the last 2 and 5.
            if (c.bits <= 8) return (x * 3 + y) % c.palette.size();
            // Each channel stays within a byte for 7 x 3 pixels: red reaches 216, green 160, and
            // blue falls from 255 to 75. Red and blue run in opposite directions, so swapped
            // channels are noticed.
            return quint32(x * 36) << 16 | quint32(y * 80) << 8 | quint32(255 - x * 30);
        };
        TBitmap bmp;
        bmp.LoadFromData(MakeBmp(c.bits, w, h, c.palette, value));
        EXPECT_EQ(bmp.PixelFormat(), c.format);
        ASSERT_EQ(bmp.Width(), w);
        ASSERT_EQ(bmp.Height(), h);

        TBitmap again;
        // The second bitmap is checked by its pixels only; its PixelFormat is not compared.
        again.LoadFromData(bmp.SaveToData());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const QRgb want = ExpectedRgb(c.bits, c.palette, value(x, y));
                ASSERT_EQ(bmp.Image().pixel(x, y) & 0xFFFFFF, want) << x << "," << y;
                ASSERT_EQ(again.Image().pixel(x, y) & 0xFFFFFF, want) << x << "," << y;
            }
    }
}

TEST(Bitmap, A32BitFileKeepsItsAlphaUnlessEveryAlphaByteIsZero)
{
    // 3 x 2, rows bottom-up or (negative height) top-down; the fourth byte of every pixel set
    // by Alpha(x, y) after the file is made.
    const struct {
        const char* name;
        bool topDown;
        std::function<uchar(int, int)> alpha;
        std::function<int(int, int)> expected;
    } cases[] = {
        {"padding only", false, [](int, int) { return uchar(0); }, [](int, int) { return 255; }},
        {"alpha", false, [](int x, int y) { return uchar(x * 100 + y * 20); },
         [](int x, int y) { return x * 100 + y * 20; }},
        {"alpha, top-down", true, [](int x, int y) { return uchar(x * 100 + y * 20); },
         [](int x, int y) { return x * 100 + y * 20; }},
    };
    // With these sides the alpha formula gives 0, 100, 200 in the top row and 20, 120, 220 below.
    // Pixel (0, 0) has alpha 0 and must stay transparent, because the other bytes are not all
    // zero.
    const int w = 3, h = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray file = MakeBmp(32, w, h, {}, [](int x, int y) { return quint32(0x204060 + x * 16 + y); });
        if (c.topDown) {
            // The same pixels, rows in the other order.
            QByteArray rows = file.mid(54);
            // Rows come from the copy, as replacing in place would overwrite the ones still to be
            // moved. At 32 bits a row is exactly w * 4 bytes, without padding.
            for (int y = 0; y < h; ++y) file.replace(54 + y * w * 4, w * 4, rows.mid((h - 1 - y) * w * 4, w * 4));
            qToLittleEndian(qint32(-h), file.data() + 22);
        }
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // The alpha function speaks of image rows, so the stored row is worked out first.
                // For pixel (2, 0) in a bottom-up file it is row 1, and its alpha byte is at 54 +
                // 12 + 8 + 3 = 77.
                const int fileRow = c.topDown ? y : h - 1 - y;
                file[54 + fileRow * w * 4 + x * 4 + 3] = char(c.alpha(x, y));
            }
        TBitmap bmp;
        bmp.LoadFromData(file);
        EXPECT_EQ(bmp.PixelFormat(), pf32bit);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const QRgb p = bmp.Image().pixelColor(x, y).rgba();  // unpremultiplied
                EXPECT_EQ(qAlpha(p), c.expected(x, y)) << x << "," << y;
                // A fully transparent pixel has no colour left once it is premultiplied, so only
                // its alpha can be checked.
                if (qAlpha(p) > 0) {
                    // Only blue varies between pixels, from 96 to 129. Premultiplied storage loses
                    // more colour the lower the alpha is, so the tolerance grows: 2 at alpha 220,
                    // 13 at alpha 20.
                    EXPECT_NEAR(qBlue(p), 0x60 + x * 16 + y, 255 / qAlpha(p) + 1) << x << "," << y;
                }
            }
        // Written back, read back: the same pixels.
        TBitmap again;
        again.LoadFromData(bmp.SaveToData());
        EXPECT_EQ(again.Image(), bmp.Image());
    }
}

TEST(Bitmap, A24BitFileReadsAsQtsDecoderReadsIt)
{
    // Rows in either order, rows padded or not, a gap before the pixels, any resolution: the
    // same pixels, format and resolution as Qt's own BMP decoder gives.
    const struct {
        const char* name;
        int w, h;
        bool topDown;
        int gap;
        quint32 pelsPerMeter;
    } cases[] = {
        {"bottom-up", 7, 3, false, 0, 2835},
        {"top-down", 7, 3, true, 0, 3780},
        {"rows without padding", 4, 5, false, 0, 0},
        {"one pixel", 1, 1, true, 0, 2835},
        {"pixels after a gap", 5, 2, false, 12, 1000},
        {"wide rows, read several pixels at a time", 37, 4, false, 0, 2835},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // For the wide case the product outgrows 24 bits, so the mask wraps it back into a colour.
        QByteArray file = MakeBmp(24, c.w, c.h, {}, [](int x, int y) { return quint32(0x123456 * (x + 1) + 0x0F0301 * y) & 0xFFFFFF; });
        if (c.topDown) {
            const int rowBytes = (c.w * 24 + 31) / 32 * 4;
            const QByteArray rows = file.mid(54);
            for (int y = 0; y < c.h; ++y) file.replace(54 + y * rowBytes, rowBytes, rows.mid((c.h - 1 - y) * rowBytes, rowBytes));
            qToLittleEndian(qint32(-c.h), file.data() + 22);
        }
        // The gap goes in after the rows have been turned round, since that step still expects the
        // pixels at 54. Its filler is not zero, so a reader that ignored the start offset would
        // show wrong pixels.
        file.insert(54, QByteArray(c.gap, '\x7F'));
        qToLittleEndian(quint32(54 + c.gap), file.data() + 10);
        qToLittleEndian(c.pelsPerMeter, file.data() + 38);
        // One more than the horizontal value, so that mixing up the two directions would be
        // noticed.
        qToLittleEndian(c.pelsPerMeter + 1, file.data() + 42);
        const QImage byQt = QImage::fromData(file, "BMP");
        ASSERT_FALSE(byQt.isNull());
        TBitmap bmp;
        bmp.LoadFromData(file);
        EXPECT_EQ(bmp.PixelFormat(), pf24bit);
        EXPECT_EQ(bmp.Image().format(), byQt.format());
        EXPECT_EQ(bmp.Image(), byQt);
        // QImage's comparison does not cover the resolution, hence the separate checks.
        EXPECT_EQ(bmp.Image().dotsPerMeterX(), byQt.dotsPerMeterX());
        EXPECT_EQ(bmp.Image().dotsPerMeterY(), byQt.dotsPerMeterY());
    }
}

TEST(Bitmap, WritesAStandardFileHeader)
{
    auto bmp = SolidBitmap(3, 2, clRed);
    const QByteArray file = bmp->SaveToData();
    ASSERT_GE(file.size(), 54);
    EXPECT_TRUE(file.startsWith("BM"));
    EXPECT_EQ(qFromLittleEndian<quint32>(file.constData() + 2), quint32(file.size()));
    EXPECT_EQ(qFromLittleEndian<quint16>(file.constData() + 28), 24);
    EXPECT_EQ(file.size(), 54 + 2 * 12);  // 3 pixels of 3 bytes padded to 12 per row
    // A red pixel is stored as 00 00 FF, so byte 54 is its blue and byte 56 its red.
    EXPECT_EQ(quint8(file[54]), 0x00);  // blue, green, red order
    EXPECT_EQ(quint8(file[56]), 0xFF);
    EXPECT_TRUE(TBitmap().SaveToData().isEmpty());
}

TEST(Bitmap, CorruptFilesFailCleanly)
{
    const std::vector<QRgb> pal = {0, 0xFFFFFF};
    const QByteArray good = MakeBmp(24, 4, 4, {}, [](int, int) { return 0x808080u; });
    // Works on a copy, so each case differs from the good file only where it is patched. Planes
    // and bits per pixel are 16-bit fields side by side; a four-byte write at 26 would also clear
    // the bits at 28.
    auto patched = [&](int at, quint32 v, int bytes = 4) {
        QByteArray b = good;
        if (bytes == 4) qToLittleEndian(v, b.data() + at);
        else qToLittleEndian(quint16(v), b.data() + at);
        return b;
    };
    QByteArray badPalette = MakeBmp(8, 4, 4, pal, [](int, int) { return 1u; });
    // Declares 100000 palette entries, while 8-bit pixels can address no more than 256.
    qToLittleEndian(quint32(100000), badPalette.data() + 46);
    // The good file is 54 + 4 * 12 = 102 bytes long, so a pixel offset of 5000 lies far outside it
    // and the cut version has 97. A negative width is an error although a negative height is not:
    // that one means top-down rows. The 30000 x 30000 case is about the product, 900 million
    // pixels, and the 40000 case about one side.
    const struct {
        const char* name;
        QByteArray data;
    } cases[] = {
        {"empty", QByteArray()},
        {"signature only", QByteArray("BM")},
        {"not a bitmap", QByteArray(64, 'x')},
        {"header cut short", good.left(30)},
        {"unknown header size", patched(14, 77)},
        {"zero width", patched(18, 0)},
        {"negative width", patched(18, quint32(-4))},
        {"zero height", patched(22, 0)},
        {"side beyond limit", patched(18, 40000)},
        {"too many pixels", [&] { auto b = patched(18, 30000); qToLittleEndian(quint32(30000), b.data() + 22); return b; }()},
        {"two planes", patched(26, 2, 2)},
        {"7 bits per pixel", patched(28, 7, 2)},
        {"embedded JPEG", patched(30, 4)},
        {"pixels beyond the end", patched(10, 5000)},
        {"pixel data cut short", good.left(good.size() - 5)},
        {"palette larger than possible", badPalette},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TBitmap bmp;
        EXPECT_THROW(bmp.LoadFromData(c.data), EInvalidGraphic);
        // A failed load into a fresh bitmap must leave it empty, without a size taken over from
        // the bad header.
        EXPECT_EQ(bmp.Width(), 0);
    }
}

TEST(Bitmap, ResizeKeepsPixelsTopLeftAndStaysDrawable)
{
    auto bmp = SolidBitmap(4, 3, clRed);
    bmp->SetWidth(6);
    bmp->SetHeight(2);
    ASSERT_EQ(bmp->Width(), 6);
    ASSERT_EQ(bmp->Height(), 2);
    // Column 3 is the last of the old raster and column 4 the first added by widening, so the two
    // checks sit on either side of the seam.
    EXPECT_EQ(PixelOf(bmp->Image(), 3, 1), clRed);
    EXPECT_EQ(PixelOf(bmp->Image(), 4, 0), clWhite);  // new area
    // Painting after the resize shows that the canvas works on the new raster: (5, 1) lies outside
    // the original 4 columns.
    bmp->Canvas().Brush().SetColor(clBlue);
    bmp->Canvas().FillRect(Rect(0, 0, 6, 2));
    EXPECT_EQ(PixelOf(bmp->Image(), 5, 1), clBlue);

    // Sized one side at a time, as pictures are built: height first, then width.
    TBitmap fresh;
    fresh.SetHeight(5);
    EXPECT_EQ(fresh.Height(), 5);
    // One side alone is remembered, but there is no raster until the other side is set as well.
    EXPECT_TRUE(fresh.Image().isNull());
    fresh.SetWidth(7);
    ASSERT_EQ(fresh.Image().size(), QSize(7, 5));
    EXPECT_EQ(PixelOf(fresh.Image(), 6, 4), clWhite);
    EXPECT_THROW(fresh.SetSize(100000, 100000), EInvalidGraphic);
}

TEST(Bitmap, PixelFormatKeepsOneInternalFormat)
{
    auto bmp = SolidBitmap(2, 2, clLime);
    EXPECT_EQ(bmp->Image().format(), QImage::Format_RGB32);
    bmp->SetPixelFormat(pf32bit);
    // Changing the format converts the existing raster to the one 32-bit layout used for alpha;
    // the pixels must stay opaque lime, and the saved file must declare 32 bits at offset 28.
    EXPECT_EQ(bmp->Image().format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(PixelOf(bmp->Image(), 1, 1), clLime);
    EXPECT_EQ(qFromLittleEndian<quint16>(bmp->SaveToData().constData() + 28), 32);
}

TEST(Bitmap, DrawingThroughItsCanvasRaisesOnChange)
{
    auto bmp = SolidBitmap(4, 4, clWhite);
    int changes = 0;
    bmp->OnChange = [&](TGraphic* g) { EXPECT_EQ(g, bmp.get()); ++changes; };
    bmp->Canvas().FillRect(Rect(0, 0, 2, 2));
    bmp->Canvas().SetPixel(3, 3, clRed);
    bmp->Canvas().SetPixel(9, 9, clRed);  // outside: nothing drawn, nothing reported
    EXPECT_EQ(changes, 2);
}

TEST(Bitmap, TransparentDrawingLeavesTheKeyColourUndrawn)
{
    const struct {
        const char* name;
        TTransparentMode mode;
        TColor fixed;
        TColor undrawn;
    } cases[] = {
        {"auto: bottom-left pixel", tmAuto, clDefault, clWhite},
        {"fixed colour", tmFixed, clRed, clRed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto sprite = SolidBitmap(3, 3, clRed);
        sprite->Canvas().SetPixel(0, 2, clWhite);  // bottom-left
        // A second white pixel away from the corner shows that the key applies to the colour
        // wherever it occurs, not just to the pixel it was taken from.
        sprite->Canvas().SetPixel(2, 0, clWhite);
        sprite->SetTransparent(true);
        // The mode is never set directly; choosing a colour must switch it to tmFixed, which the
        // next check confirms.
        if (c.mode == tmFixed) sprite->SetTransparentColor(c.fixed);
        EXPECT_EQ(sprite->TransparentMode(), c.mode);
        EXPECT_EQ(sprite->TransparentColor(), c.undrawn);

        auto back = SolidBitmap(5, 5, clBlue);
        back->Canvas().Draw(1, 1, *sprite);
        const QImage& img = back->Image();
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x) {
                const TColor src = PixelOf(sprite->Image(), x, y);
                // Undrawn pixels show the blue background. In the auto case these are the two
                // white ones; in the fixed case white is drawn and the red ones are left out.
                EXPECT_EQ(PixelOf(img, x + 1, y + 1), src == c.undrawn ? clBlue : src) << x << "," << y;
            }
        EXPECT_EQ(PixelOf(img, 0, 0), clBlue);
        EXPECT_EQ(PixelOf(img, 4, 4), clBlue);
    }
}

TEST(Bitmap, AssignTakesAnotherGraphicsRaster)
{
    auto src = SolidBitmap(3, 2, clYellow);
    src->SetTransparent(true);
    TBitmap copy;
    copy.Assign(src.get());
    EXPECT_EQ(copy.Width(), 3);
    EXPECT_TRUE(copy.Transparent());
    src->Canvas().SetPixel(0, 0, clBlack);  // the copy is independent
    EXPECT_EQ(PixelOf(copy.Image(), 0, 0), clYellow);
    copy.Assign(nullptr);
    EXPECT_TRUE(copy.Empty());
    TPen pen;
    EXPECT_THROW(copy.Assign(&pen), EConvertError);
}

// Each case replaces or edits the raster through MutableImage, then checks that Width and Height
// follow the new image and that drawing and saving use the same size.
TEST(Bitmap, ItsRasterNeverDisagreesWithItsSize)
{
    struct Case {
        const char* what;
        QSize before;
        std::function<void(TBitmap&)> edit;
        QSize after;
    };
    auto image = [](int W, int H, QImage::Format F) {
        QImage i(W, H, F);
        i.fill(Qt::red);
        return i;
    };
    const Case cases[] = {
        {"a fresh bitmap given a raster", {0, 0},
         [&](TBitmap& b) { b.MutableImage() = image(30, 20, QImage::Format_RGB32); }, {30, 20}},
        {"a larger raster", {10, 10}, [&](TBitmap& b) { b.MutableImage() = image(30, 20, QImage::Format_RGB32); }, {30, 20}},
        {"a raster of another format", {10, 10},
         [&](TBitmap& b) { b.MutableImage() = image(7, 5, QImage::Format_RGB888); }, {7, 5}},
        {"no raster at all", {10, 10}, [](TBitmap& b) { b.MutableImage() = QImage(); }, {0, 0}},
        {"a pixel set in place", {10, 10}, [](TBitmap& b) { b.MutableImage()->setPixel(3, 4, 0xFF0000FFu); }, {10, 10}},
        {"a bitmap of one side only, given pixels", {50, 0},
         [&](TBitmap& b) { b.MutableImage() = image(4, 4, QImage::Format_ARGB32); }, {4, 4}},
    };
    for (const Case& k : cases) {
        TBitmap b;
        b.SetSize(k.before.width(), k.before.height());
        k.edit(b);
        EXPECT_EQ(QSize(b.Width(), b.Height()), k.after) << k.what;
        // A null QImage has size 0 x 0, so that is the size expected whenever either side is zero.
        EXPECT_EQ(b.Image().size(), k.after.isEmpty() ? QSize(0, 0) : k.after) << k.what;
        if (k.after.isEmpty()) continue;
        // Rasters handed over as RGB888 or ARGB32 must come back as RGB32, so other code can rely
        // on a single layout.
        EXPECT_EQ(b.Image().format(), QImage::Format_RGB32) << k.what;  // the bitmap's own
        // Everything that reads the size agrees with the pixels: drawing, saving, reading back.
        b.Canvas().Brush().SetColor(clLime);
        b.Canvas().FillRect(QRect(0, 0, b.Width(), b.Height()));
        // The bottom-right pixel is painted only if the canvas covers the whole new raster and not
        // the size from before the edit.
        EXPECT_EQ(b.Canvas().Pixels(b.Width() - 1, b.Height() - 1), clLime) << k.what;
        TBitmap copy;
        copy.LoadFromData(b.SaveToData());
        EXPECT_EQ(QSize(copy.Width(), copy.Height()), k.after) << k.what;
    }
}
