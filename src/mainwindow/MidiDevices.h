#pragma once
#include <string>

namespace pulsaro {

class TSettings;

// The MIDI devices the settings name. A device never chosen (a negative index) is "(none)", and
// the system's lists are probed only when a stored index needs them, so a system without MIDI
// starts quietly. GUI thread.

// An output port's device from its stored index; `offset` 1 for "Output Device", which is stored
// one below its list entry (the first entry is the system's default, stored as -1; never chosen
// is -2).
std::string StoredMidiOutput(const TSettings& settings, const char* name, int offset);
std::string StoredMidiInput(const TSettings& settings, const char* name);

} // namespace pulsaro
