#pragma once
// Writes rendered frames as a 44100 Hz 16-bit stereo WAV file that appears complete or not at all.
#include <string>
#include <vector>

namespace percoda {

// Writes `stereo` (interleaved frames, full scale 1.0) to a temporary file in the folder of `path`
// and renames it to `path`. On failure nothing is left: neither the temporary file nor a partial
// `path` (an existing file at `path` stays as it was). Returns false on failure.
bool WriteWaveAtomically(const std::string& path, const std::vector<float>& stereo);

} // namespace percoda
