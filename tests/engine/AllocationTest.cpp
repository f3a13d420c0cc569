// Proves that rendering allocates nothing: the global allocation functions of this test program
// count calls while a render is being watched.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "../support/AllocationCounter.h"
#include "EngineFixture.h"
#include "automation/Automation.h"
#include "engine/Mixer.h"
#include "midi/Midi.h"

using namespace pulsaro;
using namespace pulsaro::test;

// The song combines looped, guarded, echoed, stretched, mixed-with and random-with channels with
// shuffle and a repeating playlist, so many render paths run while allocations are counted.
TEST(Allocation, RenderBlockAllocatesNothing) {
    TSong song;
    for (int c = 0; c < 4; ++c) {
        TChannel& ch = song.Channel(c);
        ConstantSample(ch.Sample, 3000 + 1000 * c, static_cast<int16_t>(100 * (c + 1)), 50);
        if (c == 1) {
            ch.Sample.SetLoop(100, 900);
            ch.Sample.UseLoopPoints = true;
            ch.Sample.AddGuardFrame();
        }
        ch.DelayFeedback = 100;
        ch.DelayFlags = kDelayPingPong | kDelayShuffled;
        ch.Stretch = c == 3 ? 8 : 0;
        ch.FXTrack = c;
        for (int s = 0; s < 16; s += 1 + c)
            song.SetStepOn(ch, 1 + c % 2, s, true);
    }
    song.Channel(0).MixWith = 2;
    song.SetStep(song.Channel(0), 1, 0, RowMix, 64);
    song.Channel(2).RandomWith = {2, 3};
    song.MainShuffle = 40;
    song.Playlist[0] = {1};
    song.Playlist[1] = {2, 1};
    song.PlaylistMode = true;
    TEngine e(song);
    e.SetBlockSize(128);
    e.Voices.OutputOpen = true;
    e.SetPlaylistMode(true);
    e.StartPlayback();
    std::vector<float> mix(256);
    // Rendering runs under the mixer lock, which is taken before counting starts.
    TMixerGuard lock(MixerLock());
    Watching = true;
    // 4 × 16 × 4725 / 128 = 2362 blocks in integer division, long enough for the playlist to wrap.
    for (int block = 0; block < 4 * 16 * 4725 / 128; ++block) {
        // Renders up to 128 frames past the clock's block start, one block per call.
        e.RenderBlock(e.Clock.BlockStart + 128);
        e.TakeMix(mix.data(), 128);
        // Starting a note in the middle of the run is counted as well.
        if (block == 100) e.Voices.PlayChannelNote(song.Channel(1), 70, 100);
    }
    Watching = false;
    EXPECT_EQ(Allocations.load(), 0);
    EXPECT_FALSE(e.Jumps.Snapshot().empty()); // the wraps were queued within the reserved room
}

// The clock thread's pass (clocks, step notes, the sync light) allocates nothing either.

namespace {
// Counts what it is sent and keeps no data, so it adds no allocations of its own.
struct TCountingSink : TMidiSink {
    long Messages = 0;
    void Send(const uint8_t*, size_t) override { ++Messages; }
};
} // namespace

TEST(Allocation, MidiClockStepsAllocateNothing) {
    TSong song;
    TEngine engine(song);
    TMixer mixer(engine);
    TAutomation automation(song);
    TCountingSink sink;
    TMidi midi(engine, mixer, automation, NullUserInterface());
    midi.NoteOut = midi.SyncOut = &sink;
    for (int c = 0; c < 4; ++c) {
        TChannel& ch = song.Channel(c);
        ch.MidiNote = static_cast<int8_t>(36 + c);
        ch.MixWith = (c + 1) % 4;
        ch.RandomWith = {c, (c + 2) % 4};
        for (int s = 0; s < 16; ++s) {
            ch.Steps.SetStepOn(1, s, true);
            ch.Steps.SetStep(1, s, RowMix, 50);
        }
    }
    midi.SetOutputsEnabled(false, true);
    midi.Clock.SyncMode = SyncSlave;
    midi.MidiOutputEnabled = false; // the test runs the clock's passes itself
    // 0xFA is the MIDI Start byte. The transport is started before counting, so that setup is not
    // counted.
    midi.Clock.SlaveMessage(0xFA);
    midi.SlaveTransport(true);
    midi.MidiOutputEnabled = true;
    Watching = true;
    // Sends 240 Timing Clock bytes (0xF8), each followed by a pass that sends the clocks and notes
    // now due.
    for (int i = 0; i < 6 * 40; ++i) {
        midi.Clock.SlaveMessage(0xF8);
        midi.Clock.SendDueClocks();
    }
    Watching = false;
    EXPECT_EQ(Allocations.load(), 0);
    // More than 480 messages shows that the watched passes really sent output.
    EXPECT_GT(sink.Messages, 40 * 4 * 3);
}
