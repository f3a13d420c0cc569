#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/EngineHooks.h"
#include "engine/Mixer.h"
#include "plugins/DSPPlugin.h"
#include "plugins/PluginProbe.h"
#include "song/PluginSlot.h"

namespace pulsaro {

class TAutomation;
class TEngine;
class TSong;

// The 36 effect slots of the song (nine effect tracks of four) and their chains: the mixer's
// effect tracks, the parameter access of plug-in values, and the listener of the engine's tempo,
// block-size and reset events (which it passes on to the hook it replaced). Owned by the GUI
// (or the headless command); outlives nothing it attaches to.
class TPluginHost : public TEffectTracks, public TPluginParamHost, public TTransportHook {
  public:
    explicit TPluginHost(TSong& song);
    ~TPluginHost() override;
    TPluginHost(const TPluginHost&) = delete;
    TPluginHost& operator=(const TPluginHost&) = delete;

    // Becomes the mixer's effect tracks and the engine's transport hook and takes the engine's
    // block length and tempo. GUI thread, takes MixerLock.
    void Attach(TMixer& mixer);
    void Detach();

    TDSPPlugin& Slot(int track, int slot) { return Slots[track][slot]; }
    // The recorded automation, whose plug-in events follow slot moves and removals; set by the
    // session.
    TAutomation* Automation = nullptr;

    // Tries each plug-in in a child process before its first load of the run (a crash or hang
    // there fails the load with PluginCrashed or PluginHung instead of ending the program). The
    // program's probe, which is off until main switches it on; null: no probing.
    TPluginProbe* Probe = &SharedPluginProbe();

    // Folders searched for VST effect libraries ("<name>.so"): the user's, then the program's.
    std::string UserVstFolder, ProgramVstFolder;
    // The names (file names without ".so") of the VST libraries in both folders, sorted.
    std::vector<std::string> VstNames() const;
    // The library file of the VST effect `name`, or "" when there is none or the name is not a
    // plain file name (a project file cannot point the loader elsewhere).
    std::string VstLibrary(const std::string& name) const;

    // --- slot commands for the rack and the project reader. GUI thread; each takes MixerLock
    // and keeps the song's slot data in step. The load commands clear PluginErrorCode first and
    // leave it set on failure. ---
    bool ChooseVst(int track, int slot, const std::string& name);
    bool ChooseLv2(int track, int slot, const std::string& uri);
    // Unloads the slot's plug-in and deletes the recorded automation of its parameters
    // (AutomationLock, then MixerLock).
    void EmptySlot(int track, int slot);
    // Moves slot `slot` of `track` to `newSlot` (the neighbour up or down): the two slots swap
    // their plug-ins, their saved data and the slot field of every recorded automation event of
    // this track, so each plug-in keeps its own automation. Open editor windows are the rack's.
    void MoveSlot(int track, int slot, int newSlot);
    void SetEnabled(int track, int slot, bool on);
    void SelectProgram(int track, int slot, int index);
    // Loads a slot just read from a project (by class identifier, else by name) with its state;
    // false when no plug-in results. The song's data is kept either way.
    bool LoadSlot(int track, int slot, TPluginSlotData& data);
    // The loader to put into TProjectLoadOptions::LoadPlugin.
    std::function<bool(TSong&, int, int, TPluginSlotData&)> ProjectLoader();

    // --- TEffectTracks (render path: MixerLock held, no allocation) ---
    bool ProcessEffectTrack(int track, float* buffer, int32_t frames) override;

    // --- TPluginParamHost ---
    int ParamCount(int track, int slot) const override;
    float GetParam(int track, int slot, int n) const override;
    void SetParam(int track, int slot, int n, float value) override;
    void StoreSlot(int track, int slot, TPluginSlotData& data) const override;
    void UnloadAll() override;
    void RestoreSlot(int track, int slot, const TPluginSlotData& data) override;

    // --- TTransportHook ---
    void StartMidiClock(TEngine& e) override { Previous->StartMidiClock(e); }
    void StopMidiClock(TEngine& e) override { Previous->StopMidiClock(e); }
    void ResetMidiClock(TEngine& e) override { Previous->ResetMidiClock(e); }
    void MidiAllSoundOff(TEngine& e) override { Previous->MidiAllSoundOff(e); }
    void ResetEffectSlots(TEngine& e) override;
    void TempoChanged(TEngine& e, int32_t bpm, int32_t samplesPerStep) override;
    void BlockSizeChanged(TEngine& e, int32_t frames) override;

  private:
    static bool Valid(int track, int slot) {
        return track >= 0 && track < kEffectTracks && slot >= 0 && slot < kSlotsPerTrack;
    }
    // Keeps a track processed every block while one of its slots is enabled (effect tails).
    void RefreshKeep();
    void Loaded(int track, int slot);
    // The probe's verdict on a plug-in about to be loaded; false (with the error code set) when
    // it must not be loaded. Called before MixerLock is taken: the child may take seconds.
    bool Probed(TPluginProbe::TKind kind, const std::string& target);
    // Loads the plug-in saved in `data` (by class identifier, else by VST name) into the slot,
    // probed first; the slot is empty on failure. MixerLock held by the caller or not.
    bool LoadSaved(int track, int slot, const TPluginSlotData& data);

    TSong& Song;
    TMixer* Mixer = nullptr;
    TEngine* Engine = nullptr;
    TEffectTracks* PreviousEffects = nullptr;
    TTransportHook* Previous;
    std::array<std::array<TDSPPlugin, kSlotsPerTrack>, kEffectTracks> Slots;
};

} // namespace pulsaro
