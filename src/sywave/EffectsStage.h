#pragma once
// The stereo stage after the voice: delay with feedback, chorus, a swept state-variable or
// resonator filter, auto-pan, soft saturation and output slew. One process-wide instance.
#include <cstdint>
#include <vector>

#include "sywave/PresetRecord.h"
#include "sywave/Slew.h"
#include "sywave/Tables.h"

namespace sywave {

constexpr int DelayBufferSize = 196608;   // frames, both for the delay and the chorus

class EffectsStage {
public:
    // Sets the stage up from the EffectsBlock and the output fields; clears the buffers.
    void Prepare(const PresetRecord& r, double samplesPerMs);
    // Processes one voice sample into a stereo frame; `accent` is the voice's amplitude factor.
    void Process(int32_t x, double accent, int16_t& left, int16_t& right);

private:
    double ChorusRead(double delayed);
    double Filter(double y);
    void AdvancePan();

    const Tables* m_tables = nullptr;
    std::vector<double> m_delay, m_chorus;
    int m_read = 0, m_write = 0;
    double m_gain = 1.0;
    bool m_bypass = false, m_invert = false;
    double m_dry = 0.5, m_wet = 0.5, m_spread = 1.0;
    double m_feedback = 0.0;

    int m_panMode = 0;             // 0 static, 1 at the modulation period, 2 at the delay time
    double m_pan = 0.0, m_panStep = 0.0;

    bool m_chorusOn = false;
    double m_chorusPos = 0.0, m_speed = 1.0, m_speedStep = 0.0, m_chorusC = 0.0;

    double m_amount = 0.0;         // effects filter share, 0 off
    bool m_notch = false, m_resonatorMode = false;
    double m_cutoff = 0.0;         // 0-100
    int m_resonance = 0;           // 0-100
    double m_sweep = 0.0, m_sweepStep = 0.0, m_sweepMax = 0.0, m_sweepMin = 0.0;
    double m_low = 0.0, m_band = 0.0, m_high = 0.0;
    double m_v1 = 0.0, m_v2 = 0.0;

    Slew m_slewLeft, m_slewRight;
};

} // namespace sywave
