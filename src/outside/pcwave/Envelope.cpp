#include "Envelope.h"

#include <algorithm>
#include <cmath>

namespace percoda {
namespace {

// Falling segments of an Exp envelope are straight in dB down to this level (-60 dB); below it
// they end straight.
constexpr double ExpFloor = 1e-3;

} // namespace

TEnvelope::TEnvelope(const std::vector<TEnvPoint>& points, Curve curve) : Points(points), Shape(curve) {}

double TEnvelope::At(double ms) {
    if (Points.empty()) return 1;
    while (Segment < Points.size() && Points[Segment].TimeMs <= ms) ++Segment;
    if (Segment == 0) return Points.front().Level;
    if (Segment == Points.size()) return Points.back().Level;
    const TEnvPoint& a = Points[Segment - 1];
    const TEnvPoint& b = Points[Segment];
    const double u = (ms - a.TimeMs) / (b.TimeMs - a.TimeMs);   // b is later than a here
    if (Shape == Curve::Exp && b.Level < a.Level && a.Level > ExpFloor) {
        const double to = std::max(b.Level, ExpFloor);
        const double v = a.Level * std::pow(to / a.Level, u);
        // The last bit below the floor goes straight to a zero target.
        return b.Level < ExpFloor ? v - (ExpFloor - b.Level) * u : v;
    }
    return a.Level + (b.Level - a.Level) * u;
}

} // namespace percoda
