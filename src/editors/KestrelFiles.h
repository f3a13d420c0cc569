#pragma once
#include <string>

namespace pulsaro {

class TSong;

// The Kestrel state file commands of the channel settings window's menu and of its loads
// (sample dialog, browser, drop). GUI thread.

// Writes the 140-byte parameter block of Kestrel channel `channel` to `fileName` (created or
// replaced). False when the channel is not a Kestrel channel or the file cannot be written.
bool SaveKestrelStateCommand(const TSong& song, int channel, const std::string& fileName);

// Loads `fileName` into Kestrel channel `channel` as one undo step: resets the voice and reads
// the file's first 140 bytes into the parameters (clamped). Marks the song modified. False, and
// nothing changed, when the channel is not a Kestrel channel or the file cannot be read.
bool LoadKestrelStateCommand(TSong& song, int channel, const std::string& fileName);

} // namespace pulsaro
