#pragma once
#include "engine/Engine.h"
#include "song/MixerLock.h"

namespace pulsaro::test {

// A copy of the engine's sequencer state, read with MixerLock held as the engine requires.
inline TSequencerState Seq(const TEngine& engine) {
    TMixerGuard lock(MixerLock());
    return engine.Sequencer();
}

} // namespace pulsaro::test
