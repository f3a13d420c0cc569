/*
 * Tests the sywave renderer end to end through its C interface. Most cases build a preset with
 * PresetBuilder (usually SinePreset), write it to a temporary file, load and render it through
 * RenderPreset, then check the frame count, the returned info and flags, the measured pitch and
 * the peaks. Lengths are traced from 44.1 kHz frames, with envelope times scaled by 120 over the
 * tempo. A few tests open a handle directly to reach the progress callback, the error code or the
 * loader's record, and one test feeds random records to the loader-level RenderPreset overload.
 */
#include <gtest/gtest.h>

#include <random>

#include "RiffPreset.h"
#include "SywaveTestUtil.h"
#include "sywave/PresetLoader.h"
#include "sywave/Render.h"

using namespace sywave;
using namespace sywave::test;

namespace {
// The default test envelope (0 ms to 255, hold 500 ms, fall 100 ms) at 120 BPM: 22050 + 4410
// samples, cut to a multiple of 16 and 16 added.
constexpr size_t NoteFrames120 = 26464;
// Four beats at 120 BPM take 2 s, so 88200 frames; one bar of sixteen sequencer steps.
constexpr size_t BarFrames120 = 88200;
} // namespace

// Note and tempo of -1 leave the preset's own values (note 57, tempo 120) in force; Info reports
// the values actually used.
TEST(SywaveRender, SingleNoteLengthAndPitch) {
    struct Case {
        int32_t Note, Tempo;
        size_t Frames;
        double Hz;
    } cases[] = {
        {-1, -1, NoteFrames120, 440.0},
        {45, 120, NoteFrames120, 220.0},
        {69, -1, NoteFrames120, 880.0},
        {-1, 240, 13232, 440.0},   // 11025 + 2205 samples
        {-1, 60, 52928, 440.0},    // 44100 + 8820 samples
    };
    // At 240 BPM the 600 ms envelope halves to 13230 samples, which is cut to 13216 and gets 16
    // added: 13232. At 60 BPM it doubles to 52920, giving 52928.
    for (const Case& c : cases) {
        const Rendered r = RenderPreset(SinePreset(), c.Note, c.Tempo, 0);
        ASSERT_EQ(r.Ok, 1);
        EXPECT_EQ(r.Frames(), c.Frames) << c.Note << " " << c.Tempo;
        EXPECT_EQ(r.Info.SampleCount, static_cast<int32_t>(2 * c.Frames));
        // The measuring window skips the first 2000 frames and stops halfway, while the envelope
        // is still at full level.
        EXPECT_NEAR(MeasureFrequency(r, 2000, c.Frames / 2), c.Hz, c.Hz * 0.004) << c.Note;
        EXPECT_EQ(r.Info.Note, c.Note < 0 ? 57 : c.Note);
        EXPECT_EQ(r.Info.Tempo, c.Tempo < 0 ? 120 : c.Tempo);
        EXPECT_EQ(r.Info.Bars, 0);
        EXPECT_EQ(r.Info.Flags, 0u);
        EXPECT_GT(Peak(r.Data), 10000);
    }
}

TEST(SywaveRender, TempoZeroInFileRendersAt120) {
    PresetBuilder b = SinePreset();
    b.Word(rec::Tempo, 0);
    const Rendered r = RenderPreset(b);
    EXPECT_EQ(r.Info.Tempo, 120);
    EXPECT_EQ(r.Frames(), NoteFrames120);
}

// With every envelope level at zero, each loop still produces the 16 frames that are added after
// rounding; 3 loops give 48 silent frames.
TEST(SywaveRender, AllLevelsZeroGivesSixteenSilentFramesPerLoop) {
    PresetBuilder b;
    b.Envelope(0, {{0, 0}, {300, 0}}).Word(rec::Loops, 3);
    const Rendered r = RenderPreset(b);
    EXPECT_EQ(r.Frames(), 48u);
    EXPECT_EQ(Peak(r.Data), 0);
}

