/*
 * Checks the engine's level arithmetic as pure calls: the constant-power pan law, the linear and
 * log volume and velocity tables, gain ramps with their 128-frame minimum, the flushing of tiny
 * values, pitch shifts applied to lengths and the mapping of two controls onto filter resonance
 * and cutoff. Inputs outside each range are included to show they are clamped.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Levels.h"
#include "engine/Voices.h"

using namespace pulsaro;

TEST(Levels, PanLawIsConstantPower) {
    const TGains centre = PanGains(64, 1.0f);
    // The centre gives each side 1/sqrt(2), so the two squares add to 1.
    EXPECT_NEAR(centre.Left, 0.70710678f, 1e-7);
    EXPECT_EQ(centre.Left, centre.Right);
    // Pan 0 sends the whole gain left and 128 the whole gain right.
    EXPECT_EQ(PanGains(0, 0.5f).Left, 0.5f);
    EXPECT_NEAR(PanGains(0, 0.5f).Right, 0.0f, 1e-7);
    EXPECT_EQ(PanGains(128, 0.5f).Right, 0.5f);
    for (int pan = 0; pan <= 128; pan += 8) {
        const TGains g = PanGains(pan, 1.0f);
        EXPECT_NEAR(g.Left * g.Left + g.Right * g.Right, 1.0, 1e-6) << pan;
    }
    // Out-of-range pans are clamped, never read outside the table.
    EXPECT_EQ(PanGains(-5, 1.0f).Left, PanGains(0, 1.0f).Left);
    EXPECT_EQ(PanGains(300, 1.0f).Right, PanGains(128, 1.0f).Right);
}

TEST(Levels, VolumeAndVelocityTables) {
    TLevelTables t;
    struct Case {
        bool log;
        int index;
        float volume, velocity;
    } cases[] = {
        {false, 0, 0.0f, 0.0f},     {false, 64, 0.5f, 0.64f},     {false, 100, 0.78125f, 1.0f},
        {false, 128, 1.0f, 1.28f},  {true, 0, 0.0f, 0.0f},        {true, 128, 1.0f, 2.0527f},
        {true, 100, 0.5510f, 1.0f}, {true, 64, 0.2317f, 0.3640f},
    };
    for (const auto& c : cases) {
        // Update rebuilds both tables for the chosen curve. Linear volume is index / 128 and
        // velocity index / 100, so 64 gives 0.5 and 0.64; the log curve still puts volume 1.0 at
        // 128 and velocity 1.0 at 100.
        t.Update(c.log);
        EXPECT_NEAR(t.Volume(c.index), c.volume, 1e-4) << c.log << " " << c.index;
        EXPECT_NEAR(t.Velocity(c.index), c.velocity, 1e-4) << c.log << " " << c.index;
    }
    t.Update(false);
    // Linear volume goes past 128 up to 160, giving 160 / 128 = 1.25, and larger indices stay
    // there.
    EXPECT_EQ(t.Volume(160), 1.25f);
    EXPECT_EQ(t.Volume(999), 1.25f); // clamped
    EXPECT_EQ(t.Velocity(-1), 0.0f);
}

TEST(Levels, GainRampSpreadsEveryChangeOverAtLeast128Frames) {
    struct Case {
        float previous, target;
        int32_t frames;
        float increment, remember;
    } cases[] = {
        {0.5f, 0.5f, 64, 0.0f, 0.5f},        // no change
        {0.0f, 1.0f, 256, 1.0f / 256, 1.0f}, // long call ends on the target
        {0.0f, 1.0f, 128, 1.0f / 128, 1.0f},
        {0.0f, 1.0f, 64, 1.0f / 128, 0.5f}, // short call goes part of the way
        {1.0f, 0.0f, 64, -1.0f / 128, 0.5f},
        {6e-8f, 0.0f, 1, -6e-8f / 128, 0.0f}, // a remainder below 2^-24 becomes 0
        {0.0f, -1.0f, 32, -1.0f / 128, 0.0f}, // negative values are cleared too
    };
    for (const auto& c : cases) {
        // Increment spreads the change over max(frames, 128) frames and Remember is where the call
        // stopped: 0 to 1 in a 64-frame call moves 1/128 a frame and ends at 0.5.
        const TRamp r = GainRamp(c.previous, c.target, c.frames);
        EXPECT_FLOAT_EQ(r.Increment, c.increment) << c.previous << "->" << c.target << " " << c.frames;
        EXPECT_FLOAT_EQ(r.Remember, c.remember) << c.previous << "->" << c.target << " " << c.frames;
    }
}

TEST(Levels, ZeroTiny) {
    // The cut-off lies between 5.9e-8 and 6.0e-8, near 2^-24, and holds for either sign.
    EXPECT_EQ(ZeroTiny(5.9e-8), 0.0);
    EXPECT_EQ(ZeroTiny(-5.9e-8), 0.0);
    EXPECT_EQ(ZeroTiny(6.0e-8), 6.0e-8);
    EXPECT_EQ(ZeroTiny(-1.0), -1.0);
}

TEST(Levels, PitchToLengthAndStepFilter) {
    struct Case {
        int32_t length, cents, expected;
    } cases[] = {
        {44100, 0, 44100},
        {44100, 1200, 22050},
        {44100, -1200, 88200},
        {1000, 100, 944},
        {10, 2400, 2},               // rounded to nearest
        {44100, -99999, 2147483647}, // clamped instead of overflowing
    };
    // The length scales by 2^(-cents / 1200): 1000 at 100 cents is 943.87, giving 944; 10 at 2400
    // cents is exactly 2.5 and gives 2.
    for (const auto& c : cases)
        EXPECT_EQ(PitchToLength(c.length, c.cents), c.expected) << c.cents;

    // The first argument drives resonance and the second cutoff; a cutoff control of 128 or above
    // with no resonance leaves the filter open.
    EXPECT_EQ(StepFilter(0, 128).Res, 0.0f);
    EXPECT_EQ(StepFilter(0, 128).Cut, 1.0f);
    EXPECT_EQ(StepFilter(-3, 200).Cut, 1.0f);
    EXPECT_NEAR(StepFilter(128, 0).Res, 0.961, 1e-3);
    EXPECT_EQ(StepFilter(128, 0).Cut, 0.0f);
    EXPECT_NEAR(StepFilter(0, 127).Cut, 0.95, 1e-2);
    EXPECT_NEAR(StepFilter(256, 0).Res, 1.0f, 1e-7);
}
