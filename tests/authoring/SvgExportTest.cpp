// SVG drawings written from a control: read back, they answer at every pixel as the control did,
// and they carry the picture and the names and hints.
#include <vistrel/authoring/MapDocument.h>
#include <vistrel/authoring/OutlineParts.h>
#include <vistrel/authoring/SvgExport.h>
#include <vistrel/authoring/SvgImport.h>
#include <vistrel/control/Vistrel.h>
#include <vistrel/graphics/Bitmap.h>

#include <gtest/gtest.h>

#include "SpotLayout.h"

namespace {

// Builds controls with hot spots, writes them as SVG, reads the SVG into a second control of the
// same size and compares the two pixel by pixel. The hit test is the measure, so an outline may
// come back with other vertices as long as the same pixels answer. Hot spots are matched by index,
// which means their order has to survive the round trip as well. Scans run a few pixels past the
// bounds to catch shapes that grew outward.
constexpr int Width = 160, Height = 120;

TPoints Ring(std::initializer_list<QPointF> List) { return TPoints(List); }

// Which hot spot answers (from the top) at every pixel, and around the picture.
std::vector<int> Answers(const TVistrel& Control)
{
    // Filled row by row over 168 x 128 positions, so two controls agree exactly when their vectors
    // are equal.
    std::vector<int> answers;
    for (int y = -4; y < Height + 4; ++y)
        for (int x = -4; x < Width + 4; ++x) answers.push_back(Control.HotSpotAt(x, y));
    return answers;
}

void Add(TVistrel& Control, const TSpotLayout& Layout)
{
    // The & and the angle brackets in the hint must be escaped in the SVG, or reading it back
    // would fail or change the text.
    AddSpot(Control, Layout, QStringLiteral("Hint of %1 & <more>").arg(QString::fromUtf8(Layout.Name)));
}

TEST(SvgExport, ReadBackItAnswersAtEveryPixelAsTheControlDid)
{
    QImage raster(Width, Height, QImage::Format_RGB32);
    // Red holds x and green holds y, so no two pixels share a colour: (3, 2) is 3, 2, 6. A picture
    // shifted or smoothed on its way through the SVG cannot compare equal.
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) raster.setPixel(x, y, qRgb(x, y, (x * y) % 256));
    TBitmap picture;
    picture.SetPixelFormat(pf24bit);
    picture.MutableImage() = raster;
    TVistrel original(nullptr);
    original.SetBounds(0, 0, Width, Height);
    original.Picture()->SetGraphic(&picture);
    // A mainland with a lake and an island, joined by bridges.
    const TPoints parts = JoinRings({Ring({{100, 60}, {150, 62}, {145, 110}, {98, 100}}),
                                     Ring({{115, 75}, {130, 78}, {125, 92}}),
                                     Ring({{152, 5}, {158, 5}, {158, 30}, {150, 28}})});
    const TSpotLayout spots[] = {
        {"rect", stRectangle, {4, 4, 30, 20}, {}, 0},
        {"turned rect", stRectangle, {40, 6, 30, 20}, {}, 30},
        {"circle", stEllipse, {6, 40, 30, 30}, {}, 0},
        {"ellipse", stEllipse, {44, 40, 41, 20}, {}, 0},
        {"turned ellipse", stEllipse, {10, 76, 50, 22}, {}, 20},
        {"polygon", stPolygon, {}, Ring({{82.4, 3.6}, {130.5, 8}, {110, 37.2}, {88, 30}}), 0},
        {"turned polygon", stPolygon, {}, Ring({{60, 70}, {95, 72}, {80, 115}}), 25},
        {"parts", stPolygon, {}, parts, 0},
        // Overlapping the circle: the later hot spot answers where both lie.
        {"over the circle", stPolygon, {}, Ring({{20, 50}, {50, 52}, {40, 70}}), 0},
        {"", stRectangle, {130, 40, 20, 12}, {}, 0},
    };
    // Added in array order, so spots[i] below names hot spot i, and a later one lies on top.
    for (const TSpotLayout& s : spots) Add(original, s);

