// The MIDIRemote.map reader on arbitrary bytes. Besides the sanitizers: never more entries than
// lines or than the cap, and writing the map and reading it back gives the same map.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "midi/RemoteMap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    pulsaro::TRemoteMap map;
    map.FromText(text);
    const size_t lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    if (map.Entries.size() > lines || map.Entries.size() > pulsaro::TRemoteMap::kMaxEntries) std::abort();
    pulsaro::TRemoteMap again;
    again.FromText(map.ToText());
    if (again.Entries.size() != map.Entries.size()) std::abort();
    for (size_t i = 0; i < map.Entries.size(); ++i) {
        const auto &a = map.Entries[i], &b = again.Entries[i];
        if (a.Low != b.Low || a.High != b.High || a.Target != b.Target) std::abort();
        pulsaro::TParamId target;
        if (pulsaro::TRemoteMap::TargetFor(a, a.Low, 15, target) && target < 0) std::abort();
    }
    return 0;
}
