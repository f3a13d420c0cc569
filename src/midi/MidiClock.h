#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "automation/Automation.h"
#include "song/Playlist.h"

namespace pulsaro {

class TMidi;
class TMidiClock;

// The clock thread: lives from start to stop of playback while MIDI output or master sync is
// on, polls every millisecond and sends what the audible position has made due.
class TMasterClockThread {
  public:
    explicit TMasterClockThread(TMidiClock& clock);
    // Asks the thread to end and waits for it.
    ~TMasterClockThread();
    TMasterClockThread(const TMasterClockThread&) = delete;
    TMasterClockThread& operator=(const TMasterClockThread&) = delete;
    bool Terminated() const { return Terminate.load(); }

  private:
    void Execute();
    TMidiClock& Clock;
    std::atomic<bool> Terminate{false};
    std::thread Thread;
};

// Sync modes.
enum TSyncMode : int32_t { SyncNone = 0, SyncMaster = 1, SyncSlave = 2, SyncRendering = 3 };

// Pure clock arithmetic, shared by the clock thread and the tests.
// The last clock number due at `songSamples` (+ the sync delay): 6 clocks per step, clock 0 at
// song sample 0; the 256-step offset keeps the division away from negative numbers.
int32_t DueClock(int32_t songSamples, int32_t syncDelaySamples, int32_t samplesPerStep);
// The sync light in master mode for the half beat of clock `due`: 0 in the second half of a
// beat, 2 in the first half of every fourth beat, else 1.
int32_t MasterSyncLight(int32_t due);
// The sync light in slave mode after `count` clocks (called when count is a multiple of 12).
int32_t SlaveSyncLight(uint32_t count);
// "Master sync delay (ms)" as samples.
inline int32_t SyncDelayFromMs(int32_t ms) { return ms * 44100 / 1000; }

// The clock of what is audible and everything that follows it in real time: the MIDI clock sent
// in master mode, the clock received in slave mode, the step-by-step MIDI notes and the sync
// light; it also gives automation recording its tick.
//
// Locks: ClockLock guards SongStartSample, SyncDelaySamples, ClockCount, StartTick and StartStep. It is the
// innermost lock: nothing takes MixerLock while holding it (the audible position is read before
// it is taken), and MixerLock holders may take it. ThreadLock guards the clock thread's start,
// stop and suspension (GUI and render threads; the clock thread never takes it); a MixerLock
// holder takes it only while no clock thread runs, since a stop waits for the thread.
class TMidiClock : public TAudibleClock {
  public:
    explicit TMidiClock(TMidi& midi);
    ~TMidiClock() override;
    TMidiClock(const TMidiClock&) = delete;
    TMidiClock& operator=(const TMidiClock&) = delete;

    std::atomic<int32_t> SyncMode{SyncNone};
    int32_t SyncDelayMs = 0; // "Master sync delay (ms)", 0..500; GUI thread

    std::mutex ClockLock;
    int32_t SongStartSample = 0;
    int32_t SyncDelaySamples = 0;
    int32_t ClockCount = -1;
    int32_t StartTick = 0;
    int32_t StartStep = 0; // the song step (bars included) the last reset started from

    // Slave mode: the driver thread moves these without a lock.
    std::atomic<uint32_t> SlaveClockCount{0};
    std::atomic<int32_t> SlaveLimit{0};      // how far the song may go, output samples
    std::atomic<int32_t> SlaveStartLimit{0}; // SlaveLimit when the last Start arrived
    std::atomic<bool> SlavePlaying{false};
    std::atomic<int32_t> SyncLight{0}; // 0 off, 1 beat, 2 first beat of four

