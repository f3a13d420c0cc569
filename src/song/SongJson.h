#pragma once
#include <string>

namespace pulsaro {

class TSong;

// The song as a JSON document (the shape is described in docs/info-json.md): song fields, every
// channel, the non-default step bytes of each pattern, playlist, pattern names, automation and
// plug-in slots. Used by `pulsaro --info` and by tests that compare whole songs.
std::string SongToJson(const TSong& song, int indent = 2);

} // namespace pulsaro
