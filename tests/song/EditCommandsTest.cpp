/*
 * Tests the editing commands that act on a song's selected channels or current pattern. They cover
 * the step clipboard, shifting, random and humanized steps, fills, cut groups, stretch, finding an
 * empty pattern, inserting and removing patterns, mute, solo and selection clicks, and moving
 * channels. Commands read each channel's Selected flag, so SelectOnly sets the selection before
 * each call. In the SongWithSteps base each channel has one marked step in pattern 1, so Origin
 * can tell afterwards which channel's block a channel holds. Random commands take a seeded
 * TRandom, which makes their exact results checkable.
 */
#include <gtest/gtest.h>

#include "song/ChannelCommands.h"
#include "song/PatternCommands.h"
#include "song/StepClipboard.h"
#include "support/RecordingUI.h"

using namespace pulsaro;

namespace {

// Four channels; channel i has step i on in pattern 1 (and velocity 10 + i on that step), so a
// block shows where it came from.
struct SongWithSteps {
    test::TRecordingUI ui;
    TSong song;
    TEditClipboard clip;
    SongWithSteps() {
        // Attached first, so hints and messages from the commands reach the recorder.
        song.UI = &ui;
        for (int i = 0; i < 4; ++i) {
            song.Channel(i).Steps.SetStepOn(1, i, true);
            song.Channel(i).Steps.SetStep(1, i, RowVol, static_cast<uint8_t>(10 + i));
        }
    }
    // Clears every flag before setting the listed ones, so the new song's selection of channel 0
    // does not leak into a case.
    void SelectOnly(const std::vector<int>& channels) {
        for (auto& c : song.Channels) c->Selected = false;
        for (int i : channels) song.Channel(i).Selected = true;
    }
    // Which channel's pattern-1 block a channel holds now: the step that is on, or -1 (no block),
    // or -2 (a block without steps on).
    int Origin(int channel) const {
        const TStepBlock* b = song.Channel(channel).Steps.Block(1);
        if (!b) return -1;
        // Scans all 64 step slots, not just the 16 of a pattern, and returns the first step that
        // is on; a pasted block keeps its source's single marked step, so that step names the
        // source channel.
        for (int s = 0; s < 64; ++s)
            if (song.Channel(channel).Steps.IsStepOn(1, s)) return s;
        return -2;
    }
};

// Joins the step helpers with gtest's fixture base, so TEST_F bodies can use them directly.
struct Commands : SongWithSteps, ::testing::Test {};

} // namespace

TEST_F(Commands, ClipboardCases) {
    // copyFrom and pasteTo are the selections at copy and paste time; origins are the expected
    // Origin of channels 0 to 3 afterwards.
    struct Case {
        const char* name;
        std::vector<int> copyFrom;
        bool cut;
        std::vector<int> pasteTo;
        std::array<int, 4> origins;
    } cases[] = {
        // Copying channels 1 and 3, pasting at 0: 0 gets 1, 1 untouched (was not selected), 2 gets 3.
        {"gaps", {1, 3}, false, {0}, {1, 1, 3, 3}},
        // Five entries (2, 3 and beyond) pasted from channel 2 only reach channels 2 and 3.
        {"clipped", {0, 1, 2, 3}, false, {2}, {0, 1, 0, 1}},
        {"cut", {2}, true, {0}, {2, 1, -1, 3}},
    };
    for (const auto& c : cases) {
        // Each case builds its own song and clipboard, so one case's paste cannot feed the next.
        SongWithSteps fresh;
        fresh.SelectOnly(c.copyFrom);
        // A cut frees the source block, which is why channel 2 ends with -1 after its steps land
        // in channel 0.
        if (c.cut)
            CutSteps(fresh.song, fresh.clip);
        else
            CopySteps(fresh.song, fresh.clip);
        fresh.SelectOnly(c.pasteTo);
        PasteSteps(fresh.song, fresh.clip);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(fresh.Origin(i), c.origins[i]) << c.name << " channel " << i;
    }
}

TEST_F(Commands, CutOfEmptyPatternClearsPasteTarget) {
    song.Channel(1).Steps.FreeBlock(1);
    SelectOnly({1});
    CutSteps(song, clip);
    // Channel 1 has no pattern-1 block, so the cut stores the empty marker instead of steps.
    EXPECT_EQ(clip.Steps[0][TEditClipboard::kMarkerByte], TEditClipboard::kMarkerEmpty);
    SelectOnly({3});
    PasteSteps(song, clip);
    // Pasting that marker frees channel 3's block rather than leaving it, and the song is still
    // marked modified.
    EXPECT_EQ(Origin(3), -1);
    EXPECT_TRUE(song.Modified);
}

