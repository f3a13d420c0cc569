/*
 * Starts an undo step and saves the event lists with AutomationLock already held; the destructor
 * releases the lock and marks the song modified.
 */
#include "automation/EventEditScope.h"

#include "automation/Automation.h"
#include "song/Song.h"

namespace pulsaro {

TEventEditScope::TEventEditScope(TSong& song, TAutomation& automation, const char* what, long mergeKey)
    : Song(song), Lock(automation.AutomationLock) {
    Song.History.Begin(what, mergeKey);
    Song.History.SaveEvents(Song);
}

TEventEditScope::~TEventEditScope() {
    Lock.unlock();
    Song.Modified = true;
}

} // namespace pulsaro
