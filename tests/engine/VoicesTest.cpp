#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "EngineFixture.h"

using namespace pulsaro;
using namespace pulsaro::test;

namespace {

struct VoicesTest : ::testing::Test {
    TSong Song;
    TEngine E{Song};
    TKeepTracks Keep;
    TWAVSample S;

    VoicesTest() {
        E.TrackStage = &Keep;
        E.SetBlockSize(64);
    }
    // A voice without a channel: fixed gains. Started under MixerLock, as the sequencer does.
    TMixChan* Start(const TWAVSample& s, int32_t time, int32_t stretched, int32_t release = 0, int track = 0,
                    int32_t tag = 0, int32_t key = 0, float level = 1.0f, int32_t pan = 0) {
        TMixerGuard lock(MixerLock());
        return E.Voices.StartVoice(&s, time, pan, nullptr, release, track, 1.0f, 0.0f, stretched, tag, key,
                                   level);
    }
};

// Left channel counts frames 1, 2, 3...; right is the negated count: every frame names itself.
void CountingSample(TWAVSample& s, int32_t frames) {
    FillSample(
        s, frames, [](int32_t i) { return static_cast<int16_t>(i + 1); },
        [](int32_t i) { return static_cast<int16_t>(-(i + 1)); });
}

} // namespace

TEST(Resamplers, FixedPointArithmeticIsExact) {
    // Three source frames 0, 1000, 2000 (right channel negated) played over 5 frames.
    const int16_t src[] = {0, 0, 1000, -1000, 2000, -2000, 0, 0};
    int16_t out[10];
    struct Case {
        void (*resample)(const int16_t*, int16_t*, int32_t, int32_t, int32_t, int32_t);
        int16_t left[5], right[5];
    } cases[] = {
        // none: positions 0, 0.6, 1.2, 1.8, 2.4 in 32.32 steps
        {ResampleNone, {0, 0, 1000, 1000, 2000}, {0, 0, -1000, -1000, -2000}},
        // linear: positions step (3 - 1) / 5; the arithmetic shift floors negative products
        {ResampleLinear, {0, 399, 799, 1199, 1599}, {0, -400, -800, -1200, -1600}},
    };
    for (const auto& c : cases) {
        c.resample(src, out, 3, 5, 0, 5);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(out[2 * i], c.left[i]) << i;
            EXPECT_EQ(out[2 * i + 1], c.right[i]) << i;
        }
    }
    // Starting at a later position gives the same frames as the tail of the whole run.
    ResampleLinear(src, out, 3, 2, 3, 5);
    EXPECT_EQ(out[0], 1199);
    EXPECT_EQ(out[2], 1599);
}

TEST(Resamplers, HermiteFollowsARampAndClampsAtTheEdges) {
    // A ramp 0..4000 over 5 frames played over 10: the cubic reproduces the ramp inside it.
    int16_t src[12];
    for (int i = 0; i < 6; ++i)
        src[2 * i] = src[2 * i + 1] = static_cast<int16_t>(i < 5 ? i * 1000 : 0);
    int16_t out[20];
    ResampleHermite(src, out, 5, 10, 0, 10);
    for (int i = 2; i <= 6; ++i)
        EXPECT_EQ(out[2 * i], i * 500) << i;
    // Full-scale alternation overshoots: the result is clamped to 16 bits.
    const int16_t wild[] = {-32768, -32768, 32767, 32767, 32767, 32767, -32768, -32768, 0, 0};
    int16_t o[16];
    ResampleHermite(wild, o, 4, 8, 0, 8);
    for (int16_t v : o)
        EXPECT_TRUE(v >= -32768 && v <= 32767);
    EXPECT_EQ(o[2 * 3], 32767); // between the two 32767 frames
}

