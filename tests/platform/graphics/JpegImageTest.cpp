// JPEG pictures: decoding of small committed files, refusal of corrupt data, bytes kept as read.
#include <vistrel/core/Exceptions.h>
#include "GraphicTestSupport.h"
#include <vistrel/graphics/JPEGImage.h>

#include <QtEndian>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// The tolerance is inclusive and applies to each colour channel by itself; alpha is not compared.
// JPEG coding is lossy, so a red area may decode as 254, 0, 0, and an exact comparison would
// depend on the decoder's rounding.
bool Near(QRgb got, QRgb want, int tolerance)
{
    return std::abs(qRed(got) - qRed(want)) <= tolerance
        && std::abs(qGreen(got) - qGreen(want)) <= tolerance
        && std::abs(qBlue(got) - qBlue(want)) <= tolerance;
}

// The file with the frame header's height and width replaced.
QByteArray WithFrameSize(QByteArray jpeg, quint16 w, quint16 h)
{
    // FF C0 marks a baseline frame header. A progressive file has FF C2 instead and gives the
    // empty result, which the caller's check for empty data turns into a failure rather than a
    // corrupt case that passes.
    const int sof = jpeg.indexOf("\xFF\xC0");
    if (sof < 0) return {};
    // After the two marker bytes come a two-byte length and one byte of sample precision, so the
    // height starts at offset 5 and the width at 7, both big-endian.
    qToBigEndian(h, jpeg.data() + sof + 5);
    qToBigEndian(w, jpeg.data() + sof + 7);
    return jpeg;
}

}  // namespace

TEST(JpegImage, DecodesKnownColours)
{
    const struct {
        const char* file;
        QSize size;
        QPoint at;
        QRgb colour;
        int tolerance;
    } cases[] = {
        {"quadrants.jpg", {16, 16}, {3, 3}, qRgb(255, 0, 0), 8},
        {"quadrants.jpg", {16, 16}, {12, 3}, qRgb(0, 255, 0), 8},
        {"quadrants.jpg", {16, 16}, {3, 12}, qRgb(0, 0, 255), 8},
        {"quadrants.jpg", {16, 16}, {12, 12}, qRgb(255, 255, 255), 8},
        {"gray.jpg", {16, 8}, {3, 4}, qRgb(0x20, 0x20, 0x20), 8},
        {"gray.jpg", {16, 8}, {12, 4}, qRgb(0xE0, 0xE0, 0xE0), 8},
        {"cmyk.jpg", {16, 8}, {3, 4}, qRgb(255, 0, 0), 24},
        {"cmyk.jpg", {16, 8}, {12, 4}, qRgb(0, 0, 255), 24},
        {"progressive.jpg", {16, 16}, {8, 8}, qRgb(0xC0, 0x80, 0x40), 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QByteArray bytes = ReadTestFile(c.file);
        ASSERT_FALSE(bytes.isEmpty());
        TJPEGImage jpeg;
        jpeg.LoadFromData(bytes);
        ASSERT_EQ(jpeg.Image().size(), c.size);
        EXPECT_EQ(jpeg.Image().format(), QImage::Format_RGB32);
        const QRgb got = jpeg.Image().pixel(c.at);
        EXPECT_TRUE(Near(got, c.colour, c.tolerance)) << std::hex << got << " at " << c.at.x()
                                                      << "," << c.at.y();
        // Saving must give back the very bytes that were loaded; encoding the pixels again would
        // change the file and lose quality.
        EXPECT_EQ(jpeg.SaveToData(), bytes);
    }
}

TEST(JpegImage, CorruptDataFailsCleanlyAndKeepsThePicture)
{
    const QByteArray good = ReadTestFile("quadrants.jpg");
    ASSERT_FALSE(good.isEmpty());
    const struct {
        const char* name;
        QByteArray data;
    } cases[] = {
        {"start marker only", QByteArray("\xFF\xD8")},
        {"not a JPEG", QByteArray(100, 'j')},
        {"headers only", good.left(good.indexOf("\xFF\xDA"))},
        {"scan cut short", good.left(good.size() - 40)},
        {"end marker missing", good.left(good.size() - 2)},
        {"garbage after the start marker", QByteArray("\xFF\xD8") + QByteArray(200, '\x55')},
        {"zero width", WithFrameSize(good, 0, 16)},
        {"side beyond limit", WithFrameSize(good, 65000, 16)},
        {"too many pixels", WithFrameSize(good, 30000, 30000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.data.isEmpty());
        TJPEGImage jpeg;
        // The good picture is loaded before the handler is set, so the count covers the failing
        // load alone, and there are old bytes and an old width to find unchanged afterwards.
        jpeg.LoadFromData(good);
        int changes = 0;
        jpeg.OnChange = [&](TGraphic*) { ++changes; };
        EXPECT_THROW(jpeg.LoadFromData(c.data), EInvalidGraphic);
        EXPECT_EQ(jpeg.SaveToData(), good);
        EXPECT_EQ(jpeg.Width(), 16);
        EXPECT_EQ(changes, 0);
    }
}

TEST(JpegImage, DrawsOpaqueAndCopiesByAssign)
{
    TJPEGImage jpeg;
    jpeg.LoadFromData(ReadTestFile("quadrants.jpg"));
    TJPEGImage copy;
    copy.Assign(&jpeg);
    EXPECT_EQ(copy.SaveToData(), jpeg.SaveToData());
    auto target = SolidBitmap(20, 20, clBlack);
    target->Canvas().Draw(2, 2, copy);
    // Drawn at 2, 2, the picture covers 2 to 17 both ways. Pixel 13, 13 is therefore its own 11,
    // 11, inside the white quadrant, and 18, 18 is the first pixel beyond it.
    EXPECT_TRUE(Near(target->Image().pixel(13, 13), qRgb(255, 255, 255), 8));
    EXPECT_EQ(PixelOf(target->Image(), 18, 18), clBlack);
    // Empty data clears the picture without an error, unlike the corrupt inputs of the test
    // before.
    copy.LoadFromData(QByteArray());
    EXPECT_TRUE(copy.Empty());
}
