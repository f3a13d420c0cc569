#include "platform/JackMidiOut.h"

#include "platform/JackClientName.h"
#include "platform/MidiPort.h"
#include "platform/Texts.h"

#include <algorithm>
#include <cstring>
#include <thread>

#include <jack/jack.h>
#include <jack/midiport.h>

namespace pulsaro {

TJackMidiOut::~TJackMidiOut() { Close(); }

std::string TJackMidiOut::Open(const std::string& portName, const std::string& destination) {
    Close();
    jack_status_t status{};
    Late.store(0, std::memory_order_relaxed);
    Client = jack_client_open(JackClientName().c_str(), JackNoStartServer, &status);
    if (!Client) return QT_TRANSLATE_NOOP("Pulsaro", "The JACK server is not running.");
    if (!destination.empty()) {
        jack_port_t* target = jack_port_by_name(Client, destination.c_str());
        if (!target || !(jack_port_flags(target) & JackPortIsInput) ||
            std::strcmp(jack_port_type(target), JACK_DEFAULT_MIDI_TYPE) != 0) {
            Close();
            return TextWithArgs(QT_TRANSLATE_NOOP("Pulsaro", "The MIDI device \"%1\" is not available."), {"JACK: " + destination});
        }
    }
    Port = jack_port_register(Client, portName.c_str(), JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    if (!Port || jack_set_process_callback(Client, &TJackMidiOut::Process, this) != 0 || jack_activate(Client) != 0) {
        Close();
        return QT_TRANSLATE_NOOP("Pulsaro", "The JACK MIDI port could not be created.");
    }
    if (!destination.empty() && jack_connect(Client, jack_port_name(Port), destination.c_str()) != 0) {
        Close();
        return "The JACK MIDI port could not be connected to \"" + destination + "\".";
    }
    return "";
}

void TJackMidiOut::Close() {
    if (Client) {
        jack_deactivate(Client);
        jack_client_close(Client);
    }
    Client = nullptr;
    Port = nullptr;
    Queue.Clear(); // the process thread is gone: this thread may take the consumer's side
}

void TJackMidiOut::Send(const uint8_t* bytes, size_t size, uint32_t frame, bool now) {
    if (!Client || size == 0 || size > 3) return;
    TEvent e{frame, now, static_cast<uint8_t>(size), {}};
    std::memcpy(e.Bytes, bytes, size);
    // Full (4096 messages waiting, seconds of clock and notes: the server has stopped calling
    // the process callback): the message is dropped.
    Queue.Push(e);
}

void TJackMidiOut::FrameTimes(TFrameClock& clock) const {
    clock = {};
    if (!Client) return;
    clock.CycleStart = jack_last_frame_time(Client);
    clock.Now = jack_frame_time(Client);
    clock.Period = jack_get_buffer_size(Client);
    clock.Rate = jack_get_sample_rate(Client);
}

bool TJackMidiOut::Flush(std::chrono::milliseconds timeout) {
    if (!Client) return true;
    const auto end = std::chrono::steady_clock::now() + timeout;
    auto wait = [&end] {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return true;
    };
    while (!Queue.Empty())
        if (!wait()) return false;
    // The last message went into the cycle running now (or one before it); the destination has
    // read it once two periods more have passed.
    const uint32_t from = jack_frame_time(Client);
    const uint32_t periods = 2 * jack_get_buffer_size(Client);
    while (jack_frame_time(Client) - from < periods)
        if (!wait()) return false;
    return true;
}

// JACK's process thread: writes every queued message whose frame falls before the end of this
// cycle, in queue order, at its offset (never before the previous one's).
int TJackMidiOut::Process(uint32_t frames, void* arg) {
    auto* self = static_cast<TJackMidiOut*>(arg);
    void* buffer = jack_port_get_buffer(self->Port, frames);
    jack_midi_clear_buffer(buffer);
    const uint32_t start = jack_last_frame_time(self->Client);
    uint32_t last = 0;
    while (const TEvent* next = self->Queue.Front()) {
        const TEvent& e = *next;
        uint32_t at = last;
        if (!e.Now) {
            const int64_t offset = static_cast<int32_t>(e.Frame - start);
            if (offset >= static_cast<int64_t>(frames)) break; // a later cycle's
            if (offset < 0) self->Late.fetch_add(1, std::memory_order_relaxed);
            at = std::max<uint32_t>(last, offset > 0 ? static_cast<uint32_t>(offset) : 0u);
        }
        if (jack_midi_event_write(buffer, at, e.Bytes, e.Size) != 0) break; // buffer full: next cycle
        last = at;
        self->Queue.Drop();
    }
    return 0;
}

} // namespace pulsaro
