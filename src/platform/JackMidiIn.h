#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

typedef struct _jack_client jack_client_t;
typedef struct _jack_port jack_port_t;

namespace pulsaro {

// A JACK MIDI input port of our own, connected from one source port. JACK's process thread hands
// every event of the cycle to the handler with the server frame it arrived at (the cycle's first
// frame plus the event's offset), so that a note keeps its place within the period. The MIDI
// library's JACK input loses that offset.
class TJackMidiIn {
  public:
    // Runs on JACK's process thread: must not block, lock or allocate.
    using THandler = void (*)(const uint8_t* bytes, size_t size, uint32_t frame, void* user);

    TJackMidiIn() = default;
    ~TJackMidiIn();
    TJackMidiIn(const TJackMidiIn&) = delete;
    TJackMidiIn& operator=(const TJackMidiIn&) = delete;

    // Registers `portName` on a new client, connects `source` (a JACK MIDI output port) to it and
    // starts calling `handler`. "" or the reason it failed (the port is then closed).
    std::string Open(const std::string& portName, const std::string& source, THandler handler, void* user);
    // Stops the handler calls (none runs once this returns) and closes the client.
    void Close();
    bool IsOpen() const { return Client != nullptr; }

  private:
    static int Process(uint32_t frames, void* self);
    jack_client_t* Client = nullptr;
    jack_port_t* Port = nullptr;
    THandler Handler = nullptr;
    void* User = nullptr;
};

} // namespace pulsaro
