#include <gtest/gtest.h>

#include "EngineFixture.h"

#include <chrono>
#include <algorithm>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

#include "engine/Mixer.h"
#include "song/MixerLock.h"

using namespace pulsaro;

namespace {

struct TMixerTest : ::testing::Test {
    TSong Song;
    TEngine Engine{Song};
    TMixer Mixer{Engine};

    // Runs the track stage over the whole block with MixerLock held.
    void Finish(int32_t frames) {
        TMixerGuard lock(MixerLock());
        Mixer.FinishSubBlock(Engine, 0, frames);
    }
};

// Counts the chains run per track; fails the tracks in Failing.
struct TCountingEffects : TEffectTracks {
    std::array<int, kEffectTracks> Runs{};
    std::array<bool, kEffectTracks> Failing{};
    bool ProcessEffectTrack(int track, float*, int32_t) override {
        ++Runs[track];
        return !Failing[track];
    }
};

} // namespace

TEST_F(TMixerTest, WriteOutputRoundsClampsAndInvertsForSurround) {
    struct TCase {
        float Left, Right;
        bool Surround;
        int16_t OutLeft, OutRight;
    } cases[] = {
        {1.0f, -1.0f, false, 32767, -32768},  // 32768 clamps
        {-1.0f, 1.0f, false, -32768, 32767},
        {1.0f, -1.0f, true, -32768, -32768},  // left inverted: -32768
        {-1.0f, 1.0f, true, 32767, 32767},    // left inverted: 32768 clamps
        {0.5f, -0.25f, false, 16384, -8192},
        {2.5f / 32768, -2.5f / 32768, false, 2, -2}, // ties to even
    };
    for (const TCase& c : cases) {
        Mixer.Settings.SurroundEffect = c.Surround;
        float src[2] = {c.Left, c.Right};
        int16_t dst[2] = {};
        Mixer.WriteOutput(src, dst, 1);
        EXPECT_EQ(dst[0], c.OutLeft) << c.Left << " surround " << c.Surround;
        EXPECT_EQ(dst[1], c.OutRight) << c.Right;
        EXPECT_EQ(src[0], 0.0f);
        EXPECT_EQ(src[1], 0.0f);
    }
}

TEST_F(TMixerTest, MainLevelChangeRampsOverTheBlockOrOver128Frames) {
    Song.MainVolume = 64; // linear: 0.5 -> 16384
    std::vector<float> src(2 * 256, 0.5f);
    std::vector<int16_t> dst(2 * 256);
    Mixer.WriteOutput(src.data(), dst.data(), 256);
    for (int i = 0; i < 256; ++i) // 32768 down by 64 a frame
        ASSERT_EQ(dst[2 * i], std::lrint(0.5f * (32768.0f - 64.0f * i))) << i;
    EXPECT_EQ(Mixer.OutputScale, 16384.0f);

    // Short blocks go 1/128 of the way per frame and carry on from where they stopped.
    Song.MainVolume = 128;
    std::fill(src.begin(), src.end(), 0.5f);
    Mixer.WriteOutput(src.data(), dst.data(), 64);
    EXPECT_EQ(dst[0], 8192);
    EXPECT_EQ(dst[2 * 63], std::lrint(0.5f * (16384.0f + 128.0f * 63)));
    EXPECT_EQ(Mixer.OutputScale, 16384.0f + 128.0f * 64);
    std::fill(src.begin(), src.end(), 0.5f);
    Mixer.WriteOutput(src.data(), dst.data(), 64);
    EXPECT_EQ(dst[0], std::lrint(0.5f * (16384.0f + 128.0f * 64)));
}

