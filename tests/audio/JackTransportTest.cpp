// The JACK transport through the private server with two clients: the test's own client moves
// the transport (and may be its timebase master) while ours follows; ours leads while the
// test's client reads what it publishes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "automation/Automation.h"
#include "engine/Mixer.h"
#include "midi/Midi.h"
#include "platform/JackTransport.h"
#include "JackTransportClient.h"
#include "../support/SequencerRead.h"

using namespace pulsaro;
using namespace pulsaro::test;

namespace {

constexpr int32_t kSteps = 16;    // steps a bar
constexpr int32_t kStepLen = 4725; // 140 bpm

struct JackTransportTest : ::testing::Test {
    TJackTransportClient Mover;
    TJackTransport Ours;
    bool SawNoBBT = false; // a change ChangeWhere went through came without bar and beat

    void SetUp() override {
        ASSERT_TRUE(Mover.Ok()) << "no JACK server named " << std::getenv("JACK_DEFAULT_SERVER");
        jack_transport_stop(Mover.Handle());
        jack_transport_locate(Mover.Handle(), 0);
    }
    void TearDown() override { Ours.Close(); }

    // The first change our follower queues that satisfies `wanted`, within three seconds.
    template <class F>
    std::optional<TJackTransportState> ChangeWhere(F wanted) {
        std::optional<TJackTransportState> found;
        TJackTransportClient::WaitUntil([&] {
            TJackTransportState s;
            while (Ours.NextChange(s)) {
                SawNoBBT |= !s.HasBBT;
                if (wanted(s)) {
                    found = s;
                    return true;
                }
            }
            return false;
        });
        return found;
    }
    // Our follower saw the transport's new state in the period the test's client first saw it
    // in, or at most one period later.
    template <class F>
    void ExpectWithinOnePeriod(const TJackTransportState& seen, size_t fromCycle, F wanted) {
        uint32_t first = 0;
        ASSERT_TRUE(Mover.FirstCycleWhere(wanted, first, fromCycle));
        EXPECT_LE(static_cast<int32_t>(seen.CycleStart - first), static_cast<int32_t>(Mover.Period()))
            << "seen at frame " << seen.CycleStart << ", the transport got there at " << first;
    }
};

// Without a timebase master the song position comes from the frame at the song's tempo.
TEST_F(JackTransportTest, FollowerStartsRelocatesAndStopsWithTheTransport) {
    ASSERT_EQ(Ours.Open("pulsaro-follower", TJackSyncMode::Follow), "");
    ASSERT_TRUE(ChangeWhere([](const auto& s) { return !s.Rolling; })) << "the state at opening";

    const uint32_t bar5 = TransportFrameOf(5, 0, kSteps, kStepLen, Mover.Rate());
    const auto atBar5 = [bar5](const auto& s) { return s.Rolling && s.Frame - bar5 < 44100; };
    size_t from = Mover.LoggedCycles();
    jack_transport_locate(Mover.Handle(), bar5);
    jack_transport_start(Mover.Handle());
    auto started = ChangeWhere(atBar5);
    ASSERT_TRUE(started);
    ExpectWithinOnePeriod(*started, from, atBar5);
    const TSongPoint at = SongPointFromTransport(*started, kSteps, kStepLen);
    EXPECT_EQ(at.Bar, 5);
    EXPECT_FALSE(started->HasBBT);

    const uint32_t bar12 = TransportFrameOf(12, 8, kSteps, kStepLen, Mover.Rate());
    const auto atBar12 = [bar12](const auto& s) { return s.Rolling && s.Frame - bar12 < 44100; };
    from = Mover.LoggedCycles();
    jack_transport_locate(Mover.Handle(), bar12);
    auto relocated = ChangeWhere(atBar12);
    ASSERT_TRUE(relocated);
    ExpectWithinOnePeriod(*relocated, from, atBar12);
    const TSongPoint again = SongPointFromTransport(*relocated, kSteps, kStepLen);
    EXPECT_EQ(again.Bar, 12);
    EXPECT_GE(again.Step, 8);
    EXPECT_LE(again.Step, 9); // a period (128 frames) is far shorter than a step

    const auto stoppedNow = [](const auto& s) { return !s.Rolling; };
    from = Mover.LoggedCycles();
    jack_transport_stop(Mover.Handle());
    auto stopped = ChangeWhere(stoppedNow);
    ASSERT_TRUE(stopped);
    ExpectWithinOnePeriod(*stopped, from, stoppedNow);
}

// With a timebase master in 7/8 at 150 eighths a minute, the song follows its bars and tempo:
// bar 9 starts 56 eighths (112 sixteenths, 7 song bars of 16 steps) in, at 75 quarters a minute.
TEST_F(JackTransportTest, FollowerTakesBarBeatAndTempoFromTheTimebaseMaster) {
    ASSERT_TRUE(Mover.Master({.BeatsPerBar = 7, .BeatType = 8, .BeatsPerMinute = 150}));
    ASSERT_EQ(Ours.Open("pulsaro-follower", TJackSyncMode::Follow), "");
    const auto atBar9 = [](const auto& s) { return s.HasBBT && s.Bar == 9; };
    const size_t from = Mover.LoggedCycles();
    jack_transport_locate(Mover.Handle(), Mover.FrameOfBar(9));
    auto seen = ChangeWhere(atBar9);
    ASSERT_TRUE(seen);
    ExpectWithinOnePeriod(*seen, from, atBar9);
    const TSongPoint at = SongPointFromTransport(*seen, kSteps, kStepLen);
    EXPECT_EQ(at.Bar, 7);
    EXPECT_EQ(at.Step, 0);
    EXPECT_EQ(at.Tempo, 75);
    // The period between the new frame and the master's bar and beat for it queued nothing.
    EXPECT_FALSE(SawNoBBT);
}

// Leading, our client moves the transport and publishes the song's bars: 12 steps a bar are
// three quarter-note beats; 5513 frames a step is 119.99 quarters a minute.
TEST_F(JackTransportTest, LeaderMovesTheTransportAndPublishesTheSongsBars) {
    ASSERT_EQ(Ours.Open("pulsaro-leader", TJackSyncMode::Lead), "");
    Ours.SetSong(5513, 12);
    Ours.Locate(3, 6);
    Ours.Start();
    jack_position_t pos{};
    ASSERT_TRUE(TJackTransportClient::WaitUntil([&] {
        return Mover.Query(pos) == JackTransportRolling && (pos.valid & JackPositionBBT);
    }));
    EXPECT_EQ(pos.beats_per_bar, 3.0f);
    EXPECT_EQ(pos.beat_type, 4.0f);
    EXPECT_DOUBLE_EQ(pos.beats_per_minute, 661500.0 / 5513);
    // Bar 4 (from 1), beat 2 (step 6 of 12) or a little rolled on.
    EXPECT_EQ(pos.bar, 4);
    EXPECT_GE(pos.beat, 2);
    EXPECT_GE(pos.frame, TransportFrameOf(3, 6, 12, 5513, pos.frame_rate));

    Ours.Stop();
    ASSERT_TRUE(TJackTransportClient::WaitUntil([&] { return Mover.Query(pos) == JackTransportStopped; }));
    Ours.Locate(0, 0);
    ASSERT_TRUE(TJackTransportClient::WaitUntil([&] {
        Mover.Query(pos);
        return pos.frame == 0 && (pos.valid & JackPositionBBT);
    }));
    EXPECT_EQ(pos.bar, 1);
    EXPECT_EQ(pos.beat, 1);
    EXPECT_EQ(pos.tick, 0);
}

// The program following and leading: a song of sixteen bars, the engine moved by the transport
// and moving it.
struct JackSyncTest : JackTransportTest {
    TUserInterface UI;
    TSong Song;
    TEngine Engine{Song};
    TMixer Mixer{Engine, UI};
    TAutomation Automation{Song};
    TMidi Midi{Engine, Mixer, Automation, UI};

