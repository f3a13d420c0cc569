/*
 * Tests the sequencer, which turns a TSong's steps, playlist and channel settings into voices on
 * the engine's timeline. The checks look at the voices it starts and at sequencer state read under
 * MixerLock. SequencerTest builds a song with long constant samples on channels 0 and 1. Its
 * helpers switch steps on, render a given number of frames and list voices sorted by start time.
 * At the default 140 bpm a step is 4725 frames and a 16-step bar is 75600, which is where most
 * expected times come from.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <thread>

#include "EngineFixture.h"
#include "../support/SequencerRead.h"

using namespace pulsaro;
using namespace pulsaro::test;

namespace {

struct SequencerTest : ::testing::Test {
    TSong Song;
    TEngine E{Song};
    TKeepTracks Keep;

    SequencerTest() {
        E.TrackStage = &Keep;
        for (int c = 0; c < 2; ++c)
            ConstantSample(Song.Channel(c).Sample, 400000, static_cast<int16_t>(1000 * (c + 1)), 0);
    }
    TChannel& Ch(int c) { return Song.Channel(c); }
    void On(int c, int pattern, std::initializer_list<int> steps) {
        for (int s : steps)
            Song.SetStepOn(Ch(c), pattern, s, true);
    }
    void Play(int32_t frames) { RenderTrack(E, frames); }
    std::vector<TMixChan> Voices() {
        std::vector<TMixChan> v;
        for (int i = 0; i < E.Voices.VoiceCount(); ++i)
            v.push_back(E.Voices.Voice(i));
        // stable_sort keeps the engine's order among voices that start together, such as the two
        // notes of a playlist bar.
        std::stable_sort(v.begin(), v.end(), [](auto& a, auto& b) { return a.StartTime < b.StartTime; });
        return v;
    }
    std::vector<int32_t> StartTimes() {
        std::vector<int32_t> t;
        for (const auto& v : Voices())
            t.push_back(v.StartTime);
        return t;
    }
};

} // namespace

// The fixed-point resamplers step from the first frame of each call, so a read position that falls
// exactly on a frame may land one frame earlier when a call starts elsewhere: isolated frames may
// differ by one source step (a few 16-bit units), everything else agrees to float rounding.
static void ExpectSameSound(const std::vector<float>& a, const std::vector<float>& b) {
    size_t differing = 0;
    double energy = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        const float d = std::fabs(a[i] - b[i]);
        // i / 2 is the frame because samples alternate left and right. The 40/32768 bound allows
        // for a read position one source frame apart.
        ASSERT_LE(d, 40.0f / 32768) << "frame " << i / 2;
        if (d > 1e-5f) ++differing;
        energy += std::fabs(a[i]);
    }
    // Fewer than one sample in 200 may differ beyond float rounding.
    EXPECT_LT(differing, a.size() / 200);
    // A silent render would match trivially, so the output must carry some energy.
    EXPECT_GT(energy, 100.0);
}

TEST(SequencerTiming, StepLengthAndTickConversions) {
    TSong song;
    TEngine e(song);
    struct Case {
        int32_t bpm;
        bool twiceSlower;
        int32_t sps;
    } cases[] = {{140, false, 4725}, {60, false, 11025}, {140, true, 9450}, {999, false, 662}};
    // A step is a sixteenth of a beat: 44100 × 60 / 140 / 4 = 4725. At 60 bpm it is 11025,
    // TwiceSlower doubles 4725 to 9450, and 999 bpm gives 662.16, kept as 662.
    for (const auto& c : cases) {
        song.TwiceSlower = c.twiceSlower;
        e.SetTempo(c.bpm);
        EXPECT_EQ(e.SamplesPerStep(), c.sps) << c.bpm;
    }
    e.SetTempo(0); // out of range: clamped, never a division by zero
    EXPECT_EQ(song.Tempo, 60);
    song.TwiceSlower = false;
    e.SetTempo(140);
    struct Conv {
        int64_t frames, ticks;
    } toTicks[] = {{4725, 24}, {197, 1}, {196, 0}, {-197, -1}, {0, 0}};
    // A step has 24 ticks of 4725 / 24 = 196.875 frames. So 197 frames is just over one tick, 196
    // just under, and -197 gives -1.
    for (const auto& c : toTicks)
        EXPECT_EQ(e.TimeToTicks(c.frames), c.ticks) << c.frames;
    // One tick comes back as 197 frames (196.875 rounded), while 24 ticks give the exact step.
    EXPECT_EQ(e.TicksToTime(1), 197);
    EXPECT_EQ(e.TicksToTime(24), 4725);
    EXPECT_EQ(e.TicksToTime(0), 0);
}

TEST(SequencerTiming, TempoChangeKeepsTheScheduledStepAndRescalesTheSongStart) {
    TSong song;
    TEngine e(song);
    {
        TMixerGuard lock(MixerLock());
        e.Sequencer().NextStepTime = 10 * 4725;
    }
    e.Jumps.Reset(0);
    e.Jumps.PushIfMoved(10 * 4725, 5 * 4725);
    // The scheduled step stays at 47250. The song start and the queued jump's new start stay 5
    // steps before it at the new step length: 47250 - 5 × 11025 = -7875.
    e.SetTempo(60);
    EXPECT_EQ(test::Seq(e).NextStepTime, 47250);
    EXPECT_EQ(e.SongStartSample(), 47250 - 5 * 11025);
    EXPECT_EQ(e.Jumps.Snapshot()[0].NewStart, 47250 - 5 * 11025);
}

TEST_F(SequencerTest, SwingDelaysOddSteps) {
    On(0, 1, {0, 1, 2, 3});
    Song.MainShuffle = 64;
    E.StartPlayback();
    Play(4 * 4725);
    // Shuffle 64 delays each odd step by 1181 frames, which is 4725 / 4 rounded down. Even steps
    // stay on the grid.
    EXPECT_EQ(StartTimes(), (std::vector<int32_t>{0, 4725 + 1181, 9450, 14175 + 1181}));
}

TEST_F(SequencerTest, RowAndChannelShifts) {
    struct Case {
        uint8_t row;
        int32_t channel, delay;
    } cases[] = {{24, 0, 2362}, {24, 24, 4724}, {0, 48, 4725}, {48, 0, 4725}};
    // A shift of 48 is one full step. Row 24 delays by 2362 (half of 4725, rounded down), and row
    // 24 plus channel 24 gives 4724: two rounded halves, not a full step.
    for (const auto& c : cases) {
        E.Voices.KillAllVoices();
        Song.SetStep(Ch(0), 1, 0, RowShift, c.row);
        On(0, 1, {0});
        Ch(0).Shift = c.channel;
        E.StopPlayback();
        E.StartPlayback();
        // StartPlayback after a stop begins again at the current block, so step 0 is expected at
        // t0 plus the shift.
        const int32_t t0 = E.Clock.BlockStart;
        Play(2 * 4725);
        ASSERT_FALSE(StartTimes().empty());
        EXPECT_EQ(StartTimes()[0], t0 + c.delay) << int(c.row) << " " << c.channel;
    }
}

TEST_F(SequencerTest, StretchPlaysOverWholeStepsAtAnyTempo) {
    ConstantSample(Ch(0).Sample, 10000, 100, 100);
    Ch(0).Stretch = 16;
    Song.SetStep(Ch(0), 1, 0, RowPitch, 200); // pitch is ignored while stretching
    On(0, 1, {0});
    for (int32_t bpm : {140, 60, 173}) {
        E.Voices.KillAllVoices();
        E.SetTempo(bpm);
        E.StopPlayback();
        E.StartPlayback();
        Play(100);
        ASSERT_EQ(E.Voices.VoiceCount(), 1);
        // With Stretch 16 the voice spans 16 steps at any tempo, for example 16 × 11025 at 60 bpm.
        EXPECT_EQ(E.Voices.Voice(0).StretchedLength, 16 * E.SamplesPerStep()) << bpm;
    }
}

TEST_F(SequencerTest, MixSharesTheNoteWithTheMixChannel) {
    Ch(0).MixWith = 1;
    On(0, 1, {0});
    struct Case {
        uint8_t mix;
        int32_t own, other; // velocities
    } cases[] = {{64, 50, 50}, {128, 0, 100}, {0, 100, 0}, {32, 75, 25}};
    // The mix row splits velocity 100 between the two channels, giving the mix channel mix/128 of
    // it. So 32 gives 25 there and 75 here, and a zero share adds no level.
    for (const auto& c : cases) {
        E.Voices.KillAllVoices();
        Song.SetStep(Ch(0), 1, 0, RowMix, c.mix);
        E.StopPlayback();
        E.StartPlayback();
        Play(100);
        float own = 0, other = 0;
        for (const auto& v : Voices())
            (v.Channel == &Ch(0) ? own : other) += v.VoiceLevel;
        EXPECT_EQ(own, c.own ? E.Levels.Velocity(c.own) * kSampleScale : 0.0f) << int(c.mix);
        EXPECT_EQ(other, c.other ? E.Levels.Velocity(c.other) * kSampleScale : 0.0f) << int(c.mix);
    }
}

TEST_F(SequencerTest, EchoLevelsPansAndTimes) {
    On(0, 1, {0});
    TChannel& c = Ch(0);
    c.DelayEchoes = 3;
    c.DelayTime = 48; // one step
    // Echo levels scale from the note's level at velocity 100 and the channel volume.
    const float level = E.Levels.Velocity(100) * kSampleScale * E.Levels.Volume(c.Volume);
    struct Case {
        int32_t feedback, delayPan, panRow;
        bool pingPong;
        float factor[3];
        int32_t pans[3];
    } cases[] = {
        {128, 128, 64, false, {1.0f, 1.0f, 1.0f}, {64, 64, 64}},
        {64, 128, 64, false, {0.5f, 0.25f, 0.125f}, {64, 64, 64}},
        {128, 160, 96, true, {1.0f, 1.0f, 1.0f}, {128, 96, 64}},
        {128, 160, 96, false, {1.0f, 1.0f, 1.0f}, {128, 128, 128}},
    };
    // Feedback 64 halves each echo in turn (0.5, 0.25, 0.125), while 128 keeps them at full level.
    // With DelayPan 128 the echoes keep the note's pan. With DelayPan 160 and pan row 96 they sit
    // at 128, or step through 128, 96, 64 with ping-pong.
    for (const auto& k : cases) {
        E.Voices.KillAllVoices();
        c.DelayFeedback = k.feedback;
        c.DelayPan = k.delayPan;
        c.DelayFlags = k.pingPong ? kDelayPingPong : 0;
        Song.SetStep(c, 1, 0, RowPan, static_cast<uint8_t>(k.panRow));
        E.StopPlayback();
        E.StartPlayback();
        const int32_t t0 = E.Clock.BlockStart;
        Play(100);
        const auto v = Voices();
        // The note plus three echoes. The echoes have no channel and follow one step apart.
        ASSERT_EQ(v.size(), 4u);
        for (int e = 0; e < 3; ++e) {
            const TGains g = PanGains(k.pans[e], level * k.factor[e]);
            EXPECT_EQ(v[e + 1].Channel, nullptr);
            EXPECT_EQ(v[e + 1].GainLeft, g.Left) << k.feedback << " echo " << e;
            EXPECT_EQ(v[e + 1].GainRight, g.Right) << k.feedback << " echo " << e;
            EXPECT_EQ(v[e + 1].StartTime, t0 + (e + 1) * 4725);
        }
    }
}

TEST_F(SequencerTest, PatternModeLoopsAndStopAtBarEndsAfterTheBar) {
    On(0, 1, {0, 8});
    E.StartPlayback();
    // Pattern 1 has notes at steps 0 and 8, so three bars give six voices and playback keeps
    // looping.
    Play(3 * 16 * 4725);
    EXPECT_EQ(E.Voices.VoiceCount(), 6);
    EXPECT_TRUE(E.Playing);

    E.Voices.KillAllVoices();
    E.StopPlayback();
    {
        TMixerGuard lock(MixerLock());
        // StopAtBar 0 ends playback after the first bar. The last step played is 15, the next
        // would fall at t0 + 75600, and only that bar's two notes sound.
        E.Sequencer().StopAtBar = 0;
    }
    E.StartPlayback();
    const int32_t t0 = E.Clock.BlockStart;
    Play(3 * 16 * 4725);
    EXPECT_FALSE(E.Playing);
    EXPECT_EQ(test::Seq(E).CurrentStep, 15);
    EXPECT_EQ(test::Seq(E).NextStepTime, t0 + 16 * 4725);
    EXPECT_EQ(StartTimes(), (std::vector<int32_t>{t0, t0 + 8 * 4725}));
}

TEST_F(SequencerTest, PlaylistAdvancesWrapsAndQueuesOnlyRealJumps) {
    On(0, 1, {0});
    On(1, 2, {0});
    Song.Playlist[0] = {1};
    Song.Playlist[1] = {2, 1};
    E.SetPlaylistMode(true);
    E.StartPlayback();
    const int32_t bar = 16 * 4725;
    // Bar 0 plays pattern 1 (channel 0), bar 1 plays patterns 2 and 1, and the next bar wraps back
    // to bar 0.
    Play(3 * bar - 10);
    const auto v = Voices();
    // Channel 0 sounds at 0, both channels at one bar, and channel 0 again at two bars after the
    // wrap.
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[0].Channel, &Ch(0));
    EXPECT_EQ(v[1].StartTime, bar);
    EXPECT_EQ(v[2].StartTime, bar);
    EXPECT_EQ(v[3].StartTime, 2 * bar);
    EXPECT_EQ(test::Seq(E).SongPosition, 0);
    // Bar 1 follows bar 0: nothing queued; each wrap back to bar 0 is a jump, and only those,
    // however long it plays without anyone reading the queue.
    Play(4 * bar);
    auto jumps = E.Jumps.Snapshot();
    ASSERT_EQ(jumps.size(), 3u);
    // The wraps at 2, 4 and 6 bars are each queued, with the song restarting at that same time.
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(jumps[k].Time, 2 * (k + 1) * bar);
        EXPECT_EQ(jumps[k].NewStart, 2 * (k + 1) * bar);
    }
    // A position set while playing drops what was queued and restarts from the new position:
    // bar 1 now, so the next bar change (back to bar 0) is the only jump.
    const int32_t now = test::Seq(E).NextStepTime;
    E.SetSongPosition(1, 0);
    EXPECT_TRUE(E.Jumps.Snapshot().empty());
    // Bar 1 starts at the next step time, so the song's bar 0 is counted from one bar earlier.
    EXPECT_EQ(E.SongStartSample(), now - bar);
    Play(3 * bar);
    jumps = E.Jumps.Snapshot();
    ASSERT_EQ(jumps.size(), 1u);
    EXPECT_EQ(jumps[0].Time, now + bar);
    EXPECT_EQ(jumps[0].NewStart, now + bar);
}

TEST_F(SequencerTest, EmptyPlaylistPlaysPatternsInSequence) {
    On(0, 1, {0});
    On(1, 2, {0});
    Song.PlaylistMarker = 1;
    E.SetPlaylistMode(true);
    E.Rendering = true;
    E.StartPlayback();
    const int32_t bar = 16 * 4725;
    // Four bars and 10 frames cover the first steps of five bars, one voice each.
    Play(4 * bar + 10);
    // Patterns 1, 2, then pattern 3 is empty: back to the marker bar 1 (pattern 2), and on.
    std::vector<const TChannel*> who;
    for (const auto& v : Voices())
        who.push_back(v.Channel);
    EXPECT_EQ(who, (std::vector<const TChannel*>{&Ch(0), &Ch(1), &Ch(1), &Ch(1), &Ch(1)}));
    EXPECT_TRUE(E.Jumps.Snapshot().empty()); // offline rendering queues no jumps
}

TEST_F(SequencerTest, TransportAndModeSwitch) {
    for (int bar = 0; bar < 6; ++bar)
        Song.Playlist[bar] = {static_cast<uint16_t>(bar + 1)};
    // The selection {2, -1, 4, -1} makes bar 2 the first bar, and bar 2 holds pattern 3.
    Song.PlaylistSelection = {2, -1, 4, -1};
    E.SetPlaylistMode(true);
    EXPECT_EQ(test::Seq(E).SongPosition, 2); // the time selection's first bar
    EXPECT_EQ(test::Seq(E).CurrentPatterns.Items[0], 3);
    E.SetSongPosition(3, 5);
    // CurrentStep is set one below the given step, just as -1 sits before step 0.
    EXPECT_EQ(test::Seq(E).CurrentStep, 4);
    E.SetSongPosition(9, 5); // wrapped: starts the bar from its first step
    // Bar 9 wraps to bar 2, the selection's first bar.
    EXPECT_EQ(test::Seq(E).SongPosition, 2);
    EXPECT_EQ(test::Seq(E).CurrentStep, -1);
    Song.CurrentPattern = 7;
    // Leaving playlist mode clears the song position and plays only the song's current pattern.
    E.SetPlaylistMode(false);
    EXPECT_EQ(test::Seq(E).SongPosition, -1);
    EXPECT_EQ(test::Seq(E).CurrentPatterns.Count, 1);
    EXPECT_EQ(test::Seq(E).CurrentPatterns.Items[0], 7);

    // Stopping releases looping voices; the others play on.
    Ch(1).Sample.SetLoop(0, 999);
    Ch(1).Sample.UseLoopPoints = true;
    On(0, 7, {0});
    On(1, 7, {0});
    E.StartPlayback();
    Play(100);
    ASSERT_EQ(E.Voices.VoiceCount(), 2);
    E.StopPlayback();
    // 1000 frames let the released looping voice end, while channel 0's 400000-frame voice plays
    // on.
    Play(1000);
    ASSERT_EQ(E.Voices.VoiceCount(), 1);
    EXPECT_EQ(E.Voices.Voice(0).Channel, &Ch(0));
    EXPECT_FALSE(E.Playing);
}

// The sequencer state belongs to the holder of MixerLock: a reader without it aborts in
// checked builds, and the display's snapshot gives up instead of waiting while another thread
// (a render) holds the lock.
TEST_F(SequencerTest, StateIsReadUnderTheLockOrAsASnapshot) {
    // if constexpr keeps the death check out of builds without lock checks.
    if constexpr (kMixerLockChecks) {
        EXPECT_DEATH((void)E.Sequencer().CurrentStep, "MixerLock is not held by this thread");
    }
    On(0, 1, {0});
    E.StartPlayback();
    // Three steps plus 10 frames trigger steps 0 to 3, so the snapshot's current step is 3.
    Play(3 * 4725 + 10);
    const std::optional<TSequencerState> copy = E.TrySequencerSnapshot();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->CurrentStep, 3);
    EXPECT_EQ(copy->NextStepTime, Seq(E).NextStepTime);

    std::atomic<bool> held{false}, release{false};
    // A second thread holds MixerLock until it is told to release, as a render would.
    std::thread render([&] {
        TMixerGuard lock(MixerLock());
        held = true;
        while (!release) std::this_thread::yield();
    });
    while (!held) std::this_thread::yield();
    EXPECT_FALSE(E.TrySequencerSnapshot());
    release = true;
    render.join();
}

TEST_F(SequencerTest, SubBlocksEndOnTicksAndStepsStartSubBlocks) {
    struct Recorder : TTrackStage {
        std::vector<int32_t> Starts;
        int32_t Longest = 0;
        void FinishSubBlock(TEngine& e, int32_t, int32_t frames) override {
            Starts.push_back(e.Clock.BlockStart);
            Longest = std::max(Longest, frames);
        }
    } rec;
    E.TrackStage = &rec;
    E.SetBlockSize(1000);
    E.StartPlayback();
    Play(20 * 4725);
    // Sub-blocks never exceed one tick of 197 frames, even with 1000-frame blocks.
    EXPECT_LE(rec.Longest, 197);
    // Every step time k × 4725 starts a sub-block. Starts grows in time order, which binary_search
    // needs.
    for (int k = 0; k < 20; ++k)
        EXPECT_TRUE(std::binary_search(rec.Starts.begin(), rec.Starts.end(), k * 4725)) << k;
}

TEST_F(SequencerTest, SampleLessChannelOnlyCutsItsGroup) {
    Ch(0).Sample.CutGroup = 3;
    Ch(1).Sample.CutByGroup = 3;
    Ch(2).Sample.Clear();
    Ch(2).Sample.CutGroup = 3;
    // Channel 0 is in cut group 3 but never plays. Channel 1 is cut by group 3 and plays step 0.
    // Channel 2 has no sample, is in cut group 3 and plays step 1.
    On(1, 1, {0});
    On(2, 1, {1});
    E.StartPlayback();
    Play(4725 + 100);
    // The only voice left is the one that was cut and is now fading; the sample-less channel
    // starts none of its own.
    ASSERT_EQ(E.Voices.VoiceCount(), 1);
    EXPECT_EQ(E.Voices.Voice(0).Releasing, 1); // cut at step 1 by the empty channel, now fading
    EXPECT_EQ(E.Voices.Voice(0).StartTime, 4725);
}

TEST_F(SequencerTest, RecordedNotePlaysAtItsPitchWithoutFilter) {
    E.Voices.KillAllVoices();
    // Shift 48 delays the note by one step, so it starts at 100 + 4725.
    Ch(0).Shift = 48;
    {
        TMixerGuard lock(MixerLock()); // automation plays it from the render path
        E.PlayRecordedNote(Ch(0), 100, 72, 100, 64);
    }
    ASSERT_EQ(E.Voices.VoiceCount(), 1);
    const TMixChan& v = E.Voices.Voice(0);
    EXPECT_EQ(v.StartTime, 100 + 4725);
    // The 400000-frame sample comes out at half its length, the filter is fully open and the level
    // equals kSampleScale.
    EXPECT_EQ(v.StretchedLength, 200000);
    EXPECT_EQ(v.FilterCut, 1.0f);
    EXPECT_EQ(v.FilterRes, 0.0f);
    EXPECT_EQ(v.VoiceLevel, kSampleScale);
}

// A seeded random song rendered in blocks of different sizes gives the same sound: the
// sequencer's sub-blocks, step times, random dealing and cuts do not depend on the block size.
TEST(SequencerRandom, SameSongWhateverTheBlockSize) {
    // The fixed seed makes the song identical for both renders and on every run.
    std::mt19937 rng(777);
    TSong song;
    while (song.ChannelCount() < 6)
        song.AddChannel();
    for (int c = 0; c < 6; ++c) {
        TChannel& ch = song.Channel(c);
        const int32_t frames = 200 + static_cast<int32_t>(rng() % 6000);
        const int16_t id = static_cast<int16_t>(500 * (c + 1));
        // Each channel's left samples carry its own offset. Channels 1 and 4 also loop.
        FillSample(
            ch.Sample, frames, [=](int32_t k) { return static_cast<int16_t>(id + k % 11); },
            [=](int32_t) { return static_cast<int16_t>(-id); });
        if (c % 3 == 1) {
            ch.Sample.SetLoop(frames / 4, frames / 2);
            ch.Sample.UseLoopPoints = true;
            ch.Sample.AddGuardFrame();
        }
        ch.Sample.CutGroup = static_cast<int32_t>(rng() % 3);
        ch.Sample.CutByGroup = static_cast<int32_t>(rng() % 3);
        ch.Pan = static_cast<int32_t>(rng() % 129);
        ch.FadeOut = 255 + static_cast<int32_t>(rng() % 400);
        ch.DelayFeedback = (c % 2) ? 90 : 0;
        ch.DelayFlags = static_cast<uint8_t>(rng() % 4);
        ch.DelayPitch = 110 + static_cast<int32_t>(rng() % 20);
        ch.DelayResonance = static_cast<int32_t>(rng() % 257);
        ch.DelayCutoff = static_cast<int32_t>(rng() % 257);
        ch.Stretch = c == 5 ? 4 : 0;
        ch.MixWith = c == 0 ? 1 : c;
        if (c == 2) ch.RandomWith = {2, 3, 4};
        for (int p = 1; p <= 2; ++p)
            for (int s = 0; s < 16; ++s) {
                // About one step in three is switched on, each with random pitch, mix, shift,
                // cutoff and resonance.
                if (rng() % 3) continue;
                song.SetStepOn(ch, p, s, true);
                song.SetStep(ch, p, s, RowPitch, static_cast<uint8_t>(100 + rng() % 40));
                song.SetStep(ch, p, s, RowMix, static_cast<uint8_t>(rng() % 2 ? 0 : rng() % 129));
                song.SetStep(ch, p, s, RowShift, static_cast<uint8_t>(rng() % 49));
                song.SetStep(ch, p, s, RowCutoff, static_cast<uint8_t>(60 + rng() % 80));
                song.SetStep(ch, p, s, RowReso, static_cast<uint8_t>(rng() % 161));
            }
    }
    song.MainShuffle = 40;
    song.Playlist[0] = {1};
    song.Playlist[1] = {2, 1};
    song.Playlist[2] = {2};
    song.PlaylistMode = true;
    // Five bars at 140 bpm.
    const int32_t frames = 5 * 16 * 4725;
    // Blocks of 128 and 1000 frames split the render differently, yet the sound must match.
    const auto a = RenderSongToBuffer(song, frames, 128);
    const auto b = RenderSongToBuffer(song, frames, 1000);
    ASSERT_EQ(a.size(), b.size());
    ExpectSameSound(a, b);
}
