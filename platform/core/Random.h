#pragma once
// The program's pseudo-random numbers: one uniform generator, seeded from the clock by Randomize.
#include <cstdint>

/** Seeds the generator from the clock; a program calls it once per run. */
void Randomize();
/** Seeds the generator with a fixed value, so a sequence can be replayed. */
void SetRandSeed(uint64_t Seed);
/** A uniformly drawn integer in 0 .. Range - 1; 0 when Range is 0 or less. */
int Random(int Range);