    const QByteArray svg = WriteSvgDrawing(original);
    const TSvgDrawing read = ReadSvgDrawing(svg);
    EXPECT_TRUE(read.Warnings.isEmpty()) << read.Warnings.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(read.Size, QSize(Width, Height));
    TVistrel back(nullptr);
    back.SetBounds(0, 0, Width, Height);
    AddHotSpots(back, read.HotSpots);
    ASSERT_EQ(back.HotSpots()->Count(), original.HotSpots()->Count());
    for (int i = 0; i < back.HotSpots()->Count(); ++i) {
        SCOPED_TRACE(i);
        const QString name = original.HotSpots()->Items(i)->Name();
        // A hot spot without a name gets one from its position counted from 1: the last of the
        // ten, at index 9, comes back as hotspot10.
        EXPECT_EQ(back.HotSpots()->Items(i)->Name(), name.isEmpty() ? QStringLiteral("hotspot%1").arg(i + 1) : name);
        EXPECT_EQ(back.HotSpots()->Items(i)->Hint(), original.HotSpots()->Items(i)->Hint());
    }
    EXPECT_EQ(Answers(back), Answers(original));
    // Each hot spot is also compared alone, because the answers from the top hide a wrong outline
    // wherever another hot spot covers it.
    for (int i = 0; i < back.HotSpots()->Count(); ++i)
        for (int y = -4; y < Height + 4; ++y)
            for (int x = -4; x < Width + 4; ++x)
                ASSERT_EQ(back.HotSpots()->Items(i)->HitTest(x, y) != 0, original.HotSpots()->Items(i)->HitTest(x, y) != 0)
                    << spots[i].Name << " at " << x << "," << y;
    // The drawing shows the picture itself, pixel for pixel.
    EXPECT_EQ(RenderSvgDrawing(svg, read), raster);
}

TEST(SvgExport, TheQuizMapReadBackAnswersAtEveryPixel)
{
    // 34 countries traced from a real map: islands joined by bridges, outlines of every slant.
    TMapDocument quiz;
    quiz.Open(QStringLiteral(TEST_DATA_DIR "/../../quiz/Unit2.txt"));
    const TVistrel& original = *quiz.Control();
    const QByteArray svg = WriteSvgDrawing(original);
    const TSvgDrawing read = ReadSvgDrawing(svg);
    TVistrel back(nullptr);
    back.SetBounds(0, 0, original.Width(), original.Height());
    AddHotSpots(back, read.HotSpots);
    ASSERT_EQ(back.HotSpots()->Count(), original.HotSpots()->Count());
    // ASSERT ends the test at the first pixel that differs, so one bad outline doesn't flood the
    // log.
    for (int y = -2; y < original.Height() + 2; ++y)
        for (int x = -2; x < original.Width() + 2; ++x)
            ASSERT_EQ(back.HotSpotAt(x, y), original.HotSpotAt(x, y)) << x << "," << y;
}

TEST(SvgExport, LeavesOutWhatIsNeverHit)
{
    TVistrel control(nullptr);
    control.SetBounds(0, 0, 40, 30);
    Add(control, {"kept", stRectangle, {2, 2, 10, 10}, {}, 0});
    // It never gets any points, so it has no area to hit.
    THotSpot* degenerate = control.HotSpots()->Add();
    degenerate->SetShapeType(stPolygon);
    degenerate->SetName(QStringLiteral("too few vertices"));
    const QByteArray svg = WriteSvgDrawing(control);
    // No picture was set on this control, so the drawing must not hold an image element.
    EXPECT_FALSE(svg.contains("<image"));
    const TSvgDrawing read = ReadSvgDrawing(svg);
    ASSERT_EQ(read.HotSpots.size(), 1);
    EXPECT_EQ(read.HotSpots.front().Name, QStringLiteral("kept"));
    // Without a picture the size can still be read back, and it equals the control's bounds.
    EXPECT_EQ(read.Size, QSize(40, 30));
}

}  // namespace
