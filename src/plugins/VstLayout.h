#pragma once
// The effect record of a VST effect of interface version 1 and the calls between host and
// effect, in the platform's natural alignment. On a 32-bit platform the offsets are the classic
// ones (4 dispatcher, 8 accumulating process, 16 parameter read, 20..36 counts and flags,
// 80 replacing process, 84 interleaved process); on x86-64 every pointer takes 8 bytes.
#include <cstddef>
#include <cstdint>

namespace pulsaro::vst {

struct TEffectRecord;

// host callback and effect dispatcher: (effect, opcode, index, value, pointer, float option)
using THostCallback = intptr_t (*)(TEffectRecord*, int32_t, int32_t, intptr_t, void*, float);
using TDispatcher = intptr_t (*)(TEffectRecord*, int32_t, int32_t, intptr_t, void*, float);
// planar process: (effect, input arrays, output arrays, frames)
using TProcess = void (*)(TEffectRecord*, float**, float**, int32_t);
using TSetParameter = void (*)(TEffectRecord*, int32_t, float);
using TGetParameter = float (*)(TEffectRecord*, int32_t);
// interleaved stereo process: (effect, input, output, frames); the host passes one buffer as both
using TInterleavedProcess = void (*)(TEffectRecord*, float*, float*, int32_t);
// The library's entry ("VSTPluginMain", else "main").
using TEntry = TEffectRecord* (*)(THostCallback);

inline constexpr int32_t kMagic = 0x56737450; // "VstP"

struct TEffectRecord {
    int32_t Magic;
    TDispatcher Dispatcher;
    TProcess Process; // accumulating: adds into the outputs
    TSetParameter SetParameter;
    TGetParameter GetParameter;
    int32_t ProgramCount;
    int32_t ParamCount;
    int32_t InputCount;
    int32_t OutputCount;
    int32_t Flags;
    intptr_t Reserved1;
    intptr_t Reserved2;
    int32_t InitialDelay;
    int32_t RealQualities;
    int32_t OffQualities;
    float IoRatio;
    void* Object; // the effect's own
    void* User;   // the host's: the slot that loaded the effect
    int32_t UniqueId;
    int32_t Version;
    TProcess ProcessReplacing;
    TInterleavedProcess ProcessInterleaved; // only with FlagInterleaved
    char Future[56];
};

// Flags.
inline constexpr int32_t FlagHasEditor = 1 << 0;
inline constexpr int32_t FlagCanReplace = 1 << 4;
inline constexpr int32_t FlagInterleaved = static_cast<int32_t>(0x80000000u);

// Dispatcher opcodes the host sends.
enum TOpcode : int32_t {
    OpOpen = 0,
    OpClose = 1,
    OpSetProgram = 2,
    OpGetParamUnit = 6,
    OpGetParamText = 7,
    OpGetParamName = 8,
    OpSetSampleRate = 10,
    OpSetBlockSize = 11,
    OpSuspendResume = 12,
    OpEditorRect = 13,
    OpEditorOpen = 14,
    OpEditorClose = 15,
    OpEditorIdle = 19,
    OpBlockSizeAndRate = 43,
    OpGetVersion = 58,
    OpSetTempo = 65536,
    OpGetProgramName = 5,
};

// Host callback opcodes.
enum THostOpcode : int32_t {
    HostAutomate = 0,
    HostVersion = 1,
    HostCurrentId = 2,
    HostIdle = 4,
};

// The answer to HostCurrentId: "NvEf" read as a big-endian number.
inline constexpr intptr_t kHostCurrentId = ('N' << 24) | ('v' << 16) | ('E' << 8) | 'f';

// Name buffers: 25 bytes for names and texts (24 characters and the terminator).
inline constexpr size_t kNameBytes = 25;

static_assert(offsetof(TEffectRecord, Dispatcher) == sizeof(void*));
static_assert(offsetof(TEffectRecord, ProcessInterleaved) ==
              offsetof(TEffectRecord, ProcessReplacing) + sizeof(void*));
#if INTPTR_MAX == INT32_MAX
static_assert(offsetof(TEffectRecord, Process) == 8 && offsetof(TEffectRecord, GetParameter) == 16);
static_assert(offsetof(TEffectRecord, ProgramCount) == 20 && offsetof(TEffectRecord, Flags) == 36);
static_assert(offsetof(TEffectRecord, ProcessReplacing) == 80 &&
              offsetof(TEffectRecord, ProcessInterleaved) == 84);
#else
static_assert(offsetof(TEffectRecord, ProgramCount) == 40 && offsetof(TEffectRecord, Flags) == 56);
static_assert(offsetof(TEffectRecord, ProcessReplacing) == 120);
#endif

} // namespace pulsaro::vst
