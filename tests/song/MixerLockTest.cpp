// MixerLock knows its holder: the thread that holds it (at any depth) and nobody else.
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "song/MixerLock.h"

using namespace pulsaro;

namespace {

bool HeldElsewhere() {
    return std::async(std::launch::async, [] { return MixerLock().HeldByThisThread(); }).get();
}

} // namespace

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
