/*
 * Changes the timebase inside one TCommandScope undo step. Song values and the channel list are
 * saved before PPQ and the event times change, so undo restores both.
 */
#include "automation/Timebase.h"

#include "automation/Automation.h"
#include "song/EditCommand.h"
#include "song/Song.h"

namespace pulsaro {

bool ChangeTimebase(TSong& song, TAutomation& automation, int ppq) {
    if (ppq <= 0 || ppq == song.PPQ) return false;
    TCommandScope scope(song, "Timebase");
    scope.Undo().SaveSongValues(song);
    scope.Undo().SaveChannelList(song);  // holds the recorded events
    const int old = song.PPQ;
    song.PPQ = ppq;
    automation.RescaleEventTimes(old, ppq);
    return true;
}

} // namespace pulsaro
