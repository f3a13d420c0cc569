/*
 * Records live parameter tweaks into a take, merges the take into the song's automation, and plays
 * recorded parameter and note events back on the mixer thread. RecordParamChange appends to Take
 * while the state is Recording, and MergeTake marks each touched target's saved events over the
 * take's span as deleted before copying the take in. The render path calls ApplyUpTo for each
 * sub-block; it applies due events from the lists' PlayIndex cursors, and after a jump it chases
 * values first. Editors change events through ForEachEvent. Live, the mixer only tries
 * AutomationLock, and a chase that cannot get it waits in PendingChase.
 */
#include "automation/Automation.h"

#include <algorithm>
#include <climits>
#include <limits>
#include <unordered_map>

#include "engine/Engine.h"
#include "song/MixerLock.h"
#include "song/ParamAccess.h"
#include "song/Song.h"

namespace pulsaro {

namespace {

constexpr size_t kPlayedCapacity = 4096;  // played targets kept before the display catches up

bool Contains(const std::vector<TParamId>& list, TParamId id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

} // namespace

// Division truncates toward zero, so a negative product with a remainder is lowered by one;
// samples -1 at 3 ticks and 100 samples per step gives n = -3, q = 0, result -1.
int64_t AutomationSamplesToTicks(int64_t samples, int32_t ticksPerStep, int32_t samplesPerStep) {
    const int64_t n = samples * ticksPerStep;
    const int64_t q = n / samplesPerStep;
    return (n % samplesPerStep != 0 && n < 0) ? q - 1 : q;
}

// The ceiling counterpart: 1 tick at 3 ticks and 100 samples per step gives n = 100, q = 33,
// remainder 1, result 34.
int64_t AutomationTicksToSamples(int64_t ticks, int32_t ticksPerStep, int32_t samplesPerStep) {
    const int64_t n = ticks * samplesPerStep;
    const int64_t q = n / ticksPerStep;
    return (n % ticksPerStep != 0 && n > 0) ? q + 1 : q;
}

// ApplyDueEvents pushes onto PlayedParams only below its capacity, so reserving it here keeps the
// mixer thread from allocating.
TAutomation::TAutomation(TSong& song) : Song(song) {
    PlayedParams.reserve(kPlayedCapacity);
    Song.Recorder = this;
}

TAutomation::~TAutomation() {
    // The pointer is cleared only while it still points here, so a recorder registered later is
    // left in place.
    if (Song.Recorder == this) Song.Recorder = nullptr;
}

bool TAutomation::IsRecorded(TParamId id) const { return Contains(Song.Touched, id); }

void TAutomation::UpdateRecordState(bool recordButton, bool playing, bool playlistMode) {
    // Record on and playing in pattern mode gives 1, and RecordParamChange appends nothing at 1.
    const int32_t state = recordButton && playing ? (playlistMode ? Recording : ArmedInPatternMode) : NotRecording;
    const int32_t old = RecordStateNow.exchange(state);
    // Merging also while idle empties any take left behind when the state is reported as not
    // recording.
    if (state != old || state == NotRecording) MergeTake();
}

void TAutomation::RecordParamChange(TParamId id, int32_t value, int32_t previous, uint32_t flags) {
    // The tick is read before the lock is taken; a negative tick means no valid position, and then
    // nothing is appended.
    const int32_t tick = Clock ? Clock->AudibleTick() : AudibleTick.load();
    std::lock_guard lock(AutomationLock);
    const bool recording = RecordState() == Recording;
    // On a target's first change while recording, its previous value goes to tick 0 of the take,
    // unless the take or the saved automation already has a tick-0 event for it.
    if ((flags & PaInitialEvent) && recording) {
        auto atZero = [&](const TRecChannel& list) {
            return std::any_of(list.begin(), list.end(), [&](const TRecEvent& e) { return e.Time == 0 && e.Target == id; });
        };
        if (!atZero(Take) && !atZero(Song.Automation)) {
            Take.InsertGap(0, 1);
            Take[0] = {0, id, previous};
        }
    }
    if ((flags & PaRecord) && recording && tick >= 0) Take.Append(tick, id, value);
    // A target counts as touched whether or not recording is on; it is listed once.
    if ((flags & PaTouched) && !Contains(Song.Touched, id)) Song.Touched.push_back(id);
}

void TAutomation::MergeTake() {
    if (MergeTakeQuietly()) Song.UI->RefreshEventEditors();
}

bool TAutomation::MergeTakeQuietly() {
    std::lock_guard lock(AutomationLock);
    const bool merged = !Take.empty();
    // One pass over each list, so that a long take merges in milliseconds (the mixer skips
    // rather than waits while this holds the lock).
    if (!Take.empty()) {
        // The span starts inverted, so a touched target with no event in the take matches no saved
        // event and keeps all of them.
        struct TSpan {
            int32_t Lo = std::numeric_limits<int32_t>::max(), Hi = std::numeric_limits<int32_t>::min();
        };
        std::unordered_map<TParamId, TSpan> spans;
        for (TParamId id : Song.Touched) spans.try_emplace(id);
        for (const TRecEvent& e : Take) {
            auto it = spans.find(e.Target);
            if (it == spans.end()) continue;
            it->second.Lo = std::min(it->second.Lo, e.Time);
            it->second.Hi = std::max(it->second.Hi, e.Time);
        }
        // A take holding a target at ticks 96 and 480 marks that target's saved events from 96 to
        // 480 deleted, and its events at 0 and 500 stay.
        for (TRecEvent& e : Song.Automation) {
            auto it = spans.find(e.Target);
            if (it != spans.end() && e.Time >= it->second.Lo && e.Time <= it->second.Hi) e.Target = kDeletedTarget;
        }
        Song.Automation.Simplify();
        Song.Automation.CopyFrom(Take);
        Take.Clear();
    }
    // Touched is emptied even when the take was empty, which ends the pass.
    Song.Touched.clear();
    return merged;
}

void TAutomation::AddInitialEvent(TParamId id) {
    const int32_t value = ParamAccess(Song, id, 0, PaGet);
    {
        std::lock_guard lock(AutomationLock);
        Take.InsertGap(0, 1);
        Take[0] = {0, id, value};
        // The target counts as touched so that the merge replaces its old event at tick 0.
        if (!Contains(Song.Touched, id)) Song.Touched.push_back(id);
    }
    // The lock is left first because MergeTakeQuietly takes it itself and std::mutex is not
    // recursive.
    MergeTakeQuietly();
    {
        std::lock_guard lock(AutomationLock);
        Song.Automation.Simplify();
    }
    Song.UI->RefreshEventEditors();
}

bool TAutomation::ApplyDueEvents(int32_t limit, bool offline, TNoteSink* sink) {
    std::unique_lock lock(AutomationLock, std::defer_lock);
    if (offline)
        lock.lock();
    else if (!lock.try_lock())
        return false;
    TCtrlRecChannel& list = Song.Automation;
    // PlayIndex keeps its place between calls; the loop stops at the first event not before
    // `limit`, so the list is read in time order.
    while (list.PlayIndex < list.Count && list[static_cast<size_t>(list.PlayIndex)].Time < limit) {
        TRecEvent& e = list[static_cast<size_t>(list.PlayIndex++)];
        if (e.Target == kDeletedTarget) continue;
        // A target recorded in this pass is not played back; while recording its saved events are
        // marked deleted as the cursor passes them.
        if (!IsRecorded(e.Target)) {
            // Tempo goes to the sink first; ParamAccess sets it only when there is no sink or the
            // sink declines.
            if (e.Target != kParamTempo || !sink || !sink->SetTempo(e.Value)) ParamAccess(Song, e.Target, e.Value, PaSet);
            // Each played target is listed once; offline renders skip the list.
            if (!offline && !Contains(PlayedParams, e.Target) && PlayedParams.size() < PlayedParams.capacity())
                PlayedParams.push_back(e.Target);
        } else if (RecordState() == Recording) {
            e.Target = kDeletedTarget;  // the user is recording over it
        }
    }
    TNoteRecChannel& notes = Song.NoteEvents;
    while (const TRecEvent* e = notes.NextDue(notes.PlayIndex, limit)) {
        if (notes.HasLengthEvent(notes.PlayIndex - 1)) ++notes.PlayIndex;  // its length goes with it
        if (e->Target == kDeletedTarget || !sink) continue;
        // The channel is Target's upper 16 bits; Value holds note, velocity and pan in bytes 0, 1
        // and 2, so 0x40643C is note 60, velocity 100, pan 64.
        sink->PlayNote(e->Target >> 16, e->Value & 0xFF, (e->Value >> 8) & 0xFF, (e->Value >> 16) & 0xFF);
    }
    return true;
}

// Replays every saved event up to and including `tick` from the start, so the last one per target
// wins; tempo is only returned, and notes are skipped by moving their cursor to `tick`.
int32_t TAutomation::ChaseLocked(int32_t tick) {
    int32_t tempo = 0;
    TCtrlRecChannel& list = Song.Automation;
    list.PlayIndex = 0;
    while (const TRecEvent* e = list.NextDue(list.PlayIndex, tick + 1)) {
        if (e->Target == kDeletedTarget || IsRecorded(e->Target)) continue;
        if (e->Target == kParamTempo)
            tempo = e->Value;
        else
            ParamAccess(Song, e->Target, e->Value, PaSet);
    }
    Song.NoteEvents.Seek(Song.NoteEvents.PlayIndex, tick);
    PendingChase = -1;
    return tempo;
}

void TAutomation::ChaseAutomation(int32_t tick, TNoteSink* sink) {
    // MixerLock comes before AutomationLock, the order all the code keeps.
    TMixerGuard mixer(MixerLock());
    int32_t tempo;
    {
        std::lock_guard lock(AutomationLock);
        tempo = ChaseLocked(tick);
    }
    // A tempo of 0 means none was found.
    if (tempo != 0 && (!sink || !sink->SetTempo(tempo))) ParamAccess(Song, kParamTempo, tempo, PaSet);
}

void TAutomation::ForEachEvent(const std::function<void(TRecEvent&)>& visit) {
    std::unique_lock lock(AutomationLock);
    for (TRecChannel* list : std::initializer_list<TRecChannel*>{&Song.Automation, &Take, &Song.NoteEvents, &NoteTake}) {
        for (TRecEvent& e : *list) visit(e);
        list->Compact();
    }
    for (std::vector<TParamId>* targets : {&Song.Touched, &PlayedParams}) {
        std::vector<TParamId> kept;
        for (TParamId id : *targets) {
            TRecEvent stand{-2147483647, id, 0};
            visit(stand);
            if (stand.Target != kDeletedTarget) kept.push_back(stand.Target);
        }
        targets->assign(kept.begin(), kept.end());  // keeps the reserved capacity
    }
    // The editors are retargeted after the lock is left.
    lock.unlock();
    Song.UI->RetargetEventEditors(visit);
}

void TAutomation::DeleteParamEvents(TParamId low, TParamId high) {
    ForEachEvent([&](TRecEvent& e) {
        if (e.Target >= low && e.Target <= high) e.Target = kDeletedTarget;
    });
}

void TAutomation::DeleteEventsInRange(TParamId lowParam, TParamId highParam, int32_t fromTick, int32_t toTick) {
    ForEachEvent([&](TRecEvent& e) {
        if (e.Time >= fromTick && e.Time <= toTick && e.Target >= lowParam && e.Target <= highParam)
            e.Target = kDeletedTarget;
    });
}

void TAutomation::RescaleEventTimes(int32_t oldPPQ, int32_t newPPQ) {
    if (oldPPQ <= 0 || newPPQ <= 0) return;
    ForEachEvent([&](TRecEvent& e) {
        // Times are scaled in 64 bits and truncated: 50 ticks from 96 to 48 PPQ becomes 25;
        // negative times are left as they are.
        if (e.Time >= 0) e.Time = static_cast<int32_t>(static_cast<int64_t>(e.Time) * newPPQ / oldPPQ);
    });
}

void TAutomation::PositionJumped() {
    int32_t state = RecordStateNow.load();
    // Only an armed or recording state becomes -1; a failed compare reloads `state`, and the loop
    // checks it again.
    while (state > 0 && !RecordStateNow.compare_exchange_weak(state, PositionReset)) {}
}

void TAutomation::FollowPlayedParams() {
    for (;;) {
        TParamId id;
        {
            std::lock_guard lock(AutomationLock);
            if (PlayedParams.empty()) return;
            id = PlayedParams.back();
            PlayedParams.pop_back();
        }
        // Each control is moved with the lock left, so the mixer's try_lock is not blocked while
        // it moves.
        ParamAccess(Song, id, 0, PaGet | PaMove);
    }
}

void TAutomation::Clear() {
    std::lock_guard lock(AutomationLock);
    Take.Clear();
    NoteTake.Clear();
    PlayedParams.clear();
    Song.Touched.clear();
    RecordStateNow = NotRecording;
}

namespace {

// Recorded notes play on sample channels, at the start of the block being rendered. An offline
// render applies tempo events on the spot, so that the file follows them exactly; live, the GUI
// applies them (setting the tempo allocates, which the mixer thread must not).
struct TEngineEvents : TAutomation::TNoteSink {
    TEngine& Engine;
    explicit TEngineEvents(TEngine& engine) : Engine(engine) {}
    void PlayNote(int channel, int32_t note, int32_t velocity, int32_t pan) override {
        TChannel* c = Engine.Song.FindChannel(channel);
        if (c && !c->IsKestrel()) Engine.PlayRecordedNote(*c, Engine.Clock.BlockStart, note, velocity, pan);
    }
    bool SetTempo(int32_t bpm) override {
        if (!Engine.Rendering) return false;
        Engine.SetTempo(bpm);
        return true;
    }
};

} // namespace

void TAutomation::ApplyUpTo(TEngine& engine, int64_t tick) {
    TEngineEvents notes(engine);
    // A chase still waiting comes first: the events after it build on the values it sets.
    if (PendingChase >= 0) {
        ChaseOnRenderPath(engine, PendingChase);
        // When the chase still cannot get the lock, nothing is applied in this call.
        if (PendingChase >= 0) return;
    }
    // `tick` is the next tick boundary: the sub-block lies within tick - 1, whose events are due
    // at its first frame; an event at `tick` waits for the sub-block that starts there.
    const int32_t limit = static_cast<int32_t>(std::clamp<int64_t>(tick, INT32_MIN, INT32_MAX));
    ApplyDueEvents(limit, engine.Rendering, &notes);
}

void TAutomation::Rewind(TEngine&) {
    PendingChase = -1;
    std::lock_guard lock(AutomationLock);
    Song.Automation.ResetCursors();
    Song.NoteEvents.ResetCursors();
}

void TAutomation::ChaseOnRenderPath(TEngine& engine, int64_t tick) {
    if (engine.Rendering) return ChaseTo(engine, tick);
    // The clamp stops one tick below INT32_MAX because ChaseLocked searches up to tick + 1.
    const int32_t at = static_cast<int32_t>(std::clamp<int64_t>(tick, INT32_MIN, INT32_MAX - 1));
    std::unique_lock lock(AutomationLock, std::try_to_lock);
    if (!lock.owns_lock()) {
        PendingChase = at; // the next sub-block tries again
        return;
    }
    const int32_t tempo = ChaseLocked(at);
    lock.unlock();
    if (tempo != 0) ParamAccess(Song, kParamTempo, tempo, PaSet); // live: the GUI applies it
}

void TAutomation::ChaseTo(TEngine& engine, int64_t tick) {
    TEngineEvents events(engine);
    ChaseAutomation(static_cast<int32_t>(std::clamp<int64_t>(tick, INT32_MIN, INT32_MAX - 1)), &events);
}

} // namespace pulsaro
