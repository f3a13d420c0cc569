#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <random>

#include "EngineFixture.h"
#include "engine/KestrelEngine.h"

using namespace pulsaro;
using namespace pulsaro::test;

namespace {

constexpr int kSubFilterType = 269, kSubDistType = 271, kSubDistAmount = 272, kSubDistThreshold = 273,
              kSubFilterEnvAmount = 276, kSubLFOAmount = 277, kSubLFOSpeed = 278, kSubLFOTarget = 279,
              kSubEnvDecay = 288, kSubStepGate = 292;

// Frequency in Hz from the rising zero crossings of x[first..last), interpolated between frames.
double MeasureFrequency(const std::vector<float>& x, size_t first, size_t last) {
    double firstCross = -1, lastCross = -1;
    int cycles = -1;
    for (size_t i = std::max<size_t>(first, 1); i < last; ++i) {
        if (x[i - 1] < 0.0f && x[i] >= 0.0f) {
            const double at = static_cast<double>(i - 1) + x[i - 1] / (x[i - 1] - x[i]);
            if (firstCross < 0) firstCross = at;
            lastCross = at;
            ++cycles;
        }
    }
    return cycles > 0 ? cycles * 44100.0 / (lastCross - firstCross) : 0.0;
}

// Magnitude of x at `hz` under a Hann window.
double Magnitude(const std::vector<float>& x, double hz) {
    std::complex<double> sum;
    const double n = static_cast<double>(x.size());
    for (size_t i = 0; i < x.size(); ++i) {
        const double w = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / n);
        sum += w * x[i] * std::polar(1.0, -2 * std::numbers::pi * hz * i / 44100.0);
    }
    return std::abs(sum);
}

std::vector<float> Left(const std::vector<float>& stereo) {
    std::vector<float> l(stereo.size() / 2);
    for (size_t i = 0; i < l.size(); ++i)
        l[i] = stereo[2 * i];
    return l;
}

// A song whose channel 0 is a Kestrel channel with default parameters, played in pattern mode
// into track buffer 0 with nothing mixed on top.
struct KestrelPlayTest : ::testing::Test {
    TSong Song;
    TEngine E{Song};
    TKeepTracks Keep;
    int32_t Sps = 0;

    KestrelPlayTest() {
        E.TrackStage = &Keep;
        Song.MakeKestrel(Ch(), true);
        Sps = Song.SamplesPerStep();
    }
    TChannel& Ch() { return Song.Channel(0); }
    TKestrelState& State() { return *Ch().KestrelState; }
    void Step(int step, int key, uint8_t flags = kStepOnBit) {
        Song.SetStep(Ch(), 1, step, RowKey, static_cast<uint8_t>(key));
        Song.SetStep(Ch(), 1, step, RowCutoff, 0);  // filter offset 128: cutoff index 192 + envelope
        Song.SetStep(Ch(), 1, step, RowFlags, flags);
    }
    std::vector<float> Play(int32_t frames) {
        E.StartPlayback();
        return Left(RenderTrack(E, frames));
    }
};

} // namespace

TEST(KestrelTables, ValuesAtKnownIndices) {
    const TKestrelTables& t = KestrelTables();
    EXPECT_EQ(t.PitchTable[0], 33);
    EXPECT_EQ(t.PitchTable[480], 1047);  // note 60: 523.5 Hz
    EXPECT_EQ(t.PitchTable[576], 2093);
    // The cutoff frequency starts at 83.2 Hz and reaches the 20050 Hz cap from index 225.
    auto hz = [&](int i) { return std::atan2(t.FilterSinTable[i], t.FilterCosTable[i]) * 44100 / (2 * std::numbers::pi); };
    EXPECT_NEAR(hz(0), 83.16, 0.01);
    EXPECT_LT(hz(224), 20049.0);
    EXPECT_NEAR(hz(225), 20050.0, 0.01);
    EXPECT_EQ(t.FilterSinTable[225], t.FilterSinTable[255]);
    EXPECT_FLOAT_EQ(t.ShapeSaw[0], -1.0f);
    EXPECT_FLOAT_EQ(t.ShapeSaw[11024], 2.0f * 11024 / 11025 - 1.0f);
    EXPECT_EQ(t.ShapeRise[0], -1.0f);
    EXPECT_EQ(t.ShapeRise[1], -32440.0f / 32768.0f);  // Trunc(32768 - 65536 * 0.995)
    EXPECT_EQ(t.ShapeRise[2000], 32765.0f / 32768.0f);
    EXPECT_EQ(t.ShapeRise[9187], -1.0f);
    EXPECT_EQ(t.ShapeRise[11024], -1.0f);
    EXPECT_EQ(t.ShapeSquare[5394], 1.0f);
    EXPECT_EQ(t.ShapeSquare[5395], 32767.0f / 32768.0f);
    EXPECT_FLOAT_EQ(t.ShapeSquare[5511], static_cast<float>((32768 - std::pow(1.1, 116)) / 32768));
    EXPECT_EQ(t.ShapeSquare[5512], 0.0f);
    EXPECT_EQ(t.ShapeSquare[5513], -1.0f);
    EXPECT_EQ(t.ShapeSquare[11024], -t.ShapeSquare[5511]);
    EXPECT_FLOAT_EQ(t.ShapeSine[11025 / 4], static_cast<float>(std::sin(2 * std::numbers::pi * 2756 / 11025)));
    for (int type = 0; type < 2; ++type)
        for (int j : {0, 1, 100, 4096, 8191})
            EXPECT_EQ(t.DistortionTable[type][4][j], std::nearbyint(32767 * DistortShape(type, 5, j / 8192.0)));
}

