#pragma once
#include <string>

#include "automation/ControlMenu.h"
#include "song/ParamId.h"

namespace pulsaro {

class TSong;

// The kinds of controls that share the controls' context menu.
enum class TControlKind {
    ChannelWheel,     // a channel's volume or pan wheel in the main window
    ChannelSettings,  // a control of the channel settings window (its tag is the sub-identifier)
    Master,           // the master sliders, the tempo and every other control
    PluginParam,      // a parameter wheel of a plug-in window (its tag is the whole ParamId)
};

// What the context menu of a control works on: the events target ("&Edit events", "&Init events
// with this position"), the link target ("&Link to MIDI controller...") and the name shown.
struct TControlTargets {
    TParamId Events = 0;
    TParamId Link = 0;
    std::string Name;
};

// The targets of a control with tag `tag` and hint `hint`. `shownChannel` is the channel the
// channel settings window shows (for its controls); `pluginName` the name of the plug-in whose
// parameter a PluginParam control stands for.
TControlTargets ControlTargets(const TSong& song, TControlKind kind, TParamId tag, const std::string& hint,
                               int shownChannel = 0, const std::string& pluginName = {});

} // namespace pulsaro
