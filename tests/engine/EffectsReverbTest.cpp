#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/DelayLine.h"
#include "engine/Reverb.h"
#include "engine/SampleEffects.h"

using namespace pulsaro;
using namespace pulsaro::test;

TEST(ReverbDelayLine, ReturnsTheFramePushedLengthFramesEarlier) {
    for (int32_t length : {1, 2, 5}) {
        delayline::TDelayLine line(length);
        const int32_t lag = std::max(2, length); // a line shorter than 2 still has one slot
        for (int32_t n = 0; n < 20; ++n) {
            const int32_t expected = n - lag >= 0 ? n - lag + 1 : 0;
            EXPECT_EQ(line.Out(0), expected) << length << " " << n;
            EXPECT_EQ(line.Out(1), -expected);
            line.Push({n + 1, -(n + 1)});
        }
    }
}

namespace {
// An impulse of 32767 in both channels followed by silence.
void Impulse(TWAVSample& s, int32_t frames) {
    FillSample(
        s, frames, [](int32_t i) { return static_cast<int16_t>(i == 0 ? 32767 : 0); },
        [](int32_t i) { return static_cast<int16_t>(i == 0 ? 32767 : 0); });
}
} // namespace

TEST(Reverb, FirstFramesRoundAfterEveryMultiplication) {
    // Worked by hand from the impulse: type 0 passes it through three all-passes into four combs
    // and a three-tap smoothing; type 1 through six combs, three all-passes, the one-pole
    // smoothing, the stereo and the per-side all-pass.
    struct Case {
        int32_t type;
        std::vector<int16_t> first;
    } cases[] = {
        {0, {19565, -6743, -3372, 0}},
        {1, {22045}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        TWAVSample s;
        Impulse(s, 10);
        Reverb(s, 1.0, c.type);
        ASSERT_EQ(s.Length, 10 + kReverbTailFrames);
        for (size_t i = 0; i < c.first.size(); ++i) {
            EXPECT_EQ(s.Frames()[2 * i], c.first[i]) << i;
            EXPECT_EQ(s.Frames()[2 * i + 1], c.first[i]) << i;
        }
    }
}

TEST(Reverb, LongerTimeRingsLonger) {
    // The combs decay by 60 dB over the reverb time: the energy in the tail grows with it.
    auto tailEnergy = [](double seconds, int32_t type) {
        TWAVSample s;
        Impulse(s, 100);
        Reverb(s, seconds, type);
        double e = 0;
        for (int32_t i = 11025; i < s.Length; ++i)
            e += double(s.Frames()[2 * i]) * s.Frames()[2 * i];
        return e;
    };
    for (int32_t type : {0, 1}) {
        EXPECT_GT(tailEnergy(1.0, type), 4 * tailEnergy(0.25, type)) << type;
        EXPECT_GT(tailEnergy(0.25, type), 0) << type;
    }
}

TEST(Reverb, ChainTrimsTheQuietEndButKeepsTheLoop) {
    TChannel ch(0);
    TSampleEffects fx;
    auto run = [&](int32_t loopEnd) {
        Impulse(fx.Working, 2000);
        if (loopEnd >= 0) fx.Working.SetLoop(0, loopEnd);
        fx.ProcessChannelSample(ch);
        return ch.Sample;
    };
    ch.Reverb = 256; // one second
    ch.ReverbType = 0;
    const TWAVSample s = run(-1);
    EXPECT_GT(s.Length, 2000);
    EXPECT_LE(s.Length, 2000 + kReverbTailFrames);
    EXPECT_LT(s.Length, 2000 + kReverbTailFrames); // a one-second tail is quiet at the end
    // The last frame kept is loud in at least one channel.
    const int16_t* f = s.Frames();
    const int32_t last = s.Length - 1;
    EXPECT_TRUE(std::abs(f[2 * last]) >= 64 || std::abs(f[2 * last + 1]) >= 64);
    EXPECT_EQ(s.StretchBase, 2000);
    // A loop ending near the end of the tail holds the trim back.
    const int32_t loopEnd = 2000 + kReverbTailFrames - 10;
    EXPECT_EQ(run(loopEnd).Length, loopEnd + 1);
}

TEST(Reverb, RunsWithOtherwiseNeutralSettings) {
    // The reverb is its own step: it is not skipped with the per-frame chain.
    TChannel ch(0);
    TSampleEffects fx;
    Impulse(fx.Working, 100);
    ch.Reverb = 128;
    ch.ReverbType = 1;
    fx.ProcessChannelSample(ch);
    EXPECT_GT(ch.Sample.Length, 100);
    EXPECT_EQ(ch.Sample.Frames()[0], 22045); // frame 0 does not depend on the reverb time
}
