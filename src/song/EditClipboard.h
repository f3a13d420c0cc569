#pragma once
#include <cstdint>
#include <vector>

#include "song/StepStore.h"

namespace pulsaro {

// The program's one internal clipboard: either copied steps (from the step grid) or copied
// playlist bars, never both; copying into one part releases the other.
class TEditClipboard {
public:
    // Step entry markers, kept in byte 64 (row 1, step 0; a real velocity never exceeds 128).
    static constexpr int kMarkerByte = 64;
    static constexpr uint8_t kMarkerEmpty = 254;       // selected channel without a block: paste clears
    static constexpr uint8_t kMarkerNotSelected = 255;  // not selected: paste leaves the target alone

    std::vector<TStepBlock> Steps;
    // Copied playlist bars: each a list of pattern offsets relative to the first copied row.
    std::vector<std::vector<int32_t>> PlaylistBars;
    int32_t PlaylistHeight = 0;

    bool HasSteps() const { return !Steps.empty(); }
    bool HasPlaylist() const { return !PlaylistBars.empty(); }
    void Clear() {
        Steps.clear();
        PlaylistBars.clear();
        PlaylistHeight = 0;
    }
};

} // namespace pulsaro
