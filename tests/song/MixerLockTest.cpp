// MixerLock knows its holder: the thread that holds it (at any depth) and nobody else.
#include <gtest/gtest.h>

#include <pthread.h>
#include <sched.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <thread>

#include "song/MixerLock.h"

using namespace pulsaro;

namespace {

bool HeldElsewhere() {
    return std::async(std::launch::async, [] { return MixerLock().HeldByThisThread(); }).get();
}

// Runs `body` on a new thread pinned to CPU 0 at real-time priority `priority`; false when the
// system refuses either.
bool StartPinned(std::thread& thread, int priority, std::function<void()> body) {
    std::promise<bool> ready;
    auto started = ready.get_future();
    thread = std::thread([&ready, priority, body = std::move(body)] {
        cpu_set_t cpus;
        CPU_ZERO(&cpus);
        CPU_SET(0, &cpus);
        sched_param param{};
        param.sched_priority = priority;
        const bool ok = sched_setaffinity(0, sizeof cpus, &cpus) == 0 &&
                        pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0;
        ready.set_value(ok);
        if (ok) body();
    });
    return started.get();
}

void Spin(std::chrono::milliseconds length) {
    const auto end = std::chrono::steady_clock::now() + length;
    while (std::chrono::steady_clock::now() < end) {
    }
}

void SleepUntil(const std::atomic<bool>& flag) {
    while (!flag.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

} // namespace

// The real-time mixer waiting for the lock lends its priority to the holder: a thread of middle
// priority that keeps the processor busy cannot hold the holder, and so the mixer, off it.
// (All three on one processor, as on a loaded machine.)
TEST(MixerLock, TheHolderInheritsTheWaitersPriority) {
    using namespace std::chrono_literals;
    std::atomic<bool> locked{false}, go{false};
    std::atomic<int64_t> waitedMs{-1};
    std::chrono::steady_clock::time_point goTime;
    std::thread low, high, middle;
    // The holder: low priority, 20 ms of work once everyone is in place.
    if (!StartPinned(low, 1, [&] {
            TMixerGuard lock(MixerLock());
            locked.store(true);
            SleepUntil(go);
            Spin(20ms);
        })) {
        if (low.joinable()) low.join();
        GTEST_SKIP() << "the system grants no real-time scheduling";
    }
    SleepUntil(locked);
    // The mixer: high priority, blocks on the lock.
    ASSERT_TRUE(StartPinned(high, 10, [&] {
        SleepUntil(go);
        TMixerGuard lock(MixerLock());
        waitedMs.store(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - goTime).count());
    }));
    // A busy middle: 300 ms of the processor.
    ASSERT_TRUE(StartPinned(middle, 5, [&] {
        SleepUntil(go);
        Spin(300ms);
    }));
    goTime = std::chrono::steady_clock::now();
    go.store(true);
    low.join();
    high.join();
    middle.join();
    EXPECT_GE(waitedMs.load(), 0);
    EXPECT_LT(waitedMs.load(), 150) << "the holder waited behind the busy thread";
}

TEST(MixerLock, KnowsItsHolderThroughNesting) {
    TMixerLock& lock = MixerLock();
    EXPECT_FALSE(lock.HeldByThisThread());
    {
        TMixerGuard outer(lock);
        EXPECT_TRUE(lock.HeldByThisThread());
        EXPECT_FALSE(HeldElsewhere());
        {
            TMixerGuard inner(lock);
            EXPECT_EQ(lock.Depth(), 2);
        }
        // Leaving the inner level keeps the lock.
        EXPECT_TRUE(lock.HeldByThisThread());
        EXPECT_EQ(lock.Depth(), 1);
    }
    EXPECT_FALSE(lock.HeldByThisThread());
    EXPECT_EQ(lock.Depth(), 0);
    ASSERT_TRUE(lock.try_lock());
    EXPECT_TRUE(lock.HeldByThisThread());
    // Another thread neither gets it nor counts as its holder.
    EXPECT_FALSE(std::async(std::launch::async, [&] { return lock.try_lock(); }).get());
    lock.unlock();
    EXPECT_FALSE(lock.HeldByThisThread());
}

TEST(MixerLockDeathTest, AssertHeldAbortsOnAThreadWithoutTheLock) {
    if (!kMixerLockChecks) GTEST_SKIP() << "lock checks are not built in";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(MixerLock().AssertHeld(), "MixerLockTest.cpp:[0-9]+: .*: MixerLock is not held by this thread");
    TMixerGuard guard(MixerLock());
    MixerLock().AssertHeld();
    // Held, but by another thread than the one that checks.
    EXPECT_DEATH(std::thread([] { MixerLock().AssertHeld(); }).join(), "MixerLock is not held by this thread");
}
