// ParseBeatGrid on arbitrary bytes. Besides the sanitizers, a parsed grid must keep within the
// limits the song builder relies on: a usable sample rate and tempo, capped counts and names.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "import/BeatGrid.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto grid = pulsaro::ParseBeatGrid(data, size);
    if (!grid) return 0;
    if (grid->SampleRate < pulsaro::kMinGridSampleRate || grid->SampleRate > pulsaro::kMaxGridSampleRate) std::abort();
    if (!std::isfinite(grid->Tempo)) std::abort();
    if (grid->Positions.size() > static_cast<size_t>(pulsaro::kMaxGridSlices) + 1) std::abort();
    if (grid->Names.size() > static_cast<size_t>(pulsaro::kMaxGridSlices)) std::abort();
    for (const auto& name : grid->Names)
        if (name.size() >= static_cast<size_t>(pulsaro::kMaxGridNameBytes) || name.find('\0') != std::string::npos)
            std::abort();
    return 0;
}
