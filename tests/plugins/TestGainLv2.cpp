// A small LV2 effect bundle for the host's tests; the ports are described in gain.ttl.
//   gain-stereo: out = in x gain (x -1 when Mode is 1) + Offset; leaves rounding upwards behind.
//                Offset is state of its own (0 at start), saved and restored through the state
//                interface only.
//   gain-mono:   one input, one output, out = in x gain.
//   needs-feature, three-in: refused by the host (a feature it lacks, no layout it can connect).
#include <cfenv>
#include <cstdint>
#include <cstring>

#include <lv2/atom/atom.h>
#include <lv2/core/lv2.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

namespace {

struct TGain {
    int Inputs, Outputs;
    const float* Gain = nullptr;
    const float* Mode = nullptr;
    float* Level = nullptr;
    const float* In[3] = {};
    float* Out[2] = {};
    bool MessFp = false;
    float Offset = 0.0f;
    LV2_URID OffsetKey = 0, FloatType = 0;
};

constexpr const char* kOffsetUri = "urn:pulsaro:test:offset";

LV2_Handle Instantiate(const LV2_Descriptor* d, double, const char*, const LV2_Feature* const* features) {
    auto* g = new TGain{};
    for (int i = 0; features && features[i]; ++i)
        if (std::strcmp(features[i]->URI, LV2_URID__map) == 0) {
            auto* map = static_cast<const LV2_URID_Map*>(features[i]->data);
            g->OffsetKey = map->map(map->handle, kOffsetUri);
            g->FloatType = map->map(map->handle, LV2_ATOM__Float);
        }
    const bool mono = std::strstr(d->URI, "gain-mono") != nullptr;
    const bool three = std::strstr(d->URI, "three-in") != nullptr;
    g->Inputs = mono ? 1 : three ? 3 : 2;
    g->Outputs = mono ? 1 : 2;
    g->MessFp = std::strstr(d->URI, "gain-stereo") != nullptr;
    return g;
}

// Ports: 0 gain, 1 mode, 2 level (control output), then the audio inputs, then the outputs.
void ConnectPort(LV2_Handle h, uint32_t port, void* data) {
    auto* g = static_cast<TGain*>(h);
    if (port == 0)
        g->Gain = static_cast<const float*>(data);
    else if (port == 1)
        g->Mode = static_cast<const float*>(data);
    else if (port == 2)
        g->Level = static_cast<float*>(data);
    else if (port < 3u + g->Inputs)
        g->In[port - 3] = static_cast<const float*>(data);
    else if (port < 3u + g->Inputs + g->Outputs)
        g->Out[port - 3 - g->Inputs] = static_cast<float*>(data);
}

void Run(LV2_Handle h, uint32_t frames) {
    auto* g = static_cast<TGain*>(h);
    const float factor = *g->Gain * (*g->Mode >= 0.5f ? -1.0f : 1.0f);
    float level = 0.0f;
    for (int k = 0; k < g->Outputs; ++k)
        for (uint32_t i = 0; i < frames; ++i) {
            g->Out[k][i] = g->In[k < g->Inputs ? k : 0][i] * factor + g->Offset;
            if (g->Out[k][i] > level) level = g->Out[k][i];
        }
    *g->Level = level;
    if (g->MessFp) std::fesetround(FE_UPWARD);
}

void Cleanup(LV2_Handle h) {
    delete static_cast<TGain*>(h);
}

LV2_State_Status Save(LV2_Handle h, LV2_State_Store_Function store, LV2_State_Handle state, uint32_t,
                      const LV2_Feature* const*) {
    auto* g = static_cast<TGain*>(h);
    return store(state, g->OffsetKey, &g->Offset, sizeof g->Offset, g->FloatType,
                 LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE);
}

LV2_State_Status Restore(LV2_Handle h, LV2_State_Retrieve_Function retrieve, LV2_State_Handle state, uint32_t,
                         const LV2_Feature* const*) {
    auto* g = static_cast<TGain*>(h);
    size_t size = 0;
    uint32_t type = 0, flags = 0;
    const void* value = retrieve(state, g->OffsetKey, &size, &type, &flags);
    if (value && size == sizeof(float) && type == g->FloatType) std::memcpy(&g->Offset, value, sizeof(float));
    return LV2_STATE_SUCCESS;
}

const void* ExtensionData(const char* uri) {
    static const LV2_State_Interface state = {Save, Restore};
    return std::strcmp(uri, LV2_STATE__interface) == 0 ? &state : nullptr;
}

#define TEST_DESCRIPTOR(name)                                                                                \
    { "urn:pulsaro:test:" name, Instantiate, ConnectPort, nullptr, Run, nullptr, Cleanup, nullptr }

const LV2_Descriptor kDescriptors[] = {
    {"urn:pulsaro:test:gain-stereo", Instantiate, ConnectPort, nullptr, Run, nullptr, Cleanup, ExtensionData},
    TEST_DESCRIPTOR("gain-mono"),
    TEST_DESCRIPTOR("needs-feature"),
    TEST_DESCRIPTOR("three-in")};

} // namespace

extern "C" LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(uint32_t index) {
    return index < sizeof kDescriptors / sizeof kDescriptors[0] ? &kDescriptors[index] : nullptr;
}
