#pragma once
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/SpscRing.h"

typedef struct _jack_client jack_client_t;
typedef struct _jack_port jack_port_t;

namespace pulsaro {

struct TFrameClock;

// A JACK MIDI output port of our own that places each message on an exact frame of the server's
// clock: messages queued for a frame are written at their offset inside the cycle that holds it
// (a frame already past goes out at the start of the next cycle). This is what keeps MIDI clock
// and step notes as steady as the audio on JACK; the MIDI library's JACK output puts every
// message at the start of a cycle.
class TJackMidiOut {
  public:
    TJackMidiOut() = default;
    ~TJackMidiOut();
    TJackMidiOut(const TJackMidiOut&) = delete;
    TJackMidiOut& operator=(const TJackMidiOut&) = delete;

    // Registers `portName` on a new client and, unless `destination` is empty, connects it to
    // that JACK MIDI input port. "" or the reason it failed.
    std::string Open(const std::string& portName, const std::string& destination);
    void Close();

    // Queues one message of 1..3 bytes for server frame `frame`, or for the next cycle's start
    // when `now`. One producer at a time (the caller serialises); lock-free, no allocation. A full
    // queue drops the message.
    void Send(const uint8_t* bytes, size_t size, uint32_t frame, bool now);
    // The server's frame clock (zeros while closed).
    void FrameTimes(TFrameClock& clock) const;
    // Waits until the process thread has written every queued message and the cycle that
    // carried the last one has ended, so that closing loses nothing; false after `timeout`
    // (the server has stopped calling us). The sender's thread, with nothing else sending.
    bool Flush(std::chrono::milliseconds timeout);
    // Timed messages the process thread found already past their frame since Open: each went
    // out at the start of a later cycle. Queued too late, by a sender that missed its deadline.
    uint32_t LateMessages() const { return Late.load(std::memory_order_relaxed); }

  private:
    static int Process(uint32_t frames, void* self);
    struct TEvent {
        uint32_t Frame;
        bool Now;
        uint8_t Size;
        uint8_t Bytes[3];
    };
    jack_client_t* Client = nullptr;
    jack_port_t* Port = nullptr;
    TSpscRing<TEvent, 4096> Queue; // the sender to JACK's process thread
    std::atomic<uint32_t> Late{0};
};

} // namespace pulsaro