TEST_F(Commands, ShiftRotatesWithinPatternLength) {
    TChannel& c = song.Channel(0);
    c.Steps.SetStepOn(1, 15, true);
    c.Steps.SetStep(1, 15, RowPitch, 130);
    c.Steps.SetStepOn(1, 20, true);  // beyond the pattern length: stays
    SelectOnly({0});
    ShiftSteps(song, +1);
    // Steps inside the 16-step pattern rotate: two shifts move step 0 to 2, and step 15 wraps to
    // (15 + 2) % 16 = 1 carrying its pitch value.
    ShiftSteps(song, +1);
    EXPECT_TRUE(c.Steps.IsStepOn(1, 1));
    EXPECT_EQ(c.Steps.GetStep(1, 1, RowPitch), 130);
    EXPECT_TRUE(c.Steps.IsStepOn(1, 2));  // step 0 moved by two
    EXPECT_TRUE(c.Steps.IsStepOn(1, 20));
    // Shifting back by one moves step 2 to 1 and step 1 to 0, so both are on.
    ShiftSteps(song, -1);
    EXPECT_TRUE(c.Steps.IsStepOn(1, 0));
    EXPECT_TRUE(c.Steps.IsStepOn(1, 1));
}

TEST_F(Commands, RandomWithFixedSeedIsExact) {
    // Channel 3 becomes a Kestrel, so its random result fills the flag and key rows, while sample
    // channel 1's result is only which steps are on.
    song.MakeKestrel(song.Channel(3), false);
    SelectOnly({1, 3});
    TRandom random(1);
    RandomSteps(song, random);
    // The values seed 1 yields for channels 1 and 3 selected.
    const uint8_t flags[] = {0, 0, 0, 0, 65, 1, 0, 65, 0, 65, 0, 1, 1, 64, 0, 1};
    const uint8_t keys[] = {52, 55, 58, 49, 55, 66, 68, 51, 53, 59, 54, 59, 48, 60, 48, 66};
    for (int s = 0; s < 16; ++s) {
        EXPECT_EQ(song.Channel(3).Steps.GetStep(1, s, RowFlags), flags[s]) << s;
        EXPECT_EQ(song.Channel(3).Steps.GetStep(1, s, RowKey), keys[s]) << s;
    }
    std::string sample;
    for (int s = 0; s < 16; ++s) sample += song.Channel(1).Steps.IsStepOn(1, s) ? 'x' : '.';
    EXPECT_EQ(sample, "..x.....x..x....");
    EXPECT_EQ(Origin(0), 0);  // not selected: untouched
}

TEST_F(Commands, Humanize) {
    TChannel& c = song.Channel(0);
    c.Steps.SetStepOn(1, 4, true);
    c.Steps.SetStep(1, 0, RowVol, 100);
    SelectOnly({0});
    const TStepBlock before = *c.Steps.Block(1);
    TRandom random(5);
    // THumanize fields here run amount, pan, volume, pitch, mix, as the case names in the next
    // test show.
    HumanizeSteps(song, random, {0, true, true, true, true});
    EXPECT_EQ(*c.Steps.Block(1), before);  // amount 0 changes nothing

    // Reseeding makes the second call start from the same sequence, so the expected values do not
    // depend on whether the amount-0 call drew anything.
    random.SetSeed(5);
    HumanizeSteps(song, random, {50, true, true, false, false});
    EXPECT_EQ(c.Steps.GetStep(1, 0, RowVol), 65);
    EXPECT_EQ(c.Steps.GetStep(1, 0, RowPan), 23);
    EXPECT_EQ(c.Steps.GetStep(1, 4, RowVol), 106);
    EXPECT_EQ(c.Steps.GetStep(1, 4, RowPan), 70);
    // Step 1 is off and keeps pan 64, while steps 0 and 4 are on and change.
    EXPECT_EQ(c.Steps.GetStep(1, 1, RowPan), 64);  // steps that are off stay
}

