/*
 * Works out what a control's shared context menu acts on (the event target, the MIDI remote link
 * target and the name it shows) from where the control sits, its tag and its hint.
 */
#include "automation/ControlMenu.h"

#include "song/Song.h"

namespace pulsaro {

std::string ControlName(const std::string& hint) {
    const size_t bar = hint.find('|');
    const std::string longHint = bar == std::string::npos ? hint : hint.substr(bar + 1);
    size_t at = 0;
    while (at + 1 < longHint.size() && longHint[at] == '^') at += 2;
    return longHint.substr(std::min(at, longHint.size()));
}

TControlMenuTargets ControlMenuTargets(const TSong& song, TControlPlace place, int32_t tag, const std::string& longHint,
                                       TParamId pluginBase, const std::string& pluginName, int shownChannel) {
    const std::string name = ControlName(longHint);
    auto channelName = [&](int index) {
        // A channel index out of range falls back to the bare control name.
        const TChannel* c = index >= 0 && index < song.ChannelCount() ? &song.Channel(index) : nullptr;
        return c ? c->Name + " - " + name : name;
    };
    switch (place) {
    case TControlPlace::PluginWindow:
        return {pluginBase + tag, pluginBase + tag, pluginName + " - " + name};
    case TControlPlace::MainChannelWheel:
        // The event target is the wheel's whole tag; the link target is only its lowest bit.
        return {tag, tag & 1, channelName(ParamChannel(tag))};
    case TControlPlace::Other:
        // Channel settings controls carry only the sub-identifier in their tag.
        if (tag >= 0 && tag < 268435456) return {tag + shownChannel * 65536, tag, channelName(shownChannel)};
        return {tag, tag, name};
    }
    return {tag, tag, name};
}

} // namespace pulsaro
