#pragma once
// The C interface of libpcwave.so, the Percoda drum script renderer. The program binds the one
// entry "pcwave" at run time with dlopen/dlsym. The script format is described in
// docs/percoda-format.md.
#include <cstdint>

#define PCWAVE_API __attribute__((visibility("default")))

extern "C" {

// Results of pcwave.
enum : int32_t {
    PercodaDone = 0,          // the wave file is written at the given path
    PercodaTooOld = 1,        // the script's version is newer than this library reads
    PercodaCannotRead = 2,    // the script file cannot be opened or read
    PercodaBadScript = 3,     // the script's content is malformed or a value is out of range
    PercodaCannotWrite = 4,   // the wave file cannot be written (folder missing, no permission, disk full)
};

// The version of the script format this library reads; scripts that declare a higher one give
// PercodaTooOld.
enum : int32_t { PercodaScriptVersion = 1 };

// Renders the script at `script` (a zero-terminated path) into a 44100 Hz 16-bit stereo WAV file at
// `wave`. `window` is the caller's main window; it is not used. Any thread; calls do not share
// state. The wave file appears complete or not at all: it is written under a temporary name in
// the same folder and renamed, and nothing is left behind when the result is not PercodaDone.
PCWAVE_API int32_t pcwave(const char* script, const char* wave, void* window);

typedef int32_t (*TPercodaRender)(const char* script, const char* wave, void* window);
}
