#pragma once
#include <pthread.h>

#include <atomic>
#include <mutex>
#include <thread>

// Checked builds (no NDEBUG, or the build defines PULSARO_LOCK_CHECKS: the sanitizer builds)
// verify the lock rules of the render path at run time.
#if !defined(PULSARO_LOCK_CHECKS) && !defined(NDEBUG)
#define PULSARO_LOCK_CHECKS 1
#endif

namespace pulsaro {

#if PULSARO_LOCK_CHECKS
inline constexpr bool kMixerLockChecks = true;
#else
inline constexpr bool kMixerLockChecks = false;
#endif

// The mixer's critical section. The mixer thread holds it while it renders one block; every write
// to song data that the engine reads is made while holding it. Re-entrant, so that a command that
// already holds it (PauseOutput, a load) can call operations that take it again.
//
// The mutex inherits priority: while the real-time mixer thread waits for it, the thread holding
// it (the GUI in the middle of an edit) runs at the mixer's priority, so that a busy machine
// cannot keep the holder, and with it the next block, off the processor.
//
// It knows its holder: the owning thread's id and the nesting depth, written only by the holder
// while it holds the mutex. A thread reading Owner sees its own id exactly when it holds the lock
// (nobody else ever stores that id, and the holder clears it before letting go), so relaxed
// atomics suffice.
class TMixerLock {
public:
    TMixerLock();
    ~TMixerLock();
    TMixerLock(const TMixerLock&) = delete;
    TMixerLock& operator=(const TMixerLock&) = delete;

    void lock() {
        pthread_mutex_lock(&Mutex);
        Enter();
    }
    void unlock() {
        Leave();
        pthread_mutex_unlock(&Mutex);
    }
    bool try_lock() {
        if (pthread_mutex_trylock(&Mutex) != 0) return false;
        Enter();
        return true;
    }

    // True when the calling thread holds the lock. Any thread, lock-free.
    bool HeldByThisThread() const noexcept {
        return Owner.load(std::memory_order_relaxed) == std::this_thread::get_id();
    }
    // Nesting depth of the holder; 0 when free. Meaningful to the holder only.
    int Depth() const noexcept { return Nesting.load(std::memory_order_relaxed); }

    // Aborts with a message naming the caller when the calling thread does not hold the lock.
    // A no-op unless lock checks are built in. Any thread, no allocation.
    // (The caller comes from the compiler's builtins, which every compiler in use has; the
    // standard source_location is missing from clang 14 with this standard library.)
    void AssertHeld(const char* file = __builtin_FILE(), int line = __builtin_LINE(),
                    const char* function = __builtin_FUNCTION()) const noexcept {
#if PULSARO_LOCK_CHECKS
        if (!HeldByThisThread()) NotHeld(file, line, function);
#else
        (void)file;
        (void)line;
        (void)function;
#endif
    }

private:
    void Enter() noexcept {
        if (Nesting.load(std::memory_order_relaxed) == 0)
            Owner.store(std::this_thread::get_id(), std::memory_order_relaxed);
        Nesting.fetch_add(1, std::memory_order_relaxed);
    }
    void Leave() noexcept {
        if (Nesting.fetch_sub(1, std::memory_order_relaxed) == 1)
            Owner.store(std::thread::id(), std::memory_order_relaxed);
    }
    [[noreturn]] static void NotHeld(const char* file, int line, const char* function) noexcept;

    pthread_mutex_t Mutex; // recursive, priority inheritance
    std::atomic<std::thread::id> Owner{};
    std::atomic<int> Nesting{0};
};

// The one process-wide instance. Any thread.
TMixerLock& MixerLock();

using TMixerGuard = std::lock_guard<TMixerLock>;

} // namespace pulsaro
