#pragma once
// An amplitude envelope through a list of (time, level) points, read one frame after the other.
#include <cstddef>
#include <vector>

#include "Script.h"

namespace percoda {

class TEnvelope {
public:
    // Points must be in time order (the reader checks). With no points the level is 1 throughout.
    TEnvelope(const std::vector<TEnvPoint>& points, Curve curve);
    // The level at `ms`; calls must come with non-decreasing times.
    double At(double ms);

private:
    std::vector<TEnvPoint> Points;
    Curve Shape;
    size_t Segment = 0;   // index of the point that ends the current segment
};

} // namespace percoda
