#pragma once
#include <cstdint>

namespace pulsaro {

// The linear congruential generator every random choice of the program uses (random channel
// dealing, pastel colours, the random step commands). Its sequence is fixed so that a seeded run
// repeats exactly.
class TRandom {
public:
    explicit TRandom(uint32_t seed = 0) : Seed(seed) {}

    void SetSeed(uint32_t seed) { Seed = seed; }
    uint32_t GetSeed() const { return Seed; }

    // Advances the seed, then returns a number in 0..n-1 (0 when n is 0).
    uint32_t Random(uint32_t n) {
        Seed = Seed * 134775813u + 1u;
        return static_cast<uint32_t>((static_cast<uint64_t>(Seed) * n) >> 32);
    }

    // The start-up seed: the UTC time of day in milliseconds.
    static uint32_t TimeOfDaySeed(int hour, int minute, int second, int millisecond) {
        return static_cast<uint32_t>(((hour * 60 + minute) * 60 + second) * 1000 + millisecond);
    }
    void SeedFromClock();

private:
    uint32_t Seed;
};

// The shared generator. GUI thread only (the mixer never draws random numbers from it).
TRandom& SharedRandom();

} // namespace pulsaro