TEST_F(TMixerTest, SteadyLevelBlocksConvertAsFrameByFrame) {
    // At a level that does not move, a block converts several frames at once; every value must
    // come out as a lone frame converts it: ties, clipping, the edges of the 16-bit range, and
    // (without surround, whose negation of an invalid conversion is undefined) NaN, infinities
    // and products too large for a 64-bit integer.
    const float tie = 0.5f / 32768, huge = std::numeric_limits<float>::infinity();
    const std::vector<float> finite = {
        0.0f, -0.0f, 1.0f, -1.0f, 0.99997f, -0.99999f, 1.0000153f, -1.0000153f, 2.0f, -3.5f,
        2.5f * tie, -2.5f * tie, 3.0f * tie, -5.0f * tie, 65535.0f * tie, -65535.0f * tie, 65537.0f * tie,
        -65537.0f * tie, 1e9f, -1e9f, 0.123456f, -0.654321f, 7.0f * tie, 1e-30f, 0.5f, -0.5f};
    std::vector<float> wild = finite;
    for (float v : {std::nanf(""), huge, -huge, 1e30f, -1e30f, 2.9e14f, 2.8e14f, -2.9e14f}) wild.push_back(v);
    for (bool surround : {false, true}) {
        SCOPED_TRACE(surround);
        Mixer.Settings.SurroundEffect = surround;
        const std::vector<float>& values = surround ? finite : wild;
        const int32_t frames = static_cast<int32_t>(values.size() / 2);
        for (int32_t offset : {0, 1}) { // the same values in other places of the block
            std::vector<float> block(values.begin() + offset, values.end());
            block.resize(2 * static_cast<size_t>(frames - offset));
            std::vector<int16_t> together(block.size()), single(block.size());
            std::vector<float> copy = block;
            Mixer.WriteOutput(block.data(), together.data(), frames - offset);
            EXPECT_EQ(Mixer.OutputScale, 32768.0f);
            EXPECT_TRUE(std::all_of(block.begin(), block.end(), [](float v) { return v == 0.0f; }));
            for (size_t i = 0; i < copy.size(); i += 2)
                Mixer.WriteOutput(copy.data() + i, single.data() + i, 1);
            EXPECT_EQ(together, single);
        }
    }
}

TEST_F(TMixerTest, OpenMainFilterLeavesTheMixUntouchedAndZeroesItsState) {
    Engine.SetBlockSize(64);
    Mixer.FilterState = {0.25, -0.5, 0.125, 1.0};
    float* mix = Engine.TrackBuffer(0);
    for (int i = 0; i < 128; ++i)
        mix[i] = std::sin(0.3f * i);
    const std::vector<float> before(mix, mix + 128);
    Finish(64);
    EXPECT_EQ(std::vector<float>(mix, mix + 128), before);
    EXPECT_EQ(Mixer.FilterState, (std::array<double, 4>{}));
    EXPECT_EQ(Mixer.FilterCut, 1.0f);
}

TEST_F(TMixerTest, ClosedMainFilterRampsAndFilters) {
    Engine.SetBlockSize(256);
    Song.MainCutoff = 512;
    Song.MainResonance = 0;
    const float target = static_cast<float>((std::sqrt(601.0) - 1.0) / 600.0);
    float* mix = Engine.TrackBuffer(0);
    std::fill_n(mix, 512, 1.0f);
    Finish(256);
    EXPECT_EQ(Mixer.FilterCut, target);
    // First frame: cut 1.0, so y = x; second frame: cut one step lower, v damped to 0.
    EXPECT_EQ(mix[0], 1.0f);
    EXPECT_EQ(mix[2], 1.0f);
    // The ramp reached the target: the next block filters a step with cut = target exactly.
    std::fill_n(mix, 512, 0.0f);
    Mixer.FilterState = {};
    mix[0] = 1.0f;
    Finish(256);
    EXPECT_FLOAT_EQ(mix[0], target);
    EXPECT_FLOAT_EQ(mix[2], target * (1.0f - target));
    EXPECT_EQ(mix[1], 0.0f);
}

TEST_F(TMixerTest, EffectTracksMixOnlyWhenUsedOrKept) {
    TCountingEffects effects;
    Mixer.Effects = &effects;
    Mixer.MetersShown = true;
    Engine.SetBlockSize(64);
    float* mix = Engine.TrackBuffer(0);
    float* track5 = Engine.TrackBuffer(4);

    // Without contributions the track is skipped: its buffer stays, nothing is mixed or run.
    track5[0] = 0.5f;
    Finish(64);
    EXPECT_EQ(effects.Runs[5], 0);
    EXPECT_EQ(mix[0], 0.0f);

    // Used: mixed into buffer 0, cleared, metered (positive samples only), flag falls back.
    Engine.TrackUsed[5] = true;
    track5[1] = -0.75f;
    Finish(64);
    EXPECT_EQ(effects.Runs[5], 1);
    EXPECT_EQ(mix[0], 0.5f);
    EXPECT_EQ(mix[1], -0.75f);
    EXPECT_EQ(track5[0], 0.0f);
    EXPECT_EQ(Mixer.Peaks[5].Left, 0.5f);
    EXPECT_EQ(Mixer.Peaks[5].Right, 0.0f);
    EXPECT_FALSE(Engine.TrackUsed[5]);

    // Kept (an enabled plug-in): run every block, even in silence.
    Engine.TrackKeep[5] = true;
    Engine.TrackUsed[5] = true;
    for (int i = 0; i < 3; ++i)
        Finish(64);
    EXPECT_EQ(effects.Runs[5], 4);
    EXPECT_TRUE(Engine.TrackUsed[5]);
    EXPECT_EQ(effects.Runs[0], 5); // the master track runs every sub-block

    // A failing chain: neither metered nor mixed; the buffer keeps its content.
    effects.Failing[5] = true;
    std::fill_n(mix, 128, 0.0f);
    track5[0] = 0.9f;
    Finish(64);
    EXPECT_EQ(mix[0], 0.0f);
    EXPECT_EQ(track5[0], 0.9f);
    EXPECT_EQ(Mixer.Peaks[5].Left, 0.5f);

    // Track 1 is buffer 0 itself: processed, never added to itself.
    Engine.TrackUsed[1] = true;
    mix[0] = 0.25f;
    Finish(64);
    EXPECT_EQ(effects.Runs[1], 1);
    EXPECT_EQ(mix[0], 0.25f);
}

