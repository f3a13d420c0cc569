#pragma once
// Builds the 4096-entry wave tables of the oscillators and the LFO.
#include <array>
#include <cstdint>

namespace sywave {

constexpr int WaveTableSize = 4096;
using WaveTable = std::array<int16_t, WaveTableSize>;

enum Waveform : int { WavePulse = 0, WaveSaw = 1, WaveSineTriangle = 2, WaveRandom = 3, WaveAdditive = 4 };

struct WaveShape {
    int Waveform = WaveSaw;   // 0-2, or 4 for additive
    int Shape = 50;           // 0-100
    bool AddOctave = false;   // fold with the double-speed copy
    bool AddThird = false;    // oscillator: third-harmonic fold; LFO and additive: double-octave fold
    bool Lfo = false;         // single-ramp saw and the 4x fold of the LFO
    const int16_t* Harmonics = nullptr;   // 16 levels for the additive waveform
};

WaveTable BuildWaveTable(const WaveShape& shape);

} // namespace sywave
