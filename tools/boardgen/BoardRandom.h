#pragma once
// TBoardRandom: the generator's own random numbers, so that every run on every machine draws
// the same board (the standard distributions differ between library implementations).
#include <cstdint>

/** SplitMix64 sequence with the few draws the board painter needs. */
class TBoardRandom {
public:
    explicit TBoardRandom(uint64_t Seed) : FState(Seed) {}

    uint64_t Next()
    {
        FState += 0x9E3779B97F4A7C15ull;
        return Mix(FState);
    }
    /** Uniform in [Lo, Hi). */
    double Uniform(double Lo, double Hi) { return Lo + (Hi - Lo) * double(Next() >> 11) * 0x1.0p-53; }
    /** Uniform in [Lo, Hi], both ends included. */
    int Int(int Lo, int Hi) { return Lo + int(Next() % uint64_t(Hi - Lo + 1)); }
    bool Chance(double Probability) { return Uniform(0, 1) < Probability; }

    /** A fixed pseudo-random value in [-1, 1) for a pixel: noise without keeping a sequence. */
    static double PixelNoise(int X, int Y, uint64_t Seed)
    {
        const uint64_t h = Mix(Seed ^ (uint64_t(uint32_t(X)) << 32 | uint32_t(Y)));
        return double(h >> 11) * 0x1.0p-52 - 1.0;
    }

private:
    static uint64_t Mix(uint64_t z)
    {
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    uint64_t FState;
};
