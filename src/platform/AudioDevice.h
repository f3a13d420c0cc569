#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <semaphore>

class RtAudio;

namespace pulsaro {

// The live output: one looping ring of two halves, 44100 Hz, 16-bit stereo (4 bytes a frame),
// played through RtAudio (JACK, ALSA or PulseAudio). The realtime callback takes no lock and
// never allocates: it copies the frames at the play cursor to the device, moves the cursor on
// and signals a half event each time the cursor crosses the middle (half 0 has been played) or
// the start (half 1 has been played). The underlying stream runs from Open to Close; Stop and
// Start only switch the ring off (silence) and on.
//
// A half may play once per writing: the writer marks it written (HalfWritten), the callback
// takes the mark when it has played the half to its end, and a half that starts playing without
// the mark is stale (its last block again, or a block half written) and counts as an underrun.
// A half no shorter than the device's period is what lets the writer keep up at all: a callback
// then crosses at most one half boundary.
class TAudioDevice {
  public:
    static constexpr int32_t kSampleRate = 44100; // frames per second
    static constexpr int32_t kFrameBytes = 4;     // 16-bit stereo

    TAudioDevice();
    ~TAudioDevice();
    TAudioDevice(const TAudioDevice&) = delete;
    TAudioDevice& operator=(const TAudioDevice&) = delete;

    // Every output device of every available API ("JACK: system", "ALSA: hw:..."), then "(none)".
    // GUI thread; may take a moment (it asks each audio server).
    static std::vector<std::string> DeviceNames();

    // Opens `name` (an entry of DeviceNames; "" = the first API's default output that opens).
    // Returns "" on success, else an "Error|..." message and the device stays closed. GUI thread.
    std::string Open(const std::string& name);
    // Stops and closes the stream. GUI thread.
    void Close();
    bool IsOpen() const { return Stream != nullptr; }
    // The device actually opened ("JACK: system").
    const std::string& Name() const { return OpenName; }
    // Frames the device takes per callback (JACK's period), known once open; 0 while closed.
    int32_t PeriodFrames() const { return Period; }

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
    void Fill(int16_t* out, int32_t frames);

    std::unique_ptr<RtAudio> Stream;
    std::string OpenName;
    int32_t Period = 0;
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
