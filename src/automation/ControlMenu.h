#pragma once
#include <cstdint>
#include <string>

#include "song/ParamId.h"

namespace pulsaro {

class TSong;

// Where a control with a ParamId tag sits, for its context menu.
enum class TControlPlace {
    PluginWindow,      // a parameter control in an effect plug-in's window (tag = parameter number)
    MainChannelWheel,  // a channel's volume or pan wheel in the main window (tag = channel param 0 or 1)
    Other,             // channel settings controls (tag = sub-identifier) and the master controls
};

// What the controls' shared context menu works on.
struct TControlMenuTargets {
    TParamId EventsTarget;  // the events "Edit events" and "Init events with this position" use
    TParamId LinkTarget;    // the MIDI remote link target
    std::string Name;       // shown in the event editor and the link dialog
};

// The control's name: its long hint (the text after the first "|" of a hint, or all of it
// without one) without its leading "^x" formatting codes.
std::string ControlName(const std::string& hint);

// `pluginBase`: the plug-in's parameter base (PluginWindow only); `pluginName` its name;
// `shownChannel`: the channel shown in the channel settings window.
TControlMenuTargets ControlMenuTargets(const TSong& song, TControlPlace place, int32_t tag, const std::string& longHint,
                                       TParamId pluginBase = 0, const std::string& pluginName = {},
                                       int shownChannel = 0);

} // namespace pulsaro
