// Remote-control input: notes, program changes and controllers through the controller map.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "MidiFixture.h"
#include "../engine/EngineFixture.h"
#include "song/MixerLock.h"
#include "song/ParamAccess.h"

using namespace pulsaro;
using namespace pulsaro::test;

namespace {

// Each test gets a fresh fixture. In pushes one three-byte message into the incoming queue and
// then handles it as the GUI thread would. Map appends a controller-map entry that covers keys Low
// through High.
struct MidiInputTest : ::testing::Test, TMidiFixture {
    void In(uint8_t status, uint8_t d1, uint8_t d2 = 0) {
        // ASSERT_TRUE in a void helper returns only from the helper on a full queue, so the
        // message is never handled and the calling test's later checks fail instead.
        ASSERT_TRUE(Midi.Incoming.Push({status, d1, d2}));
        Midi.HandleMidiInput();
    }
    // Entries are appended in order, and a key covered by several entries drives every one of
    // them.
    void Map(int32_t low, int32_t high, TParamId target) { Midi.RemoteMap.Entries.push_back({low, high, target}); }
};

// The song has four channels, so program 5 selects 5 mod 4 = 1 and program 127 selects 127 mod 4 =
// 3, whatever MIDI channel the status byte names.
TEST_F(MidiInputTest, ProgramChangeSelectsChannelModuloTheCount) {
    ASSERT_EQ(Song.ChannelCount(), 4);
    In(0xC0, 5);
    EXPECT_EQ(Midi.SelectedChannel(), 1);
    EXPECT_TRUE(Song.Channel(1).Selected);
    EXPECT_FALSE(Song.Channel(0).Selected);
    In(0xC3, 127); // any MIDI channel
    EXPECT_EQ(Midi.SelectedChannel(), 3);
    // A minimized channel is not selected.
    Song.Channel(2).Zipped = true;
    // Program 2 points at channel 2, which is minimized, so the selection stays on channel 3.
    In(0xC0, 2);
    EXPECT_EQ(Midi.SelectedChannel(), 3);
    // Each handled message sets the lamp to 3. Each countdown lowers it by one and returns false
    // once it reaches 0: 3 to 2 true, 2 to 1 true, 1 to 0 false.
    EXPECT_EQ(Midi.InputLight, 3);
    EXPECT_TRUE(Midi.CountDownInputLight());
    EXPECT_TRUE(Midi.CountDownInputLight());
    EXPECT_FALSE(Midi.CountDownInputLight()) << "out after three ticks of the display timer";
    // Handling an empty queue does not relight the lamp.
    Midi.HandleMidiInput();
    EXPECT_EQ(Midi.InputLight, 0) << "nothing waiting: stays out";
}

// With no channel selected, the first channel not minimized counts as selected. When every channel
// is minimized, channel 0 is returned anyway.
TEST_F(MidiInputTest, SelectedChannelFallsBackToTheFirstOneNotMinimized) {
    for (auto& c : Song.Channels)
        c->Selected = false;
    Song.Channel(0).Zipped = true;
    EXPECT_EQ(Midi.SelectedChannel(), 1);
    for (auto& c : Song.Channels)
        c->Zipped = true;
    EXPECT_EQ(Midi.SelectedChannel(), 0);
}

// Controller values 0 to 127 scale onto the target's range: 127 reaches the full 160, 64 gives 80,
// and 1 still moves it to 1.
TEST_F(MidiInputTest, ControlChangeMovesTheMappedValueAsAFraction) {
    Map(RemoteKey(0, 7), RemoteKey(0, 7), kParamMainVolume); // MainVolume 0..160
    struct Case {
        uint8_t value;
        int32_t expected;
    } cases[] = {{0, 0}, {127, 160}, {1, 1}, {64, 80}};
    for (const Case& k : cases) {
        In(0xB0, 7, k.value);
        EXPECT_EQ(Song.MainVolume, k.expected) << int(k.value);
    }
    // RemoteKey combines the MIDI channel with the controller number, so controller 7 on MIDI
    // channel 1 misses the entry keyed on channel 0 and the volume stays at 80.
    In(0xB1, 7, 0); // another MIDI channel is another key
    EXPECT_EQ(Song.MainVolume, 80);
    // A remote move marks the song modified, records the parameter as touched and moves its
    // control on screen.
    EXPECT_TRUE(Song.Modified);
    EXPECT_NE(std::find(Song.Touched.begin(), Song.Touched.end(), kParamMainVolume), Song.Touched.end());
    EXPECT_FALSE(UI.Moves.empty()) << "the control follows";
}

TEST_F(MidiInputTest, ChannelParameterFollowsTheSelectedChannel) {
    // The move lands on whichever channel is selected at the time. Channel 0, named by the
    // mapping, keeps its default pan of 64.
    Map(RemoteKey(2, 10), RemoteKey(2, 10), SubPan); // channel 0's pan: applied to the selected channel
    Song.Select(2);
    In(0xB2, 10, 0);
    EXPECT_EQ(Song.Channel(2).Pan, 0);
    EXPECT_EQ(Song.Channel(0).Pan, 64);
    Song.Select(3);
    In(0xB2, 10, 127);
    // Pan runs 0 to 128, so controller value 127 gives 128.
    EXPECT_EQ(Song.Channel(3).Pan, 128);
    EXPECT_EQ(Song.Channel(2).Pan, 0);
}

// The two entries on controller 1 both move. The block entry adds the key's distance from Low to
// its target, so controller 21 (Low + 1) drives kParamMainVolume + 1, which lands on the shuffle.
TEST_F(MidiInputTest, EveryEntryOnTheKeyMovesItsTarget) {
    Map(RemoteKey(0, 1), RemoteKey(0, 1), kParamMainVolume);
    Map(RemoteKey(0, 1), RemoteKey(0, 1), kParamMainShuffle);
    // A block: controller 20 + k drives parameter MainVolume + k.
    Map(RemoteKey(0, 20), RemoteKey(0, 21), kParamMainVolume);
    In(0xB0, 1, 127);
    EXPECT_EQ(Song.MainVolume, 160);
    EXPECT_EQ(Song.MainShuffle, 128);
    In(0xB0, 21, 0);
    EXPECT_EQ(Song.MainShuffle, 0);
    EXPECT_EQ(Song.MainVolume, 160);
    // Controller 22 lies past the block's High, and no other entry covers it.
    In(0xB0, 22, 0); // outside every range
    EXPECT_EQ(Song.MainVolume, 160);
}

// The 14-bit bend value becomes a fraction of 65536, as controller values do, and is looked up
// under the controller number kPitchBendController on its MIDI channel.
TEST_F(MidiInputTest, PitchBendTravelsAsControllerTwoFiftyFive) {
    EXPECT_EQ(PitchBendFraction(8192), 32770);
    EXPECT_EQ(PitchBendFraction(16383), 65536);
    EXPECT_EQ(ControllerFraction(127), 65536);
    Map(RemoteKey(4, kPitchBendController), RemoteKey(4, kPitchBendController), SubPan);
    // The first data byte holds the low 7 bits and the second the high 7 bits: 0x40 << 7 = 8192.
    In(0xE4, 0x00, 0x40); // centre: 8192
    EXPECT_EQ(Song.Channel(0).Pan, 64); // 32770 x 128 / 65536, truncated
    // 0x7F, 0x7F is 16383, the fraction 65536, and so the full pan of 128.
    In(0xE4, 0x7F, 0x7F);
    EXPECT_EQ(Song.Channel(0).Pan, 128);
}

// One entry's target plus offset would overflow int32, one has a negative target and one has High
// below Low. Each is skipped without touching the song.
TEST_F(MidiInputTest, HostileEntriesMoveNothing) {
    Map(0, INT32_MAX, INT32_MAX - 1); // the offset would overflow
    Map(RemoteKey(0, 7), RemoteKey(0, 7), -5);
    Map(RemoteKey(0, 7), RemoteKey(0, 0), kParamMainVolume); // High below Low
    const int32_t before = Song.MainVolume;
    In(0xB0, 7, 127);
    EXPECT_EQ(Song.MainVolume, before);
    EXPECT_FALSE(Song.Modified);
}

// With the link dialog open and auto-accept off, incoming messages only fill in the edit's
// channel, controller and value.
TEST_F(MidiInputTest, LinkDialogTakesControllersInsteadOfTheMap) {
    Map(RemoteKey(0, 7), RemoteKey(0, 7), kParamMainVolume);
    Midi.AutoAcceptController = false;
    TRemoteLinkEdit& edit = Midi.EditRemoteLink(kParamMainShuffle);
    // The edit shows the MIDI channel counting from one, so 0xE5 reads 6, and controller 255
    // stands for pitch bend.
    In(0xE5, 0x00, 0x40);
    EXPECT_EQ(edit.Channel, 6);
    EXPECT_EQ(edit.Controller, 255);
    EXPECT_EQ(edit.Value, 0) << "pitch bend shows n - 8192";
    In(0xB0, 7, 99);
    EXPECT_EQ(edit.Controller, 7);
    EXPECT_EQ(edit.Value, 99);
    // MainVolume keeps its starting value of 128 because the mapped entry is not applied.
    EXPECT_EQ(Song.MainVolume, 128) << "the map is not played while the dialog is open";
    // Ok appends an entry for the edited target after the one mapped earlier.
    Midi.CloseRemoteLink(true);
    ASSERT_EQ(Midi.RemoteMap.Entries.size(), 2u);
    EXPECT_EQ(Midi.RemoteMap.Entries[1].Target, kParamMainShuffle);
    // The plug-in variant warns once per run.
    Midi.EditRemoteLink(0x20000000, 127);
    Midi.CloseRemoteLink(false);
    Midi.EditRemoteLink(0x20000000, 127);
    Midi.CloseRemoteLink(false);
    ASSERT_EQ(UI.Messages.size(), 1u);
    EXPECT_EQ(UI.Messages[0].rfind("Warning|Not every VST plugin", 0), 0u);
    EXPECT_EQ(Midi.RemoteMap.Entries.size(), 2u) << "Cancel changes nothing";
    // With "Auto accept controller" the first controller closes the dialog as Ok.
    Midi.AutoAcceptController = true;
    Midi.EditRemoteLink(kParamMainPitch);
    // With auto-accept on, this first controller closes the dialog and stores a one-key entry
    // built from MIDI channel 2 and controller 3.
    In(0xB2, 3, 1);
    EXPECT_EQ(Midi.LinkEdit, nullptr);
    ASSERT_EQ(Midi.RemoteMap.Entries.size(), 3u);
    EXPECT_EQ(Midi.RemoteMap.Entries[2].Low, RemoteKey(2, 3));
}

struct MidiNoteInputTest : MidiInputTest {
    // Channel 0 gets a sample and is selected, and the voice output counts as open, so incoming
    // notes can sound on it.
    void SetUp() override {
        test::ConstantSample(Song.Channel(0).Sample, 2000, 1000, 1000);
        Engine.Voices.OutputOpen = true;
        Song.Select(0);
    }
    // A released voice ends its segment at the current engine frame.
    bool Released(int slot) {
        const TMixChan& v = Engine.Voices.Voice(slot);
        // SegmentEnd counts from the voice's StartTime, which is why it is compared with
        // BlockStart minus StartTime.
        return v.SegmentEnd <= Engine.Clock.BlockStart - v.StartTime;
    }
};

TEST_F(MidiNoteInputTest, NoteOnPlaysAndNoteOffOrVelocityZeroReleases) {
    // The first round releases with note off 0x80 and the second with note on 0x90 at velocity 0.
    // Voices are killed between rounds so each round starts with slot 0.
    for (uint8_t off : {uint8_t{0x80}, uint8_t{0x90}}) {
        In(0x90, 60, 100);
        ASSERT_EQ(Engine.Voices.VoiceCount(), 1);
        EXPECT_FALSE(Released(0));
        In(off, 61, 0); // another note releases nothing
        EXPECT_FALSE(Released(0));
        In(off, 60, 0);
        EXPECT_TRUE(Released(0)) << int(off);
        Engine.Voices.KillAllVoices();
    }
}

TEST_F(MidiNoteInputTest, RecordingWritesTheNearestStep) {
    Automation.UpdateRecordState(true, true, false); // armed in pattern mode
    // The pattern has 16 steps, and a note goes to the nearest one. Half a step before step 4
    // minus one sample rounds down to 3, exactly half a step rounds up to 4, 17 steps wraps to 1,
    // and minus one step wraps to 15.
    const int32_t sps = Song.SamplesPerStep();
    struct Case {
        int64_t songSamples;
        int step;
    } cases[] = {{0, 0}, {3 * sps + sps / 2 - 1, 3}, {4 * sps - sps / 2, 4}, {17 * sps, 1}, {-sps, 15}};
    // Wave output enabled but not running: the audible position is 0, so the song position is
    // minus the start sample.
    for (const Case& k : cases) {
        {
            // SongStartSample is guarded by ClockLock.
            std::lock_guard lock(Midi.Clock.ClockLock);
            // With the audible position at 0, a start of minus the wanted position makes
            // SongSamples return exactly that position.
            Midi.Clock.SongStartSample = static_cast<int32_t>(-k.songSamples);
        }
        ASSERT_EQ(Midi.Clock.SongSamples(), k.songSamples);
        In(0x92, 48, 90);
        const TChannel& c = Song.Channel(0);
        EXPECT_TRUE(c.Steps.IsStepOn(1, k.step)) << k.songSamples;
        EXPECT_EQ(c.Steps.GetStep(1, k.step, RowVol), 90);
        EXPECT_EQ(c.Steps.GetStep(1, k.step, RowKey), 48);
    }
    EXPECT_GE(Engine.Voices.VoiceCount(), 1) << "not playing: every note sounds at once";
}

// Notes as the driver thread hands them over: they reach the engine at its next live block, not
// through the GUI thread, unless recording into steps or a controller link needs them there.
struct MidiLiveNoteTest : MidiNoteInputTest {
    // This stands in for the driver thread: RemoteInput gets the frame the message arrived at and
    // whether the port timestamps it.
    void Driver(uint8_t status, uint8_t note, uint8_t velocity, uint32_t frame, bool timed = true) {
        const uint8_t bytes[3] = {status, note, velocity};
        Midi.RemoteInput(bytes, 3, frame, timed);
    }
    void Render() {
        // The mixer lock is held as it is for a real render, and BlockStart advances by one block.
        TMixerGuard lock(MixerLock());
        Engine.RenderBlock(Engine.Clock.BlockStart + Engine.BlockSize());
    }
    int32_t InputTime(uint32_t frame) {
        TMixerGuard lock(MixerLock());
        return Mixer.InputTime(frame);
    }
    bool ReleasedOrGone() {
        // A note counts as ended if its voice is gone, is marked releasing, or has passed its
        // segment end.
        return Engine.Voices.VoiceCount() == 0 || Engine.Voices.Voice(0).Releasing == 1 || Released(0);
    }
};

TEST_F(MidiLiveNoteTest, LiveRendersPlayTheNotesAtTheInputTimeOfTheirFrame) {
    Render();
    // The note waits in LiveNotes, so handling input on the GUI thread only lights the lamp.
    Driver(0x93, 60, 100, 5000);
    Midi.HandleMidiInput();
    EXPECT_EQ(Engine.Voices.VoiceCount(), 0) << "the GUI thread does not play it";
    EXPECT_EQ(Midi.InputLight, 3) << "but lights the lamp";
    // Rendering marks an offline render, which must leave queued live notes for the next live
    // block.
    Engine.Rendering = true;
    Render();
    EXPECT_EQ(Engine.Voices.VoiceCount(), 0) << "an offline render leaves the queue alone";
    Engine.Rendering = false;
    const int32_t expected = InputTime(5000);
    Render();
    ASSERT_EQ(Engine.Voices.VoiceCount(), 1);
    EXPECT_EQ(Engine.Voices.Voice(0).StartTime, expected);
    // The voice carries its key as CutTag minus 256: note 60 gives -196.
    EXPECT_EQ(Engine.Voices.Voice(0).CutTag, 60 - 256);
    // Note off (or a note on of velocity 0): released at the next live block, not by the GUI thread.
    for (uint8_t off : {uint8_t{0x83}, uint8_t{0x93}}) {
        Driver(off, 60, 0, 6000);
        Midi.HandleMidiInput();
        EXPECT_FALSE(Released(0));
        Render();
        EXPECT_TRUE(ReleasedOrGone()) << int(off);
        Engine.Voices.KillAllVoices();
        // A fresh note on at frame 7000 gives the next round a sounding voice to release.
        Driver(0x90, 60, 100, 7000);
        Render();
        ASSERT_EQ(Engine.Voices.VoiceCount(), 1);
    }
    // An untimed port's note starts at the block's start.
    Engine.Voices.KillAllVoices();
    const int32_t block = Engine.Clock.BlockStart;
    // An untimed message ignores its frame.
    Driver(0x90, 62, 100, 0, false);
    Render();
    ASSERT_EQ(Engine.Voices.VoiceCount(), 1);
    EXPECT_EQ(Engine.Voices.Voice(0).StartTime, block);
}

// Recording armed, the link dialog open, and live output closed each send notes down the GUI path
// instead of LiveNotes. With output closed, the GUI thread plays nothing.
TEST_F(MidiLiveNoteTest, RecordingAndLinkEditingKeepNotesOnTheGuiPath) {
    struct Case {
        const char* name;
        std::function<void()> enter, leave;
        int voices; // what the GUI thread plays
    } cases[] = {
        {"armed", [&] { Automation.UpdateRecordState(true, true, false); },
         [&] { Automation.UpdateRecordState(false, false, false); }, 1},
        {"link edit", [&] { Midi.EditRemoteLink(kParamMainVolume); }, [&] { Midi.CloseRemoteLink(false); }, 1},
        {"no live output", [&] { Engine.Voices.OutputOpen = false; }, [&] { Engine.Voices.OutputOpen = true; }, 0},
    };
    for (const Case& k : cases) {
        k.enter();
        Driver(0x90, 64, 90, 1000);
        // RemoteInput has already chosen the GUI path, so nothing was queued for the engine.
        EXPECT_TRUE(Midi.LiveNotes.Empty()) << k.name;
        Midi.HandleMidiInput();
        k.leave(); // the note off follows its note on's path all the same
        Render();
        // The render after leaving must not add a second voice for the same note.
        EXPECT_EQ(Engine.Voices.VoiceCount(), k.voices) << k.name << ": one voice, not two";
        Driver(0x80, 64, 0, 2000);
        EXPECT_TRUE(Midi.LiveNotes.Empty()) << k.name;
        Midi.HandleMidiInput();
        EXPECT_TRUE(ReleasedOrGone()) << k.name;
        Engine.Voices.KillAllVoices();
    }
    // The armed case's note was written into step 0 of the current pattern.
    EXPECT_TRUE(Song.Channel(0).Steps.IsStepOn(Song.CurrentPattern, 0)) << "the armed note went into a step";
}

TEST_F(MidiLiveNoteTest, AFullQueueDropsNotes) {
    // Keys cycle through i % 128 so every message is a valid note on.
    for (size_t i = 0; i < TLiveNoteQueue::kCapacity + 10; ++i)
        Driver(0x90, static_cast<uint8_t>(i % 128), 100, static_cast<uint32_t>(i));
    // The queue holds at most kCapacity notes, and the ten extra are dropped.
    EXPECT_EQ(Midi.LiveNotes.Size(), TLiveNoteQueue::kCapacity);
    Midi.HandleMidiInput();
    EXPECT_EQ(Engine.Voices.VoiceCount(), 0) << "a dropped note is not played by the GUI thread instead";
    // One live block drains the whole queue.
    Render();
    EXPECT_TRUE(Midi.LiveNotes.Empty());
    EXPECT_GT(Engine.Voices.VoiceCount(), 0);
}

} // namespace
