// libsywave16.so: stand-in for the renderer of legacy (major version below 2) Synthora presets.
// The legacy format is not supported: every load fails with error 2 (unsupported version) and
// nothing renders, so libsywave.so reports old presets as unloadable instead of misreading them.
#include <cstdint>
#include <new>

namespace {

constexpr uint32_t ErrorUnsupportedVersion = 2;

struct LegacyLoader {
    uint32_t Error = 0;
};

} // namespace

#define SYWAVE16_API extern "C" __attribute__((visibility("default")))

SYWAVE16_API void* createPreset16() { return new (std::nothrow) LegacyLoader; }

SYWAVE16_API int32_t loadPreset16(void* handle, const char* /*path*/) {
    if (handle != nullptr) static_cast<LegacyLoader*>(handle)->Error = ErrorUnsupportedVersion;
    return 0;
}

SYWAVE16_API int32_t genPreset16(void* /*handle*/, int16_t** data, int32_t* sampleCount, int32_t /*note*/) {
    if (data != nullptr) *data = nullptr;
    if (sampleCount != nullptr) *sampleCount = 0;
    return 0;
}

SYWAVE16_API uint32_t getLastLoadError16(void* handle) {
    return handle != nullptr ? static_cast<LegacyLoader*>(handle)->Error : ErrorUnsupportedVersion;
}

SYWAVE16_API int32_t testPreset16(void* /*handle*/) { return 0; }

SYWAVE16_API void deletePreset16(void* handle) { delete static_cast<LegacyLoader*>(handle); }
