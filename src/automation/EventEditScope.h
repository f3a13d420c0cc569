#pragma once
#include <mutex>

namespace pulsaro {

class TSong;
class TAutomation;

// One change of the song's recorded events by an editor: saves the event lists for undo (a
// gesture repeating its merge key stays one undo step; the gesture's end calls
// song.History.Close()), holds AutomationLock while it lives and marks the song modified.
// GUI thread; never taken while MixerLock is held.
class TEventEditScope {
public:
    TEventEditScope(TSong& song, TAutomation& automation, const char* what, long mergeKey = 0);
    ~TEventEditScope();
    TEventEditScope(const TEventEditScope&) = delete;
    TEventEditScope& operator=(const TEventEditScope&) = delete;

private:
    TSong& Song;
    std::unique_lock<std::mutex> Lock;
};

} // namespace pulsaro
