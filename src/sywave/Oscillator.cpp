/*
 * Produces per-sample values for the preset's oscillators and its LFO. Oscillator::Setup reads one
 * oscillator block and builds either a random source or a wave table. SetPitch turns Pitch plus
 * modulation into phase increments from the pitch tables, optionally through glide smoothing. Read
 * returns one sample scaled by Amplitude. Lfo reads oscillator block 3 as a sample-and-hold or
 * table LFO, and its Read returns a 16-bit value.
 */
#include "sywave/Oscillator.h"

#include <algorithm>
#include <cmath>

namespace sywave {

bool Oscillator::Setup(const PresetRecord& r, int index, Random15* random) {
    *this = Oscillator{};
    m_tables = &GetTables();
    m_random = random;
    auto word = [&](size_t off) { return r.OscWord(index, off); };
    if (word(osc::Off) != 0) return false;
    const int waveform = word(osc::Waveform);
    if (waveform < WavePulse || waveform > WaveAdditive) return false;

    m_random_kind = waveform == WaveRandom;
    m_detune = word(osc::Detune) != 0;
    m_stepped = m_detune;
    // A zero or negative glide turns glide off; glide 4 gives a divisor of 100.
    m_glide = static_cast<uint32_t>(std::max<int16_t>(word(osc::Glide), 0)) * 25u;
    LfoAmount = word(osc::LfoAmount);
    EnvAmount = word(osc::EnvAmount);
    FmAmount = word(osc::FmAmount);
    if (m_random_kind) {
        // The random value is held for the pitch period divided by 4, 8 or 16.
        m_shift = 2 + (word(osc::AddOctave) != 0) + (word(osc::AddThird) != 0);
        return true;
    }
    WaveShape shape;
    shape.Waveform = waveform;
    shape.Shape = word(osc::Shape);
    shape.AddOctave = word(osc::AddOctave) != 0;
    shape.AddThird = word(osc::AddThird) != 0;
    int16_t harmonics[16];
    for (int h = 0; h < 16; ++h) harmonics[h] = word(osc::Harmonics + 2 * h);
    shape.Harmonics = harmonics;
    m_table = BuildWaveTable(shape);
    // Additive tables are played at half the phase increment.
    m_half = waveform == WaveAdditive;
    return true;
}

void Oscillator::SetPitch(uint16_t modulation) {
    const uint16_t p = static_cast<uint16_t>(Pitch + modulation);
    if (m_glide != 0) {
        // Each call moves the accumulator 1/m_glide of the way toward p x 65536. The pitch index
        // comes from its top 16 bits.
        m_glideAcc += (static_cast<uint32_t>(p) * 65536u) / m_glide - m_glideAcc / m_glide;
        m_index = ClampPitchIndex(static_cast<uint16_t>(m_glideAcc >> 16));
    } else {
        // Without glide, the increments are recomputed only when the pitch changes.
        if (p == m_lastP) return;
        m_lastP = p;
        m_index = ClampPitchIndex(p);
    }
    m_inc = m_tables->PitchIncrement[m_index];
    // The second phase runs PitchDetuneCents table steps higher; it is used only when the detune
    // flag is set.
    m_inc2 = m_tables->PitchIncrement[m_index + PitchDetuneCents];
    if (m_half) {
        m_inc >>= 1;
        m_inc2 >>= 1;
    }
}

int32_t Oscillator::Read() {
    int32_t v;
    if (m_random_kind) {
        if (m_count == 0) {
            // Each held value lasts at least one sample.
            m_count = std::max(1u, static_cast<uint32_t>(m_tables->PitchPeriod[m_index] >> m_shift));
            const double r = static_cast<int16_t>(static_cast<uint16_t>(m_random->Next() * 2));
            // The detune flag doubles as the stepped flag. When stepped, the new value is held;
            // otherwise the output ramps from the previous target to the new one over the hold
            // time.
            if (m_stepped) {
                m_value = r;
            } else {
                m_value = m_target;
                m_target = r;
                m_step = (m_target - m_value) / m_count;
            }
        }
        --m_count;
        // On the last sample the value is set to the target exactly, so rounding errors do not
        // build up.
        if (!m_stepped) m_value = m_count == 0 ? m_target : m_value + m_step;
        v = TruncClamp(m_value, -32768, 32767);
    } else {
        m_phase = static_cast<uint16_t>(m_phase + m_inc);
        // The top 12 bits of the 16-bit phase pick the table entry.
        v = m_table[m_phase >> 4];
        if (m_detune) {
            m_phase2 = static_cast<uint16_t>(m_phase2 + m_inc2);
            // The detuned voice averages the two phases' entries.
            v = (v + m_table[m_phase2 >> 4]) >> 1;
        }
    }
    // Amplitude works as a 16.16 factor: 65536 keeps the sample unchanged.
    Last = (v * Amplitude) >> 16;
    return Last;
}

void Lfo::Setup(const PresetRecord& r, double samplesPerMs, Random15* random) {
    *this = Lfo{};
    m_random = random;
    constexpr int lfo = 3;
    // An LFO that is off keeps the reset state.
    if (r.OscWord(lfo, osc::Off) != 0) return;
    // Period in ms at 120 BPM; 0 is taken as 1.
    const double periodMs = std::max<uint16_t>(static_cast<uint16_t>(r.OscWord(lfo, osc::PitchOffset)), 1);
    const double periodSamples = periodMs * samplesPerMs;
    int waveform = r.OscWord(lfo, osc::Waveform);
    // Any waveform outside the range falls back to WaveSineTriangle.
    if (waveform < WavePulse || waveform > WaveRandom) waveform = WaveSineTriangle;
    if (waveform == WaveRandom) {
        m_kind = Kind::SampleHold;
        m_glide = r.OscWord(lfo, osc::Detune) != 0;
        // The sample-and-hold period is at least one sample.
        m_period = std::max<uint32_t>(1, static_cast<uint32_t>(periodSamples));
        return;
    }
    m_kind = Kind::Table;
    WaveShape shape;
    shape.Waveform = waveform;
    shape.Shape = r.OscWord(lfo, osc::Shape);
    shape.AddOctave = r.OscWord(lfo, osc::AddOctave) != 0;
    shape.AddThird = r.OscWord(lfo, osc::AddThird) != 0;
    shape.Lfo = true;
    m_table = BuildWaveTable(shape);
    for (int16_t& v : m_table) v = static_cast<int16_t>(v - 32768);
    // Table entries per sample, so one pass through the table takes periodSamples; the tiny floor
    // prevents division by zero.
    m_step = WaveTableSize / std::max(periodSamples, 1e-9);
}

uint16_t Lfo::Read() {
    int32_t v = 0;
    switch (m_kind) {
    case Kind::Off: return 0;
    case Kind::SampleHold:
        if (m_count == 0) {
            m_count = m_period;
            m_from = m_to;
            // The generator's value is scaled by 1/16384 and shifted down by 1.
            m_to = m_random->Next() / 16384.0 - 1.0;
            if (!m_glide) m_value = m_to;
        }
        // With glide, the output ramps linearly from the previous value to the new one and reaches
        // it on the last sample of the period. With a period of 4, the fractions are 1/4, 2/4, 3/4
        // and 4/4.
        if (m_glide) m_value = m_from + (m_to - m_from) * (m_period - m_count + 1) / m_period;
        --m_count;
        v = TruncClamp(m_value * 32767.0, -32767, 32767);
        break;
    case Kind::Table:
        v = m_table[static_cast<int>(m_pos)];
        m_pos += m_step;
        if (m_pos >= WaveTableSize) m_pos = std::fmod(m_pos, WaveTableSize);
        break;
    }
    // Scales the signed value by 65535/65536 and returns its 16-bit two's-complement pattern.
    return static_cast<uint16_t>((v * 65535) >> 16);
}

} // namespace sywave
