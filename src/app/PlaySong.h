#pragma once
#include <string>

namespace pulsaro {

class TSong;
class TPluginHost;

// `pulsaro --play`: plays the loaded song live (pattern or playlist mode as saved) through
// `device` ("" = the default output) for `seconds` (0 = until SIGINT or SIGTERM). Prints the
// device used and, at the end, the underrun count. Returns 0, or 4 when no device could be opened.
// `plugins` (may be null) runs the song's effect slots while it plays.
int PlaySong(TSong& song, int seconds, const std::string& device, TPluginHost* plugins = nullptr);

} // namespace pulsaro
