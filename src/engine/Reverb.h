#pragma once
#include <cstdint>

#include "song/WAVSample.h"

namespace pulsaro {

// Frames of silence appended to a sample before it is reverberated (half a second).
inline constexpr int32_t kReverbTailFrames = 22050;

// Adds a reverb with a 60 dB decay time of `seconds` to the sample, of type 0 (all-pass filters
// into four combs) or 1 (six combs into all-pass filters, smoothed, with stereo all-passes). The
// sample first grows by kReverbTailFrames silent frames and gets a buffer of its own; its loop
// points stay. Every intermediate value is an integer, rounded to nearest (ties to even) after
// each multiplication. Nothing happens to a sample without data or with seconds <= 0.
// GUI thread, on a sample no voice plays; not real-time (allocates, about 30 roundings a sample).
void Reverb(TWAVSample& sample, double seconds, int32_t type);

} // namespace pulsaro
