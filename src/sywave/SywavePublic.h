#pragma once
// The C interface of libsywave.so, the Synthora preset renderer. The program binds these
// functions at run time with dlopen/dlsym; every function is for one thread at a time (the
// synthesis engine is a single process-wide instance), in practice the program's GUI thread.
//
// Calling order: createPreset, loadPreset, any number of genPreset (each replaces the previous
// data), optionally getLastLoadError or testPreset, and always deletePreset last. Copy the
// rendered data before deletePreset.
#include <cstdint>

#define SYWAVE_API __attribute__((visibility("default")))

extern "C" {

// Progress routine: called after every block of the render with (ProgressData, frames done so
// far, total frames).
typedef void (*TSynthoraProgress)(void* data, int32_t done, int32_t total);

// Request and result record of genPreset, in the platform's natural 64-bit layout:
//
//   offset  size  field         in/out
//    0       4    Size          in   set by the caller (40); not read
//    4       4    Flags         out  bit 0 legacy render, bit 1 release loop, bit 2 sequencer on
//    8       8    Data          out  interleaved signed 16-bit stereo frames, 44100 Hz, owned by
//                                    the loader; valid until the next genPreset or deletePreset
//   16       4    SampleCount   out  number of 16-bit values in Data (2 per frame)
//   20       4    Reserved      -    not read
//   24       4    Note          in/out  >= 0 replaces the preset's base note for this render;
//                                       < 0 asks for the preset's base note, returned here
//   28       4    Tempo         in/out  beats per minute, same rule as Note
//   32       4    Bars          in/out  in: 0 renders one note without the sequencer, nonzero
//                                       uses it; out: bars of the rendered sequence, -1 none
//   36       4    (padding)
//   40       8    Progress      in   optional progress routine, null for none
//   48       8    ProgressData  in   passed to Progress
//   56       8    Caption       in   the caller's text; not read
//   64       4    Counter       in   the caller's; not read
//   68       4    (padding)                                       total 72 bytes
struct TSynthoraPresetInfo {
    int32_t Size;
    uint32_t Flags;
    int16_t* Data;
    int32_t SampleCount;
    int32_t Reserved;
    int32_t Note;
    int32_t Tempo;
    int32_t Bars;
    TSynthoraProgress Progress;
    void* ProgressData;
    const char* Caption;
    int32_t Counter;
};

enum : uint32_t {
    SynthoraFlagLegacy = 1u << 0,
    SynthoraFlagReleaseLoop = 1u << 1,
    SynthoraFlagSequencer = 1u << 2,
};

// Load errors reported by getLastLoadError.
enum : uint32_t {
    SynthoraErrorNone = 0,        // no error, or the file is shorter than its 9-byte header
    SynthoraErrorOpen = 1,        // the file cannot be opened
    SynthoraErrorVersion = 2,     // not a Synthora preset of a supported version
    SynthoraErrorTruncated = 3,   // the file ended inside a block, or the render buffer failed
};

typedef struct SynthoraLoader* SynthoraHandle;

// A new loader, or null when out of memory.
SYWAVE_API SynthoraHandle createPreset(void);
// Releases the loader with its preset and data; null is ignored.
SYWAVE_API void deletePreset(SynthoraHandle loader);
// Nonzero on success. Presets of the legacy format are handed to libsywave16.so.
SYWAVE_API int32_t loadPreset(SynthoraHandle loader, const char* path);
// 1 rendered, 0 failed (nothing loaded, or the render buffer could not be allocated).
SYWAVE_API int32_t genPreset(SynthoraHandle loader, TSynthoraPresetInfo* info);
// Writes the last render as raw frames to DULL.PCM in the user's desktop folder (the home folder
// when there is none); 1 written, 0 not loaded or the file cannot be opened.
SYWAVE_API int32_t testPreset(SynthoraHandle loader);
// The loader's load error (see above).
SYWAVE_API uint32_t getLastLoadError(SynthoraHandle loader);

// Unused by the program; kept for binary compatibility of the export list.
SYWAVE_API int32_t fnSynthoraLoader(void);
extern SYWAVE_API int32_t nSynthoraLoader;

} // extern "C"

// Unused by the program; kept for binary compatibility of the export list.
class SYWAVE_API CSynthoraLoader {
public:
    CSynthoraLoader();
    CSynthoraLoader& operator=(const CSynthoraLoader& other);

private:
    int32_t m_value;
};
