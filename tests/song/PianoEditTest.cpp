/*
 * Checks the piano-roll editor in three parts. These are the mapping from keyboard pixels to
 * notes, the mapping from graph pixels to step values, and the edits that key clicks and graph
 * drags make to a song's steps. Table-driven cases each run on a fresh PianoFixture, whose pattern
 * 1 holds telling notes. Results are compared after undo with the test's own untouched fixture. A
 * gesture is a run of ApplyKey, SetGraphValue, StartLine and DrawLine, or SetSlide calls closed by
 * EndGesture, and must form one undo step.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "song/PianoEdit.h"
#include "song/Song.h"
#include "support/RecordingUI.h"

using namespace pulsaro;
using namespace pulsaro::piano;

namespace {

// White keys are 8 pixels tall and seven per octave, so an octave is 56 pixels and C5's bottom
// lies at 5 * 56 = 280. The 584 pixels hold ten octaves plus the 24 pixels of C, D and E.
TEST(PianoKeyboard, PointerToNote) {
    // y from the top of the 584-pixel keyboard; C5 (60) spans 280..288 pixels from its bottom.
    struct Case {
        int x, y, note;
    } cases[] = {
        {12, 584, 0},   {12, 583, 0},    // bottom of C0
        {12, 0, 124},   {12, 1, 124},    // the top would be F10: clamped to E10
        {12, 9, 122},                    // D10
        {12, 302, 60},  {4, 297, 61},    // C5; C#5 only in the left half...
        {8, 297, 61},   {9, 297, 60},    // ...which ends at x = 8
        {4, 281, 64},   {4, 280, 65},    // E5/F5: no black key between them
        {4, 273, 66},   {4, 256, 70},    // F#5, A#5
        {4, 250, 71},                    // B5/C6: no black key at the octave's end
        {4, 279, 65},   {12, 278, 65},   // F5 near its bottom
    };
    // For example, y = 302 is 584 - 302 = 282 pixels from the bottom, inside C5's 280..288, while
    // y = 297 at x = 4 falls on the black key C#5.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "x=" << c.x << " y=" << c.y);
        EXPECT_EQ(NoteAt(c.x, c.y), c.note);
    }
    // Every note's marker names that note again (black keys only in the left half); white keys
    // also in the right half.
    for (int n = 0; n <= kHighestNote; ++n) {
        SCOPED_TRACE(n);
        // A point 4 pixels below NoteY(n) must land on note n at x = 4, where black keys are
        // present.
        EXPECT_EQ(NoteAt(4, NoteY(n) + 4), n);
        if (!IsBlackKey(n)) {
            // At x = 12 there are no black keys, so only white keys are checked there.
            EXPECT_EQ(NoteAt(12, NoteY(n) + 4), n);
        }
    }
    EXPECT_EQ(NoteName(60), "C5");
    EXPECT_EQ(NoteName(61), "C#5");
    EXPECT_EQ(NoteName(124), "E10");
    EXPECT_EQ(NoteName(0), "C0");
}

TEST(PianoGraph, ValuesRowsAndBars) {
    struct Case {
        int y, row, value;
    } cases[] = {
        {0, RowPan, 128}, {-7, RowPan, 128}, {151, RowPan, 0}, {400, RowVol, 0},
        {75, RowPitch, 120}, {76, RowPitch, 119}, {0, RowShift, 48}, {100, RowReso, 54},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "y=" << c.y << " row=" << c.row);
        // Values clamp at both ends: y = -7 reads as the pan maximum 128, and y = 400 reads as
        // volume 0. The pan bar is 152 pixels for 128, so y = 151 reads as 0.
        EXPECT_EQ(GraphValueAt(c.y, c.row), c.value);
    }
    EXPECT_EQ(BarHeight(128, RowPan), 152);
    // Pitch 120 reaches 76 pixels, and one pixel lower, y = 76, reads 119.
    EXPECT_EQ(BarHeight(120, RowPitch), 76);
    EXPECT_EQ(GraphRows(false), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    // With true only the pitch and cutoff rows are offered, and GraphRowFor sends any other row,
    // such as RowVol, to RowCutoff.
    EXPECT_EQ(GraphRows(true), (std::vector<int>{RowPitch, RowCutoff}));
    EXPECT_EQ(GraphRowFor(true, RowPitch), RowPitch);
    EXPECT_EQ(GraphRowFor(true, RowVol), RowCutoff);
    EXPECT_EQ(GraphRowFor(false, RowReso), RowReso);
}

// Channel 0 holds pattern 1 with telling notes: step 0 C5 on, step 1 note 123, step 2 note 1,
// step 3 note 70 on, step 20 (beyond the 16 played steps) note 50; the rest 60 and off.
// Channel 1 is a plain channel; channel 2 a Kestrel channel.
struct PianoFixture {
    test::TRecordingUI ui;
    TSong song;
    TPianoEdit edit{song};
    PianoFixture() {
        song.UI = &ui;
        TStepStore& s = song.Channel(0).Steps;
        s.SetStepOn(1, 0, true);
        s.SetStep(1, 1, RowKey, 123);
        s.SetStep(1, 2, RowKey, 1);
        s.SetStep(1, 3, RowKey, 70);
        s.SetStepOn(1, 3, true);
        s.SetStep(1, 20, RowKey, 50);
        s.SetStep(1, 4, RowVol, 120);
        song.MakeKestrel(song.Channel(2), false);
        song.Channel(1).Steps.SetStep(1, 4, RowVol, 10);
        // Clearing the history keeps the setup itself from being undoable, so each test's undo
        // depth starts at zero.
        song.History.Clear();
    }
    // These helpers read pattern 1, the only pattern the fixture fills.
    int Key(int channel, int step) const { return song.Channel(channel).Steps.GetStep(1, step, RowKey); }
    bool On(int channel, int step) const { return song.Channel(channel).Steps.IsStepOn(1, step); }
    int Value(int channel, int step, int row) const { return song.Channel(channel).Steps.GetStep(1, step, row); }
};
struct PianoSong : PianoFixture, ::testing::Test {};

// (channel, step, note, on) after the gesture.
using StepState = std::tuple<int, int, int, bool>;

TEST_F(PianoSong, KeyboardEditCases) {
    struct Case {
        const char* name;
        std::vector<int> selected;
        bool playing;
        std::vector<TKeyClick> clicks;  // one gesture
        std::vector<size_t> previews;   // channels previewed per click
        std::vector<StepState> expect;
    } cases[] = {
        {"a left click sets the note and switches the step on", {}, false,
         {{0, 4, 67, true, false}},
         {1},
         {{0, 4, 67, true}, {1, 4, 60, false}}},
        {"a right click switches off and sets the note", {}, false,
         {{0, 0, 62, false, false}},
         {0},
         {{0, 0, 62, false}}},
        {"the top of the keyboard is note 124", {}, false,
         {{0, 4, NoteAt(12, 0), true, false}, {0, 5, 127, true, false}},
         {1, 1},
         {{0, 4, 124, true}, {0, 5, 124, true}}},
        {"dragging over one key previews once; another key or column again", {}, false,
         {{0, 4, 60, true, false}, {0, 4, 60, true, false}, {0, 4, 61, true, false}, {0, 5, 61, true, false}},
         {1, 0, 1, 1},
         {{0, 4, 61, true}, {0, 5, 61, true}}},
        {"no preview while playing", {}, true,
         {{0, 4, 64, true, false}},
         {0},
         {{0, 4, 64, true}}},
        {"Ctrl from C5 to D5 raises every other step by 2, clamped, switching nothing", {}, false,
         {{0, 4, 60, true, true}, {0, 4, 61, true, true}, {0, 4, 62, true, true}},
         {0, 0, 0},
         {{0, 4, 62, false}, {0, 0, 62, true}, {0, 1, 124, false}, {0, 2, 3, false}, {0, 3, 72, true},
          {0, 15, 62, false}, {0, 20, 50, false}, {1, 4, 60, false}}},
        {"Ctrl downwards clamps at 0", {}, false,
         {{0, 4, 57, true, true}},
         {0},
         {{0, 4, 57, false}, {0, 2, 0, false}, {0, 1, 120, false}, {0, 20, 50, false}}},
        {"two selected channels both get the note; the Kestrel one is not previewed", {1, 2}, false,
         {{0, 4, 64, true, false}},
         {2},
         {{0, 4, 64, true}, {1, 4, 64, true}, {2, 4, 64, true}, {3, 4, 60, false}}},
        {"steps beyond the pattern length are not edited", {}, false,
         {{0, 16, 40, true, false}},
         {0},
         {{0, 16, 60, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PianoFixture fresh;
        for (int i : c.selected) fresh.song.Channel(i).Selected = true;
        ASSERT_EQ(c.clicks.size(), c.previews.size());
        // The clicks of one case make up one gesture. The preview count per click shows that
        // staying on the same key and column does not sound the note again.
        for (size_t k = 0; k < c.clicks.size(); ++k) {
            const TKeyResult r = fresh.edit.ApplyKey(c.clicks[k], c.playing);
            EXPECT_EQ(r.Preview.size(), c.previews[k]) << "click " << k;
        }
        fresh.edit.EndGesture();
        // In the Ctrl cases the drag from 60 to 62 shifts the other steps by 2. Step 1's 123 would
        // become 125 and is clamped to 124, step 2's 1 becomes 3, and step 20, past the 16 played
        // steps, keeps 50. Dragging down to 57 shifts by -3, so 1 clamps to 0 and 123 becomes 120.
        for (const auto& [ch, step, note, on] : c.expect) {
            SCOPED_TRACE(testing::Message() << "channel " << ch << " step " << step);
            EXPECT_EQ(fresh.Key(ch, step), note);
            EXPECT_EQ(fresh.On(ch, step), on);
        }
        // The gesture is one undo step that brings every channel back.
        if (fresh.song.History.CanUndo()) {
            EXPECT_TRUE(fresh.song.Modified);
            ASSERT_TRUE(fresh.song.History.Undo(fresh.song));
            EXPECT_FALSE(fresh.song.History.CanUndo());
        }
        // After the undo, every channel must match this test's own unedited fixture on every step.
        for (int ch = 0; ch < 3; ++ch)
            for (int s = 0; s < kStepsPerRow; ++s) {
                EXPECT_EQ(fresh.Key(ch, s), Key(ch, s)) << ch << "/" << s;
                EXPECT_EQ(fresh.On(ch, s), On(ch, s)) << ch << "/" << s;
            }
    }
}

TEST_F(PianoSong, TwoGesturesAreTwoUndoSteps) {
    edit.ApplyKey({0, 4, 64, true, false}, false);
    edit.ApplyKey({0, 5, 65, true, false}, false);
    edit.EndGesture();
    edit.ApplyKey({0, 6, 66, true, false}, false);
    edit.EndGesture();
    // Each EndGesture closes one undo step, so two gestures give a depth of 2.
    EXPECT_EQ(song.History.Depth(), 2u);
    ASSERT_TRUE(song.History.Undo(song));
    EXPECT_EQ(Key(0, 6), 60);
    // Undo reverts only the last gesture: step 6 returns to 60 while step 5 keeps its 65.
    EXPECT_EQ(Key(0, 5), 65);
}

TEST_F(PianoSong, SlideStripKeepsTheOtherFlagBits) {
    song.Channel(1).Selected = true;
    // SetSlide returns the channels it changed: the clicked one and each selected one. Only the
    // slide bit is added, so channel 0 keeps its on bit.
    EXPECT_EQ(edit.SetSlide(0, 3, true), (std::vector<int>{0, 1}));
    EXPECT_EQ(Value(0, 3, RowFlags), kStepOnBit | kStepSlideBit);
    EXPECT_EQ(Value(1, 3, RowFlags), kStepSlideBit);
    // Setting a slide that is already set changes no channel.
    EXPECT_EQ(edit.SetSlide(0, 3, true), std::vector<int>{});
    EXPECT_EQ(edit.SetSlide(0, 3, false), (std::vector<int>{0, 1}));
    EXPECT_EQ(Value(0, 3, RowFlags), kStepOnBit);
    EXPECT_EQ(Value(1, 3, RowFlags), 0);
    edit.EndGesture();
    // Both slide changes fell within one gesture and make a single undo step.
    EXPECT_EQ(song.History.Depth(), 1u);
}

TEST_F(PianoSong, GraphEditCases) {
    struct Case {
        const char* name;
        std::vector<int> selected;
        // Left drag: (step, value) writes; right drag: the first is the remembered point.
        bool line;
        std::vector<std::pair<int, int>> points;
        int row;
        std::vector<std::tuple<int, int, int>> expect;  // channel, step, value
    } cases[] = {
        {"the difference goes to every selected channel, each clamped", {1}, false,
         {{4, 100}}, RowVol,
         {{0, 4, 100}, {1, 4, 0}, {0, 5, 100}, {1, 5, 100}}},
        {"upwards: the selected channel stops at the maximum", {1}, false,
         {{4, 128}, {5, 28}}, RowVol,
         {{0, 4, 128}, {1, 4, 18}, {0, 5, 28}, {1, 5, 28}}},
        {"right-drawing from step 2 to 6 sets 3..6 on the line", {}, true,
         {{2, 20}, {6, 100}}, RowVol,
         {{0, 1, 100}, {0, 2, 20}, {0, 3, 40}, {0, 4, 60}, {0, 5, 80}, {0, 6, 100}, {0, 7, 100}}},
        {"the remembered point stays while the pointer moves back", {}, true,
         {{6, 0}, {10, 240}, {8, 120}}, RowPitch,
         {{0, 6, 0}, {0, 7, 60}, {0, 8, 120}, {0, 9, 180}, {0, 10, 240}}},
        {"the line stops at the pattern's end", {}, true,
         {{14, 0}, {18, 48}}, RowShift,
         {{0, 14, 0}, {0, 15, 12}, {0, 16, 0}, {0, 17, 0}}},
    };
    // In the pitch case the line keeps its start at step 6. Drawing back to step 8 redraws up to
    // 8, while steps 9 and 10 keep the 180 and 240 of the line drawn to step 10.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PianoFixture fresh;
        for (int i : c.selected) fresh.song.Channel(i).Selected = true;
        for (size_t k = 0; k < c.points.size(); ++k) {
            const auto [step, value] = c.points[k];
            // A left drag sets each point through SetGraphValue, and a right drag starts a line at
            // the first point and draws from that remembered point to each later one.
            if (!c.line)
                fresh.edit.SetGraphValue(0, step, c.row, value);
            else if (k == 0)
                fresh.edit.StartLine(0, step, c.row, value);
            else
                fresh.edit.DrawLine(0, step, c.row, value);
        }
        fresh.edit.EndGesture();
        // In the first case channel 0's step 4 goes from 120 to 100, a change of -20, so channel
        // 1's 10 would become -10 and clamps to 0. From 120 to 128 is +8, giving channel 1 18. The
        // line from (14, 0) to (18, 48) rises 12 per step, but steps 16 and 17 lie past the played
        // steps and keep 0.
        for (const auto& [ch, step, value] : c.expect)
            EXPECT_EQ(fresh.Value(ch, step, c.row), value) << "channel " << ch << " step " << step;
        // Each case, however many points it has, makes exactly one undo step.
        EXPECT_EQ(fresh.song.History.Depth(), 1u);
    }
}

} // namespace
