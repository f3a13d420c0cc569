/*
 * Fills the gaps between recorded Kestrel parameter events with straight lines, as one undo step.
 * The undo record is taken first, under both MixerLock and AutomationLock. The interpolation then
 * runs under AutomationLock alone, and the step is closed and the main window refreshed once both
 * locks are released.
 */
#include "automation/KestrelEvents.h"

#include <mutex>

#include "automation/Automation.h"
#include "song/MixerLock.h"
#include "song/ParamId.h"
#include "song/Song.h"

namespace pulsaro {

namespace {
// Values that choose between modes: a line between two of them means nothing.
bool IsSelector(int sub) {
    switch (sub) {
    case 267: case 268: case 269: case 271: case 279: case 280: return true;
    default: return false;
    }
}
} // namespace

bool InterpolateKestrelEvents(TSong& song, TAutomation& automation, int index) {
    const TChannel* channel = song.FindChannel(index);
    if (!channel || !channel->IsKestrel()) return false;
    {
        // The channel-list record holds the recorded events.
        TMixerGuard mixer(MixerLock());
        std::lock_guard lock(automation.AutomationLock);
        song.History.Begin("Interpolate Kestrel events");
        song.History.SaveChannelList(song);
    }
    {
        std::lock_guard lock(automation.AutomationLock);
        // Every sub from SubKestrelFirst to SubKestrelLast inclusive is filled, except the six
        // values IsSelector lists; each line runs from tick 0 to kInterpolateKestrelLastTick.
        for (int sub = SubKestrelFirst; sub <= SubKestrelLast; ++sub)
            if (!IsSelector(sub))
                song.Automation.Interpolate(0, kInterpolateKestrelLastTick, false, ChannelParam(index, sub));
    }
    song.History.Close();
    song.Modified = true;
    song.UI->RefreshMainWindow();
    return true;
}

} // namespace pulsaro
