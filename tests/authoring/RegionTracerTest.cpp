// TraceRegion on pictures drawn here, judged by the control's own hit test of the traced
// outline against the region as drawn.
#include <vistrel/authoring/OutlineParts.h>
#include <vistrel/authoring/RegionTracer.h>
#include <vistrel/control/Vistrel.h>

#include <QBuffer>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QColor Background(200, 200, 190);
const QColor Region(30, 90, 160);

struct TDrawn {
    QImage Picture;
    QImage Truth;  // the region's pixels, white, drawn without smoothing
};

TDrawn Draw(QSize Size, const QPainterPath& Shape, bool Smooth, const QPainterPath& Hole = {})
{
    TDrawn drawn{QImage(Size, QImage::Format_RGB32), QImage(Size, QImage::Format_Grayscale8)};
    drawn.Picture.fill(Background);
    drawn.Truth.fill(Qt::black);
    QPainter picture(&drawn.Picture);
    picture.setRenderHint(QPainter::Antialiasing, Smooth);
    picture.fillPath(Shape, Region);
    picture.fillPath(Hole, Background);
    QPainter truth(&drawn.Truth);
    truth.fillPath(Shape, Qt::white);  // holes are ignored: the outline is the outer border
    return drawn;
}

QImage ThroughJpeg(const QImage& Picture)
{
    QImage noisy = Picture;
    QRandomGenerator random(17);
    for (int y = 0; y < noisy.height(); ++y)
        for (int x = 0; x < noisy.width(); ++x) {
            const QColor c = noisy.pixelColor(x, y);
            const auto jitter = [&](int v) { return std::clamp(v + random.bounded(-6, 7), 0, 255); };
            noisy.setPixelColor(x, y, QColor(jitter(c.red()), jitter(c.green()), jitter(c.blue())));
        }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    noisy.save(&buffer, "JPG", 60);
    return QImage::fromData(buffer.data(), "JPG");
}

QPainterPath Polygon(std::initializer_list<QPointF> Points)
{
    QPainterPath path;
    path.addPolygon(QPolygonF(Points));
    path.closeSubpath();
    return path;
}

QPainterPath Ellipse(QRectF Box)
{
    QPainterPath path;
    path.addEllipse(Box);
    return path;
}

// Which pixels the control says lie inside the traced outline.
QImage HitMap(const QPolygon& Outline, QSize Size)
{
    TVistrel control(nullptr);
    control.SetBounds(0, 0, Size.width(), Size.height());
    THotSpot* spot = control.HotSpots()->Add();
    spot->SetShapeType(stPolygon);
    TPoints points;
    for (const QPoint& p : Outline) points.emplace_back(p);
    spot->SetPoints(points);
    QImage hits(Size, QImage::Format_Grayscale8);
    for (int y = 0; y < Size.height(); ++y)
        for (int x = 0; x < Size.width(); ++x)
            hits.setPixel(x, y, control.HotSpotAt(x, y) >= 0 ? 0xffffffff : 0xff000000);
    return hits;
}

bool In(const QImage& Mask, int x, int y) { return qGray(Mask.pixel(x, y)) > 127; }

// Pixels counted both ways: region pixels hit, region pixels, hit pixels.
struct TOverlap {
    int Both = 0, Region = 0, Hit = 0;
};

TOverlap Overlap(const QImage& Truth, const QImage& Hits)
{
    TOverlap o;
    for (int y = 0; y < Truth.height(); ++y)
        for (int x = 0; x < Truth.width(); ++x) {
            o.Region += In(Truth, x, y);
            o.Hit += In(Hits, x, y);
            o.Both += In(Truth, x, y) && In(Hits, x, y);
        }
    return o;
}

// The farthest a pixel on the wrong side of the outline lies from the region's border: the
// distance to the nearest pixel of the other side of the truth.
double WorstMisplacement(const QImage& Truth, const QImage& Hits)
{
    const int reach = 6;
    double worst = 0;
    for (int y = 0; y < Truth.height(); ++y)
        for (int x = 0; x < Truth.width(); ++x) {
            const bool inside = In(Truth, x, y);
            if (inside == In(Hits, x, y)) continue;
            double nearest = reach + 1;
            for (int dy = -reach; dy <= reach; ++dy)
                for (int dx = -reach; dx <= reach; ++dx) {
                    const QPoint p(x + dx, y + dy);
                    // Beyond the picture counts as outside the region.
                    const bool other = Truth.rect().contains(p) ? In(Truth, p.x(), p.y()) != inside : inside;
                    if (other) nearest = std::min(nearest, std::hypot(dx, dy));
                }
            worst = std::max(worst, nearest);
        }
    return worst;
}

