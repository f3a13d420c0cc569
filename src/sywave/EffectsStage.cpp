/*
 * Turns one preset's effect settings into per-sample processing. Prepare must run first: it binds
 * the tables, clears both ring buffers and derives every gain, step and bound. Process then runs
 * once per voice sample. It takes pan gains from the current pan, reads the delay line (through
 * the chorus ring when that is on), and optionally inverts and filters the result. It mixes dry
 * and wet per side, clips and slews each side, and writes the next delay input. The pan, chorus
 * speed and filter sweep each bounce back and forth between bounds at a fixed step.
 */
#include "sywave/EffectsStage.h"

#include <algorithm>
#include <cmath>

namespace sywave {

void EffectsStage::Prepare(const PresetRecord& r, double samplesPerMs) {
    m_tables = &GetTables();
    m_delay.assign(DelayBufferSize, 0.0);
    m_chorus.assign(DelayBufferSize, 0.0);
    auto word = [&](size_t off) { return static_cast<int32_t>(r.FxWord(off)); };
    auto uword = [&](size_t off) { return static_cast<int32_t>(r.UWord(rec::Effects + off)); };

    const int32_t gainPercent = r.Word(rec::OutputGain);
    // An output gain of 0 means unity; 150 gives 1.5.
    m_gain = gainPercent == 0 ? 1.0 : gainPercent / 100.0;
    m_slewLeft.Setup(r.Word(rec::OutputSlew));
    m_slewRight.Setup(r.Word(rec::OutputSlew));
    m_bypass = word(fx::Bypass) != 0;
    m_invert = word(fx::Invert) != 0;
    const double mix = word(fx::Mix);
    // A mix of 30 gives dry 0.7 and wet 0.3.
    m_dry = (100.0 - mix) / 100.0;
    m_wet = mix / 100.0;
    m_spread = word(fx::Spread) / 100.0;
    m_feedback = word(fx::Feedback) / 100.0;

    // Delays at or beyond the buffer are clamped to its last frame.
    const int32_t delayMs = uword(fx::DelayMs);
    // samplesPerMs is truncated before the multiply: at 44.1 it counts as 44, so 100 ms becomes
    // 4400 frames.
    const int64_t delayFrames = static_cast<int64_t>(delayMs) * static_cast<int64_t>(samplesPerMs);
    m_read = 0;
    // The gap between the write and read indexes is the delay. Both advance once per Process, so
    // the gap stays fixed until the next Prepare.
    m_write = static_cast<int>(std::min<int64_t>(delayFrames, DelayBufferSize - 1));

    const double modFrames = uword(fx::ModPeriodMs) * samplesPerMs;
    // PanMode1 wins when both flags are set.
    m_panMode = word(fx::PanMode1) != 0 ? 1 : (word(fx::PanMode2) != 0 ? 2 : 0);
    const double panFrames = m_panMode == 1 ? modFrames : delayMs * samplesPerMs;
    m_pan = 0.0;
    // The pan starts at 0 and moves down first. One full sweep from +1 to -1 takes panFrames
    // samples.
    m_panStep = m_panMode != 0 && panFrames > 0.0 ? -2.0 / panFrames : 0.0;

    const int32_t depth = std::clamp(word(fx::ChorusDepth), 0, 100);
    m_chorusOn = depth != 0 && modFrames > 0.0;
    // Depth 100 gives C = 0.5, so the chorus read speed swings between 0.5 and 1.5; depth 50 gives
    // C = 0.125.
    m_chorusC = (depth / 100.0) * (depth / 100.0) / 2.0;
    m_chorusPos = 0.0;
    m_speed = 1.0;
    // The speed goes from 1 down to 1 - C in modFrames/4 samples, up to 1 + C in modFrames/2, and
    // back to 1 in modFrames/4: one cycle per modulation period.
    m_speedStep = m_chorusOn ? -4.0 * m_chorusC / modFrames : 0.0;

    m_amount = word(fx::FilterAmount) / 100.0;
    m_notch = word(fx::Notch) != 0;
    m_resonatorMode = word(fx::Resonator) != 0;
    m_resonance = std::clamp(word(fx::FilterResonance), 0, 100);
    const int32_t cutoff = std::clamp(word(fx::FilterCutoff), 0, 100);
    const int32_t sweepDepth = std::clamp(word(fx::SweepDepth), 0, 100);
    const bool sweeping = sweepDepth != 0 && modFrames > 0.0;
    if (m_resonatorMode) {
        // In resonator mode the sweep value is a table row. For example, cutoff 20 and depth 30
        // sweep rows 20 to 50, and the top is capped at 99.
        m_sweepMin = std::max(cutoff, 1);
        m_sweepMax = std::max<double>(m_sweepMin, std::min(cutoff + sweepDepth, 99));
        m_sweep = m_sweepMin;
        // Each leg of the sweep takes eight modulation periods.
        m_sweepStep = sweeping ? (m_sweepMax - m_sweepMin) / modFrames / 8.0 : 0.0;
    } else {
        m_cutoff = cutoff / 100.0;
        m_sweepMin = 0.0;
        // In state-variable mode the sweep adds up to 0.5 (at depth 100) to the squared cutoff.
        m_sweepMax = sweepDepth * 0.005;
        m_sweep = 0.0;
        m_sweepStep = sweeping ? m_sweepMax / modFrames / 8.0 : 0.0;
    }
    // Clears both filters' memory so no earlier preset's signal rings on.
    m_low = m_band = m_high = 0.0;
    m_v1 = m_v2 = 0.0;
}

// The pan moves only when a pan mode set a nonzero step.
void EffectsStage::AdvancePan() {
    if (m_panStep == 0.0) return;
    m_pan += m_panStep;
    // For example, pan -0.99 with step -0.02 reaches -1.01. Mode 2 returns to -0.99, while mode 1
    // clamps to -1.0. Both then reverse the step.
    if (m_pan < -1.0 || m_pan > 1.0) {
        if (m_panMode == 2) {
            m_pan -= m_panStep;   // step back inside and turn round
        } else {
            m_pan = std::clamp(m_pan, -1.0, 1.0);
        }
        m_panStep = -m_panStep;
    }
}

// Stores the delay output at the delay's read index, then reads back at a fractional position that
// moves at the swinging speed. The gap between write and read therefore changes, which bends the
// pitch.
double EffectsStage::ChorusRead(double delayed) {
    m_chorus[m_read] = delayed;
    const int i0 = static_cast<int>(m_chorusPos);
    const int i1 = i0 + 1 == DelayBufferSize ? 0 : i0 + 1;
    const double frac = m_chorusPos - i0;
    // Linear interpolation between neighbouring slots; the slot after the last one is slot 0.
    const double y = m_chorus[i0] + (m_chorus[i1] - m_chorus[i0]) * frac;
    m_chorusPos += m_speed;
    // A speed near 1 moves the position by about one slot per sample, so a single wrap in each
    // direction is enough.
    if (m_chorusPos >= DelayBufferSize) m_chorusPos -= DelayBufferSize;
    if (m_chorusPos < 0.0) m_chorusPos += DelayBufferSize;
    m_speed += m_speedStep;
    if (m_speed <= 1.0 - m_chorusC || m_speed >= 1.0 + m_chorusC) {
        m_speed = std::clamp(m_speed, 1.0 - m_chorusC, 1.0 + m_chorusC);
        m_speedStep = -m_speedStep;
    }
    return y;
}

// Resonator mode runs a two-pole recursion with coefficients from the tables, indexed by sweep row
// and resonance. The other mode runs a state-variable filter whose damping falls from 1.4 at
// resonance 0 to 0 at resonance 100.
double EffectsStage::Filter(double y) {
    double v;
    if (m_resonatorMode) {
        const int c = std::clamp(static_cast<int>(m_sweep), 0, ResonatorSteps - 1);
        const size_t at = static_cast<size_t>(c) * ResonatorSteps + m_resonance;
        v = m_tables->ResonatorG[at] * y + m_tables->ResonatorA1[at] * m_v1 + m_tables->ResonatorA2[m_resonance] * m_v2;
        m_v2 = m_v1;
        m_v1 = v;
    } else {
        const double f = std::clamp(m_cutoff * m_cutoff + m_sweep, 0.0, 1.0);
        m_low += f * m_band;
        m_high = y - m_low - (1.4 - m_resonance * 0.014) * m_band;
        m_band += f * m_high;
        // The notch flag takes high plus low, everything but the band; otherwise the band output
        // is used.
        v = m_notch ? m_high + m_low : m_band;
    }
    if (m_sweepStep != 0.0) {
        m_sweep += m_sweepStep;
        if (m_sweep <= m_sweepMin || m_sweep >= m_sweepMax) {
            m_sweep = std::clamp(m_sweep, m_sweepMin, m_sweepMax);
            m_sweepStep = -m_sweepStep;
        }
    }
    // With the notch flag the filtered part is subtracted in proportion to the amount; otherwise
    // the amount crossfades from dry to filtered.
    return m_notch ? y - m_amount * v : (1.0 - m_amount) * y + m_amount * v;
}

void EffectsStage::Process(int32_t xi, double accent, int16_t& left, int16_t& right) {
    const double x = xi;
    const double scale = accent * m_gain;
    // Bypass only scales, clips and slews the input through the left slew, and copies it to both
    // sides. The delay line, the right slew and the pan do not move.
    if (m_bypass) {
        const int32_t v = m_slewLeft.Process(m_tables->Clip(TruncClamp(x * scale, -SoftClipRange, SoftClipRange)));
        left = right = static_cast<int16_t>(v);
        return;
    }

    // Static panning: with spread 1, the left side carries only dry signal and the right side only
    // wet signal.
    double leftDry = m_dry, leftWet = m_wet * (1.0 - m_spread), rightDry = m_dry * (1.0 - m_spread), rightWet = m_wet;
    const double q = m_pan, s = m_spread;
    if (m_panMode == 1) {
        leftWet = m_wet;
        rightDry = m_dry;
        // Mode 1: a positive pan lowers the left dry and right wet gains by pan times spread; a
        // negative pan lowers the left wet and right dry gains.
        if (q >= 0.0) {
            const double c = q * s;
            leftDry = (1.0 - c) * m_dry;
            rightWet = (1.0 - c) * m_wet;
        } else {
            const double c = 1.0 + q * s;
            leftDry = m_dry;
            leftWet = c * m_wet;
            rightDry = c * m_dry;
            rightWet = m_wet;
        }
    } else if (m_panMode == 2) {
        // Mode 2 halves the dry signal on both sides and pans only the wet signal.
        leftDry = rightDry = m_dry / 2.0;
        leftWet = q >= 0.0 ? m_wet : (1.0 + q * s) * m_wet;
        rightWet = q >= 0.0 ? (1.0 - q * s) * m_wet : m_wet;
    }
    // Advanced after the gains are taken, so this sample uses the previous pan.
    AdvancePan();

    const double delayed = m_delay[m_read];
    double y = m_chorusOn ? ChorusRead(delayed) : delayed;
    if (m_invert) y = -y;
    if (m_amount != 0.0) y = Filter(y);

    const double l = (x * leftDry + y * leftWet) * scale;
    const double r = (x * rightDry + y * rightWet) * scale;
    left = static_cast<int16_t>(m_slewLeft.Process(m_tables->Clip(TruncClamp(l, -SoftClipRange, SoftClipRange))));
    right = static_cast<int16_t>(m_slewRight.Process(m_tables->Clip(TruncClamp(r, -SoftClipRange, SoftClipRange))));

    double in = x;
    // Feedback 0.5 stores 0.75 x + 0.5 y. The clamp keeps the circulating signal bounded.
    if (m_feedback != 0.0) in = std::clamp(x * (1.0 - m_feedback / 2.0) + m_feedback * y, -131072.0, 131072.0);
    // A NaN is the only value unequal to itself; storing 0 instead keeps it from circulating in
    // the delay line.
    m_delay[m_write] = in == in ? in : 0.0;
    if (++m_write == DelayBufferSize) m_write = 0;
    if (++m_read == DelayBufferSize) m_read = 0;
}

} // namespace sywave
