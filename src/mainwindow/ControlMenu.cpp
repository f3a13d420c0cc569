/*
 * Finds what a control's context menu acts on. It maps the control's kind to a place, asks the
 * shared automation menu for the targets there, and keeps the events target, the link target and
 * the name.
 */
#include "mainwindow/ControlMenu.h"

#include "song/Song.h"

namespace pulsaro {

TControlTargets ControlTargets(const TSong& song, TControlKind kind, TParamId tag, const std::string& hint,
                               int shownChannel, const std::string& pluginName) {
    // The plug-in window place gets the plug-in index n and the tag minus n.
    if (kind == TControlKind::PluginParam && IsPluginParam(tag)) {
        const int n = PluginIndex(tag);
        const TControlMenuTargets t =
            ControlMenuTargets(song, TControlPlace::PluginWindow, n, hint, tag - n, pluginName, shownChannel);
        return {t.EventsTarget, t.LinkTarget, t.Name};
    }
    // The main window's kinds of control are places of the shared menu's targets.
    const TControlPlace place = kind == TControlKind::ChannelWheel ? TControlPlace::MainChannelWheel : TControlPlace::Other;
    const TControlMenuTargets t = ControlMenuTargets(song, place, static_cast<int32_t>(tag), hint, 0, {}, shownChannel);
    return {t.EventsTarget, t.LinkTarget, t.Name};
}

} // namespace pulsaro
