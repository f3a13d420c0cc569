#pragma once
// Binding of libsywave16.so, the renderer of the legacy (major version below 2) preset format.
// Bound with dlopen on first use; when the library is missing the binding is tried again on the
// next legacy preset.
#include <cstdint>

namespace sywave {

struct LegacyApi {
    void* (*Create)();
    int32_t (*Load)(void* handle, const char* path);
    int32_t (*Gen)(void* handle, int16_t** data, int32_t* sampleCount, int32_t note);
    uint32_t (*LastError)(void* handle);
    int32_t (*Test)(void* handle);
    void (*Delete)(void* handle);
};

// The bound functions, or null when libsywave16.so cannot be loaded. Looks beside libsywave.so
// first, then on the ordinary library path.
const LegacyApi* BindLegacy();

} // namespace sywave
