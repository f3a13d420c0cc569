// ReadHydrogenKitXml on arbitrary text. Besides the sanitizers, a kit that reads keeps within the
// counts and ranges the conversion into a song relies on.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "import/HydrogenFormat.h"
#include "import/HydrogenXml.h"

namespace {

// True only for a finite value in the closed range from lo to hi: Within(2.f, 0.f, 2.f) is true,
// and NaN or infinity is false.
bool Within(float value, float lo, float hi) {
    return std::isfinite(value) && value >= lo && value <= hi;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace pulsaro;
    const std::string text(reinterpret_cast<const char*>(data), size);
    THydrogenKit kit;
    std::string why;
    // A refused text must carry a message, so an empty `why` after a failed read aborts and is
    // reported as a finding.
    if (!ReadHydrogenKitXml(text, "/nonexistent/hydrogen-kit", kit, &why)) {
        if (why.empty()) std::abort();
        return 0;
    }
    if (kit.Instruments.size() > static_cast<size_t>(hydrogen::kMaxInstruments)) std::abort();
    for (const THydrogenInstrument& instrument : kit.Instruments) {
        if (!Within(instrument.Volume, 0.f, 2.f) || !Within(instrument.Gain, 0.f, 5.f) ||
            !Within(instrument.Pan, -1.f, 1.f) ||
            !Within(instrument.PitchOffset, -hydrogen::kMaxPitch, hydrogen::kMaxPitch))
            std::abort();
        // MuteGroup may be -1 but no lower, while Id only has to be non-negative.
        if (instrument.MidiNote < 0 || instrument.MidiNote > 127 || instrument.MuteGroup < -1 ||
            instrument.Id < 0)
            std::abort();
        if (instrument.Layers.size() > static_cast<size_t>(hydrogen::kMaxLayers) ||
            instrument.ComponentCount < 1)
            std::abort();
        for (const THydrogenLayer& layer : instrument.Layers)
            if (layer.File.empty() || !Within(layer.Min, 0.f, 1.f) || !Within(layer.Max, layer.Min, 1.f) ||
                !Within(layer.Gain, 0.f, 5.f) ||
                !Within(layer.Pitch, -hydrogen::kMaxPitch, hydrogen::kMaxPitch))
                std::abort();
    }
    return 0;
}
