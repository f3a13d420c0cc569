#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "song/RecEvent.h"

namespace pulsaro {

// A growable, time-sorted list of timed events. Events with equal Time keep their insertion
// order. The caller holds AutomationLock unless the list is one no other thread reads.
// Indexes are event positions; a cursor (PlayIndex, RecordIndex or any index) is moved by Seek.
class TRecChannel {
public:
    static constexpr int32_t kCapacityStep = 1024;  // events added whenever the list must grow

    TRecChannel() { Clear(); }
    virtual ~TRecChannel() = default;
    TRecChannel(const TRecChannel&) = default;
    TRecChannel& operator=(const TRecChannel&) = default;

    // Stores one event at `time` by this list's rule.
    virtual void RecordEvent(int32_t time, int32_t target, int32_t value) = 0;
    // Removes every event whose Target is -1, keeping order.
    virtual void Compact();

    void InsertGap(int32_t index, int32_t n);
    void DeleteEvents(int32_t index, int32_t n);
    // Moves `cursor` to the first event with Time >= time (or Count), stepping from where it is.
    void Seek(int32_t& cursor, int32_t time) const;
    // The event at the cursor when its Time < limit (the cursor then moves past it), else null.
    const TRecEvent* NextDue(int32_t& cursor, int32_t limit) const;
    void Append(int32_t time, int32_t target, int32_t value);
    // Takes n events out at index, gives them Time = newTime and inserts them again before the
    // first event at or after newTime. Returns their new index.
    int32_t MoveEvents(int32_t index, int32_t newTime, int32_t n);
    // Note events: the note, followed by its length event (target + 16) when length > 0.
    int32_t AddNote(int32_t target, int32_t value, int32_t length, int32_t time);
    int32_t MoveNote(int32_t index, int32_t newTime);
    void SetNoteLength(int32_t index, int32_t length);
    bool HasLengthEvent(int32_t index) const;
    // Makes sure every tick from..to has an event of `target` or a placeholder (Target -1) that
    // RecordEvent can take over, inserting all placeholders in one pass.
    void ReserveTicks(int32_t target, int32_t from, int32_t to);
    void Clear();
    void ResetCursors() { PlayIndex = RecordIndex = 0; }

    int32_t Count = 0;
    int32_t PlayIndex = 0;
    int32_t RecordIndex = 0;
    int32_t Capacity() const { return static_cast<int32_t>(Events.size()); }

    // Container view of the events in use.
    size_t size() const { return static_cast<size_t>(Count); }
    bool empty() const { return Count == 0; }
    TRecEvent& operator[](size_t i) { return Events[i]; }
    const TRecEvent& operator[](size_t i) const { return Events[i]; }
    TRecEvent* begin() { return Events.data(); }
    TRecEvent* end() { return Events.data() + Count; }
    const TRecEvent* begin() const { return Events.data(); }
    const TRecEvent* end() const { return Events.data() + Count; }
    void push_back(const TRecEvent& e) { Append(e.Time, e.Target, e.Value); }
    void clear() { Clear(); }
    // Replaces the contents (used by loading and by undo).
    void Assign(const std::vector<TRecEvent>& events);
    TRecChannel& operator=(std::initializer_list<TRecEvent> events) {
        Assign(std::vector<TRecEvent>(events));
        return *this;
    }
    // Sets Count, growing the list; new events are placeholders (Target -1).
    void resize(size_t n);
    std::vector<TRecEvent> ToVector() const { return {begin(), end()}; }

protected:
    void Grow(int32_t needed);
    int32_t InsertAt(int32_t index, const TRecEvent& e);

    std::vector<TRecEvent> Events;  // Capacity() slots, the first Count in use
};

// The song's parameter events: one event per target and tick.
class TCtrlRecChannel : public TRecChannel {
public:
    using TRecChannel::operator=;
    // Overwrites the event of this target (or a placeholder) at that tick, else inserts after the
    // events of that tick.
    void RecordEvent(int32_t time, int32_t target, int32_t value) override;
    // Drops every event that repeats its target's previous value, then compacts.
    void Compact() override { Simplify(); }
    void Simplify();
    // Records every event of `source` in its order, as RecordEvent one by one would (PlayIndex
    // included), in one pass: O(n + m log m) for n events here and m in the source.
    void CopyFrom(const TRecChannel& source);
    // Records a straight line from (t1, a) to (t2, b) on every tick; with isFloat the values are
    // fixed point with 20 fraction bits and recorded as float bits.
    void DrawLine(int32_t t1, int32_t t2, bool isFloat, int32_t a, int32_t b, int32_t target);
    // Fills the ticks between consecutive events of the target from..to with interpolated values.
    void Interpolate(int32_t from, int32_t to, bool isFloat, int32_t target);
};

// Note events of the event editor: every event is kept.
class TNoteRecChannel : public TRecChannel {
public:
    using TRecChannel::operator=;
    void RecordEvent(int32_t time, int32_t target, int32_t value) override;
};

} // namespace pulsaro
