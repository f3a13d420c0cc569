/*
 * Pins TRandom's output: a fixed seed must give the same five draws and final seed, draws stay
 * below the range, zero range gives zero, and TimeOfDaySeed turns a clock time into a seed.
 */
#include <gtest/gtest.h>

#include "song/Random.h"

using namespace pulsaro;

TEST(Random, SequenceFromKnownSeed) {
    TRandom r(12345);
    const uint32_t expected[] = {38, 28, 7, 55, 63};
    for (uint32_t e : expected) EXPECT_EQ(r.Random(100), e);
    EXPECT_EQ(r.GetSeed(), 2721613530u);
}

TEST(Random, StaysInRangeAndZeroRangeGivesZero) {
    TRandom r(0xFFFFFFFFu);
    for (int i = 0; i < 1000; ++i) EXPECT_LT(r.Random(7), 7u);
    EXPECT_EQ(r.Random(0), 0u);
}

TEST(Random, TimeOfDaySeed) {
    // The seed counts milliseconds since midnight: 13 * 3600000 + 7 * 60000 + 9 * 1000 + 250 =
    // 47229250.
    EXPECT_EQ(TRandom::TimeOfDaySeed(13, 7, 9, 250), 47229250u);
    EXPECT_EQ(TRandom::TimeOfDaySeed(0, 0, 0, 0), 0u);
}
