// The program's random numbers: in range, uniform enough to reach every value, replayable.
#include <vistrel/core/Random.h>

#include <gtest/gtest.h>

#include <vector>

TEST(Random, DrawsEveryValueOfTheRangeAndNothingElse)
{
    SetRandSeed(7);
    std::vector<int> seen(34, 0);
    for (int i = 0; i < 34 * 200; ++i) {
        const int v = Random(34);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 34);
        ++seen[v];
    }
    // 200 expected per value; a fair generator stays well within half and double of that.
    for (int v = 0; v < 34; ++v) {
        EXPECT_GT(seen[v], 100) << v;
        EXPECT_LT(seen[v], 400) << v;
    }
    EXPECT_EQ(Random(1), 0);
}

TEST(Random, EmptyAndNegativeRangesGiveZero)
{
    for (int range : {0, -1, -34}) EXPECT_EQ(Random(range), 0) << range;
}

TEST(Random, ASeedReplaysItsSequenceAndTheClockSeedsAnother)
{
    auto draw = [] {
        std::vector<int> v;
        for (int i = 0; i < 20; ++i) v.push_back(Random(1000));
        return v;
    };
    SetRandSeed(42);
    const auto first = draw();
    SetRandSeed(42);
    EXPECT_EQ(draw(), first);
    Randomize();
    EXPECT_NE(draw(), first);
}
