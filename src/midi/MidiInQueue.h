#pragma once
#include <cstdint>

#include "platform/SpscRing.h"

namespace pulsaro {

// One received short message.
struct TMidiMessage {
    uint8_t Status = 0, Data1 = 0, Data2 = 0;
    bool Played = false; // a note already handed to the engine: it only lights the input lamp
};

// Messages from the remote input's driver thread (the producer) to the GUI thread (the
// consumer), in order.
using TMidiInQueue = TSpscRing<TMidiMessage, 1024>;

// A note of the remote input for the engine to play on its own frame.
struct TLiveNote {
    uint32_t Frame = 0;   // server frame it arrived at, when Timed
    uint8_t Note = 0;
    uint8_t Velocity = 0; // 0: note off
    bool Timed = false;   // false: as soon as possible (a port without frames)
};

// Notes from the remote input's driver thread (the producer) to the render path (the consumer,
// under MixerLock), in order.
using TLiveNoteQueue = TSpscRing<TLiveNote, 256>;

} // namespace pulsaro
