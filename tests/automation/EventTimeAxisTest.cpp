/*
 * Checks the time axis's snapping by mode, the grid spacing it picks for a zoom, pixel-tick
 * conversion around a scroll tick, bar:step:tick position text and the note-row mapping.
 */
#include "automation/EventTimeAxis.h"

#include <gtest/gtest.h>

namespace pulsaro {
namespace {

// Note rounds to the nearest 24-tick step, with the half-way tick going up (36 → 48). Bar does the
// same on 384-tick bars (192 → 384). Under Note, a negative tick comes back unchanged.
TEST(EventTimeAxis, SnapModes) {
    TEventTimeAxis axis;  // 24 ticks per step, 16 steps, 2 ticks per pixel
    struct Case {
        TEventSnap mode;
        int32_t tick, snapped;
    } cases[] = {
        {TEventSnap::Tick, 35, 35},  {TEventSnap::Note, 35, 24},  {TEventSnap::Note, 36, 48},
        {TEventSnap::Note, 0, 0},    {TEventSnap::Bar, 191, 0},   {TEventSnap::Bar, 192, 384},
        {TEventSnap::Auto, 11, 0},   {TEventSnap::Auto, 12, 24},  {TEventSnap::Note, -5, -5},
    };
    for (const Case& c : cases) EXPECT_EQ(axis.Snap(c.tick, c.mode), c.snapped) << c.tick;
}

TEST(EventTimeAxis, GridStepKeepsLinesApartUpToABar) {
    struct Case {
        int32_t zoom, ticksPerStep, notes, grid;
    } cases[] = {
        {1, 24, 16, 24},   // 24 pixels a step
        {2, 24, 16, 24},   // 12 pixels
        {3, 24, 16, 48},   // 8 pixels a step: two steps
        {16, 24, 16, 192}, // 1.5 pixels a step: 8 steps
        {16, 24, 4, 96},   // never more than the bar
        {2, 6, 16, 12},    // 3 pixels a step: 6-tick steps need only 6 pixels
        {1, 6, 16, 6},
    };
    for (const Case& c : cases) {
        // Arguments in order: zoom in ticks per pixel, scroll tick, ticks per step, steps per bar.
        TEventTimeAxis axis{c.zoom, 0, c.ticksPerStep, c.notes};
        EXPECT_EQ(axis.GridStep(), c.grid) << c.zoom << " " << c.ticksPerStep;
    }
}

TEST(EventTimeAxis, PixelsAndTicksRoundTripAtTheScroll) {
    TEventTimeAxis axis{4, 1000, 24, 16};
    EXPECT_EQ(axis.TickToX(1000), 0);
    // (1040 − 1000) / 4 = 10: the scroll is subtracted first, then the result is divided by the
    // zoom.
    EXPECT_EQ(axis.TickToX(1040), 10);
    EXPECT_EQ(axis.XToTick(10), 1040);
    EXPECT_EQ(axis.XToTick(0), 1000);
    EXPECT_EQ(axis.ScrollReach(2), 10 * 384);
    EXPECT_EQ(axis.ScrollReach(600), axis.ScrollMax());
}

TEST(EventTimeAxis, PositionTextAndNoteRows) {
    EXPECT_EQ(EventPositionText(0, 24, 16), "001:01:01");
    // 461 ticks is bar 2, step 4 (72 ticks) and tick 6 (5 left), each field counted from 1.
    EXPECT_EQ(EventPositionText(384 + 24 * 3 + 5, 24, 16), "002:04:06");
    EXPECT_EQ(EventPositionText(1000 * 384, 24, 16), "1001:01:01");
    for (int note : {0, 60, 124}) {
        EXPECT_EQ(TNoteRows::YToNote(TNoteRows::NoteY(note, 300), 300), note);
        EXPECT_EQ(TNoteRows::YToNote(TNoteRows::NoteY(note, 300) + 11, 300), note);
    }
    // A Y above or below the rows clamps to note 124 or note 0.
    EXPECT_EQ(TNoteRows::YToNote(-50, 0), 124);
    EXPECT_EQ(TNoteRows::YToNote(5000, 0), 0);
}

} // namespace
} // namespace pulsaro
