/*
 * Builds a channel whose mix and random links point to itself.
 */
#include "song/Channel.h"

namespace pulsaro {

TChannel::TChannel(int index) : Index(index), MixWith(index), RandomWith{index} {}

} // namespace pulsaro
