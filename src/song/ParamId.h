/*
 * Defines how a single int32 names any adjustable value: channel values in the low range, plug-in
 * parameters from 0x20000000, and song-level values from 0x40000000. The constexpr helpers build
 * ids and take them apart. ParamAccess relies on the three ranges not overlapping.
 */
#pragma once
#include <cstdint>

namespace pulsaro {

// The 32-bit name of every adjustable value:
//   channel values   channel * 65536 + sub-identifier
//   plug-in params   0x20000000 + track * 4194304 + slot * 65536 + n
//   master values    0x40000000 and up
using TParamId = int32_t;

// Negative, so none of IsChannelParam, IsPluginParam or IsMasterParam accepts it.
inline constexpr TParamId kNoParam = -1;

// Channel sub-identifiers.
enum TChannelSub : int32_t {
    SubVolume = 0,
    SubPan = 1,
    // Kestrel subs fill the span from 259 to 293, inclusive at both ends.
    SubKestrelFirst = 259,
    SubKestrelLast = 293,
    SubDelayFeedback = 512,
    SubDelayPan = 513,
    SubDelayPitch = 514,
    SubDelayEchoes = 515,
    SubDelayTime = 516,
    SubDelayResonance = 517,
    SubDelayCutoff = 518,
    SubShift = 519,
    SubEffect1 = 520,
    SubEffect2Mix = 521,
    SubEffect2Sine = 522,
    SubCutoff = 523,
    SubResonance = 524,
    SubStretch = 525,
    SubPreAmp = 526,
    SubDecay = 527,
    SubAttack = 528,
    SubStereoDelay = 529,
    SubEffect3 = 530,
    SubReverb = 531,
    SubReverbType = 532,
    SubFXTrack = 533,
    // Lies outside every sub range that Locate knows, so ParamAccess treats it as addressing
    // nothing.
    SubNoteEvent = 0x3000,        // note events of the event editor
    SubNoteLengthEvent = 0x3010,  // the length event that may follow a note event
};

inline constexpr TParamId kParamMainVolume = 0x40000000;
inline constexpr TParamId kParamMainShuffle = 0x40000001;
inline constexpr TParamId kParamMainPitch = 0x40000002;
inline constexpr TParamId kParamMainResonance = 0x40000003;
inline constexpr TParamId kParamMainCutoff = 0x40000004;
inline constexpr TParamId kParamTempo = 0x40000005;
inline constexpr TParamId kParamKestrelDelayFeedback = 0x40000100;
inline constexpr TParamId kParamKestrelDelayPan = 0x40000101;
inline constexpr TParamId kParamKestrelDelayVolume = 0x40000102;

inline constexpr TParamId kPluginParamBase = 0x20000000;
inline constexpr int32_t kPluginTrackSpan = 4194304;
inline constexpr int32_t kPluginSlotSpan = 65536;
inline constexpr int kEffectTracks = 9;   // master track 0 and tracks 1..8
inline constexpr int kSlotsPerTrack = 4;

// For example, ChannelParam(3, 512) is 3 * 65536 + 512 = 197120; sub must stay below 65536, or it
// spills into the channel number.
constexpr TParamId ChannelParam(int channel, int sub) { return channel * 65536 + sub; }
// Limits channel numbers to 0..8191, because 8192 * 65536 equals kPluginParamBase.
constexpr bool IsChannelParam(TParamId id) { return id >= 0 && id < kPluginParamBase; }
constexpr int ParamChannel(TParamId id) { return id >> 16; }
constexpr int ParamSub(TParamId id) { return id & 0xFFFF; }

constexpr TParamId PluginParam(int track, int slot, int n) {
    return kPluginParamBase + track * kPluginTrackSpan + slot * kPluginSlotSpan + n;
}
constexpr bool IsPluginParam(TParamId id) {
    // Accepts only tracks 0..8 and slots 0..3. The rest of each track's 4194304 span, from slot 4
    // upward, is rejected. For example, PluginParam(2, 1, 5) = 0x20000000 + 8388608 + 65536 + 5
    // passes.
    return id >= kPluginParamBase && id < kPluginParamBase + kEffectTracks * kPluginTrackSpan &&
           (id - kPluginParamBase) % kPluginTrackSpan < kSlotsPerTrack * kPluginSlotSpan;
}
constexpr int PluginTrack(TParamId id) { return (id - kPluginParamBase) / kPluginTrackSpan; }
constexpr int PluginSlot(TParamId id) { return (id - kPluginParamBase) % kPluginTrackSpan / kPluginSlotSpan; }
constexpr int PluginIndex(TParamId id) { return (id - kPluginParamBase) % kPluginSlotSpan; }

// Also true for the Kestrel delay ids 0x40000100..0x40000102.
constexpr bool IsMasterParam(TParamId id) { return id >= 0x40000000; }

} // namespace pulsaro
