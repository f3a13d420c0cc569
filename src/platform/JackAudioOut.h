#pragma once
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

typedef struct _jack_client jack_client_t;
typedef struct _jack_port jack_port_t;

namespace pulsaro {

// What the JACK output plays. The output calls these on JACK's own threads: they must take no
// lock and allocate nothing.
class TJackAudioSource {
  public:
    // Process thread: a cycle of `frames` frames begins; `firstFrame` is its first frame on the
    // server's clock.
    virtual void CycleBegins(uint32_t firstFrame, int32_t frames) = 0;
    // Process thread: the next `frames` frames of the cycle (at most kPieceFrames), 16-bit
    // stereo interleaved. A cycle longer than kPieceFrames comes in several pieces.
    virtual void FillPiece(int16_t* out, int32_t frames) = 0;
    // The server's thread: the server's period is now `frames` (also called with the period the
    // output opened with, before the first cycle).
    virtual void PeriodChanged(int32_t frames) = 0;

  protected:
    ~TJackAudioSource() = default;
};

// What a JACK server offers for output, as seen by a short-lived probe client.
struct TJackServerInfo {
    bool Running = false;
    int32_t Period = 0;      // frames per cycle
    int32_t SampleRate = 0;  // frames per second
    // Clients with at least two audio input ports, in the order of their first such port.
    std::vector<std::string> Clients;
    // The index in Clients of the client that owns the first physical playback port (the sound
    // card); 0 when there is none.
    size_t Default = 0;
};

// The live output as a JACK client of our own: two float ports "outport 0" and "outport 1",
// connected to the first two audio input ports of the chosen client. The process callback asks
// the source for 16-bit frames into a scratch buffer made at Open and converts them to float.
// Unlike a fixed-period stream it keeps running when the server's period changes: the source
// hears of the new period and gets cycles of the new length.
class TJackAudioOut {
  public:
    static constexpr int32_t kPieceFrames = 8192; // JACK's longest period

    TJackAudioOut() = default;
    ~TJackAudioOut();
    TJackAudioOut(const TJackAudioOut&) = delete;
    TJackAudioOut& operator=(const TJackAudioOut&) = delete;

    // Asks the server (never starts one). Any thread but the process thread; takes a moment.
    static TJackServerInfo Probe();

    // Opens a client named JackClientName(), registers the ports, starts the process callback
    // and connects to `destination` (a name of TJackServerInfo::Clients; "" = the sound card's
    // client, else the first). "" on success, else an "Error|..." message naming the device
    // ("JACK: system") and the output stays closed. A server that does not run at `sampleRate`
    // is refused. GUI thread.
    std::string Open(const std::string& destination, int32_t sampleRate, TJackAudioSource& source);
    // Stops the callback and leaves the server. After it the source is no longer called.
    void Close();
    bool IsOpen() const { return Client != nullptr; }
    // The client our ports feed ("system"); empty while closed.
    const std::string& DestinationClient() const { return Destination; }
    // The server has shut down or thrown the client out: nothing plays any more.
    bool ServerGone() const { return Gone.load(std::memory_order_relaxed); }

  private:
    static int Process(uint32_t frames, void* self);
    static int BufferSize(uint32_t frames, void* self);
    static void Shutdown(void* self);

    jack_client_t* Client = nullptr;
    jack_port_t* Ports[2] = {};
    TJackAudioSource* Source = nullptr;
    std::string Destination;
    std::vector<int16_t> Scratch; // kPieceFrames stereo frames, made at Open
    std::atomic<bool> Gone{false};
};

} // namespace pulsaro
