#pragma once
#include <string>

namespace pulsaro {

// The name this process's JACK clients take (the audio output, the recording input with
// "-record" appended, the MIDI ports): "Pulsaro" unless a session manager gave another. A new
// name applies to the clients opened after it is set. Any thread (guarded by a mutex; never
// called on the render path).
std::string JackClientName();
// Sets the name; an empty one restores "Pulsaro". Names longer than JACK accepts are cut at a
// character boundary to kMaxJackClientName bytes.
void SetJackClientName(const std::string& name);

// The longest client name JACK accepts (jack_client_name_size() less the record suffix).
constexpr std::size_t kMaxJackClientName = 56;

} // namespace pulsaro
