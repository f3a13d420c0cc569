#pragma once
#include <array>
#include <cstdint>
#include <memory>

namespace pulsaro {

inline constexpr int kKestrelParamCount = 35;
inline constexpr int kKestrelFirstSubId = 259;  // sub-identifiers 259..293
inline constexpr int kKestrelLastSubId = kKestrelFirstSubId + kKestrelParamCount - 1;
inline constexpr int kKestrelResonanceSubId = 275;  // stored inverted, as 128 - the value shown
inline constexpr int kKestrelShapeFrames = 11025;

// Range and default of one Kestrel parameter, indexed by sub-identifier - 259.
struct TKestrelParamInfo {
    int32_t Min;
    int32_t Max;
    int32_t Default;  // as stored (the resonance already inverted)
    const char* Label;
};

extern const std::array<TKestrelParamInfo, kKestrelParamCount> KestrelParamInfo;

// A step as the Kestrel voice sees it.
struct TKestrelStepSlot {
    int32_t SlotCutoff = 0;  // 0..16384, the step's filter offset * 128
    int32_t SlotNote = 480;  // pitch-table index, a multiple of 8 from 96 to 856 (480 = note 60)
    int32_t SlotFlags = 0;   // the step's flags byte
};

// The synth state of one Kestrel channel: the 35 saved parameters and the run-time voice state.
struct TKestrelState {
    int32_t GateLength = 0;  // frames, written by the mixer before every render
    std::array<int32_t, kKestrelParamCount> Params{};
    std::shared_ptr<std::array<float, kKestrelShapeFrames>> CustomShape;  // oscillator shape 4
    TKestrelStepSlot SlotPrevious, SlotCurrent, SlotNext;
    uint32_t Osc1Phase = 0, Osc2Phase = 0;  // 0 .. 180633600 - 1
    float EnvLevel = 0.0f;                  // 0 .. 0.5
    int32_t EnvStage = 4;                   // 0 attack, 1 decay, 2 sustain, 3 release, 4 idle
    int32_t LFOPhase = 0;
    int32_t SustainCount = 0;
    std::array<float, 8> KestrelFilterState{};

    // Engine side of the channel, set by ResetKestrelChannel and the renderer.
    float GainLeft = 0.0f, GainRight = 0.0f;  // pan gains reached at the end of the last block
    float DelaySend = 0.0f;                   // send level into the Kestrel delay line
    bool Found = false;                       // transient mark while preparing steps

    int32_t& Param(int subId) { return Params[subId - kKestrelFirstSubId]; }
    int32_t Param(int subId) const { return Params[subId - kKestrelFirstSubId]; }
};

// Sets the 35 parameters to the values of a new Kestrel channel.
void KestrelDefaults(TKestrelState& state);

} // namespace pulsaro
