/*
 * Tests the recorded-event lists. TCtrlRecChannel keeps events in time order with growable
 * capacity, overwrites an event at the same tick and target, and supports simplification, cursors,
 * line drawing and interpolation. TNoteRecChannel adds notes with paired length events. PlayIndex
 * is checked after edits that insert or remove events before it. A seeded random test compares the
 * one-pass take merge with recording event by event.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <random>

#include "song/RecChannel.h"

using namespace pulsaro;

namespace {

std::vector<TRecEvent> Events(const TRecChannel& list) { return list.ToVector(); }

} // namespace

namespace pulsaro {
// Lets GoogleTest print a failing TRecEvent. It must sit in namespace pulsaro so that
// argument-dependent lookup finds it.
void PrintTo(const TRecEvent& e, std::ostream* os) { *os << "{" << e.Time << ", " << e.Target << ", " << e.Value << "}"; }
} // namespace pulsaro

TEST(RecChannel, CapacityGrowsInSteps) {
    TCtrlRecChannel list;
    EXPECT_EQ(list.Capacity(), 1024);
    // 1025 events exceed the first 1024 slots, so capacity becomes 1025 + 1024; Clear returns it
    // to 1024.
    for (int i = 0; i < 1025; ++i) list.Append(i, 1, i);
    EXPECT_EQ(list.Capacity(), 1025 + 1024);
    list.Clear();
    EXPECT_EQ(list.Capacity(), 1024);
    EXPECT_EQ(list.Count, 0);
}

TEST(RecChannel, RecordEventOverwritesSameTickAndTarget) {
    TCtrlRecChannel list;
    list.RecordEvent(10, 7, 1);
    list.RecordEvent(10, 8, 2);
    list.RecordEvent(5, 7, 3);
    list.RecordEvent(10, 7, 4);  // same tick and target: overwritten
    list.RecordEvent(20, 7, 5);
    // Events stay in time order, and at tick 10 target 7 keeps its place ahead of target 8 after
    // the overwrite.
    EXPECT_EQ(Events(list), (std::vector<TRecEvent>{{5, 7, 3}, {10, 7, 4}, {10, 8, 2}, {20, 7, 5}}));

    // A take holds both moves of one tick; merged, only the last remains.
    TCtrlRecChannel take;
    take.Append(30, 9, 1);
    take.Append(30, 9, 2);
    EXPECT_EQ(take.Count, 2);
    // CopyFrom merges the way RecordEvent does: the two tick-30 moves on target 9 collapse to the
    // later one, leaving five events.
    list.CopyFrom(take);
    EXPECT_EQ(list[4], (TRecEvent{30, 9, 2}));
    EXPECT_EQ(list.Count, 5);
}

TEST(RecChannel, SimplifyKeepsFirstOfRepeatedValues) {
    TCtrlRecChannel list;
    // For each target, a value equal to that target's previous value is dropped. Target 1 runs 5,
    // 5, 6, 6, 5 and keeps ticks 0, 3 and 6, while target 2 keeps only tick 1.
    list.Assign({{0, 1, 5}, {1, 2, 5}, {2, 1, 5}, {3, 1, 6}, {4, 1, 6}, {5, 2, 5}, {6, 1, 5}});
    list.PlayIndex = 5;
    list.Simplify();
    EXPECT_EQ(Events(list), (std::vector<TRecEvent>{{0, 1, 5}, {1, 2, 5}, {3, 1, 6}, {6, 1, 5}}));
    EXPECT_EQ(list.PlayIndex, 3);  // two removed events lay before it
}

TEST(RecChannel, CursorsSeekAndNextDue) {
    TCtrlRecChannel list;
    list.Assign({{0, 1, 0}, {10, 1, 1}, {10, 2, 2}, {20, 1, 3}});
    int32_t cursor = 3;
    // Seek moves the cursor to the first event at or after the time, backwards as well: 10 gives
    // 1, 11 gives 3, and 99 gives the end, 4.
    list.Seek(cursor, 10);
    EXPECT_EQ(cursor, 1);
    list.Seek(cursor, 11);
    EXPECT_EQ(cursor, 3);
    list.Seek(cursor, 99);
    EXPECT_EQ(cursor, 4);
    cursor = 0;
    int due = 0;
    while (list.NextDue(cursor, 11)) ++due;
    // NextDue hands out the events before tick 11 (ticks 0, 10 and 10), advancing the cursor each
    // time.
    EXPECT_EQ(due, 3);
    EXPECT_EQ(list.NextDue(cursor, 11), nullptr);

    list.PlayIndex = 3;
    // Inserting two slots at 1 moves PlayIndex from 3 to 5; deleting four from 0 then moves it
    // from 5 to 1.
    list.InsertGap(1, 2);
    EXPECT_EQ(list.PlayIndex, 5);
    list.DeleteEvents(0, 4);
    EXPECT_EQ(list.PlayIndex, 1);
    TCtrlRecChannel empty;
    cursor = 7;
    empty.Seek(cursor, 5);
    EXPECT_EQ(cursor, 0);
}

TEST(RecChannel, DrawLineReservesAndFillsEveryTick) {
    TCtrlRecChannel list;
    list.Assign({{2, 5, 100}, {3, 9, 1}, {8, 5, 100}});
    // From tick 2 to tick 6 the values 0..10 are truncated, so 2.5 becomes 2 and 7.5 becomes 7.
    // The old value 100 at tick 2 is overwritten, and the one at tick 8 is kept.
    list.DrawLine(6, 2, false, 10, 0, 5);  // swapped into (2, 0) .. (6, 10)
    std::vector<int32_t> values;
    for (const auto& e : list)
        if (e.Target == 5) values.push_back(e.Value);
    EXPECT_EQ(values, (std::vector<int32_t>{0, 2, 5, 7, 10, 100}));
    EXPECT_EQ(list[1], (TRecEvent{3, 9, 1}));  // other targets keep their place, placeholders follow
    EXPECT_EQ(list.Count, 7);
    for (int i = 1; i < list.Count; ++i) EXPECT_LE(list[i - 1].Time, list[i].Time);

    TCtrlRecChannel f;
    f.DrawLine(0, 4, true, 0, 1 << 20, 3);  // 0.0 .. 1.0 as float
    EXPECT_EQ(std::bit_cast<float>(f[2].Value), 0.5f);
    EXPECT_EQ(std::bit_cast<float>(f[4].Value), 1.0f);
}

TEST(RecChannel, InterpolateBetweenEvents) {
    TCtrlRecChannel list;
    list.Assign({{0, 4, 0}, {4, 4, 8}, {5, 6, 1}, {8, 4, 8}});
    list.Interpolate(0, 100, false, 4);
    std::vector<TRecEvent> four;
    for (const auto& e : list)
        if (e.Target == 4) four.push_back(e);
    // 0..4 filled, then 8 repeats 8 over 5..8 and Simplify keeps only the first.
    EXPECT_EQ(four, (std::vector<TRecEvent>{{0, 4, 0}, {1, 4, 2}, {2, 4, 4}, {3, 4, 6}, {4, 4, 8}}));
    // Interpolation must leave no placeholder events behind.
    for (const auto& e : list) EXPECT_NE(e.Target, kDeletedTarget);
}

TEST(RecChannel, NotesWithLengthEvents) {
    TNoteRecChannel notes;
    const int32_t target = 2 * 65536 + 0x3000;
    // AddNote takes the length before the time. This note sits at tick 48 with length 0, and the
    // next at tick 24 with length 96, so the later call returns index 0 and gets a length event
    // with target + 16 at index 1.
    notes.AddNote(target, 60, 0, 48);
    const int32_t i = notes.AddNote(target, 62, 96, 24);
    EXPECT_EQ(i, 0);
    EXPECT_TRUE(notes.HasLengthEvent(0));
    EXPECT_FALSE(notes.HasLengthEvent(2));
    notes.SetNoteLength(0, 12);
    EXPECT_EQ(notes[1], (TRecEvent{24, target + 16, 12}));
    // MoveNote takes the length event along and returns the note's new index, 1, behind the note
    // at tick 48.
    const int32_t moved = notes.MoveNote(0, 100);
    EXPECT_EQ(moved, 1);
    EXPECT_EQ(Events(notes), (std::vector<TRecEvent>{{48, target, 60}, {100, target, 62}, {100, target + 16, 12}}));
    // Unlike the overwrite in a controller list, this adds a fourth event at tick 48 for the same
    // target.
    notes.RecordEvent(48, target, 64);
    EXPECT_EQ(notes.Count, 4);
}

TEST(RecChannel, MergingATakeEqualsRecordingItEventByEvent) {
    // Seeded random lists and takes (repeated ticks and targets, placeholders, a played part):
    // the one-pass merge gives the same events and play position as RecordEvent one by one.
    std::mt19937 rng(2026);
    auto pick = [&](int n) { return static_cast<int32_t>(rng() % static_cast<uint32_t>(n)); };
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        std::vector<TRecEvent> base;
        for (int k = pick(40); k > 0; --k) base.push_back({pick(30), pick(5) == 0 ? kDeletedTarget : pick(4), pick(100)});
        // Time order with ties kept in the order they were generated, so base is a sorted list.
        std::stable_sort(base.begin(), base.end(), [](auto& a, auto& b) { return a.Time < b.Time; });
        TCtrlRecChannel take;
        for (int k = pick(40); k > 0; --k) take.Append(pick(35), pick(6) == 0 ? kDeletedTarget : pick(4), pick(100));
        TCtrlRecChannel fast, slow;
        fast.Assign(base);
        slow.Assign(base);
        // Any play position from 0 to the end, so events are merged both before and after it.
        fast.PlayIndex = slow.PlayIndex = pick(static_cast<int>(base.size()) + 1);
        fast.CopyFrom(take);
        for (const TRecEvent& e : take)
            if (e.Target != kDeletedTarget) slow.RecordEvent(e.Time, e.Target, e.Value);
        ASSERT_EQ(Events(fast), Events(slow));
        ASSERT_EQ(fast.PlayIndex, slow.PlayIndex);
    }
}
