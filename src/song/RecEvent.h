#pragma once
#include <cstdint>
#include <vector>

#include "song/ParamId.h"

namespace pulsaro {

// One timed event, 12 bytes little-endian as stored in project files.
struct TRecEvent {
    int32_t Time;    // ticks at the song's PPQ from the start of playlist bar 0
    int32_t Target;  // the ParamId, or a note target; -1 marks a deleted event
    int32_t Value;   // in the parameter's own integer scale (float bits for plug-in values)

    bool operator==(const TRecEvent&) const = default;
};
static_assert(sizeof(TRecEvent) == 12);

inline constexpr int32_t kDeletedTarget = -1;

using TRecEventList = std::vector<TRecEvent>;

} // namespace pulsaro
