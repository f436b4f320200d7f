// Canvas operations checked pixel by pixel on small bitmaps.
#include <vistrel/graphics/Bitmap.h>
#include <vistrel/graphics/Canvas.h>
#include "GraphicTestSupport.h"
#include <vistrel/graphics/Region.h>

#include <QtMath>
#include <gtest/gtest.h>
#include <set>

namespace {

// Draws on small bitmaps through their canvas and reads the pixels back, checking both what a call
// must paint and what it must leave alone. Tests start from a raster of known content, set pen,
// brush or clip, draw, and compare. Those settings stay in force on a canvas until changed, so
// their order before each call matters. Copy tests mostly read from a source whose colours encode
// its coordinates, which shows where each pixel came from. The helpers below build the shapes,
// sources and pixel lists the tests share.
std::vector<QPoint> Pentagram(QPoint centre, int radius)
{
    std::vector<QPoint> points;
    for (int k = 0; k < 5; ++k) {
        // Starts at the top and turns 144 degrees, two fifths of a circle, so each line skips a
        // corner and the outline crosses itself. Around (50, 50) with radius 40 the first points
        // are (50, 10) and (74, 82).
        const double a = qDegreesToRadians(-90.0 + 144.0 * k);
        points.emplace_back(qRound(centre.x() + radius * std::cos(a)),
                            qRound(centre.y() + radius * std::sin(a)));
    }
    return points;
}

// Every pixel of the image, as TColor.
std::vector<TColor> Pixels(const QImage& image)
{
    // Row by row from the top, so two lists from images of the same size can be compared directly.
    std::vector<TColor> out;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) out.push_back(PixelOf(image, x, y));
    return out;
}

// A source whose pixel (x, y) has red x and green y, so copies show where they read from.
std::unique_ptr<TBitmap> Gradient(int w, int h)
{
    auto b = SolidBitmap(w, h, clBlack);
    // Coordinates are stored in colour channels, so both sides must stay within 256.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b->MutableImage()->setPixel(x, y, qRgb(x, y, 0));
    return b;
}

}  // namespace

TEST(Canvas, FillRectCoversLeftTopButNotRightBottom)
{
    auto bmp = SolidBitmap(6, 6, clWhite);
    bmp->Canvas().Brush().SetColor(clRed);
    bmp->Canvas().FillRect(Rect(1, 2, 4, 5));
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            // Rect(1, 2, 4, 5) covers columns 1 to 3 and rows 2 to 4: nine pixels.
            const bool inside = x >= 1 && x < 4 && y >= 2 && y < 5;
            EXPECT_EQ(PixelOf(bmp->Image(), x, y), inside ? clRed : clWhite) << x << "," << y;
        }
    // The colour is set after the style on purpose of the check: choosing a colour must not make a
    // clear brush paint again.
    bmp->Canvas().Brush().SetStyle(bsClear);
    bmp->Canvas().Brush().SetColor(clBlue);
    bmp->Canvas().FillRect(Rect(0, 0, 6, 6));
    EXPECT_EQ(PixelOf(bmp->Image(), 0, 0), clWhite);
}

TEST(Canvas, ClipRegionLimitsDrawingUntilRemoved)
{
    auto bmp = SolidBitmap(12, 12, clWhite);
    TCanvas& c = bmp->Canvas();
    const QRegion clip(Rect(2, 3, 6, 8));
    // The clip goes in by pointer, because null is the value that removes it.
    c.SetClipRegion(&clip);
    c.Brush().SetColor(clRed);
    // Asks for the whole bitmap, yet only the clip's 4 x 5 pixels may turn red.
    c.FillRect(Rect(0, 0, 12, 12));
    c.SetPixel(0, 0, clBlue);  // outside the clip: ignored
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            EXPECT_EQ(PixelOf(bmp->Image(), x, y), clip.contains(QPoint(x, y)) ? clRed : clWhite)
                << x << "," << y;
    c.SetClipRegion(nullptr);
    c.Brush().SetColor(clLime);
    c.FillRect(Rect(0, 0, 12, 12));
    EXPECT_EQ(PixelOf(bmp->Image(), 11, 11), clLime);
}