// The bar count is rounded up to cover the highest set step: step 20 lies in the second bar, and
// step 127 (127 / 16 = 7.9) lies in the eighth. Bars 0 plays one note even though the flag still
// reports a sequence, and a preset with no steps reports -1 bars.
TEST(SywaveRender, RiffBarsAndLength) {
    struct Case {
        std::vector<int> Steps;
        int32_t BarsIn, BarsOut;
        size_t Frames;
        uint32_t Flags;
    } cases[] = {
        {{0, 4, 8}, 1, 1, BarFrames120, SynthoraFlagSequencer},
        {{20}, 1, 2, 2 * BarFrames120, SynthoraFlagSequencer},
        {{127}, 1, 8, 8 * BarFrames120, SynthoraFlagSequencer},
        {{20}, 0, 0, NoteFrames120, SynthoraFlagSequencer},   // one note without the sequencer
        {{}, 1, -1, NoteFrames120, 0},                         // no sequence in the preset
    };
    for (const Case& c : cases) {
        PresetBuilder b = SinePreset();
        for (int s : c.Steps) b.Step(s, 45);
        const Rendered r = RenderPreset(b, -1, -1, c.BarsIn);
        ASSERT_EQ(r.Ok, 1);
        EXPECT_EQ(r.Info.Bars, c.BarsOut);
        EXPECT_EQ(r.Frames(), c.Frames);
        EXPECT_EQ(r.Info.Flags, c.Flags);
    }
}

TEST(SywaveRender, SequencedPitchFollowsStepsAndTransposition) {
    // Oscillator 1 follows the sequence: step 0 plays note 40 (E3), step 8 note 52 (E4).
    PresetBuilder b = SinePreset();
    // Base note 12 makes a requested note 24 a shift of +12 semitones. AmpEnvPerStep restarts the
    // 600 ms envelope on each step, so step 8 (frame 44100) is still sounding when it is measured.
    b.Seq(seq::Follow, 1).Seq(seq::AmpEnvPerStep, 1).Word(rec::BaseNote, 12).Step(0, 40).Step(8, 52);
    const Rendered plain = RenderPreset(b, -1, -1, 1);
    // Note 40 lies 17 semitones below note 57 at 440 Hz, so 440 × 2^(-17/12) ≈ 164.81 Hz.
    EXPECT_NEAR(MeasureFrequency(plain, 2000, 22000), 164.81, 1.0);
    EXPECT_NEAR(MeasureFrequency(plain, 46000, 66000), 329.63, 1.5);

    // Note 24 against base 12: +12 semitones; 52 + 12 = 64 stays, 40 + 12 = 52.
    const Rendered up = RenderPreset(b, 24, -1, 1);
    EXPECT_NEAR(MeasureFrequency(up, 2000, 22000), 329.63, 1.5);
    EXPECT_NEAR(MeasureFrequency(up, 46000, 66000), 659.26, 3.0);

    // A note that leaves 0..72 is folded: 70 + 12 = 82 becomes 61 + (21 mod 12) = 70.
    PresetBuilder high = SinePreset();
    high.Seq(seq::Follow, 1).Word(rec::BaseNote, 12).Step(0, 70);
    const Rendered folded = RenderPreset(high, 24, -1, 1);
    const Rendered unfolded = RenderPreset(high, -1, -1, 1);
    // The folded note equals the untransposed 70, so the two renders must match sample for sample.
    EXPECT_EQ(folded.Data, unfolded.Data);
}

