#pragma once
#include <atomic>
#include <cstdint>
#include <string>

namespace pulsaro {

class TSong;
class TPluginHost;

// `pulsaro --play`: plays the loaded song live (pattern or playlist mode as saved) through
// `device` ("" = the default output) for `seconds` (0 = until SIGINT or SIGTERM). Prints the
// device used and, at the end, the underrun count. Returns 0, or 4 when no device could be opened.
// `plugins` (may be null) runs the song's effect slots while it plays. `pendingTempo` (may be
// null) holds the last tempo automation asked for (0: none); it is applied as the window does.
int PlaySong(TSong& song, int seconds, const std::string& device, TPluginHost* plugins = nullptr,
             std::atomic<int32_t>* pendingTempo = nullptr);

} // namespace pulsaro
