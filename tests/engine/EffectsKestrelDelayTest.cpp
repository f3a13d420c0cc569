#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>

#include "EngineFixture.h"

using namespace pulsaro;
using namespace pulsaro::test;

TEST(KestrelDelayLine, AddInputWrapsWithItsRamp) {
    TLevelTables levels;
    kestrel::TDelayLine line(levels);
    line.Feedback = 0;
    line.Panning = 0; // hard left at full volume: the left side shows the ring
    line.SetLength(4, 2);
    ASSERT_EQ(line.RingSize(), 6);
    const float ones[6] = {1, 1, 1, 1, 1, 1};
    line.AddInput(ones, 6, 0.0f, 1.0f); // levels 0..5 from the write position (2), wrapping
    float out[12] = {};
    line.Process(out, 6);
    const float expected[6] = {4, 5, 0, 1, 2, 3};
    for (int i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ(out[2 * i], expected[i]) << i;
    // Everything read was taken out of the ring.
    float again[12] = {};
    line.Process(again, 6);
    for (float v : again)
        EXPECT_NEAR(v, 0.0f, 1e-6f);
}

namespace {

struct KestrelDelayTest : ::testing::Test {
    TSong Song;
    TEngine E{Song};
    int32_t Delay = 0;

    KestrelDelayTest() {
        E.SetBlockSize(128);
        Delay = E.SamplesPerStep() * 144 / 48; // three steps
    }
    // One send of 1.0 at the next frame rendered, as a Kestrel channel would add it.
    void Send() {
        TMixerGuard lock(MixerLock());
        const float one = 1.0f;
        E.KestrelDelay.AddInput(&one, 1, 1.0f, 0.0f);
    }
};

} // namespace

TEST_F(KestrelDelayTest, RepeatsEveryDelayAtFeedbackOver128) {
    ASSERT_EQ(Delay, 4725 * 3); // 140 bpm
    Send();
    const std::vector<float> out = RenderToBuffer(E, 3 * Delay + 10);
    // Centre pan, volume 128: 0.7071 each side, then half that (feedback 64 / 128), then a quarter.
    for (int k = 1; k <= 3; ++k) {
        const float level = 0.70710677f / static_cast<float>(1 << (k - 1));
        EXPECT_NEAR(out[2 * k * Delay], level, 1e-6f) << k;
        EXPECT_NEAR(out[2 * k * Delay + 1], level, 1e-6f) << k;
    }
    double rest = 0;
    for (int32_t i = 0; i < 3 * Delay + 10; ++i)
        if (i % Delay != 0) rest += std::abs(out[2 * i]) + std::abs(out[2 * i + 1]);
    EXPECT_EQ(rest, 0.0);
    EXPECT_EQ(out[0], 0.0f); // the dry send is the channel's own, not the echo's
}

TEST_F(KestrelDelayTest, TimingChangesAndResetsCutTheTail) {
    struct Case {
        const char* name;
        std::function<void(TEngine&)> change;
        int32_t newDelay; // 0: unchanged
    } cases[] = {
        {"tempo", [](TEngine& e) { e.SetTempo(120); }, 5512 * 3}, // 661500 / 120 = 5512.5, ties to even
        {"block length", [](TEngine& e) { e.SetBlockSize(256); }, 0},
        {"delay time",
         [](TEngine& e) {
             e.Song.KestrelDelay[3] = 96;
             e.SetKestrelDelayLength();
         },
         4725 * 2},
        {"panic", [](TEngine& e) { e.Panic(); }, 0},
        {"playback start", [](TEngine& e) { e.StartPlayback(); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TSong song;
        TEngine e(song);
        const float one = 1.0f;
        e.KestrelDelay.AddInput(&one, 1, 1.0f, 0.0f);
        RenderToBuffer(e, Delay / 2);
        c.change(e);
        if (c.newDelay) {
            EXPECT_EQ(e.KestrelDelay.DelaySamples(), c.newDelay);
        }
        for (float v : RenderToBuffer(e, 2 * Delay))
            ASSERT_EQ(v, 0.0f);
    }
}

TEST_F(KestrelDelayTest, PanAndVolumeChangesRamp) {
    Send();
    RenderToBuffer(E, Delay - 64);
    Song.KestrelDelay[1] = 0; // hard left
    Song.KestrelDelay[2] = 64;
    const std::vector<float> out = RenderToBuffer(E, 256);
    // The echo at frame Delay is 64 frames into a 128-frame block: halfway along the ramp from
    // (0.7071, 0.7071) to (0.5, 0).
    const float left = out[2 * 64], right = out[2 * 64 + 1];
    EXPECT_NEAR(left, 0.70710677f + (0.5f - 0.70710677f) * 64 / 128, 1e-5f);
    EXPECT_NEAR(right, 0.70710677f * (1 - 64.0f / 128), 1e-5f);
}

TEST_F(KestrelDelayTest, AnEmptyRingIsSkippedAndASendAfterItEchoesOnTime) {
    Song.KestrelDelay[0] = 0; // no feedback: one repeat, then the ring is empty again
    EXPECT_TRUE(E.KestrelDelay.Silent());
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Send();
        EXPECT_FALSE(E.KestrelDelay.Silent());
        const std::vector<float> out = RenderToBuffer(E, Delay + 77); // 77: the next round starts off the block grid
        for (int32_t i = 0; i < Delay + 77; ++i) {
            const float expected = i == Delay ? 0.70710677f : 0.0f;
            ASSERT_NEAR(out[2 * i], expected, 1e-6f) << i;
            ASSERT_NEAR(out[2 * i + 1], expected, 1e-6f) << i;
        }
        // Once a whole ring has passed without a non-zero sample the line counts as empty.
        EXPECT_FALSE(E.KestrelDelay.Silent());
        for (float v : RenderToBuffer(E, E.KestrelDelay.RingSize()))
            ASSERT_EQ(v, 0.0f);
        EXPECT_TRUE(E.KestrelDelay.Silent());
    }
}

TEST_F(KestrelDelayTest, DeletingTheLastKestrelChannelLetsItsEchoRingOut) {
    // The same note played twice: once its channel is muted after the first step, once deleted.
    // Either way the channel adds nothing more, and the echo already in the line plays on.
    constexpr int kDelayGain = 293; // the Kestrel parameter "Delay gain"
    std::vector<float> after[2];
    for (int deleted = 0; deleted < 2; ++deleted) {
        TSong song;
        TEngine e(song);
        e.SetBlockSize(128);
        TChannel& ch = song.Channel(0);
        song.MakeKestrel(ch, true);
        ch.KestrelState->Param(kDelayGain) = 128;
        song.SetStepOn(ch, 1, 0, true);
        e.StartPlayback();
        RenderToBuffer(e, e.SamplesPerStep());
        if (deleted) {
            song.DeleteChannel(0);
            ASSERT_TRUE(song.KestrelChannels.empty());
        } else {
            TMixerGuard lock(MixerLock());
            ch.On = false;
        }
        after[deleted] = RenderToBuffer(e, 2 * Delay);
    }
    EXPECT_TRUE(after[1] == after[0]);
    double echo = 0.0;
    for (float v : after[1]) echo += std::fabs(v);
    EXPECT_GT(echo, 1.0);
}
