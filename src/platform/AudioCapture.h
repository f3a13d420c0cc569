#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class RtAudio;

namespace pulsaro {

// One capture from the sound card's input through RtAudio (JACK when a server runs, else ALSA or
// PulseAudio): 44100 Hz, 16-bit stereo, a fixed number of frames recorded once. The driver
// callback copies into a buffer sized by Start, takes no lock and never allocates; it publishes
// the frames written with a release store, so the GUI thread can follow the position and read the
// frames once Capturing() turns false.
class TAudioCapture {
  public:
    static constexpr int32_t kSampleRate = 44100;
    // The client name on a JACK server, JackClientName() with kClientSuffix; its input ports are
    // "<name>:inport 0" and "inport 1".
    static constexpr const char* kClientSuffix = "-record";
    static std::string ClientName();

    TAudioCapture();
    ~TAudioCapture();
    TAudioCapture(const TAudioCapture&) = delete;
    TAudioCapture& operator=(const TAudioCapture&) = delete;

    // Opens the default input of the first API that has one (only `api` when given: "JACK",
    // "ALSA" or "PulseAudio", the label before ": " in a device name) and starts recording
    // `frames` frames. "" on success, else a description of the failure (the capture stays
    // closed). GUI thread.
    std::string Start(int32_t frames, const std::string& api = "");
    // Stops and closes the stream; the frames recorded so far stay readable. GUI thread.
    void Close();
    bool IsOpen() const { return Stream != nullptr; }
    // The device opened ("JACK: system").
    const std::string& Name() const { return OpenName; }

    // True until the buffer is full (or the stream is closed). Any thread, lock-free.
    bool Capturing() const { return IsOpen() && Recorded() < Total; }
    // Frames recorded so far. Any thread, lock-free.
    int32_t Recorded() const { return Count.load(std::memory_order_acquire); }
    int32_t TotalFrames() const { return Total; }
    // Interleaved left/right frames, Recorded() of them valid.
    const int16_t* Frames() const { return Buffer.data(); }

  private:
    static int Callback(void* out, void* in, unsigned int frames, double time, unsigned int status,
                        void* self);

    std::unique_ptr<RtAudio> Stream;
    std::string OpenName;
    std::vector<int16_t> Buffer;
    int32_t Total = 0;
    std::atomic<int32_t> Count{0};
};

} // namespace pulsaro
