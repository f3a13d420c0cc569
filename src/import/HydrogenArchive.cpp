#include "import/HydrogenFormat.h"

namespace pulsaro {

// Placeholder until the archive reader lands.
bool ExtractHydrogenArchive(const std::string&, const std::string&, std::string*) { return false; }

} // namespace pulsaro
