// Outline geometry: extents, turning, the 13-point ellipse and the three hit tests.
#include <vistrel/graphics/Canvas.h>
#include <vistrel/control/HotSpotShape.h>

#include <gtest/gtest.h>
#include <memory>

namespace {

std::unique_ptr<THotSpotShape> MakeShape(TSpotShapeType type, const TPoints& points)
{
    auto s = std::make_unique<THotSpotShape>(type);
    s->SetPoints(points);
    return s;
}

std::unique_ptr<THotSpotShape> Ellipse(int x, int y, int w, int h, int angle = 0)
{
    auto s = std::make_unique<THotSpotShape>(stEllipse);
    s->SetExtents(x, y, w, h);
    s->AssumeAngle(angle);
    s->MakeEllipse();
    return s;
}

struct HitCase {
    int x, y;
    int expected;
};

void ExpectHits(const THotSpotShape& s, std::initializer_list<HitCase> cases)
{
    for (const HitCase& c : cases)
        EXPECT_EQ(s.HitTest(c.x, c.y), c.expected) << "at (" << c.x << ", " << c.y << ")";
}

}  // namespace

TEST(HotSpotShape, EllipseVerticesFollowTheBezierCircle)
{
    const auto sOwned = Ellipse(0, 0, 100, 50);
    const THotSpotShape& s = *sOwned;
    const TPoints expected = {{0, 25},   {0, 11.19288125423},   {22.38576250846, 0},
                              {50, 0},   {77.61423749154, 0},   {100, 11.19288125423},
                              {100, 25}, {100, 38.80711874577}, {77.61423749154, 50},
                              {50, 50},  {22.38576250846, 50},  {0, 38.80711874577},
                              {0, 25}};
    ASSERT_EQ(s.Points().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(s.Points()[i].x(), expected[i].x(), 1e-9) << "vertex " << i;
        EXPECT_NEAR(s.Points()[i].y(), expected[i].y(), 1e-9) << "vertex " << i;
    }
    EXPECT_EQ(QRect(s.X(), s.Y(), s.Width(), s.Height()), QRect(0, 0, 100, 50));
    EXPECT_DOUBLE_EQ(s.AnchorBox().left(), 0);
    EXPECT_DOUBLE_EQ(s.AnchorBox().right(), 100);
    EXPECT_DOUBLE_EQ(s.AnchorBox().bottom(), 50);
}

TEST(HotSpotShape, EllipseHitTestHasARimBandAndAMargin)
{
    ExpectHits(*Ellipse(0, 0, 100, 50), {{50, 25, 1},
                                        {100, 25, 2},
                                        {50, 0, 2},
                                        {102, 25, 2},  // q 1.0816
                                        {96, 25, 1},   // q 0.8464
                                        {15, 5, 2},    // q 1.13
                                        {50, -2, 0},   // q 1.1664
                                        {103, 25, 0},  // beyond the 2-pixel margin
                                        {0, 0, 0}});
}

TEST(HotSpotShape, TurnedEllipseIsHitInItsOwnAxes)
{
    // Turned a quarter: the long axis now runs vertically about the same centre (50, 25).
    const auto sOwned = Ellipse(0, 0, 100, 50, 90);
    const THotSpotShape& s = *sOwned;
    EXPECT_EQ(QRect(s.X(), s.Y(), s.Width(), s.Height()), QRect(25, -25, 50, 100));
    ExpectHits(s, {{50, 25, 1}, {50, 70, 1}, {50, 75, 2}, {70, 25, 1}, {74, 25, 2}, {77, 25, 0}, {50, 77, 2}});
}

TEST(HotSpotShape, DegenerateEllipsesAreNeverHit)
{
    ExpectHits(*Ellipse(0, 0, 0, 50), {{0, 25, 0}});
    ExpectHits(*Ellipse(0, 0, 100, 0), {{50, 0, 0}});
    // Vertex lists not made by MakeEllipse: too short ones must not be read past their end.
    for (std::size_t n : {3u, 4u, 9u}) {
        THotSpotShape s(stEllipse);
        TPoints points;
        for (std::size_t i = 0; i < n; ++i) points.emplace_back(i % 2 ? 0 : 100, i < n / 2 ? 0 : 50);
        s.SetPoints(points);
        ASSERT_EQ(s.Width(), 100);
        EXPECT_EQ(s.HitTest(50, 25), 0) << n << " vertices";
    }
}