// Humanize at amount 100 on values at the ends of their ranges: each destination draws in
// turn, the last selected channel first, and every result stays in its row's range.
TEST(Humanize, DrawsPerDestinationInOrderAndClamps) {
    test::TRecordingUI ui;
    TSong song;
    song.UI = &ui;
    // Uses whatever pattern a new song shows rather than assuming pattern 1.
    const int pattern = song.CurrentPattern;
    // Restores step 0 of channels 0 and 2 before every case, so no case starts from values an
    // earlier case wrote.
    auto reset = [&] {
        for (int i : {0, 2}) {
            TChannel& c = song.Channel(i);
            c.Steps.SetStepOn(pattern, 0, true);
            c.Steps.SetStep(pattern, 0, RowPan, 0);
            c.Steps.SetStep(pattern, 0, RowVol, 128);
            c.Steps.SetStep(pattern, 0, RowPitch, 240);
            c.Steps.SetStep(pattern, 0, RowMix, 128);
        }
    };
    for (auto& c : song.Channels) c->Selected = false;
    song.Channel(0).Selected = song.Channel(2).Selected = true;
    struct TCase {
        const char* what;
        THumanize options;
        int values[2][4];  // channels 0 and 2: pan, vol, pitch, mix
    } cases[] = {
        // Channel 2 takes the first draw of seed 7, channel 0 the next; several results clip.
        {"volume", {100, false, true, false, false}, {{0, 128, 240, 128}, {0, 56, 240, 128}}},
        {"pan", {100, true, false, false, false}, {{86, 128, 240, 128}, {0, 128, 240, 128}}},
        {"pitch", {100, false, false, true, false}, {{0, 128, 240, 128}, {0, 128, 105, 128}}},
        {"mix", {100, false, false, false, true}, {{0, 128, 240, 128}, {0, 128, 240, 56}}},
        {"all: volume, pan, pitch, mix in turn", {100, true, true, true, true},
         {{0, 16, 105, 128}, {86, 56, 120, 128}}},
    };
    for (const TCase& t : cases) {
        reset();
        // A fresh generator per case, so each case starts from the same first draw of seed 7.
        TRandom random(7);
        HumanizeSteps(song, random, t.options);
        for (int k = 0; k < 2; ++k) {
            const TChannel& c = song.Channel(k * 2);
            const int got[4] = {c.Steps.GetStep(pattern, 0, RowPan), c.Steps.GetStep(pattern, 0, RowVol),
                                c.Steps.GetStep(pattern, 0, RowPitch), c.Steps.GetStep(pattern, 0, RowMix)};
            for (int row = 0; row < 4; ++row)
                EXPECT_EQ(got[row], t.values[k][row]) << t.what << ", channel " << k * 2 << ", row " << row;
        }
    }
}

TEST_F(Commands, FillCutItselfStretch) {
    SelectOnly({2});
    FillEach(song, 4);
    // Filling every fourth step replaces the channel's old step 2, leaving only 0, 4, 8 and 12 on.
    for (int s = 0; s < 16; ++s) EXPECT_EQ(song.Channel(2).Steps.IsStepOn(1, s), s % 4 == 0) << s;
    song.Channel(0).Sample.CutGroup = 1;
    CutItself(song);
    // Channel 0 already uses group 1, so channel 2 gets the next free group, 2.
    EXPECT_EQ(song.Channel(2).Sample.CutGroup, 2);
    EXPECT_TRUE(IsCutItself(song.Channel(2)));
    // A second call turns the cut-itself setting off again, leaving CutByGroup at 0.
    CutItself(song);
    EXPECT_EQ(song.Channel(2).Sample.CutByGroup, 0);
    StretchToOneBar(song);
    EXPECT_EQ(song.Channel(2).Stretch, 16);
    // StretchToOneBar toggles: 16, then back to 0.
    StretchToOneBar(song);
    EXPECT_EQ(song.Channel(2).Stretch, 0);
}

TEST_F(Commands, GoToNextEmpty) {
    song.Channel(0).Steps.SetStepOn(2, 0, true);
    song.Channel(3).Steps.SetStep(3, 0, RowPitch, 50);  // edited but no step on: empty
    // Pattern 2 has a step on, but pattern 3 only has an edited value, so it counts as empty and
    // is returned without any message.
    EXPECT_EQ(GoToNextEmpty(song), 3);
    EXPECT_EQ(ui.Messages.size(), 0u);
    song.CurrentPattern = 998;
    song.Channel(1).Steps.SetStepOn(999, 0, true);
    // From 998 the search reaches 999, the last pattern, and returns it although channel 1 has a
    // step there; it also becomes the current pattern.
    EXPECT_EQ(GoToNextEmpty(song), 999);
    EXPECT_EQ(song.CurrentPattern, 999);
}

