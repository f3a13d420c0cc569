#pragma once
#include <cstdint>

namespace pulsaro {

class TCtrlRecChannel;

// The settings of the LFO tool: a wave around a centre value. With UseEnding the centre, the
// amplitude and the speed move linearly from the Start values to the End values over the range.
struct TLfoSettings {
    enum TShape { Sine = 0, Triangle = 1, Square = 2 };
    static constexpr int32_t kMaxSpeed = 2048;  // one cycle every 4 ticks
    static constexpr int32_t kMaxPhase = 255;   // 256ths of a cycle

    int32_t StartValue = 0, StartRange = 0, StartSpeed = 1800;
    bool UseEnding = false;
    int32_t EndValue = 0, EndRange = 0, EndSpeed = 1800;
    int Shape = Sine;
    int32_t Phase = 0;

    // Value the middle of the range, amplitude a quarter of it, speed 1800 (a cycle of 500 ticks).
    static TLfoSettings Defaults(int32_t minimum, int32_t maximum);
    bool operator==(const TLfoSettings&) const = default;
};

// A cycle lasts twice this many ticks at `speed` (0..2048).
inline int32_t LfoHalfCycleTicks(int32_t speed) { return 2050 - speed; }

// Records the wave on every tick from `from` to `to` (exclusive) for `target`, replacing the
// target's events there; values are clamped to minimum..maximum. With isFloat the values are
// fixed point (maximum = 1.0) and recorded as the float bits of value / maximum. An empty or
// reversed range changes nothing. The caller holds AutomationLock.
void GenerateLfo(TCtrlRecChannel& events, int32_t target, int32_t from, int32_t to, int32_t minimum, int32_t maximum,
                 bool isFloat, const TLfoSettings& settings);

} // namespace pulsaro
