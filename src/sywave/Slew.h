#pragma once
// Output slew limiter shared by the voice filter and the effects stage: each sample moves toward
// the input by a quadratic share of the distance, in integer arithmetic.
#include <cstdint>

namespace sywave {

class Slew {
public:
    // amount 0-100; 0 switches the limiter off.
    void Setup(int32_t amount) {
        m_on = amount != 0;
        amount = amount < 0 ? 0 : (amount > 100 ? 100 : amount);
        m_m = static_cast<int64_t>((100 - amount) * 0.01 * 16384);
        if (m_m == 0) m_m = 32;
        m_previous = 0;
    }
    bool On() const { return m_on; }
    int32_t Process(int32_t v) {
        if (!m_on) return v;
        const int64_t d = v - m_previous;
        int64_t step = 0;
        if (d > 0) {
            const int64_t k = m_m - ((d * m_m) >> 15);
            step = m_m - k * k / m_m;
        } else if (d < 0) {
            const int64_t k = m_m - ((-d * m_m) >> 15);
            step = k * k / m_m - m_m;
        }
        m_previous = static_cast<int32_t>(m_previous + step);
        return m_previous;
    }

private:
    bool m_on = false;
    int64_t m_m = 32;
    int32_t m_previous = 0;
};

} // namespace sywave