struct TCase {
    const char* Name;
    std::function<TDrawn()> Make;
    QPoint At;
    bool Compact;  // judged by shares; otherwise by distance from the border
};

class TraceRegionTest : public ::testing::TestWithParam<TCase> {};

TEST_P(TraceRegionTest, OutlineCoversTheRegionAsTheControlHitTestsIt)
{
    const TDrawn drawn = GetParam().Make();
    const TTraceOptions options;
    const QPolygon outline = TraceRegion(drawn.Picture, GetParam().At, options);
    ASSERT_GE(outline.size(), 3);
    const QImage hits = HitMap(outline, drawn.Picture.size());
    if (GetParam().Compact) {
        const TOverlap o = Overlap(drawn.Truth, hits);
        EXPECT_GE(o.Both, 0.97 * o.Region) << o.Both << " of " << o.Region << " region pixels hit";
        EXPECT_GE(o.Both, 0.97 * o.Hit) << o.Both << " of " << o.Hit << " hit pixels in the region";
    } else {
        EXPECT_LE(WorstMisplacement(drawn.Truth, hits), options.MaxError + 1.5);
    }
}

const QSize PictureSize(160, 120);

INSTANTIATE_TEST_SUITE_P(
    Pictures, TraceRegionTest,
    ::testing::Values(
        TCase{"Polygon", [] { return Draw(PictureSize, Polygon({{20, 15}, {130, 25}, {100, 100}, {60, 70}, {25, 95}}), false); },
              {60, 40}, true},
        TCase{"SmoothEllipse", [] { return Draw(PictureSize, Ellipse({30, 20, 100, 70}), true); }, {80, 55}, true},
        TCase{"SmoothPolygon", [] { return Draw(PictureSize, Polygon({{10.3, 10.7}, {150.2, 30.5}, {80.6, 110.1}}), true); },
              {80, 50}, true},
        // Smoothing and JPEG blur the border by a pixel or two: a compact region is a large one.
        TCase{"JpegNoise",
              [] {
                  TDrawn d = Draw({320, 240}, Polygon({{20, 20}, {290, 40}, {250, 220}, {40, 200}}), true);
                  d.Picture = ThroughJpeg(d.Picture);
                  return d;
              },
              {150, 120}, true},
        TCase{"TouchesTheEdges", [] { return Draw(PictureSize, Polygon({{-10, -10}, {90, -10}, {60, 70}, {-10, 130}}), false); },
              {10, 10}, true},
        TCase{"WithAHole", [] { return Draw(PictureSize, Ellipse({10, 10, 140, 100}), false, Ellipse({60, 45, 30, 20})); },
              {30, 60}, true},
        TCase{"ThinDiagonalBand", [] { return Draw(PictureSize, Polygon({{10, 10}, {14, 10}, {150, 110}, {146, 110}}), true); },
              {80, 59}, false},
        TCase{"Tiny", [] { return Draw(PictureSize, Polygon({{70, 50}, {75, 50}, {75, 54}, {70, 54}}), false); },
              {72, 52}, false}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(TraceRegion, NothingToTraceGivesAnEmptyOutline)
{
    QImage picture(20, 10, QImage::Format_RGB32);
    picture.fill(Background);
    picture.setPixelColor(5, 5, Region);  // a lone pixel has no inside
    struct {
        const char* Name;
        QImage Picture;
        QPoint At;
    } cases[] = {
        {"left of the picture", picture, {-1, 3}},
        {"below the picture", picture, {3, 10}},
        {"no picture", QImage(), {0, 0}},
        {"a lone pixel", picture, {5, 5}},
    };
    for (const auto& c : cases) EXPECT_TRUE(TraceRegion(c.Picture, c.At).isEmpty()) << c.Name;
}

TEST(TraceRegion, ToleranceDecidesWhereTheRegionStops)
{
    // Three bands, each 40 levels of blue brighter than the last.
    QImage picture(90, 30, QImage::Format_RGB32);
    for (int x = 0; x < 90; ++x)
        for (int y = 0; y < 30; ++y) picture.setPixelColor(x, y, QColor(0, 0, 100 + 40 * (x / 30)));
    struct {
        int Tolerance;
        int Right;  // the region's rightmost x
    } cases[] = {{0, 29}, {39, 29}, {40, 59}, {80, 89}};
    for (const auto& c : cases) {
        const QImage hits = HitMap(TraceRegion(picture, {5, 5}, {c.Tolerance, 1.0}), picture.size());
        EXPECT_TRUE(In(hits, c.Right, 15)) << "tolerance " << c.Tolerance;
        if (c.Right < 89) {
            EXPECT_FALSE(In(hits, c.Right + 1, 15)) << "tolerance " << c.Tolerance;
        }
    }
    // 8-connected: two squares touching at a corner are one region.
    QImage corners(20, 20, QImage::Format_RGB32);
    corners.fill(Background);
    QPainter(&corners).fillRect(2, 2, 8, 8, Region);
    QPainter(&corners).fillRect(10, 10, 8, 8, Region);
    const QImage hits = HitMap(TraceRegion(corners, {4, 4}), corners.size());
    EXPECT_TRUE(In(hits, 4, 4));
    EXPECT_TRUE(In(hits, 15, 15));
    EXPECT_FALSE(In(hits, 15, 4));
}

}  // namespace

namespace {

// Red parts over white: a block, an island with a white lake, a red enclave inside a blue
// region, and a red line a pixel high.
struct TColourMap {
    QImage Picture{160, 100, QImage::Format_RGB32};
    std::vector<QPoint> Seeds;  // a pixel of each red region, topmost first

    TColourMap()
    {
        Picture.fill(Qt::white);
        QPainter painter(&Picture);
        painter.fillRect(10, 10, 30, 20, QColor(220, 0, 0));
        painter.fillRect(60, 10, 40, 40, QColor(220, 0, 0));
        painter.fillRect(70, 20, 10, 10, Qt::white);
        painter.fillRect(110, 50, 40, 40, QColor(0, 0, 200));
        painter.fillRect(125, 65, 10, 10, QColor(224, 4, 0));  // near enough at tolerance 32
        painter.fillRect(10, 80, 60, 1, QColor(220, 0, 0));
        Seeds = {{15, 15}, {62, 12}, {127, 67}, {30, 80}};
    }
};

}  // namespace

TEST(TraceAllOfColour, TracesEveryRegionOfTheColourAsTraceRegionDoes)
{
    const TColourMap map;
    const std::vector<QPolygon> outlines = TraceAllOfColour(map.Picture, {12, 12});
    // Simplified to a pixel, the line keeps no inside and is left out, as TraceRegion leaves it.
    ASSERT_TRUE(TraceRegion(map.Picture, map.Seeds.back()).isEmpty());
    ASSERT_EQ(outlines.size(), map.Seeds.size() - 1);
    for (std::size_t i = 0; i < outlines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(outlines[i], TraceRegion(map.Picture, map.Seeds[i]));
    }
    // Clicked anywhere on one of them, the same regions.
    EXPECT_EQ(TraceAllOfColour(map.Picture, {128, 70}), outlines);
}

TEST(TraceAllOfColour, JoinedOutlineAnswersAtEveryPartAndNowhereElse)
{
    const TColourMap map;
    std::vector<TPoints> rings;
    for (const QPolygon& outline : TraceAllOfColour(map.Picture, {12, 12}, {32, 0.5}))
        rings.emplace_back(outline.begin(), outline.end());
    THotSpot spot(nullptr);
    spot.SetShapeType(stPolygon);
    spot.SetPoints(JoinRings(rings));
    for (int y = 0; y < map.Picture.height(); ++y)
        for (int x = 0; x < map.Picture.width(); ++x) {
            const QRgb colour = map.Picture.pixel(x, y);
            const bool red = qRed(colour) > 200 && qBlue(colour) < 50;
            const bool lake = x >= 70 && x < 80 && y >= 20 && y < 30;  // holes are not cut
            EXPECT_EQ(spot.HitTest(x, y) != 0, red || lake) << x << ", " << y;
        }
}

TEST(TraceAllOfColour, NothingOutsideThePicture)
{
    const TColourMap map;
    EXPECT_TRUE(TraceAllOfColour(map.Picture, {-1, 5}).empty());
    EXPECT_TRUE(TraceAllOfColour(map.Picture, {160, 5}).empty());
    EXPECT_TRUE(TraceAllOfColour(QImage(), {0, 0}).empty());
}
