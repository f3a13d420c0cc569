#pragma once
// Turns a parsed script into sound.
#include <vector>

#include "Script.h"

namespace percoda {

constexpr double SampleRate = 44100;

// Renders `script` into interleaved stereo frames at SampleRate, the peak normalised to the
// script's level (nothing louder than -1 dBFS). Deterministic: the same script gives the same
// frames. A script whose sections are all silent gives silence. Cost: about length x sections x
// (partials + 1) oscillator and filter steps; at most 10 s of sound.
std::vector<float> RenderScript(const TScript& script);

// The value of a sweep `ms` into a sound of `lengthMs`.
double SweepAt(const TSweep& sweep, double ms, double lengthMs);

} // namespace percoda
