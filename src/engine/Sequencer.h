#pragma once
#include <cstdint>
#include <mutex>
#include <vector>

namespace pulsaro {

// Song ticks from frames: frames * ticksPerStep / samplesPerStep, truncated toward zero.
inline int64_t TimeToTicks(int64_t frames, int32_t ticksPerStep, int32_t samplesPerStep) {
    return frames * ticksPerStep / samplesPerStep;
}
// Frames from song ticks, rounded upward for positive values.
inline int64_t TicksToTime(int64_t ticks, int32_t ticksPerStep, int32_t samplesPerStep) {
    return (ticks * samplesPerStep + ticksPerStep - 1) / ticksPerStep;
}

// A position jump made by the sequencer that is not audible yet: when the audible position
// reaches `Time` (engine frames), `SongStartSample` becomes `NewStart`.
struct TJump {
    int32_t Time;
    int32_t NewStart;
};

// The jump queue between the sequencer (producer, mixer thread under MixerLock) and the audible
// clock (consumer). It has its own lock so that readers of the audible position never wait for
// a render. Grows by 4 entries when full; the initial room makes growth rare.
class TJumpQueue {
  public:
    TJumpQueue() { Items.reserve(16); }
    void Push(int32_t time, int32_t newStart);
    // Removes and returns through `out` the first jump whose time is at or before `audible`.
    bool TakeDue(int32_t audible, TJump& out);
    void Clear();
    // Rescales every queued start to a new step length (SetTempo).
    void Rescale(int32_t nextStepTime, int32_t oldStep, int32_t newStep);
    std::vector<TJump> Snapshot() const;

  private:
    mutable std::mutex Lock;
    std::vector<TJump> Items;
};

} // namespace pulsaro