// Results below 0 are raised by whole octaves; results above 72 are folded into 61..72 as 61 + (n
// − 61) mod 12.
TEST(SywaveRender, StepNoteTransposition) {
    struct Case {
        int32_t Note, Shift, Expected;
    } cases[] = {
        {3, 5 - 12, 8},      // -4 raised by an octave
        {0, -25, 11},        // -25 raised by three octaves
        {0, -12, 0},
        {40, 12, 52},
        {72, 0, 72},
        {70, 12, 70},        // 82 folded to 61 + 9
        {72, 1, 61},         // 73 folded to 61 + 0
    };
    for (const Case& c : cases) EXPECT_EQ(TransposeStepNote(c.Note, c.Shift), c.Expected) << c.Note << " " << c.Shift;
}

TEST(SywaveRender, PresetIsRestoredAfterEveryRender) {
    pulsaro::test::TTempDir dir;
    PresetBuilder b = SinePreset();
    b.Word(rec::BaseNote, 12).Step(0, 3).Step(4, 30).Word(rec::Tempo, 100);
    b.Write(dir / "p.syn");
    SynthoraHandle h = createPreset();
    ASSERT_NE(loadPreset(h, (dir / "p.syn").c_str()), 0);
    // The handle is the loader itself, which lets the test compare the record's bytes before and
    // after each render.
    const PresetLoader& loader = *reinterpret_cast<PresetLoader*>(h);
    const PresetRecord before = *loader.Preset;

    TSynthoraPresetInfo first{};
    first.Note = 5;
    first.Tempo = 140;
    first.Bars = 1;
    // Overriding note, tempo and bars must not leave any trace in the stored record.
    ASSERT_EQ(genPreset(h, &first), 1);
    EXPECT_EQ(loader.Preset->Bytes, before.Bytes);
    TSynthoraPresetInfo off{};
    off.Note = -1;
    off.Tempo = -1;
    off.Bars = 0;
    ASSERT_EQ(genPreset(h, &off), 1);
    EXPECT_EQ(loader.Preset->Bytes, before.Bytes);
    // Fields passed as -1 come back holding the stored base note and tempo.
    EXPECT_EQ(off.Note, 12);
    EXPECT_EQ(off.Tempo, 100);
    deletePreset(h);

    // The same request gives the same sound, whatever was rendered in between.
    const Rendered a = RenderPreset(b, -1, -1, 1);
    const Rendered again = RenderPreset(b, -1, -1, 1);
    EXPECT_EQ(a.Data, again.Data);
}

TEST(SywaveRender, LoopsTailAndReleaseLength) {
    PresetBuilder b = SinePreset();
    b.Word(rec::Loops, 2);
    EXPECT_EQ(RenderPreset(b).Frames(), 2 * NoteFrames120);

    b.Word(rec::TailMs, 100);
    const Rendered tail = RenderPreset(b);
    // A 100 ms tail adds 4410 frames; with the effects bypassed, every sample after the two loops
    // is zero.
    ASSERT_EQ(tail.Frames(), 2 * NoteFrames120 + 4410);
    EXPECT_EQ(Peak(tail.Data, 2 * 2 * NoteFrames120), 0) << "bypassed effects leave the tail silent";

    b.Word(rec::Options, OptionAddDelay | OptionReleaseLoop).Fx(fx::DelayMs, 50);
    const Rendered release = RenderPreset(b);
    // The release pass adds the tail, the 50 ms delay and a further 2000 ms, all at 44.1 frames
    // per ms.
    EXPECT_EQ(release.Frames(), 2 * NoteFrames120 + static_cast<size_t>((100 + 50 + 2000) * 44.1));
    EXPECT_EQ(release.Info.Flags, SynthoraFlagReleaseLoop);
    EXPECT_GT(Peak(release.Data, 2 * 2 * NoteFrames120), 10000) << "the release pass plays the note again";
}

TEST(SywaveRender, HalfSpeedDoublesLengthAndDropsAnOctave) {
    PresetBuilder b = SinePreset();
    b.Word(rec::HalfSpeed, 1);
    const Rendered r = RenderPreset(b);
    ASSERT_EQ(r.Frames(), 2 * NoteFrames120);
    EXPECT_NEAR(MeasureFrequency(r, 4000, NoteFrames120), 220.0, 1.0);
    // Half speed repeats each frame, so frames 0 and 1, 2 and 3 and so on are equal.
    for (size_t f = 0; f + 1 < r.Frames(); f += 2) ASSERT_EQ(r.Left(f), r.Left(f + 1)) << f;
}

