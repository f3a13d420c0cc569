#pragma once
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <lilv/lilv.h>
#include <lv2/urid/urid.h>

#include "plugins/NameUuid.h"

namespace pulsaro {

// The process-wide LV2 world: every installed bundle (the folders of LV2_PATH, else the standard
// ones), the URID map the plug-ins share, and the nodes the host asks about. Created on first use;
// lilv is not thread-safe, so everything here but Map/Unmap belongs to the GUI thread.
class TLv2World {
  public:
    static TLv2World& Get();
    TLv2World(const TLv2World&) = delete;
    TLv2World& operator=(const TLv2World&) = delete;
    ~TLv2World();

    // One installed effect: at least one audio input and one audio output.
    struct TEffect {
        std::string Name; // doap:name
        std::string Uri;
        TClassId Id;                 // UrlUuid(Uri)
        int Inputs = 0, Outputs = 0; // audio ports
        // Its plug-in class without the word "Plugin" ("Delay", "Reverb", "Lowpass Filter" ...);
        // "Other" for the generic class or none.
        std::string Class;
    };
    // The effects, sorted by name. Cached after the first call.
    const std::vector<TEffect>& Effects();
    const LilvPlugin* FindByUri(const std::string& uri) const;
    // The plug-in whose class identifier is `id`, or null.
    const LilvPlugin* FindById(const TClassId& id);

    // URID map and unmap: any thread (plug-ins may map while instantiating or restoring).
    LV2_URID Map(const char* uri);
    const char* Unmap(LV2_URID urid);
    LV2_URID_Map MapFeature{};
    LV2_URID_Unmap UnmapFeature{};

    LilvWorld* World = nullptr;
    // Nodes the host asks about.
    LilvNode *AudioPort, *ControlPort, *CVPort, *AtomPort, *InputPort, *OutputPort, *ConnectionOptional,
        *InPlaceBroken, *Integer, *Toggled, *Enumeration, *Logarithmic, *UnitsUnit, *UnitsSymbol,
        *PresetClass, *RdfsLabel, *DoapName;

  private:
    TLv2World();
    LilvNode* Uri(const char* uri) { return lilv_new_uri(World, uri); }

    std::mutex MapMutex;
    std::map<std::string, LV2_URID> Urids;
    std::deque<std::string> UridNames; // index urid - 1; a deque keeps the c_str() pointers valid
    std::vector<TEffect> EffectList;
    bool EffectsListed = false;
};

} // namespace pulsaro
