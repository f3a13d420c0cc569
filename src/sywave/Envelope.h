#pragma once
// A 300-point breakpoint envelope. The accumulator holds level x 65536 (full scale 255 x 256);
// the value the voice reads is a one-pole smoothing of it, 0..65280.
#include <array>
#include <cstdint>

#include "sywave/PresetRecord.h"

namespace sywave {

class Envelope {
public:
    // Reads EnvelopeBlock `index`; segment lengths scale with samplesPerMs.
    void Setup(const PresetRecord& r, int index, double samplesPerMs);
    void Restart();
    void Advance();
    uint16_t Value() const { return m_smoothed; }
    // Samples up to and including the fall after the last nonzero level, as a multiple of 16
    // plus 16 (the length of a voice cycle without sequencer).
    uint64_t Length() const;

private:
    void StartSegment();

    std::array<uint32_t, EnvelopePoints> m_samples{};   // segment lengths
    std::array<uint32_t, EnvelopePoints> m_targets{};   // end levels x 65536
    int m_segment = EnvelopePoints;
    uint32_t m_count = 0;
    uint32_t m_acc = 0;
    int32_t m_slope = 0;
    uint16_t m_smoothed = 0;
};

} // namespace sywave
