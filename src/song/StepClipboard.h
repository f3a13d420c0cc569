#pragma once
#include "song/EditClipboard.h"

namespace pulsaro {

class TSong;

// Step clipboard commands on the current pattern. GUI thread; each takes MixerLock.
void CopySteps(TSong& song, TEditClipboard& clipboard);
void CutSteps(TSong& song, TEditClipboard& clipboard);
// Entry i goes to channel (first target + i) while channels exist. Does nothing when empty.
void PasteSteps(TSong& song, const TEditClipboard& clipboard);
// Selects every channel that is not zipped.
void SelectAllChannels(TSong& song);
void CopyWholePattern(TSong& song, TEditClipboard& clipboard);

} // namespace pulsaro
