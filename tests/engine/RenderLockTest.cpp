// The render path's entry points refuse to run on a thread that does not hold MixerLock.
#include <gtest/gtest.h>

#include <functional>

#include "EngineFixture.h"

using namespace pulsaro;
using namespace pulsaro::test;

TEST(RenderLockDeathTest, EntryPointsNeedMixerLock) {
    // The death checks exist only when lock checks are compiled in, so otherwise the test is
    // skipped.
    if (!kMixerLockChecks) GTEST_SKIP() << "lock checks are not built in";
    // The threadsafe style re-runs the test binary in the child process before the death statement
    // runs.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TSong song;
    TEngine e(song);
    e.SetBlockSize(64);
    TWAVSample s;
    ConstantSample(s, 100, 1000, 1000);
    const std::pair<std::string, std::function<void()>> calls[] = {
        {"RenderBlock", [&] { e.RenderBlock(e.Clock.BlockStart + 64); }},
        {"TriggerStep", [&] { e.TriggerStep(); }},
        {"StartVoice", [&] { e.Voices.StartVoice(&s, 0, 64, nullptr, 0, 0, 1.0f, 0.0f, 100, 0, 0, 1.0f); }},
        {"RenderVoices", [&] { e.Voices.RenderVoices(); }},
    };
    // Each entry point, called without the lock, must abort with a message that begins with its
    // name.
    for (const auto& [name, call] : calls)
        EXPECT_DEATH(call(), name + ".*: MixerLock is not held by this thread") << name;
    // With the lock held, all four calls run. The voice from StartVoice is still there after
    // RenderVoices, so exactly one voice remains.
    TMixerGuard lock(MixerLock());
    for (const auto& [name, call] : calls) call();
    EXPECT_EQ(e.Voices.VoiceCount(), 1);
}
