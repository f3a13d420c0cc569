#include "import/HydrogenFormat.h"

namespace pulsaro {

// Placeholders until the kit reader lands.
std::vector<std::string> HydrogenKitFolders() { return {}; }
std::vector<THydrogenKitEntry> InstalledHydrogenKits() { return {}; }
bool ReadHydrogenKitXml(const std::string&, const std::string&, THydrogenKit&, std::string*) { return false; }
bool LoadHydrogenKit(const std::string&, const std::string&, THydrogenKit&, std::string*) { return false; }

} // namespace pulsaro
