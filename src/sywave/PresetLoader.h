#pragma once
// The loader handle behind createPreset: owns one parsed preset and the data of its last render.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "sywave/PresetRecord.h"

namespace sywave {

constexpr size_t PresetHeaderSize = 9;      // "SYNTH", major version, revision
constexpr size_t PresetBodySize = 6763 - 9; // version-2 body with description (revision >= 1)
constexpr int32_t LoadedNative = 1;
constexpr int32_t LoadedLegacy = 666;

enum class ParseStatus { Ok, Legacy, Failed };

struct ParseResult {
    ParseStatus Status = ParseStatus::Failed;
    uint32_t Error = 0;        // LoadError when Failed
};

// Parses a preset file held in memory (at most the first PresetHeaderSize + PresetBodySize bytes
// matter) into `record`, applying every fix-up and revision conversion. `record` is filled with
// defaults first. Never reads past `size`.
ParseResult ParsePreset(const uint8_t* bytes, size_t size, PresetRecord& record);

struct LegacyApi;

class PresetLoader {
public:
    PresetLoader() = default;
    virtual ~PresetLoader();
    PresetLoader(const PresetLoader&) = delete;
    PresetLoader& operator=(const PresetLoader&) = delete;

    // Loads the file at `path`; returns nonzero on success (legacy: the legacy library's result).
    int32_t Load(const char* path);
    // Releases the legacy handle, the preset and the data.
    void ReleaseAll();

    std::unique_ptr<PresetRecord> Preset;
    std::vector<int16_t> Data;   // interleaved stereo frames of the last render
    uint32_t Error = 0;
    int32_t Loaded = 0;
    uint32_t Frames = 0;
    void* LegacyHandle = nullptr;

private:
    void ReleaseLegacy();
};

} // namespace sywave
