// The slot chain of an effect track: conversion between the track buffer and the planar pairs,
// mono mixes, replacing and accumulating effects, and its place in the mixer's render path.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "../engine/EngineFixture.h"
#include "../support/AllocationCounter.h"
#include "PluginTestSupport.h"

using namespace pulsaro;
using namespace pulsaro::test;

namespace {

struct TChainSlot {
    std::string Plugin; // a test VST name, or an LV2 URI
    float Gain;         // parameter 0 as a fraction
    bool Enabled = true;
};

struct ChainTest : THostFixture {
    void Fill(int track, const std::vector<TChainSlot>& slots) {
        for (int s = 0; s < kSlotsPerTrack; ++s)
            Host.EmptySlot(track, s);
        for (size_t s = 0; s < slots.size(); ++s) {
            const TChainSlot& c = slots[s];
            if (c.Plugin.empty()) continue;
            const bool lv2 = c.Plugin.find(':') != std::string::npos;
            ASSERT_TRUE(lv2 ? Host.ChooseLv2(track, static_cast<int>(s), c.Plugin)
                            : Host.ChooseVst(track, static_cast<int>(s), c.Plugin))
                << c.Plugin;
            Host.SetParam(track, static_cast<int>(s), 0, c.Gain);
            Host.SetEnabled(track, static_cast<int>(s), c.Enabled);
        }
    }
};

TEST_F(ChainTest, SlotsRunInOrderWithTheirChannelForms) {
    // VST gain: factor 2 x fraction. LV2 gain: range 0..2, so also 2 x fraction.
    struct TCase {
        const char* What;
        std::vector<TChainSlot> Slots;
        float Left, Right;
    } cases[] = {
        {"stereo replacing", {{"TestGainVst", 0.25f}}, 0.5f, 0.25f},
        {"mono effect gets the mono mix", {{"TestMonoVst", 0.5f}}, 0.75f, 0.75f},
        {"mono after stereo: back to the track, split again",
         {{"TestGainVst", 0.25f}, {"TestMonoVst", 0.5f}},
         0.375f,
         0.375f},
        {"mono in, stereo out, then stereo without a new split",
         {{"TestMonoStereoVst", 0.5f}, {"TestGainVst", 0.25f}},
         0.375f,
         0.375f},
        // The second reads the first one's pair and adds into the other, cleared first.
        {"two accumulating in a row", {{"TestAccumVst", 0.5f}, {"TestAccumVst", 0.25f}}, 0.5f, 0.25f},
        {"interleaved", {{"TestInterleavedVst", 1.0f}}, 2.0f, 1.0f},
        {"planar form converted back before an interleaved one",
         {{"TestGainVst", 0.25f}, {"TestInterleavedVst", 1.0f}},
         1.0f,
         0.5f},
        {"disabled and empty slots are skipped",
         {{"TestGainVst", 0.1f, false}, {}, {"TestMonoVst", 0.5f}},
         0.75f,
         0.75f},
        {"LV2 stereo after an accumulating VST", {{"TestAccumVst", 0.5f}, {kStereoLv2, 0.25f}}, 0.5f, 0.25f},
        {"LV2 mono after LV2 stereo", {{kStereoLv2, 0.25f}, {kMonoLv2, 1.0f}}, 0.75f, 0.75f},
        {"all four slots",
         {{"TestGainVst", 1.0f}, {"TestAccumVst", 0.25f}, {kMonoLv2, 0.5f}, {"TestInterleavedVst", 0.25f}},
         0.375f,
         0.375f},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        Fill(3, c.Slots);
        const std::vector<float> out = Process(3, {1.0f, 0.5f, 1.0f, 0.5f, 1.0f, 0.5f});
        for (int i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(out[2 * i], c.Left);
            EXPECT_FLOAT_EQ(out[2 * i + 1], c.Right);
        }
        EXPECT_TRUE(FloatStateClean());
    }
    // A track without enabled slots is left alone.
    Fill(3, {});
    EXPECT_EQ(Process(3, {1.0f, 0.5f}), (std::vector<float>{1.0f, 0.5f}));
}

TEST_F(ChainTest, EnabledSlotsKeepTheirTrackRunning) {
    ASSERT_TRUE(Host.ChooseVst(4, 2, "TestGainVst"));
    EXPECT_TRUE(Engine.TrackKeep[4]);
    EXPECT_TRUE(Engine.TrackUsed[4]); // the tail is processed from the next block on
    Host.SetEnabled(4, 2, false);
    EXPECT_FALSE(Engine.TrackKeep[4]);
    Host.SetEnabled(4, 2, true);
    EXPECT_TRUE(Engine.TrackKeep[4]);
    Host.EmptySlot(4, 2);
    EXPECT_FALSE(Engine.TrackKeep[4]);
    Host.SetEnabled(4, 2, true); // never on for an empty slot
    EXPECT_FALSE(Slot(4, 2).Enabled);
}

TEST_F(ChainTest, MixerRunsTheTracksAndTheMasterWithoutAllocating) {
    // Channel 0 plays a constant level into effect track 2, channel 1 into track 3.
    ConstantSample(Song.Channel(0).Sample, 40000, 8000, 8000);
    ConstantSample(Song.Channel(1).Sample, 40000, 4000, 4000);
    Song.Channel(0).FXTrack = 1;
    Song.Channel(1).FXTrack = 2;
    Song.SetStepOn(Song.Channel(0), 1, 0, true);
    Song.SetStepOn(Song.Channel(1), 1, 0, true);
    std::vector<float> mix(2 * kBlock);
    auto render = [&](bool watch) {
        Engine.StopPlayback();
        Engine.Voices.KillAllVoices();
        Engine.StartPlaybackAt(0);
        TMixerGuard lock(MixerLock());
        Watching = watch;
        for (int b = 0; b < 20; ++b) {
            Engine.RenderBlock(Engine.Clock.BlockStart + kBlock);
            Engine.TakeMix(mix.data(), kBlock);
        }
        Watching = false;
        return mix; // the 20th block: both samples sound at a constant level
    };
    Engine.Voices.OutputOpen = true;
    const std::vector<float> dry = render(false);
    ASSERT_GT(dry[0], 0.0f);

    ASSERT_TRUE(Host.ChooseVst(2, 0, "TestGainVst")); // track 2 x 0.5
    Host.SetParam(2, 0, 0, 0.25f);
    ASSERT_TRUE(Host.ChooseLv2(3, 1, kMonoLv2)); // track 3 x 0 (silenced)
    Host.SetParam(3, 1, 0, 0.0f);
    ASSERT_TRUE(Host.ChooseVst(0, 3, "TestAccumVst")); // master x 2
    Host.SetParam(0, 3, 0, 1.0f);
    Allocations = 0;
    const std::vector<float> wet = render(true);
    // The blocks themselves (not the playback start before them) allocated nothing.
    EXPECT_EQ(Allocations.load(), 0);

    // dry = a + b with a = 2b (8000 against 4000); wet = 2 x (a x 0.5 + b x 0) = a.
    for (int i = 0; i < 2 * kBlock; ++i)
        EXPECT_NEAR(wet[i], dry[i] * 2.0f / 3.0f, 1e-6f) << i;
    EXPECT_TRUE(FloatStateClean());
}

} // namespace
