/*
 * Builds the pan law and the volume and velocity tables, and computes the per-call gain ramp that
 * spreads level changes over at least 128 frames.
 */
#include "engine/Levels.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pulsaro {

const std::array<float, 129>& PanTable() {
    static const std::array<float, 129> table = [] {
        std::array<float, 129> t{};
        for (int i = 0; i <= 128; ++i)
            t[i] = static_cast<float>(std::cos(i * std::numbers::pi / 256.0));
        return t;
    }();
    return table;
}

TGains PanGains(int32_t pan, float level) {
    pan = std::clamp(pan, 0, 128);
    const auto& t = PanTable();
    // Left uses t[pan], right t[128 - pan], which is the sine of the same angle, so left squared
    // plus right squared stays level squared.
    return {t[pan] * level, t[128 - pan] * level};
}

TRamp GainRamp(float previous, float target, int32_t frames) {
    if (target == previous) return {0.0f, target};
    if (frames >= 128) return {(target - previous) / static_cast<float>(frames), target};
    const float inc = (target - previous) / 128.0f;
    // Short calls move only part way: previous 0, target 1 and 64 frames give an increment of
    // 1/128 and remember 0.5.
    float remember = previous + static_cast<float>(frames) * inc;
    if (remember < kTinyLevel) remember = 0.0f;
    return {inc, remember};
}

void TLevelTables::Build(bool logarithmic) {
    Logarithmic = logarithmic;
    // Logarithmic volume is 0 at 0, 1 at 128 and about 1.9 at 160; linear volume gives 1.25 there.
    for (int i = 0; i <= 160; ++i)
        VolumeTable[i] = logarithmic ? static_cast<float>((std::pow(11.0, i / 128.0) - 1.0) / 10.0)
                                     : static_cast<float>(i / 128.0);
    for (int j = 0; j <= 128; ++j)
        VelocityTable[j] = logarithmic ? static_cast<float>((std::pow(11.0, j / 100.0) - 1.0) / 10.0)
                                       : static_cast<float>(j / 100.0);
}

} // namespace pulsaro
