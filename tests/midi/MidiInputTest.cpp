// Remote-control input: notes, program changes and controllers through the controller map.
#include <gtest/gtest.h>

#include <algorithm>

#include "MidiFixture.h"
#include "../engine/EngineFixture.h"
#include "song/MixerLock.h"
#include "song/ParamAccess.h"

using namespace pulsaro;
using namespace pulsaro::test;

namespace {

struct MidiInputTest : ::testing::Test, TMidiFixture {
    void In(uint8_t status, uint8_t d1, uint8_t d2 = 0) {
        ASSERT_TRUE(Midi.Incoming.Push({status, d1, d2}));
        Midi.HandleMidiInput();
    }
    void Map(int32_t low, int32_t high, TParamId target) { Midi.RemoteMap.Entries.push_back({low, high, target}); }
};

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
    In(0xC0, 2);
    EXPECT_EQ(Midi.SelectedChannel(), 3);
    EXPECT_EQ(Midi.InputLight, 3);
    EXPECT_TRUE(Midi.CountDownInputLight());
    EXPECT_TRUE(Midi.CountDownInputLight());
    EXPECT_FALSE(Midi.CountDownInputLight()) << "out after three ticks of the display timer";
    Midi.HandleMidiInput();
    EXPECT_EQ(Midi.InputLight, 0) << "nothing waiting: stays out";
}

TEST_F(MidiInputTest, SelectedChannelFallsBackToTheFirstOneNotMinimized) {
    for (auto& c : Song.Channels)
        c->Selected = false;
    Song.Channel(0).Zipped = true;
    EXPECT_EQ(Midi.SelectedChannel(), 1);
    for (auto& c : Song.Channels)
        c->Zipped = true;
    EXPECT_EQ(Midi.SelectedChannel(), 0);
}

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
    In(0xB1, 7, 0); // another MIDI channel is another key
    EXPECT_EQ(Song.MainVolume, 80);
    EXPECT_TRUE(Song.Modified);
    EXPECT_NE(std::find(Song.Touched.begin(), Song.Touched.end(), kParamMainVolume), Song.Touched.end());
    EXPECT_FALSE(UI.Moves.empty()) << "the control follows";
}

TEST_F(MidiInputTest, ChannelParameterFollowsTheSelectedChannel) {
    Map(RemoteKey(2, 10), RemoteKey(2, 10), SubPan); // channel 0's pan: applied to the selected channel
    Song.Select(2);
    In(0xB2, 10, 0);
    EXPECT_EQ(Song.Channel(2).Pan, 0);
    EXPECT_EQ(Song.Channel(0).Pan, 64);
    Song.Select(3);
    In(0xB2, 10, 127);
    EXPECT_EQ(Song.Channel(3).Pan, 128);
    EXPECT_EQ(Song.Channel(2).Pan, 0);
}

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
    In(0xB0, 22, 0); // outside every range
    EXPECT_EQ(Song.MainVolume, 160);
}

TEST_F(MidiInputTest, PitchBendTravelsAsControllerTwoFiftyFive) {
    EXPECT_EQ(PitchBendFraction(8192), 32770);
    EXPECT_EQ(PitchBendFraction(16383), 65536);
    EXPECT_EQ(ControllerFraction(127), 65536);
    Map(RemoteKey(4, kPitchBendController), RemoteKey(4, kPitchBendController), SubPan);
    In(0xE4, 0x00, 0x40); // centre: 8192
    EXPECT_EQ(Song.Channel(0).Pan, 64); // 32770 x 128 / 65536, truncated
    In(0xE4, 0x7F, 0x7F);
    EXPECT_EQ(Song.Channel(0).Pan, 128);
}

TEST_F(MidiInputTest, HostileEntriesMoveNothing) {
    Map(0, INT32_MAX, INT32_MAX - 1); // the offset would overflow
    Map(RemoteKey(0, 7), RemoteKey(0, 7), -5);
    Map(RemoteKey(0, 7), RemoteKey(0, 0), kParamMainVolume); // High below Low
    const int32_t before = Song.MainVolume;
    In(0xB0, 7, 127);
    EXPECT_EQ(Song.MainVolume, before);
    EXPECT_FALSE(Song.Modified);
}

TEST_F(MidiInputTest, LinkDialogTakesControllersInsteadOfTheMap) {
    Map(RemoteKey(0, 7), RemoteKey(0, 7), kParamMainVolume);
    Midi.AutoAcceptController = false;
    TRemoteLinkEdit& edit = Midi.EditRemoteLink(kParamMainShuffle);
    In(0xE5, 0x00, 0x40);
    EXPECT_EQ(edit.Channel, 6);
    EXPECT_EQ(edit.Controller, 255);
    EXPECT_EQ(edit.Value, 0) << "pitch bend shows n - 8192";
    In(0xB0, 7, 99);
    EXPECT_EQ(edit.Controller, 7);
    EXPECT_EQ(edit.Value, 99);
    EXPECT_EQ(Song.MainVolume, 128) << "the map is not played while the dialog is open";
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
    In(0xB2, 3, 1);
    EXPECT_EQ(Midi.LinkEdit, nullptr);
    ASSERT_EQ(Midi.RemoteMap.Entries.size(), 3u);
    EXPECT_EQ(Midi.RemoteMap.Entries[2].Low, RemoteKey(2, 3));
}

struct MidiNoteInputTest : MidiInputTest {
    void SetUp() override {
        test::ConstantSample(Song.Channel(0).Sample, 2000, 1000, 1000);
        Engine.Voices.OutputOpen = true;
        Song.Select(0);
    }
    // A released voice ends its segment at the current engine frame.
    bool Released(int slot) {
        const TMixChan& v = Engine.Voices.Voice(slot);
        return v.SegmentEnd <= Engine.Clock.BlockStart - v.StartTime;
    }
};

TEST_F(MidiNoteInputTest, NoteOnPlaysAndNoteOffOrVelocityZeroReleases) {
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
    const int32_t sps = Song.SamplesPerStep();
    struct Case {
        int64_t songSamples;
        int step;
    } cases[] = {{0, 0}, {3 * sps + sps / 2 - 1, 3}, {4 * sps - sps / 2, 4}, {17 * sps, 1}, {-sps, 15}};
    // Wave output enabled but not running: the audible position is 0, so the song position is
    // minus the start sample.
    for (const Case& k : cases) {
        {
            std::lock_guard lock(Midi.Clock.ClockLock);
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

} // namespace