TEST(Resamplers, HermiteMatchesTheCubicFrameByFrameAtEveryRatio) {
    // The resampler steps its source position without division and computes both channels at
    // once; every frame must equal the cubic evaluated the plain way, edges and saturation too.
    constexpr int32_t n = 997;
    std::vector<int16_t> src(2 * (n + 1));
    uint32_t seed = 12345;
    for (int32_t i = 0; i < 2 * n; ++i) {
        seed = seed * 1664525u + 1013904223u;
        src[i] = i % 97 < 5 ? (i % 2 ? 32767 : -32768) : static_cast<int16_t>(seed >> 16);
    }
    const auto reference = [&](int64_t t, int32_t stretched, int ch) {
        const int64_t e = t / stretched;
        const float x = static_cast<float>(t % stretched) / static_cast<float>(stretched);
        const float y0 = src[2 * e + ch];
        const float ym1 = e > 0 ? src[2 * (e - 1) + ch] : y0;
        const float y1 = e + 1 < n ? src[2 * (e + 1) + ch] : y0;
        const float y2 = e + 2 < n ? src[2 * (e + 2) + ch] : y1;
        const float a = (3.0f * (y0 - y1) - ym1 + y2) / 2.0f;
        const float b = (2.0f * y1 + ym1) - (y2 + 5.0f * y0) / 2.0f;
        const float c = (y1 - ym1) / 2.0f;
        const long out = static_cast<long>(y0) + std::lrint(((a * x + b) * x + c) * x);
        return static_cast<int16_t>(std::clamp<long>(out, -32768, 32767));
    };
    for (const int32_t stretched : {n, 2 * n + 3, n / 3, 7919, 100}) {
        const int32_t first = stretched / 5, count = stretched - first;
        std::vector<int16_t> out(2 * static_cast<size_t>(count));
        ResampleHermite(src.data(), out.data(), n, count, first, stretched);
        for (int32_t i = 0; i < count; ++i)
            for (int ch = 0; ch < 2; ++ch)
                ASSERT_EQ(out[2 * i + ch], reference(int64_t{first + i} * n, stretched, ch))
                    << "stretched " << stretched << " frame " << i << " channel " << ch;
    }
}

TEST_F(VoicesTest, DirectReadStartsExactlyAtItsFrameInEveryMode) {
    CountingSample(S, 50);
    for (int mode = 0; mode < 3; ++mode) {
        E.Voices.InterpolationMode = mode;
        const int32_t start = E.Clock.BlockStart + 10;
        ASSERT_NE(Start(S, start, 50, 0, 0, 0, 0, 0.5f), nullptr);
        const auto out = RenderTrack(E, 128);
        const float gl = PanGains(0, 0.5f).Left, gr = PanGains(0, 0.5f).Right;
        for (int i = 0; i < 128; ++i) {
            const int k = i - 10; // source frame
            const float l = (k >= 0 && k < 50) ? static_cast<float>(k + 1) * gl : 0.0f;
            const float r = (k >= 0 && k < 50) ? static_cast<float>(-(k + 1)) * gr : 0.0f;
            ASSERT_EQ(out[2 * i], l) << "mode " << mode << " frame " << i;
            ASSERT_EQ(out[2 * i + 1], r) << "mode " << mode << " frame " << i;
        }
        EXPECT_EQ(E.Voices.VoiceCount(), 0); // played to its end: removed without a fade
    }
}

TEST_F(VoicesTest, OctaveUpPlaysOverHalfTheFramesAndEndsWithTheSample) {
    ConstantSample(S, 44100, 1000, -1000);
    const int32_t stretched = PitchToLength(44100, 1200);
    ASSERT_EQ(stretched, 22050);
    E.SetBlockSize(1000);
    // A long release does not apply: the sample reaches its end.
    Start(S, 0, stretched, 500);
    const auto out = RenderTrack(E, 23000);
    EXPECT_EQ(out[2 * 22049], 1000.0f);
    EXPECT_EQ(out[2 * 22050], 0.0f);
    EXPECT_EQ(E.Voices.VoiceCount(), 0);
}

TEST_F(VoicesTest, LoopIsSeamlessAcrossBlockEdgesAndMidBlockLoopEnds) {
    CountingSample(S, 100);
    S.SetLoop(20, 59);
    S.UseLoopPoints = true;
    S.AddGuardFrame();
    for (int32_t block : {37, 64, 1}) {
        E.SetBlockSize(block);
        E.Voices.KillAllVoices();
        const int32_t t0 = E.Clock.BlockStart;
        Start(S, t0, 100);
        const auto out = RenderTrack(E, 700);
        for (int i = 0; i < 700; ++i) {
            const int frame = i < 60 ? i : (i - 20) % 40 + 20;
            ASSERT_EQ(out[2 * i], static_cast<float>(frame + 1)) << "block " << block << " frame " << i;
        }
        EXPECT_EQ(E.Voices.VoiceCount(), 1); // loops until cut or released
    }
}