    void SetUp() override {
        JackTransportTest::SetUp();
        Song.UI = &UI;
        Song.PlaylistMode = true;
        for (int bar = 0; bar < 16; ++bar)
            Song.Playlist[bar] = {1};
        Engine.SetTempo(140);
    }
    void TearDown() override {
        Midi.JackSync.SetMode(TJackSyncMode::Off);
        JackTransportTest::TearDown();
    }
    // Polls as the display timer does until `done`.
    template <class F>
    bool PollUntil(F done) {
        return TJackTransportClient::WaitUntil([&] {
            Midi.JackSync.Poll();
            return done();
        });
    }
    uint32_t FrameOf(int32_t bar, int32_t step) {
        return TransportFrameOf(bar, step, Song.NotesPerPattern, Song.SamplesPerStep(), Mover.Rate());
    }
};

TEST_F(JackSyncTest, SongStartsRelocatesAndStopsWithTheTransport) {
    ASSERT_EQ(Midi.JackSync.SetMode(TJackSyncMode::Follow, "pulsaro-follower"), "");
    jack_transport_locate(Mover.Handle(), FrameOf(6, 0));
    jack_transport_start(Mover.Handle());
    ASSERT_TRUE(PollUntil([&] { return Engine.Playing.load(); }));
    TSequencerState seq = Seq(Engine);
    EXPECT_EQ(seq.SongPosition, 6);
    EXPECT_LE(seq.CurrentStep + 1, 2) << "the next step, a poll or two after the start";

    jack_transport_locate(Mover.Handle(), FrameOf(11, 4));
    ASSERT_TRUE(PollUntil([&] { return Seq(Engine).SongPosition == 11; }));
    seq = Seq(Engine);
    EXPECT_GE(seq.CurrentStep + 1, 4);
    EXPECT_LE(seq.CurrentStep + 1, 6);
    EXPECT_TRUE(Engine.Playing);

    jack_transport_stop(Mover.Handle());
    ASSERT_TRUE(PollUntil([&] { return !Engine.Playing.load(); }));
}

// A timebase master in 4/4 at 100 bpm: its bar 4 is the song's bar 3, its tempo the song's.
TEST_F(JackSyncTest, SongTakesTheTimebaseMastersBarAndTempo) {
    ASSERT_TRUE(Mover.Master({.BeatsPerBar = 4, .BeatType = 4, .BeatsPerMinute = 100}));
    ASSERT_EQ(Midi.JackSync.SetMode(TJackSyncMode::Follow, "pulsaro-follower"), "");
    jack_transport_locate(Mover.Handle(), Mover.FrameOfBar(4));
    ASSERT_TRUE(PollUntil([&] { return Song.Tempo == 100 && Seq(Engine).SongPosition == 3; }));
    EXPECT_FALSE(Engine.Playing);
}

// Leading: play, a position set while playing, a new tempo and stop reach the transport, and
// the test's client reads the song's bar and tempo from it.
TEST_F(JackSyncTest, PlaybackLeadsTheTransport) {
    ASSERT_EQ(Midi.JackSync.SetMode(TJackSyncMode::Lead, "pulsaro-leader"), "");
    jack_position_t pos{};
    Engine.StartPlaybackAt(2);
    ASSERT_TRUE(TJackTransportClient::WaitUntil([&] {
        return Mover.Query(pos) == JackTransportRolling && (pos.valid & JackPositionBBT) && pos.bar == 3;
    }));
    EXPECT_NEAR(pos.beats_per_minute, 140.0, 0.1);

    Engine.SetSongPosition(9, 8);
    ASSERT_TRUE(TJackTransportClient::WaitUntil([&] {
        Mover.Query(pos);
        return (pos.valid & JackPositionBBT) && pos.bar == 10;
    }));
    EXPECT_GE(pos.beat, 3);

    Engine.SetTempo(90);
    // A new tempo keeps the transport's place in the song.
    EXPECT_TRUE(TJackTransportClient::WaitUntil([&] {
        Mover.Query(pos);
        return (pos.valid & JackPositionBBT) && pos.beats_per_minute < 91 && pos.bar == 10;
    })) << "bar " << pos.bar << " at " << pos.beats_per_minute << " bpm";
    EXPECT_NEAR(pos.beats_per_minute, 90.0, 0.1);

    Engine.StopPlayback();
    EXPECT_TRUE(TJackTransportClient::WaitUntil([&] { return Mover.Query(pos) == JackTransportStopped; }));
}

} // namespace
