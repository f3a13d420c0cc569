#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <map>
#include <string>
#include <thread>

#include "EngineFixture.h"
#include "engine/SampleEffects.h"

using namespace pulsaro;
using namespace pulsaro::test;

namespace {

// Left counts 1, 2, 3...; right is the negated count: every frame names itself.
void Counting(TWAVSample& s, int32_t frames) {
    FillSample(
        s, frames, [](int32_t i) { return static_cast<int16_t>(i + 1); },
        [](int32_t i) { return static_cast<int16_t>(-(i + 1)); });
}

int16_t L(const TWAVSample& s, int32_t i) {
    return s.Frames()[2 * i];
}
int16_t R(const TWAVSample& s, int32_t i) {
    return s.Frames()[2 * i + 1];
}

struct ChainTest : ::testing::Test {
    TChannel Ch{0};
    TSampleEffects Fx;

    // Runs the chain on a copy of `source` and returns the channel's processed sample.
    const TWAVSample& Process(const TWAVSample& source) {
        Fx.Working.Allocate(source.Length);
        std::copy_n(source.Frames(), 2 * source.Length, Fx.Working.Frames());
        Fx.Working.PlayLength = source.Length;
        Fx.Working.SetLoop(source.LoopStart, source.LoopEnd);
        Fx.ProcessChannelSample(Ch);
        return Ch.Sample;
    }
};

} // namespace

TEST_F(ChainTest, NeutralSettingsGiveTheSourceBackWithoutTrailingSilence) {
    TWAVSample src;
    FillSample(
        src, 105, [](int32_t i) { return static_cast<int16_t>(i < 100 ? i * 300 - 15000 : 0); },
        [](int32_t i) { return static_cast<int16_t>(i < 100 ? 7 - i : 0); });
    const TWAVSample& s = Process(src);
    ASSERT_EQ(s.Length, 105);
    EXPECT_EQ(s.PlayLength, 100);
    EXPECT_EQ(s.StretchBase, 105);
    for (int32_t i = 0; i < 105; ++i) {
        EXPECT_EQ(L(s, i), L(src, i)) << i;
        EXPECT_EQ(R(s, i), R(src, i)) << i;
    }
    EXPECT_EQ(L(s, 105), 0); // guard frame
    EXPECT_FALSE(Fx.Working.Data);
    // An empty working sample leaves the channel's sample alone.
    Fx.ProcessChannelSample(Ch);
    EXPECT_EQ(Ch.Sample.Length, 105);
}

TEST_F(ChainTest, StereoDelayMakesOneSideLate) {
    TWAVSample src;
    Counting(src, 50);
    for (int32_t setting : {2148, 1948}) {
        SCOPED_TRACE(setting);
        Ch.StereoDelay = setting;
        const TWAVSample& s = Process(src);
        ASSERT_EQ(s.Length, 150);
        EXPECT_EQ(s.PlayLength, 150);
        EXPECT_EQ(s.StretchBase, 50); // time stretching ignores the added frames
        const bool leftLate = setting > 2048;
        for (int32_t i = 0; i < 150; ++i) {
            const int16_t early = i < 50 ? static_cast<int16_t>(i + 1) : 0;
            const int16_t late = i >= 100 ? static_cast<int16_t>(i - 99) : 0;
            EXPECT_EQ(L(s, i), leftLate ? late : early) << i;
            EXPECT_EQ(R(s, i), -(leftLate ? early : late)) << i;
        }
    }
}

