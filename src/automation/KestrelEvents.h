#pragma once
#include <cstdint>

namespace pulsaro {

class TSong;
class TAutomation;

// The last tick the Kestrel interpolation reaches.
inline constexpr int32_t kInterpolateKestrelLastTick = 3145728;

// "&Interpolate all Kestrel events": for every Kestrel parameter of channel `index` except the
// selectors (oscillator shapes, filter type, distortion type, LFO target and shape), fills the
// ticks between consecutive recorded events with the straight line between their values (whole
// numbers). One undo step. Holds AutomationLock while it edits, so the mixer skips automation
// meanwhile rather than waiting. False, and nothing done, for a channel that is not a Kestrel
// channel. GUI thread.
bool InterpolateKestrelEvents(TSong& song, TAutomation& automation, int index);

} // namespace pulsaro
