#include "import/HydrogenFormat.h"

namespace pulsaro {

// Placeholder until the song reader lands.
bool ReadHydrogenSongXml(const std::string&, const std::string&, THydrogenSong&, std::string*) { return false; }

} // namespace pulsaro
