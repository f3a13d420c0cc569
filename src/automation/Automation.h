#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "engine/EngineHooks.h"
#include "song/ParamRecorder.h"
#include "song/RecChannel.h"

namespace pulsaro {

class TSong;

// The audible clock: the tick being heard now, negative while the position is not valid. Any
// thread but the audio callback's.
class TAudibleClock {
public:
    virtual ~TAudibleClock() = default;
    virtual int32_t AudibleTick() = 0;
};

// Frames <-> ticks at the song's step length: floor and ceiling, 64-bit intermediates.
int64_t AutomationSamplesToTicks(int64_t samples, int32_t ticksPerStep, int32_t samplesPerStep);
int64_t AutomationTicksToSamples(int64_t ticks, int32_t ticksPerStep, int32_t samplesPerStep);

// Recording of live tweaks, playback of recorded parameter and note events, chasing after a
// jump, and the whole-list edits. The song keeps the saved lists (Automation, NoteEvents) and
// the touched targets (Touched, which are the targets recorded in the current pass); this object
// keeps the take of the pass in progress and the played targets.
//
// Locks: AutomationLock guards the four lists and both target lists. The mixer thread calls
// ApplyUpTo with MixerLock held and takes AutomationLock inside, so wherever both are needed
// MixerLock is taken first; no code holds AutomationLock while it waits for MixerLock.
class TAutomation : public TAutomationHook, public TParamRecorder {
public:
    enum TRecordState { NotRecording = 0, ArmedInPatternMode = 1, Recording = 2, PositionReset = -1 };

    explicit TAutomation(TSong& song);
    ~TAutomation() override;

    std::mutex AutomationLock;
    TCtrlRecChannel Take;      // events of the recording pass in progress, appended unsorted
    TNoteRecChannel NoteTake;  // kept empty
    std::vector<TParamId> PlayedParams;  // changed by playback, controls still to move
    std::atomic<int32_t> RecordStateNow{NotRecording};
    // The tick being heard: asked of Clock when one is attached (the MIDI clock), else this
    // value, which headless drivers set; negative while not valid.
    std::atomic<int32_t> AudibleTick{-1};
    TAudibleClock* Clock = nullptr;

    int32_t RecordState() const { return RecordStateNow.load(); }
    // The record button, start / stop and the mode switch: 2 when recording in playlist mode,
    // 1 when armed in pattern mode, else 0; merges the take on every change and whenever idle.
    // GUI thread.
    void UpdateRecordState(bool recordButton, bool playing, bool playlistMode);
    // The recording side of ParamAccess. GUI thread.
    void RecordParamChange(TParamId id, int32_t value, int32_t previous, uint32_t flags) override;
    // Moves the take into the song's automation, replacing each touched target's old events over
    // the span the pass recorded. GUI thread.
    void MergeTake();
    // "Init events with this position": an event at tick 0 with the current value.
    void AddInitialEvent(TParamId id);
    // Where due note events go (the engine starts a voice for each).
    class TNoteSink {
    public:
        virtual ~TNoteSink() = default;
        virtual void PlayNote(int channel, int32_t note, int32_t velocity, int32_t pan) = 0;
        // A tempo event is due. True when the sink applied it (an offline render applies it on
        // the spot); false hands it to the user interface, which applies it on the GUI thread.
        virtual bool SetTempo(int32_t bpm) {
            (void)bpm;
            return false;
        }
    };
    // Mixer thread, MixerLock held: applies every parameter event before `limit` (ticks) and hands
    // due notes to `notes` (may be null). Allocates nothing. Live (not `offline`) it never waits
    // for AutomationLock: while the user interface holds it (merging a long take, an edit) it
    // returns false at once, and the next call applies everything that came due meanwhile.
    bool ApplyDueEvents(int32_t limit, bool offline, TNoteSink* notes);
    // After a jump: the last value at or before `tick` wins for every automated target. The last
    // tempo goes to `sink` once the locks are left, or through ParamAccess to the GUI when the
    // sink does not take it. Takes MixerLock, then AutomationLock.
    void ChaseAutomation(int32_t tick, TNoteSink* sink = nullptr);
    // Calls `visit` on every event of all four lists (it may change Time, Target or Value; -1
    // deletes) and on a stand-in event for each touched and played target; then, with the lock
    // left, the user interface retargets its event editors through `visit`.
    void ForEachEvent(const std::function<void(TRecEvent&)>& visit);
    void DeleteParamEvents(TParamId low, TParamId high);
    void DeleteEventsInRange(TParamId lowParam, TParamId highParam, int32_t fromTick, int32_t toTick);
    void RescaleEventTimes(int32_t oldPPQ, int32_t newPPQ);
    // A jump of the audible song position (the song wrapping at its end, or a position set by the
    // user) ends a recording pass: the state becomes -1, and the display timer then stops
    // playback, which merges the take. Any thread.
    void PositionJumped();
    // Display timer: moves the controls of the values playback changed.
    void FollowPlayedParams();
    // Empties the take and both target lists (Clear song also clears the song's lists).
    void Clear();

    // Engine hook (render path, MixerLock held).
    void ApplyUpTo(TEngine& engine, int64_t tick) override;
    void Rewind(TEngine& engine) override;
    void ChaseTo(TEngine& engine, int64_t tick) override;
    void ChaseOnRenderPath(TEngine& engine, int64_t tick) override;

private:
    bool IsRecorded(TParamId id) const;
    // MergeTake without telling the editors; true when the take held events.
    bool MergeTakeQuietly();
    // The chase itself, AutomationLock held; returns the last tempo found (0: none).
    int32_t ChaseLocked(int32_t tick);
    // A chase the mixer could not carry out yet because the lock was busy: its tick, or -1.
    // MixerLock guards it.
    int64_t PendingChase = -1;
    TSong& Song;
};

} // namespace pulsaro
