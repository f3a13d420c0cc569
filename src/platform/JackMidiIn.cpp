/*
 * Opens a JACK client with one MIDI input port. Open checks that the source is a MIDI output port,
 * registers our port, installs Process, activates the client and only then connects the source to
 * the port. Process runs on JACK's thread and passes each event of the cycle to the handler,
 * stamped with the cycle's start frame plus the event's offset. Any failure in Open closes the
 * client and returns a message. Close deactivates the client first, so no callback outlives it.
 */
#include "platform/JackMidiIn.h"

#include "platform/JackClientName.h"
#include "platform/Texts.h"

#include <cstring>

#include <jack/jack.h>
#include <jack/midiport.h>

namespace pulsaro {

TJackMidiIn::~TJackMidiIn() { Close(); }

std::string TJackMidiIn::Open(const std::string& portName, const std::string& source, THandler handler,
                              void* user) {
    Close();
    jack_status_t status{};
    Client = jack_client_open(JackClientName().c_str(), JackNoStartServer, &status);
    if (!Client) return QT_TRANSLATE_NOOP("Pulsaro", "The JACK server is not running.");
    jack_port_t* from = jack_port_by_name(Client, source.c_str());
    if (!from || !(jack_port_flags(from) & JackPortIsOutput) ||
        std::strcmp(jack_port_type(from), JACK_DEFAULT_MIDI_TYPE) != 0) {
        Close();
        return TextWithArgs(QT_TRANSLATE_NOOP("Pulsaro", "The MIDI device \"%1\" is not available."), {"JACK: " + source});
    }
    // Handler and User are set before activation so that the first process cycle already sees
    // them.
    Handler = handler;
    User = user;
    Port = jack_port_register(Client, portName.c_str(), JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    if (!Port || jack_set_process_callback(Client, &TJackMidiIn::Process, this) != 0 || jack_activate(Client) != 0) {
        Close();
        return QT_TRANSLATE_NOOP("Pulsaro", "The JACK MIDI port could not be created.");
    }
    if (jack_connect(Client, source.c_str(), jack_port_name(Port)) != 0) {
        Close();
        return "The JACK MIDI port could not be connected to \"" + source + "\".";
    }
    return "";
}

void TJackMidiIn::Close() {
    if (Client) {
        jack_deactivate(Client); // returns once no process callback runs
        jack_client_close(Client);
    }
    Client = nullptr;
    Port = nullptr;
}

// JACK's process thread: every event of the cycle, in order, with its server frame.
int TJackMidiIn::Process(uint32_t frames, void* arg) {
    auto* self = static_cast<TJackMidiIn*>(arg);
    void* buffer = jack_port_get_buffer(self->Port, frames);
    if (!buffer || !self->Handler) return 0;
    const uint32_t start = jack_last_frame_time(self->Client);
    const uint32_t count = jack_midi_get_event_count(buffer);
    for (uint32_t i = 0; i < count; ++i) {
        jack_midi_event_t e;
        if (jack_midi_event_get(&e, buffer, i) != 0 || !e.buffer || e.size == 0) continue;
        // An offset past the cycle is the sender's fault: the event counts as the cycle's last frame.
        const uint32_t offset = e.time < frames ? e.time : (frames > 0 ? frames - 1 : 0);
        // The sum wraps like JACK's own 32-bit frame clock.
        self->Handler(e.buffer, e.size, start + offset, self->User);
    }
    return 0;
}

} // namespace pulsaro