TEST(HotSpotShape, RectangleIsHitOnAllFourEdges)
{
    const auto sOwned = MakeShape(stRectangle, {{10, 20}, {40, 20}, {40, 60}, {10, 60}});
    const THotSpotShape& s = *sOwned;
    ExpectHits(s, {{10, 20, 1}, {40, 60, 1}, {40, 20, 1}, {41, 60, 0}, {10, 61, 0}, {9, 30, 0}});
}

TEST(HotSpotShape, PolygonHitTestCountsCrossingsTowardsX1000)
{
    ExpectHits(*MakeShape(stPolygon, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}),
               {{5, 5, 1}, {5, 0, 1}, {5, 10, 0}, {0, 5, 0}, {10, 5, 0}, {0, 0, 0}, {11, 5, 0}});
    // Left and right vertices on the pointer's row count once.
    ExpectHits(*MakeShape(stPolygon, {{5, 0}, {10, 5}, {5, 10}, {0, 5}}),
               {{2, 5, 1}, {5, 5, 1}, {9, 5, 1}, {0, 5, 0}, {10, 5, 0}});
    ExpectHits(*MakeShape(stPolygon, {{1100, 0}, {1200, 0}, {1200, 10}, {1100, 10}}), {{1150, 5, 1}});
}

TEST(HotSpotShape, PolygonSpanningColumn1000IsHitInside)
{
    // The segment to x = 1000 would end inside these outlines; it ends past their right edge.
    ExpectHits(*MakeShape(stPolygon, {{990, 0}, {1010, 0}, {1010, 10}, {990, 10}}),
               {{995, 5, 1}, {1000, 5, 1}, {1005, 5, 1}, {989, 5, 0}});
    // A U whose notch holds column 1000: the notch is outside, the legs and the bar inside.
    ExpectHits(*MakeShape(stPolygon, {{980, 0}, {1020, 0}, {1020, 20}, {1010, 20}, {1010, 5},
                                      {990, 5}, {990, 20}, {980, 20}}),
               {{1000, 10, 0}, {1000, 2, 1}, {985, 10, 1}, {1015, 15, 1}});
    // Extents ending at x = 1000, and one reaching the largest x: the end needs 64 bits.
    ExpectHits(*MakeShape(stPolygon, {{900, 0}, {1000, 0}, {1000, 10}, {900, 10}}), {{950, 5, 1}});
    ExpectHits(*MakeShape(stPolygon, {{0, 0}, {2147483647.0, 0}, {2147483647.0, 10}, {0, 10}}),
               {{500, 5, 1}, {2147483646, 5, 1}});
}

TEST(HotSpotShape, NegativeExtentsAreHitWithinTheirBox)
{
    // Width and Height as Right and Bottom written left of X and above Y leave them: the
    // box runs from X + Width to X.
    for (TSpotShapeType type : {stRectangle, stPolygon}) {
        auto s = MakeShape(type, {{20, 30}, {50, 30}, {50, 60}, {20, 60}});
        s->SetExtents(50, 60, -30, -30);
        ExpectHits(*s, {{30, 40, 1}, {21, 31, 1}, {49, 59, 1}, {19, 40, 0}, {51, 40, 0}, {30, 61, 0}});
    }
}

TEST(HotSpotShape, PolygonVerticesAreRoundedHalfToEven)
{
    // x 10.5 rounds to 10, so the left edge at x = 10 is hit only from its right side.
    const auto sOwned = MakeShape(stPolygon, {{10.5, 0}, {20, 0}, {20, 10}, {10.5, 10}});
    const THotSpotShape& s = *sOwned;
    EXPECT_EQ(s.X(), 10);
    ExpectHits(s, {{10, 5, 0}, {11, 5, 1}});
}

TEST(HotSpotShape, HugeCoordinatesDoNotOverflowTheHitTest)
{
    const int big = 2000000000;
    // Right of x = 1000, so the test segment runs leftwards across the left edge.
    const auto sOwned = MakeShape(stPolygon, {{2000, -big}, {big, -big}, {big, big}, {2000, big}});
    const THotSpotShape& s = *sOwned;
    EXPECT_EQ(s.Height(), 2147483647);  // 4e9 does not fit: the extent saturates
    ExpectHits(s, {{1000000000, 0, 1}, {big - 1, 100000000, 1}, {2001, -big + 1, 1}, {1999, 0, 0}});
    EXPECT_EQ(Orientation({-big, -big}, {big, big}, {big, -big}), -1);
    EXPECT_EQ(Orientation({-big, -big}, {big, big}, {-big, big}), 1);
    const auto rOwned = MakeShape(stRectangle, {{big, big}, {2147483647.0, big}, {2147483647.0, 2147483647.0}, {big, 2147483647.0}});
    const THotSpotShape& r = *rOwned;
    ExpectHits(r, {{2147483647, 2147483647, 1}, {big - 1, big, 0}});
}

