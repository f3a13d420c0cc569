/*
 * Tests TSong's channel list: a new song's defaults, and deleting, moving, inserting, cloning and
 * zipping channels. Each edit must keep channel indices and every stored channel number in step:
 * MixWith, RandomWith, and automation and note-event targets. A fixture grows the song, names its
 * channels by letter and prints the list as one string, so a single comparison shows order, blanks
 * and clones. Confirmations go to a recording UI whose preset answer the tests choose.
 */
#include <gtest/gtest.h>

#include "song/Song.h"
#include "support/RecordingUI.h"

using namespace pulsaro;

namespace {

// A song of `n` channels named A, B, C, ... with a recording UI.
struct SongFixture : ::testing::Test {
    test::TRecordingUI ui;
    TSong song;
    void Make(int n) {
        // Attached before any edit, so confirmations asked during a test reach the recorder.
        song.UI = &ui;
        while (song.ChannelCount() < n) song.AddChannel();
        for (int i = 0; i < n; ++i) song.Channel(i).Name = std::string(1, char('A' + i));
        song.Select(0);
    }
    std::string Names() const {
        std::string s;
        // Ternary binds looser than +, so an unnamed channel prints "_" with no space and a named
        // one prints its name and a space. "A _B" therefore shows a blank before B.
        for (const auto& c : song.Channels) s += c->Name.empty() ? "_" : c->Name + " ";
        return s;
    }
    // Each channel's stored Index must equal its position; every structural edit below is checked
    // with this.
    void CheckIndices() const {
        for (int i = 0; i < song.ChannelCount(); ++i) EXPECT_EQ(song.Channel(i).Index, i);
    }
};

} // namespace

TEST_F(SongFixture, NewSongDefaults) {
    EXPECT_EQ(song.ChannelCount(), 4);
    EXPECT_EQ(song.Tempo, 140);
    EXPECT_EQ(song.NotesPerPattern, 16);
    EXPECT_TRUE(song.Channel(0).Selected);
    const TChannel& c = song.Channel(2);
    // A fresh channel links to itself, mixing and randomising with its own index 2.
    EXPECT_EQ(c.MixWith, 2);
    EXPECT_EQ(c.RandomWith, std::vector<int32_t>{2});
    EXPECT_EQ(c.Color, 0xBAC8C8);
    EXPECT_EQ(c.DisplayName(), "SET");
    EXPECT_EQ(song.SampleChannels.size(), 4u);
}

TEST_F(SongFixture, DeleteRemapsMixAndRandomLinksAndAutomation) {
    Make(6);
    song.Channel(0).MixWith = 2;                    // C goes away: A mixes with itself
    song.Channel(1).MixWith = 4;                    // E moves from 4 to 3
    song.Channel(5).RandomWith = {5, 2, 4, 0};      // C removed, E renumbered
    song.Automation = {{0, ChannelParam(2, SubVolume), 10},
                       {0, ChannelParam(4, SubPan), 20},
                       {0, kParamMainVolume, 30}};
    song.NoteEvents = {{0, ChannelParam(5, SubNoteEvent), 60}};
    // Deleting index 2: a MixWith of 2 falls back to the owner's index, and a 2 in RandomWith is
    // dropped. Higher numbers shift down by one. Automation aimed at C is marked kDeletedTarget
    // rather than erased, so Automation[1] stays in place, now aimed at 3, and a song-wide target
    // is untouched.
    song.DeleteChannel(2);
    EXPECT_EQ(Names(), "A B D E F ");
    CheckIndices();
    EXPECT_EQ(song.Channel(0).MixWith, 0);
    EXPECT_EQ(song.Channel(1).MixWith, 3);
    EXPECT_EQ(song.Channel(4).RandomWith, (std::vector<int32_t>{4, 3, 0}));
    EXPECT_EQ(song.Automation[0].Target, kDeletedTarget);
    EXPECT_EQ(song.Automation[1].Target, ChannelParam(3, SubPan));
    EXPECT_EQ(song.Automation[2].Target, kParamMainVolume);
    EXPECT_EQ(song.NoteEvents[0].Target, ChannelParam(4, SubNoteEvent));
}

TEST_F(SongFixture, DeletingAllSelectedOfFourLeavesFourFreshChannels) {
    Make(4);
    for (auto& c : song.Channels) c->Selected = true;
    // Cancelling must leave every channel in place and return false.
    ui.Answer = TUserInterface::AnswerCancel;
    EXPECT_FALSE(song.DeleteSelectedChannels());
    EXPECT_EQ(Names(), "A B C D ");
    ui.Answer = TUserInterface::AnswerOk;
    EXPECT_TRUE(song.DeleteSelectedChannels());
    ASSERT_EQ(ui.Messages.back(), "Confirm|The selected channels\r\nare about to be deleted...");
    EXPECT_EQ(song.ChannelCount(), 4);
    // Even after deleting all four with confirmation, the song holds four unnamed channels;
    // deleting one of four also leaves four.
    EXPECT_EQ(Names(), "____");
    CheckIndices();
    song.DeleteChannel(0);
    EXPECT_EQ(song.ChannelCount(), 4);
}