TEST(KestrelTables, DistortionAboveFullScaleIsDefined) {
    for (int type = 0; type < 2; ++type) {
        const float big = DistortExact(1.5f, type, 7, 1.0f);
        EXPECT_TRUE(std::isfinite(big)) << type;
        EXPECT_TRUE(std::isfinite(DistortExact(-3.0f, type, 1, 0.5f))) << type;
        EXPECT_EQ(DistortExact(0.0f, type, 3, 1.0f), 0.0f);
    }
    // Type 1 takes magnitudes above 1 as 1.
    EXPECT_EQ(DistortExact(1.5f, 1, 7, 1.0f), DistortExact(1.0f, 1, 7, 1.0f));
}

// Pitches are measured on the unfiltered saws: resonance ringing adds zero crossings.
TEST_F(KestrelPlayTest, OneStepPlaysNote60ForTheGateThenReleases) {
    State().Param(kSubFilterType) = 4;
    Step(0, 60);
    const auto out = Play(Sps);
    // Both saws at 523.5 Hz (pitch-table value 1047 / 2).
    EXPECT_NEAR(MeasureFrequency(out, 200, 4000), 523.5, 0.5);
    const int32_t gate = (Sps - 1) * 224 / 256;
    EXPECT_EQ(State().GateLength, gate);
    EXPECT_EQ(State().EnvStage, 3);  // released after the gate

    // The release stage starts exactly on the first frame after the gate.
    TKestrelState s;
    KestrelDefaults(s);
    ResetKestrelVoice(s);
    s.SlotCurrent = {0, 480, kStepOnBit};
    s.GateLength = gate;
    float y;
    for (int32_t i = 0; i <= gate + 1; ++i) {
        KestrelRender(s, {i, Sps, false}, &y, 1);
        ASSERT_EQ(s.EnvStage == 3, i == gate + 1) << i;
    }
}

TEST_F(KestrelPlayTest, NoteEndsBeforeTheNextStepAndRetriggers) {
    Step(0, 60);
    Step(2, 48);
    const auto out = Play(3 * Sps);
    double tail = 0, second = 0;
    for (int32_t i = 2 * Sps - 200; i < 2 * Sps; ++i)
        tail += std::fabs(out[i]);
    for (int32_t i = 2 * Sps + 200; i < 2 * Sps + 1000; ++i)
        second += std::fabs(out[i]);
    EXPECT_LT(tail, 1e-3);  // step 1 is off: the release has run out
    EXPECT_GT(second, 10.0);
    EXPECT_NEAR(MeasureFrequency(out, 2 * Sps + 200, 3 * Sps - 800), 523.5 / 2, 0.5);
}

TEST_F(KestrelPlayTest, SlideGlidesIntoTheNextNoteWithoutRetrigger) {
    State().Param(kSubFilterType) = 4;
    Step(0, 60, kStepOnBit | kStepSlideBit);
    Step(1, 72);
    const auto out = Play(2 * Sps);
    const int32_t q = Sps / 4;
    // The frequency moves in a straight line from 523.5 Hz to 1046.5 Hz over step 0.
    EXPECT_NEAR(MeasureFrequency(out, 0, q), 523.5 + 523 * 0.125, 8);
    EXPECT_NEAR(MeasureFrequency(out, 3 * q, 4 * q), 523.5 + 523 * 0.875, 8);
    EXPECT_NEAR(MeasureFrequency(out, Sps + 100, Sps + 2 * q), 1046.5, 2);
    // The gate stays open over the step end: no release, no new attack.
    double before = 0, after = 0;
    for (int32_t i = 0; i < 200; ++i) {
        before += std::fabs(out[Sps - 200 + i]);
        after += std::fabs(out[Sps + i]);
    }
    EXPECT_GT(before, 1.0);
    EXPECT_NEAR(after / before, 1.0, 0.15);
}

