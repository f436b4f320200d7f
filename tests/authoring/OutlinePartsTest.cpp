// Outlines of several parts: joined rings answer at every pixel as their even-odd sum, the
// bridges at none, and splitting gives the rings and parts back.
#include <vistrel/authoring/OutlineParts.h>
#include <vistrel/control/HotSpotShape.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

// GoogleTest finds this by argument-dependent lookup, so it has to stay in QPoint's own namespace,
// the global one; inside the unnamed namespace below it would not be found, and a failed
// comparison would not list its pixels as (x,y).
inline void PrintTo(const QPoint& P, std::ostream* Out)
{
    *Out << "(" << P.x() << "," << P.y() << ")";
}

namespace {

// Corners without a closing repeat. Every box runs the same way round, so a lake differs from land
// only by nesting, not by direction.
TPoints Box(int X0, int Y0, int X1, int Y1)
{
    return {{double(X0), double(Y0)}, {double(X1), double(Y0)}, {double(X1), double(Y1)}, {double(X0), double(Y1)}};
}

std::unique_ptr<THotSpotShape> Polygon(const TPoints& Points)
{
    auto shape = std::make_unique<THotSpotShape>(stPolygon);
    shape->SetPoints(Points);
    return shape;
}

/** Every pixel of the frame where Outline's hit test differs from the even-odd sum of Rings'. */
std::vector<QPoint> Differences(const TPoints& Outline, const std::vector<TPoints>& Rings)
{
    const auto whole = Polygon(Outline);
    std::vector<std::unique_ptr<THotSpotShape>> parts;
    for (const TPoints& r : Rings) parts.push_back(Polygon(r));
    std::vector<QPoint> out;
    // The frame reaches past the outermost vertices used here (5 and 115), so a stray answer
    // outside the shapes is caught too.
    for (int y = -2; y < 120; ++y)
        for (int x = -2; x < 120; ++x) {
            int sum = 0;
            for (const auto& p : parts) sum += p->HitTest(x, y) != 0;
            // In lake_with_an_island, pixel (50, 50) lies in three boxes, an odd sum, so the
            // outline must answer there; (35, 35) lies in two, so it must not.
            if ((whole->HitTest(x, y) != 0) != (sum % 2 == 1)) out.emplace_back(x, y);
        }
    return out;
}

std::vector<QPoint> Rounded(const TPoints& Ring)
{
    return RoundVertices(Ring);
}

/** Whether A is B's vertices, starting anywhere. */
bool SameRing(const TPoints& A, const TPoints& B)
{
    // Turns B one vertex at a time through each possible start. The direction is not tried, so a
    // reversed ring does not match, and two empty rings give false because the loop never runs.
    if (A.size() != B.size()) return false;
    std::vector<QPoint> a = Rounded(A), b = Rounded(B);
    for (std::size_t k = 0; k < b.size(); ++k) {
        if (a == b) return true;
        std::rotate(b.begin(), b.begin() + 1, b.end());
    }
    return false;
}

// Name becomes the end of the test's name, so it may hold only letters, digits and underscores.
struct TJoinCase {
    const char* Name;
    std::vector<TPoints> Rings;
};

const TJoinCase JoinCases[] = {
    {"side_by_side", {Box(10, 10, 30, 30), Box(50, 12, 70, 28)}},
    {"one_below_the_other", {Box(10, 10, 30, 30), Box(12, 60, 28, 80)}},
    {"diagonal", {Box(10, 10, 20, 20), Box(47, 83, 60, 97)}},
    {"slanted_edges", {{{10, 10}, {40, 17}, {23, 45}}, {{70, 5}, {101, 33}, {66, 58}, {80, 30}}}},
    {"three_islands", {Box(40, 40, 60, 60), Box(5, 5, 15, 15), Box(90, 90, 110, 110), Box(5, 90, 12, 100)}},
    {"lake_with_an_island", {Box(10, 10, 100, 100), Box(30, 30, 80, 80), Box(45, 45, 60, 60)}},
    {"fractional_vertices", {{{10.4, 10.6}, {30.5, 11.5}, {29.2, 33.7}}, {{60.5, 70.5}, {90.5, 71.5}, {75.1, 99.9}}}},
};

class JoinRingsTest : public testing::TestWithParam<TJoinCase> {};

TEST_P(JoinRingsTest, AnswersAsItsRingsDoAndSplitsBackIntoThem)
{
    const std::vector<TPoints>& rings = GetParam().Rings;
    const TPoints joined = JoinRings(rings);
    // A bridge that covered even one pixel would show up here as a difference.
    EXPECT_EQ(Differences(joined, rings), std::vector<QPoint>{});
    const std::vector<TPoints> split = SplitRings(joined);
    // With the counts equal and the rings of a case all distinct, finding each ring in the split
    // means nothing was added or lost; their order is left free.
    ASSERT_EQ(split.size(), rings.size());
    for (const TPoints& ring : rings)
        EXPECT_TRUE(std::any_of(split.begin(), split.end(), [&](const TPoints& s) { return SameRing(s, ring); }));
}

INSTANTIATE_TEST_SUITE_P(Rings, JoinRingsTest, testing::ValuesIn(JoinCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(JoinRings, DropsRingsTooSmallAndTheClosingRepeat)
{
    EXPECT_TRUE(JoinRings({}).empty());
    EXPECT_TRUE(JoinRings({{{1, 1}, {5, 5}}}).empty());
    TPoints closed = Box(10, 10, 20, 20);
    closed.push_back(closed.front());
    // Exact equality: the two-point ring goes, the fifth point repeating (10, 10) goes, and the
    // remaining ring keeps its start and order.
    EXPECT_EQ(JoinRings({{{1, 1}, {5, 5}}, closed}), Box(10, 10, 20, 20));
}

TEST(SplitRings, APlainPolygonIsItsOwnRing)
{
    const TPoints triangle{{10, 10}, {40, 17}, {23, 45}};
    EXPECT_EQ(SplitRings(triangle), std::vector<TPoints>{triangle});
}

TEST(SplitParts, EachPartKeepsItsOwnHoles)
{
    const TPoints mainland = Box(10, 10, 100, 100), lake = Box(30, 30, 80, 80);
    const TPoints islandInLake = Box(45, 45, 60, 60), offshore = Box(105, 20, 115, 30);
    // The rings are passed out of nesting order, so the lake has to be matched to the mainland by
    // where it lies.
    const std::vector<TPoints> parts = SplitParts(JoinRings({offshore, lake, mainland, islandInLake}));
    // Four rings make three parts: the mainland with its lake, the island in that lake, and the
    // offshore island.
    ASSERT_EQ(parts.size(), 3u);
    int withLake = 0;
    for (const TPoints& part : parts) {
        const std::vector<TPoints> rings = SplitRings(part);
        if (rings.size() == 2) {
            ++withLake;
            EXPECT_EQ(Differences(part, {mainland, lake}), std::vector<QPoint>{});
        } else {
            ASSERT_EQ(rings.size(), 1u);
            EXPECT_TRUE(SameRing(rings[0], islandInLake) || SameRing(rings[0], offshore));
        }
    }
    EXPECT_EQ(withLake, 1);
}

TEST(CutHole, TakesOutOnlyWhatTheHoleCovers)
{
    const TPoints country = Box(10, 10, 60, 60);
    // A lake inside answers nothing; a hole reaching past the edge takes only its inner part.
    EXPECT_EQ(Differences(CutHole(country, Box(20, 20, 40, 40)), {country, Box(20, 20, 40, 40)}), std::vector<QPoint>{});
    // The hole overlaps the country only in (40, 40)-(60, 60). Summing with the whole hole instead
    // would make its outer part, up to 90, answer as land.
    EXPECT_EQ(Differences(CutHole(country, Box(40, 40, 90, 90)), {country, Box(40, 40, 60, 60)}), std::vector<QPoint>{});
    // Two points enclose no area, so the country comes back with its vertices unchanged.
    EXPECT_EQ(CutHole(country, {{1, 1}, {2, 2}}), country);
}

}  // namespace