TEST(SywaveRender, NormaliseRaisesOnlyQuietRenders) {
    PresetBuilder quiet = SinePreset();
    quiet.Word(rec::OutputGain, 20).Word(rec::Options, OptionNormalise);
    const Rendered q = RenderPreset(quiet);
    // 32512 is the normalisation target; gain 20 peaks below it, so it is raised to the target.
    EXPECT_EQ(Peak(q.Data), 32512);

    PresetBuilder loud = SinePreset();
    loud.Word(rec::OutputGain, 300);
    const Rendered plain = RenderPreset(loud);
    ASSERT_GT(Peak(plain.Data), 32512);
    loud.Word(rec::Options, OptionNormalise);
    // A render that already peaks above the target is left unchanged.
    EXPECT_EQ(RenderPreset(loud).Data, plain.Data);

    PresetBuilder silent;
    silent.Envelope(0, {{0, 0}, {300, 0}}).Word(rec::Options, OptionNormalise);
    // A silent render stays silent, with no gain applied to nothing.
    EXPECT_EQ(Peak(RenderPreset(silent).Data), 0);
}

TEST(SywaveRender, FadeShapesBothEnds) {
    PresetBuilder b = SinePreset();
    b.Envelope(0, {{0, 255}, {500, 255}});   // still loud at the end
    const Rendered plain = RenderPreset(b);
    b.Word(rec::Options, OptionFade);
    const Rendered faded = RenderPreset(b);
    ASSERT_EQ(plain.Frames(), faded.Frames());
    const size_t n = plain.Frames();
    for (size_t f = 0; f < n; ++f) {
        double factor = 1.0;
        // The fade-out runs linearly over the last 220 frames, and each faded value is truncated
        // toward zero.
        if (f >= n - 220) factor = double(220 - (f - (n - 220))) / 220;
        // The fade-in covers the first 24 frames and takes precedence where the two overlap.
        if (f < 24) factor = double(f) / 24;
        for (int ch = 0; ch < 2; ++ch)
            ASSERT_EQ(faded.Data[2 * f + ch], static_cast<int16_t>(std::trunc(plain.Data[2 * f + ch] * factor))) << f;
    }
    // Without the 100 ms fall in the envelope, the last 220 frames are loud, so the fade-out is
    // actually tested.
    EXPECT_NE(Peak(plain.Data, 2 * (n - 220)), 0);

    // Fewer than 220 frames are never faded.
    PresetBuilder shortNote = SinePreset();
    shortNote.Envelope(0, {{0, 255}, {2, 255}});
    const Rendered shortPlain = RenderPreset(shortNote);
    ASSERT_LT(shortPlain.Frames(), 220u);
    ASSERT_GT(Peak(shortPlain.Data), 0);
    shortNote.Word(rec::Options, OptionFade);
    EXPECT_EQ(RenderPreset(shortNote).Data, shortPlain.Data);
}

TEST(SywaveRender, ProgressReportsEveryBlockUpToTheTotal) {
    struct Log {
        std::vector<std::pair<int32_t, int32_t>> Calls;
    } log;
    pulsaro::test::TTempDir dir;
    SinePreset().Write(dir / "p.syn");
    SynthoraHandle h = createPreset();
    ASSERT_NE(loadPreset(h, (dir / "p.syn").c_str()), 0);
    TSynthoraPresetInfo info{};
    info.Note = info.Tempo = -1;
    info.Progress = [](void* data, int32_t done, int32_t total) {
        static_cast<Log*>(data)->Calls.emplace_back(done, total);
    };
    info.ProgressData = &log;
    ASSERT_EQ(genPreset(h, &info), 1);
    deletePreset(h);
    // A report every 200 frames: 26464 / 200 rounded up gives 133 calls, the last one carrying the
    // exact total.
    ASSERT_EQ(log.Calls.size(), (NoteFrames120 + 199) / 200);
    EXPECT_EQ(log.Calls.front(), std::make_pair(200, int32_t(NoteFrames120)));
    EXPECT_EQ(log.Calls.back(), std::make_pair(int32_t(NoteFrames120), int32_t(NoteFrames120)));
}