TEST_F(Commands, InsertAndRemovePatterns) {
    song.Channel(0).Steps.SetStepOn(999, 5, true);
    song.PatternNames[1] = "Intro";
    song.PatternNames[999] = "Last";
    song.Playlist[0] = {1, 999};
    song.Playlist[1] = {2};
    song.CurrentPattern = 1;
    // Inserting at pattern 1 shifts every pattern from 1 up by one: blocks, names and playlist
    // numbers. Pattern 1 is left empty, and the old 999 falls off the end.
    InsertBlankPattern(song);
    EXPECT_EQ(song.Channel(2).Steps.Block(1), nullptr);
    EXPECT_TRUE(song.Channel(2).Steps.IsStepOn(2, 2));
    EXPECT_EQ(song.Channel(0).Steps.Block(999), nullptr);  // 998 (empty) moved up over it
    EXPECT_EQ(song.PatternNames[1], "");
    EXPECT_EQ(song.PatternNames[2], "Intro");
    EXPECT_EQ(song.Playlist[0], (TPlaylistCell{2}));  // 999 fell off
    EXPECT_EQ(song.Playlist[1], (TPlaylistCell{3}));

    song.CurrentPattern = 2;
    // Removing pattern 2 shifts later patterns down one. Playlist cells naming 2 are emptied, the
    // cell naming 3 becomes 2, and name 2 takes the empty name of the old 3.
    RemoveCurrentPattern(song);
    EXPECT_TRUE(song.Playlist[0].empty());
    EXPECT_EQ(song.Playlist[1], (TPlaylistCell{2}));
    EXPECT_EQ(song.Channel(2).Steps.Block(2), nullptr);
    EXPECT_EQ(song.PatternNames[2], "");
}

TEST_F(Commands, MuteSoloSelect) {
    SoloClick(song, 2);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(song.Channel(i).On, i == 2);
    SoloClick(song, 2);  // soloing the solo channel unmutes all
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(song.Channel(i).On);
    ToggleMute(song, 1);
    EXPECT_FALSE(song.Channel(1).On);
    // With the flag false, clicking mute on muted channel 1 turns it back on.
    MuteClick(song, 1, false);
    EXPECT_TRUE(song.Channel(1).On);

    auto selected = [&] {
        std::string s;
        for (auto& c : song.Channels) s += c->Selected ? 'S' : '.';
        return s;
    };
    SelectOnly({1});
    SelectClick(song, 1);  // already selected while others are not: select all
    EXPECT_EQ(selected(), "SSSS");
    SelectClick(song, 1);  // all selected: this one only
    EXPECT_EQ(selected(), ".S..");
    song.SetZipped(song.Channel(3), true);
    SelectClick(song, 1);  // zipped channels are never selected this way
    EXPECT_EQ(selected(), "SSS.");
    // SelectToggle flips only channel 0, leaving the others as they were.
    SelectToggle(song, 0);
    EXPECT_EQ(selected(), ".SS.");
    SelectOnly({0});
    SelectNeighbour(song, -1);  // wraps to 3, which is zipped: on to 2
    EXPECT_EQ(selected(), "..S.");
    SelectNeighbour(song, +1);  // over the zipped 3, wrapping to 0
    EXPECT_EQ(selected(), "S...");
}

TEST_F(Commands, MoveSelectedKeepsTopRun) {
    for (int i = 0; i < 4; ++i) song.Channel(i).Name = std::string(1, char('A' + i));
    SelectOnly({0, 2, 3});
    // Channel 0 is already at the top, so it stays, while C and D each move up past B: ACDB.
    MoveSelected(song, -1);
    std::string names;
    for (auto& c : song.Channels) names += c->Name;
    EXPECT_EQ(names, "ACDB");
    SelectOnly({0});
    // A alone moves down one, past C: CADB.
    MoveSelected(song, +1);
    names.clear();
    for (auto& c : song.Channels) names += c->Name;
    EXPECT_EQ(names, "CADB");
}

TEST_F(Commands, SelectUnusedAndAutoZip) {
    song.Channel(1).Steps.FreeBlock(1);
    song.Channel(3).Steps.FreeBlock(1);
    // Channels 1 and 3 lost their pattern-1 blocks, so they are selected and channel 0, which
    // still has steps, is not.
    SelectUnused(song);
    EXPECT_FALSE(song.Channel(0).Selected);
    EXPECT_TRUE(song.Channel(1).Selected);
    EXPECT_TRUE(song.Channel(3).Selected);

    song.Channel(0).Steps.SetStepOn(2, 0, true);
    // Auto-zipping pattern 2 zips every channel with nothing on there and leaves channel 0, which
    // has a step, unzipped; it shows the pattern as a hint.
    SelectPattern(song, 2, true);
    EXPECT_FALSE(song.Channel(0).Zipped);
    EXPECT_TRUE(song.Channel(1).Zipped && song.Channel(2).Zipped && song.Channel(3).Zipped);
    EXPECT_EQ(ui.Hints.back(), "Pattern 2");
    SelectPattern(song, 5, true);  // all empty: nothing is zipped
    for (auto& c : song.Channels) EXPECT_FALSE(c->Zipped);
}
