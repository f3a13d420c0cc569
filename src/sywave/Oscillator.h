#pragma once
// One audio oscillator of the voice: wavetable (pulse, saw, sine/triangle), additive, or random
// (sample-and-hold noise). Runs once per voice sample.
#include <cstdint>

#include "sywave/PresetRecord.h"
#include "sywave/Random15.h"
#include "sywave/Tables.h"
#include "sywave/WaveTable.h"

namespace sywave {

class Oscillator {
public:
    // Builds the oscillator from OscillatorBlock `index` (0-2). Returns false when the block
    // describes no oscillator (off, or an unknown waveform).
    bool Setup(const PresetRecord& r, int index, Random15* random);

    void ResetPhase() {
        m_phase = 0;
        m_phase2 = 0;
    }
    // Looks up the increments for Pitch + modulation (cents, 16-bit wrap), with portamento.
    void SetPitch(uint16_t modulation);
    // The next output sample, already scaled by Amplitude.
    int32_t Read();

    int32_t Amplitude = 0;       // 65536 = full scale
    uint16_t OwnPitch = 0;       // base pitch + pitch offset (cents)
    uint16_t BasePitch = 0;      // OwnPitch with the fixed detune of oscillators 2 and 3
    uint16_t Pitch = 0;          // BasePitch plus the sequencer's pitch track when following
    bool Follows = false;        // follows the sequenced pitch
    int16_t LfoAmount = 0, EnvAmount = 0, FmAmount = 0;
    int32_t Last = 0;            // previous output, the FM source of the oscillator before

private:
    const Tables* m_tables = nullptr;
    Random15* m_random = nullptr;
    WaveTable m_table{};
    bool m_random_kind = false;
    bool m_stepped = false;      // random: held values instead of ramps
    bool m_detune = false;
    bool m_half = false;         // additive: increments halved
    int m_shift = 2;             // random: period shift
    uint32_t m_glide = 0;        // samples x 25, 0 off
    uint32_t m_glideAcc = 0;     // pitch x 65536
    int32_t m_lastP = -1;
    int m_index = PitchIndexMin;
    uint16_t m_inc = 0, m_inc2 = 0;
    uint16_t m_phase = 0, m_phase2 = 0;
    // random
    uint32_t m_count = 0;
    double m_value = 32768.0, m_target = 32768.0, m_step = 0.0;
};

// The modulation source of the voice: wavetable, sample-and-hold, or constant zero. Its output is
// read as an unsigned 16-bit number (32768 at rest for the wavetable).
class Lfo {
public:
    void Setup(const PresetRecord& r, double samplesPerMs, Random15* random);
    uint16_t Read();

private:
    enum class Kind { Off, Table, SampleHold } m_kind = Kind::Off;
    Random15* m_random = nullptr;
    WaveTable m_table{};
    double m_pos = 0.0, m_step = 0.0;
    bool m_glide = false;
    uint32_t m_period = 1, m_count = 0;
    double m_from = 0.0, m_to = 0.0, m_value = 0.0;
};

} // namespace sywave
