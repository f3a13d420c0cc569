/*
 * Builds the recursive mixer mutex, preferring priority inheritance. Also provides the
 * process-wide instance and the abort that the lock checks call.
 */
#include "song/MixerLock.h"

#include <cstdio>
#include <cstdlib>

namespace pulsaro {

TMixerLock::TMixerLock() {
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
    // Where the system lacks it the lock still works, without the inheritance.
    pthread_mutexattr_setprotocol(&attributes, PTHREAD_PRIO_INHERIT);
    // When the system refuses inheritance, the mutex is initialised again with no priority
    // protocol and stays recursive.
    if (pthread_mutex_init(&Mutex, &attributes) != 0) {
        pthread_mutexattr_setprotocol(&attributes, PTHREAD_PRIO_NONE);
        pthread_mutex_init(&Mutex, &attributes);
    }
    pthread_mutexattr_destroy(&attributes);
}

TMixerLock::~TMixerLock() { pthread_mutex_destroy(&Mutex); }

TMixerLock& MixerLock() {
    // C++ initialises a function-local static once, even when several threads call at the same
    // time.
    static TMixerLock lock;
    return lock;
}

void TMixerLock::NotHeld(const char* file, int line, const char* function) noexcept {
    std::fprintf(stderr, "%s:%d: %s: MixerLock is not held by this thread\n", file, line, function);
    std::fflush(stderr);
    std::abort();
}

} // namespace pulsaro
