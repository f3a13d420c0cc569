/*
 * Holds the single lilv world the host reads plug-in data from, plus a URID map shared by the
 * plug-ins and UIs. Get builds it on the first call. The constructor loads all bundles, points
 * both map features at this object and creates the lookup nodes, which the destructor frees.
 * Effects lists the usable effects once and caches them, and FindById searches that list and then
 * resolves the match through FindByUri.
 */
#include "plugins/Lv2World.h"

#include <algorithm>
#include <string_view>

#include <lv2/atom/atom.h>
#include <lv2/core/lv2.h>
#include <lv2/port-props/port-props.h>
#include <lv2/presets/presets.h>
#include <lv2/units/units.h>

#include "platform/Texts.h"

namespace pulsaro {

namespace {
// The C callbacks recover the world from the feature handle set in the constructor.
LV2_URID MapCallback(LV2_URID_Map_Handle handle, const char* uri) {
    return static_cast<TLv2World*>(handle)->Map(uri);
}
const char* UnmapCallback(LV2_URID_Unmap_Handle handle, LV2_URID urid) {
    return static_cast<TLv2World*>(handle)->Unmap(urid);
}
} // namespace

TLv2World& TLv2World::Get() {
    // A function-local static: it is built on the first Get call and destroyed at program exit.
    static TLv2World world;
    return world;
}

TLv2World::TLv2World() {
    World = lilv_world_new();
    lilv_world_load_all(World); // LV2_PATH when set, else the standard folders
    MapFeature = {this, MapCallback};
    UnmapFeature = {this, UnmapCallback};
    AudioPort = Uri(LV2_CORE__AudioPort);
    ControlPort = Uri(LV2_CORE__ControlPort);
    CVPort = Uri(LV2_CORE__CVPort);
    AtomPort = Uri(LV2_ATOM__AtomPort);
    InputPort = Uri(LV2_CORE__InputPort);
    OutputPort = Uri(LV2_CORE__OutputPort);
    ConnectionOptional = Uri(LV2_CORE__connectionOptional);
    InPlaceBroken = Uri(LV2_CORE__inPlaceBroken);
    Integer = Uri(LV2_CORE__integer);
    Toggled = Uri(LV2_CORE__toggled);
    Enumeration = Uri(LV2_CORE__enumeration);
    Logarithmic = Uri(LV2_PORT_PROPS__logarithmic);
    UnitsUnit = Uri(LV2_UNITS__unit);
    UnitsSymbol = Uri(LV2_UNITS__symbol);
    PresetClass = Uri(LV2_PRESETS__Preset);
    RdfsLabel = Uri(LILV_NS_RDFS "label");
    DoapName = Uri(LILV_NS_DOAP "name");
}

TLv2World::~TLv2World() {
    for (LilvNode* n : {AudioPort, ControlPort, CVPort, AtomPort, InputPort, OutputPort, ConnectionOptional,
                        InPlaceBroken, Integer, Toggled, Enumeration, Logarithmic, UnitsUnit, UnitsSymbol,
                        PresetClass, RdfsLabel, DoapName})
        lilv_node_free(n);
    lilv_world_free(World);
}

// URIDs are positions in UridNames counted from 1. The first URI mapped gets 1, the next new one
// gets 2, and a repeated URI gets its earlier number; 0 is never handed out.
LV2_URID TLv2World::Map(const char* uri) {
    std::lock_guard lock(MapMutex);
    auto [it, added] = Urids.emplace(uri, 0);
    if (added) {
        UridNames.push_back(uri);
        it->second = static_cast<LV2_URID>(UridNames.size());
    }
    return it->second;
}

const char* TLv2World::Unmap(LV2_URID urid) {
    std::lock_guard lock(MapMutex);
    // 0 and numbers never handed out give null.
    return urid >= 1 && urid <= UridNames.size() ? UridNames[urid - 1].c_str() : nullptr;
}

const std::vector<TLv2World::TEffect>& TLv2World::Effects() {
    // The list is built once and never rebuilt here.
    if (EffectsListed) return EffectList;
    EffectsListed = true;
    const LilvPlugins* all = lilv_world_get_all_plugins(World);
    LILV_FOREACH(plugins, i, all) {
        const LilvPlugin* p = lilv_plugins_get(all, i);
        TEffect e;
        e.Uri = lilv_node_as_uri(lilv_plugin_get_uri(p));
        e.Id = UrlUuid(e.Uri);
        e.Inputs = static_cast<int>(lilv_plugin_get_num_ports_of_class(p, AudioPort, InputPort, nullptr));
        e.Outputs = static_cast<int>(lilv_plugin_get_num_ports_of_class(p, AudioPort, OutputPort, nullptr));
        // Plug-ins lacking either an audio input or an audio output are left out.
        if (e.Inputs == 0 || e.Outputs == 0) continue;
        LilvNode* name = lilv_plugin_get_name(p);
        e.Name = name ? lilv_node_as_string(name) : e.Uri;
        lilv_node_free(name);
        e.Class = QT_TRANSLATE_NOOP("Pulsaro", "Other");
        if (const LilvPluginClass* c = lilv_plugin_get_class(p)) {
            const LilvNode* label = lilv_plugin_class_get_label(c);
            const char* text = label ? lilv_node_as_string(label) : nullptr;
            // The class labels read "Delay Plugin", "Comb FilterPlugin": the menu shows "Delay".
            std::string_view shown = text ? text : "";
            // After the suffix is removed, trailing spaces go too; a label that is missing or ends
            // up empty keeps "Other".
            if (shown.ends_with("Plugin")) shown.remove_suffix(6);
            while (!shown.empty() && shown.back() == ' ') shown.remove_suffix(1);
            if (!shown.empty()) e.Class = shown;
        }
        EffectList.push_back(std::move(e));
    }
    // The sort is stable, so effects with the same name keep the order lilv lists them in.
    std::stable_sort(EffectList.begin(), EffectList.end(),
                     [](const TEffect& a, const TEffect& b) { return a.Name < b.Name; });
    return EffectList;
}

const LilvPlugin* TLv2World::FindByUri(const std::string& uri) const {
    LilvNode* node = lilv_new_uri(World, uri.c_str());
    // A URI lilv cannot make a node of finds nothing.
    if (!node) return nullptr;
    const LilvPlugin* p = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(World), node);
    lilv_node_free(node);
    return p;
}

// A linear search over Effects, which builds the list if no call has yet; only effects with both
// audio inputs and outputs can be found.
const LilvPlugin* TLv2World::FindById(const TClassId& id) {
    for (const TEffect& e : Effects())
        if (e.Id == id) return FindByUri(e.Uri);
    return nullptr;
}

} // namespace pulsaro