TEST_F(ChainTest, PingPongLoopIsUnrolledForward) {
    TWAVSample src;
    Counting(src, 200);
    src.SetLoop(100, 109);
    Ch.Sample.PingPongLoop = 1;
    Ch.Sample.UseLoopPoints = true;
    const TWAVSample& s = Process(src);
    ASSERT_EQ(s.Length, 208);
    EXPECT_EQ(s.StretchBase, 208);
    EXPECT_EQ(s.LoopStart, 100);
    EXPECT_EQ(s.LoopEnd, 117);
    EXPECT_EQ(s.LoopLength, 18);
    EXPECT_TRUE(s.UseLoopPoints);
    // 0..109 as they were, then 108 down to 101, then 110 onwards.
    for (int32_t i = 0; i < 208; ++i) {
        if (i == 118) continue; // the guard copy of the loop start, below
        const int32_t from = i <= 109 ? i : i <= 117 ? 108 - (i - 110) : i - 8;
        EXPECT_EQ(L(s, i), from + 1) << i;
        EXPECT_EQ(R(s, i), -(from + 1)) << i;
    }
    // With the loop on, the frame after the new loop end holds a copy of the loop start.
    EXPECT_EQ(L(s, 118), 101);
    // Without the ping-pong flag, or with a loop of 2 frames, nothing is unrolled.
    Ch.Sample.PingPongLoop = 0;
    EXPECT_EQ(Process(src).Length, 200);
    Ch.Sample.PingPongLoop = 1;
    src.SetLoop(100, 101);
    EXPECT_EQ(Process(src).Length, 200);
}

