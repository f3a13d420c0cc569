/*
 * Builds the LFO tool's defaults and writes its wave tick by tick into a recording channel.
 * GenerateLfo moves a phase angle forward each tick by pi over the current half-cycle length. It
 * shapes the angle as a cosine, triangle or square, scales it by the amplitude around the centre,
 * and clamps, rounds and records the result. With UseEnding the centre, amplitude and half-cycle
 * change by fixed amounts per tick.
 */
#include "automation/Lfo.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

#include "song/RecChannel.h"

namespace pulsaro {

TLfoSettings TLfoSettings::Defaults(int32_t minimum, int32_t maximum) {
    TLfoSettings s;
    // The span is taken in 64 bits so that extreme ranges don't overflow. For 0..256 the centre is
    // 128 and both ranges are 64; a reversed range gives ranges of 0.
    const int64_t span = static_cast<int64_t>(maximum) - minimum;
    s.StartValue = s.EndValue = static_cast<int32_t>(minimum + span / 2);
    s.StartRange = s.EndRange = static_cast<int32_t>(std::max<int64_t>(span, 0) / 4);
    return s;
}

void GenerateLfo(TCtrlRecChannel& events, int32_t target, int32_t from, int32_t to, int32_t minimum, int32_t maximum,
                 bool isFloat, const TLfoSettings& settings) {
    from = std::max(from, 0);
    if (to <= from || maximum < minimum) return;
    constexpr double pi = std::numbers::pi;
    const double length = static_cast<double>(to) - from;
    const auto halfCycle = [](int32_t speed) {
        return static_cast<double>(LfoHalfCycleTicks(std::clamp(speed, 0, TLfoSettings::kMaxSpeed)));
    };
    double p = halfCycle(settings.StartSpeed);
    double dv = 0, dr = 0, dp = 0;
    if (settings.UseEnding) {
        dv = static_cast<double>(settings.EndValue) - settings.StartValue;
        dr = static_cast<double>(settings.EndRange) - settings.StartRange;
        // dp is the half-cycle's change per tick: speeds 1800 to 2048 give half-cycles of 250 and
        // 2, so over 100 ticks p shrinks by 2.48 each tick.
        dp = (halfCycle(settings.EndSpeed) - p) / length;
    }
    // Phase counts 256ths of a cycle. Sine starts at 3pi/2 and Triangle at pi/2, so both begin at
    // 0 and rise at phase 0; Square begins at +1.
    double phi = std::clamp(settings.Phase, 0, TLfoSettings::kMaxPhase) * 2 * pi / 256;
    if (settings.Shape == TLfoSettings::Sine) phi += 3 * pi / 2;
    if (settings.Shape == TLfoSettings::Triangle) phi += pi / 2;

    events.ReserveTicks(target, from, to - 1);
    for (int32_t t = from; t < to; ++t) {
        const double h = (static_cast<double>(t) - from) / length;
        const double centre = settings.StartValue + dv * h;
        const double amplitude = settings.StartRange + dr * h;
        // One subtraction keeps the angle below 2pi, since each step pi/p is at most pi/2 for
        // half-cycles of 2 ticks or more.
        const double o = phi >= 2 * pi ? phi - 2 * pi : phi;
        double w;
        switch (settings.Shape) {
        case TLfoSettings::Triangle: w = o < pi ? o * 2 / pi - 1 : 1 - (o - pi) * 2 / pi; break;
        case TLfoSettings::Square: w = o < pi ? 1 : -1; break;
        default: w = std::cos(o); break;
        }
        const double exact = std::clamp(std::round(w * amplitude + centre), static_cast<double>(minimum),
                                        static_cast<double>(maximum));
        const auto value = static_cast<int32_t>(exact);
        // The float value / maximum is stored by its bits: with maximum 65536, a value of 32768
        // records the bits of 0.5f.
        const int32_t recorded = isFloat ? std::bit_cast<int32_t>(static_cast<float>(
                                               static_cast<double>(value) / (maximum != 0 ? maximum : 1)))
                                         : value;
        events.RecordEvent(t, target, recorded);
        phi = o + pi / p;
        p += dp;
    }
}

} // namespace pulsaro
