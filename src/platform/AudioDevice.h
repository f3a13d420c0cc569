#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <semaphore>

#include "platform/JackAudioOut.h"

class RtAudio;

namespace pulsaro {

// An output device and the frames it takes per callback by default (JACK: the server's period).
struct TAudioDeviceInfo {
    std::string Name;
    int32_t Period;
};

// The live output: one looping ring of two halves, 44100 Hz, 16-bit stereo (4 bytes a frame),
// played through our own JACK client or through RtAudio (ALSA or PulseAudio). The realtime
// callback takes no lock and never allocates: it copies the frames at the play cursor to the
// device, moves the cursor on and signals a half event each time the cursor crosses the middle
// (half 0 has been played) or the start (half 1 has been played). The underlying stream runs
// from Open to Close; Stop and Start only switch the ring off (silence) and on.
//
// A half may play once per writing: the writer marks it written (HalfWritten), the callback
// takes the mark when it has played the half to its end, and a half that starts playing without
// the mark is stale (its last block again, or a block half written) and counts as an underrun.
// A half no shorter than the device's period is what lets the writer keep up at all: a callback
// then crosses at most one half boundary. On JACK the period may change while the device plays
// (PeriodChanges); until the writer has made the ring long enough again, cycles longer than a
// half play silence and count no stale halves.
class TAudioDevice : private TJackAudioSource {
  public:
    static constexpr int32_t kSampleRate = 44100; // frames per second
    static constexpr int32_t kFrameBytes = 4;     // 16-bit stereo

    TAudioDevice();
    ~TAudioDevice();
    TAudioDevice(const TAudioDevice&) = delete;
    TAudioDevice& operator=(const TAudioDevice&) = delete;

    // Every output device of every available API ("JACK: system", "ALSA: hw:..."), then "(none)",
    // each with its default period (JACK: the server's; ALSA, PulseAudio: the frames we ask per
    // callback; "(none)": 0). GUI thread; may take a moment (it asks each audio server).
    static std::vector<TAudioDeviceInfo> Devices();
    // The names of Devices.
    static std::vector<std::string> DeviceNames();

    // Opens `name` (an entry of DeviceNames; "" = the first API's default output that opens).
    // Returns "" on success, else an "Error|..." message and the device stays closed. GUI thread.
    std::string Open(const std::string& name);
    // Stops and closes the stream. GUI thread.
    void Close();
    bool IsOpen() const { return Stream != nullptr || Jack.IsOpen(); }
    // The device actually opened ("JACK: system").
    const std::string& Name() const { return OpenName; }
    // Frames the device takes per callback (JACK's period, which the server may change while we
    // play), known once open; 0 while closed. Any thread, lock-free.
    int32_t PeriodFrames() const { return Period.load(std::memory_order_acquire); }
    // Increases each time the period changes (opening a JACK device included: 0 to the server's
    // period). Any thread, lock-free.
    uint32_t PeriodChanges() const { return Changes.load(std::memory_order_acquire); }
    // The latest JACK cycle: its first frame on the server's clock and the play cursor (bytes)
    // when it began, read as one pair. False when the device is not on JACK or before its first
    // cycle. Any thread, lock-free.
    bool CycleClock(uint32_t& frame, int32_t& cursor) const;

    // Makes the ring `frames` frames long (two halves), zeroed and stopped. GUI thread, with the
    // ring stopped (under PauseOutput); allocates.
    void CreateRing(int32_t frames);
    // Any thread, lock-free.
    int32_t RingBytes() const { return Bytes.load(std::memory_order_acquire); }
    int16_t* Ring() { return RingData.data(); }
    // The writer has filled half `half` (0 or 1) with a new block. Mixer thread, lock-free.
    void HalfWritten(int half) { Written[half & 1].store(true, std::memory_order_release); }
    // Halves that started playing without a new block since they last played, since the device
    // object was made. Any thread, lock-free.
    int32_t StaleHalves() const { return Stale.load(std::memory_order_relaxed); }

    // Zeroes the ring; only while stopped. Any thread.
    void Clear();
    // Plays from the middle of the ring (the cursor at RingBytes - HalfBytes); both halves count
    // as written (the silence of a cleared ring is meant to play). Any thread.
    void Start();
    // Switches the ring off and waits until the callback no longer reads it. Any thread.
    void Stop();
    bool Running() const { return Playing.load(); }
    // Increases with every Start: a half event from before the latest Start is stale.
    uint32_t StartCount() const { return Starts.load(); }

    // Byte offset in the ring of the next frame the callback hands to the server (the device
    // has taken everything before it). Any thread, lock-free.
    int32_t PlayCursor() const { return Cursor.load(std::memory_order_acquire); }
    // Frames handed to the server since Open. Any thread, lock-free.
    int64_t FramesPlayed() const { return Played.load(std::memory_order_acquire); }

    // Waits for a half event: returns the half just played (0 = the middle was reached,
    // 1 = the start was reached) and sets `startCount` to the StartCount of the run that played
    // it; -1 after Wake or a 500 ms timeout. Mixer thread.
    int WaitHalf(uint32_t& startCount);
    // Wakes a waiting WaitHalf without a half. Any thread.
    void Wake();

  private:
    static int Callback(void* out, void* in, unsigned int frames, double time, unsigned int status,
                        void* self);
    // Plays `frames` frames of a device callback of `callbackFrames` frames. Realtime.
    void Fill(int16_t* out, int32_t frames, int32_t callbackFrames);
    std::string OpenJack(const std::string& client);
    void CycleBegins(uint32_t firstFrame, int32_t frames) override;
    void FillPiece(int16_t* out, int32_t frames) override { Fill(out, frames, CycleFrames); }
    void PeriodChanged(int32_t frames) override;

    static constexpr uint64_t kNoCycle = ~uint64_t{0}; // a cursor is never -1

    std::unique_ptr<RtAudio> Stream;
    TJackAudioOut Jack;
    std::string OpenName;
    std::atomic<int32_t> Period{0};
    std::atomic<uint32_t> Changes{0};
    std::atomic<uint64_t> Cycle{kNoCycle}; // first frame << 32 | cursor
    int32_t CycleFrames = 0;               // the JACK process thread's own
    std::vector<int16_t> RingData;
    std::atomic<int32_t> Bytes{0};
    std::atomic<int32_t> Cursor{0};
    std::array<std::atomic<bool>, 2> Written{}; // per half: a block the callback has not played yet
    std::atomic<int32_t> Stale{0};
    std::atomic<int64_t> Played{0};
    std::atomic<bool> Playing{false};
    std::atomic<bool> InCallback{false};
    std::atomic<uint32_t> Starts{0};
    std::atomic<int64_t> LastHalf{-1}; // StartCount x 2 + the half, -1 none
    std::counting_semaphore<> HalfEvent{0}; // posts are lock-free: safe in the callback
};

} // namespace pulsaro
