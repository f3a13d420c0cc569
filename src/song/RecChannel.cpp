/*
 * Keeps time-ordered event lists for recorded automation and notes. Events is storage with spare
 * capacity, and Count is its used prefix. Placeholders carry kDeletedTarget. Edits shift the two
 * cursors, PlayIndex and RecordIndex, so they keep marking the same events.
 * TCtrlRecChannel::RecordEvent overwrites an event of the same target or a placeholder on the same
 * tick instead of adding a new one, and the line, interpolation and simplify tools build on that.
 * TNoteRecChannel always inserts. ReserveTicks makes placeholders before a run of RecordEvent
 * calls, and Compact removes any left over.
 */
#include "song/RecChannel.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>
#include <unordered_map>

namespace pulsaro {

void TRecChannel::Clear() {
    // Keeps kCapacityStep placeholder slots as storage while the list itself becomes empty.
    Events.assign(kCapacityStep, TRecEvent{0, kDeletedTarget, 0});
    Count = 0;
    ResetCursors();
}

void TRecChannel::Grow(int32_t needed) {
    // Adds kCapacityStep spare slots so repeated appends don't resize each time; it never shrinks.
    if (needed > Capacity()) Events.resize(static_cast<size_t>(needed) + kCapacityStep, TRecEvent{0, kDeletedTarget, 0});
}

void TRecChannel::Assign(const std::vector<TRecEvent>& events) {
    Clear();
    Grow(static_cast<int32_t>(events.size()));
    std::copy(events.begin(), events.end(), Events.begin());
    Count = static_cast<int32_t>(events.size());
}

void TRecChannel::resize(size_t n) {
    // Caps n so that n + kCapacityStep cannot overflow int32; new entries are placeholders and
    // both cursors are clamped to the new count.
    const int32_t count = static_cast<int32_t>(std::min<size_t>(n, INT32_MAX - kCapacityStep));
    Grow(count);
    for (int32_t i = Count; i < count; ++i) Events[i] = {0, kDeletedTarget, 0};
    Count = count;
    PlayIndex = std::min(PlayIndex, Count);
    RecordIndex = std::min(RecordIndex, Count);
}

void TRecChannel::InsertGap(int32_t index, int32_t n) {
    if (n <= 0) return;
    index = std::clamp(index, 0, Count);
    Grow(Count + n);
    std::move_backward(Events.begin() + index, Events.begin() + Count, Events.begin() + Count + n);
    std::fill_n(Events.begin() + index, n, TRecEvent{0, kDeletedTarget, 0});
    Count += n;
    // Only a gap strictly before PlayIndex shifts it. With PlayIndex 5, a gap of 2 at 3 gives 7,
    // while a gap at 5 leaves 5, so the new slots count as unplayed; RecordIndex never moves here.
    if (index < PlayIndex) PlayIndex += n;
}

void TRecChannel::DeleteEvents(int32_t index, int32_t n) {
    if (index < 0 || index >= Count || n <= 0) return;
    n = std::min(n, Count - index);
    std::move(Events.begin() + index + n, Events.begin() + Count, Events.begin() + index);
    Count -= n;
    // With PlayIndex 6, deleting 2 at 3 gives 4, and deleting 5 at 3 gives max(3, 1) = 3.
    if (index < PlayIndex) PlayIndex = std::max(index, PlayIndex - n);
    RecordIndex = std::min(RecordIndex, Count);
}

// Steps back, then forward, from the cursor's current place to the first event with Time >= time,
// so a nearby cursor is cheap; this assumes events are sorted by time.
void TRecChannel::Seek(int32_t& cursor, int32_t time) const {
    cursor = std::clamp(cursor, 0, Count);
    while (cursor > 0 && Events[cursor - 1].Time >= time) --cursor;
    while (cursor < Count && Events[cursor].Time < time) ++cursor;
}

// Returns the cursor's event and advances past it while its time is before limit; otherwise
// returns nullptr and leaves the cursor alone.
const TRecEvent* TRecChannel::NextDue(int32_t& cursor, int32_t limit) const {
    if (cursor < 0 || cursor >= Count || Events[cursor].Time >= limit) return nullptr;
    return &Events[cursor++];
}

// Does not check order; the caller must keep times ascending.
void TRecChannel::Append(int32_t time, int32_t target, int32_t value) {
    Grow(Count + 1);
    Events[Count++] = {time, target, value};
}

int32_t TRecChannel::InsertAt(int32_t index, const TRecEvent& e) {
    index = std::clamp(index, 0, Count);
    InsertGap(index, 1);
    Events[index] = e;
    return index;
}

// All moved events take newTime and land before any events already on that tick; the return value
// is their new first index.
int32_t TRecChannel::MoveEvents(int32_t index, int32_t newTime, int32_t n) {
    if (index < 0 || index >= Count || n <= 0) return index;
    n = std::min(n, Count - index);
    std::vector<TRecEvent> moving(Events.begin() + index, Events.begin() + index + n);
    DeleteEvents(index, n);
    int32_t at = 0;
    while (at < Count && Events[at].Time < newTime) ++at;
    InsertGap(at, n);
    for (int32_t i = 0; i < n; ++i) Events[at + i] = {newTime, moving[i].Target, moving[i].Value};
    return at;
}

bool TRecChannel::HasLengthEvent(int32_t index) const {
    return index >= 0 && index + 1 < Count && Events[index].Target != kDeletedTarget &&
           Events[index + 1].Target == Events[index].Target + 16;
}

// Seek puts the note before the existing events of its tick, and a positive length adds an event
// right after it with target + 16.
int32_t TRecChannel::AddNote(int32_t target, int32_t value, int32_t length, int32_t time) {
    Seek(RecordIndex, time);
    const int32_t index = InsertAt(RecordIndex, {time, target, value});
    if (length > 0) InsertAt(index + 1, {time, target + 16, length});
    return index;
}

int32_t TRecChannel::MoveNote(int32_t index, int32_t newTime) {
    return MoveEvents(index, newTime, HasLengthEvent(index) ? 2 : 1);
}

void TRecChannel::SetNoteLength(int32_t index, int32_t length) {
    if (HasLengthEvent(index)) Events[index + 1].Value = length;
}

// Adds one placeholder for each tick in from..to with no event of target, after that tick's own
// events. For example, with range 10..12 and an event only at 11, two placeholders go in, at 10
// and 12.
void TRecChannel::ReserveTicks(int32_t target, int32_t from, int32_t to) {
    from = std::max(from, 0);
    if (to < from) return;
    int32_t lo = 0;
    Seek(lo, from);
    int32_t hi = lo;
    while (hi < Count && Events[hi].Time <= to) ++hi;
    // Ticks of the range that already have an event of the target.
    std::vector<bool> has(static_cast<size_t>(to - from) + 1, false);
    for (int32_t i = lo; i < hi; ++i)
        if (Events[i].Target == target) has[static_cast<size_t>(Events[i].Time - from)] = true;
    const int32_t missing = static_cast<int32_t>(std::count(has.begin(), has.end(), false));
    if (missing == 0) return;
    std::vector<TRecEvent> range(Events.begin() + lo, Events.begin() + hi);
    // The gap at hi plus the saved range fill lo..hi+missing exactly, because every saved event
    // has a time within from..to.
    InsertGap(hi, missing);
    // Rebuild the range: each tick's own events, then its placeholder when it has none.
    int32_t out = lo;
    size_t in = 0;
    for (int32_t t = from; t <= to; ++t) {
        while (in < range.size() && range[in].Time == t) Events[out++] = range[in++];
        if (!has[static_cast<size_t>(t - from)]) Events[out++] = {t, kDeletedTarget, 0};
    }
}

// Removes placeholders and moves each cursor back once for every placeholder removed before it.
void TRecChannel::Compact() {
    int32_t out = 0, play = PlayIndex, record = RecordIndex;
    for (int32_t i = 0; i < Count; ++i) {
        if (Events[i].Target == kDeletedTarget) {
            if (i < PlayIndex) --play;
            if (i < RecordIndex) --record;
            continue;
        }
        Events[out++] = Events[i];
    }
    Count = out;
    PlayIndex = std::max(play, 0);
    RecordIndex = std::max(record, 0);
}

// The first event on this tick with the same target, or a placeholder, is overwritten in place.
// Otherwise the event goes after the tick's events and RecordIndex moves past it.
void TCtrlRecChannel::RecordEvent(int32_t time, int32_t target, int32_t value) {
    Seek(RecordIndex, time);
    int32_t i = RecordIndex;
    for (; i < Count && Events[i].Time == time; ++i)
        if (Events[i].Target == target || Events[i].Target == kDeletedTarget) {
            Events[i].Target = target;
            Events[i].Value = value;
            return;
        }
    InsertAt(i, {time, target, value});
    RecordIndex = i + 1;
}

// Removes, in list order, each event that repeats the last value seen for its target; for target 3
// with values 5,5,7,7 this keeps 5,7. Compact then removes every placeholder.
void TCtrlRecChannel::Simplify() {
    std::unordered_map<int32_t, int32_t> last;
    for (int32_t i = 0; i < Count; ++i) {
        TRecEvent& e = Events[i];
        if (e.Target == kDeletedTarget) continue;
        auto [it, inserted] = last.try_emplace(e.Target, e.Value);
        if (inserted) continue;
        if (it->second == e.Value)
            e.Target = kDeletedTarget;
        else
            it->second = e.Value;
    }
    TRecChannel::Compact();
}

// Merges the source's real events into this list by time, and recomputes PlayIndex so played
// events stay before it.
void TCtrlRecChannel::CopyFrom(const TRecChannel& source) {
    std::vector<TRecEvent> in;
    in.reserve(source.size());
    for (const TRecEvent& e : source)
        if (e.Target != kDeletedTarget) in.push_back(e);
    if (in.empty()) return;
    // Same tick: in source order, after the events already there.
    std::stable_sort(in.begin(), in.end(), [](const TRecEvent& a, const TRecEvent& b) { return a.Time < b.Time; });
    // Events before PlayIndex have been played; a new event lands before PlayIndex when the last
    // played event lies at a later tick (RecordEvent inserts after the events of its tick).
    const bool played = PlayIndex > 0 && PlayIndex <= Count;
    const int32_t lastPlayed = played ? Events[PlayIndex - 1].Time : INT32_MIN;
    std::vector<TRecEvent> out;
    out.reserve(static_cast<size_t>(Count) + in.size());
    int32_t playIndex = 0;
    size_t i = 0, j = 0;
    const size_t n = static_cast<size_t>(Count);
    while (i < n || j < in.size()) {
        // The next tick is the smaller pending time, and existing events come first when times are
        // equal.
        const int32_t t = j == in.size() || (i < n && Events[i].Time <= in[j].Time) ? Events[i].Time : in[j].Time;
        const size_t group = out.size();
        while (i < n && Events[i].Time == t) {
            if (static_cast<int32_t>(i) < PlayIndex) ++playIndex;
            out.push_back(Events[i++]);
        }
        // The search also covers events merged earlier for this tick, so two source events with
        // the same target on one tick collapse into one, and the later value wins.
        for (; j < in.size() && in[j].Time == t; ++j) {
            // The first event of this tick with the same target, or a placeholder, takes the value.
            auto hit = std::find_if(out.begin() + static_cast<std::ptrdiff_t>(group), out.end(), [&](const TRecEvent& e) {
                return e.Target == in[j].Target || e.Target == kDeletedTarget;
            });
            if (hit != out.end()) {
                hit->Target = in[j].Target;
                hit->Value = in[j].Value;
                continue;
            }
            out.push_back(in[j]);
            if (played && t < lastPlayed) ++playIndex;
        }
    }
    Grow(static_cast<int32_t>(out.size()));
    std::copy(out.begin(), out.end(), Events.begin());
    Count = static_cast<int32_t>(out.size());
    PlayIndex = playIndex;
    RecordIndex = std::min(RecordIndex, Count);
}

namespace {

// Reads a value with 20 fractional bits as a float and returns its bit pattern; 1048576 becomes
// the bits of 1.0f.
int32_t FixedToFloatBits(int64_t fixed20) {
    return std::bit_cast<int32_t>(static_cast<float>(static_cast<double>(fixed20) / 1048576.0));
}

} // namespace

// Records a value on every tick from t1 to t2, moving from a to b with integer division that
// truncates. For example, 0..4 from 0 to 10 gives 0, 2, 5, 7, 10. Ticks below 0 are skipped; in
// float mode a and b are fixed-point and stored as float bits.
void TCtrlRecChannel::DrawLine(int32_t t1, int32_t t2, bool isFloat, int32_t a, int32_t b, int32_t target) {
    if (t1 >= t2) {
        std::swap(t1, t2);
        std::swap(a, b);
    }
    const int64_t span = std::max<int64_t>(1, static_cast<int64_t>(t2) - t1);
    // Makes placeholders first so each RecordEvent fills one instead of inserting.
    ReserveTicks(target, t1, t2);
    for (int64_t t = std::max(t1, 0); t <= t2; ++t) {
        const int64_t x = a + (t - t1) * (static_cast<int64_t>(b) - a) / span;
        RecordEvent(static_cast<int32_t>(t), target, isFloat ? FixedToFloatBits(x) : static_cast<int32_t>(x));
    }
}

// Uses events of target within from..to, capped at the last event's time, as anchors, and fills
// the ticks strictly between each pair. It needs two anchors. Simplify then runs over the whole
// list, for every target.
void TCtrlRecChannel::Interpolate(int32_t from, int32_t to, bool isFloat, int32_t target) {
    if (Count == 0) return;
    to = std::min(to, Events[Count - 1].Time);
    std::vector<TRecEvent> points;
    for (int32_t i = 0; i < Count; ++i)
        if (Events[i].Target == target && Events[i].Time >= from && Events[i].Time <= to) points.push_back(Events[i]);
    if (points.size() < 2) return;
    ReserveTicks(target, from, to);
    for (size_t k = 1; k < points.size(); ++k) {
        const TRecEvent& p0 = points[k - 1];
        const TRecEvent& p1 = points[k];
        const int64_t dt = static_cast<int64_t>(p1.Time) - p0.Time;
        for (int32_t t = p0.Time + 1; t < p1.Time; ++t) {
            int32_t v;
            if (isFloat) {
                const float a = std::bit_cast<float>(p0.Value), b = std::bit_cast<float>(p1.Value);
                v = std::bit_cast<int32_t>(static_cast<float>(a + (t - p0.Time) * (b - a) / static_cast<float>(dt)));
            } else {
                v = static_cast<int32_t>(p0.Value + (t - p0.Time) * (static_cast<int64_t>(p1.Value) - p0.Value) / dt);
            }
            RecordEvent(t, target, v);
        }
    }
    Simplify();
}

// Seek returns to the first event of the tick, so a note at an occupied tick goes before that
// tick's events.
void TNoteRecChannel::RecordEvent(int32_t time, int32_t target, int32_t value) {
    Seek(RecordIndex, time);
    InsertAt(RecordIndex, {time, target, value});
    ++RecordIndex;
}

} // namespace pulsaro
