/*
 * Turns a control's tooltip hint into the name shown for it, and works out which parameter ids a
 * control's menu records events for and links to a MIDI controller. ControlName drops any
 * "caption|" prefix and leading two-character "^x" codes. ControlTargets combines that name with
 * the channel name for the channel kinds.
 */
#include "app/ControlMenu.h"

#include "song/Song.h"

namespace pulsaro {

std::string ControlName(const std::string& hint) {
    const size_t bar = hint.find('|');
    std::string name = bar == std::string::npos ? hint : hint.substr(bar + 1);
    // Each leading '^' takes the character after it as well, so "^b^aVolume" loses four characters
    // and gives "Volume". A lone '^' at the very end is kept.
    size_t codes = 0;
    while (codes + 1 < name.size() && name[codes] == '^') codes += 2;
    return name.substr(codes);
}

TControlTargets ControlTargets(const TSong& song, TControlKind kind, TParamId tag, const std::string& hint,
                               int shownChannel) {
    TControlTargets t;
    const std::string name = ControlName(hint);
    auto channelName = [&](int index) {
        const TChannel* channel = song.FindChannel(index);
        return (channel ? channel->Name : std::string()) + " - " + name;
    };
    // Both ids equal the tag for wheels and master controls. For ChannelSettings, Events adds the
    // shown channel times 65536, so channel 2 with tag 5 records events on 131077, while Link
    // stays 5.
    switch (kind) {
    case TControlKind::ChannelWheel:
        // Linked to volume or pan of whichever channel is selected when the controller moves.
        t.Events = tag;
        t.Link = tag & 1;
        t.Name = channelName(int(tag >> 16));
        break;
    case TControlKind::ChannelSettings:
        t.Events = tag + TParamId(shownChannel) * 65536;
        t.Link = tag;
        t.Name = channelName(shownChannel);
        break;
    case TControlKind::Master:
        t.Events = tag;
        t.Link = tag;
        t.Name = name;
        break;
    }
    return t;
}

} // namespace pulsaro
