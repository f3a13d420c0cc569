#include "automation/NoteEdit.h"

#include <gtest/gtest.h>

#include <vector>

namespace pulsaro {
namespace {

constexpr int32_t A = 0x3000, B = 65536 + 0x3000;  // two channels' note targets

std::vector<TRecEvent> Events(const TRecChannel& list) { return list.ToVector(); }

// A's note 60 at 0 without a length, A's note 62 at 48 lasting 96, B's note 64 at 48.
TNoteRecChannel Fixture() {
    TNoteRecChannel list;
    list = {{0, A, NoteValue(60, 100, 64)}, {48, A, NoteValue(62, 90, 30)}, {48, A + 16, 96},
            {48, B, NoteValue(64, 100, 64)}};
    return list;
}

TEST(NoteEdit, ANoteWithoutLengthEventGetsOneWhenResizedAndKeepsItWhenMoved) {
    TNoteRecChannel list = Fixture();
    EXPECT_EQ(NoteLength(list, 0, 24), 24);
    SetNoteLengthOrInsert(list, 0, 7);
    ASSERT_EQ(list.Count, 5);
    EXPECT_EQ(NoteLength(list, 0, 24), 7);
    EXPECT_EQ(list[1], (TRecEvent{0, A + 16, 7}));
    // Past both notes at 48: the note travels with its length, and the returned index follows it.
    const int32_t moved = MoveNoteTo(list, 0, 72, 59);
    EXPECT_EQ(moved, 3);
    EXPECT_EQ(list[3], (TRecEvent{72, A, NoteValue(59, 100, 64)}));
    EXPECT_EQ(list[4], (TRecEvent{72, A + 16, 7}));
    // A length that exists is only rewritten.
    SetNoteLengthOrInsert(list, 0, 5);
    EXPECT_EQ(list.Count, 5);
    EXPECT_EQ(NoteLength(list, 0, 24), 5);
}

TEST(NoteEdit, MovingKeepsVelocityAndPanAndMayMoveBeforeOtherNotes) {
    TNoteRecChannel list = Fixture();
    const int32_t moved = MoveNoteTo(list, 1, 0, 70);  // A's 62 back to tick 0
    EXPECT_EQ(moved, 0);
    EXPECT_EQ(list[0], (TRecEvent{0, A, NoteValue(70, 90, 30)}));
    EXPECT_EQ(list[1], (TRecEvent{0, A + 16, 96}));
    EXPECT_EQ(NoteOfValue(list[2].Value), 60);
    // The same tick only rewrites the note byte.
    EXPECT_EQ(MoveNoteTo(list, 3, 48, 1), 3);
    EXPECT_EQ(list[3].Value, NoteValue(1, 100, 64));
}

TEST(NoteEdit, CopyAndDeleteTakeTheLengthEventAlong) {
    TNoteRecChannel list = Fixture();
    const std::vector<TRecEvent> before = Events(list);
    EXPECT_EQ(CopyNote(list, 1), 1);
    ASSERT_EQ(list.Count, 6);
    for (int i : {1, 3}) {
        EXPECT_EQ(list[i], before[1]) << i;
        EXPECT_EQ(list[i + 1], before[2]) << i;
    }
    DeleteNote(list, 3);
    EXPECT_EQ(Events(list), before);
    DeleteNote(list, 0);  // no length event: only the note goes
    EXPECT_EQ(Events(list), std::vector<TRecEvent>(before.begin() + 1, before.end()));
}

TEST(NoteEdit, TheWalkFindsNotesReachingIntoTheRangeOfTheirTargetOnly) {
    TNoteRecChannel list = Fixture();
    list.AddNote(A, NoteValue(50, 100, 64), 0, 2000);
    const int32_t longest = LongestNote(list, A, 24);
    EXPECT_EQ(longest, 96);
    struct Case {
        int32_t from, to;
        std::vector<int32_t> notes;
    } cases[] = {
        {0, 1, {60}},          {24, 48, {}},       {24, 49, {62}},
        {143, 2000, {62}},     {144, 2000, {}},    {0, 3000, {60, 62, 50}},
    };
    for (const Case& c : cases) {
        std::vector<int32_t> notes;
        ForNotesIn(list, A, c.from, c.to, longest, 24, [&](const TNoteBar& bar) {
            EXPECT_EQ(NoteLength(list, bar.Index, 24), bar.Length);
            notes.push_back(bar.Note);
        });
        EXPECT_EQ(notes, c.notes) << c.from << ".." << c.to;
    }
}

} // namespace
} // namespace pulsaro
