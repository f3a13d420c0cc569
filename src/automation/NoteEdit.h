#pragma once
#include <algorithm>
#include <cstdint>

#include "song/RecChannel.h"

namespace pulsaro {

// The note events of one target in a note list (the song's NoteEvents) as the piano roll edits
// them: a note event packs note, velocity and pan; a length event (target + 16) may follow it
// directly, else the note lasts one step. Qt-free. Changes: GUI thread, AutomationLock held.
inline constexpr int32_t kNoteLengthTargetOffset = 16;
inline constexpr int32_t kDrawnVelocity = 100;
inline constexpr int32_t kCentrePan = 64;

inline int32_t NoteValue(int32_t note, int32_t velocity, int32_t pan) {
    return (note & 0xFF) | (velocity & 0xFF) << 8 | (pan & 0xFF) << 16;
}
inline int32_t NoteOfValue(int32_t value) { return value & 0xFF; }
inline int32_t VelocityOfValue(int32_t value) { return value >> 8 & 0xFF; }

// One note as drawn: its index in the list, start tick, length in ticks and note number.
struct TNoteBar {
    int32_t Index;
    int32_t Start;
    int32_t Length;
    int32_t Note;
};

// The length of the note at `index`: its length event's value, or one step without one.
int32_t NoteLength(const TRecChannel& list, int32_t index, int32_t ticksPerStep);
// Sets the note's length, inserting a length event behind it when it has none.
void SetNoteLengthOrInsert(TRecChannel& list, int32_t index, int32_t length);
// Moves the note (with its length event) to `start` and gives it note number `note`, keeping
// velocity and pan. Returns the note's new index.
int32_t MoveNoteTo(TRecChannel& list, int32_t index, int32_t start, int32_t note);
// Inserts a copy of the note and its length event directly before it; returns the copy's index
// (the original moves behind it).
int32_t CopyNote(TRecChannel& list, int32_t index);
// Removes the note together with its length event.
void DeleteNote(TRecChannel& list, int32_t index);
// The longest length among the notes of `target` (one step at least). Scans the whole list.
int32_t LongestNote(const TRecChannel& list, int32_t target, int32_t ticksPerStep);

// Calls f(TNoteBar) in list order for every note of `target` whose bar overlaps ticks
// [from, to). `longest` bounds how far before `from` a note can start and still reach into the
// range (LongestNote or more): the walk starts there by binary search, so its cost grows with
// the notes near the range, not with the list.
template <typename F>
void ForNotesIn(const TRecChannel& list, int32_t target, int32_t from, int32_t to, int32_t longest,
                int32_t ticksPerStep, F&& f) {
    const int64_t first = int64_t{from} - longest;
    const TRecEvent* it = std::lower_bound(list.begin(), list.end(), first,
                                           [](const TRecEvent& e, int64_t t) { return e.Time < t; });
    for (; it != list.end() && it->Time < to; ++it) {
        if (it->Target != target) continue;
        const int32_t index = static_cast<int32_t>(it - list.begin());
        const int32_t length = NoteLength(list, index, ticksPerStep);
        if (int64_t{it->Time} + length <= from) continue;
        f(TNoteBar{index, it->Time, length, NoteOfValue(it->Value)});
    }
}

} // namespace pulsaro