TEST_F(VoicesTest, StretchedLoopRepeatsWithItsStretchedPeriod) {
    CountingSample(S, 100);
    S.SetLoop(20, 59);
    S.UseLoopPoints = true;
    S.AddGuardFrame();
    std::vector<float> first;
    for (int32_t block : {64, 29}) {
        E.SetBlockSize(block);
        E.Voices.KillAllVoices();
        Start(S, E.Clock.BlockStart, 200); // one octave down: loop 40..119, period 80
        const auto out = RenderTrack(E, 600);
        for (int i = 40; i + 80 < 600; ++i)
            ASSERT_EQ(out[2 * i], out[2 * (i + 80)]) << i;
        if (first.empty())
            first = out;
        else
            EXPECT_EQ(out, first); // the same sound whatever the block size
    }
}

TEST_F(VoicesTest, ShortLoopPlayedVeryHighKeepsAStretchedLoopOfOneFrame) {
    CountingSample(S, 100);
    S.SetLoop(50, 50);
    S.UseLoopPoints = true;
    S.AddGuardFrame();
    Start(S, E.Clock.BlockStart, 10); // loop of 1 frame stretched to 0.1
    const auto out = RenderTrack(E, 200);
    EXPECT_EQ(out[2 * 199], out[2 * 150]); // holds one frame, no division by zero
    EXPECT_EQ(E.Voices.VoiceCount(), 1);
}

TEST_F(VoicesTest, CutGroupsSameFrameBothSoundOneFrameLaterCutsAndFades) {
    ConstantSample(S, 10000, 1000, 1000);
    const int32_t t = E.Clock.BlockStart;
    Start(S, t, 10000, 10, 0, 512, 512);
    Start(S, t, 10000, 10, 1, 512, 512); // same frame: not cut
    EXPECT_EQ(E.Voices.Voice(0).SegmentEnd, 10000);
    Start(S, t + 1, 10000, 10, 2, 512, 512); // one frame later: cuts both
    EXPECT_EQ(E.Voices.Voice(0).SegmentEnd, 1);
    EXPECT_EQ(E.Voices.Voice(1).SegmentEnd, 1);
    std::vector<float> tracks[3];
    {
        TMixerGuard lock(MixerLock());
        E.RenderBlock(t + 64);
        for (int k = 0; k < 3; ++k)
            tracks[k].assign(E.TrackBuffer(k), E.TrackBuffer(k) + 128);
    }
    const float g = PanGains(0, 1.0f).Left;
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(tracks[k][0], 1000.0f * g);
        for (int j = 0; j < 10; ++j) // fade (10 - j) / 11 over the 10 release frames
            EXPECT_NEAR(tracks[k][2 * (1 + j)], 1000.0f * g * (10 - j) / 11.0f, 1e-3) << k << " " << j;
        EXPECT_EQ(tracks[k][2 * 11], 0.0f);
    }
    EXPECT_EQ(tracks[2][0], 0.0f);
    EXPECT_EQ(tracks[2][2], 1000.0f * g);
    EXPECT_EQ(E.Voices.VoiceCount(), 1);
}

TEST_F(VoicesTest, ClickRemovalOffStopsOnlyTheDefaultFadeAbruptly) {
    ConstantSample(S, 10000, 1000, 1000);
    E.Voices.ClickRemoval = false;
    for (int32_t fade : {255, 256}) {
        const int32_t t = E.Clock.BlockStart;
        Start(S, t, 10000, fade, 0, 7, 7);
        Start(S, t + 5, 10000, fade, 1, 0, 7); // cuts the first at frame 5
        const auto out = RenderTrack(E, 64, 0);
        EXPECT_NE(out[2 * 4], 0.0f);
        if (fade == 255)
            EXPECT_EQ(out[2 * 5], 0.0f);
        else
            EXPECT_NEAR(out[2 * 5], 1000.0f * 256 / 257, 1e-2);
        E.Voices.KillAllVoices();
    }
}

