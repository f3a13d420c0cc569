#pragma once

namespace pulsaro {

class TChannel;
class TEngine;

// Plays a channel's sample once from its start, as the editors' previews do (centred, cutting
// the previous preview), but never looped. Returns false and plays nothing for a Kestrel channel,
// a channel without a playable sample, or while no audio output is open. GUI thread; takes
// MixerLock.
bool PlaySampleOnce(TEngine& engine, TChannel& channel);

// Plays a channel's sample as one of its steps would sound at `note` (60 = the sample's root
// note) and step velocity `velocity` (0..128): the channel's pan, volume and fade-out, no step
// pitch or filter. Each such preview cuts the previous one; a looping sample holds until
// TVoices::ReleaseHeldPreviews. Returns false and plays nothing for a Kestrel channel, a channel
// without a playable sample, or while no audio output is open. GUI thread; takes MixerLock.
bool PreviewStepNote(TEngine& engine, const TChannel& channel, int note, int velocity);

} // namespace pulsaro
