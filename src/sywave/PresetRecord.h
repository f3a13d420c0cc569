#pragma once
// The in-memory preset: a 6774-byte record whose fields sit at fixed byte offsets. The loader
// copies file blocks straight into it and the engine reads it through the accessors below, so the
// bytes are the single source of truth (and a render can save and restore the record by copy).
#include <array>
#include <cstddef>
#include <cstdint>

namespace sywave {

constexpr size_t PresetRecordSize = 6774;

// Record offsets (bytes).
namespace rec {
constexpr size_t Description = 0x0000;   // 512 bytes of zero-terminated text
constexpr size_t Oscillators = 0x0200;   // 4 x OscillatorBlockSize: oscillators 1-3, then the LFO
constexpr size_t Envelopes = 0x0678;     // 3 x EnvelopeBlockSize: amplitude, pitch, filter
constexpr size_t Filter = 0x154E;        // FilterBlock, 90 bytes
constexpr size_t Effects = 0x15A8;       // EffectsBlock, 94 bytes
constexpr size_t Sequencer = 0x1606;     // SequencerBlock, 1040 bytes
constexpr size_t FreeRunning = 0x1A16;   // 0: oscillator phases restart at triggered steps
constexpr size_t Loops = 0x1A18;         // 0 is taken as 1
constexpr size_t TailMs = 0x1A1A;        // ms at 120 BPM
constexpr size_t Options = 0x1A1C;       // render option bits, see Option*
constexpr size_t Editor1 = 0x1A1E;       // 8 editor bytes
constexpr size_t Editor2 = 0x1A26;       // 8 editor bytes
constexpr size_t Editor3 = 0x1A2E;       // editor word
constexpr size_t Editor4 = 0x1A30;       // 8 editor bytes
constexpr size_t Editor5 = 0x1A38;       // 28 editor bytes
constexpr size_t BaseNote = 0x1A54;
constexpr size_t Unread1A56 = 0x1A56;
constexpr size_t FilterMode = 0x1A58;    // FilterModeOff / FilterModeOn / FilterModeSmooth
constexpr size_t Stored1A5C = 0x1A5C;
constexpr size_t Cleared1A5E = 0x1A5E;
constexpr size_t HalfSpeed = 0x1A60;
constexpr size_t Unread1A62 = 0x1A62;
constexpr size_t OutputSlew = 0x1A64;    // 0-100, 0 off
constexpr size_t OutputGain = 0x1A66;    // percent, 0 means 100
constexpr size_t Tempo = 0x1A68;         // BPM, 0 read as 120
constexpr size_t SequencerOn = 0x1A6A;   // derived
constexpr size_t Bars = 0x1A6C;          // derived, 32-bit
constexpr size_t Derived1A70 = 0x1A70;
constexpr size_t Derived1A72 = 0x1A72;   // 32-bit
} // namespace rec

constexpr size_t OscillatorBlockSize = 286;
constexpr size_t EnvelopeBlockSize = 1266;
constexpr int EnvelopePoints = 300;

// OscillatorBlock offsets (the LFO block reuses them with its own meanings).
namespace osc {
constexpr size_t LfoAmount = 0;       // x12 cents at full LFO
constexpr size_t Shape = 2;           // 0-100
constexpr size_t PitchOffset = 4;     // cents; LFO: period in ms
constexpr size_t Level = 6;           // 0-255
constexpr size_t EnvAmount = 8;       // x12 cents at full pitch envelope
constexpr size_t Off = 10;
constexpr size_t AddOctave = 12;
constexpr size_t AddThird = 14;       // LFO: double-octave fold
constexpr size_t Detune = 16;         // LFO: sample-and-hold glide
constexpr size_t Waveform = 18;       // 0 pulse, 1 saw, 2 sine/triangle, 3 random, 4 additive
constexpr size_t Name = 20;
constexpr size_t FmAmount = 220;      // x12 cents, modulated by the next oscillator
constexpr size_t Harmonics = 222;     // 16 levels
constexpr size_t Glide = 254;         // x25 samples
} // namespace osc

namespace env {
constexpr size_t Times = 0;           // 300 unsigned ms at 120 BPM
constexpr size_t Levels = 600;        // 300 levels, low byte used
constexpr size_t Off = 1200;
} // namespace env

namespace flt {
constexpr size_t Cutoff = 0, EnvAmount = 2, LfoAmount = 4, Resonance = 6, LowPass = 8, BandPass = 10,
                 HighPass = 12, Drive = 14, TwoStages = 16, SineMode = 18, Slew = 22, EnvBlocksLfo = 24,
                 Gain = 26, Stored28 = 28;
} // namespace flt

namespace fx {
constexpr size_t Mix = 0, OldLevel = 2, DelayMs = 4, Feedback = 6, ChorusDepth = 8, SweepDepth = 10,
                 ModPeriodMs = 12, Spread = 14, FilterAmount = 16, FilterResonance = 18, FilterCutoff = 20,
                 PanMode1 = 22, PanMode2 = 24, Invert = 26, Bypass = 28, Notch = 30, Resonator = 32;
} // namespace fx

namespace seq {
constexpr size_t Off = 0;
constexpr size_t Notes = 2;           // 128 notes 0-72, negative = rest
constexpr size_t Ties = 258;          // 128: nonzero no retrigger, 2 slide
constexpr size_t Accents = 514;       // 128 flags
constexpr size_t AccentAmp = 770;
constexpr size_t AccentFilter = 772;
constexpr size_t Follow = 774;        // 3 flags
constexpr size_t FilterEnvPerStep = 780;
constexpr size_t AmpEnvPerStep = 782;
constexpr int Steps = 128;
} // namespace seq

enum : int16_t { FilterModeOff = 8787, FilterModeOn = 8788, FilterModeSmooth = 8789 };

enum : uint16_t {
    OptionAddDelay = 1u << 0,
    OptionReleaseLoop = 1u << 1,
    OptionNormalise = 1u << 2,
    OptionFade = 1u << 3,
};

struct PresetRecord {
    std::array<uint8_t, PresetRecordSize> Bytes{};

    int16_t Word(size_t at) const { return static_cast<int16_t>(UWord(at)); }
    uint16_t UWord(size_t at) const { return static_cast<uint16_t>(Bytes[at] | (Bytes[at + 1] << 8)); }
    void SetWord(size_t at, int32_t v) {
        Bytes[at] = static_cast<uint8_t>(v);
        Bytes[at + 1] = static_cast<uint8_t>(v >> 8);
    }
    int32_t Long(size_t at) const {
        return static_cast<int32_t>(Bytes[at] | (Bytes[at + 1] << 8) | (Bytes[at + 2] << 16) |
                                    (static_cast<uint32_t>(Bytes[at + 3]) << 24));
    }
    void SetLong(size_t at, int32_t v) {
        for (int i = 0; i < 4; ++i) Bytes[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
    }

    static constexpr size_t OscBlock(int i) { return rec::Oscillators + OscillatorBlockSize * i; }
    static constexpr size_t EnvBlock(int i) { return rec::Envelopes + EnvelopeBlockSize * i; }
    int16_t OscWord(int i, size_t off) const { return Word(OscBlock(i) + off); }
    int16_t EnvWord(int i, size_t off) const { return Word(EnvBlock(i) + off); }
    int16_t FilterWord(size_t off) const { return Word(rec::Filter + off); }
    int16_t FxWord(size_t off) const { return Word(rec::Effects + off); }
    int16_t SeqWord(size_t off) const { return Word(rec::Sequencer + off); }

    // Fills the record with the defaults of a fresh preset.
    void SetDefaults();
};

} // namespace sywave
