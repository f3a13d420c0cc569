/*
 * Finds an LV2 plug-in's own UI, loads it from its shared library, and relays between that UI and
 * the host. Create tries the plug-in's UIs in two passes and hands each candidate to Load. Load
 * opens the library, picks the descriptor whose URI matches, builds the feature list and
 * instantiates the UI; a candidate that fails is destroyed, which undoes what Load got done. After
 * that the host pushes values in with PortEvent and polls Idle, while the UI reaches the host only
 * through WriteCallback and ResizeCallback, which forward to the THost functions.
 */
#include "plugins/Lv2Ui.h"

#include <dlfcn.h>

#include <cstring>

#include <lv2/atom/atom.h>
#include <lv2/parameters/parameters.h>
#include <lv2/urid/urid.h>

#include "plugins/Lv2World.h"

namespace pulsaro {

namespace {

// The UI kinds that need a toolkit this program does not run; never loaded.
const char* const kForeignKinds[] = {LV2_UI__GtkUI, LV2_UI__Gtk3UI, LV2_UI_PREFIX "Gtk4UI", LV2_UI__Qt4UI,
                                     LV2_UI__Qt5UI, LV2_UI_PREFIX "Qt6UI", LV2_UI__CocoaUI, LV2_UI__WindowsUI};

// A fresh node is made per query and freed before returning, so no node outlives the call.
bool IsA(TLv2World& w, const LilvUI* ui, const char* kind) {
    LilvNode* node = lilv_new_uri(w.World, kind);
    const bool is = lilv_ui_is_a(ui, node);
    lilv_node_free(node);
    return is;
}

bool Foreign(TLv2World& w, const LilvUI* ui) {
    for (const char* kind : kForeignKinds)
        if (IsA(w, ui, kind)) return true;
    return false;
}

// Empty for a null node and for a URI lilv cannot turn into a local path; the path lilv allocates
// is freed once copied.
std::string FilePath(const LilvNode* uri) {
    if (!uri) return {};
    char* path = lilv_file_uri_parse(lilv_node_as_uri(uri), nullptr);
    std::string result = path ? path : "";
    lilv_free(path);
    return result;
}

} // namespace

bool TLv2Ui::HasUsableUi(const LilvPlugin* plugin) {
    if (!plugin) return false;
    TLv2World& w = TLv2World::Get();
    LilvUIs* uis = lilv_plugin_get_uis(plugin);
    bool usable = false;
    // Any UI not of a foreign kind counts, X11 ones included, even though Create skips X11 UIs
    // when it gets no parent window.
    LILV_FOREACH(uis, i, uis) {
        if (!Foreign(w, lilv_uis_get(uis, i))) usable = true;
    }
    lilv_uis_free(uis);
    return usable;
}

std::unique_ptr<TLv2Ui> TLv2Ui::Create(const LilvPlugin* plugin, uintptr_t parent, THost host, float sampleRate) {
    if (!plugin) return nullptr;
    TLv2World& w = TLv2World::Get();
    LilvUIs* uis = lilv_plugin_get_uis(plugin);
    std::unique_ptr<TLv2Ui> result;
    // X11 UIs first (they embed), then any other kind that is not of a foreign toolkit and
    // offers to show itself.
    for (int pass = 0; pass < 2 && !result; ++pass) {
        LILV_FOREACH(uis, i, uis) {
            const LilvUI* ui = lilv_uis_get(uis, i);
            const bool x11 = IsA(w, ui, LV2_UI__X11UI);
            // Pass 0 keeps only X11 UIs, and only with a nonzero parent; pass 1 keeps every other
            // UI that is not foreign. Example: with parent 0, an X11 UI is skipped in both passes.
            if (pass == 0 ? !x11 || !parent : x11 || Foreign(w, ui)) continue;
            // Each attempt gets its own object, so a failed Load is undone by the destructor
            // (cleanup, dlclose) when candidate goes out of scope.
            std::unique_ptr<TLv2Ui> candidate(new TLv2Ui);
            candidate->Host = host;
            candidate->SampleRate = sampleRate;
            if (candidate->Load(ui, plugin, parent, pass == 0)) {
                result = std::move(candidate);
                break;
            }
        }
    }
    lilv_uis_free(uis);
    return result;
}

bool TLv2Ui::Load(const LilvUI* ui, const LilvPlugin* plugin, uintptr_t parent, bool embedded) {
    TLv2World& w = TLv2World::Get();
    UiUri = lilv_node_as_uri(lilv_ui_get_uri(ui));
    const std::string binary = FilePath(lilv_ui_get_binary_uri(ui));
    const std::string bundle = FilePath(lilv_ui_get_bundle_uri(ui));
    if (binary.empty()) return false;
    Library = dlopen(binary.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!Library) return false;
    auto entry = reinterpret_cast<LV2UI_DescriptorFunction>(dlsym(Library, "lv2ui_descriptor"));
    if (!entry) return false;
    // The descriptor index is bounded at 1000; the search stops at the first null entry or at the
    // first descriptor whose URI equals the UI's.
    for (uint32_t k = 0; k < 1000; ++k) {
        const LV2UI_Descriptor* d = entry(k);
        if (!d) break;
        if (d->URI && UiUri == d->URI) {
            Descriptor = d;
            break;
        }
    }
    if (!Descriptor || !Descriptor->instantiate) return false;

    // The resize feature's handle is this object, which ResizeCallback casts back.
    ResizeFeature = {this, &TLv2Ui::ResizeCallback};
    // The last, all-zero option ends the options list.
    Options = {{LV2_OPTIONS_INSTANCE, 0, w.Map(LV2_PARAMETERS__sampleRate), sizeof(float), w.Map(LV2_ATOM__Float),
                &SampleRate},
               {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr}};
    // The idle-interface feature carries no data. Features holds pointers into FeatureData, so
    // FeatureData gets its last element (the parent) before those pointers are taken, and it must
    // not grow afterwards.
    FeatureData = {{LV2_URID__map, &w.MapFeature},
                   {LV2_URID__unmap, &w.UnmapFeature},
                   {LV2_UI__resize, &ResizeFeature},
                   {LV2_UI__idleInterface, nullptr},
                   {LV2_OPTIONS__options, Options.data()}};
    if (embedded) FeatureData.push_back({LV2_UI__parent, reinterpret_cast<void*>(parent)});
    for (const LV2_Feature& f : FeatureData) Features.push_back(&f);
    // The null entry terminates the feature array the UI reads.
    Features.push_back(nullptr);

    const char* pluginUri = lilv_node_as_uri(lilv_plugin_get_uri(plugin));
    Handle = Descriptor->instantiate(Descriptor, pluginUri, bundle.c_str(), &TLv2Ui::WriteCallback, this,
                                     &WidgetHandle, Features.data());
    if (!Handle) return false;
    // Both interfaces stay null when the UI has no extension_data or does not offer them.
    if (Descriptor->extension_data) {
        IdleInterface = static_cast<const LV2UI_Idle_Interface*>(Descriptor->extension_data(LV2_UI__idleInterface));
        ShowInterface = static_cast<const LV2UI_Show_Interface*>(Descriptor->extension_data(LV2_UI__showInterface));
    }
    if (embedded) {
        UiKind = TKind::Embedded;
        // An embedded UI counts as loaded only if it handed back a widget.
        return WidgetHandle != nullptr;
    }
    UiKind = TKind::OwnWindow;
    // A self-showing UI needs a show function that returns 0; Shown records this so the destructor
    // hides it.
    if (!ShowInterface || !ShowInterface->show || ShowInterface->show(Handle) != 0) return false;
    Shown = true;
    return true;
}

// Hides and cleans up before dlclose, because the descriptor's functions live in the library being
// closed.
TLv2Ui::~TLv2Ui() {
    if (Handle) {
        if (Shown && ShowInterface->hide) ShowInterface->hide(Handle);
        if (Descriptor->cleanup) Descriptor->cleanup(Handle);
    }
    if (Library) dlclose(Library);
}

void TLv2Ui::PortEvent(uint32_t port, float value) {
    // Sent as protocol 0: one float value of a control port.
    if (Handle && Descriptor->port_event) Descriptor->port_event(Handle, port, sizeof(float), 0, &value);
}

bool TLv2Ui::Idle() {
    if (!Handle) return false;
    // A nonzero result from the UI's idle means it wants to be closed; a UI without an idle
    // function stays open as long as it has a handle.
    if (IdleInterface && IdleInterface->idle && IdleInterface->idle(Handle) != 0) return false;
    return true;
}

void TLv2Ui::WriteCallback(LV2UI_Controller controller, uint32_t port, uint32_t size, uint32_t protocol,
                           const void* buffer) {
    auto* self = static_cast<TLv2Ui*>(controller);
    // Only plain float control values; event transfers are not passed on.
    if (!self || protocol != 0 || size != sizeof(float) || !buffer) return;
    float value;
    // Copying avoids reading the UI's buffer as a float through a pointer of unknown alignment.
    std::memcpy(&value, buffer, sizeof value);
    if (self->Host.Write) self->Host.Write(port, value);
}

int TLv2Ui::ResizeCallback(LV2UI_Feature_Handle handle, int width, int height) {
    auto* self = static_cast<TLv2Ui*>(handle);
    // A size outside 1..8192 on either axis is refused with a nonzero result and never reaches
    // Host.Resize.
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) return 1;
    if (self->Host.Resize) self->Host.Resize(width, height);
    return 0;
}

} // namespace pulsaro
