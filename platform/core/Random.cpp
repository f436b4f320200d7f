/*
 * Both seeding functions reset the one generator Random draws from, so seeding affects every later
 * draw.
 */
#include "Random.h"

#include <chrono>
#include <random>

namespace {

std::mt19937_64& Generator()
{
    static std::mt19937_64 generator;  // default seed until Randomize or SetRandSeed
    return generator;
}

}  // namespace

void Randomize()
{
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    Generator().seed(static_cast<uint64_t>(ticks));
}

void SetRandSeed(uint64_t Seed)
{
    Generator().seed(Seed);
}

int Random(int Range)
{
    if (Range <= 0) return 0;
    // Both bounds are inclusive: a Range of 6 draws 0 to 5.
    return std::uniform_int_distribution<int>(0, Range - 1)(Generator());
}
