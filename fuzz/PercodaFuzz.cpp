// The Percoda script reader over arbitrary bytes, then a short render of what it accepted; the
// render must stay finite and within full scale.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Render.h"
#include "Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    percoda::TScript script;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (percoda::ParseScript(text, script).Status != percoda::ParseStatus::Ok) return 0;
    // Keep renders short: at most 40 ms, with every sweep and envelope as written.
    script.LengthMs = std::min(percoda::ResolvedLengthMs(script), 40.0);
    const std::vector<float> frames = percoda::RenderScript(script);
    if (frames.size() % 2 != 0) __builtin_trap();
    for (float v : frames)
        if (!std::isfinite(v) || std::abs(v) > 0.9f) __builtin_trap();
    return 0;
}
