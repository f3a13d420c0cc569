#pragma once
#include <algorithm>
#include <cstdint>

#include "platform/MidiPort.h"

namespace pulsaro {

// Status bytes (the channel goes in the low four bits of the channel messages).
enum TMidiStatus : uint8_t {
    MidiNoteOff = 0x80,
    MidiNoteOn = 0x90,
    MidiControlChange = 0xB0,
    MidiProgramChange = 0xC0,
    MidiPitchBend = 0xE0,
    MidiSongPosition = 0xF2,
    MidiTimingClock = 0xF8,
    MidiStart = 0xFA,
    MidiContinue = 0xFB,
    MidiStop = 0xFC,
};

inline constexpr uint8_t kCcBankSelect = 0;
inline constexpr uint8_t kCcBankSelectLsb = 32;
inline constexpr uint8_t kCcPan = 10;
inline constexpr uint8_t kCcAllSoundOff = 120;
// The controller number under which pitch bend travels through the controller map.
inline constexpr int32_t kPitchBendController = 255;

// A channel message's status byte for MIDI channel 0..15.
inline uint8_t ChannelStatus(uint8_t kind, int32_t channel) {
    return static_cast<uint8_t>(kind | (static_cast<uint32_t>(channel) & 0x0F));
}

// Velocity of a step share: MainVolume x share x channel Volume / 16384 (64-bit, truncated),
// at most 127.
inline int32_t StepVelocity(int32_t mainVolume, int32_t share, int32_t volume) {
    const int64_t v = int64_t{mainVolume} * share * volume / 16384;
    return static_cast<int32_t>(std::clamp<int64_t>(v, 0, 127));
}

// Fractions of a control's range (0..65536) from a controller value and a pitch bend.
inline int32_t ControllerFraction(int32_t value) { return value * 65536 / 127; }
inline int32_t PitchBendFraction(int32_t bend) { return bend * 65536 / 16383; }

} // namespace pulsaro
