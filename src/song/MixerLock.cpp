#include "song/MixerLock.h"

namespace pulsaro {

TMixerLock& MixerLock() {
    static TMixerLock lock;
    return lock;
}

} // namespace pulsaro