TEST_F(ChainTest, EnvelopesAndFadeFollowTheIntegerFormulas) {
    TWAVSample src;
    ConstantSample(src, 257, 10000, -10000);
    struct Case {
        const char* name;
        int32_t attack, decay;
        bool fade;
        int64_t (*leftGain)(int64_t D); // x * gain / 256 (or the fade's own fraction)
    } cases[] = {
        {"attack 256 rises linearly over the whole sample", 256, 0, false, [](int64_t D) { return D; }},
        {"attack 1024 over the last quarter", 1024, 0, false,
         [](int64_t D) { return std::max<int64_t>(0, 256 - (256 - D) * 4); }},
        {"decay 256 falls over the whole sample", 0, 256, false, [](int64_t D) { return 256 - D; }},
        {"decay 1024 over the first quarter", 0, 1024, false,
         [](int64_t D) { return std::max<int64_t>(0, 256 - D * 4); }},
        {"fade left to right", 0, 0, true, [](int64_t D) { return 256 - D; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ch.Attack = c.attack;
        Ch.Decay = c.decay;
        Ch.FadeLeftToRight = c.fade;
        const TWAVSample& s = Process(src);
        ASSERT_EQ(s.Length, 257);
        for (int32_t D = 0; D < 257; ++D) {
            EXPECT_EQ(L(s, D), 10000 * c.leftGain(D) / 256) << D;
            // The fade brings the right side in as the left goes; envelopes treat both alike.
            EXPECT_EQ(R(s, D), c.fade ? -10000 * D / 256 : -10000 * c.leftGain(D) / 256) << D;
        }
    }
    EXPECT_EQ(Ch.Sample.PlayLength, 257); // the faded-in right side ends loud
}

TEST_F(ChainTest, OneFrameSampleIsLeftUnchanged) {
    TWAVSample src;
    ConstantSample(src, 1, 1234, -4321);
    Ch.Attack = 512;
    Ch.Decay = 512;
    Ch.FadeLeftToRight = true;
    for (int32_t warp : {0, 100, 400, 512}) {
        Ch.Effect3 = warp;
        const TWAVSample& s = Process(src);
        ASSERT_EQ(s.Length, 1);
        EXPECT_EQ(L(s, 0), 1234) << warp;
        EXPECT_EQ(R(s, 0), -4321) << warp;
    }
}

TEST_F(ChainTest, RingModulationRunsTheRightSide90DegreesAhead) {
    TWAVSample src;
    ConstantSample(src, 400, 8000, 8000);
    Ch.Effect2Mix = 256; // fully modulated
    Ch.Effect2Sine = 0;  // 2 degrees per 4 frames: frame D is at D / 2 degrees
    const TWAVSample& s = Process(src);
    // Frame 0: left at 0 degrees, right at 90; frame 180: left at 90, right at 180.
    EXPECT_EQ(L(s, 0), 0);
    EXPECT_EQ(R(s, 0), 8000);
    EXPECT_EQ(L(s, 180), 8000);
    EXPECT_EQ(R(s, 180), 0);
    // sin(30) = 0.5 at frame 60 (left); right at frame 300 is at 240 degrees: table -14189, and
    // -14189 * 8000 / 16384 = -6928.2 truncates toward zero.
    EXPECT_EQ(L(s, 60), 4000);
    EXPECT_EQ(R(s, 300), -6928);
    // Half the mix: (r * 128 + 128 * x) / 256.
    Ch.Effect2Mix = 128;
    EXPECT_EQ(R(Process(src), 300), (-6928 * 128 + 128 * 8000) / 256);
}

TEST_F(ChainTest, PreAmpAndToneWorkOnIntegersAndClamp) {
    TWAVSample src;
    ConstantSample(src, 4, 1000, 20000);
    Ch.PreAmp = 16; // gain 2
    const TWAVSample& a = Process(src);
    EXPECT_EQ(L(a, 0), 2000);
    EXPECT_EQ(R(a, 0), 32767);
    // Tone 256: a1 = 96, each output adds 96/128 of the previous (clamped) one.
    Ch.PreAmp = 0;
    Ch.Effect1 = 256;
    const TWAVSample& t = Process(src);
    EXPECT_EQ(L(t, 0), 1000);
    EXPECT_EQ(L(t, 1), 1750);
    EXPECT_EQ(L(t, 2), 1000 + 1750 * 96 / 128);
    EXPECT_EQ(R(t, 1), 32767);
    EXPECT_EQ(R(t, 2), 32767);
    // Tone 0 sharpens: a1 = -96.
    Ch.Effect1 = 0;
    EXPECT_EQ(L(Process(src), 1), 250);
}

TEST_F(ChainTest, ChannelFilterPassesLowsAndDampsHighs) {
    // 2000 frames of a 70 Hz sine on the left, the highest frequency on the right. Without
    // resonance the filter is one-pole, about 270 Hz at cutoff 512.
    TWAVSample src;
    FillSample(
        src, 2000, [](int32_t i) { return static_cast<int16_t>(std::lrint(10000 * std::sin(i * 0.01))); },
        [](int32_t i) { return static_cast<int16_t>(i % 2 ? 10000 : -10000); });
    Ch.Cutoff = 512;
    const TWAVSample& s = Process(src);
    int peakLow = 0, peakHigh = 0;
    for (int32_t i = 1000; i < 2000; ++i) {
        peakLow = std::max(peakLow, std::abs(L(s, i)));
        peakHigh = std::max(peakHigh, std::abs(R(s, i)));
    }
    EXPECT_GT(peakLow, 8000);
    EXPECT_LT(peakHigh, 500);
    // Resonance alone turns the filter on: at the open cutoff it stays close to the input but
    // carries a little of each step's velocity into the next.
    Ch.Cutoff = 1024;
    Ch.Resonance = 1;
    const TWAVSample& r = Process(src);
    int differ = 0;
    for (int32_t i = 0; i < 2000; ++i) {
        EXPECT_NEAR(L(r, i), L(src, i), 8) << i;
        differ += L(r, i) != L(src, i);
    }
    EXPECT_GT(differ, 100);
}

TEST_F(ChainTest, TimeWarpMovesFramesAlongTheCurve) {
    // A ramp 0, 10, 20 ...: the cubic reproduces it, so frame D becomes 10 * p(D).
    TWAVSample src;
    FillSample(
        src, 1001, [](int32_t i) { return static_cast<int16_t>(10 * i); },
        [](int32_t i) { return static_cast<int16_t>(-10 * i); });
    const double d = 1000;
    struct Case {
        int32_t effect3;
        double (*curve)(double D, double d);
    } cases[] = {
        {512, [](double D, double d) { return d * std::sin(M_PI / 2 * D / d); }},
        {0, [](double D, double d) { return d + d * std::asin(D / d - 1) * 2 / M_PI; }},
        {384, [](double D, double d) { return D * 0.5 + 0.5 * d * std::sin(M_PI / 2 * D / d); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.effect3);
        Ch.Effect3 = c.effect3;
        const TWAVSample& s = Process(src);
        ASSERT_EQ(s.Length, 1001);
        EXPECT_EQ(L(s, 0), 0);
        for (int32_t D = 1; D < 999; D += 7) {
            const double p = c.curve(D, d);
            if (p < 1 || p > 998) continue; // the edges read zeros outside the sample
            EXPECT_NEAR(L(s, D), 10 * p, 1.01) << D;
            EXPECT_NEAR(R(s, D), -10 * p, 1.01) << D;
        }
    }
}

TEST_F(ChainTest, ReverseAndReverseStereo) {
    TWAVSample src;
    Counting(src, 10);
    struct Case {
        bool reverse, swap;
    } cases[] = {{true, false}, {false, true}, {true, true}};
    for (const auto& c : cases) {
        Ch.Reverse = c.reverse;
        Ch.ReverseStereo = c.swap;
        const TWAVSample& s = Process(src);
        for (int32_t i = 0; i < 10; ++i) {
            const int16_t v = static_cast<int16_t>(c.reverse ? 10 - i : i + 1);
            EXPECT_EQ(L(s, i), c.swap ? -v : v) << i;
            EXPECT_EQ(R(s, i), c.swap ? v : -v) << i;
        }
    }
}

TEST_F(ChainTest, PlayLengthKeepsAZeroLoopEndFrame) {
    // A loop whose end frame is silent in both channels (a zero-crossing loop) stays playable.
    TWAVSample src;
    FillSample(
        src, 300, [](int32_t i) { return static_cast<int16_t>(i < 200 ? 100 + i : 0); },
        [](int32_t i) { return static_cast<int16_t>(i < 200 ? 100 + i : 0); });
    src.Frames()[2 * 199] = src.Frames()[2 * 199 + 1] = 0;
    src.SetLoop(50, 199);
    Ch.Sample.UseLoopPoints = true;
    const TWAVSample& s = Process(src);
    EXPECT_EQ(s.PlayLength, 200);
    EXPECT_TRUE(ValidLoop(s));
    // Without loop points the silent end is not played.
    src.SetLoop(TWAVSample::kNoLoopStart, TWAVSample::kNoLoopEnd);
    const TWAVSample& u = Process(src);
    EXPECT_EQ(u.PlayLength, 199);
    EXPECT_FALSE(u.UseLoopPoints);
}

namespace {

// An engine playing channel samples, and an effect chain that stops its voices when needed.
struct ExchangeTest : ::testing::Test {
    TSong Song;
    TEngine E{Song};
    TKeepTracks Keep;
    TChannel Ch{0};
    std::map<std::string, int16_t> Files; // file name -> constant level of its sound
    int Reads = 0;
    TSampleEffects Fx{&E.Voices, [this](const std::string& file, const TChannel&, TWAVSample& s) {
                          ++Reads;
                          auto it = Files.find(file);
                          if (it == Files.end()) return 1;
                          ConstantSample(s, file.starts_with("long") ? 30000 : 1000, it->second, it->second);
                          return 0;
                      }};

    ExchangeTest() {
        E.TrackStage = &Keep;
        E.SetBlockSize(64);
        Files["a.wav"] = 1000;
        Files["b.wav"] = 3000;
        Files["long.wav"] = 500;
    }
    TMixChan* Play(const TWAVSample& s) {
        TMixerGuard lock(MixerLock());
        return E.Voices.StartVoice(&s, E.Clock.BlockStart, 0, nullptr, 0, 0, 1.0f, 0.0f, s.PlayLength, 0, 0,
                                   1.0f);
    }
};

} // namespace

TEST_F(ExchangeTest, VoicesKeepPlayingOnlyWhatStaysValid) {
    ASSERT_EQ(Fx.ReprocessChannel(Ch, "a.wav"), 0);
    ASSERT_TRUE(Play(Ch.Sample));
    EXPECT_FLOAT_EQ(RenderTrack(E, 64)[0], 1000.0f);

    // Same played length, no loop: the voice goes on and reads the new data (pre-amp doubles).
    Ch.PreAmp = 16;
    ASSERT_EQ(Fx.ReprocessChannel(Ch, "a.wav"), 0);
    EXPECT_EQ(E.Voices.VoiceCount(), 1);
    EXPECT_FLOAT_EQ(RenderTrack(E, 64)[0], 2000.0f);

    // A new played length removes it (under ASan, a voice left on freed data would fail here).
    Ch.StereoDelay = 2100;
    ASSERT_EQ(Fx.ReprocessChannel(Ch, "a.wav"), 0);
    EXPECT_EQ(E.Voices.VoiceCount(), 0);
    RenderTrack(E, 64);

    // A looped sample always stops its voices, whatever the length.
    Ch.Sample.UseLoopPoints = true;
    Files["a.wav"] = 1000;
    ASSERT_TRUE(Play(Ch.Sample));
    ASSERT_EQ(Fx.ReprocessChannel(Ch, "a.wav"), 0);
    EXPECT_EQ(E.Voices.VoiceCount(), 0);
    EXPECT_FALSE(Ch.Sample.UseLoopPoints); // no loop points: the switch goes off
}

TEST_F(ExchangeTest, SourceCacheIsReadOncePerFileAndSettings) {
    ASSERT_EQ(Fx.ReprocessChannel(Ch, "a.wav"), 0);
    Ch.PreAmp = 16;
    ASSERT_EQ(Fx.ReprocessChannel(Ch, "a.wav"), 0);
    EXPECT_EQ(Reads, 1);
    // Processing starts from the unprocessed sound, not from the last result.
    EXPECT_EQ(Ch.Sample.Frames()[0], 2000);
    EXPECT_EQ(Fx.Cache.Sample.Frames()[0], 1000);

    ASSERT_EQ(Fx.ReprocessChannel(Ch, "b.wav"), 0);
    EXPECT_EQ(Reads, 2);
    EXPECT_EQ(Ch.Sample.Frames()[0], 6000);
    Ch.SynthoraNote = 48; // other render settings: read (render) again
    ASSERT_EQ(Fx.ReprocessChannel(Ch, "b.wav"), 0);
    EXPECT_EQ(Reads, 3);
    Fx.Cache.Forget(); // "Re&load sample"
    ASSERT_EQ(Fx.ReprocessChannel(Ch, "b.wav"), 0);
    EXPECT_EQ(Reads, 4);

    // A file that cannot be read reports its code and leaves the channel's sample as it was.
    EXPECT_EQ(Fx.ReprocessChannel(Ch, "missing.wav"), 1);
    EXPECT_EQ(Ch.Sample.Frames()[0], 6000);
    ASSERT_EQ(Fx.ReprocessChannel(Ch, "missing.wav"), 1);
    EXPECT_EQ(Reads, 6); // a failure is not cached
}

TEST_F(ExchangeTest, RereadingTheCacheStopsItsPreview) {
    ASSERT_EQ(Fx.ReprocessChannel(Ch, "a.wav"), 0);
    ASSERT_TRUE(Play(Fx.Cache.Sample)); // the cache is the preview sample
    RenderTrack(E, 64);
    ASSERT_EQ(Fx.ReprocessChannel(Ch, "b.wav"), 0);
    EXPECT_EQ(E.Voices.VoiceCount(), 0);
    RenderTrack(E, 64);
}

TEST_F(ExchangeTest, ReprocessingWhileTheMixerPlaysNeverReadsFreedData) {
    // A mixer thread renders without pause while this thread re-processes the channel with
    // settings that alternately keep and change the played length. Under ASan an exchange made
    // outside MixerLock shows up as a heap-use-after-free within these 2000 rounds.
    // Long blocks keep the mixer inside a voice's data most of the time.
    E.SetBlockSize(4096);
    ASSERT_EQ(Fx.ReprocessChannel(Ch, "long.wav"), 0);
    std::atomic<bool> stop{false};
    std::atomic<int> renders{0};
    std::thread mixer([&] {
        while (!stop) {
            RenderTrack(E, 4096);
            ++renders;
            // A live mixer waits for the device between blocks. Without a pause the lock goes
            // straight back to this thread (the mutex is not fair), and under ThreadSanitizer's
            // slowdown the re-processing below starves.
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    });
    for (int round = 0; round < 2000; ++round) {
        Play(Ch.Sample);
        Ch.PreAmp = round % 3 * 8;
        Ch.StereoDelay = round % 4 == 0 ? 2048 + round : 2048;
        Ch.Reverse = round % 2;
        ASSERT_EQ(Fx.ReprocessChannel(Ch, round % 5 ? "long.wav" : "a.wav"), 0);
    }
    stop = true;
    mixer.join();
    EXPECT_GT(renders, 0);
}
