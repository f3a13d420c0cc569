// Channel setup, controllers, step notes and panic as the bytes they put on the MIDI output.
#include <gtest/gtest.h>

#include <set>

#include "../support/TempDir.h"
#include "MidiFixture.h"
#include "song/ProjectFile.h"
#include "song/MixerLock.h"

using namespace pulsaro;
using namespace pulsaro::test;

namespace {

struct MidiOutputTest : ::testing::Test, TMidiFixture {
    // The recorder is cleared, a pattern list is built from the given pattern numbers (pattern 1
    // by default), and one step is sent under the mixer lock. Only the bytes that step produced
    // are returned.
    std::vector<TBytes> StepNotes(int step, std::initializer_list<uint16_t> patterns = {1}) {
        Notes.Sent.clear();
        TPatternList list;
        for (uint16_t p : patterns)
            list.Items[static_cast<size_t>(list.Count++)] = p;
        TMixerGuard lock(MixerLock());
        Midi.SendStepNotes(list, step);
        return Notes.Sent;
    }
};

// A bank or patch of -1 sends nothing, and neither does pan 64. Channel 0 goes out on MIDI channel
// index 9, so every status ends in 9. Method 0 sends the bank as controller 0, and method 1 sends
// controller 0 as 0 with the bank on controller 32.
TEST_F(MidiOutputTest, ChannelSetupSendsBankProgramAndPan) {
    struct Case {
        int bank, patch, pan, method;
        std::vector<TBytes> expected;
    } cases[] = {
        {-1, -1, 64, 0, {}},
        {-1, -1, 128, 0, {{0xB9, 10, 127}}}, // pan 128 is sent as 127
        {-1, -1, 0, 0, {{0xB9, 10, 0}}},
        {5, -1, 64, 0, {{0xB9, 0, 5}}},
        {5, -1, 64, 1, {{0xB9, 0, 0}, {0xB9, 32, 5}}},
        {127, 10, 30, 0, {{0xB9, 0, 127}, {0xC9, 10}, {0xB9, 10, 30}}}, // program change: two bytes
    };
    TChannel& c = Song.Channel(0);
    for (const Case& k : cases) {
        Notes.Sent.clear();
        c.MidiBank = static_cast<int8_t>(k.bank);
        c.MidiPatch = static_cast<int8_t>(k.patch);
        c.Pan = k.pan;
        Midi.BankSelectMethod = k.method;
        Midi.SendChannelSetup(c);
        EXPECT_EQ(Notes.Sent, k.expected) << "bank " << k.bank << " patch " << k.patch << " pan " << k.pan;
    }
}

TEST_F(MidiOutputTest, SongSetupSendsEveryChannelsSetupThenItsControllers) {
    Song.Channel(0).Pan = 0;
    Song.Channel(2).MidiChannel = 2;
    Song.Channel(2).MidiPatch = 3;
    Song.Channel(1).MidiControllers[1] = 5;
    Midi.SendSongSetup();
    // Every channel's setup comes first: channel 0's pan, then channel 2's patch on MIDI channel
    // 2. Channel 1's controller 1 follows on index 9, its default.
    EXPECT_EQ(Notes.Sent, (std::vector<TBytes>{{0xB9, 10, 0}, {0xC2, 3}, {0xB9, 1, 5}}));
}

// A song that becomes the current one sends its setup while MIDI output is on, from what the
// project file holds.
TEST_F(MidiOutputTest, ALoadedSongSendsItsSetupWhileMidiOutputIsOn) {
    TTempDir dir;
    {
        // The song is saved in its own scope, and only the file is loaded back into the fixture's
        // song.
        TSong saved;
        saved.Channel(0).MidiBank = 3;
        saved.Channel(0).MidiPatch = 10;
        saved.Channel(1).MidiChannel = 1;
        saved.Channel(1).Pan = 100;
        saved.Channel(1).MidiControllers[7] = 90;
        saved.Channel(2).MidiChannel = 2;
        saved.Channel(2).MidiControllers[91] = 0;
        ASSERT_EQ(SaveProject(saved, dir / "setup.qxp"), ProjectSaved);
    }
    // Channel 0's bank and patch on index 9, channel 1's pan and controller 7 on MIDI channel 1,
    // and channel 2's controller 91, which is sent even at value 0.
    const std::vector<TBytes> setup = {{0xB9, 0, 3}, {0xC9, 10}, {0xB1, 10, 100}, {0xB1, 7, 90}, {0xB2, 91, 0}};
    for (const bool on : {false, true}) {
        Notes.Sent.clear();
        Midi.MidiOutputEnabled = on;
        ASSERT_EQ(LoadProject(Song, dir / "setup.qxp"), ProjectLoaded);
        // SongLoaded sends the setup only while MidiOutputEnabled is set, so the first round, with
        // it off, sends nothing.
        Midi.SongLoaded();
        EXPECT_EQ(Notes.Sent, on ? setup : std::vector<TBytes>{}) << (on ? "MIDI output on" : "MIDI output off");
    }
}

// When playback ends for good, every channel's sounding note gets its note off, once.
TEST_F(MidiOutputTest, ReleaseNotesEndsEverySoundingNoteOnce) {
    Song.Channel(0).MidiNote = 36;
    Song.Channel(2).MidiNote = 40;
    Song.Channel(2).MidiChannel = 2;
    // Step key 62 on MidiNote 36 sounds 36 + 62 - 60 = 38, and channel 2's default key 60 sounds
    // its own 40. The offs go out at velocity 64, and the second call has nothing left to release.
    Step(0, 1, 0, 100, 62);
    Step(2, 1, 0);
    StepNotes(0);
    Notes.Sent.clear();
    Midi.ReleaseNotes();
    EXPECT_EQ(Notes.Sent, (std::vector<TBytes>{{0x89, 38, 64}, {0x82, 40, 64}}));
    Notes.Sent.clear();
    Midi.ReleaseNotes();
    EXPECT_TRUE(Notes.Sent.empty());
}

TEST_F(MidiOutputTest, ControllersSendEveryStartValueOnTheChannel) {
    TChannel& c = Song.Channel(1);
    c.MidiChannel = 3;
    c.MidiControllers[7] = 100;
    c.MidiControllers[91] = 0;
    Midi.SendChannelControllers(c);
    EXPECT_EQ(Notes.Sent, (std::vector<TBytes>{{0xB3, 7, 100}, {0xB3, 91, 0}}));
}

TEST_F(MidiOutputTest, StepNoteVelocityNoteAndPan) {
    TChannel& c = Song.Channel(0);
    c.MidiNote = 36;
    struct Case {
        int vol, volume, mainVolume, key, stepPan, pan, mainPitch;
        bool pitchable;
        TBytes cc, on;
    } cases[] = {
        {100, 100, 128, 60, 64, 64, 0, true, {0xB9, 10, 64}, {0x99, 36, 78}},   // velocity 78
        {127, 128, 160, 60, 64, 64, 0, true, {0xB9, 10, 64}, {0x99, 36, 127}},  // capped at 127
        {100, 100, 128, 67, 128, 128, 0, true, {0xB9, 10, 127}, {0x99, 43, 78}}, // pan clamped
        {100, 100, 128, 60, 0, 10, 0, true, {0xB9, 10, 0}, {0x99, 36, 78}},
        {100, 100, 128, 60, 64, 64, 250, true, {0xB9, 10, 64}, {0x99, 38, 78}},  // + MainPitch / 100
        {100, 100, 128, 60, 64, 64, -250, true, {0xB9, 10, 64}, {0x99, 34, 78}},
        {100, 100, 128, 60, 64, 64, 250, false, {0xB9, 10, 64}, {0x99, 36, 78}},
    };
    // LastMidiNote 255 marks no note sounding, so no note off is sent ahead of the case's note.
    for (const Case& k : cases) {
        c.LastMidiNote = 255;
        c.Volume = k.volume;
        c.Pan = k.pan;
        c.Pitchable = k.pitchable;
        Song.MainVolume = k.mainVolume;
        Song.MainPitch = k.mainPitch;
        Step(0, 1, 2, static_cast<uint8_t>(k.vol), static_cast<uint8_t>(k.key), static_cast<uint8_t>(k.stepPan));
        EXPECT_EQ(StepNotes(2), (std::vector<TBytes>{k.cc, k.on})) << "vol " << k.vol << " key " << k.key;
        EXPECT_EQ(c.LastMidiNote, k.on[1]);
        // Every step note sent sets StepMeters[3] to 256.
        EXPECT_EQ(c.StepMeters[3], 256);
    }
}

TEST_F(MidiOutputTest, NextNoteReleasesThePreviousOneWithItsVelocity) {
    TChannel& c = Song.Channel(0);
    c.MidiNote = 36;
    Step(0, 1, 0, 100, 60);
    Step(0, 1, 1, 50, 62);
    StepNotes(0);
    // The second step first ends note 36 with its own velocity 39 (vol 50), then sends its pan and
    // note 36 + 62 - 60 = 38.
    EXPECT_EQ(StepNotes(1), (std::vector<TBytes>{{0x89, 36, 39}, {0xB9, 10, 64}, {0x99, 38, 39}}));
}

TEST_F(MidiOutputTest, MixShareSplitsTheVelocityBetweenTheChannels) {
    TChannel& a = Song.Channel(0);
    TChannel& b = Song.Channel(1);
    a.MidiNote = 36;
    b.MidiNote = 40;
    b.MidiChannel = 2;
    a.MixWith = 1;
    // Mix 127 gives everything to the mix channel and nothing to the channel itself.
    Step(0, 1, 0, 100, 60, 64, 127);
    EXPECT_EQ(StepNotes(0), (std::vector<TBytes>{{0xB2, 10, 64}, {0x92, 40, 78}}));
    // Mix 64: d = 64 x 100 / 127 = 50 to the mix channel, the other 50 to the channel.
    b.LastMidiNote = 255;
    Step(0, 1, 0, 100, 60, 64, 64);
    EXPECT_EQ(StepNotes(0), (std::vector<TBytes>{{0xB2, 10, 64}, {0x92, 40, 39}, {0xB9, 10, 64}, {0x99, 36, 39}}));
    // A mix channel without a MIDI note takes its share silently.
    b.MidiNote = -1;
    // This clears channel 0's note from the mix-64 step so no note off for it is expected.
    a.LastMidiNote = 255;
    Step(0, 1, 0, 100, 60, 64, 127);
    EXPECT_TRUE(StepNotes(0).empty());
}

TEST_F(MidiOutputTest, ChannelsThatSendNothing) {
    TChannel& c = Song.Channel(0);
    Step(0, 1, 0);
    EXPECT_TRUE(StepNotes(0).empty()) << "MidiNote -1";
    c.MidiNote = 36;
    c.On = false;
    EXPECT_TRUE(StepNotes(0).empty()) << "channel off";
    c.On = true;
    EXPECT_TRUE(StepNotes(1).empty()) << "step off";
    // Steps -1 and 16 lie outside the 16-step pattern.
    EXPECT_TRUE(StepNotes(-1).empty());
    EXPECT_TRUE(StepNotes(16).empty()) << "beyond the pattern";
    // A note number beyond 127 is not sent, and nothing is left to release.
    c.MidiNote = 127;
    // 127 + 127 - 60 = 194 is past 127, so nothing is sent and LastMidiNote stays 255.
    Step(0, 1, 0, 100, 127);
    EXPECT_TRUE(StepNotes(0).empty());
    EXPECT_EQ(c.LastMidiNote, 255);
}

TEST_F(MidiOutputTest, PatternsPlayLastFirstAndChannelsInOrder) {
    Song.Channel(0).MidiNote = 36;
    Song.Channel(1).MidiNote = 38;
    Step(0, 1, 0);
    Step(1, 1, 0);
    Step(0, 2, 0, 100, 61);
    std::vector<int> order;
    for (const TBytes& m : StepNotes(0, {1, 2}))
        if ((m[0] & 0xF0) == 0x90) order.push_back(m[1]);
    // Pattern 2 plays first (channel 0, key 61, note 37), then pattern 1's channels 0 and 1 in
    // order.
    EXPECT_EQ(order, (std::vector<int>{37, 36, 38}));
}

TEST_F(MidiOutputTest, RandomWithDealsTheNoteToTheListedChannels) {
    TChannel& a = Song.Channel(0);
    a.MidiNote = 36;
    Song.Channel(1).MidiNote = 50;
    Song.Channel(1).MidiChannel = 1;
    a.RandomWith = {0, 1};
    Step(0, 1, 0);
    std::set<int> seen;
    // After 64 sends, each listed channel is expected to have received the note at least once,
    // each on its own MIDI channel and note. The status goes in the high byte and the note in the
    // low.
    for (int i = 0; i < 64; ++i)
        for (const TBytes& m : StepNotes(0))
            if ((m[0] & 0xF0) == 0x90) seen.insert(m[0] << 8 | m[1]);
    EXPECT_EQ(seen, (std::set<int>{0x99 << 8 | 36, 0x91 << 8 | 50}));
}

TEST_F(MidiOutputTest, PanicSendsAllSoundOffOnEveryChannel) {
    Midi.Panic();
    // Controller 120 is All Sound Off in the MIDI standard, sent once on each status 0xB0 to 0xBF.
    ASSERT_EQ(Notes.Sent.size(), 16u);
    for (int c = 0; c < 16; ++c)
        EXPECT_EQ(Notes.Sent[static_cast<size_t>(c)], (TBytes{static_cast<uint8_t>(0xB0 + c), 120, 0}));
}

TEST(MidiMessageLength, FollowsTheStatusByte) {
    struct Case {
        uint8_t status;
        int length;
    } cases[] = {{0x80, 3}, {0x9F, 3}, {0xB0, 3}, {0xC5, 2}, {0xD0, 2}, {0xE0, 3}, {0xF2, 3},
                 {0xF8, 1}, {0xFA, 1}, {0xFC, 1}, {0x7F, 0}, {0xF0, 0}, {0xF7, 0}};
    // Note, controller, pitch bend and song position messages take 3 bytes, program change and
    // channel pressure 2, and real-time bytes 1. A data byte and the system exclusive start and
    // end give 0.
    for (const Case& k : cases)
        EXPECT_EQ(MidiMessageLength(k.status), k.length) << int(k.status);
    TRecordingSink sink;
    // 0xC0 goes out as 0x40 and 0xFF as 0x7F.
    sink.SendShort(0x90, 0xC0, 0xFF); // data bytes keep their low 7 bits
    sink.SendShort(0x12, 1, 2);       // not a status: nothing
    EXPECT_EQ(sink.Sent, (std::vector<TBytes>{{0x90, 0x40, 0x7F}}));
}

} // namespace