TEST_F(KestrelPlayTest, StopSilencesAtOnceAndMutedChannelOnlyMovesItsLFO) {
    for (int s = 0; s < 16; ++s)
        Step(s, 60);
    State().Param(kSubLFOSpeed) = 50;
    Play(Sps / 2);
    E.StopPlayback();
    for (float v : Left(RenderTrack(E, 256)))
        ASSERT_EQ(v, 0.0f);

    Ch().On = false;
    E.StartPlayback();
    const int32_t before = State().LFOPhase;
    for (float v : Left(RenderTrack(E, 1000)))
        ASSERT_EQ(v, 0.0f);
    EXPECT_EQ(State().LFOPhase, (before + 1000LL * 4096) % kKestrelCycle);  // 1 Hz at speed 50
}

TEST_F(KestrelPlayTest, SongPositionPutsTheLFOWhereUninterruptedPlaybackWould) {
    State().Param(kSubLFOSpeed) = 73;
    Step(0, 60);
    Play(5 * Sps);  // steps 0..4 fully rendered
    const int32_t played = State().LFOPhase;
    E.StopPlayback();
    E.SetSongPosition(0, 5);
    EXPECT_EQ(State().LFOPhase, played);
    EXPECT_EQ(played, 5LL * Sps * KestrelLFORate(73) % kKestrelCycle);
}

// A steady saw at 131 Hz (pitch-table index 288) through each filter type, cutoff near 396 Hz.
TEST(KestrelFilter, TypesShapeTheHarmonicsOfASaw) {
    auto render = [](int type) {
        TKestrelState s;
        KestrelDefaults(s);
        ResetKestrelVoice(s);
        s.Param(kSubFilterType) = type;
        s.Param(kSubFilterEnvAmount) = 0;
        s.Param(kSubEnvDecay) = 100;  // holds the level at 0.5
        s.SlotCurrent = s.SlotNext = {0, 288, kStepOnBit};
        s.GateLength = 1 << 30;
        std::vector<float> warm(4096), out(16384);
        KestrelRender(s, {0, 1 << 30, false}, warm.data(), 4096);
        KestrelRender(s, {4096, 1 << 30, false}, out.data(), 16384);
        return std::array<double, 3>{Magnitude(out, 131), Magnitude(out, 3 * 131), Magnitude(out, 10 * 131)};
    };
    const auto off = render(4), lp2 = render(0), lp4 = render(1), hp = render(2), bp = render(3);
    EXPECT_NEAR(off[2] / off[0], 0.1, 0.02);  // a saw: harmonic k at 1/k
    EXPECT_LT(lp2[2] / lp2[0], off[2] / off[0] / 10);
    EXPECT_LT(lp4[2] / lp4[0], lp2[2] / lp2[0] / 3);
    EXPECT_GT(hp[2] / hp[0], off[2] / off[0] * 5);  // the fundamental is cut
    // The third harmonic sits on the band-pass peak: it gains on both neighbours.
    EXPECT_GT(bp[1] / bp[0], off[1] / off[0] * 2);
    EXPECT_GT(bp[1] / bp[2], off[1] / off[2] * 2);
}

// Real-time distortion reads the curve from its table; offline rendering evaluates it exactly.
// Both agree within one table step of the curve.
TEST(KestrelDistortion, TableAndExactPathsAgree) {
    const TKestrelTables& t = KestrelTables();
    for (int type = 0; type < 2; ++type)
        for (int threshold : {1, 5, 10}) {
            auto render = [&](bool rendering, int amount) {
                TKestrelState s;
                KestrelDefaults(s);
                ResetKestrelVoice(s);
                s.Param(kSubDistType) = type;
                s.Param(kSubDistThreshold) = threshold;
                s.Param(kSubDistAmount) = amount;
                s.Param(kSubLFOAmount) = 200;
                s.Param(kSubLFOSpeed) = 100;
                s.Param(kSubLFOTarget) = 2;
                s.Param(kSubStepGate) = 128;
                s.SlotCurrent = {0, 480, kStepOnBit};
                s.GateLength = 3000;
                std::vector<float> out(6000);
                KestrelRender(s, {0, 6000, rendering}, out.data(), 6000);
                return out;
            };
            const auto dry = render(false, 0), rt = render(false, 96), exact = render(true, 96);
            const float a = 96 / 128.0f;
            const auto& curve = t.DistortionTable[type][threshold - 1];
            int differing = 0;
            for (size_t i = 0; i < dry.size(); ++i) {
                const int j = std::min(static_cast<int>(std::lrint(std::fabs(dry[i]) * 8191.75f)), 8191);
                const int lo = std::max(j - 1, 0), hi = std::min(j + 1, 8191);
                const float step = a * (std::abs(curve[hi] - curve[lo]) + 2) / 32768.0f;
                ASSERT_NEAR(rt[i], exact[i], step + 1e-6f) << type << " " << threshold << " frame " << i;
                if (rt[i] != dry[i]) ++differing;
            }
            EXPECT_GT(differing, 1000);
        }
    // Threshold 0 switches the distortion off in both paths.
    TKestrelState s;
    KestrelDefaults(s);
    ResetKestrelVoice(s);
    s.SlotCurrent = {0, 480, kStepOnBit};
    s.GateLength = 1000;
    s.Param(kSubDistAmount) = 128;
    s.Param(kSubDistThreshold) = 0;
    TKestrelState r = s;
    std::vector<float> a(800), b(800);
    KestrelRender(s, {0, 2000, false}, a.data(), 800);
    KestrelRender(r, {0, 2000, true}, b.data(), 800);
    EXPECT_EQ(a, b);
}

