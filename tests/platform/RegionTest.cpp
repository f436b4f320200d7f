// Clip regions: inscribed ellipses and even-odd polygons, and when none can be made.
#include "Region.h"

#include <gtest/gtest.h>

TEST(Region, EllipseIsInscribedInItsBox)
{
    const auto r = CreateEllipticRgn(10, 20, 50, 40);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->contains(QPoint(30, 30)));
    EXPECT_TRUE(r->contains(QPoint(11, 30)));   // left end of the middle row
    EXPECT_TRUE(r->contains(QPoint(48, 30)));
    EXPECT_FALSE(r->contains(QPoint(10, 20)));  // box corners lie outside the ellipse
    EXPECT_FALSE(r->contains(QPoint(49, 39)));
    EXPECT_TRUE(QRect(10, 20, 40, 20).contains(r->boundingRect()));
    EXPECT_EQ(CreateEllipticRgn(50, 40, 10, 20), r);  // corners in any order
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
    const auto square = CreatePolygonRgn({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    ASSERT_TRUE(square);
    EXPECT_EQ(square->boundingRect(), QRect(0, 0, 10, 10));
    EXPECT_EQ(square->rectCount(), 1);
}
