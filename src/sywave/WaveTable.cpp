/*
 * Builds one 4096-entry int16 wave from a WaveShape. A generator chosen by Waveform fills a 32-bit
 * scratch array, Fold then mixes in sped-up copies for the octave and third options, and a final
 * clamp converts to 16 bits. Waveform values without their own case, WaveRandom among them, fall
 * to the sine/triangle generator.
 */
#include "sywave/WaveTable.h"

#include <algorithm>
#include <cmath>

#include "sywave/Tables.h"

namespace sywave {

namespace {

using Scratch = std::array<int32_t, WaveTableSize>;

int32_t ToSample(double v) { return TruncClamp(v, -32768, 32767); }

void Pulse(Scratch& s, int shape) {
    const double w = shape / 100.0 * WaveTableSize;
    // Positions below the first integer not below w hold the low level.
    const double low = w > 0.0 ? std::ceil(w) : 0.0;
    for (int j = 0; j < WaveTableSize; ++j) s[j] = j < low ? -32767 : 32767;
}

void Saw(Scratch& s, int shape) {
    constexpr double step = 32767.0 / 2048.0;
    double v = 0.0;
    // Starts at 0 and moves about 16 per entry, jumping to the opposite extreme on reaching one:
    // falling below shape 50, rising from 50.
    if (shape < 50) {
        for (int j = 0; j < WaveTableSize; ++j) {
            s[j] = ToSample(v);
            v = v - step < -32767.0 ? 32767.0 : v - step;
        }
    } else {
        for (int j = 0; j < WaveTableSize; ++j) {
            s[j] = ToSample(v);
            v = v + step > 32767.0 ? -32767.0 : v + step;
        }
    }
}

// The LFO's saw: one ramp over the table, rising below shape 50 and falling from 50.
void LfoSaw(Scratch& s, int shape) {
    // The step spans the full range once across the table, clamped at the end.
    constexpr double step = 65534.0 / 4096.0;
    const bool rising = shape < 50;
    double v = rising ? -32767.0 : 32767.0;
    for (int j = 0; j < WaveTableSize; ++j) {
        s[j] = ToSample(v);
        v = rising ? std::min(v + step, 32767.0) : std::max(v - step, -32767.0);
    }
}

void SineTriangle(Scratch& s, int shape) {
    double t = 0.0, d = 1.0 / 1024.0;
    for (int k = 0; k < WaveTableSize; ++k) {
        const double sn = std::sin(2.0 * M_PI * k / WaveTableSize);
        double v;
        if (shape < 50) {
            const double h = shape * 0.02;
            v = 32767.0 * ((1.0 - h) * (2.0 * t - sn) + h * t);
        } else {
            // Shape 50 is mostly triangle with g = 0.02; shape 100 gives g = 1.02, clamped by
            // ToSample.
            const double g = (shape - 49) * 0.02;
            v = 32767.0 * (g * sn + (1.0 - g) * t);
        }
        s[k] = ToSample(v);
        // The triangle moves 1/1024 per entry and turns back just before reaching plus or minus 1.
        t += d;
        if (t >= 1.0 || t <= -1.0) {
            t -= d;
            d = -d;
        }
    }
}

void Additive(Scratch& s, const int16_t* levels) {
    double sum = 0.0;
    for (int h = 0; h < 16; ++h) sum += levels[h];
    // Levels summing below 1 fall back to the fundamental alone at full level.
    const bool defaultFirst = sum < 1.0;
    if (defaultFirst) sum = 1.0;
    s.fill(0);
    for (int h = 1; h <= 16; ++h) {
        const double e = defaultFirst ? (h == 1 ? 1.0 : 0.0) : levels[h - 1];
        if (e == 0.0) continue;
        for (int j = 0; j < WaveTableSize; ++j)
            s[j] = ToSample(s[j] + std::trunc(e / sum * 32767.0 * std::sin(2.0 * M_PI * h * j / WaveTableSize)));
    }
}

// new[j] = old[j]/2 + old[factor * (j mod (4096 / factor))]/2, each half shifted right by one.
void Fold(Scratch& s, int factor) {
    const Scratch old = s;
    // Span rounds up: factor 2 gives 2048, 3 gives 1366 and 4 gives 1024.
    const int span = (WaveTableSize + factor - 1) / factor;
    for (int j = 0; j < WaveTableSize; ++j) {
        const int at = factor * (j % span);
        s[j] = (old[j] >> 1) + (old[at < WaveTableSize ? at : WaveTableSize - 1] >> 1);
    }
}

} // namespace

WaveTable BuildWaveTable(const WaveShape& shape) {
    Scratch s{};
    switch (shape.Waveform) {
    case WavePulse: Pulse(s, shape.Shape); break;
    case WaveSaw: shape.Lfo ? LfoSaw(s, shape.Shape) : Saw(s, shape.Shape); break;
    case WaveAdditive: Additive(s, shape.Harmonics); break;
    default: SineTriangle(s, shape.Shape); break;
    }
    if (shape.AddOctave) Fold(s, 2);
    if (shape.AddThird) {
        // Here the third is another fold, at 4x speed, or at 2x when the octave fold already ran.
        if (shape.Lfo || shape.Waveform == WaveAdditive) Fold(s, shape.AddOctave ? 2 : 4);
        else Fold(s, 3);   // 3 x (j mod 1366) stays below 4096
    }
    WaveTable t{};
    for (int j = 0; j < WaveTableSize; ++j) t[j] = static_cast<int16_t>(ToSample(s[j]));
    return t;
}

} // namespace sywave