TEST_F(TMixerTest, PausesNestAndKeepTheLock) {
    Mixer.PauseOutput();
    Mixer.PauseOutput();
    Mixer.ResumeOutput();
    EXPECT_EQ(Mixer.PauseDepth, 1);
    EXPECT_FALSE(test::LockFreeElsewhere());
    Mixer.ResumeOutput();
    EXPECT_EQ(Mixer.PauseDepth, 0);
    EXPECT_TRUE(test::LockFreeElsewhere());
}

TEST_F(TMixerTest, BlockSizeAndScopeChunk) {
    struct TCase {
        int32_t Frames;
        bool RealTime, Polling;
        int32_t Block, Chunk;
    } cases[] = {
        {0, true, false, 64, 64},           // a 0 ms setting
        {200 * 44100 / 1000, true, false, 8820, 1470},
        {6000, true, false, 6000, 1500},
        {6000, true, true, 6000, 6000},     // polling: one notice per block
        {2000, true, false, 2000, 2000},
        {2560, true, false, 2560, 1280},
        {1, false, false, 1, 1},            // offline render
    };
    for (const TCase& c : cases) {
        Mixer.Settings.UsePolling = c.Polling;
        Mixer.SetBlockSize(c.Frames, c.RealTime);
        EXPECT_EQ(Engine.BlockSize(), c.Block) << c.Frames;
        EXPECT_EQ(Mixer.ScopeChunk(), c.Chunk) << c.Frames;
        EXPECT_EQ(Mixer.PauseDepth, 0);
    }
}

TEST(MixerClock, AudibleSamplesCountsTheQueuedBytes) {
    // 8820-frame blocks: a 70560-byte ring, halves of 35280 bytes.
    struct TCase {
        int32_t Cursor, NextHalf, Audible;
    } cases[] = {
        {0, 1, 100000 - 17640},      // half 1 just written, half 0 (written before) starts
        {0, 0, 100000 - 8820},
        {35280, 0, 100000 - 17640},  // middle: half 0 just written, half 1 starts
        {35280 + 4000, 0, 100000 - 17640 + 1000},
        {70556, 0, 100000 - 8821},   // 4 bytes before half 0 (written last) starts
    };
    for (const TCase& c : cases)
        EXPECT_EQ(TMixer::AudibleFrom(c.Cursor, 70560, c.NextHalf, 100000), c.Audible) << c.Cursor;
}

TEST_F(TMixerTest, WithoutADeviceTheOutputStaysClosedAndTimeFollowsTheClock) {
    Mixer.Settings.Device = "(none)";
    EXPECT_FALSE(Mixer.OpenAudio().empty());
    EXPECT_FALSE(Mixer.IsOpen());
    EXPECT_EQ(Mixer.DeviceName(), "(none)");
    EXPECT_EQ(Engine.BlockSize(), TMixer::kAutoOtherBlock) << "the default Auto length, without a JACK period";
    const int32_t t0 = Mixer.EngineTime();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const int32_t dt = Mixer.EngineTime() - t0;
    EXPECT_GE(dt, 4410);
    EXPECT_LT(dt, 4410 * 5);
    EXPECT_EQ(Mixer.AudibleSamples(), Mixer.EngineTime());
    Mixer.CloseAudio();
}

TEST(MixerNotices, AtMostOneOfEachKindWaits) {
    struct TRecorder : TUserInterface {
        std::vector<int> Kinds;
        void Notice(int kind) override { Kinds.push_back(kind); }
    } ui;
    TSong song;
    TEngine engine(song);
    TMixer mixer(engine, ui);
    mixer.PostUINotice(NoticeUnderruns);
    mixer.PostUINotice(NoticeUnderruns);
    mixer.PostUINotice(NoticeScope);
    mixer.PostUINotice(7); // no such kind
    EXPECT_EQ(ui.Kinds, (std::vector<int>{NoticeUnderruns, NoticeScope}));
    mixer.NoticeHandled(NoticeUnderruns);
    mixer.PostUINotice(NoticeUnderruns);
    EXPECT_EQ(ui.Kinds.size(), 3u);
}
