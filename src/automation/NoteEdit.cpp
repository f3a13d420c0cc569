/*
 * Edits one note list in place, keeping each note's optional length event directly behind its
 * note. Every change goes through TRecChannel's HasLengthEvent, InsertGap, MoveNote, SetNoteLength
 * and DeleteEvents. The indices passed in are those of note events.
 */
#include "automation/NoteEdit.h"

namespace pulsaro {

int32_t NoteLength(const TRecChannel& list, int32_t index, int32_t ticksPerStep) {
    return list.HasLengthEvent(index) ? list[static_cast<size_t>(index) + 1].Value : ticksPerStep;
}

void SetNoteLengthOrInsert(TRecChannel& list, int32_t index, int32_t length) {
    if (index < 0 || index >= list.Count) return;
    if (list.HasLengthEvent(index)) {
        list.SetNoteLength(index, length);
        return;
    }
    list.InsertGap(index + 1, 1);
    const TRecEvent& note = list[static_cast<size_t>(index)];
    // The new length event takes the note's time and the note's target plus
    // kNoteLengthTargetOffset.
    list[static_cast<size_t>(index) + 1] = {note.Time, note.Target + kNoteLengthTargetOffset, length};
}

int32_t MoveNoteTo(TRecChannel& list, int32_t index, int32_t start, int32_t note) {
    if (index < 0 || index >= list.Count) return index;
    if (list[static_cast<size_t>(index)].Time != start) index = list.MoveNote(index, start);
    int32_t& value = list[static_cast<size_t>(index)].Value;
    // Only the low byte, the note number, changes; velocity and pan in bits 8..23 stay. A note of
    // 300 is stored as 44.
    value = (value & ~0xFF) | (note & 0xFF);
    return index;
}

int32_t CopyNote(TRecChannel& list, int32_t index) {
    if (index < 0 || index >= list.Count) return index;
    const int32_t n = list.HasLengthEvent(index) ? 2 : 1;
    // After InsertGap the original sits n places further on. Copying from index + n + i fills the
    // gap with the note and then its length event, so the copy takes the old index.
    list.InsertGap(index, n);
    for (int32_t i = 0; i < n; ++i)
        list[static_cast<size_t>(index + i)] = list[static_cast<size_t>(index + n + i)];
    return index;
}

void DeleteNote(TRecChannel& list, int32_t index) {
    list.DeleteEvents(index, list.HasLengthEvent(index) ? 2 : 1);
}

int32_t LongestNote(const TRecChannel& list, int32_t target, int32_t ticksPerStep) {
    // Starting at ticksPerStep keeps the result at least one step, even when target has no notes.
    int32_t longest = ticksPerStep;
    for (int32_t i = 0; i < list.Count; ++i)
        if (list[static_cast<size_t>(i)].Target == target) longest = std::max(longest, NoteLength(list, i, ticksPerStep));
    return longest;
}

} // namespace pulsaro
