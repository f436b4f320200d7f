// Clip regions: inscribed ellipses and even-odd polygons, and when none can be made.
#include <vistrel/graphics/Region.h>

#include <gtest/gtest.h>

TEST(Region, EllipseIsInscribedInItsBox)
{
    const auto r = CreateEllipticRgn(10, 20, 50, 40);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->contains(QPoint(30, 30)));
    EXPECT_TRUE(r->contains(QPoint(29, 20)));  // the middle columns reach top and bottom
    EXPECT_TRUE(r->contains(QPoint(30, 39)));
    EXPECT_TRUE(r->contains(QPoint(10, 30)));  // the middle row reaches both sides
    EXPECT_TRUE(r->contains(QPoint(49, 30)));
    EXPECT_FALSE(r->contains(QPoint(10, 20)));  // box corners lie outside the ellipse
    EXPECT_FALSE(r->contains(QPoint(49, 39)));
    EXPECT_EQ(r->boundingRect(), QRect(10, 20, 40, 20));
    EXPECT_EQ(CreateEllipticRgn(50, 40, 10, 20), r);  // corners in any order
}

TEST(Region, EllipseCoversThePixelsWhoseCentreIsInside)
{
    // Box 8 x 4: centre (4, 2), semi-axes 4 and 2. Row 0's centres lie at y 0.5, where the
    // ellipse spans x 4 -+ 2.65 (1.35 to 6.65): the centres 1.5 to 6.5, pixels 1 to 6. Rows 1
    // and 2 reach 0 to 7; row 3 mirrors row 0.
    const auto r = CreateEllipticRgn(0, 0, 8, 4);
    ASSERT_TRUE(r);
    const char* rows[] = {".######.", "########", "########", ".######."};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(r->contains(QPoint(x, y)), rows[y][x] == '#') << x << "," << y;
}

TEST(Region, NoRegionWhenItCannotBeMade)
{
    EXPECT_FALSE(CreateEllipticRgn(5, 5, 5, 20));
    EXPECT_FALSE(CreateEllipticRgn(5, 5, 20, 5));
    EXPECT_FALSE(CreateEllipticRgn(0, 0, 2000000000, 10));
    EXPECT_FALSE(CreatePolygonRgn({}));
    EXPECT_FALSE(CreatePolygonRgn({{0, 0}, {10, 10}}));
    EXPECT_FALSE(CreatePolygonRgn({{0, 0}, {10, 0}, {0, 2000000000}}));
}

TEST(Region, PolygonFollowsTheEvenOddRule)
{
    // A square traced twice over a smaller one: the overlap is outside by even-odd.
    const auto ring = CreatePolygonRgn({{0, 0}, {20, 0}, {20, 20}, {0, 20}, {0, 0},
                                        {5, 5}, {15, 5}, {15, 15}, {5, 15}, {5, 5}});
    ASSERT_TRUE(ring);
    EXPECT_TRUE(ring->contains(QPoint(2, 10)));
    EXPECT_FALSE(ring->contains(QPoint(10, 10)));

    // Coverage: left and top edges in, right and bottom edges out.
    const auto triangle = CreatePolygonRgn({{0, 0}, {8, 0}, {0, 8}});
    ASSERT_TRUE(triangle);
    EXPECT_TRUE(triangle->contains(QPoint(7, 0)));
    EXPECT_FALSE(triangle->contains(QPoint(7, 1)));
    EXPECT_TRUE(triangle->contains(QPoint(0, 7)));
    EXPECT_FALSE(triangle->contains(QPoint(0, 8)));
    const auto square = CreatePolygonRgn({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    ASSERT_TRUE(square);
    EXPECT_EQ(square->boundingRect(), QRect(0, 0, 10, 10));
    EXPECT_EQ(square->rectCount(), 1);
}
