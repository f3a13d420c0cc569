/*
 * Builds the Kestrel voice's read-only tables once, on the heap, and computes the distortion curve
 * that both fills the distortion table and serves DistortExact directly. BuildTables fills the
 * pitch, filter, shape and distortion tables in turn.
 */
#include "engine/KestrelTables.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

namespace pulsaro {

namespace {

void BuildTables(TKestrelTables& t) {
    // 96 entries per octave: entry 0 rounds to 33, entry 96 to 65.
    for (int i = 0; i < kKestrelPitchEntries; ++i)
        t.PitchTable[i] = static_cast<int32_t>(std::nearbyint(32.7031955 * std::pow(2.0, i / 96.0)));
    for (int i = 0; i < kKestrelFilterEntries; ++i) {
        // Index 0 gives about 83 Hz; from index 225 on, the curve passes 20050 Hz and is held
        // there.
        const double f = std::min(40.0 * std::pow(1.05, i / 2.0 + 15.0), 20050.0);  // Hz
        const double w = 2.0 * std::numbers::pi * f / 44100.0;
        t.FilterSinTable[i] = static_cast<float>(0.25 * std::sin(w));
        t.FilterCosTable[i] = static_cast<float>(0.25 * std::cos(w));
    }
    const int n = kKestrelShapeFrames;
    for (int i = 0; i < n; ++i) {
        t.ShapeSaw[i] = static_cast<float>(2.0 * i / n - 1.0);
        t.ShapeSine[i] = static_cast<float>(std::sin(2.0 * std::numbers::pi * i / n));
        if (i < 9187) {
            // Extended precision, as the curve was first made: near its end 32768 - 65536 x 0.995^i
            // rounds to 32768, which as a 16-bit value is -32768.
            const auto v = static_cast<int32_t>(std::trunc(32768.0L - 65536.0L * std::pow(0.995L, i)));
            t.ShapeRise[i] = static_cast<float>(static_cast<int16_t>(static_cast<uint16_t>(v))) / 32768.0f;
        } else {
            t.ShapeRise[i] = -1.0f;
        }
    }
    for (int i = 0; i <= 5394; ++i)
        t.ShapeSquare[i] = 1.0f;
    for (int k = 0; k <= 116; ++k)
        t.ShapeSquare[5395 + k] = static_cast<float>((32768.0 - std::pow(1.1, k)) / 32768.0);
    // Entry 5512 is the zero crossing; the loop below makes entries 5513 onward the negation of
    // entries 0..5511.
    t.ShapeSquare[5512] = 0.0f;
    for (int j = 0; j <= 5511; ++j)
        t.ShapeSquare[5513 + j] = -t.ShapeSquare[j];
    // Index th holds threshold th + 1, since DistortShape takes 1..10.
    for (int type = 0; type < 2; ++type)
        for (int th = 0; th < kKestrelDistThresholds; ++th)
            for (int j = 0; j < kKestrelDistPoints; ++j)
                t.DistortionTable[type][th][j] = static_cast<int16_t>(
                    std::nearbyint(32767.0 * DistortShape(type, th + 1, static_cast<double>(j) / kKestrelDistPoints)));
}

} // namespace

const TKestrelTables& KestrelTables() {
    // A function-local static, so the build runs once even with concurrent first callers.
    static const std::unique_ptr<TKestrelTables> tables = [] {
        auto t = std::make_unique<TKestrelTables>();
        BuildTables(*t);
        return t;
    }();
    return *tables;
}

double DistortShape(int type, int t, double m) {
    if (type == 0) {
        double level = m > 0.0 ? 20.0 * std::log10(m) : -10000.0;  // dB
        // Above -25 dB the slope is scaled by (11 - t) / 10. Example t = 10, m = 1: 0 dB becomes
        // -22.5 dB, the next step adds 14.4 dB, giving -8.1 dB, about 0.39.
        if (level >= -25.0) level = (level + 25.0) * (11 - t) * 0.1 - 25.0;
        if (level <= -(t - 1) * 1.6) level += (t - 1) * 1.6;
        return std::pow(10.0, level / 20.0);
    }
    m = std::min(m, 1.0);
    double level = m > 0.0 ? 20.0 * std::log10(m) : -1000.0;  // dB, never above 0
    // The exponent runs from 0.98 at t = 1 down to 0.8 at t = 10; at t = 10, m = 0.1 (-20 dB)
    // comes out near -11 dB, about 0.28.
    const double p = 0.8 + (10 - t) * 0.02;
    level = -std::pow(-level, p);
    return std::pow(10.0, level / 20.0);
}

float DistortExact(float v, int type, int t, float a) {
    const double shaped = DistortShape(type, t, std::fabs(static_cast<double>(v)));
    const double sign = v > 0.0f ? 1.0 : v < 0.0f ? -1.0 : 0.0;
    // a = 0 returns v, a = 1 the signed curve alone.
    return static_cast<float>((1.0 - a) * v + a * sign * shaped);
}

} // namespace pulsaro
