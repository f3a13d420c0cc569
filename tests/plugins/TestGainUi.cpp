// An X11 UI for the test gain effect: a 160 x 90 child window of ui:parent that asks the host for
// its size through ui:resize, records every control value the host sends, and at its next idle
// call writes the value a test asked for (TestUiWrite) to a port, as a knob turned in it would.
#include <X11/Xlib.h>

#include <cstdio>
#include <cstring>
#include <string>

#include <lv2/ui/ui.h>

namespace {

struct TUi {
    LV2UI_Write_Function Write;
    LV2UI_Controller Controller;
    Display* XDisplay = nullptr;
    ::Window XWindow = 0;
};

std::string EventLog;          // "port=value" separated by spaces
TUi* Current = nullptr;        // the last UI made
int PendingPort = -1;
float PendingValue = 0.0f;

LV2UI_Handle Instantiate(const LV2UI_Descriptor*, const char*, const char*, LV2UI_Write_Function write,
                         LV2UI_Controller controller, LV2UI_Widget* widget, const LV2_Feature* const* features) {
    void* parent = nullptr;
    const LV2UI_Resize* resize = nullptr;
    for (int i = 0; features && features[i]; ++i) {
        if (!std::strcmp(features[i]->URI, LV2_UI__parent)) parent = features[i]->data;
        if (!std::strcmp(features[i]->URI, LV2_UI__resize)) resize = static_cast<const LV2UI_Resize*>(features[i]->data);
    }
    if (!parent) return nullptr;
    auto* ui = new TUi{write, controller};
    ui->XDisplay = XOpenDisplay(nullptr);
    if (!ui->XDisplay) {
        delete ui;
        return nullptr;
    }
    ui->XWindow = XCreateSimpleWindow(ui->XDisplay, reinterpret_cast<uintptr_t>(parent), 0, 0, 160, 90, 0, 0, 0x406030);
    XMapWindow(ui->XDisplay, ui->XWindow);
    XFlush(ui->XDisplay);
    *widget = reinterpret_cast<LV2UI_Widget>(ui->XWindow);
    if (resize) resize->ui_resize(resize->handle, 160, 90);
    EventLog.clear();
    Current = ui;
    return ui;
}

void Cleanup(LV2UI_Handle handle) {
    auto* ui = static_cast<TUi*>(handle);
    XDestroyWindow(ui->XDisplay, ui->XWindow);
    XCloseDisplay(ui->XDisplay);
    if (Current == ui) Current = nullptr;
    delete ui;
}

void PortEvent(LV2UI_Handle, uint32_t port, uint32_t size, uint32_t format, const void* buffer) {
    if (format != 0 || size != sizeof(float)) return;
    float value;
    std::memcpy(&value, buffer, sizeof value);
    char text[48];
    std::snprintf(text, sizeof text, "%s%u=%g", EventLog.empty() ? "" : " ", port, static_cast<double>(value));
    EventLog += text;
}

int Idle(LV2UI_Handle handle) {
    auto* ui = static_cast<TUi*>(handle);
    if (PendingPort >= 0) {
        const uint32_t port = static_cast<uint32_t>(PendingPort);
        PendingPort = -1;
        ui->Write(ui->Controller, port, sizeof(float), 0, &PendingValue);
    }
    return 0;
}

const void* ExtensionData(const char* uri) {
    static const LV2UI_Idle_Interface idle{Idle};
    return std::strcmp(uri, LV2_UI__idleInterface) ? nullptr : &idle;
}

const LV2UI_Descriptor kDescriptor{"urn:pulsaro:test:gain-ui", Instantiate, Cleanup, PortEvent, ExtensionData};

} // namespace

extern "C" __attribute__((visibility("default"))) const LV2UI_Descriptor* lv2ui_descriptor(uint32_t index) {
    return index == 0 ? &kDescriptor : nullptr;
}

// The control values the host sent to the UI so far, and a write the UI makes at its next idle.
extern "C" __attribute__((visibility("default"))) const char* TestUiEvents() { return EventLog.c_str(); }
extern "C" __attribute__((visibility("default"))) void TestUiWrite(int port, float value) {
    PendingPort = port;
    PendingValue = value;
}