// Step slots from the look-ahead: note clamping, an untouched step that lets a later pattern of
// the bar decide, and a slide on the last step of a bar that looks into the next bar.
TEST_F(KestrelPlayTest, LookAheadAcrossPatternsAndBars) {
    Song.SetStep(Ch(), 1, 0, RowKey, 0);
    Song.SetStep(Ch(), 1, 0, RowPitch, 0);   // -1200 cents below note 0: clamped to note 12
    Song.SetStep(Ch(), 1, 0, RowFlags, kStepOnBit);
    Song.SetStep(Ch(), 1, 1, RowKey, 127);
    Song.SetStep(Ch(), 1, 1, RowPitch, 240);  // clamped to note 107
    Song.SetStep(Ch(), 1, 1, RowFlags, kStepOnBit);
    Song.SetStep(Ch(), 3, 2, RowKey, 50);     // pattern 1 leaves step 2 untouched
    Song.SetStep(Ch(), 3, 2, RowCutoff, 28);
    Song.SetStep(Ch(), 3, 2, RowFlags, kStepOnBit);
    Step(15, 60, kStepOnBit | kStepSlideBit);
    Song.SetStep(Ch(), 2, 0, RowKey, 72);
    Song.SetStep(Ch(), 2, 0, RowFlags, kStepOnBit);
    SetPlaylistCell(Song, 0, 1, true);
    SetPlaylistCell(Song, 0, 3, true);
    SetPlaylistCell(Song, 1, 2, true);
    E.SetPlaylistMode(true);

    struct Expect { int32_t step, current, next, nextCutoff; };
    const Expect table[] = {{0, 96, 856, 0}, {1, 856, 400, 100 * 128}, {15, 480, 576, 0}};
    int32_t rendered = 0;
    E.StartPlayback();
    for (const Expect& e : table) {
        RenderTrack(E, e.step * Sps + 1 - rendered);
        rendered = e.step * Sps + 1;
        EXPECT_EQ(State().SlotCurrent.SlotNote, e.current) << e.step;
        EXPECT_EQ(State().SlotNext.SlotNote, e.next) << e.step;
        EXPECT_EQ(State().SlotNext.SlotCutoff, e.nextCutoff) << e.step;
    }
    EXPECT_EQ(State().SlotNext.SlotFlags, kStepOnBit);
}

// Seeded random parameter sets over their whole ranges (and values outside them, as a damaged
// state might hold): no table is read outside its bounds (ASan) and the output stays finite.
TEST(KestrelRender, AnyParameterSetStaysInsideTheTables) {
    std::mt19937 rng(7);
    std::vector<float> out(700);
    for (int round = 0; round < 300; ++round) {
        TKestrelState s;
        KestrelDefaults(s);
        ResetKestrelVoice(s);
        for (int i = 0; i < kKestrelParamCount; ++i) {
            const auto& info = KestrelParamInfo[i];
            s.Params[i] = round % 10 == 9 ? static_cast<int32_t>(rng()) % 100000
                                          : info.Min + static_cast<int32_t>(rng() % (info.Max - info.Min + 1));
        }
        const int32_t notes[] = {96, 480, 856};
        s.SlotCurrent = {static_cast<int32_t>(rng() % 16385), notes[rng() % 3], static_cast<int32_t>(rng() % 128)};
        s.SlotNext = {static_cast<int32_t>(rng() % 16385), notes[rng() % 3], 1};
        s.GateLength = 300;
        const bool rendering = rng() % 2;
        KestrelRender(s, {0, 600, rendering}, out.data(), 700);
        for (float v : out)
            ASSERT_TRUE(std::isfinite(v)) << round;
    }
}
