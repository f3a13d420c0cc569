#pragma once
#include "song/MixerLock.h"
#include "song/Song.h"

namespace pulsaro {

// The frame of one editing command: holds MixerLock for the whole command, makes it one undo
// step, and afterwards marks the song modified (when it changes the song) and refreshes the main
// window. GUI thread.
class TCommandScope {
public:
    TCommandScope(TSong& song, const char* what, bool modifies = true)
        : Song(song), Guard(MixerLock()), Modifies(modifies) {
        Song.History.Begin(what);
    }
    ~TCommandScope() {
        Song.History.Close();
        if (Modifies) Song.Modified = true;
        Song.UI->RefreshMainWindow();
    }
    TCommandScope(const TCommandScope&) = delete;
    TCommandScope& operator=(const TCommandScope&) = delete;

    TUndoHistory& Undo() { return Song.History; }

private:
    TSong& Song;
    TMixerGuard Guard;
    bool Modifies;
};

// The channel a one-channel command acts on: the first selected channel, else the first channel
// that is not zipped, else channel 0.
int FirstTargetChannel(const TSong& song);

} // namespace pulsaro
