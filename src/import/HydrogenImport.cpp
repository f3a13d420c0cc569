#include "import/HydrogenImport.h"

namespace pulsaro {

// Placeholder until the conversion lands: refuses every file.
std::function<int(TSong&, const std::string&)> HydrogenOpener(TChannelLoadContext&, const std::string&) {
    return [](TSong&, const std::string&) { return int(ProjectCorrupt); };
}

} // namespace pulsaro
