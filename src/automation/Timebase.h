#pragma once

namespace pulsaro {

class TSong;
class TAutomation;

// Sets the song's timebase (pulses per quarter note). When `ppq` differs from PPQ: PPQ = ppq
// (TicksPerStep and TicksPerPattern follow from it) and every recorded automation and note event
// time is rescaled from the old to the new timebase, as one undo step under MixerLock. The
// caller stops playback first. Returns false when nothing changed. GUI thread.
bool ChangeTimebase(TSong& song, TAutomation& automation, int ppq);

} // namespace pulsaro
