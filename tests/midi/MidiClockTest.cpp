// The audible clock: due clocks, the sync light, ResetClock, the jump queue, and slave mode's
// six clocks per step, driven without threads or ports.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <mutex>
#include <thread>

#include <unistd.h>

#include "MidiFixture.h"
#include "song/MixerLock.h"
#include "song/Playlist.h"
#include "../support/SequencerRead.h"

using namespace pulsaro;
using namespace pulsaro::test;

namespace {

TEST(MidiClockArithmetic, DueClockCountsSixPerStep) {
    struct Case {
        int32_t songSamples, delay, sps, due;
    } cases[] = {
        {0, 0, 4725, 0},         // clock 0 at the song start
        {-1, 0, 4725, -1},
        {787, 0, 4725, 0},       // 140 bpm: a clock every 787.5 samples
        {788, 0, 4725, 1},
        {4724, 0, 4725, 5},
        {4725, 0, 4725, 6},      // six per step
        {-4410, 4410, 4725, 0},  // 100 ms of delay: every clock 4410 samples early
        {-4411, 4410, 4725, -1},
        {-256 * 4725, 0, 4725, -1536},
        {5512, 0, 5512, 6},      // 120 bpm
    };
    for (const Case& k : cases)
        EXPECT_EQ(DueClock(k.songSamples, k.delay, k.sps), k.due) << k.songSamples << " + " << k.delay;
    EXPECT_EQ(SyncDelayFromMs(100), 4410);
    EXPECT_EQ(SyncDelayFromMs(500), 22050);
}

TEST(MidiClockArithmetic, SyncLightPatterns) {
    // Master: lit in the first half of each beat (24 clocks), accent on every fourth beat.
    const int32_t master[][2] = {{0, 2}, {11, 2}, {12, 0}, {24, 1}, {36, 0}, {48, 1}, {72, 1}, {96, 2}, {-1, 0}};
    for (const auto& k : master)
        EXPECT_EQ(MasterSyncLight(k[0]), k[1]) << k[0];
    // Slave: counted from 11 at Start, so the first clock (12) shows the accent.
    const uint32_t slave[][2] = {{12, 2}, {24, 0}, {36, 1}, {60, 1}, {108, 2}, {204, 2}};
    for (const auto& k : slave)
        EXPECT_EQ(SlaveSyncLight(k[0]), k[1]) << k[0];
}

struct MidiClockTest : ::testing::Test, TMidiFixture {
    // Slave mode without wave output: the audible position is exactly the slave limit.
    void Slave() {
        Midi.SetOutputsEnabled(false, true);
        Midi.Clock.SyncMode = SyncSlave;
    }
};

TEST_F(MidiClockTest, ResetClockStartsAtTheStepAboutToPlay) {
    Slave();
    struct Case {
        bool playlist;
        int32_t bar, step, ppq, delayMs;
        int32_t startTick, startSample, clockCount, delay;
    } cases[] = {
        {false, 5, -1, 96, 0, 0, 100000, -1, 0},
        {false, 5, 3, 96, 0, 4 * 24, 100000 - 4 * 4725, 23, 0},
        {true, 2, -1, 96, 100, 32 * 24, 100000 - 32 * 4725, 191, 0}, // no delay for a slave
        {true, 2, 15, 192, 0, 48 * 48, 100000 - 48 * 4725, 287, 0},
    };
    for (const Case& k : cases) {
        Song.PlaylistMode = k.playlist;
        Song.PPQ = k.ppq;
        Midi.Clock.SyncDelayMs = k.delayMs;
        Midi.Clock.SlaveStartLimit = 100000;
        {
            TMixerGuard lock(MixerLock());
            Engine.Sequencer().SongPosition = k.bar;
            Engine.Sequencer().CurrentStep = k.step;
            Midi.Clock.ResetClock();
        }
        EXPECT_EQ(Midi.Clock.StartTick, k.startTick);
        EXPECT_EQ(Midi.Clock.SongStartSample, k.startSample);
        EXPECT_EQ(Midi.Clock.ClockCount, k.clockCount);
        EXPECT_EQ(Midi.Clock.SyncDelaySamples, k.delay);
        EXPECT_EQ(test::Seq(Engine).NextStepTime, 100000) << "the render position without an open output";
    }
    // The master sync delay in samples.
    Midi.Clock.SyncMode = SyncMaster;
    Midi.Clock.SyncDelayMs = 100;
    {
        TMixerGuard lock(MixerLock());
        Midi.Clock.ResetClock();
    }
    EXPECT_EQ(Midi.Clock.SyncDelaySamples, 4410);
    // The song position sent is where the reset started (bar 2, step 16: 48 steps), even when
    // the sequencer has rendered on before the clock thread sends it.
    Sync.Sent.clear();
    {
        TMixerGuard lock(MixerLock());
        Engine.Sequencer().CurrentStep = 5;
    }
    Midi.Clock.SendSongPosition();
    ASSERT_EQ(Sync.Sent.size(), 1u);
    EXPECT_EQ(Sync.Sent[0], (TBytes{0xF2, 48, 0}));
}

TEST_F(MidiClockTest, AnOfflineRenderKeepsItsPositionsAndStartsNoClock) {
    Midi.SetOutputsEnabled(true, true);
    Engine.Rendering = true;
    Engine.Clock.BlockStart = Engine.Clock.BlockEnd = Engine.Clock.TargetEnd = 5000;
    Engine.StartPlayback();
    EXPECT_EQ(test::Seq(Engine).NextStepTime, 5000);
    EXPECT_EQ(Engine.SongStartSample(), 5000);
    EXPECT_FALSE(Midi.Clock.ClockRunning());
    Engine.StopPlayback();
    EXPECT_TRUE(Sync.Sent.empty());
    EXPECT_TRUE(Notes.Sent.empty()) << "not even the all-sound-off of the position set";
}

TEST_F(MidiClockTest, AudibleSamplesWithoutARunningOutput) {
    // Wave output enabled but not running: 0.
    EXPECT_EQ(Midi.Clock.AudibleSamples(), 0);
    // Slave mode: the limit the clocks have reached.
    Slave();
    Midi.Clock.SlaveLimit = 123456;
    EXPECT_EQ(Midi.Clock.AudibleSamples(), 123456);
    // MIDI output only: the system clock in samples.
    Midi.Clock.SyncMode = SyncNone;
    const int32_t a = Midi.Clock.AudibleSamples();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const int32_t b = Midi.Clock.AudibleSamples();
    EXPECT_GE(b - a, 2205 - 45) << "50 ms";
    EXPECT_LT(b - a, 44100) << "far less than a second";
}

// The clock thread asks every millisecond where the output is: the answer never waits for a
// block being rendered or a command holding MixerLock.
TEST_F(MidiClockTest, TheAudiblePositionIsReadWithoutMixerLock) {
    std::future<int32_t> audible;
    {
        TMixerGuard lock(MixerLock());
        audible = std::async(std::launch::async, [this] { return Midi.Clock.AudibleSamples(); });
        ASSERT_EQ(audible.wait_for(std::chrono::seconds(2)), std::future_status::ready) << "blocked by MixerLock";
        EXPECT_EQ(audible.get(), 0) << "wave output enabled but not running";
    }
}

// What the clock thread sends on the sync output, with the kernel's id of the sending thread.
struct TThreadSink : TMidiSink {
    std::mutex Lock;
    std::vector<std::pair<uint8_t, pid_t>> Sent;
    void Send(const uint8_t* bytes, size_t) override {
        std::lock_guard lock(Lock);
        Sent.emplace_back(bytes[0], gettid());
    }
    std::vector<std::pair<uint8_t, pid_t>> Copy() {
        std::lock_guard lock(Lock);
        return Sent;
    }
    // Waits up to 3 s for `n` more timing clocks than `after` holds.
    bool WaitForClocks(size_t after, size_t n) {
        for (int i = 0; i < 300; ++i) {
            const auto sent = Copy();
            if (sent.size() >= after + n &&
                std::count_if(sent.begin() + static_cast<long>(after), sent.end(),
                              [](const auto& m) { return m.first == 0xF8; }) >= static_cast<long>(n))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
};

// A block-size change stops the clock thread and starts a new one, which goes on with the clocks
// without a second song position or Start and without a Stop; suspensions nest, and a stop while
// suspended sends Stop once and leaves nothing to resume.
TEST_F(MidiClockTest, TheClockThreadWaitsOutAnOutputChangeQuietly) {
    TThreadSink sync;
    Midi.SyncOut = &sync;
    struct TRestore {
        TMidiFixture& F;
        ~TRestore() {
            F.Engine.StopPlayback();
            F.Midi.SyncOut = &F.Sync;
        }
    } restore{*this};
    Midi.SetOutputsEnabled(false, true); // the system clock drives the song: clocks from the start
    Midi.Clock.SyncMode = SyncMaster;
    Engine.StartPlayback(); // 140 bpm: a clock every 17.9 ms
    ASSERT_TRUE(Midi.Clock.ClockRunning());
    ASSERT_TRUE(sync.WaitForClocks(0, 3));
    const pid_t first = sync.Copy().back().second;

    Mixer.SetBlockSize(256, true);
    EXPECT_TRUE(Midi.Clock.ClockRunning());
    size_t mark = sync.Copy().size();
    ASSERT_TRUE(sync.WaitForClocks(mark, 3));
    EXPECT_NE(sync.Copy().back().second, first) << "the clocks come from a new thread";

    Midi.Clock.SuspendClock();
    Midi.Clock.SuspendClock();
    Midi.Clock.ResumeClock();
    mark = sync.Copy().size();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(sync.Copy().size(), mark) << "no clock until the outermost resume";
    Midi.Clock.ResumeClock();
    ASSERT_TRUE(sync.WaitForClocks(mark, 3));

    Midi.Clock.SuspendClock();
    Engine.StopPlayback();
    EXPECT_FALSE(Midi.Clock.ClockRunning());
    Midi.Clock.ResumeClock();
    mark = sync.Copy().size();
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    const auto sent = sync.Copy();
    EXPECT_EQ(sent.size(), mark) << "a stopped clock stays stopped";
    ASSERT_GE(sent.size(), 10u);
    EXPECT_EQ(sent[0].first, 0xF2);
    EXPECT_EQ(sent[1].first, 0xFA);
    EXPECT_EQ(sent.back().first, 0xFC);
    for (size_t i = 2; i + 1 < sent.size(); ++i)
        EXPECT_EQ(sent[i].first, 0xF8) << "message " << i;
}

TEST_F(MidiClockTest, SongSamplesConsumesJumpsAsTheyBecomeAudible) {
    Slave();
    const int32_t sps = Song.SamplesPerStep();
    {
        std::lock_guard lock(Midi.Clock.ClockLock);
        Midi.Clock.SongStartSample = 1000;
        Midi.Clock.ClockCount = 200;
        Midi.Clock.StartTick = 96;
    }
    Automation.UpdateRecordState(true, true, true);
    Engine.Jumps.Reset(1000);
    Engine.Jumps.PushIfMoved(50000, 1000 + 32 * sps); // the song wrapped back 32 steps
    Engine.Jumps.PushIfMoved(60000, 1000 + 40 * sps);
    Midi.Clock.SlaveLimit = 49999;
    EXPECT_EQ(Midi.Clock.SongSamples(), 48999);
    EXPECT_EQ(Automation.RecordState(), TAutomation::Recording);
    Midi.Clock.SlaveLimit = 50000;
    EXPECT_EQ(Midi.Clock.SongSamples(), 49000 - 32 * sps);
    EXPECT_EQ(Midi.Clock.ClockCount, 200 - 32 * 6);
    EXPECT_EQ(Midi.Clock.StartTick, 0);
    EXPECT_EQ(Automation.RecordState(), TAutomation::PositionReset) << "a jump ends the recording pass";
    Midi.Clock.SlaveLimit = 70000; // the second one too, in order
    EXPECT_EQ(Midi.Clock.SongSamples(), 69000 - 40 * sps);
    EXPECT_EQ(Midi.Clock.ClockCount, 200 - 40 * 6);
    EXPECT_TRUE(Engine.Jumps.Snapshot().empty());
    // AudibleTick: floor of samples x ticks per step / samples per step.
    {
        std::lock_guard lock(Midi.Clock.ClockLock);
        Midi.Clock.SongStartSample = 70000;
    }
    EXPECT_EQ(Midi.Clock.AudibleTick(), 0);
    Midi.Clock.SlaveLimit = 70000 + sps;
    EXPECT_EQ(Midi.Clock.AudibleTick(), 24);
    Midi.Clock.SlaveLimit = 69999;
    EXPECT_EQ(Midi.Clock.AudibleTick(), -1);
    // Automation records at this tick.
    EXPECT_EQ(Automation.Clock, &Midi.Clock);
}

TEST_F(MidiClockTest, TempoChangeKeepsCountingWholeSteps) {
    Slave();
    Midi.Clock.SlaveStartLimit = 10000;
    {
        TMixerGuard lock(MixerLock());
        Engine.Sequencer().CurrentStep = -1;
        Midi.Clock.ResetClock();
    }
    Engine.SetTempo(120); // 4725 -> 5512 frames per step, at NextStepTime 10000
    EXPECT_EQ(Midi.Clock.SongStartSample, 10000);
    Midi.Clock.SlaveLimit = 10000 + 5512;
    EXPECT_EQ(DueClock(Midi.Clock.SongSamples(), 0, 5512), 6);
}

TEST_F(MidiClockTest, ARecordingPassAfterAWrapLastsUntilTheNextAudibleJump) {
    // Two bars, then the song wraps. The output renders a bar ahead of what is heard; the heard
    // position is read every quarter bar, as the display timer does. Each pass ends exactly
    // where a wrap is heard, and a pass started after a wrap records on until the next one.
    Song.Playlist[0] = {1};
    Song.Playlist[1] = {1};
    Engine.SetPlaylistMode(true);
    Engine.StartPlayback();
    const int32_t t0 = test::Seq(Engine).NextStepTime, bar = 16 * Song.SamplesPerStep();
    Automation.UpdateRecordState(true, true, true);
    std::vector<int> ended; // quarter bars at which a pass ended
    for (int q = 1; q <= 24; ++q) {
        const int32_t heard = t0 + q * bar / 4;
        while (Engine.Clock.BlockStart < heard + bar) RenderToBuffer(Engine, Engine.BlockSize());
        Midi.Clock.SongSamplesAt(heard);
        if (Automation.RecordState() == TAutomation::PositionReset) {
            ended.push_back(q);
            Automation.UpdateRecordState(true, true, true); // the next pass
        }
        ASSERT_LE(Engine.Jumps.Snapshot().size(), 1u) << "only the wrap a bar ahead waits";
    }
    EXPECT_EQ(ended, (std::vector<int>{8, 16, 24}));
    Engine.StopPlayback();
}

// The slave's master sends Start and clocks; the song advances one step per six clocks, and
// only while playing. The clock thread's pass is called by hand after each clock.
struct SlaveClockTest : MidiClockTest {
    int Clock(int n) {
        int notes = 0;
        for (int i = 0; i < n; ++i) {
            Midi.Clock.SlaveMessage(0xF8);
            const size_t before = NoteOns().size();
            Midi.Clock.SendDueClocks();
            notes += static_cast<int>(NoteOns().size() - before);
        }
        return notes;
    }
    void SetUp() override {
        Slave();
        Midi.MidiOutputEnabled = false; // no clock thread: the test runs its passes
        TChannel& c = Song.Channel(0);
        c.MidiNote = 36;
        for (int s = 0; s < 16; ++s)
            Step(0, 1, s, 100, static_cast<uint8_t>(40 + s));
        Midi.Clock.SlaveLimit = 777;
    }
    void Start() {
        Midi.MidiOutputEnabled = false;
        Midi.Clock.SlaveMessage(0xFA);
        Midi.SlaveTransport(true);
        ASSERT_FALSE(Midi.Clock.ClockRunning());
        Midi.MidiOutputEnabled = true;
    }
};

TEST_F(SlaveClockTest, SixClocksPerStepFromTheFirstClockAfterStart) {
    Midi.Clock.SlaveMessage(0xF8);
    Midi.Clock.SendDueClocks();
    EXPECT_TRUE(NoteOns().empty()) << "clocks before Start move nothing";
    Start();
    EXPECT_TRUE(Engine.Playing);
    Midi.Clock.SendDueClocks();
    EXPECT_TRUE(NoteOns().empty()) << "without clocks the song does not advance";
    EXPECT_EQ(Clock(1), 1) << "the first clock plays step 0";
    EXPECT_EQ(NoteOns().back()[1], 40 + 36 - 60);
    EXPECT_EQ(Midi.Clock.SyncLight, 2);
    EXPECT_EQ(Clock(5), 0);
    EXPECT_EQ(Clock(1), 1);
    EXPECT_EQ(NoteOns().back()[1], 41 + 36 - 60);
    EXPECT_EQ(Clock(6 * 14), 14);
    EXPECT_EQ(Clock(6), 1) << "pattern mode wraps to step 0";
    EXPECT_EQ(NoteOns().back()[1], 40 + 36 - 60);
    // Stop: the clocks go on but the song does not.
    Midi.Clock.SlaveMessage(0xFC);
    Midi.SlaveTransport(false);
    EXPECT_FALSE(Engine.Playing);
    EXPECT_EQ(Clock(24), 0);
    // Continue starts again at step 0 of the bar.
    Start();
    EXPECT_EQ(Clock(1), 1);
    EXPECT_EQ(NoteOns().back()[1], 40 + 36 - 60);
}

TEST_F(SlaveClockTest, PlaylistWrapKeepsTheClockInStep) {
    TChannel& b = Song.Channel(1);
    b.MidiNote = 38;
    Step(1, 2, 0, 100, 60);
    SetPlaylistCell(Song, 0, 1, true);
    SetPlaylistCell(Song, 1, 2, true);
    Engine.SetPlaylistMode(true);
    Start();
    std::vector<int> firstNotes; // the note of each step 0 (bar starts)
    for (int step = 0; step < 40; ++step) {
        const size_t before = NoteOns().size();
        // Bar 0 (pattern 1) has a note on every step, bar 1 (pattern 2) only on its first.
        const bool barOne = step / 16 == 1;
        EXPECT_EQ(Clock(6), !barOne || step == 16 ? 1 : 0) << step;
        if (step % 16 == 0 && NoteOns().size() > before) firstNotes.push_back(NoteOns()[before][1]);
    }
    EXPECT_EQ(firstNotes, (std::vector<int>{16, 38, 16})) << "bar 0, bar 1, wrapped to bar 0";
    EXPECT_EQ(test::Seq(Engine).SongPosition, 0);
    EXPECT_EQ(test::Seq(Engine).CurrentStep, 7);
}

} // namespace
