#pragma once
// Read-only tables shared by every render, built once when the library is loaded.
#include <array>
#include <cstdint>

namespace sywave {

constexpr int PitchTableSize = 30000;
constexpr int PitchIndexMin = 10;
constexpr int PitchIndexMax = 29996;
constexpr int PitchDetuneCents = 20;       // the second voice reads 20 cents sharp
constexpr int SoftClipRange = 65535;       // SoftClip index -65535..65535
constexpr int ResonatorSteps = 101;        // cutoff and resonance steps 0..100

struct Tables {
    // Phase increment per sample (65536 = one cycle) and period in samples, by pitch in cents
    // (2400 = C0). Padded past 29999 so that index + 20 stays inside.
    std::array<uint16_t, PitchTableSize + PitchDetuneCents> PitchIncrement{};
    std::array<uint16_t, PitchTableSize + PitchDetuneCents> PitchPeriod{};
    std::array<int32_t, 2 * SoftClipRange + 1> SoftClip{};
    std::array<double, ResonatorSteps * ResonatorSteps> ResonatorA1{};
    std::array<double, ResonatorSteps * ResonatorSteps> ResonatorG{};
    std::array<double, ResonatorSteps> ResonatorA2{};

    int32_t Clip(int32_t k) const { return SoftClip[k + SoftClipRange]; }
};

const Tables& GetTables();

// Pitch index in cents as the tables take it: the 16-bit value limited to 10..29996.
inline int ClampPitchIndex(uint16_t p) {
    return p < PitchIndexMin ? PitchIndexMin : (p > PitchIndexMax ? PitchIndexMax : p);
}

// Float to integer conversion that truncates toward zero and never leaves [lo, hi] (NaN gives 0).
inline int32_t TruncClamp(double v, int32_t lo, int32_t hi) {
    if (v != v) return 0;
    if (v <= lo) return lo;
    if (v >= hi) return hi;
    return static_cast<int32_t>(v);
}

} // namespace sywave
