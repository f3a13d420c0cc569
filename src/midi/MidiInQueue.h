#pragma once
#include <cstdint>

#include "platform/SpscRing.h"

namespace pulsaro {

// One received short message.
struct TMidiMessage {
    uint8_t Status = 0, Data1 = 0, Data2 = 0;
};

// Messages from the remote input's driver thread (the producer) to the GUI thread (the
// consumer), in order.
using TMidiInQueue = TSpscRing<TMidiMessage, 1024>;

} // namespace pulsaro