TEST_F(SongFixture, MovingFirstChannelToEndRenumbersEverything) {
    Make(4);
    song.Channel(1).MixWith = 0;
    song.Automation = {{0, ChannelParam(0, SubKestrelFirst), 1}, {5, ChannelParam(3, SubFXTrack), 2}};
    // Moving A from 0 to 3 shifts B, C and D down one. B's MixWith 0 follows A to 3, and A's
    // self-link becomes {3}. Targets move with their channels whatever the event time: 0 becomes
    // 3, and 3 becomes 2.
    song.MoveChannel(song.Channel(0), 3);
    EXPECT_EQ(Names(), "B C D A ");
    CheckIndices();
    EXPECT_EQ(song.Channel(0).MixWith, 3);
    EXPECT_EQ(song.Channel(3).RandomWith, std::vector<int32_t>{3});
    EXPECT_EQ(song.Automation[0].Target, ChannelParam(3, SubKestrelFirst));
    EXPECT_EQ(song.Automation[1].Target, ChannelParam(2, SubFXTrack));
}

TEST_F(SongFixture, InsertPutsNewChannelAtPositionAndSelectsIt) {
    Make(4);
    // The new channel goes before B, takes index 1 and becomes the only selected one.
    TChannel& c = song.InsertChannel(1);
    EXPECT_EQ(c.Index, 1);
    EXPECT_EQ(Names(), "A _B C D ");
    EXPECT_TRUE(c.Selected);
    EXPECT_FALSE(song.Channel(0).Selected);
    CheckIndices();
}

TEST_F(SongFixture, CloneNaming) {
    Make(4);
    song.Channel(0).Name = "K";
    song.Channel(0).Volume = 77;
    song.Channel(0).Steps.SetStepOn(1, 0, true);
    song.Channel(1).Selected = false;
    std::vector<std::string> loaded;
    // Records each file a clone is asked to load and sets a name that cloning must then overwrite.
    auto loader = [&](TSong&, TChannel& c, const std::string& file) {
        loaded.push_back(file);
        c.Name = "auto";  // the automatic name is replaced by the clone name
    };
    song.Channel(0).SampleFile = "/Kits/kick.wav";
    song.Channel(0).Sample.RootNote = 48;
    song.CloneSelected(loader);
    EXPECT_EQ(Names(), "K K #2 B C D ");
    const TChannel& clone = song.Channel(1);
    EXPECT_FALSE(clone.Selected);
    EXPECT_EQ(clone.Volume, 77);
    EXPECT_FALSE(clone.Steps.IsStepOn(1, 0));  // steps are not cloned
    EXPECT_EQ(clone.Sample.RootNote, 48);
    // The clone's RootCents is its root note in hundredths: 48 × 100 = 4800.
    EXPECT_EQ(clone.RootCents, 4800);
    EXPECT_EQ(loaded, std::vector<std::string>{"/Kits/kick.wav"});

    song.CloneSelected(loader);  // K is still the only selected channel
    EXPECT_EQ(Names(), "K K #3 K #2 B C D ");

    song.Select(2);  // K #2
    song.CloneSelected(loader);
    // Cloning K #2 strips the number to base K; #2 and #3 are taken, so the clone is K #4, placed
    // right after its source.
    EXPECT_EQ(Names(), "K K #3 K #2 K #4 B C D ");
    CheckIndices();
}

TEST_F(SongFixture, CloneNameReusesFreeNumber) {
    Make(4);
    song.Channel(0).Name = "K #2";
    song.Channel(1).Name = "K";
    // Both existing names block their numbers: K #2 is taken, so the answer is the next free one,
    // #3.
    EXPECT_EQ(song.CloneName("K #2", nullptr), "K #3");
    song.Channel(0).Name = "X";
    // Once no channel uses #2, even K #7 gives K #2, the lowest free number.
    EXPECT_EQ(song.CloneName("K #7", nullptr), "K #2");
}

