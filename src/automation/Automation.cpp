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

int64_t AutomationSamplesToTicks(int64_t samples, int32_t ticksPerStep, int32_t samplesPerStep) {
    const int64_t n = samples * ticksPerStep;
    const int64_t q = n / samplesPerStep;
    return (n % samplesPerStep != 0 && n < 0) ? q - 1 : q;
}

int64_t AutomationTicksToSamples(int64_t ticks, int32_t ticksPerStep, int32_t samplesPerStep) {
    const int64_t n = ticks * samplesPerStep;
    const int64_t q = n / ticksPerStep;
    return (n % ticksPerStep != 0 && n > 0) ? q + 1 : q;
}

TAutomation::TAutomation(TSong& song) : Song(song) {
    PlayedParams.reserve(kPlayedCapacity);
    Song.Recorder = this;
}

TAutomation::~TAutomation() {
    if (Song.Recorder == this) Song.Recorder = nullptr;
}

bool TAutomation::IsRecorded(TParamId id) const { return Contains(Song.Touched, id); }

void TAutomation::UpdateRecordState(bool recordButton, bool playing, bool playlistMode) {
    const int32_t state = recordButton && playing ? (playlistMode ? Recording : ArmedInPatternMode) : NotRecording;
    const int32_t old = RecordStateNow.exchange(state);
    if (state != old || state == NotRecording) MergeTake();
}

void TAutomation::RecordParamChange(TParamId id, int32_t value, int32_t previous, uint32_t flags) {
    const int32_t tick = Clock ? Clock->AudibleTick() : AudibleTick.load();
    std::lock_guard lock(AutomationLock);
    const bool recording = RecordState() == Recording;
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
    if ((flags & PaTouched) && !Contains(Song.Touched, id)) Song.Touched.push_back(id);
}

void TAutomation::MergeTake() {
    std::lock_guard lock(AutomationLock);
    if (!Take.empty()) {
        for (TParamId id : Song.Touched) {
            int32_t lo = std::numeric_limits<int32_t>::max(), hi = std::numeric_limits<int32_t>::min();
            for (const TRecEvent& e : Take)
                if (e.Target == id) lo = std::min(lo, e.Time), hi = std::max(hi, e.Time);
            if (lo > hi) continue;
            for (TRecEvent& e : Song.Automation)
                if (e.Target == id && e.Time >= lo && e.Time <= hi) e.Target = kDeletedTarget;
        }
        Song.Automation.Simplify();
        Song.Automation.CopyFrom(Take);
        Take.Clear();
    }
    Song.Touched.clear();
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
    MergeTake();
    std::lock_guard lock(AutomationLock);
    Song.Automation.Simplify();
}

void TAutomation::ApplyDueEvents(int32_t limit, bool offline, TNoteSink* sink) {
    std::lock_guard lock(AutomationLock);
    TCtrlRecChannel& list = Song.Automation;
    while (list.PlayIndex < list.Count && list[static_cast<size_t>(list.PlayIndex)].Time < limit) {
        TRecEvent& e = list[static_cast<size_t>(list.PlayIndex++)];
        if (e.Target == kDeletedTarget) continue;
        if (!IsRecorded(e.Target)) {
            ParamAccess(Song, e.Target, e.Value, PaSet);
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
        sink->PlayNote(e->Target >> 16, e->Value & 0xFF, (e->Value >> 8) & 0xFF, (e->Value >> 16) & 0xFF);
    }
}

void TAutomation::ChaseAutomation(int32_t tick) {
    TMixerGuard mixer(MixerLock());
    std::lock_guard lock(AutomationLock);
    TCtrlRecChannel& list = Song.Automation;
    list.PlayIndex = 0;
    while (const TRecEvent* e = list.NextDue(list.PlayIndex, tick + 1)) {
        if (e->Target == kDeletedTarget || IsRecorded(e->Target)) continue;
        ParamAccess(Song, e->Target, e->Value, PaSet);
    }
    Song.NoteEvents.Seek(Song.NoteEvents.PlayIndex, tick);
}

void TAutomation::ForEachEvent(const std::function<void(TRecEvent&)>& visit) {
    std::lock_guard lock(AutomationLock);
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
        if (e.Time >= 0) e.Time = static_cast<int32_t>(static_cast<int64_t>(e.Time) * newPPQ / oldPPQ);
    });
}

void TAutomation::PositionJumped() {
    int32_t state = RecordStateNow.load();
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

void TAutomation::ApplyUpTo(TEngine& engine, int64_t tick) {
    // Recorded notes play on sample channels, at the start of the block being rendered.
    struct TEngineNotes : TNoteSink {
        TEngine& Engine;
        explicit TEngineNotes(TEngine& engine) : Engine(engine) {}
        void PlayNote(int channel, int32_t note, int32_t velocity, int32_t pan) override {
            TChannel* c = Engine.Song.FindChannel(channel);
            if (c && !c->IsKestrel()) Engine.PlayRecordedNote(*c, Engine.Clock.BlockStart, note, velocity, pan);
        }
    } notes(engine);
    const int32_t limit = static_cast<int32_t>(std::clamp<int64_t>(tick + 1, INT32_MIN, INT32_MAX));
    ApplyDueEvents(limit, engine.Rendering, &notes);
}

void TAutomation::Rewind(TEngine&) {
    std::lock_guard lock(AutomationLock);
    Song.Automation.ResetCursors();
    Song.NoteEvents.ResetCursors();
}

void TAutomation::ChaseTo(TEngine&, int64_t tick) {
    ChaseAutomation(static_cast<int32_t>(std::clamp<int64_t>(tick, INT32_MIN, INT32_MAX - 1)));
}

} // namespace pulsaro
