// Pictures the Qt way: a QImage, or a file of any format Qt reads, shown by the control; hot
// spots added or reshaped while it shows a picture get their looks at once, with no pointer
// move and no call to bind or rebuild them.
#include <vistrel/graphics/ImageBytes.h>
#include <vistrel/core/WholeFile.h>
#include "VistrelTesting.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using vt::At;

namespace {

// 20 x 10: the left half opaque red, the right half blue at alpha 128 (the image's own colour
// model: unpremultiplied).
QImage HalfTransparentImage()
{
    QImage image(20, 10, QImage::Format_ARGB32);
    image.fill(qRgba(255, 0, 0, 255));
    for (int y = 0; y < 10; ++y)
        for (int x = 10; x < 20; ++x) image.setPixel(x, y, qRgba(0, 0, 255, 128));
    return image;
}

// An opaque control the picture's size, its Color white.
void Prepare(TVistrel& C, int W, int H)
{
    C.SetTransparent(false);
    C.SetBounds(0, 0, W, H);
    C.SetColor(clWhite);
}

}  // namespace

TEST(VistrelImage, APngWithAlphaShowsThroughSetImageAndThroughLoadFromFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString png = dir.filePath(QStringLiteral("alpha.png"));
    ASSERT_EQ(WriteWholeFile(png, EncodeImage(HalfTransparentImage(), "PNG")), QString());
    const struct {
        const char* name;
        std::function<void(TVistrel&)> show;
    } ways[] = {
        {"SetImage", [&](TVistrel& c) {
             QImage image;
             ASSERT_TRUE(image.load(png));
             c.SetImage(image);
         }},
        {"LoadFromFile", [&](TVistrel& c) {
             TPicture picture;
             picture.LoadFromFile(png);
             c.SetPicture(&picture);
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        TVistrel c(nullptr);
        Prepare(c, 20, 10);
        way.show(c);
        c.Repaint();
        const auto* bitmap = dynamic_cast<const TBitmap*>(c.Picture()->Graphic());
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(bitmap->PixelFormat(), pf32bit);
        EXPECT_EQ(qAlpha(bitmap->Image().pixel(15, 5)), 128);
        EXPECT_EQ(At(c, 5, 5), clRed);
        // Half blue over the control's white: each of red and green near 127, blue full.
        const QRgb blended = c.Surface().pixel(15, 5);
        EXPECT_NEAR(qRed(blended), 127, 2);
        EXPECT_NEAR(qGreen(blended), 127, 2);
        EXPECT_EQ(qBlue(blended), 255);
    }
}

namespace {

// The ellipse hot spot's click look as the full paint shows it: grey inside the outline, the
// control's own picture in the corners of its box (cut to the outline: Clipped).
void ExpectClickLookAt(const TVistrel& C, const QRect& Box)
{
    const QImage& picture = C.Picture()->Graphic()->Image();
    EXPECT_EQ(At(C, Box.center().x(), Box.center().y()), clGray);
    for (const QPoint corner : {Box.topLeft(), Box.topRight(), Box.bottomLeft(), Box.bottomRight()})
        EXPECT_EQ(C.Surface().pixel(corner) & 0xFFFFFF, picture.pixel(corner) & 0xFFFFFF)
            << corner.x() << "," << corner.y();
}

THotSpot* AddDownEllipse(TVistrel& C, int L, int T, int R, int B)
{
    THotSpot* s = C.HotSpots()->Add();
    s->SetShapeType(stEllipse);
    s->SetBounds(L, T, R, B);
    s->SetClipped(true);
    s->SetDown(true);
    return s;
}

}  // namespace

TEST(VistrelImage, AHotSpotAddedAfterThePictureIsDrawnInItsClickLookAtTheNextPaint)
{
    TVistrel c(nullptr);
    Prepare(c, 100, 60);
    c.SetPicture(vt::GradedPicture(100, 60).get());
    c.Repaint();
    AddDownEllipse(c, 10, 10, 41, 31);
    c.Repaint();
    ExpectClickLookAt(c, QRect(10, 10, 31, 21));
}

TEST(VistrelImage, AnOutlineChangedAfterThePictureIsDrawnInItsClickLookAtTheNextPaint)
{
    const struct {
        const char* name;
        std::function<void(THotSpot&)> change;
        QRect box;  // where the outline's box ends up
    } cases[] = {
        {"X", [](THotSpot& s) { s.SetX(50); }, QRect(50, 10, 31, 21)},
        {"Y", [](THotSpot& s) { s.SetY(30); }, QRect(10, 30, 31, 21)},
        {"Bounds", [](THotSpot& s) { s.SetBounds(40, 20, 91, 51); }, QRect(40, 20, 51, 31)},
        {"Points", [](THotSpot& s) {
             s.SetShapeType(stPolygon);
             s.SetPoints({QPointF(60, 20), QPointF(90, 35), QPointF(60, 50)});
         }, QRect()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TVistrel v(nullptr);
        Prepare(v, 100, 60);
        v.SetPicture(vt::GradedPicture(100, 60).get());
        THotSpot* s = AddDownEllipse(v, 10, 10, 41, 31);
        v.Repaint();
        c.change(*s);
        v.Repaint();
        if (c.box.isValid()) {
            ExpectClickLookAt(v, c.box);
        } else {
            // The triangle: grey inside, the picture at its box's corner beyond the slanted edge.
            const QImage& picture = v.Picture()->Graphic()->Image();
            EXPECT_EQ(At(v, 65, 35), clGray);
            EXPECT_EQ(v.Surface().pixel(89, 21) & 0xFFFFFF, picture.pixel(89, 21) & 0xFFFFFF);
        }
    }
}
