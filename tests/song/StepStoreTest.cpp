/*
 * Checks the per-pattern step store. Reads give each row's default until a write that differs
 * allocates a block for that pattern, and the block is laid out at 64 bytes per row. Out-of-range
 * patterns, steps and rows are refused. A block handed out by Share is copied before the next
 * write. TSong's step edits and derived timing are checked too.
 */
#include <gtest/gtest.h>

#include <utility>

#include "song/Song.h"

using namespace pulsaro;

TEST(StepStore, RowDefaultsReadWithoutBlockAndAllocateNothing) {
    TStepStore s;
    for (int row = 0; row < kStepRows; ++row) {
        EXPECT_EQ(s.GetStep(5, 3, row), FXInfo[row].Default);
        // Writing a row's default into a pattern without a block reports no change and allocates
        // nothing.
        EXPECT_FALSE(s.SetStep(5, 3, row, FXInfo[row].Default));
    }
    EXPECT_EQ(s.BlockCount(), 0);
    EXPECT_TRUE(s.IsPatternEmpty(5, 16));
}

TEST(StepStore, FirstWriteCreatesBlockFilledWithDefaults) {
    TStepStore s;
    EXPECT_TRUE(s.SetStep(7, 10, RowPitch, 130));
    ASSERT_NE(s.Block(7), nullptr);
    EXPECT_EQ(s.GetStep(7, 10, RowPitch), 130);
    EXPECT_EQ(s.GetStep(7, 11, RowPitch), 120);
    EXPECT_EQ(s.GetStep(7, 10, RowVol), 100);
    EXPECT_EQ((*s.Block(7))[RowPitch * 64 + 10], 130);  // row r at byte r * 64
    // An edited pattern with no step on still counts as empty.
    EXPECT_TRUE(s.IsPatternEmpty(7, 16));
    s.FreeBlock(7);
    EXPECT_EQ(s.GetStep(7, 10, RowPitch), 120);
}

TEST(StepStore, SlideBitSurvivesStepToggles) {
    TStepStore s;
    // SetStepOn changes only the on bit of the flags row, so the slide bit written first stays.
    s.SetStep(1, 4, RowFlags, kStepSlideBit);
    s.SetStepOn(1, 4, true);
    EXPECT_EQ(s.GetStep(1, 4, RowFlags), kStepSlideBit | kStepOnBit);
    EXPECT_TRUE(s.IsStepOn(1, 4));
    s.SetStepOn(1, 4, false);
    EXPECT_EQ(s.GetStep(1, 4, RowFlags), kStepSlideBit);
    EXPECT_FALSE(s.IsStepOn(1, 4));
}

TEST(StepStore, ShortPatternHidesButKeepsLaterSteps) {
    TSong song;
    TChannel& c = song.Channel(0);
    song.SetStepOn(c, 1, 12, true);
    // A shorter pattern only narrows what IsPatternEmpty scans; step 12 stays stored and counts
    // again at 16 notes.
    song.NotesPerPattern = 8;
    EXPECT_TRUE(c.Steps.IsPatternEmpty(1, song.NotesPerPattern));
    EXPECT_TRUE(c.Steps.IsStepOn(1, 12));
    song.NotesPerPattern = 16;
    EXPECT_FALSE(c.Steps.IsPatternEmpty(1, song.NotesPerPattern));
}

TEST(StepStore, OutOfRangeCellsAreNeverTouched) {
    TStepStore s;
    struct Case {
        int pattern, step, row;
    } cases[] = {{0, 0, 0}, {1000, 0, 0}, {-1, 0, 0}, {1, 64, 0}, {1, -1, 0}, {1, 0, 9}, {1, 0, -1}};
    for (auto c : cases) {
        // Pattern 0, 1000 and -1, steps 64 and -1, and rows 9 and -1 are each refused and read as
        // 0.
        EXPECT_FALSE(s.SetStep(c.pattern, c.step, c.row, 77));
        EXPECT_EQ(s.GetStep(c.pattern, c.step, c.row), 0);
    }
    EXPECT_EQ(s.AllocBlock(0), nullptr);
    EXPECT_EQ(s.BlockCount(), 0);
    EXPECT_NE(s.AllocBlock(999), nullptr);
}

// A block shared with a reader is copied before the store writes it; one that is not shared
// is written where it is, without a copy.
TEST(StepStore, WritesCopyOnlyASharedBlock) {
    TStepStore s;
    s.SetStep(3, 0, RowVol, 7);
    const TStepBlock* own = s.Block(3);
    EXPECT_EQ(s.Block(3), own);
    EXPECT_TRUE(s.SetStep(3, 1, RowVol, 8));
    EXPECT_EQ(std::as_const(s).Block(3), own);

    // Share hands a reader the block itself, so the next write goes to a copy and the reader still
    // sees step 2 off.
    const TStepStore::TSharedBlock shared = s.Share(3);
    EXPECT_TRUE(s.SetStepOn(3, 2, true));
    EXPECT_NE(std::as_const(s).Block(3), shared.get());
    EXPECT_FALSE(shared->at(StepIndex(2, RowFlags)) & kStepOnBit);
    EXPECT_TRUE(s.IsStepOn(3, 2));
    EXPECT_EQ(s.GetStep(3, 1, RowVol), 8);  // the copy holds the earlier writes
    // Now the store's own again: no further copy.
    const TStepBlock* copy = std::as_const(s).Block(3);
    // After copying, the store alone holds the block, so AllocBlock returns it unchanged. Share of
    // pattern 0, or of a pattern without a block, gives null.
    EXPECT_EQ(s.AllocBlock(3), copy);
    EXPECT_EQ(s.Share(0), nullptr);
    EXPECT_EQ(s.Share(4), nullptr);
}

TEST(StepStore, SongStepEditsSetModified) {
    TSong song;
    song.SetStep(song.Channel(1), 2, 0, RowVol, FXInfo[RowVol].Default);
    // Writing the default changes nothing, so the song stays unmodified.
    EXPECT_FALSE(song.Modified);
    song.SetStepOn(song.Channel(1), 2, 0, true);
    EXPECT_TRUE(song.Modified);
}

TEST(Song, DerivedTiming) {
    TSong song;
    EXPECT_EQ(song.TicksPerStep(), 24);
    EXPECT_EQ(song.TicksPerPattern(), 384);
    struct Case {
        int tempo;
        bool twice;
        int frames;
    } cases[] = {
        {140, false, 4725},  {140, true, 9450},
        {120, false, 5512},  // 5512.5 rounds to even
        {200, false, 3308},  // 3307.5 rounds to even
        {60, false, 11025},  {999, false, 662},
    };
    for (auto c : cases) {
        song.Tempo = c.tempo;
        song.TwiceSlower = c.twice;
        // The expected counts fit 2646000 / (4 * tempo), doubled by TwiceSlower: 140 gives 4725,
        // and 120 gives 5512.5, kept as 5512.
        EXPECT_EQ(song.SamplesPerStep(), c.frames) << c.tempo;
    }
}