TEST(HotSpotShape, TurningARectangleAboutItsCentre)
{
    const auto sOwned = MakeShape(stRectangle, {{0, 0}, {100, 0}, {100, 50}, {0, 50}});
    THotSpotShape& s = *sOwned;
    s.Rotate(90);
    const TPoints expected = {{25, 75}, {25, -25}, {75, -25}, {75, 75}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(s.Points()[i].x(), expected[i].x(), 1e-9) << "vertex " << i;
        EXPECT_NEAR(s.Points()[i].y(), expected[i].y(), 1e-9) << "vertex " << i;
    }
    EXPECT_EQ(QRect(s.X(), s.Y(), s.Width(), s.Height()), QRect(25, -25, 50, 100));
    EXPECT_EQ(s.Angle(), 90);
}

TEST(HotSpotShape, WritesThatChangeNothing)
{
    // The same angle again: not even the extents are recomputed.
    const auto sOwned = MakeShape(stRectangle, {{0, 0}, {100, 0}, {100, 50}, {0, 50}});
    THotSpotShape& s = *sOwned;
    s.SetExtents(s.X(), s.Y(), 7, s.Height());
    s.Rotate(0);
    EXPECT_EQ(s.Width(), 7);
    // Two vertices are refused by SetPoints.
    const TPoints before = s.Points();
    s.SetPoints({{1, 1}, {2, 2}});
    EXPECT_EQ(s.Points(), before);
    EXPECT_EQ(s.Width(), 7);
    // Without vertices only the angle changes.
    THotSpotShape empty(stPolygon);
    empty.Rotate(30);
    EXPECT_EQ(empty.Angle(), 30);
    EXPECT_TRUE(empty.Points().empty());
}

TEST(HotSpotShape, TurnedEllipseIsGeneratedAboutTheGivenExtents)
{
    const auto sOwned = Ellipse(0, 0, 100, 50, 90);
    const THotSpotShape& s = *sOwned;
    EXPECT_EQ(s.Angle(), 90);
    EXPECT_NEAR(s.AnchorCentre().x(), 50, 1e-9);
    EXPECT_NEAR(s.AnchorCentre().y(), 25, 1e-9);
    EXPECT_NEAR(s.Points()[0].x(), 50, 1e-9);  // the left end turned to the bottom
    EXPECT_NEAR(s.Points()[0].y(), 75, 1e-9);
}

TEST(HotSpotShape, DrawingTheOutline)
{
    QImage image(40, 40, QImage::Format_RGB32);
    struct Case {
        TSpotShapeType type;
        TPoints points;
        QPoint inside;
        bool insideFilled;
    };
    const Case cases[] = {
        {stRectangle, {{5, 5}, {30, 5}, {30, 30}, {5, 30}}, {15, 15}, true},
        {stPolygon, {{5, 5}, {30, 5}, {5, 30}}, {8, 8}, true},
        {stEllipse, {}, {20, 20}, false},  // a Bezier outline is never filled
    };
    for (const Case& c : cases) {
        image.fill(Qt::white);
        TCanvas canvas(&image);
        canvas.Pen().SetColor(clBlack);
        canvas.Brush().SetColor(clRed);
        auto s = c.type == stEllipse ? Ellipse(5, 5, 30, 30) : MakeShape(c.type, c.points);
        s->Draw(canvas);
        EXPECT_EQ(canvas.Pixels(c.inside.x(), c.inside.y()), c.insideFilled ? clRed : clWhite);
        EXPECT_EQ(canvas.Pixels(5, c.type == stEllipse ? 20 : 5), clBlack) << "outline";
        EXPECT_EQ(canvas.Pixels(38, 38), clWhite);
    }
    // Outlines without vertices, or an ellipse of too few, draw nothing.
    image.fill(Qt::white);
    TCanvas canvas(&image);
    THotSpotShape empty(stPolygon);
    empty.Draw(canvas);
    MakeShape(stEllipse, {{1, 1}, {20, 1}, {20, 20}})->Draw(canvas);
    EXPECT_EQ(image, [] { QImage w(40, 40, QImage::Format_RGB32); w.fill(Qt::white); return w; }());
}
