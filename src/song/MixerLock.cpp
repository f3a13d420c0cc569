#include "song/MixerLock.h"

#include <cstdio>
#include <cstdlib>

namespace pulsaro {

TMixerLock& MixerLock() {
    static TMixerLock lock;
    return lock;
}

void TMixerLock::NotHeld(const char* file, int line, const char* function) noexcept {
    std::fprintf(stderr, "%s:%d: %s: MixerLock is not held by this thread\n", file, line, function);
    std::fflush(stderr);
    std::abort();
}

} // namespace pulsaro
