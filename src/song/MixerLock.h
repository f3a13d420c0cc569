#pragma once
#include <mutex>

namespace pulsaro {

// The mixer's critical section. The mixer thread holds it while it renders one block; every write
// to song data that the engine reads is made while holding it. Re-entrant, so that a command that
// already holds it (PauseOutput, a load) can call operations that take it again.
class TMixerLock {
public:
    void lock() { Mutex.lock(); }
    void unlock() { Mutex.unlock(); }
    bool try_lock() { return Mutex.try_lock(); }

private:
    std::recursive_mutex Mutex;
};

// The one process-wide instance. Any thread.
TMixerLock& MixerLock();

using TMixerGuard = std::lock_guard<TMixerLock>;

} // namespace pulsaro
