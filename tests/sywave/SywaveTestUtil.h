#pragma once
// Rendering helpers shared by the sywave tests: write a preset, load and render it through the
// C interface, and measure what came out.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "PresetBuilder.h"
#include "support/TempDir.h"
#include "sywave/SywavePublic.h"

namespace sywave::test {

struct Rendered {
    int32_t Ok = 0;
    TSynthoraPresetInfo Info{};
    std::vector<int16_t> Data;   // interleaved stereo
    size_t Frames() const { return Data.size() / 2; }
    int16_t Left(size_t f) const { return Data[2 * f]; }
};

inline Rendered RenderPreset(const PresetBuilder& preset, int32_t note = -1, int32_t tempo = -1, int32_t bars = 0) {
    pulsaro::test::TTempDir dir;
    const std::string path = dir / "preset.syn";
    preset.Write(path);
    Rendered out;
    SynthoraHandle h = createPreset();
    if (loadPreset(h, path.c_str()) != 0) {
        out.Info.Size = 40;
        out.Info.Note = note;
        out.Info.Tempo = tempo;
        out.Info.Bars = bars;
        out.Ok = genPreset(h, &out.Info);
        if (out.Ok != 0) out.Data.assign(out.Info.Data, out.Info.Data + out.Info.SampleCount);
    }
    deletePreset(h);
    return out;
}

// Frequency in Hz from the rising zero crossings of the left channel in [from, to) frames.
inline double MeasureFrequency(const Rendered& r, size_t from, size_t to) {
    double first = -1, last = -1;
    int crossings = 0;
    for (size_t f = from + 1; f < to && f < r.Frames(); ++f) {
        const double a = r.Left(f - 1), b = r.Left(f);
        if (a < 0 && b >= 0) {
            const double t = (f - 1) + (-a) / (b - a);
            if (first < 0) first = t;
            last = t;
            ++crossings;
        }
    }
    if (crossings < 2) return 0.0;
    return (crossings - 1) * 44100.0 / (last - first);
}

inline int32_t Peak(const std::vector<int16_t>& d, size_t from = 0, size_t to = SIZE_MAX) {
    int32_t peak = 0;
    for (size_t i = from; i < d.size() && i < to; ++i) peak = std::max<int32_t>(peak, std::abs(int32_t(d[i])));
    return peak;
}

// A sine at full level (shape 99 gives the pure sine of the sine/triangle waveform).
inline PresetBuilder SinePreset() {
    PresetBuilder b;
    b.Osc(0, osc::Waveform, 2).Osc(0, osc::Shape, 99);
    return b;
}

} // namespace sywave::test
