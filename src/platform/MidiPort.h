#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class RtMidiIn;
class RtMidiOut;

namespace pulsaro {

class TJackMidiIn;
class TJackMidiOut;
struct TMidiDriverError;

// The length in bytes of a message that starts with `status`: program change and channel
// pressure carry one data byte, the real-time messages none. 0 for bytes that start nothing
// we send.
inline int MidiMessageLength(uint8_t status) {
    if (status < 0x80) return 0;
    if (status < 0xF0) {
        const uint8_t kind = status & 0xF0;
        return kind == 0xC0 || kind == 0xD0 ? 2 : 3;
    }
    switch (status) {
    case 0xF1: case 0xF3: return 2;
    case 0xF2: return 3;
    case 0xF6: case 0xF8: case 0xFA: case 0xFB: case 0xFC: case 0xFE: case 0xFF: return 1;
    default: return 0;
    }
}

// A JACK server's frame clock as a timed port reads it.
struct TFrameClock {
    uint32_t CycleStart = 0; // first frame of the current cycle
    uint32_t Now = 0;        // the frame now (estimated within the cycle)
    uint32_t Period = 0;     // frames per cycle
    uint32_t Rate = 0;       // frames per second
};

// Where short MIDI messages go. The output port implements it; the MIDI model sends through it
// so that its message building can be checked without a device.
class TMidiSink {
  public:
    virtual ~TMidiSink() = default;
    // One whole message of 1 to 3 bytes.
    virtual void Send(const uint8_t* bytes, size_t size) = 0;
    // One short message given as status and two data bytes: as many bytes as the status calls
    // for are sent, data bytes as their low 7 bits; a status that starts nothing sends nothing.
    void SendShort(uint8_t status, uint8_t data1, uint8_t data2) {
        const uint8_t bytes[3] = {status, static_cast<uint8_t>(data1 & 0x7F), static_cast<uint8_t>(data2 & 0x7F)};
        const int n = MidiMessageLength(status);
        if (n > 0) Send(bytes, static_cast<size_t>(n));
    }

    // Timed ports (JACK) place messages on exact frames of the server's clock.
    virtual bool Timed() const { return false; }
    // The server's clock; false (and zeros) for an untimed port.
    virtual bool FrameTimes(TFrameClock& clock) const {
        clock = {};
        return false;
    }
    // Sends at server frame `frame`; an untimed port sends now.
    virtual void SendAt(const uint8_t* bytes, size_t size, uint32_t frame) {
        (void)frame;
        Send(bytes, size);
    }
    void SendShortAt(uint8_t status, uint8_t data1, uint8_t data2, uint32_t frame) {
        const uint8_t bytes[3] = {status, static_cast<uint8_t>(data1 & 0x7F), static_cast<uint8_t>(data2 & 0x7F)};
        const int n = MidiMessageLength(status);
        if (n > 0) SendAt(bytes, static_cast<size_t>(n), frame);
    }
};

// The MIDI devices of the machine, by name: "ALSA: <port>" for ALSA sequencer ports and
// "JACK: <port>" for JACK MIDI ports. A machine without /dev/snd/seq has no ALSA entries and
// one without a running JACK server no JACK entries. Any thread; each call opens and closes
// its own driver clients.
std::vector<std::string> MidiOutputDevices();
std::vector<std::string> MidiInputDevices();

// The lists of the settings page: outputs start with kMidiOwnPort (our own port that other
// programs connect to, standing for the system default) when a MIDI system is present, then the
// devices, then "(none)"; inputs are the devices, then "(none)".
inline constexpr const char* kMidiOwnPort = "Pulsaro (own port)";
inline constexpr const char* kMidiNone = "(none)";
std::vector<std::string> MidiOutputList();
std::vector<std::string> MidiInputList();

// One output port. Open and Close on the GUI thread; SendShort from any thread (the GUI and the
// clock thread share MIDIOut): a short mutex keeps the driver object to one caller at a time.
// Sending allocates nothing. JACK destinations (and our own port when JACK is the MIDI system)
// go through TJackMidiOut and are timed; ALSA ones through the MIDI library.
class TMidiOutPort : public TMidiSink {
  public:
    explicit TMidiOutPort(std::string portName);
    ~TMidiOutPort() override;
    TMidiOutPort(const TMidiOutPort&) = delete;
    TMidiOutPort& operator=(const TMidiOutPort&) = delete;

    // Opens the list entry `device` (kMidiNone closes the port). Returns "" when open, else an
    // "Error|..." message with the driver's reason; the port is then closed.
    std::string Open(const std::string& device);
    void Close();
    bool IsOpen() const;
    std::string Device() const;
    void Send(const uint8_t* bytes, size_t size) override;
    bool Timed() const override;
    bool FrameTimes(TFrameClock& clock) const override;
    void SendAt(const uint8_t* bytes, size_t size, uint32_t frame) override;
    // Waits until every message sent so far has left (a timed port queues them ahead of their
    // frame; an untimed one has sent them already); false after `timeout`. The thread that
    // opens and closes the port, once nothing else sends: before Close when the last messages
    // matter (the headless player's Stop and note offs).
    bool Flush(std::chrono::milliseconds timeout);
    // Timed messages that reached the server after their frame since the port opened (0 for an
    // untimed port, which has no frames to miss).
    uint32_t LateMessages() const;

  private:
    mutable std::mutex Lock;
    std::string PortName, OpenDevice;
    std::unique_ptr<TMidiDriverError> Error; // the driver's reports, fixed storage
    std::unique_ptr<RtMidiOut> Out;
    std::unique_ptr<TJackMidiOut> Jack;
};

// One input port. The handler runs on the driver's thread (for JACK inside the server's process
// cycle): it must not block, lock or allocate. JACK sources ("JACK: ...") go through our own
// TJackMidiIn and are timed: each message comes with the server frame it arrived at. ALSA ones
// go through the MIDI library and are untimed (frame 0). System exclusive and active sensing
// never reach the handler, clock and time code only `withTiming`.
class TMidiInPort {
  public:
    using THandler = void (*)(const uint8_t* bytes, size_t size, uint32_t frame, bool timed, void* user);
    TMidiInPort(std::string portName, THandler handler, void* user, bool withTiming);
    ~TMidiInPort();
    TMidiInPort(const TMidiInPort&) = delete;
    TMidiInPort& operator=(const TMidiInPort&) = delete;

    // Opens the list entry `device` and starts reception (kMidiNone closes the port). Returns ""
    // when open, else an "Error|..." message.
    std::string Open(const std::string& device);
    void Close();
    bool IsOpen() const;
    std::string Device() const;

  private:
    static void Received(double, std::vector<unsigned char>* message, void* user);
    static void JackReceived(const uint8_t* bytes, size_t size, uint32_t frame, void* user);
    std::string PortName, OpenDevice;
    THandler Handler;
    void* User;
    bool WithTiming;
    std::unique_ptr<TMidiDriverError> Error;
    std::unique_ptr<RtMidiIn> In;
    std::unique_ptr<TJackMidiIn> Jack;
};

} // namespace pulsaro
