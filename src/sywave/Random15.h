#pragma once
#include <cstdint>

namespace sywave {

// The engine's noise source: 15-bit values 0..32767 from a linear congruential generator,
// reseeded at every render so that a preset always renders the same.
class Random15 {
public:
    void Seed(uint32_t seed) { m_state = seed; }
    int32_t Next() {
        m_state = m_state * 1103515245u + 12345u;
        return static_cast<int32_t>((m_state >> 16) & 0x7FFF);
    }

private:
    uint32_t m_state = 1;
};

} // namespace sywave
