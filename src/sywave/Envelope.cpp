/*
 * Runs a breakpoint envelope one sample at a time. Setup converts each point's milliseconds into
 * samples and its level into an accumulator target. Restart begins from zero at the first segment.
 * Advance then adds a fixed slope per sample, snaps to the exact target at each segment's end, and
 * smooths the top 16 bits with a 1/32 one-pole filter.
 */
#include "sywave/Envelope.h"

#include <algorithm>

namespace sywave {

void Envelope::Setup(const PresetRecord& r, int index, double samplesPerMs) {
    const size_t block = PresetRecord::EnvBlock(index);
    for (int k = 0; k < EnvelopePoints; ++k) {
        const uint16_t ms = r.UWord(block + env::Times + 2 * k);
        m_samples[k] = static_cast<uint32_t>(ms * samplesPerMs);
        const uint32_t level = r.Bytes[block + env::Levels + 2 * k];   // low byte
        // Level 255 gives 255 x 256 x 65536, the full scale of the accumulator.
        m_targets[k] = level * 256u * 65536u;
    }
    // Leaves the envelope idle until Restart.
    m_segment = EnvelopePoints;
    m_count = 0;
    m_acc = 0;
    m_slope = 0;
    m_smoothed = 0;
}

void Envelope::StartSegment() {
    // Zero-length segments are passed in the same sample.
    while (m_segment < EnvelopePoints && m_samples[m_segment] == 0) m_acc = m_targets[m_segment++];
    if (m_segment >= EnvelopePoints) return;
    m_count = m_samples[m_segment];
    const int64_t from = m_segment == 0 ? 0 : static_cast<int64_t>(m_targets[m_segment - 1]);
    // Truncating division may leave the ramp short of the target; Advance snaps to the target at
    // the end of the segment. For a falling segment the slope is negative and is added as a
    // wrapping unsigned value.
    m_slope = static_cast<int32_t>((static_cast<int64_t>(m_targets[m_segment]) - from) / m_count);
}

void Envelope::Restart() {
    m_segment = 0;
    m_acc = 0;
    StartSegment();
}

void Envelope::Advance() {
    if (m_segment < EnvelopePoints) {
        m_acc += static_cast<uint32_t>(m_slope);
        if (--m_count == 0) {
            m_acc = m_targets[m_segment++];
            StartSegment();
        }
    }
    const uint16_t level = static_cast<uint16_t>(m_acc >> 16);
    // Each sample moves the smoothed value 1/32 of the way toward the level.
    m_smoothed = static_cast<uint16_t>(m_smoothed + level / 32 - m_smoothed / 32);
}

uint64_t Envelope::Length() const {
    int last = -1;
    for (int k = 0; k < EnvelopePoints; ++k)
        if (m_targets[k] != 0) last = k;
    // Counts the segment after the last nonzero level (the fall to zero), unless that level is the
    // final point. With all levels zero, only the first segment counts.
    const int n = last < EnvelopePoints - 1 ? last + 1 : last;
    uint64_t sum = 0;
    for (int k = 0; k <= n; ++k) sum += m_samples[k];
    sum = std::min<uint64_t>(sum, 4294967040u);
    // The cap keeps the result within 32 bits. For example, a sum of 1000 rounds down to 992, and
    // adding 16 gives 1008.
    return sum / 16 * 16 + 16;
}

} // namespace sywave
