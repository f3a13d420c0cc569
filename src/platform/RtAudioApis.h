#pragma once
#include <string>
#include <vector>

#include <RtAudio.h>

namespace pulsaro {

// The audio systems RtAudio was built with, in its order of preference, without its dummy;
// queries through them never start an audio server of their own.
std::vector<RtAudio::Api> AudioApis();
// The short name the program shows for an audio system ("JACK", "ALSA", "PulseAudio").
std::string ApiLabel(RtAudio::Api api);

} // namespace pulsaro