TEST_F(VoicesTest, The513thVoiceIsDroppedAndTheOthersPlayOn) {
    ConstantSample(S, 1000, 100, 100);
    const int32_t t = E.Clock.BlockStart;
    for (int i = 0; i < kVoiceCount; ++i)
        ASSERT_NE(Start(S, t, 1000, 0, 0, 0, 0, 0.001f), nullptr);
    EXPECT_EQ(Start(S, t, 1000, 0, 0, 0, 0, 1.0f), nullptr);
    EXPECT_EQ(E.Voices.VoiceCount(), kVoiceCount);
    const auto out = RenderTrack(E, 64);
    EXPECT_NEAR(out[0], 512 * 100 * 0.001f, 1e-3);
}

TEST_F(VoicesTest, UnplayableSamplesAndPastSoundsStartNoVoice) {
    TWAVSample empty;
    EXPECT_EQ(Start(empty, 0, 100), nullptr);
    ConstantSample(S, 100, 1, 1);
    TWAVSample bad;
    ConstantSample(bad, 100, 1, 1);
    bad.PlayLength = 200; // longer than the data
    EXPECT_EQ(Start(bad, 0, 100), nullptr);
    EXPECT_EQ(Start(S, 0, 0), nullptr); // stretched to nothing
    RenderTrack(E, 128);
    EXPECT_EQ(Start(S, 0, 100), nullptr); // whole sound before BlockStart
    EXPECT_NE(Start(S, 0, 129), nullptr);
    // A loop outside the played range plays unlooped instead of reading past the data.
    TWAVSample loop;
    ConstantSample(loop, 100, 1, 1);
    loop.SetLoop(50, 500);
    loop.UseLoopPoints = true;
    TMixChan* v = Start(loop, E.Clock.BlockStart, 100);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->Looping, 0);
}

TEST_F(VoicesTest, ChannelVoiceStartsAtChannelGainsAndRampsOverAtLeast128Frames) {
    ConstantSample(S, 100000, 10000, 10000);
    TChannel& ch = Song.Channel(0);
    ch.Volume = 128;
    ch.Pan = 0;
    const float level = 1.0f / 32768;
    {
        TMixerGuard lock(MixerLock());
        E.Voices.StartVoice(&S, E.Clock.BlockStart, 64, &ch, 0, 0, 1.0f, 0.0f, 100000, 0, 0, level);
    }
    auto out = RenderTrack(E, 64);
    EXPECT_EQ(out[0], 10000 * level); // no ramp from silence
    EXPECT_EQ(out[2 * 63], 10000 * level);
    ch.Volume = 64;
    out = RenderTrack(E, 64); // a 64-frame call moves half the way
    EXPECT_NEAR(E.Voices.Voice(0).GainLeft, 0.75f * level, 1e-9);
    EXPECT_NEAR(out[2 * 63], 10000 * level * (1.0f - 0.5f * 63 / 128), 1e-5);
    // The next short call starts from the value reached and again moves (target - previous) / 128
    // per frame; a call of 128 frames or more ends exactly on the target.
    RenderTrack(E, 64);
    EXPECT_NEAR(E.Voices.Voice(0).GainLeft, 0.625f * level, 1e-9);
    E.SetBlockSize(256);
    out = RenderTrack(E, 256);
    EXPECT_EQ(E.Voices.Voice(0).GainLeft, 0.5f * level);
    EXPECT_NEAR(out[2 * 255], 10000 * level * (0.625f - 0.125f * 255 / 256), 1e-6);
}

TEST_F(VoicesTest, ReleasesAndRemovals) {
    ConstantSample(S, 10000, 1000, 1000);
    TWAVSample other;
    ConstantSample(other, 10000, 1000, 1000);
    other.SetLoop(0, 9999);
    other.UseLoopPoints = true;
    Start(S, E.Clock.BlockStart, 10000, 100, 0, -1, 0);
    Start(other, E.Clock.BlockStart, 10000, 100, 1, -1, 0);
    RenderTrack(E, 64);
    E.Voices.ReleaseHeldPreviews(); // only the looping preview
    EXPECT_EQ(E.Voices.Voice(0).SegmentEnd, 10000);
    EXPECT_EQ(E.Voices.Voice(1).SegmentEnd, 64);
    RenderTrack(E, 64);
    EXPECT_EQ(E.Voices.Voice(1).Releasing, 1);
    // Releasing everything while one voice fades silences that one at once.
    E.Voices.ReleaseAllVoices();
    const auto out = RenderTrack(E, 64, 1);
    for (float x : out)
        EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(E.Voices.VoiceCount(), 1); // the other one is now fading
    EXPECT_EQ(E.Voices.Voice(0).Releasing, 1);
    E.Voices.RemoveSampleVoices(S);
    EXPECT_EQ(E.Voices.VoiceCount(), 0);
}

