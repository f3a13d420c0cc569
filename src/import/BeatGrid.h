#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pulsaro {

// Limits of what a grid file may hold; a file beyond them is cut off there. The slicing kit
// writes at most 256 slices (more channels than a song can sensibly show), names are short labels.
inline constexpr int32_t kMaxGridSlices = 256;
inline constexpr int32_t kMaxGridNameBytes = 256;  // with the terminating zero
inline constexpr size_t kMaxGridFileBytes = size_t{1} << 20;
// Header values outside these ranges make the grid unusable.
inline constexpr int32_t kMinGridSampleRate = 1000, kMaxGridSampleRate = 384000;
inline constexpr int32_t kMinGridHeaderBytes = 43;  // up to and including the bar count
inline constexpr int32_t kMaxGridHeaderBytes = 4096;

// A beat-slicer grid file: the loop's sample rate, tempo and bars, the slice start positions (in
// loop frames; the last one ends the loop) and the slice names.
struct TBeatGrid {
    int32_t SampleRate = 0;
    double Tempo = 0;  // bpm, finite
    int32_t Bars = 0;
    std::vector<int32_t> Positions;  // N: slice k starts at Positions[k - 1], k = 1..N-1
    std::vector<std::string> Names;  // one per slice, as far as the file holds valid entries
};

// Reads a grid file's bytes (little-endian): header length, header (the program reads the sample
// rate at 23, the tempo as a 64-bit float at 27 and the bars at 39; a longer header is skipped
// whole), the 9-byte "Positions" tag, N and N positions, the 5-byte "Names" tag, M and M names
// (each a length that counts the terminating zero, then the text). Empty when the header or the
// positions are incomplete, or the header's values are unusable; names are kept up to the first
// one that is incomplete or too long. Any thread; touches nothing but the bytes given.
std::optional<TBeatGrid> ParseBeatGrid(const uint8_t* data, size_t size);

} // namespace pulsaro
