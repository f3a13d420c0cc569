#pragma once
#include <array>
#include <climits>
#include <cstdint>
#include <mutex>
#include <vector>

#include "song/Playlist.h"

namespace pulsaro {

// Song ticks from frames: frames * ticksPerStep / samplesPerStep, truncated toward zero.
inline int64_t TimeToTicks(int64_t frames, int32_t ticksPerStep, int32_t samplesPerStep) {
    return frames * ticksPerStep / samplesPerStep;
}
// Frames from song ticks, rounded upward for positive values.
inline int64_t TicksToTime(int64_t ticks, int32_t ticksPerStep, int32_t samplesPerStep) {
    return (ticks * samplesPerStep + ticksPerStep - 1) / ticksPerStep;
}

// Where the sequencer is: the step last triggered, the bar and patterns it belongs to, when the
// next one is due and the song tick of the sub-block being rendered.
struct TSequencerState {
    int32_t NextStepTime = 0;      // engine frame of the next step
    int32_t CurrentStep = -1;      // step last triggered in its pattern; -1 before the first
    int32_t SongPosition = 0;      // playlist bar (or -1 before the first bar of a new run)
    TPatternList CurrentPatterns;  // the patterns that play at SongPosition
    int32_t TriggerPattern = 0;    // what PatternsAtBar returned for SongPosition
    int32_t StopAtBar = INT32_MAX; // an offline render ends after this bar
    int64_t TickPosition = 0;      // song tick at the end of the current sub-block
};

// A position jump made by the sequencer that is not audible yet: when the audible position
// reaches `Time` (engine frames), `SongStartSample` becomes `NewStart`.
struct TJump {
    int32_t Time;
    int32_t NewStart;
};

// The jump queue between the sequencer (producer, mixer thread under MixerLock) and the audible
// clock (consumer). It has its own short lock so that readers of the audible position never wait
// for a render, and a fixed room, so that the mixer never allocates. It also keeps the song start
// at the render position (`Latest`): the start the audible clock will have once every queued jump
// has been heard, which is what a bar change compares against.
class TJumpQueue {
  public:
    // Jumps waiting to be heard. A jump is queued only when the playlist wraps or skips, at most
    // once a bar, and the display timer drains the queue several times a second: 256 bars of the
    // shortest pattern is far more than can wait between two reads.
    static constexpr int kCapacity = 256;

    // Playback starts or the position is set: nothing waits, and the song starts at `start`.
    void Reset(int32_t start);
    // A bar change at engine frame `time` after which the song starts at `start`: queued only
    // when that differs from the start at the render position (a bar that simply follows the
    // previous one queues nothing). Returns true when queued. When the queue is full (nobody has
    // read the clock for a long time) the newest jump takes the place of the last one, so the
    // clock still ends up at the right start. Mixer thread, MixerLock held; no allocation.
    bool PushIfMoved(int32_t time, int32_t start);
    // Removes and returns through `out` the first jump whose time is at or before `audible`.
    bool TakeDue(int32_t audible, TJump& out);
    // Rescales every queued start and the latest start to a new step length (SetTempo).
    void Rescale(int32_t nextStepTime, int32_t oldStep, int32_t newStep);
    int32_t Latest() const;
    std::vector<TJump> Snapshot() const; // tests

  private:
    mutable std::mutex Lock;
    std::array<TJump, kCapacity> Items{};
    int First = 0, Count = 0;
    int32_t LatestStart = 0;
};

} // namespace pulsaro