TEST_F(VoicesTest, KeyboardNotesCutAndReleaseByNote) {
    ConstantSample(Song.Channel(0).Sample, 44100, 1000, 1000);
    TChannel& ch = Song.Channel(0);
    E.Voices.PlayChannelNote(ch, 60, 128);
    EXPECT_EQ(E.Voices.VoiceCount(), 0); // no output open
    E.Voices.OutputOpen = true;
    E.Voices.PlayChannelNote(ch, 72, 128);
    ASSERT_EQ(E.Voices.VoiceCount(), 1);
    EXPECT_EQ(E.Voices.Voice(0).StretchedLength, 22050);
    EXPECT_EQ(E.Voices.Voice(0).CutTag, 72 - 256);
    RenderTrack(E, 64);
    E.Voices.PlayChannelNote(ch, 72, 128); // the same key cuts the first
    EXPECT_EQ(E.Voices.Voice(0).SegmentEnd, 64);
    E.Voices.StopChannelNote(72);
    EXPECT_EQ(E.Voices.Voice(1).SegmentEnd, 0);
    RenderTrack(E, 1024);
    EXPECT_EQ(E.Voices.VoiceCount(), 0);
}

TEST_F(VoicesTest, TimedKeyboardNotesStartAndReleaseOnTheirFrame) {
    ConstantSample(Song.Channel(0).Sample, 44100, 1000, 1000);
    Song.Channel(0).FadeOut = 0;
    E.Voices.OutputOpen = true;
    RenderTrack(E, 128);
    struct Case {
        int32_t start, stop;              // engine frames from the next block's start
        int32_t firstSound, firstSilence; // within that 64-frame block
    } cases[] = {
        {20, 50, 20, 50},
        {-100, 10, 0, 10}, // an onset already past plays from the block's start, attack and all
        {5, -30, 5, 5},    // a release already past ends the note before it sounds
    };
    for (const Case& k : cases) {
        const int32_t block = E.Clock.BlockStart;
        E.Voices.PlayChannelNote(Song.Channel(0), 60, 128, block + k.start);
        ASSERT_EQ(E.Voices.VoiceCount(), 1);
        EXPECT_EQ(E.Voices.Voice(0).SegmentOffset, 0);
        E.Voices.StopChannelNote(60, block + k.stop);
        const auto out = RenderTrack(E, 64);
        for (int32_t i = 0; i < 64; ++i) {
            const bool sounding = i >= k.firstSound && i < k.firstSilence;
            EXPECT_EQ(out[2 * static_cast<size_t>(i)] != 0.0f, sounding) << k.start << " frame " << i;
        }
        E.Voices.KillAllVoices();
    }
}

TEST_F(VoicesTest, FilteredVoiceLowPassesAndSettles) {
    ConstantSample(S, 5000, 1000, 1000);
    const TStepFilterCoeffs f = StepFilter(64, 64);
    {
        TMixerGuard lock(MixerLock());
        E.Voices.StartVoice(&S, E.Clock.BlockStart, 0, nullptr, 0, 0, f.Cut, f.Res, 5000, 0, 0, 1.0f);
    }
    const auto out = RenderTrack(E, 4096);
    EXPECT_NEAR(out[0], 1000.0f * f.Cut, 1e-3); // first step of the two-pole filter
    EXPECT_LT(out[0], 100.0f);
    EXPECT_NEAR(out[2 * 4095], 1000.0f, 1.0f); // settles on the input
}

