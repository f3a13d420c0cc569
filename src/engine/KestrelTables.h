#pragma once
#include <array>
#include <cstdint>

#include "song/KestrelState.h"

namespace pulsaro {

// Phase units of the Kestrel oscillators and LFO: 1/16384 of a shape-table entry, so one cycle
// is 11025 x 16384 = 44100 x 4096 units and the table index is phase >> 14.
inline constexpr int32_t kKestrelCycle = 180633600;
inline constexpr int kKestrelPitchEntries = 960;    // 96 per octave, 8 per semitone
inline constexpr int kKestrelFilterEntries = 256;   // cutoff index
inline constexpr int kKestrelDistPoints = 8192;     // magnitudes j / 8192
inline constexpr int kKestrelDistThresholds = 10;

using TKestrelShape = std::array<float, kKestrelShapeFrames>;

// The read-only tables of the Kestrel voice.
struct TKestrelTables {
    std::array<int32_t, kKestrelPitchEntries> PitchTable;  // table value f sounds at f / 2 Hz
    std::array<float, kKestrelFilterEntries> FilterSinTable, FilterCosTable;  // 0.25 sin w, 0.25 cos w
    TKestrelShape ShapeSaw, ShapeRise, ShapeSine, ShapeSquare;
    // [type][threshold - 1][j]: the curve at magnitude j / 8192, scaled by 32767.
    std::array<std::array<std::array<int16_t, kKestrelDistPoints>, kKestrelDistThresholds>, 2> DistortionTable;
};

// The tables, built on the first call (about 20 ms: the distortion curves) and read-only after.
// Any thread; the engine makes the first call from its constructor so that the mixer thread
// never builds them.
const TKestrelTables& KestrelTables();

// The distortion curve for a magnitude m (0 <= m), threshold t (1..10), type 0 or 1. Type 1 has
// no real value above 1, so magnitudes above 1 are taken as 1 there. Any thread.
double DistortShape(int type, int t, double m);
// (1 - a) v + a sign(v) DistortShape(type, t, |v|): the exact curve of offline rendering.
float DistortExact(float v, int type, int t, float a);

} // namespace pulsaro