// Oscillator 2 is switched on as a full-level sine and modulates oscillator 1 through FmAmount 20.
TEST(SywaveRender, FmModulatorIsNotHeard) {
    // Oscillator 2 modulates oscillator 1: only oscillator 1 is heard, at the full amplitude it
    // would have alone; switching oscillator 2 off removes the modulation but not the level.
    PresetBuilder fm = SinePreset();
    fm.Osc(0, osc::FmAmount, 20).Osc(1, osc::Off, 0).Osc(1, osc::Waveform, 2).Osc(1, osc::Shape, 99).Osc(1, osc::Level, 255);
    PresetBuilder alone = SinePreset();
    alone.Osc(0, osc::FmAmount, 20);
    const Rendered withFm = RenderPreset(fm);
    const Rendered without = RenderPreset(alone);
    EXPECT_NE(withFm.Data, without.Data);
    // A tolerance of 400 allows for the waveform change that the modulation causes.
    EXPECT_NEAR(Peak(withFm.Data), Peak(without.Data), 400);
}

TEST(SywaveRender, OversizedRenderFailsWithErrorThree) {
    pulsaro::test::TTempDir dir;
    PresetBuilder b = SinePreset();
    b.Word(rec::Loops, 2000);
    b.Write(dir / "p.syn");
    SynthoraHandle h = createPreset();
    ASSERT_NE(loadPreset(h, (dir / "p.syn").c_str()), 0);
    TSynthoraPresetInfo info{};
    info.Note = info.Tempo = -1;
    // At 1 BPM each note is 120 times longer, so 2000 loops cannot fit, and the render fails with
    // error 3.
    info.Tempo = 1;   // 120 times longer than at 120 BPM
    EXPECT_EQ(genPreset(h, &info), 0);
    EXPECT_EQ(getLastLoadError(h), 3u);
    info.Tempo = -1;
    // At 120 BPM, 2000 loops still come to 2000 × 26464 frames, which is refused as well.
    EXPECT_EQ(genPreset(h, &info), 0) << "still too long at the stored tempo";
    EXPECT_EQ(getLastLoadError(h), 3u);
    deletePreset(h);
}

// Every field filled with random words: the render must stay inside its buffers and produce
// defined values (the sanitizers watch), with the length limited to keep the test short.
TEST(SywaveRender, RandomPresetsRenderSafely) {
    std::mt19937 rng(20261215);
    int rendered = 0;
    for (int round = 0; round < 40; ++round) {
        PresetLoader loader;
        loader.Preset = std::make_unique<PresetRecord>();
        PresetRecord& r = *loader.Preset;
        // The whole record is filled with random bytes; the fields overwritten below keep most
        // renders short enough to finish.
        for (auto& byte : r.Bytes) byte = static_cast<uint8_t>(rng());
        // Keep some renders meaningful: small enough to finish.
        r.SetWord(rec::Loops, 1 + round % 3);
        r.SetWord(rec::TailMs, rng() % 500);
        for (int e = 0; e < 3; ++e)
            for (int k = 0; k < EnvelopePoints; ++k)
                r.SetWord(PresetRecord::EnvBlock(e) + env::Times + 2 * k, round % 2 ? rng() % 5 : 0);
        loader.Loaded = LoadedNative;
        TSynthoraPresetInfo info{};
        info.Note = static_cast<int32_t>(rng() % 200) - 100;
        info.Tempo = static_cast<int32_t>(rng() % 400) - 100;
        info.Bars = static_cast<int32_t>(rng() % 2);
        // The third argument limits the length; the test's own comment says this keeps the test
        // short.
        const int32_t ok = RenderPreset(loader, info, 400000);
        if (ok) {
            ++rendered;
            EXPECT_EQ(loader.Data.size(), static_cast<size_t>(info.SampleCount));
        } else {
            // The only accepted failure is error 3, as in the oversized test.
            EXPECT_EQ(loader.Error, 3u);
        }
    }
    // At least 10 of the 40 rounds must render, so that the random test exercises more than the
    // error path.
    EXPECT_GE(rendered, 10);
}