TEST(Canvas, PolygonFillsEvenOddAndOutlinesWithThePen)
{
    auto bmp = SolidBitmap(100, 100, clWhite);
    TCanvas& c = bmp->Canvas();
    c.Brush().SetColor(clRed);
    // Without an outline, only the fill decides the colours checked below.
    c.Pen().SetStyle(psClear);
    c.Polygon(Pentagram(QPoint(50, 50), 40));
    EXPECT_EQ(PixelOf(bmp->Image(), 50, 25), clRed);    // in the top point
    EXPECT_EQ(PixelOf(bmp->Image(), 50, 50), clWhite);  // the middle is covered twice: a hole
    EXPECT_EQ(PixelOf(bmp->Image(), 5, 5), clWhite);

    auto square = SolidBitmap(10, 10, clWhite);
    square->Canvas().Brush().SetColor(clYellow);
    square->Canvas().Pen().SetColor(clBlue);
    // The outline runs through the corner points themselves, so column 7 and row 7 are drawn,
    // unlike the right and bottom edges of a filled rectangle.
    square->Canvas().Polygon({{2, 2}, {7, 2}, {7, 7}, {2, 7}});
    EXPECT_EQ(PixelOf(square->Image(), 2, 2), clBlue);
    EXPECT_EQ(PixelOf(square->Image(), 7, 4), clBlue);
    EXPECT_EQ(PixelOf(square->Image(), 4, 4), clYellow);
    EXPECT_EQ(PixelOf(square->Image(), 8, 8), clWhite);
}

TEST(Canvas, PolyBezierUsesWhole3nPlus1PointsAndNeverReadsPast)
{
    // Collinear control points make straight segments along row 5.
    const std::vector<QPoint> line = {{1, 5}, {3, 5}, {5, 5}, {7, 5}, {9, 5}, {11, 5}, {13, 5}};
    // A curve needs four points and each further one three more. Counts 5 and 6 therefore still
    // end at x = 7, the fourth point, and 7 points add a second curve ending at 13.
    const struct {
        size_t count;
        int lastDrawnX;  // -1: nothing drawn
    } cases[] = {{0, -1}, {1, -1}, {3, -1}, {4, 7}, {5, 7}, {6, 7}, {7, 13}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        auto bmp = SolidBitmap(16, 10, clWhite);
        // The vector holds exactly count points, so reading further would leave its bounds.
        bmp->Canvas().PolyBezier(std::vector<QPoint>(line.begin(), line.begin() + c.count));
        int last = -1;
        for (int x = 0; x < 16; ++x)
            if (PixelOf(bmp->Image(), x, 5) == clBlack) last = x;
        // Keeps the rightmost black pixel of row 5, or -1 if the row stayed white.
        EXPECT_EQ(last, c.lastDrawnX);
        if (c.lastDrawnX >= 0) {
            EXPECT_EQ(PixelOf(bmp->Image(), 1, 5), clBlack);
        }
        EXPECT_EQ(PixelOf(bmp->Image(), 4, 4), clWhite);  // outline only
    }
}

TEST(Canvas, RectangleOutlineStaysInsideAndClearBrushLeavesTheInside)
{
    auto bmp = SolidBitmap(8, 8, clWhite);
    TCanvas& c = bmp->Canvas();
    c.Pen().SetColor(clRed);
    c.Brush().SetStyle(bsClear);
    // The right and bottom edges are exclusive here too: the outline lies on 1 and 5, and 6 stays
    // untouched.
    c.Rectangle(Rect(1, 1, 6, 6));
    EXPECT_EQ(PixelOf(bmp->Image(), 1, 1), clRed);
    EXPECT_EQ(PixelOf(bmp->Image(), 5, 5), clRed);
    EXPECT_EQ(PixelOf(bmp->Image(), 6, 6), clWhite);
    EXPECT_EQ(PixelOf(bmp->Image(), 3, 3), clWhite);
}