// Seeded random voices rendered with different block sizes give the same sound: voices are
// independent of where blocks and sub-blocks end.
TEST(VoicesRandom, SameSoundWhateverTheBlockSize) {
    std::mt19937 rng(12345);
    TSong song;
    std::vector<TWAVSample> samples(6);
    for (size_t i = 0; i < samples.size(); ++i) {
        const int32_t frames = 50 + static_cast<int32_t>(rng() % 2000);
        const int16_t level = static_cast<int16_t>(100 * (i + 1));
        FillSample(
            samples[i], frames, [=](int32_t k) { return static_cast<int16_t>(level + k % 7); },
            [=](int32_t k) { return static_cast<int16_t>(-level - k % 5); });
        if (i % 2) {
            const int32_t a = static_cast<int32_t>(rng() % frames);
            samples[i].SetLoop(a, a + static_cast<int32_t>(rng() % (frames - a)));
            samples[i].UseLoopPoints = true;
            samples[i].AddGuardFrame();
        }
    }
    struct Start {
        int sample, time, stretched, release, tag, key;
        float cut, res;
    };
    std::vector<Start> starts;
    for (int i = 0; i < 60; ++i) {
        const int s = static_cast<int>(rng() % samples.size());
        const bool filtered = rng() % 3 == 0;
        starts.push_back({s, static_cast<int>(rng() % 8000), 1 + static_cast<int>(rng() % 5000),
                          static_cast<int>(rng() % 300), static_cast<int>(rng() % 3),
                          static_cast<int>(rng() % 3), filtered ? 0.3f : 1.0f, filtered ? 0.5f : 0.0f});
    }
    auto render = [&](int32_t block, int32_t mode) {
        TEngine e(song);
        e.SetBlockSize(block);
        e.Voices.InterpolationMode = mode;
        std::vector<float> out;
        size_t next = 0;
        auto sorted = starts;
        std::stable_sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a.time < b.time; });
        TMixerGuard lock(MixerLock());
        while (e.Clock.BlockStart < 12000) {
            // Voices are started at the block that contains them, as the sequencer does.
            while (next < sorted.size() && sorted[next].time < e.Clock.BlockStart + block) {
                const Start& s = sorted[next++];
                e.Voices.StartVoice(&samples[s.sample], s.time, 40, nullptr, s.release, 0, s.cut, s.res,
                                    s.stretched, s.tag, s.key, 1.0f / 32768);
            }
            const int32_t got = e.RenderBlock(e.Clock.BlockStart + block);
            out.insert(out.end(), e.TrackBuffer(0), e.TrackBuffer(0) + 2 * got);
            e.TakeMix(e.TrackBuffer(0), got);
        }
        out.resize(24000);
        return out;
    };
    for (int32_t mode = 0; mode < 3; ++mode) {
        const auto a = render(512, mode);
        const auto b = render(97, mode);
        // Isolated frames may read one source frame apart (see the fixed-point stepping).
        size_t differing = 0;
        double energy = 0.0;
        for (size_t i = 0; i < a.size(); ++i) {
            const float d = std::fabs(a[i] - b[i]);
            ASSERT_LE(d, 8.0f / 32768) << "mode " << mode << " frame " << i / 2;
            if (d > 1e-5f) ++differing;
            energy += std::fabs(a[i]);
        }
        EXPECT_LT(differing, a.size() / 200) << mode;
        EXPECT_GT(energy, 1.0);
    }
}

TEST(TrackStage, DefaultStageSumsEveryTrackIntoTheMix) {
    TSong song;
    TEngine e(song);
    TWAVSample s;
    ConstantSample(s, 1000, 1000, 1000);
    {
        TMixerGuard lock(MixerLock());
        for (int track = 0; track < kTrackBuffers; ++track)
            e.Voices.StartVoice(&s, 0, 0, nullptr, 0, track, 1.0f, 0.0f, 1000, 0, 0, static_cast<float>(track + 1));
    }
    const auto mix = RenderToBuffer(e, 300);
    EXPECT_EQ(mix[0], 1000.0f * 36);  // 1 + 2 + ... + 8
    EXPECT_EQ(mix[2 * 299], 1000.0f * 36);
    for (int k = 1; k < kTrackBuffers; ++k) EXPECT_EQ(e.TrackBuffer(k)[0], 0.0f);  // cleared after mixing
}
