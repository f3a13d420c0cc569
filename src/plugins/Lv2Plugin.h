#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <lilv/lilv.h>
#include <lv2/options/options.h>

#include "plugins/NameUuid.h"

namespace pulsaro {

// One instantiated LV2 effect at 44100 Hz with every port connected: audio ports to the buffers
// of each Run, control inputs to its parameter values, control outputs, CV and atom ports to
// buffers of its own. GUI thread unless a method says otherwise; the caller holds MixerLock
// around anything that can run while the mixer processes the plug-in.
class TLv2Plugin {
  public:
    // Instantiates `plugin` for blocks of about `blockLength` frames; null with `error` set (4 no usable
    // audio layout, 5 cannot be instantiated or needs a feature the host does not provide).
    static std::unique_ptr<TLv2Plugin> Create(const LilvPlugin* plugin, int32_t blockLength, int& error);
    ~TLv2Plugin();
    TLv2Plugin(const TLv2Plugin&) = delete;
    TLv2Plugin& operator=(const TLv2Plugin&) = delete;

    std::string Name, Uri;
    TClassId Id{};
    int Inputs = 0, Outputs = 0; // audio ports: 1 or 2 each
    bool InPlaceBroken = false;  // outputs must not share memory with inputs

    // Re-activates the instance: the next Run starts from silence (a discontinuity).
    void Reactivate();

    // Render path: `frames` frames from Inputs arrays into Outputs arrays, in pieces of at most
    // kMaxBlock frames. No allocation.
    void Run(float* const* in, float* const* out, int32_t frames);
    static constexpr int32_t kMaxBlock = 4096; // frames per call of the plug-in's run

    // Control inputs in port order.
    int ParamCount() const { return static_cast<int>(Params.size()); }
    std::string ParamName(int n) const;
    std::string ParamText(int n) const; // the value as shown: a scale point's label or the number
    std::string ParamUnit(int n) const;
    float GetParam(int n) const;          // 0..1 across the port's range
    void SetParam(int n, float fraction); // MixerLock held
    float PortValue(int n) const;         // the value in the port's own units
    // The port of control input n, and back (-1 for a port that is no control input).
    uint32_t ParamPort(int n) const { return n >= 0 && n < ParamCount() ? Params[n].Port : 0; }
    int ParamOfPort(uint32_t port) const;
    // The 0..1 fraction SetParam takes for `value` in the port's own units.
    float Fraction(int n, float value) const;
    const LilvPlugin* LilvHandle() const { return Plugin; }

    // Presets of the plug-in: names (rdfs:label, empty ones skipped) and loading by index.
    const std::vector<std::string>& PresetNames() const { return Presets; }
    bool SelectPreset(int index); // MixerLock held

    // The plug-in's state (control values and what it saves of itself) as Turtle text, and back.
    // LoadState refuses text of another plug-in or too long (false). MixerLock held.
    std::string SaveState();
    bool LoadState(const std::string& text);
    static constexpr size_t kMaxStateText = 4 << 20; // bytes

  private:
    TLv2Plugin() = default;
    struct TParam {
        uint32_t Port;
        std::string Name, Symbol, Unit;
        float Min = 0.0f, Max = 1.0f, Default = 0.0f;
        bool Integer = false, Toggled = false, Logarithmic = false;
        std::vector<std::pair<float, std::string>> ScalePoints;
    };
    struct TAtomBuffer {
        uint32_t Port;
        bool Input;
        std::vector<uint64_t> Data; // 8-byte aligned
    };
    bool Connect(const LilvPlugin* plugin, int& error);
    void SetPortBySymbol(const char* symbol, const void* value, uint32_t size, uint32_t type);
    static void SetPortCallback(const char* symbol, void* self, const void* value, uint32_t size,
                                uint32_t type);
    static const void* GetPortCallback(const char* symbol, void* self, uint32_t* size, uint32_t* type);

    const LilvPlugin* Plugin = nullptr;
    LilvInstance* Instance = nullptr;
    bool Active = false;
    std::vector<float> Values; // one per port (control ports read and write here)
    std::vector<TParam> Params;
    std::vector<uint32_t> AudioIn, AudioOut; // port indexes
    std::vector<uint32_t> CVIn, CVOut;
    std::vector<float> CVZero, CVScratch; // kMaxBlock each
    std::vector<TAtomBuffer> Atoms;
    uint32_t SequenceType = 0, ChunkType = 0; // URIDs
    std::vector<std::string> Presets;
    std::vector<std::string> PresetUris;
    // Feature data that must live as long as the instance.
    int32_t MinBlock = 1, MaxBlock = kMaxBlock, NominalBlock = 512;
    float SampleRate = 44100.0f;
    std::vector<LV2_Options_Option> Options;
};

} // namespace pulsaro
