// Whole maps traced into one hot spot per region, judged by the control's hit test at every
// pixel: each region's own pixels, another region's, sea far from land, the lines between
// neighbours; and Corvella's own map traced from a table of points against its hot spots.
#include "TestMaps.h"

#include <vistrel/authoring/MapDocument.h>
#include <vistrel/authoring/MapTracer.h>
#include <vistrel/authoring/RegionPolygons.h>
#include <vistrel/control/Vistrel.h>
#include <vistrel/graphics/Graphic.h>

#include <QBuffer>
#include <gtest/gtest.h>

#include <map>

namespace {

QImage JpegNoisy(const QImage& Picture, int Quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    Picture.save(&buffer, "JPEG", Quality);
    return QImage::fromData(bytes, "JPEG").convertToFormat(QImage::Format_RGB32);
}

TColourTableRow ColourRow(const char* Name, QRgb Colour)
{
    TColourTableRow row;
    row.Name = QString::fromUtf8(Name);
    row.Colour = Colour & 0xFFFFFF;
    return row;
}

TColourTableRow PointRow(const char* Name, int X, int Y)
{
    TColourTableRow row;
    row.Name = QString::fromUtf8(Name);
    row.At = QPoint(X, Y);
    return row;
}

int AnswerAt(const TVistrel& Control, int X, int Y)
{
    return Control.HotSpotAt(X, Y);
}

std::unique_ptr<TVistrel> ControlFor(const QImage& Picture, const TTracedMap& Map)
{
    auto control = std::make_unique<TVistrel>(nullptr);
    control->SetBounds(0, 0, Picture.width(), Picture.height());
    AddTracedRegions(*control, Map);
    return control;
}

TEST(MapTracer, DrawnMapsAnswerAsTheirColoursSay)
{
    const struct {
        const char* Name;
        TTestMapLayout Layout;
    } cases[] = {
        {"flat colours", {240, 180, 6, 0, false, false, false, false, 1}},
        {"land to the picture's edges", {240, 180, 6, 0, false, false, false, true, 2}},
        {"lines of 1 px, islands, an enclave, a lake", {240, 180, 7, 1, true, true, true, false, 3}},
        {"lines of 2 px", {240, 180, 7, 2, true, true, true, false, 4}},
        {"lines of 3 px, more regions", {300, 200, 9, 3, true, true, true, false, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TTestMap map = DrawTestMap(c.Layout);
        const TTracedMap traced = TraceMap(map.Picture, &map.Table, {});
        const TMapScore s = ScoreTrace(map, traced);
        std::printf("%s: own %.4f (worst %.4f), another %.5f, far sea %.5f, lines %.4f\n", c.Name, s.Own, s.WorstOwn,
                    s.Other, s.FarSea, s.Lines);
        EXPECT_GE(s.Own, 0.995);
        EXPECT_GE(s.WorstOwn, 0.98);
        EXPECT_LE(s.Other, 0.001);
        EXPECT_LE(s.FarSea, 0.005);
        EXPECT_GE(s.Lines, 0.99);
        // One hot spot per region, in table order, named and hinted as the table says.
        ASSERT_EQ(traced.Regions.size(), map.Table.size());
        for (std::size_t i = 0; i < map.Table.size(); ++i) {
            EXPECT_EQ(traced.Regions[i].Region.Name, map.Table[i].Name);
            EXPECT_EQ(traced.Regions[i].Region.Hint, map.Table[i].Name);
        }
        EXPECT_TRUE(traced.Absent.isEmpty());
    }
}

// A JPEG blurs hue over two pixels: at a coast a region's pixels take on the sea's blue and can
// look like a bluer neighbour before any tracing, so with noise the map is held to its colours
// as the tolerance reads them, and to what was drawn a little less tightly.
TEST(MapTracer, JpegNoiseWithAToleranceAnswersAsTheColoursRead)
{
    const TTestMap map = DrawTestMap({480, 360, 6, 0, false, false, true, false, 6});
    const QImage picture = JpegNoisy(map.Picture, 95);
    TMapTraceOptions options;
    options.Tolerance = 32;
    const TRegionRaster raster = MakeRegionRaster(picture, &map.Table, options);
    const TTracedMap traced = TraceMap(picture, &map.Table, options);
    ASSERT_EQ(traced.Regions.size(), map.Table.size());
    const auto control = ControlFor(picture, traced);
    int64_t labelled = 0, asRead = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const int32_t label = raster.At(x, y);
            if (label == 0) continue;
            ++labelled;
            asRead += AnswerAt(*control, x, y) == label - 1;
        }
    EXPECT_GE(double(asRead) / labelled, 0.995);
    const TMapScore s = ScoreTrace(map, traced);
    EXPECT_GE(s.Own, 0.98);
    EXPECT_LE(s.Other, 0.015);
    EXPECT_LE(s.FarSea, 0.005);
}

// Borders laid for the hit test answer exactly the region's pixels, whatever the region's
// shape: the pixel-edge convention the tracer follows matches the control's hit test.
TEST(MapTracer, BordersAnswerPixelForPixel)
{
    for (unsigned seed : {7u, 8u, 9u})
        for (double maxError : {0.0, 0.5}) {
            const TTestMap map = DrawTestMap({160, 120, 8, seed % 2 ? 0 : 1, true, true, true, seed == 9, seed});
            TMapTraceOptions options;
            options.MaxError = maxError;
            options.LineWidth = 0;
            const TTracedMap traced = TraceMap(map.Picture, &map.Table, options);
            const TMapScore s = ScoreTrace(map, traced);
            EXPECT_EQ(s.Own, 1.0) << seed << " at " << maxError;
            EXPECT_EQ(s.Other, 0.0) << seed << " at " << maxError;
            EXPECT_EQ(s.FarSea, 0.0) << seed << " at " << maxError;
        }
}

// Simplifying within half a pixel keeps the answers (above) with far fewer vertices than the
// pixel staircase, the polygonizer's rings that follow every pixel edge.
TEST(MapTracer, SimplifiedBordersHaveFarFewerVerticesThanTheStaircase)
{
    const TTestMap map = DrawTestMap({300, 200, 9, 1, true, true, true, false, 5});
    std::size_t staircase = 0, simplified = 0;
    for (const TRegionPolygon& p : PolygonizeRegions(MakeRegionRaster(map.Picture, &map.Table, {})))
        for (const auto& ring : p.Rings) staircase += ring.size();
    for (const TTracedRegion& r : TraceMap(map.Picture, &map.Table, {}).Regions) simplified += r.Outline.size();
    std::printf("vertices: %zu along pixel edges, %zu within 0.5 px\n", staircase, simplified);
    EXPECT_LT(simplified * 4, staircase * 3);
}

// A small map drawn pixel by pixel: a two-part region with a one-pixel and a two-pixel island,
// a lake in it, an enclave of another region, and a region touching the edge.
struct TSmallMap {
    QImage Picture{40, 30, QImage::Format_RGB32};
    const QRgb Sea = qRgb(0, 0, 255), Land = qRgb(200, 0, 0), Enclave = qRgb(0, 200, 0), Edge = qRgb(200, 200, 0),
               Lake = qRgb(100, 100, 255);

    TSmallMap()
    {
        Picture.fill(Sea);
        Fill(QRect(5, 5, 14, 12), Land);
        Fill(QRect(8, 8, 3, 3), Lake);
        Fill(QRect(13, 9, 3, 4), Enclave);
        Fill(QRect(25, 5, 2, 2), Land);   // a second part
        Picture.setPixel(30, 20, Land);   // a one-pixel island
        Fill(QRect(22, 25, 2, 1), Land);  // a two-pixel island
        Fill(QRect(34, 0, 6, 30), Edge);
    }
    void Fill(QRect R, QRgb C)
    {
        for (int y = R.top(); y <= R.bottom(); ++y)
            for (int x = R.left(); x <= R.right(); ++x) Picture.setPixel(x, y, C);
    }
};

TEST(MapTracer, PartsHolesAndEnclavesAnswerWhereTheyAreDrawn)
{
    const TSmallMap m;
    const std::vector<TColourTableRow> table = {ColourRow("Land", m.Land), ColourRow("Enclave", m.Enclave),
                                                ColourRow("Edge", m.Edge)};
    TMapTraceOptions options;
    options.LineWidth = 0;
    const TTracedMap traced = TraceMap(m.Picture, &table, options);
    ASSERT_EQ(traced.Regions.size(), 3u);
    const auto control = ControlFor(m.Picture, traced);
    for (int y = 0; y < m.Picture.height(); ++y)
        for (int x = 0; x < m.Picture.width(); ++x) {
            const QRgb c = m.Picture.pixel(x, y);
            const int expected = c == m.Land ? 0 : c == m.Enclave ? 1 : c == m.Edge ? 2 : -1;
            EXPECT_EQ(AnswerAt(*control, x, y), expected) << x << "," << y;
        }
    // Without IDs in the table each gets the next free one; every traced hot spot is Clipped,
    // so its looks follow its outline.
    THotSpots& spots = *control->HotSpots();
    for (int i = 0; i < spots.Count(); ++i) {
        EXPECT_EQ(spots.Items(i)->ID(), i + 1);
        EXPECT_TRUE(spots.Items(i)->Clipped());
    }
}

TEST(MapTracer, LinePixelsGoToTheNearestRegionWithinTheirWidth)
{
    // Two regions either side of a black line 3 px wide, sea below a coast line of 1 px.
    QImage picture(30, 20, QImage::Format_RGB32);
    const QRgb a = qRgb(255, 0, 0), b = qRgb(0, 255, 0), line = qRgb(0, 0, 0), sea = qRgb(0, 0, 255);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
            picture.setPixel(x, y, y >= 12 ? (y == 12 ? line : sea) : x < 10 ? a : x < 13 ? line : b);
    const std::vector<TColourTableRow> table = {ColourRow("A", a), ColourRow("B", b)};
    const struct { int Width; int X, Y; int Expected; } cases[] = {
        {2, 10, 5, 0}, {2, 12, 5, 1}, {2, 11, 5, 0},  // the middle is 2 px from both: the first side
        {2, 5, 12, 0}, {2, 20, 12, 1},                // the coast line
        {2, 20, 15, -1},                              // sea 3 px from land
        {0, 11, 5, -1}, {0, 5, 12, -1},               // no width: lines stay no region's
    };
    for (const auto& c : cases) {
        TMapTraceOptions options;
        options.LineWidth = c.Width;
        const auto control = ControlFor(picture, TraceMap(picture, &table, options));
        EXPECT_EQ(AnswerAt(*control, c.X, c.Y), c.Expected) << c.Width << " at " << c.X << "," << c.Y;
    }
}

TEST(MapTracer, WithoutATableEveryLargeColourButTheBorderIsARegionLargestFirst)
{
    const TSmallMap m;
    TMapTraceOptions options;
    options.MinArea = 5;
    const TTracedMap traced = TraceMap(m.Picture, nullptr, options);
    QStringList names;
    for (const TTracedRegion& r : traced.Regions) names << r.Region.Name;
    // Sea is the border colour; the lake (9 px) and enclave (12 px) are big enough; land has
    // 168 - 9 - 12 + 4 + 1 + 2 pixels, the edge strip 180.
    EXPECT_EQ(names, QStringList({"#c8c800", "#c80000", "#00c800", "#6464ff"}));
    options.MinArea = 10;
    EXPECT_EQ(TraceMap(m.Picture, nullptr, options).Regions.size(), 3u);  // the lake is too small
}

TEST(MapTracer, ColoursWithinTheToleranceGoToTheNearestRowTheFirstOfEquals)
{
    // Columns of 4 px, each its own colour; rows at grey 100 and a redder grey 120, tolerance 20.
    const QRgb columns[] = {qRgb(100, 100, 100), qRgb(110, 100, 100), qRgb(116, 100, 100), qRgb(140, 100, 100),
                            qRgb(100, 121, 100)};
    const int expected[] = {0, 0, 1, 1, -1};  // 110 is as near to both, so the first; 140 is 20 off
    QImage picture(20, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 20; ++x) picture.setPixel(x, y, columns[x / 4]);
    const std::vector<TColourTableRow> table = {ColourRow("Grey", qRgb(100, 100, 100)), ColourRow("Red", qRgb(120, 100, 100))};
    TMapTraceOptions options;
    options.Tolerance = 20;
    options.LineWidth = 0;
    const TTracedMap traced = TraceMap(picture, &table, options);
    const auto control = ControlFor(picture, traced);
    for (int c = 0; c < 5; ++c) EXPECT_EQ(AnswerAt(*control, c * 4 + 1, 3), expected[c]) << "column " << c;
}

TEST(MapTracer, PointRowsTakeTheAreaAroundThemAndRowsOfOneNameAddParts)
{
    // Four regions of two colours, as a four-colour map repeats them.
    QImage picture(40, 20, QImage::Format_RGB32);
    const QRgb red = qRgb(255, 0, 0), green = qRgb(0, 255, 0);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) picture.setPixel(x, y, (x / 10) % 2 ? green : red);
    const std::vector<TColourTableRow> table = {PointRow("West", 3, 3), PointRow("Middle", 15, 3),
                                                PointRow("West", 25, 10), PointRow("East", 35, 3),
                                                PointRow("Nowhere", 50, 3), PointRow("Again", 36, 5)};
    TMapTraceOptions options;
    const TTracedMap traced = TraceMap(picture, &table, options);
    ASSERT_EQ(traced.Regions.size(), 3u);
    EXPECT_EQ(traced.Absent, QStringList({"line 0: \"Nowhere\" (50,3) lies outside the picture",
                                          "line 0: \"Again\" (36,5) lies in an area an earlier row took"}));
    const auto control = ControlFor(picture, traced);
    const struct { int X, Y, Expected; } cases[] = {{0, 0, 0}, {9, 19, 0}, {10, 0, 1}, {20, 5, 0}, {29, 19, 0}, {30, 0, 2}, {39, 19, 2}};
    for (const auto& c : cases) EXPECT_EQ(AnswerAt(*control, c.X, c.Y), c.Expected) << c.X << "," << c.Y;
}

TEST(MapTracer, RowsThatNameNothingAreNamedAndMakeNoHotSpot)
{
    const TSmallMap m;
    auto missing = ColourRow("Missing", qRgb(1, 2, 3));
    missing.Line = 4;
    auto again = ColourRow("Again", m.Land);  // a colour an earlier row took
    again.Line = 5;
    auto taken = PointRow("Taken", 6, 6);  // a point in the area a colour row took
    taken.Line = 6;
    const std::vector<TColourTableRow> table = {ColourRow("Land", m.Land), missing, again, taken};
    const TTracedMap traced = TraceMap(m.Picture, &table, {});
    ASSERT_EQ(traced.Regions.size(), 1u);
    EXPECT_EQ(traced.Regions[0].Region.Name, QStringLiteral("Land"));
    EXPECT_EQ(traced.Absent, QStringList({"line 4: \"Missing\" (#010203) is not in the picture",
                                          "line 5: \"Again\" (#c80000) has the colour of an earlier row",
                                          "line 6: \"Taken\" (6,6) lies in an area an earlier row took"}));
}

TEST(MapTracer, CorvellasMapTracedFromPointsAnswersAsItsHotSpots)
{
    TMapDocument quiz;
    quiz.Open(QStringLiteral(TEST_DATA_DIR "/../../quiz/Unit2.txt"));
    const TVistrel& original = *quiz.Control();
    const QImage picture = original.Picture()->Graphic()->Image().convertToFormat(QImage::Format_RGB32);
    const int w = picture.width(), h = picture.height();
    // A point row for every 4-connected area of one colour that most of it answers one hot
    // spot: what a user would click to name the countries.
    std::vector<TColourTableRow> table;
    std::vector<bool> seen(std::size_t(w) * h, false);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (seen[std::size_t(y) * w + x]) continue;
            std::vector<QPoint> stack{{x, y}};
            std::map<int, int> answers;
            int size = 0;
            const QRgb colour = picture.pixel(x, y);
            seen[std::size_t(y) * w + x] = true;
            while (!stack.empty()) {
                const QPoint p = stack.back();
                stack.pop_back();
                ++size, ++answers[original.HotSpotAt(p.x(), p.y())];
                for (QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                    const QPoint q = p + d;
                    if (!picture.rect().contains(q) || seen[std::size_t(q.y()) * w + q.x()] || picture.pixel(q) != colour) continue;
                    seen[std::size_t(q.y()) * w + q.x()] = true;
                    stack.push_back(q);
                }
            }
            const auto most = std::max_element(answers.begin(), answers.end(), [](auto& a, auto& b) { return a.second < b.second; });
            if (most->first >= 0 && most->second * 2 > size)
                table.push_back(PointRow(qPrintable(original.HotSpots()->Items(most->first)->Name()), x, y));
        }
    const TTracedMap traced = TraceMap(picture, &table, {});
    std::map<QString, int> traced_index, original_index;
    for (std::size_t i = 0; i < traced.Regions.size(); ++i) traced_index[traced.Regions[i].Region.Name] = int(i);
    for (int i = 0; i < original.HotSpots()->Count(); ++i) original_index[original.HotSpots()->Items(i)->Name()] = i;
    EXPECT_EQ(traced.Regions.size(), original_index.size());
    const auto control = ControlFor(picture, traced);
    // Pixels the quiz's outlines answer for, and how many of them the traced map gives to the
    // same country; the quiz's own outlines are simplified, so a little differs at the borders.
    int64_t answered = 0, same = 0, otherCountry = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int o = original.HotSpotAt(x, y);
            if (o < 0) continue;
            ++answered;
            const int t = AnswerAt(*control, x, y);
            const QString name = original.HotSpots()->Items(o)->Name();
            if (t >= 0 && traced.Regions[std::size_t(t)].Region.Name == name) ++same;
            else if (t >= 0) ++otherCountry;
        }
    std::printf("Corvella: %lld pixels answered, %.4f the same country, %.4f another\n", (long long)answered,
                double(same) / answered, double(otherCountry) / answered);
    EXPECT_GE(double(same) / answered, 0.99);
    EXPECT_LE(double(otherCountry) / answered, 0.01);
}

}  // namespace
