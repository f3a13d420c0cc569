#pragma once
// genPreset for version-2 presets: prepares the process-wide engine from the loader's preset,
// renders it into the loader's data buffer, normalises and fades it, and restores the preset.
#include <cstdint>

#include "sywave/PresetLoader.h"
#include "sywave/SywavePublic.h"

namespace sywave {

constexpr int RenderBlockFrames = 200;
// Longest render accepted (10 minutes); longer requests fail like a failed allocation.
constexpr uint64_t MaxRenderFrames = 10ull * 60 * 44100;

// Returns 1 on success, 0 on failure (nothing loaded, or the buffer cannot be had: error 3).
int32_t RenderPreset(PresetLoader& loader, TSynthoraPresetInfo& info, uint64_t maxFrames = MaxRenderFrames);

// Step-note transposition: below 0 raised by octaves, above 72 folded into 61..72.
int32_t TransposeStepNote(int32_t note, int32_t semitones);

} // namespace sywave
