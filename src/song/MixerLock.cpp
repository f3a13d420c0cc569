#include "song/MixerLock.h"

#include <cstdio>
#include <cstdlib>

namespace pulsaro {

TMixerLock& MixerLock() {
    static TMixerLock lock;
    return lock;
}

void TMixerLock::NotHeld(const std::source_location& where) noexcept {
    std::fprintf(stderr, "%s:%u: %s: MixerLock is not held by this thread\n", where.file_name(),
                 static_cast<unsigned>(where.line()), where.function_name());
    std::fflush(stderr);
    std::abort();
}

} // namespace pulsaro
