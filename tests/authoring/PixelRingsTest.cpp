// Pixel borders traced from masks drawn as text, and the outlines made of them judged by the
// control's own hit test and by the pixel-centre (even-odd) rule an SVG fill follows.
#include <vistrel/authoring/PixelRings.h>
#include <vistrel/control/Vistrel.h>

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// '#' marks a pixel of the set; the mask starts at Origin.
TPixelMask MaskOf(const QStringList& Rows, QPoint Origin = {})
{
    TPixelMask mask(QRect(Origin, QSize(int(Rows.first().size()), int(Rows.size()))));
    for (int y = 0; y < Rows.size(); ++y)
        for (int x = 0; x < Rows[y].size(); ++x)
            if (Rows[y][x] == QLatin1Char('#')) mask.Set(Origin.x() + x, Origin.y() + y);
    return mask;
}

// Even-odd at the pixel's centre: what a crisp SVG fill of the rings covers.
bool CentreInside(const std::vector<TPixelRing>& Rings, int X, int Y)
{
    const double px = X + 0.5, py = Y + 0.5;
    bool inside = false;
    for (const TPixelRing& ring : Rings)
        for (std::size_t i = 0; i < ring.size(); ++i) {
            const QPoint& a = ring[i];
            const QPoint& b = ring[(i + 1) % ring.size()];
            if ((a.y() > py) != (b.y() > py) && px < a.x() + (py - a.y()) * (b.x() - a.x()) / double(b.y() - a.y()))
                inside = !inside;
        }
    return inside;
}

struct TMaskCase {
    const char* Name;
    QStringList Rows;
    std::size_t Rings;
};

const TMaskCase Cases[] = {
    {"one pixel", {"#"}, 1},
    {"a bar", {"....", ".##.", "...."}, 1},
    {"an L", {"#..", "#..", "###"}, 1},
    {"pixels meeting at a corner only", {"#.", ".#"}, 2},
    {"a ring with a hole", {"###", "#.#", "###"}, 2},
    {"an island in a lake", {"#####", "#...#", "#.#.#", "#...#", "#####"}, 3},
    {"a hole touching the border at a corner", {"####", "#..#", "#.##", "####"}, 2},
    {"a comb", {"#.#.#", "#####"}, 1},
    {"two separate blocks", {"##..##", "##..##"}, 2},
    // Pixels of the set meeting at a corner stay apart, so holes meeting at one are one.
    {"holes meeting at a corner", {"#####", "#.#.#", "##.##", "#####"}, 2},
};

}  // namespace

TEST(PixelRings, TracedBordersHoldExactlyTheMasksPixels)
{
    for (const TMaskCase& c : Cases) {
        SCOPED_TRACE(c.Name);
        const TPixelMask mask = MaskOf(c.Rows, QPoint(3, -2));
        const std::vector<TPixelRing> rings = TracePixelRings(mask);
        EXPECT_EQ(rings.size(), c.Rings);
        for (const TPixelRing& ring : rings) {
            ASSERT_GE(ring.size(), 4u);
            for (std::size_t i = 0; i < ring.size(); ++i) {
                const QPoint& a = ring[i];
                const QPoint& b = ring[(i + 1) % ring.size()];
                const QPoint& next = ring[(i + 2) % ring.size()];
                EXPECT_TRUE(a.x() == b.x() || a.y() == b.y()) << "a slanted edge";
                // Every vertex is a turn: straight runs are one edge.
                EXPECT_FALSE((a.x() == b.x() && b.x() == next.x()) || (a.y() == b.y() && b.y() == next.y()));
            }
        }
        const TPixelRing joined = JoinPixelRings(rings);
        for (int y = mask.Area.top() - 1; y <= mask.Area.bottom() + 1; ++y)
            for (int x = mask.Area.left() - 1; x <= mask.Area.right() + 1; ++x) {
                EXPECT_EQ(CentreInside(rings, x, y), mask.Contains(x, y)) << x << "," << y;
                EXPECT_EQ(CentreInside({joined}, x, y), mask.Contains(x, y)) << "joined " << x << "," << y;
            }
    }
}

TEST(PixelRings, ControlPolygonIsHitAtExactlyTheMasksPixels)
{
    for (const TMaskCase& c : Cases) {
        SCOPED_TRACE(c.Name);
        const TPixelMask mask = MaskOf(c.Rows, QPoint(4, 6));
        TVistrel control(nullptr);
        control.SetBounds(0, 0, 40, 40);
        THotSpot* spot = control.HotSpots()->Add();
        spot->SetShapeType(stPolygon);
        spot->SetPoints(ControlPolygon(JoinPixelRings(TracePixelRings(mask))));
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                EXPECT_EQ(control.HotSpotAt(x, y) == 0, mask.Contains(x, y)) << x << "," << y;
    }
}

TEST(PixelRings, AnEmptyMaskHasNoBorder)
{
    EXPECT_TRUE(TracePixelRings(TPixelMask(QRect(0, 0, 5, 5))).empty());
    EXPECT_TRUE(TracePixelRings(TPixelMask()).empty());
    EXPECT_TRUE(JoinPixelRings({}).empty());
}
