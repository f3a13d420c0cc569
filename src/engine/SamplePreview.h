#pragma once

namespace pulsaro {

class TChannel;
class TEngine;

// Plays a channel's sample once from its start, as the editors' previews do (centred, cutting
// the previous preview), but never looped. Returns false and plays nothing for a Kestrel channel,
// a channel without a playable sample, or while no audio output is open. GUI thread; takes
// MixerLock.
bool PlaySampleOnce(TEngine& engine, TChannel& channel);

} // namespace pulsaro
