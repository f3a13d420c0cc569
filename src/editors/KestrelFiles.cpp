/*
 * Runs Kestrel state files as commands. Both check that the channel exists, is a Kestrel channel
 * and has state. Load records the channel in song.History before reading, so the load is one undo
 * step.
 */
#include "editors/KestrelFiles.h"

#include <fstream>

#include "engine/KestrelEngine.h"
#include "song/MixerLock.h"
#include "song/Song.h"

namespace pulsaro {

bool SaveKestrelStateCommand(const TSong& song, int channel, const std::string& fileName) {
    const TChannel* c = song.FindChannel(channel);
    if (!c || !c->IsKestrel() || !c->KestrelState) return false;
    return SaveKestrelState(*c, fileName) == 0;
}

bool LoadKestrelStateCommand(TSong& song, int channel, const std::string& fileName) {
    TChannel* c = song.FindChannel(channel);
    if (!c || !c->IsKestrel() || !c->KestrelState) return false;
    // Checked first so that an unreadable file leaves the voice and the history alone.
    if (!std::ifstream(fileName, std::ios::binary)) return false;
    {
        // The channel is saved under the mixer lock, before the load changes it.
        TMixerGuard lock(MixerLock());
        song.History.Begin("Load Kestrel state");
        song.History.SaveChannel(*c);
    }
    const bool loaded = LoadKestrelState(*c, fileName) == 0;
    // The step is closed whether or not the read succeeded.
    song.History.Close();
    if (loaded) song.Modified = true;
    return loaded;
}

} // namespace pulsaro
