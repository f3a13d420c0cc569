/*
 * State-variable filter for the voice. Setup turns the preset's filter words into cutoff, Q, mode
 * mix, drive and slew settings. Modulation combines envelope, accent and LFO into a cutoff offset.
 * Process runs one sample through one or two stages, then through either a sine shaper or the
 * shared soft-clip table and the slew limiter.
 */
#include "sywave/VoiceFilter.h"

#include <algorithm>
#include <cmath>

namespace sywave {

namespace {
int32_t Limit255(int32_t v) { return std::clamp(v, 0, 255); }
} // namespace

void VoiceFilter::Setup(const PresetRecord& r) {
    *this = VoiceFilter{};
    m_tables = &GetTables();
    m_on = r.Word(rec::FilterMode) != FilterModeOff;
    auto word = [&](size_t off) { return static_cast<int32_t>(r.FilterWord(off)); };
    m_cutoff = word(flt::Cutoff);
    m_envAmount = word(flt::EnvAmount);
    m_lfoAmount = word(flt::LfoAmount);
    m_lfoBlocked = word(flt::EnvBlocksLfo) != 0 && m_envAmount != 0;
    m_twoStages = word(flt::TwoStages) != 0;
    m_sine = word(flt::SineMode) != 0;
    int32_t resonance = Limit255(word(flt::Resonance));
    if (m_twoStages) resonance = std::min(resonance, 228);
    // Resonance 0 gives Q 1.4 and 255 about 0.0055; two stages cap resonance at 228, which is Q
    // 0.153.
    m_q = 1.4 - resonance * 0.00546875;
    const double gain = word(flt::Gain) / 100.0;
    m_lpRaw = Limit255(word(flt::LowPass)) / 255.0;
    m_bpRaw = Limit255(word(flt::BandPass)) / 255.0;
    m_hpRaw = Limit255(word(flt::HighPass)) / 255.0;
    m_lp = m_lpRaw * gain;
    m_bp = m_bpRaw * gain;
    m_hp = m_hpRaw * gain;
    m_drive = Limit255(word(flt::Drive));
    m_slew.Setup(word(flt::Slew));
}

uint32_t VoiceFilter::Modulation(uint16_t filterEnv, int32_t accentFilter, uint16_t lfo) const {
    uint32_t acc;
    if (m_envAmount != 0)
        acc = static_cast<uint32_t>(std::min(accentFilter + m_envAmount, 255)) * filterEnv;
    else
        acc = static_cast<uint32_t>(accentFilter) * 65536u;
    if (m_lfoAmount != 0 && !m_lfoBlocked) acc += static_cast<uint32_t>(m_lfoAmount) * lfo;
    return acc >> 16;
}

int32_t VoiceFilter::Process(int32_t sample, uint32_t modulation) {
    const int32_t b = static_cast<int32_t>(std::clamp<int64_t>(m_cutoff + 2 * static_cast<int64_t>(modulation), 1, 255));
    // Coefficients are recomputed only when the clamped cutoff changes.
    if (b != m_lastB) {
        m_lastB = b;
        const double e = b / 255.0;
        m_f1 = e * e;
        m_f2 = m_sine ? e : e * e;
    }
    double x = sample / 32767.0;
    if (m_drive != 0) {
        const double d = m_drive / 255.0;
        if (m_sine) {
            x *= 1.0 + 8.0 * d;
        } else {
            x *= 1.0 + 100.0 * d * d;
            const double limit = 1.0 + 2.0 * d * d;
            x = std::clamp(x, -limit, limit);
        }
    }
    const Stage* last = &m_first;
    m_first.Run(x, m_f1, m_f2, m_q);
    if (m_twoStages) {
        // The second stage takes the unscaled mode mix; the gain applies once, at the output.
        m_second.Run(m_first.Low * m_lpRaw + m_first.Band * m_bpRaw + m_first.High * m_hpRaw, m_f1, m_f2, m_q);
        last = &m_second;
    }
    const double o = m_hp * last->High + m_bp * last->Band + m_lp * last->Low;
    if (m_sine && m_drive != 0) return TruncClamp(32767.0 * std::sin(o * M_PI / 2.0), -32767, 32767);
    // The index covers -65535..65535, so Clip stays inside SoftClip.
    const int32_t k = TruncClamp(o * 32767.0, -SoftClipRange, SoftClipRange);
    return m_slew.Process(m_tables->Clip(k));
}

} // namespace sywave