TEST(SywaveRender, EveryBlockRiffPlaysItsBarAndEchoesIntoTheTail) {
    PresetBuilder b = EveryBlockRiff();
    const Rendered r = RenderPreset(b, -1, -1, 1);
    ASSERT_EQ(r.Frames(), BarFrames120);
    // The riff enables OptionNormalise, so the peak is the normalisation target.
    EXPECT_EQ(Peak(r.Data), 32512) << "normalised";
    for (size_t q = 0; q < 4; ++q)
        EXPECT_GT(Peak(r.Data, 2 * q * BarFrames120 / 4, 2 * (q + 1) * BarFrames120 / 4), 3000) << "quarter " << q;
    EXPECT_NE(r.Data, RenderPreset(b, 48, -1, 1).Data) << "transposed";

    // Clearing the options turns off both normalise and fade, so the 1000 ms (44100 frame) tail is
    // neither scaled nor faded.
    b.Word(rec::TailMs, 1000).Word(rec::Options, 0);
    const Rendered tail = RenderPreset(b, -1, -1, 1);
    ASSERT_EQ(tail.Frames(), BarFrames120 + 44100);
    EXPECT_GT(Peak(tail.Data, 2 * (BarFrames120 + 10000)), 500) << "the delay's feedback rings on";
}

// The steps fall on beats 22050 frames apart; the last one starts at frame 66150 and its
// 26460-frame envelope ends at 92610, which is BarFrames120 + 4410.
TEST(SywaveRender, ReleasePassStopsStepTriggers) {
    // Notes on every beat, each restarting the amplitude envelope (600 ms long).
    PresetBuilder b = SinePreset();
    b.Seq(seq::AmpEnvPerStep, 1);
    for (int s : {0, 4, 8, 12}) b.Step(s, 45);
    b.Word(rec::Loops, 2);
    const Rendered twice = RenderPreset(b, -1, -1, 1);
    ASSERT_EQ(twice.Frames(), 2 * BarFrames120);
    // When played as a second loop, step 4 triggers again at 88200 + 22050 = 110250, which lies
    // inside the window checked here.
    EXPECT_GT(Peak(twice.Data, 2 * (BarFrames120 + 30000)), 10000) << "the second loop triggers again";

    b.Word(rec::Loops, 1).Word(rec::Options, OptionReleaseLoop);
    const Rendered release = RenderPreset(b, -1, -1, 1);
    // The release pass adds a second bar even with Loops set to 1.
    ASSERT_EQ(release.Frames(), 2 * BarFrames120);
    EXPECT_EQ(release.Info.Flags, SynthoraFlagReleaseLoop | SynthoraFlagSequencer);
    // The note from step 12 carries past the bar line until about frame 92610.
    EXPECT_GT(Peak(release.Data, 2 * BarFrames120, 2 * (BarFrames120 + 4000)), 1000) << "the last note rings on";
    // The smoothed envelope settles a few steps above zero, so a faint residue remains.
    EXPECT_LT(Peak(release.Data, 2 * (BarFrames120 + 30000)), 50) << "no step triggers in the release pass";
}