    // --- the audible clock (any thread but the driver's) ---
    // The output sample being heard: from the output device while it runs; 0 when wave output
    // is enabled but not running; the slave limit in slave mode; else the system clock.
    int32_t AudibleSamples();
    // Consumes the queued jumps the audible position has passed, then the audible samples since
    // bar 0, step 0.
    int32_t SongSamples() { return SongSamplesAt(AudibleSamples()); }
    // The same for a given audible position (the clock thread looks ahead on timed ports).
    int32_t SongSamplesAt(int32_t audible);
    // SongSamples in song ticks (floor); negative before the song start.
    int32_t AudibleTick() override;

    // At every start and position set: the clock restarts at the step about to play.
    // MixerLock held. Without a running output it also sets the engine's render position.
    void ResetClock();
    // The clock thread runs from start to stop of playback while MIDI output or master sync is
    // on. GUI thread, MixerLock not held (StopClock waits for the thread, which takes it).
    void StartClock();
    void StopClock();
    // From StartClock to StopClock, suspended or not. Any thread.
    bool ClockRunning() const { return RunWanted.load(); }
    // While the live output changes: the thread ends without a word to the sync output (no
    // Stop), and the outermost ResumeClock starts it again where it was (no second song
    // position or Start) if the clock still runs. Calls nest. MixerLock not held while a
    // thread runs.
    void SuspendClock();
    void ResumeClock();
    // Song position pointer on the sync output, master mode only. Takes MixerLock.
    void SendSongPosition();
    // One step of MIDI output for clock step `clockStep`; on timed ports its notes go out at
    // server frame `frame`. Takes MixerLock.
    void MidiStep(int32_t clockStep, bool timed = false, uint32_t frame = 0);
    // One pass of the clock thread's loop: sends the clocks and steps that are due. Clock thread
    // (tests call it directly).
    void SendDueClocks();
    // The sync input's handler. Driver thread: no lock, no allocation.
    void SlaveMessage(uint8_t status);
    // Slave Start/Continue and Stop as the GUI thread carries them out.
    void SlaveStart();
    void SlaveStop();
    void SetSyncLight(int32_t state);
    // The engine's step length changed: keep the audible position counting whole steps.
    // MixerLock held.
    void TempoChanged(int32_t nextStepTime, int32_t newStep);

    // The audible position paired with the server frame at which it is heard, when the ports in
    // use are timed (JACK): the clock thread then works `Lead` frames ahead and puts every clock
    // and step note on its exact frame instead of sending it when the 1 ms poll notices it.
    struct TTimeBase {
        int32_t Audible = 0;
        uint32_t Frame = 0;
        int32_t Lead = 0;     // output samples
        uint32_t Rate = 44100; // the server's frames per second
        bool Timed = false;
    };
    TTimeBase TimeBase();
    // The server frame at which the song sample `songSample` is heard (a server at another rate
    // than 44100 Hz counts the distance in its own frames).
    static uint32_t FrameOf(const TTimeBase& base, int32_t songStartSample, int64_t songSample) {
        int64_t ahead = int64_t{songStartSample} + songSample - base.Audible;
        if (base.Rate != 44100) ahead = ahead * base.Rate / 44100;
        return base.Frame + static_cast<uint32_t>(ahead);
    }

  private:
    friend class TMasterClockThread;
    // The wave output is open and the mixer renders. Any thread, lock-free.
    bool OutputRunning() const;
    int32_t SamplesPerStep() const { return StepLength.load(std::memory_order_relaxed); }

    TMidi& Midi;
    std::mutex ThreadLock;
    std::unique_ptr<TMasterClockThread> Thread; // ThreadLock
    int32_t SuspendDepth = 0;                   // ThreadLock
    std::atomic<bool> RunWanted{false};
    // How far the current run's thread has come: a resumed thread goes on from there.
    enum TRunPhase : int { PhaseFresh, PhasePositionSent, PhaseStarted };
    std::atomic<int> RunPhase{PhaseFresh};
    std::atomic<int32_t> StepLength; // the song's SamplesPerStep, readable from every thread
    // MIDI's own view of the position while the output runs ahead (MixerLock).
    int32_t MidiBar = -1;
    TPatternList MidiPatterns;
};

} // namespace pulsaro
