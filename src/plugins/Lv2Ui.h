#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <lilv/lilv.h>
#include <lv2/options/options.h>
#include <lv2/ui/ui.h>

namespace pulsaro {

// An LV2 plug-in's own user interface, loaded from its library: an X11 UI embedded into a parent
// window (ui:parent), or a UI that shows itself in a window of its own (ui:showInterface). UIs of
// other toolkits are not loaded. GUI thread; the UI talks to the host only through the callbacks.
class TLv2Ui {
  public:
    enum class TKind { Embedded, OwnWindow };
    struct THost {
        std::function<void(uint32_t port, float value)> Write; // the UI moved a control port
        std::function<void(int width, int height)> Resize;     // the UI asks for this size
    };

    // The first UI of `plugin` the host can show: an X11 UI in `parent` (an X11 window id; 0
    // skips X11 UIs), else one with ui:showInterface. Null when there is none or it fails to load.
    static std::unique_ptr<TLv2Ui> Create(const LilvPlugin* plugin, uintptr_t parent, THost host,
                                          float sampleRate = 44100.0f);
    // Whether `plugin` has a UI of a kind Create would try.
    static bool HasUsableUi(const LilvPlugin* plugin);
    ~TLv2Ui();
    TLv2Ui(const TLv2Ui&) = delete;
    TLv2Ui& operator=(const TLv2Ui&) = delete;

    TKind Kind() const { return UiKind; }
    // The UI's X11 window (embedded UIs), 0 otherwise.
    uintptr_t Widget() const { return reinterpret_cast<uintptr_t>(WidgetHandle); }
    std::string Uri() const { return UiUri; }
    // A control port's value, for the UI to show.
    void PortEvent(uint32_t port, float value);
    // Lets the UI do its work; false when it asks to be closed.
    bool Idle();

  private:
    TLv2Ui() = default;
    bool Load(const LilvUI* ui, const LilvPlugin* plugin, uintptr_t parent, bool embedded);
    static void WriteCallback(LV2UI_Controller controller, uint32_t port, uint32_t size, uint32_t protocol,
                              const void* buffer);
    static int ResizeCallback(LV2UI_Feature_Handle handle, int width, int height);

    TKind UiKind = TKind::Embedded;
    THost Host;
    std::string UiUri;
    void* Library = nullptr;
    const LV2UI_Descriptor* Descriptor = nullptr;
    LV2UI_Handle Handle = nullptr;
    LV2UI_Widget WidgetHandle = nullptr;
    const LV2UI_Idle_Interface* IdleInterface = nullptr;
    const LV2UI_Show_Interface* ShowInterface = nullptr;
    bool Shown = false;
    // Feature data that must live as long as the UI.
    float SampleRate = 44100.0f;
    LV2UI_Resize ResizeFeature{};
    std::vector<LV2_Options_Option> Options;
    std::vector<LV2_Feature> FeatureData;
    std::vector<const LV2_Feature*> Features;
};

} // namespace pulsaro
