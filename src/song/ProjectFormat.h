#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pulsaro {

// Project file (.qxp) layout: a header chunk "QXhd" and one data chunk "QXdt" holding a flat
// stream of tagged records. All integers are little-endian. A record is one identifier byte and
// its value; the identifier's range fixes the value's size.
namespace qxp {

inline constexpr uint32_t kHeaderLength = 6;
inline constexpr size_t kDataLengthOffset = 18;  // the data length field of the data chunk
inline constexpr size_t kRecordsOffset = 22;     // first record when the header is 6 bytes long
inline constexpr int kNoTimebase = 16;           // header PPQ meaning "keep the song's PPQ"

// Value size of an identifier: 1, 2 or 4 bytes, or 0 for the length-prefixed range 192..255.
constexpr int ValueSize(uint8_t id) { return id < 64 ? 1 : id < 128 ? 2 : id < 192 ? 4 : 0; }

// File versions (record 199 "A.B.C" as A * 1000000 + B * 1000 + C).
inline constexpr int64_t kVersion1_3_61 = 1003061;
inline constexpr int64_t kVersion2_0_1 = 2000001;
inline constexpr int64_t kVersion2_1_0 = 2001000;
inline constexpr const char* kWriterVersion = "2.1.1";

// Record identifiers.
enum TRecordId : uint8_t {
    // 1 byte
    RecOn = 0,
    RecVolume = 2,
    RecPan = 3,
    RecMidiChannel = 4,
    RecMidiNote = 5,
    RecMidiPatch = 6,
    RecMidiBank = 7,
    RecPlaylistMode = 9,
    RecShowInfoOnOpen = 10,
    RecMainShuffle = 11,
    RecMainVolume = 12,
    RecStretchByte = 13,
    RecPitchable = 14,
    RecZipped = 15,
    RecDelayFlags = 16,
    RecNotesPerPattern = 17,
    RecRepeatBlock = 18,
    RecUseLoopPoints = 19,
    RecPingPongLoop = 20,
    RecKind = 21,
    RecFXTrack = 22,
    RecLogarithmicLevels = 23,
    // 2 bytes
    RecChannel = 64,
    RecPattern = 65,
    RecTempo = 66,
    RecCurrentPattern = 67,
    RecOldSteps = 68,
    RecEffect1 = 69,
    RecChannelFlags = 70,
    RecCutoff = 71,
    RecStepVol = 72,
    RecStepPan = 73,
    RecPreAmp = 74,
    RecDecay = 75,
    RecAttack = 76,
    RecStepKey = 77,
    RecStepPitch = 78,
    RecStepMix = 79,
    RecMainPitch = 80,
    RecRandomWith = 81,
    RecMixWith = 82,
    RecResonance = 83,
    RecPlaylistMarker = 84,
    RecStereoDelay = 85,
    RecEffect3 = 86,
    RecStepReso = 87,
    RecStepCutoff = 88,
    RecShift = 89,
    RecStepFlags = 91,
    RecStepShift = 92,
    // 4 bytes
    RecColor = 128,
    RecPlaylistEntry = 129,
    RecOldEcho = 130,
    RecEffect2 = 131,
    RecCutGroups = 132,
    RecWindowHeight = 133,
    RecRootNote = 135,
    RecMainFilter = 137,
    RecDelayFilter = 138,
    RecReverb = 139,
    RecStretch = 140,
    RecSynthoraNote = 141,
    RecFineTune = 142,
    // length-prefixed
    RecName = 192,
    RecPatternName = 193,
    RecTitle = 194,
    RecPlainInfo = 195,
    RecSampleFile = 196,
    RecURL = 197,
    RecInfo = 198,
    RecVersion = 199,
    RecPluginName = 201,
    RecMidiControllers = 208,
    RecEchoBlock = 209,
    RecKestrelState = 210,
    RecKestrelDelay = 211,
    RecPluginSlot = 212,
    RecPluginState = 213,
    RecRiff = 215,
    RecAutomation = 216,
    RecPlaylistSelection = 217,
    // The piano roll's note events, 12 bytes each as the automation's; written only when there
    // are some, so that songs without notes keep their bytes and older readers skip it.
    RecNoteEvents = 218,
};

// Step rows 0..8 in the file: "IHNOWX\M[".
inline constexpr uint8_t kStepRecord[9] = {RecStepPan,  RecStepVol,    RecStepPitch, RecStepMix,  RecStepReso,
                                           RecStepCutoff, RecStepShift, RecStepKey,   RecStepFlags};

// Plug-in slot record (212).
inline constexpr size_t kPluginSlotBytes = 44;
inline constexpr uint16_t kPluginHasClassId = 0x0001;
inline constexpr uint16_t kPluginHasEditorSize = 0x0002;

inline constexpr int32_t kMissingSampleColor = 0x20000FF;

// "A.B.C" -> A * 1000000 + B * 1000 + C; missing or bad parts count 0.
int64_t ParseVersion(std::string_view text);

// The text of a text record: the bytes up to the first zero, as UTF-8. Bytes that are not valid
// UTF-8 come from older files written in the Windows-1252 code page and are converted from it.
std::string DecodeText(const uint8_t* data, size_t size);

// Legacy level curve: Round(b - b * ln(1 + 600 * (1 - cos((b - a) * pi / (2b)))) / ln(601)), the
// cosine and the product by 600 in single precision, ties to even.
int32_t Curve(int32_t a, int32_t b);

} // namespace qxp
} // namespace pulsaro
