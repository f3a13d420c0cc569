#pragma once
#include <atomic>
#include <cstdint>
#include <string>

#include "platform/JackTransport.h"

namespace pulsaro {

class TSongSession;

// How `pulsaro --play` plays.
struct TPlayOptions {
    int Seconds = 0;     // 0 = until SIGINT or SIGTERM
    std::string Device;  // an audio output ("" = the default one); "(none)" with MidiOut: MIDI only
    std::string MidiOut; // a MIDI output (an entry of MidiOutputList); "" = no MIDI
    bool MidiClock = false; // the master clock (song position, Start, clocks, Stop) on MidiOut too
    // Follow: playback waits for the JACK transport and goes with it; lead: it moves the transport.
    TJackSyncMode JackTransport = TJackSyncMode::Off;
    // The last tempo automation asked for (0: none), applied as the window does (may be null).
    std::atomic<int32_t>* PendingTempo = nullptr;
};

// `pulsaro --play`: plays the loaded song live (pattern or playlist mode as saved) through the
// audio device and, with a MIDI output, sends the song's channel setup, its step notes and, with
// MidiClock, the master clock there, as the window does. Prints the devices used and, at the end,
// the underrun count; the notes still sounding get their note off before the port closes.
// Returns 0, or 4 when the audio device, the MIDI output or the JACK transport client could not
// be opened. The song's UI
// gets the messages; the session's plug-ins play the effect slots.
int PlaySong(TSongSession& session, const TPlayOptions& options);

} // namespace pulsaro
