/*
 * Builds once the lookup tables every render reads: per-cent pitch tables of phase increment and
 * period, a sine-shaped soft-clip curve, and resonator coefficient grids indexed by cutoff and
 * resonance step. GetTables keeps them in a function-local static, and a namespace-scope reference
 * calls it during static initialization so the build runs at load.
 */
#include "sywave/Tables.h"

#include <cmath>
#include <memory>

namespace sywave {

namespace {

constexpr double SampleRate = 44100.0;

// Equal-tempered note frequencies (A4 = 440 Hz) rounded to two decimals, from C0.
double NoteFrequency(int semitone) {
    // Semitone 57 is A4, so NoteFrequency(57) gives 440.00 and 69 gives 880.00.
    const double f = 440.0 * std::pow(2.0, (semitone - 57) / 12.0);
    return std::round(f * 100.0) / 100.0;
}

std::unique_ptr<Tables> Build() {
    auto t = std::make_unique<Tables>();
    for (int s = 0; s < 96; ++s) {
        const double f0 = NoteFrequency(s), f1 = NoteFrequency(s + 1);
        double f = f0;
        for (int k = 0; k < 100; ++k) {
            const int i = 2400 + 100 * s + k;
            // Cents between two semitones step linearly in frequency; A4 lands at index 8100 with
            // increment 653 and period 100, both truncated.
            t->PitchIncrement[i] = static_cast<uint16_t>(f * 65536.0 / SampleRate);
            t->PitchPeriod[i] = static_cast<uint16_t>(SampleRate / f);
            f += (f1 - f0) / 100.0;
        }
    }
    for (int i = 0; i < 2400; ++i) {
        // Indices 0..2399 take the value two octaves (2400 cents) higher: increment divided by 4,
        // period times 4.
        t->PitchIncrement[i] = static_cast<uint16_t>(t->PitchIncrement[i + 2400] >> 2);
        t->PitchPeriod[i] = static_cast<uint16_t>(t->PitchPeriod[i + 2400] * 4);
    }
    // Above C6 every octave is derived from C5-C6, overwriting the direct values.
    for (int i = 9600; i < 13200; ++i) {
        // Ascending order matters: from 10800 on, the source entry was itself already rewritten by
        // this loop.
        t->PitchIncrement[i] = static_cast<uint16_t>(t->PitchIncrement[i - 1200] * 2);
        t->PitchPeriod[i] = static_cast<uint16_t>(t->PitchPeriod[i - 1200] / 2);
    }
    for (size_t i = 13200; i < t->PitchIncrement.size(); ++i) {
        t->PitchIncrement[i] = t->PitchIncrement[13199];
        t->PitchPeriod[i] = t->PitchPeriod[13199];
    }

    for (int k = 0; k <= SoftClipRange; ++k) {
        // Quarter sine over k = 0..65535, stored odd-symmetric around the centre; k = 32768 gives
        // 23169.
        const auto v = static_cast<int32_t>(32767.0 * std::sin(k * M_PI / 131072.0));
        t->SoftClip[SoftClipRange + k] = v;
        t->SoftClip[SoftClipRange - k] = -v;
    }

    for (int q = 0; q < ResonatorSteps; ++q) {
        const double r = 0.725 + q / 480.0;
        t->ResonatorA2[q] = -r * r;
        for (int c = 0; c < ResonatorSteps; ++c) {
            const double theta = 2.0 * M_PI * (20.0 + 180.0 * c) / SampleRate;
            t->ResonatorA1[c * ResonatorSteps + q] = 2.0 * r * std::cos(theta);
            t->ResonatorG[c * ResonatorSteps + q] = (1.0 - r) * std::sqrt(1.0 - 2.0 * r * std::cos(2.0 * theta) + r * r);
        }
    }
    return t;
}

const Tables& g_tables = GetTables(); // built while the library loads

} // namespace

const Tables& GetTables() {
    static const std::unique_ptr<Tables> tables = Build();
    return *tables;
}

} // namespace sywave
