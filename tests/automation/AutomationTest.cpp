/*
 * Tests for recording, playing, chasing and editing automation events, for the control menu's
 * targets, and for engine renders that follow recorded events. The Recorder fixture connects a
 * TSong to a recording UI and a TAutomation. Its tests arm recording with UpdateRecordState and
 * move parameters through ParamAccess at a chosen AudibleTick, then read the merged events back
 * from song.Automation. Playback tests call ApplyDueEvents, ChaseAutomation or ApplyUpTo directly,
 * or render through a TEngine whose Automation is set. Threading tests hold AutomationLock or
 * MixerLock on a second thread to check that the mixer side returns instead of blocking, and that
 * the two threads never deadlock.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include "automation/Automation.h"
#include "automation/ControlMenu.h"
#include "automation/EventEditScope.h"
#include "automation/Timebase.h"
#include "engine/Engine.h"
#include "song/MixerLock.h"
#include "song/ChannelCommands.h"
#include "song/ParamAccess.h"
#include "song/Song.h"
#include "support/RecordingUI.h"

using namespace pulsaro;

namespace {

// The flags every Tweak passes to ParamAccess. With these flags a move both sets the value and,
// while a pass is armed in playlist mode, adds to the take.
constexpr uint32_t kTweak = PaSet | PaRecord | PaTouched | PaInitialEvent;  // a control moved by the user

// song is declared before automation, so automation{song} binds to a song that is already
// constructed. The constructor then points song.UI at ui, which records control moves, editor
// refreshes and editor targets for the tests to inspect.
struct Recorder : ::testing::Test {
    test::TRecordingUI ui;
    TSong song;
    TAutomation automation{song};
    Recorder() { song.UI = &ui; }

    // The third argument selects playlist mode: with false, as in
    // PatternModeRecordsNothingUntilPlaylistMode, the state becomes ArmedInPatternMode and no
    // moves are taken.
    void StartRecording() { automation.UpdateRecordState(true, true, true); }
    void StopRecording() { automation.UpdateRecordState(true, false, true); }
    // AudibleTick is set before the move, so the event that ParamAccess records carries this tick.
    void Tweak(TParamId id, int32_t value, int32_t tick) {
        automation.AudibleTick = tick;
        ParamAccess(song, id, value, kTweak);
    }
    // Filters song.Automation in list order, so the result keeps the list's time order, which the
    // expected vectors rely on.
    std::vector<TRecEvent> EventsOf(TParamId id) const {
        std::vector<TRecEvent> out;
        for (const TRecEvent& e : song.Automation)
            if (e.Target == id) out.push_back(e);
        return out;
    }
};

// Collects each PlayNote call as {channel, note, velocity, pan} so note playback can be compared
// as whole tuples.
struct NoteLog : TAutomation::TNoteSink {
    std::vector<std::array<int32_t, 4>> Notes;
    void PlayNote(int channel, int32_t note, int32_t velocity, int32_t pan) override {
        Notes.push_back({channel, note, velocity, pan});
    }
};

} // namespace

namespace pulsaro {
// Lets gtest print a mismatched TRecEvent as {Time, Target, Value}.
void PrintTo(const TRecEvent& e, std::ostream* os) { *os << "{" << e.Time << ", " << e.Target << ", " << e.Value << "}"; }
} // namespace pulsaro

TEST_F(Recorder, TimeBaseFloorsAndCeils) {
    // Samples to ticks floors: 4724 × 24 / 4725 = 23.99, giving 23. Ticks to samples rounds up:
    // 4725 / 24 = 196.875, giving 197.
    EXPECT_EQ(AutomationSamplesToTicks(4724, 24, 4725), 23);
    EXPECT_EQ(AutomationSamplesToTicks(4725, 24, 4725), 24);
    EXPECT_EQ(AutomationTicksToSamples(1, 24, 4725), 197);  // 196.875 rounded up
    EXPECT_EQ(AutomationTicksToSamples(24, 24, 4725), 4725);
}

// The move at tick 10 is not taken while in pattern mode, but it still sets the value. So once
// playlist mode is on, the take opens with that 50 at tick 0, followed by the move to 60 at tick
// 20.
TEST_F(Recorder, PatternModeRecordsNothingUntilPlaylistMode) {
    const TParamId vol = ChannelParam(1, SubVolume);
    automation.UpdateRecordState(true, true, false);
    EXPECT_EQ(automation.RecordState(), TAutomation::ArmedInPatternMode);
    Tweak(vol, 50, 10);
    EXPECT_TRUE(automation.Take.empty());
    automation.UpdateRecordState(true, true, true);
    Tweak(vol, 60, 20);
    EXPECT_EQ(automation.Take.Count, 2);  // the value before the first move, at tick 0, then the move
    StopRecording();
    EXPECT_EQ(EventsOf(vol), (std::vector<TRecEvent>{{0, vol, 50}, {20, vol, 60}}));
    EXPECT_TRUE(song.Touched.empty());
}

// A jump during a pass ends it (PositionReset), so the move at tick 20 is lost. Stopping then
// merges only {0, 0} and {10, 100}. A jump while not recording leaves the state NotRecording.
TEST_F(Recorder, JumpEndsThePassAndStopMerges) {
    StartRecording();
    Tweak(kParamMainPitch, 100, 10);
    automation.PositionJumped();
    EXPECT_EQ(automation.RecordState(), TAutomation::PositionReset);
    Tweak(kParamMainPitch, 200, 20);  // no longer recording
    automation.UpdateRecordState(true, false, true);  // the display timer stops playback
    EXPECT_EQ(EventsOf(kParamMainPitch), (std::vector<TRecEvent>{{0, kParamMainPitch, 0}, {10, kParamMainPitch, 100}}));
    automation.PositionJumped();  // not recording: stays idle
    EXPECT_EQ(automation.RecordState(), TAutomation::NotRecording);
}

// Both moves enter the take, along with the opening value 1024 (Count 3). The merge keeps only the
// last value at tick 30.
TEST_F(Recorder, TwoMovesAtOneTickKeepTheLast) {
    StartRecording();
    Tweak(kParamMainCutoff, 500, 30);
    Tweak(kParamMainCutoff, 400, 30);
    EXPECT_EQ(automation.Take.Count, 3);
    StopRecording();
    EXPECT_EQ(EventsOf(kParamMainCutoff),
              (std::vector<TRecEvent>{{0, kParamMainCutoff, 1024}, {30, kParamMainCutoff, 400}}));
}

// The pass spans ticks 1000 to 2000, so the existing pan events at 1200 and 1800 are replaced. The
// ones at 0, 500 and 2500, and the main volume event, survive. The sort puts the list in time
// order before recording starts.
TEST_F(Recorder, PassReplacesOnlyItsOwnSpan) {
    const TParamId pan = ChannelParam(0, SubPan);
    song.Automation = {{0, pan, 10}, {500, pan, 20}, {1200, pan, 30}, {1800, pan, 40}, {2500, pan, 50},
                       {1500, kParamMainVolume, 7}};
    std::sort(song.Automation.begin(), song.Automation.end(), [](auto& a, auto& b) { return a.Time < b.Time; });
    StartRecording();
    Tweak(pan, 100, 1000);
    Tweak(pan, 110, 2000);
    StopRecording();
    EXPECT_EQ(EventsOf(pan), (std::vector<TRecEvent>{{0, pan, 10}, {500, pan, 20}, {1000, pan, 100}, {2000, pan, 110},
                                                     {2500, pan, 50}}));
    EXPECT_EQ(EventsOf(kParamMainVolume).size(), 1u);
}

// Events with time below 25 are due: vol at 0 and main volume at 24 apply, while vol at 48 waits.
// PlayedParams lists the targets in the order they were applied, and FollowPlayedParams passes
// them to the UI as control moves.
TEST_F(Recorder, PlaybackAppliesSkipsAndOverwrites) {
    const TParamId vol = ChannelParam(2, SubVolume);
    song.Automation = {{0, vol, 10}, {24, kParamMainVolume, 20}, {48, vol, 30}, {96, vol, 40}};
    automation.ApplyDueEvents(25, false, nullptr);
    EXPECT_EQ(song.Channel(2).Volume, 10);
    EXPECT_EQ(song.MainVolume, 20);
    EXPECT_EQ(automation.PlayedParams, (std::vector<TParamId>{vol, kParamMainVolume}));
    automation.FollowPlayedParams();
    EXPECT_EQ(ui.Moves, (std::vector<std::pair<TParamId, int32_t>>{{kParamMainVolume, 20}, {vol, 10}}));

    // While the user records over the value, its due events are deleted instead of played.
    StartRecording();
    // With vol being recorded, the event at tick 48 that falls due under 49 is marked
    // kDeletedTarget rather than applied, so the recorded 99 stands.
    Tweak(vol, 99, 40);
    automation.ApplyDueEvents(49, false, nullptr);
    EXPECT_EQ(song.Channel(2).Volume, 99);
    EXPECT_EQ(song.Automation[2].Target, kDeletedTarget);
}

// The promises make the GUI thread hold AutomationLock until release is set, so both mixer-side
// calls run against a held lock.
TEST_F(Recorder, LivePlaybackNeverWaitsForTheLockAndLosesNoEvent) {
    // The user interface holds the lock (a long merge); the mixer's pass returns at once and the
    // next one applies everything that came due meanwhile. A jump's chase waits the same way.
    const TParamId vol = ChannelParam(2, SubVolume);
    song.Automation = {{0, vol, 10}, {24, kParamMainVolume, 20}, {48, vol, 30}, {96, vol, 40}};
    TEngine engine(song);
    std::promise<void> held, release;
    std::thread gui([&] {
        std::lock_guard lock(automation.AutomationLock);
        held.set_value();
        release.get_future().wait();
    });
    held.get_future().wait();
    EXPECT_FALSE(automation.ApplyDueEvents(25, false, nullptr));
    {
        TMixerGuard lock(MixerLock());
        automation.ChaseOnRenderPath(engine, 60); // a wrap to tick 60, rendered live
    }
    // 100 and 128 are not the values of any event in the list, so neither call applied an event
    // while the lock was held.
    EXPECT_EQ(song.Channel(2).Volume, 100);
    EXPECT_EQ(song.MainVolume, 128);
    release.set_value();
    gui.join();
    {
        TMixerGuard lock(MixerLock());
        // After the lock is released, all four events are consumed (PlayIndex 4). The last ones
        // applied are main volume 20 from tick 24 and vol 40 from tick 96.
        automation.ApplyUpTo(engine, 97); // the chase first, then the events due since
    }
    EXPECT_EQ(song.MainVolume, 20);
    EXPECT_EQ(song.Channel(2).Volume, 40);
    EXPECT_EQ(song.Automation.PlayIndex, 4);
}

// A note's value packs note + (velocity << 8) + (pan << 16). For example, 60 + (100 << 8) + (64 <<
// 16) is played as note 60, velocity 100, pan 64.
TEST_F(Recorder, NotesPlayWithTheirLengthStepped) {
    const int32_t target = ChannelParam(1, SubNoteEvent);
    song.NoteEvents.AddNote(target, 60 + (100 << 8) + (64 << 16), 24, 0);
    song.NoteEvents.AddNote(target, 62 + (90 << 8) + (10 << 16), 0, 10);
    NoteLog log;
    automation.ApplyDueEvents(11, true, &log);
    ASSERT_EQ(log.Notes.size(), 2u);
    EXPECT_EQ(log.Notes[0], (std::array<int32_t, 4>{1, 60, 100, 64}));
    EXPECT_EQ(log.Notes[1], (std::array<int32_t, 4>{1, 62, 90, 10}));
    // Notes go to the sink and never enter PlayedParams, so no control is moved for them.
    EXPECT_TRUE(automation.PlayedParams.empty());
}

// Chasing to 100 takes each target's last value at or before tick 100. For a that is 300 from tick
// 50, because 500 at tick 101 is later. For b it is 400 at exactly tick 100. PlayIndex stops at 4,
// just before tick 101.
TEST_F(Recorder, ChaseGivesLastValueAtOrBeforePosition) {
    const TParamId a = ChannelParam(0, SubCutoff), b = ChannelParam(1, SubCutoff);
    song.Automation = {{0, a, 100}, {0, b, 200}, {50, a, 300}, {100, b, 400}, {101, a, 500}};
    song.NoteEvents.AddNote(ChannelParam(0, SubNoteEvent), 60, 0, 80);
    automation.ChaseAutomation(100);
    EXPECT_EQ(song.Channel(0).Cutoff, 300);
    EXPECT_EQ(song.Channel(1).Cutoff, 400);
    EXPECT_EQ(song.Automation.PlayIndex, 4);
    EXPECT_EQ(song.NoteEvents.PlayIndex, 1);
}

// The first rescale doubles times (33 becomes 66) and leaves the negative time -5 as it is. The
// second divides by 4, truncating 66 / 4 = 16.5 to 16.
TEST_F(Recorder, WholeListEdits) {
    song.Automation = {{-5, 1, 1}, {33, 1, 2}, {96, PluginParam(1, 2, 0), 3}, {97, PluginParam(1, 2, 9), 4},
                       {200, 2, 5}};
    automation.RescaleEventTimes(96, 192);
    EXPECT_EQ(song.Automation[0].Time, -5);
    EXPECT_EQ(song.Automation[1].Time, 66);
    automation.RescaleEventTimes(192, 48);
    EXPECT_EQ(song.Automation[1].Time, 16);  // 66 / 4, truncated
    // Removes both events whose targets lie in the plug-in range, leaving 3. DeleteEventsInRange
    // then drops the event at tick 16, keeping the ones at -5 and at 100 (200 doubled, then
    // quartered).
    automation.DeleteParamEvents(PluginParam(1, 2, 0), PluginParam(1, 2, 65535));
    EXPECT_EQ(song.Automation.Count, 3);
    automation.DeleteEventsInRange(0, 10, 0, 30);
    EXPECT_EQ(song.Automation.ToVector(), (std::vector<TRecEvent>{{-5, 1, 1}, {100, 2, 5}}));
}

TEST_F(Recorder, InitialEventFromContextMenu) {
    song.MainShuffle = 40;
    song.Automation = {{0, kParamMainShuffle, 10}, {96, kParamMainShuffle, 40}};
    // The current value 40 replaces the 10 at tick 0, and the later 40 at tick 96 then repeats the
    // value and is removed.
    automation.AddInitialEvent(kParamMainShuffle);
    // Tick 0 now holds the current value, and the later repeat of it is simplified away.
    EXPECT_EQ(EventsOf(kParamMainShuffle), (std::vector<TRecEvent>{{0, kParamMainShuffle, 40}}));
}

// The mixer applies events with MixerLock held while the GUI records and chases: no deadlock.
TEST_F(Recorder, MixerAndGuiThreadsNeverDeadlock) {
    const TParamId vol = ChannelParam(0, SubVolume);
    for (int t = 0; t < 2000; ++t) song.Automation.Append(t, vol, t % 128);
    StartRecording();
    std::atomic<bool> done{false};
    // Each round, the mixer thread rewinds PlayIndex and replays all 2000 events under MixerLock.
    // Meanwhile the main thread records, chases and follows. The done flag stops the mixer early
    // once the main loop ends. The test passes only if join returns.
    std::thread mixer([&] {
        for (int round = 0; round < 200 && !done; ++round) {
            TMixerGuard lock(MixerLock());
            song.Automation.PlayIndex = 0;
            automation.ApplyDueEvents(2000, false, nullptr);
        }
    });
    for (int i = 0; i < 200; ++i) {
        Tweak(ChannelParam(1, SubPan), i % 128, i);
        automation.ChaseAutomation(i * 10);
        automation.FollowPlayedParams();
    }
    done = true;
    mixer.join();
    StopRecording();
    EXPECT_FALSE(EventsOf(ChannelParam(1, SubPan)).empty());
}

TEST(ControlMenu, TargetsByPlace) {
    TSong song;
    song.Channel(2).Name = "Snare";
    struct Case {
        TControlPlace place;
        int32_t tag;
        TParamId events, link;
        const char* name;
    } cases[] = {
        {TControlPlace::PluginWindow, 7, PluginParam(3, 1, 7), PluginParam(3, 1, 7), "Echo - Feedback"},
        {TControlPlace::MainChannelWheel, ChannelParam(2, SubPan), ChannelParam(2, SubPan), 1, "Snare - Feedback"},
        {TControlPlace::Other, SubCutoff, ChannelParam(2, SubCutoff), SubCutoff, "Snare - Feedback"},
        {TControlPlace::Other, kParamMainVolume, kParamMainVolume, kParamMainVolume, "Feedback"},
    };
    for (const auto& c : cases) {
        // The control name carries leading codes that ControlMenuTargets strips. For a plug-in
        // window, tag 7 added to PluginParam(3, 1, 0) gives both targets. Channel places name the
        // control after channel 2, and main-volume names it alone.
        const auto t = ControlMenuTargets(song, c.place, c.tag, "^b^aFeedback", PluginParam(3, 1, 0), "Echo", 2);
        EXPECT_EQ(t.EventsTarget, c.events) << c.name;
        EXPECT_EQ(t.LinkTarget, c.link) << c.name;
        EXPECT_EQ(t.Name, c.name);
    }
    // Leading codes are removed only at the start of the name: "^b" alone gives an empty name,
    // while a trailing "^b" is kept.
    EXPECT_EQ(ControlName("^b"), "");
    EXPECT_EQ(ControlName("Plain ^b"), "Plain ^b");
}

// Recorded automation played by the engine: a channel's volume drops to 0 at bar 1 and its
// steps fall silent from there, while bar 0 plays.
TEST(AutomationPlayback, EngineAppliesEventsAtTheirTick) {
    TSong song;
    song.PlaylistMode = true;
    song.Playlist[0] = {1};
    song.Playlist[1] = {1};
    TChannel& c = song.Channel(0);
    TWAVSample& s = c.Sample;
    // The sample is a 200-frame block at a constant level, which is audible on every one of
    // pattern 1's 16 steps across both bars.
    s.Allocate(200);
    s.PlayLength = 200;
    s.StretchBase = 200;
    for (int i = 0; i < 400; ++i) s.Frames()[i] = 8000;
    s.AddGuardFrame();
    for (int step = 0; step < 16; ++step) c.Steps.SetStepOn(1, step, true);
    const TParamId vol = ChannelParam(0, SubVolume);
    // Volume 128 from tick 0 and volume 0 from the first tick of bar 1, which is TicksPerPattern.
    song.Automation = {{0, vol, 128}, {song.TicksPerPattern(), vol, 0}};

    TAutomation automation(song);
    TEngine engine(song);
    engine.Automation = &automation;
    engine.SetBlockSize(128);
    engine.Rendering = true;
    engine.StartPlayback();
    const int32_t bar = song.SamplesPerStep() * 16;
    const std::vector<float> out = RenderToBuffer(engine, 2 * bar);
    // The output interleaves two samples per frame, so the frame range from–to covers the indices
    // 2·from to 2·to. The margins of 1000 frames keep the check away from the bar boundary.
    auto peak = [&](int32_t from, int32_t to) {
        float p = 0;
        for (int32_t i = 2 * from; i < 2 * to; ++i) p = std::max(p, std::abs(out[i]));
        return p;
    };
    EXPECT_GT(peak(0, bar - 1000), 0.1f);
    EXPECT_EQ(peak(bar + 1000, 2 * bar), 0.0f);
    EXPECT_EQ(c.Volume, 0);
    // In an offline render, PlayedParams stays empty because no controls are moved.
    EXPECT_TRUE(automation.PlayedParams.empty());  // offline: no controls to move
}

TEST(AutomationPlayback, AnEventTakesEffectAtTheFirstFrameOfItsTick) {
    // A steady voice from step 0; a volume event at tick 30 (not on a step) must change nothing
    // before the first frame of tick 30, whatever the block size.
    for (int32_t block : {64, 128, 1000}) {
        SCOPED_TRACE(block);
        TSong song;
        song.PlaylistMode = true;
        song.Playlist[0] = {1};
        TChannel& c = song.Channel(0);
        TWAVSample& s = c.Sample;
        s.Allocate(50000);
        s.PlayLength = 50000;
        s.StretchBase = 50000;
        for (int i = 0; i < 100000; ++i) s.Frames()[i] = 8000;
        s.AddGuardFrame();
        c.Steps.SetStepOn(1, 0, true);
        const TParamId vol = ChannelParam(0, SubVolume);
        const int32_t tick = 30;
        song.Automation = {{tick, vol, 20}};

        TAutomation automation(song);
        TEngine engine(song);
        engine.Automation = &automation;
        engine.SetBlockSize(block);
        engine.Rendering = true;
        engine.StartPlayback();
        const std::vector<float> out = RenderToBuffer(engine, 20000);
        // At 4725 frames a step and 24 ticks a step, tick 30 falls at 30 × 196.875 = 5906.25
        // frames, rounded up to 5907.
        const int64_t at = engine.TicksToTime(tick); // 5907 frames at 140 bpm
        // The voice's level has settled long before; it holds until the event's frame.
        for (int64_t i = 1000; i < at; ++i) ASSERT_EQ(out[2 * i], out[2000]) << "frame " << i;
        EXPECT_LT(out[2 * (at + 200)], out[2000]) << "the level falls from the event's frame on";
    }
}

TEST(AutomationPlayback, AnOfflineRenderFollowsRecordedTempoChanges) {
    // Steps on every step of a 200-frame click; the onsets show the step length bar by bar.
    struct TCase {
        std::vector<TRecEvent> Events;
        int32_t FirstBar, SecondBar; // frames per step
    };
    const TParamId tempo = kParamTempo;
    // 70 bpm doubles the step from 4725 to 9450 frames. 16 × 24 ticks is the first tick of the
    // second bar, at 24 ticks per step.
    const TCase cases[] = {
        {{}, 4725, 4725},                     // 140 bpm throughout
        {{{0, tempo, 70}}, 9450, 9450},       // chased at the start
        {{{16 * 24, tempo, 70}}, 4725, 9450}, // from the second bar on
    };
    for (const TCase& k : cases) {
        TSong song;
        song.PlaylistMode = true;
        song.Playlist[0] = {1};
        song.Playlist[1] = {1};
        TChannel& c = song.Channel(0);
        c.Sample.Allocate(200);
        c.Sample.PlayLength = c.Sample.StretchBase = 200;
        for (int i = 0; i < 400; ++i) c.Sample.Frames()[i] = 8000;
        c.Sample.AddGuardFrame();
        for (int step = 0; step < 16; ++step) c.Steps.SetStepOn(1, step, true);
        song.Automation.Assign(k.Events);

        TAutomation automation(song);
        TEngine engine(song);
        engine.Automation = &automation;
        engine.Rendering = true;
        engine.StartPlayback();
        const int32_t frames = 16 * (k.FirstBar + k.SecondBar);
        const std::vector<float> out = RenderToBuffer(engine, frames);
        std::vector<int32_t> onsets;
        for (int32_t i = 0; i < frames; ++i)
            if (out[2 * i] != 0.0f && (i == 0 || out[2 * i - 2] == 0.0f)) onsets.push_back(i);
        std::vector<int32_t> expected;
        for (int s = 0; s < 32; ++s) expected.push_back(s < 16 ? s * k.FirstBar : 16 * k.FirstBar + (s - 16) * k.SecondBar);
        EXPECT_EQ(onsets, expected) << k.FirstBar << " then " << k.SecondBar;
    }
}

TEST_F(Recorder, TimebaseChangeRescalesEventsAsOneUndoStep) {
    song.Automation = {{0, 1, 1}, {48, 1, 2}, {95, 2, 3}};
    // Changing to the current timebase of 96 changes nothing and adds no undo step.
    EXPECT_FALSE(ChangeTimebase(song, automation, 96));
    EXPECT_FALSE(song.History.CanUndo());
    EXPECT_EQ(song.Automation.ToVector(), (std::vector<TRecEvent>{{0, 1, 1}, {48, 1, 2}, {95, 2, 3}}));
    ASSERT_TRUE(ChangeTimebase(song, automation, 192));
    EXPECT_EQ(song.PPQ, 192);
    EXPECT_EQ(song.TicksPerStep(), 48);
    // Times double with the PPQ (95 becomes 190), and ticks per step go from 24 to 48.
    EXPECT_EQ(song.Automation.ToVector(), (std::vector<TRecEvent>{{0, 1, 1}, {96, 1, 2}, {190, 2, 3}}));
    ASSERT_TRUE(song.History.Undo(song));
    EXPECT_EQ(song.PPQ, 96);
    EXPECT_EQ(song.Automation.ToVector(), (std::vector<TRecEvent>{{0, 1, 1}, {48, 1, 2}, {95, 2, 3}}));
}

// An editor's gesture is one undo step; undoing it while the song plays keeps the play cursor
// at its song position, so nothing is replayed or skipped.
TEST_F(Recorder, EditorGestureIsOneUndoStepAndKeepsThePlayCursor) {
    song.Automation = {{0, 1, 10}, {100, 1, 20}, {200, 1, 30}};
    // PlayIndex 2 points at the event at tick 200.
    song.Automation.PlayIndex = 2;  // the mixer has played up to tick 200
    for (int32_t t : {110, 120, 130}) {
        // All three scopes share the same name and id 77, and together they produce a single undo
        // step, undone by one Undo.
        TEventEditScope scope(song, automation, "Draw events", 77);
        song.Automation.RecordEvent(t, 1, t);
    }
    song.History.Close();
    EXPECT_TRUE(song.Modified);
    EXPECT_EQ(song.Automation.Count, 6);
    ASSERT_TRUE(song.History.Undo(song));
    EXPECT_FALSE(song.History.CanUndo());
    EXPECT_EQ(song.Automation.ToVector(), (std::vector<TRecEvent>{{0, 1, 10}, {100, 1, 20}, {200, 1, 30}}));
    EXPECT_EQ(song.Automation.PlayIndex, 2);
    ASSERT_TRUE(song.History.Redo(song));
    EXPECT_EQ(song.Automation.Count, 6);
    // After redo, the three drawn events at 110–130 come before tick 200. The play index moves
    // with them, so it still points at the event at tick 200.
    EXPECT_EQ(song.Automation[size_t(song.Automation.PlayIndex)].Time, 200);
}

// Merged takes repaint the editors; renumbered channels and removed plug-ins retarget or close them.
TEST_F(Recorder, EditorsFollowMergesAndRenumbering) {
    song.AddChannel(false);
    song.AddChannel(false);
    const int count = song.ChannelCount();
    // Editors are open on the last channel, the channel before it, and one plug-in parameter.
    ui.EditorTargets = {ChannelParam(count - 1, 0x3000), ChannelParam(count - 2, 1), PluginParam(1, 2, 5)};
    StartRecording();
    Tweak(kParamMainShuffle, 30, 10);
    StopRecording();
    EXPECT_GE(ui.EditorRefreshes, 1);
    // The last channel moves up one place: its note editor follows, the other channel's moves down.
    song.Select(count - 1);
    // Moving the last channel up swaps it with the one before, so the two channel editors swap
    // their channel numbers.
    MoveSelected(song, -1);
    EXPECT_EQ(ui.EditorTargets[0], ChannelParam(count - 2, 0x3000));
    EXPECT_EQ(ui.EditorTargets[1], ChannelParam(count - 1, 1));
    automation.DeleteParamEvents(PluginParam(1, 2, 0), PluginParam(1, 2, 65535));
    // Deleting the plug-in's events closes its editor, and the editor's target becomes
    // kDeletedTarget.
    EXPECT_EQ(ui.EditorTargets[2], kDeletedTarget);
}
