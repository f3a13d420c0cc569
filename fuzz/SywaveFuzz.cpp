// loadPreset's parser over arbitrary bytes, then a short render of what it accepted.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "sywave/PresetLoader.h"
#include "sywave/Render.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    sywave::PresetLoader loader;
    loader.Preset = std::make_unique<sywave::PresetRecord>();
    const sywave::ParseResult parsed = sywave::ParsePreset(data, size, *loader.Preset);
    if (parsed.Status != sywave::ParseStatus::Ok) return 0;

    // Keep renders short: one loop, no tail, amplitude segments of at most 50 ms, a fast tempo.
    sywave::PresetRecord& r = *loader.Preset;
    r.SetWord(sywave::rec::Loops, 1);
    r.SetWord(sywave::rec::TailMs, 0);
    r.SetWord(sywave::rec::Options, r.UWord(sywave::rec::Options) & ~sywave::OptionReleaseLoop);
    for (int k = 0; k < sywave::EnvelopePoints; ++k) {
        const size_t at = sywave::PresetRecord::EnvBlock(0) + sywave::env::Times + 2 * k;
        r.SetWord(at, r.UWord(at) % 51);
    }
    loader.Loaded = sywave::LoadedNative;
    TSynthoraPresetInfo info{};
    info.Note = size > 9 ? static_cast<int8_t>(data[size - 1]) : -1;
    info.Tempo = 8000;
    info.Bars = size % 2;
    sywave::RenderPreset(loader, info, 60000);
    return 0;
}