TEST(Canvas, PenStylesDrawSolidBrokenOrNoLines)
{
    const struct {
        // Broken styles get a range rather than an exact pattern: a maximum of 29 demands at least
        // one gap, the minimum that a line is still there.
        TPenStyle style;
        int minDrawn, maxDrawn;  // of the 30 pixels of the top edge
    } cases[] = {{psSolid, 30, 30}, {psDash, 10, 29}, {psDot, 5, 29}, {psClear, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        auto bmp = SolidBitmap(32, 8, clWhite);
        bmp->Canvas().Pen().SetStyle(c.style);
        bmp->Canvas().Brush().SetStyle(bsClear);
        bmp->Canvas().Rectangle(Rect(1, 1, 31, 7));
        int drawn = 0;
        // The comparison adds 1 for each black pixel. Rect(1, 1, 31, 7) has its top edge on x = 1
        // to 30.
        for (int x = 1; x < 31; ++x) drawn += PixelOf(bmp->Image(), x, 1) == clBlack;
        EXPECT_GE(drawn, c.minDrawn);
        EXPECT_LE(drawn, c.maxDrawn);
    }
}

TEST(Canvas, NotXorWithBlackPenInvertsThePixelsBeneath)
{
    auto bmp = SolidBitmap(6, 6, clWhite);
    bmp->Canvas().SetPixel(2, 1, TColor(0x123456));
    TCanvas& c = bmp->Canvas();
    c.Pen().SetColor(clBlack);
    // The result is NOT (pixel XOR pen). A black pen is all zeros, which leaves NOT pixel:
    // 0x123456 becomes 0xEDCBA9.
    c.Pen().SetMode(pmNotXor);
    c.Pen().SetStyle(psSolid);
    c.Brush().SetStyle(bsClear);
    c.Rectangle(Rect(1, 1, 5, 5));
    // A corner must be drawn once only; a second pass within the same outline would invert it back
    // to white.
    EXPECT_EQ(PixelOf(bmp->Image(), 1, 1), clBlack);
    EXPECT_EQ(PixelOf(bmp->Image(), 2, 1), 0xEDCBA9);
    EXPECT_EQ(PixelOf(bmp->Image(), 2, 2), clWhite);
    c.Rectangle(Rect(1, 1, 5, 5));  // twice restores
    EXPECT_EQ(PixelOf(bmp->Image(), 2, 1), 0x123456);
    EXPECT_EQ(PixelOf(bmp->Image(), 1, 1), clWhite);
}

TEST(Canvas, StretchDrawScalesByNearestPixelWithoutBlending)
{
    auto src = SolidBitmap(2, 2, clRed);
    src->Canvas().SetPixel(1, 0, clLime);
    src->Canvas().SetPixel(0, 1, clBlue);
    src->Canvas().SetPixel(1, 1, clWhite);
    auto dst = SolidBitmap(8, 8, clBlack);
    // Two source pixels spread over six, so each covers a 3 x 3 block; x = 4 reads column (4 - 1)
    // / 3 = 1.
    dst->Canvas().StretchDraw(Rect(1, 1, 7, 7), *src);
    for (int y = 1; y < 7; ++y)
        for (int x = 1; x < 7; ++x)
            EXPECT_EQ(PixelOf(dst->Image(), x, y), PixelOf(src->Image(), (x - 1) / 3, (y - 1) / 3))
                << x << "," << y;
    EXPECT_EQ(PixelOf(dst->Image(), 7, 7), clBlack);

    // Shrinking 7 columns into 3 picks source pixels, never a mix of them.
    auto wide = Gradient(7, 1);
    auto narrow = SolidBitmap(3, 1, clBlack);
    narrow->Canvas().StretchDraw(Rect(0, 0, 3, 1), *wide);
    std::set<TColor> sources;
    for (TColor p : Pixels(wide->Image())) sources.insert(p);
    for (TColor p : Pixels(narrow->Image())) EXPECT_TRUE(sources.count(p)) << std::hex << p;
}

TEST(Canvas, CopyRectCopiesTheSourceRectangleScaledWhenSizesDiffer)
{
    auto src = Gradient(100, 80);
    const struct {
        const char* name;
        QRect source;
        int scale;
    } cases[] = {{"same size", Rect(40, 50, 50, 60), 1}, {"doubled", Rect(40, 50, 45, 55), 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto dst = SolidBitmap(10, 10, clWhite);
        dst->Canvas().CopyRect(Rect(0, 0, 10, 10), src->Canvas(), c.source);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x)
                ASSERT_EQ(dst->Image().pixel(x, y),
                          qRgb(c.source.left() + x / c.scale, c.source.top() + y / c.scale, 0))
                    << x << "," << y;
    }
}

TEST(Canvas, CopyRectLeavesPixelsWithoutASourcePixelAlone)
{
    auto src = SolidBitmap(4, 4, clRed);
    const struct {
        const char* name;
        int scale;
    } cases[] = {{"unscaled", 1}, {"doubled", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int side = 8 * c.scale;
        auto dst = SolidBitmap(side, side, clWhite);
        // The source rectangle reaches two pixels beyond the 4 x 4 source on every side, so only
        // the middle of the target has pixels to receive.
        dst->Canvas().CopyRect(Rect(0, 0, side, side), src->Canvas(), Rect(-2, -2, 6, 6));
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                // Maps the target pixel back to its place in the 8 x 8 rectangle. Doubled, columns
                // 4 to 11 give 2 to 5, the ones the source covers.
                const bool fromSource = x / c.scale >= 2 && x / c.scale < 6 && y / c.scale >= 2
                    && y / c.scale < 6;
                ASSERT_EQ(PixelOf(dst->Image(), x, y), fromSource ? clRed : clWhite) << x << "," << y;
            }
    }
}

TEST(Canvas, CopyRectWithinOneCanvasReadsThePixelsBeforeTheCopy)
{
    auto bmp = Gradient(10, 1);
    // Source and target overlap, shifted by one. Copying in place from the left would spread pixel
    // 0 over the whole row.
    bmp->Canvas().CopyRect(Rect(1, 0, 10, 1), bmp->Canvas(), Rect(0, 0, 9, 1));
    for (int x = 1; x < 10; ++x) EXPECT_EQ(bmp->Image().pixel(x, 0), qRgb(x - 1, 0, 0));
}

TEST(Canvas, CopyRectHonoursAnEllipticClip)
{
    auto src = SolidBitmap(20, 20, clRed);
    auto dst = SolidBitmap(20, 20, clWhite);
    // Copied into a local, so the region is still there while the canvas is drawn on.
    const QRegion clip = *CreateEllipticRgn(0, 0, 20, 20);
    dst->Canvas().SetClipRegion(&clip);
    dst->Canvas().CopyRect(Rect(0, 0, 20, 20), src->Canvas(), Rect(0, 0, 20, 20));
    EXPECT_EQ(PixelOf(dst->Image(), 10, 10), clRed);
    // The corners lie outside the ellipse though inside the rectangle copied, so clipping to its
    // bounding box would not pass.
    EXPECT_EQ(PixelOf(dst->Image(), 0, 0), clWhite);
    EXPECT_EQ(PixelOf(dst->Image(), 19, 19), clWhite);
}

TEST(Canvas, PixelsOutsideTheTargetReadMinusOneAndIgnoreWrites)
{
    auto bmp = SolidBitmap(3, 3, clAqua);
    const std::vector<TColor> before = Pixels(bmp->Image());
    // The first four points lie one step beyond each side; the last has extreme values, for which
    // the range check must not overflow.
    const QPoint outside[] = {{-1, 0}, {0, -1}, {3, 0}, {0, 3}, {INT_MIN, INT_MAX}};
    for (QPoint p : outside) {
        // No colour used here is negative, so -1 cannot be mistaken for a pixel.
        EXPECT_EQ(bmp->Canvas().Pixels(p.x(), p.y()), -1);
        bmp->Canvas().SetPixel(p.x(), p.y(), clRed);
    }
    EXPECT_EQ(Pixels(bmp->Image()), before);
    EXPECT_EQ(bmp->Canvas().Pixels(2, 2), clAqua);

    QImage none;
    // A canvas over a null image has no pixels: drawing must do nothing, and reading answers as
    // outside.
    TCanvas empty(&none);
    empty.FillRect(Rect(0, 0, 5, 5));
    empty.Polygon({{0, 0}, {4, 0}, {4, 4}});
    EXPECT_EQ(empty.Pixels(0, 0), -1);
}
