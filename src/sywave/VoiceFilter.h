#pragma once
// The voice's multi-mode state-variable filter (one or two stages) with drive, a soft-clip or
// sine shaper and an optional slew limiter. Off in filter mode 8787.
#include <cstdint>

#include "sywave/PresetRecord.h"
#include "sywave/Slew.h"
#include "sywave/Tables.h"

namespace sywave {

class VoiceFilter {
public:
    void Setup(const PresetRecord& r);
    bool On() const { return m_on; }
    // Filters one voice sample; `modulation` (0..65535) opens the cutoff by 2 steps per unit.
    int32_t Process(int32_t sample, uint32_t modulation);

    // Cutoff modulation per sample from the filter envelope, the accent and the LFO.
    uint32_t Modulation(uint16_t filterEnv, int32_t accentFilter, uint16_t lfo) const;

private:
    struct Stage {
        double Low = 0, Band = 0, High = 0;
        void Run(double x, double f1, double f2, double q) {
            Low += f1 * Band;
            High = x - Low - q * Band;
            Band += f2 * High;
        }
    };

    const Tables* m_tables = nullptr;
    bool m_on = false;
    int32_t m_cutoff = 64;
    int32_t m_envAmount = 0;
    int32_t m_lfoAmount = 0;
    bool m_lfoBlocked = false;
    double m_q = 1.4;
    double m_lp = 1, m_bp = 0, m_hp = 0;          // with the gain
    double m_lpRaw = 1, m_bpRaw = 0, m_hpRaw = 0; // level / 255, feeding the second stage
    int32_t m_drive = 0;
    bool m_twoStages = false, m_sine = false;
    Slew m_slew;
    Stage m_first, m_second;
    int32_t m_lastB = -1;
    double m_f1 = 0, m_f2 = 0;
};

} // namespace sywave
