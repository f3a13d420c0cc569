#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "song/KestrelState.h"
#include "song/StepStore.h"
#include "song/WAVSample.h"

namespace pulsaro {

enum TChannelKind : int32_t { KindSample = 0, KindKestrel = 1 };

inline constexpr int32_t kDefaultChannelColor = 0xBAC8C8;
inline constexpr int32_t kKestrelChannelColor = 0x2F8F8F8;

// The settings a clone copies from its source: everything from Kind through UseRiff.
struct TChannelSettings {
    int32_t Kind = KindSample;
    int32_t Volume = 100;  // 0..128
    int32_t Pan = 64;      // 0..128, 64 = centre
    int32_t MidiChannel = 9;
    int8_t MidiNote = -1;
    int8_t MidiPatch = -1;
    int8_t MidiBank = -1;
    uint8_t LastMidiNote = 255;
    std::array<int8_t, 128> MidiControllers = MakeControllers();
    int32_t DelayFeedback = 0;     // 0..256
    int32_t DelayPan = 128;        // 0..256
    int32_t DelayPitch = 120;      // 0..240, steps of 10 cents
    int32_t DelayEchoes = 4;       // 1..9
    int32_t DelayTime = 144;       // 0..768, 1/48 step
    int32_t DelayResonance = 128;  // 0..256
    int32_t DelayCutoff = 128;     // 0..256
    int32_t Shift = 0;             // 0..48, 1/48 step
    int32_t Effect1 = 128;         // 0..256
    int32_t Effect2Mix = 0;        // 0..256
    int32_t Effect2Sine = 128;     // 0..256
    int32_t Cutoff = 1024;         // 16..1024
    int32_t Resonance = 0;         // 0..640
    int32_t Stretch = 0;           // 0..512 steps, 0 = off
    int32_t PreAmp = 0;            // 0..256
    int32_t Decay = 0;             // 0..1024
    int32_t Attack = 0;            // 0..1024
    int32_t StereoDelay = 2048;    // 0..4096, 2048 = none
    int32_t Effect3 = 256;         // 0..512
    int32_t Reverb = 0;            // 0..256
    int32_t ReverbType = 1;        // 0..1
    int32_t FXTrack = 0;           // 0..7: plays into effect track FXTrack + 1
    int32_t SynthoraNote = -1;
    bool On = true;
    bool ReverseStereo = false;
    bool FadeLeftToRight = false;
    bool Reverse = false;
    bool Pitchable = true;
    uint8_t DelayFlags = 0;  // bit 0 shuffled echoes, bit 1 ping-pong
    int32_t RiffTempo = -1;
    int32_t FadeOut = 255;  // 255..176400 frames
    bool UseRiff = true;

    static std::array<int8_t, 128> MakeControllers() {
        std::array<int8_t, 128> c;
        c.fill(-1);
        return c;
    }
};

inline constexpr uint8_t kDelayShuffled = 0x01;
inline constexpr uint8_t kDelayPingPong = 0x02;

// One channel of the song. Created and destroyed only by the song's channel operations.
class TChannel : public TChannelSettings {
public:
    explicit TChannel(int index);
    TChannel(const TChannel&) = delete;
    TChannel& operator=(const TChannel&) = delete;

    bool IsKestrel() const { return Kind == KindKestrel; }

    TStepStore Steps;  // the step rows of every pattern
    int32_t Index;     // position in the song's channel list
    bool Selected = false;
    bool Zipped = false;
    bool KestrelStepActive = false;
    int32_t RiffBars = 0;
    int32_t RootCents = 6000;  // Sample.RootNote * 100 - Sample.FineTune
    std::string Name;
    int32_t Color = kDefaultChannelColor;
    std::array<int32_t, 65> StepMeters{};  // display only; index -1..63 stored at 0..64
    int32_t ChannelMeter = 0;
    int32_t MixWith;
    std::vector<int32_t> RandomWith;  // first entry is always the channel itself
    TWAVSample Sample;
    std::string SampleFile;
    std::unique_ptr<TKestrelState> KestrelState;

    // Recomputes RootCents from the sample's root note and fine tune.
    void UpdateRootCents() { RootCents = Sample.RootNote * 100 - Sample.FineTune; }
    // The name as the grid shows it: "SET" when empty.
    std::string DisplayName() const { return Name.empty() ? "SET" : Name; }
};

} // namespace pulsaro
