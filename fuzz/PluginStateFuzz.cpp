// Record 213 of an LV2 slot on arbitrary bytes: the state text goes through lilv's parser into a
// packaged plug-in (the stereo delay of the mda collection). Besides the sanitizers, every
// parameter must stay inside its range afterwards.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "plugins/DSPPlugin.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static pulsaro::TDSPPlugin* slot = [] {
        auto* p = new pulsaro::TDSPPlugin;
        p->LoadLv2(std::string("http://drobilla.net/plugins/mda/Delay"));
        return p;
    }();
    if (slot->Empty()) return 0; // the package is not installed
    slot->LoadState(std::vector<uint8_t>(data, data + size));
    for (int n = 0; n < slot->ParamCount(); ++n) {
        const float v = slot->GetParam(n);
        if (!(v >= 0.0f && v <= 1.0f)) std::abort();
    }
    return 0;
}
