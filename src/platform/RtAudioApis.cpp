/*
 * Lists the audio systems RtAudio offers and gives each a short label.
 */
#include "platform/RtAudioApis.h"

#include <algorithm>
#include <cstdlib>

namespace pulsaro {

std::vector<RtAudio::Api> AudioApis() {
    // The last argument 0 keeps a value the user already set; JACK clients read this variable and
    // do not launch a server.
    setenv("JACK_NO_START_SERVER", "1", 0);
    std::vector<RtAudio::Api> apis;
    RtAudio::getCompiledApi(apis);
    std::erase_if(apis, [](RtAudio::Api a) { return a == RtAudio::RTAUDIO_DUMMY; });
    return apis;
}

std::string ApiLabel(RtAudio::Api api) {
    switch (api) {
    case RtAudio::UNIX_JACK: return "JACK";
    case RtAudio::LINUX_ALSA: return "ALSA";
    case RtAudio::LINUX_PULSE: return "PulseAudio";
    default: return RtAudio::getApiName(api);
    }
}

} // namespace pulsaro
