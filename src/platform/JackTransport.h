#pragma once
#include <atomic>
#include <cstdint>
#include <string>

#include "platform/SpscRing.h"

typedef struct _jack_client jack_client_t;

namespace pulsaro {

// How the program and the JACK transport go together: not at all, the program follows the
// transport (start, stop, position, tempo), or the program leads it and is its timebase master.
enum class TJackSyncMode : int32_t { Off = 0, Follow = 1, Lead = 2 };

// The transport as one period saw it. Bar and beat count from 1, as JACK's BBT does.
struct TJackTransportState {
    bool Rolling = false;
    uint32_t Frame = 0;      // transport frame
    uint32_t Rate = 44100;   // the server's frames per second
    uint32_t CycleStart = 0; // server frame time of the period that saw it
    bool HasBBT = false;     // a timebase master gives bar, beat and tick
    int32_t Bar = 1, Beat = 1, Tick = 0;
    float BeatsPerBar = 4, BeatType = 4;
    double TicksPerBeat = 1920, BeatsPerMinute = 120;
};

// A place in the song: bar (pattern) and step within it, and the tempo (quarter notes a
// minute) to play it at, 0 when the transport gives none.
struct TSongPoint {
    int32_t Bar = 0;
    int32_t Step = 0;
    int32_t Tempo = 0;
};

// The arithmetic between the song and the transport. The song's steps are sixteenth notes
// (4 to a quarter-note beat) of `samplesPerStep` frames at 44100 Hz; `stepsPerBar` is the song's
// steps a pattern (at least 1), and a song bar is one transport bar. A JACK beat is a
// 1/BeatType note.

// Where the song stands at the transport's position: from bar, beat and tick when a timebase
// master gives them, with its tempo (0 without one), else from the frame, the song playing from
// frame 0. Broken values of an outside master (zero, negative, not a number) count as the
// defaults.
TSongPoint SongPointFromTransport(const TJackTransportState& state, int32_t stepsPerBar, int32_t samplesPerStep);
// The first transport frame at which bar `bar`, step `step` plays, the song playing from frame 0.
uint32_t TransportFrameOf(int32_t bar, int32_t step, int32_t stepsPerBar, int32_t samplesPerStep, uint32_t rate);
// Bar, beat, tick (1920 to a quarter-note beat, stepsPerBar / 4 beats a bar) and tempo of
// transport frame `frame`, the song playing from frame 0: fills those fields and HasBBT.
void FillBBT(TJackTransportState& state, uint32_t frame, uint32_t rate, int32_t stepsPerBar, int32_t samplesPerStep);

// A JACK client of our own for the transport. Following, its process callback queries the
// transport every period and queues each change (start, stop, a jump of the position, a new
// tempo) for the program to carry out; leading, the program's play, stop and position calls
// move the transport and the client, as timebase master, publishes bar, beat, tick and tempo
// from the song's tempo and bar length.
class TJackTransport {
  public:
    TJackTransport() = default;
    ~TJackTransport();
    TJackTransport(const TJackTransport&) = delete;
    TJackTransport& operator=(const TJackTransport&) = delete;

    // Opens a client named `clientName` in `mode` (Off closes). "" or the reason it failed.
    // Control thread.
    std::string Open(const std::string& clientName, TJackSyncMode mode);
    void Close();
    bool IsOpen() const { return Client != nullptr; }
    TJackSyncMode Mode() const { return CurrentMode; }

    // --- follow ---
    // The next change the process thread saw, oldest first. False when none waits. One
    // consumer thread; lock-free.
    bool NextChange(TJackTransportState& state) { return Changes.Pop(state); }
    // The server's frame time now (0 while closed). Any thread.
    uint32_t FrameTime() const;

    // --- lead (any thread; lock-free, realtime-safe: the server acts at its next period) ---
    void Start();
    void Stop();
    void Locate(int32_t bar, int32_t step);
    // The song's step length (frames at 44100 Hz) and steps a bar, which the timebase callback
    // reads every period.
    void SetSong(int32_t samplesPerStep, int32_t stepsPerBar);

  private:
    struct TCallbacks; // JACK's process and timebase callbacks
    friend struct TCallbacks;

    jack_client_t* Client = nullptr;
    TJackSyncMode CurrentMode = TJackSyncMode::Off;
    std::atomic<int32_t> SamplesPerStep{4725}; // 140 bpm
    std::atomic<int32_t> StepsPerBar{16};
    // The process thread's own: what the previous period saw.
    TJackTransportState Last;
    bool HaveLast = false;
    bool Settling = false; // the previous period queued a change
    bool Held = false;     // the previous period, without bar and beat, was passed over
    TSpscRing<TJackTransportState, 256> Changes; // the process thread to the program
};

} // namespace pulsaro
