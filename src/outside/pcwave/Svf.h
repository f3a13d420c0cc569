#pragma once
// A state-variable filter in trapezoidal (zero-delay) form: stable under fast cutoff sweeps, one
// instance per channel.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "Script.h"

namespace percoda {

class TSvf {
public:
    void Reset() { Ic1 = Ic2 = 0; }

    // cutoffHz is limited below the Nyquist frequency; resonance 0..1 maps to Q 0.71..20.
    void Set(double cutoffHz, double resonance, double sampleRate) {
        const double fc = std::clamp(cutoffHz, 10.0, 0.45 * sampleRate);
        const double g = std::tan(std::numbers::pi * fc / sampleRate);
        K = 1 / (std::numbers::sqrt2 / 2 * std::pow(28.0, resonance));
        A1 = 1 / (1 + g * (g + K));
        A2 = g * A1;
        A3 = g * A2;
    }

    // Bandpass has unity gain at the cutoff.
    double Process(double x, FilterType type) {
        const double v3 = x - Ic2;
        const double v1 = A1 * Ic1 + A2 * v3;
        const double v2 = Ic2 + A2 * Ic1 + A3 * v3;
        Ic1 = 2 * v1 - Ic1;
        Ic2 = 2 * v2 - Ic2;
        switch (type) {
        case FilterType::Lowpass: return v2;
        case FilterType::Highpass: return x - K * v1 - v2;
        case FilterType::Bandpass: return K * v1;
        case FilterType::None: break;
        }
        return x;
    }

private:
    double K = 1, A1 = 0, A2 = 0, A3 = 0;
    double Ic1 = 0, Ic2 = 0;
};

} // namespace percoda
