#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "song/ParamId.h"

namespace pulsaro {

// What the song keeps of one effect-track slot: enough to write it back to a project file
// unchanged, whether or not the plug-in could be loaded on this machine.
struct TPluginSlotData {
    std::string Name;              // empty = the slot is empty
    std::vector<uint8_t> ClassId;  // the stored plug-in identity
    std::vector<uint8_t> State;    // the stored plug-in state
    bool Enabled = true;
    // The editor window as the project file keeps it (record 212).
    int32_t EditorLeft = 0, EditorTop = 0;  // screen pixels
    bool EditorOpen = false;
    int32_t EditorWidth = 0, EditorHeight = 0;  // pixels; 0 = the editor's own size

    bool Empty() const { return Name.empty() && ClassId.empty() && State.empty(); }
    void Clear() { *this = TPluginSlotData{}; }
};

using TEffectTrackSlots = std::array<std::array<TPluginSlotData, kSlotsPerTrack>, kEffectTracks>;

// Parameter access to loaded plug-ins and their saved form; the plug-in host implements it.
class TPluginParamHost {
public:
    virtual ~TPluginParamHost() = default;
    virtual int ParamCount(int track, int slot) const = 0;
    virtual float GetParam(int track, int slot, int n) const = 0;  // 0..1
    virtual void SetParam(int track, int slot, int n, float value) = 0;
    // Brings a slot's saved form up to date with its loaded plug-in (its state) before the song is
    // written; a slot without a loaded plug-in keeps what it holds.
    virtual void StoreSlot(int track, int slot, TPluginSlotData& data) const {
        (void)track, (void)slot, (void)data;
    }
    // Empties every slot (the song is being cleared). MixerLock held.
    virtual void UnloadAll() {}
    // Puts a slot back as `data` describes it (undo and redo): the plug-in is loaded again when
    // its identity differs from the loaded one, then its state and enabled flag are applied; the
    // song's slot data becomes `data`. MixerLock held.
    virtual void RestoreSlot(int track, int slot, const TPluginSlotData& data) {
        (void)track, (void)slot, (void)data;
    }
};

} // namespace pulsaro