TEST_F(SongFixture, KestrelChannelsAndKindLists) {
    Make(4);
    song.MakeKestrel(song.Channel(2), true);
    song.MakeKestrel(song.Channel(0), true);
    EXPECT_EQ(song.Channel(2).Name, "Kestrel #1");
    EXPECT_EQ(song.Channel(0).Name, "Kestrel #2");
    // Kestrel names are numbered in the order channels are converted. KestrelChannels lists them
    // in channel order, so channel 0 comes first.
    EXPECT_EQ(song.Channel(0).Color, 0x2F8F8F8);
    ASSERT_TRUE(song.Channel(2).KestrelState);
    EXPECT_EQ(song.Channel(2).KestrelState->Param(292), 224);
    EXPECT_EQ(song.Channel(2).KestrelState->Param(273), 5);
    ASSERT_EQ(song.KestrelChannels.size(), 2u);
    EXPECT_EQ(song.KestrelChannels[0], &song.Channel(0));
    ASSERT_EQ(song.SampleChannels.size(), 2u);
    EXPECT_EQ(song.SampleChoiceName(0), "B");
    song.Channel(3).Name.clear();
    // SampleChannels holds only the non-Kestrel B and D. Unnamed D is offered as "Channel" plus
    // its choice index plus one: 1 + 1 = 2.
    EXPECT_EQ(song.SampleChoiceName(1), "Channel 2");

    // A Kestrel clone copies the synth parameters.
    song.Channel(2).KestrelState->Param(274) = 100;
    song.Select(2);
    // With an empty loader the clone is still made, at index 3 right after its source.
    song.CloneSelected({});
    EXPECT_TRUE(song.Channel(3).IsKestrel());
    EXPECT_EQ(song.Channel(3).KestrelState->Param(274), 100);
    EXPECT_EQ(song.Channel(3).Name, "Kestrel #3");  // base name "Kestrel", #2 is taken
}

TEST_F(SongFixture, SelectAndZip) {
    Make(4);
    song.SetZipped(song.Channel(2), true);
    song.Select(2);
    // While channel 2 is zipped, selecting it leaves channel 0 as the selection.
    EXPECT_TRUE(song.Channel(0).Selected);  // a zipped channel cannot be selected
    EXPECT_FALSE(song.Channel(2).Selected);
    song.SetZipped(song.Channel(2), false);
    EXPECT_TRUE(song.Channel(2).Selected);
    song.Channel(2).Selected = true;
    song.SetZipped(song.Channel(2), true);
    // Zipping a selected channel clears its selection.
    EXPECT_FALSE(song.Channel(2).Selected);
}

TEST_F(SongFixture, FreeCutGroupSkipsGroupsInUse) {
    Make(4);
    song.Channel(1).Sample.CutGroup = 1;
    song.Channel(2).Sample.CutByGroup = 2;
    song.Channel(0).Sample.CutGroup = 3;  // the channel's own group does not count
    // Groups 1 and 2 are used by other channels as CutGroup or CutByGroup. The channel's own group
    // 3 is not counted, so 3 is returned; once channel 3 takes 3, the answer is 4.
    EXPECT_EQ(song.FreeCutGroup(song.Channel(0)), 3);
    song.Channel(3).Sample.CutGroup = 3;
    EXPECT_EQ(song.FreeCutGroup(song.Channel(0)), 4);
}

TEST_F(SongFixture, ClearEmptiesSongButKeepsTempo) {
    Make(6);
    song.Tempo = 99;
    song.NotesPerPattern = 32;
    song.MainVolume = 3;
    song.KestrelDelay = {1, 2, 3, 4};
    song.Playlist[3] = {1, 2};
    song.PatternNames[2] = "Verse";
    song.Automation.push_back({0, 0, 0});
    song.EffectSlots[1][2].Name = "Echo";
    song.Title = "T";
    song.Modified = true;

    song.Clear(true);
    EXPECT_EQ(song.NotesPerPattern, 32);  // kept while a template loads
    // A plain Clear resets to four channels and new-song values but keeps Tempo at 99. Channel 0
    // ends selected and Modified false.
    song.Clear();
    EXPECT_EQ(song.ChannelCount(), 4);
    EXPECT_EQ(song.Tempo, 99);
    EXPECT_EQ(song.NotesPerPattern, 16);
    EXPECT_EQ(song.MainVolume, 128);
    EXPECT_EQ(song.KestrelDelay, (std::array<int32_t, 4>{64, 64, 128, 144}));
    EXPECT_TRUE(song.Playlist[3].empty());
    EXPECT_TRUE(song.PatternNames[2].empty());
    EXPECT_TRUE(song.Automation.empty());
    EXPECT_TRUE(song.EffectSlots[1][2].Empty());
    EXPECT_TRUE(song.Title.empty());
    EXPECT_FALSE(song.Modified);
    EXPECT_TRUE(song.Channel(0).Selected);
}
