#pragma once
#include "song/Song.h"

namespace pulsaro {

// Channel commands of the menus, the channel row buttons and the keyboard. GUI thread; each takes
// MixerLock once and is one undo step.

// Appends a channel (a Kestrel channel with the automatic name when `kestrel`); returns it.
TChannel& AddChannelCommand(TSong& song, bool kestrel);
// Inserts a channel at the first target channel's position.
TChannel& InsertChannelCommand(TSong& song, bool kestrel);
void CloneSelectedCommand(TSong& song, const TChannelFileLoader& load);
// Asks for confirmation; false when the user cancelled.
bool DeleteSelectedCommand(TSong& song);
// Moves the selected channels one place up (direction -1) or down (+1); a selected run at that
// end of the list stays.
void MoveSelected(TSong& song, int direction);
void ZipSelected(TSong& song);
void UnzipAll(TSong& song);
// First target sample channel: toggles "cut itself" (a cut group of its own).
void CutItself(TSong& song);
bool IsCutItself(const TChannel& channel);
// First target channel: Stretch becomes the pattern length, or 0 when it already is.
void StretchToOneBar(TSong& song);
void ToggleTwiceSlower(TSong& song);
void SetTempoCommand(TSong& song, int bpm);

// Channel row buttons and keys.
void MuteClick(TSong& song, int channel, bool buttonDown);  // On = not the button's state
void ToggleMute(TSong& song, int channel);
void SoloClick(TSong& song, int channel);
void SelectClick(TSong& song, int channel);   // left click on the select button
void SelectToggle(TSong& song, int channel);  // right click on the select button
void SelectNeighbour(TSong& song, int direction);  // Up / Down keys, wrapping over zipped channels
// Chooses the current pattern; with auto zip, zips exactly the channels empty in it (unless
// that would zip all of them). Navigation: not an undo step and not a change of the song.
void SelectPattern(TSong& song, int pattern, bool autoZip);

} // namespace pulsaro
