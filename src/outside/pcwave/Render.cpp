#include "Render.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "Envelope.h"
#include "Svf.h"

namespace percoda {
namespace {

constexpr double TwoPi = 2 * std::numbers::pi;
constexpr double MsPerFrame = 1000 / SampleRate;
// Oscillators above this are left out: they would fold back as aliases.
constexpr double HighestPartialHz = 0.45 * SampleRate;
// The final fade that makes every sound end on zero, in ms.
constexpr double EndFadeMs = 3;
// Cutoff of the DC blocker on the mix, in Hz.
constexpr double DcBlockHz = 8;

// A small, fast generator: the same seed gives the same noise on every machine.
class TNoise {
public:
    explicit TNoise(uint64_t seed) : State(seed) {}
    double Next() {   // uniform in [-1, 1)
        State += 0x9E3779B97F4A7C15ull;
        uint64_t z = State;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        return static_cast<double>(z >> 11) * (2.0 / 9007199254740992.0) - 1;
    }

private:
    uint64_t State;
};

// Difference between a naive square and a band-limited one near a jump (polyBLEP).
double Blep(double phase, double step) {
    if (phase < step) {
        const double t = phase / step;
        return t + t - t * t - 1;
    }
    if (phase > 1 - step) {
        const double t = (phase - 1) / step;
        return t * t + t + t + 1;
    }
    return 0;
}

// One waveform cycle at `phase` (0..1), rising through zero at phase 0.
double Oscillate(Wave wave, double phase, double step) {
    switch (wave) {
    case Wave::Sine: return std::sin(TwoPi * phase);
    case Wave::Triangle: {
        double p = phase + 0.25;
        if (p >= 1) p -= 1;
        return 1 - 4 * std::abs(p - 0.5);
    }
    case Wave::Square: {
        double p2 = phase + 0.5;
        if (p2 >= 1) p2 -= 1;
        return (phase < 0.5 ? 1.0 : -1.0) + Blep(phase, step) - Blep(p2, step);
    }
    }
    return 0;
}

double Advance(double phase, double step) {
    phase += step;
    return phase - std::floor(phase);
}

// Stereo gains (equal power, 1 in the centre) for a position -1 (left) .. 1 (right).
void PanGains(double pan, double& left, double& right) {
    if (pan == 0) {   // exactly equal channels, not equal to within rounding
        left = right = 1;
        return;
    }
    const double a = (pan + 1) * std::numbers::pi / 4;
    left = std::numbers::sqrt2 * std::cos(a);
    right = std::numbers::sqrt2 * std::sin(a);
}

// Writes one section's raw source (before its filter and envelope) into `out` (stereo frames).
void RenderSource(const TScript& script, const TSection& s, size_t index, double lengthMs, std::vector<double>& out) {
    const size_t frames = out.size() / 2;
    TNoise noise(script.Seed * 0x100000001B3ull + index * 0x5851F42D4C957F2Dull + 1);
    switch (s.Kind) {
    case SectionKind::Tone: {
        double phase = s.PhaseDeg / 360;
        for (size_t i = 0; i < frames; ++i) {
            const double step = SweepAt(s.Freq, static_cast<double>(i) * MsPerFrame, lengthMs) / SampleRate;
            out[2 * i] = out[2 * i + 1] = Oscillate(s.Waveform, phase, step);
            phase = Advance(phase, step);
        }
        break;
    }
    case SectionKind::Noise: {
        // Two independent streams; width turns the pair from identical into uncorrelated.
        const double theta = script.Width * std::numbers::pi / 4;
        const double c = std::cos(theta), d = std::sin(theta);
        for (size_t i = 0; i < frames; ++i) {
            const double a = noise.Next(), b = noise.Next();
            out[2 * i] = c * a + d * b;
            out[2 * i + 1] = c * a - d * b;
        }
        break;
    }
    case SectionKind::Overtones: {
        // The partials together are about as loud as one tone: scaled by their summed power.
        double power = 0;
        for (const TPartial& p : s.Partials) power += p.Level * p.Level;
        const double scale = power > 0 ? 1 / std::sqrt(power) : 0;
        std::fill(out.begin(), out.end(), 0.0);
        std::vector<double> base(frames);
        for (size_t i = 0; i < frames; ++i) base[i] = SweepAt(s.Freq, static_cast<double>(i) * MsPerFrame, lengthMs);
        for (size_t k = 0; k < s.Partials.size(); ++k) {
            const TPartial& p = s.Partials[k];
            double left = 1, right = 1;
            PanGains(script.Width * 0.8 * (k % 2 == 0 ? -1 : 1), left, right);
            double phase = (noise.Next() + 1) / 2;   // fixed random start phases: no summed spike
            for (size_t i = 0; i < frames; ++i) {
                const double hz = base[i] * p.Ratio;
                if (hz >= HighestPartialHz) continue;
                const double step = hz / SampleRate;
                const double v = Oscillate(s.Waveform, phase, step) * p.Level * scale;
                out[2 * i] += v * left;
                out[2 * i + 1] += v * right;
                phase = Advance(phase, step);
            }
        }
        break;
    }
    case SectionKind::Click: {
        // A burst that decays by 60 dB over ClickMs: a cosine (starting at its peak) and noise.
        const double rate = std::log(1000.0) / (s.ClickMs / MsPerFrame);
        const size_t last = std::min(frames, static_cast<size_t>(2 * s.ClickMs / MsPerFrame) + 1);
        const double step = std::min(s.Freq.Start, HighestPartialHz) / SampleRate;
        std::fill(out.begin(), out.end(), 0.0);
        for (size_t i = 0; i < last; ++i) {
            const double shape = std::exp(-rate * static_cast<double>(i));
            const double v = (1 - s.ClickNoise) * std::cos(TwoPi * step * static_cast<double>(i)) +
                             s.ClickNoise * noise.Next();
            out[2 * i] = out[2 * i + 1] = v * shape;
        }
        break;
    }
    }
}

// Filter, envelope and mix level of one section, added into `mix`.
void AddSection(const TSection& s, double lengthMs, const std::vector<double>& source, std::vector<double>& mix) {
    const size_t frames = source.size() / 2;
    TSvf left, right;
    TEnvelope env(s.Env, s.EnvCurve);
    double lastCutoff = -1;
    for (size_t i = 0; i < frames; ++i) {
        const double ms = static_cast<double>(i) * MsPerFrame;
        double l = source[2 * i], r = source[2 * i + 1];
        if (s.Filter != FilterType::None) {
            const double cutoff = SweepAt(s.Cutoff, ms, lengthMs);
            if (cutoff != lastCutoff) {   // coefficients cost a tan(): only while sweeping
                left.Set(cutoff, s.Resonance, SampleRate);
                right.Set(cutoff, s.Resonance, SampleRate);
                lastCutoff = cutoff;
            }
            l = left.Process(l, s.Filter);
            r = right.Process(r, s.Filter);
        }
        const double gain = s.Level * env.At(ms);
        mix[2 * i] += l * gain;
        mix[2 * i + 1] += r * gain;
    }
}

double Peak(const std::vector<double>& v) {
    double peak = 0;
    for (double x : v) peak = std::max(peak, std::abs(x));
    return peak;
}

} // namespace

double SweepAt(const TSweep& sweep, double ms, double lengthMs) {
    const double time = sweep.TimeMs >= 0 ? sweep.TimeMs : lengthMs;
    if (ms >= time || sweep.Start == sweep.End) return sweep.End;
    const double t = ms / time;
    switch (sweep.Shape) {
    case Curve::Linear: return sweep.Start + (sweep.End - sweep.Start) * t;
    case Curve::Exp: return sweep.Start * std::pow(sweep.End / sweep.Start, t);
    case Curve::Fast: {
        const double u = (1 - t) * (1 - t);
        return sweep.End + (sweep.Start - sweep.End) * u * u;
    }
    }
    return sweep.End;
}

std::vector<float> RenderScript(const TScript& script) {
    const double lengthMs = ResolvedLengthMs(script);
    const size_t frames = std::max<size_t>(1, static_cast<size_t>(std::lround(lengthMs / MsPerFrame)));
    std::vector<double> mix(2 * frames, 0.0), source(2 * frames, 0.0);

    for (size_t k = 0; k < script.Sections.size(); ++k) {
        TSection s = script.Sections[k];
        // Without an envelope a sound decays over its whole length; a click carries its own decay.
        if (s.Env.empty() && s.Kind != SectionKind::Click) s.Env = {{0, 1}, {lengthMs, 0}};
        RenderSource(script, s, k, lengthMs, source);
        AddSection(s, lengthMs, source, mix);
    }

    // Drive works on the mix brought to full scale, so its amount does not depend on the mix levels.
    double peak = Peak(mix);
    if (script.Drive > 0 && peak > 0) {
        const double g = 0.1 * std::pow(100.0, script.Drive);   // 0.1 (clean) .. 10 (hard)
        const double norm = 1 / std::tanh(g);
        for (double& x : mix) x = std::tanh(g * x / peak) * norm;
    }

    // DC blocker, then the fade to zero at the end.
    const double pole = std::exp(-TwoPi * DcBlockHz / SampleRate);
    for (int c = 0; c < 2; ++c) {
        double x1 = 0, y1 = 0;
        for (size_t i = 0; i < frames; ++i) {
            double& x = mix[2 * i + static_cast<size_t>(c)];
            const double y = x - x1 + pole * y1;
            x1 = x;
            y1 = y;
            x = y;
        }
    }
    const size_t fade = std::min(frames / 2, static_cast<size_t>(EndFadeMs / MsPerFrame));
    for (size_t j = 0; j < fade; ++j) {
        const double g = 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(j) / static_cast<double>(fade));
        mix[2 * (frames - 1 - j)] *= g;
        mix[2 * (frames - 1 - j) + 1] *= g;
    }

    peak = Peak(mix);
    const double scale = peak > 1e-9 ? std::pow(10.0, script.LevelDb / 20) / peak : 0;
    std::vector<float> out(mix.size());
    for (size_t i = 0; i < mix.size(); ++i) out[i] = static_cast<float>(mix[i] * scale);
    return out;
}

} // namespace percoda
