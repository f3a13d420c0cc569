#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "plugins/Lv2Plugin.h"
#include "plugins/NameUuid.h"
#include "plugins/VstEffect.h"
#include "song/ParamId.h"

namespace pulsaro {

class TSong;

// One effect-track slot: empty, or one VST effect or one LV2 effect, enabled or not. Loading,
// unloading, enabling, programs and state belong to the GUI thread, which holds MixerLock (and
// for loads has the output paused); the chain's render calls come from the mixer or render thread
// under MixerLock.
class TDSPPlugin {
  public:
    TDSPPlugin() = default;
    ~TDSPPlugin() { Unload(); }
    TDSPPlugin(const TDSPPlugin&) = delete;
    TDSPPlugin& operator=(const TDSPPlugin&) = delete;

    // --- identity and settings ---
    std::string Path;                      // library file of a VST effect
    std::string Name = "(none)";           // shown name
    std::vector<std::string> ProgramNames; // filled by FillProgramNames
    bool Enabled = false;
    TParamId ParamBase = kPluginParamBase; // parameter n is ParamBase + n
    TSong* Song = nullptr;                 // receives parameter changes the effect makes itself
    int32_t BlockLength = 512;             // frames; passed to effects when they load
    int32_t Tempo = 140;                   // bpm
    int32_t SamplesPerStep = 4725;         // frames
    // Called first by Unload while a plug-in is loaded: the slot's window closes the plug-in's
    // editor while the plug-in still exists. Belongs to the slot (a slot move keeps it).
    std::function<void()> BeforeUnload;

    bool Empty() const { return !Vst && !Lv2; }
    bool IsVst() const { return Vst != nullptr; }
    bool IsLv2() const { return Lv2 != nullptr; }
    TVstEffect* VstEffect() const { return Vst.get(); }
    TLv2Plugin* Lv2Plugin() const { return Lv2.get(); }
    // The LV2 class identifier (all zero for VST and empty slots).
    TClassId ClassId() const { return Lv2 ? Lv2->Id : TClassId{}; }

    // --- loading ---
    // A VST effect from its library file; false with PluginErrorCode 3 for a version 2 effect,
    // silently for a file without a valid effect.
    bool LoadVst(const std::string& path);
    // An LV2 effect by URI or by class identifier; false with PluginErrorCode 4 or 5.
    bool LoadLv2(const std::string& uri);
    bool LoadLv2(const TClassId& id);
    void Unload();
    // Exchanges the loaded effects and their settings with `other` (a slot move); each slot keeps
    // its ParamBase, song and engine settings, and a VST record's host pointer follows the effect
    // to the slot that now holds it. MixerLock held.
    void SwapEffect(TDSPPlugin& other);

    void SetEnabled(bool on);
    // Restarts an enabled effect from silence (off, then on). Play start calls it.
    void Reset();
    void SetBlockSize(int32_t frames);
    void SetTempo(int32_t tempo, int32_t samplesPerStep);

    // --- programs (VST programs, LV2 presets) ---
    void FillProgramNames();
    void SelectProgram(int index);

    // --- parameters ---
    int ParamCount() const;
    std::string ParamName(int n) const;
    std::string ParamText(int n) const;
    std::string ParamUnit(int n) const;
    float GetParam(int n) const; // 0..1
    void SetParam(int n, float value);

    // --- state: VST parameter values as 32-bit floats, LV2 state as Turtle text ---
    std::vector<uint8_t> SaveState() const;
    void LoadState(const std::vector<uint8_t>& state);

    // --- the chain's view (render path) ---
    int Inputs() const;
    int Outputs() const;
    bool Interleaved() const; // one interleaved stereo buffer in place
    bool CanReplace() const;  // writes its outputs (else adds into them)
    void ProcessInterleaved(float* buffer, int32_t frames);
    void ProcessPlanar(float** in, float** out, int32_t frames);

    // The host callback the VST effects get.
    static intptr_t HostCallback(vst::TEffectRecord* effect, int32_t opcode, int32_t index, intptr_t value,
                                 void* ptr, float option);

  private:
    std::unique_ptr<TVstEffect> Vst;
    std::unique_ptr<TLv2Plugin> Lv2;
};

} // namespace pulsaro
