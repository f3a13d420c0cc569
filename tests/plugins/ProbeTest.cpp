// Plug-ins are tried in a child process of the real program before they are loaded: one that
// crashes or hangs there is refused with its reason, the song keeps its data and this process
// lives on.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "PluginTestSupport.h"

using namespace pulsaro;
using namespace pulsaro::test;

namespace {

struct ProbeTest : THostFixture {
    TPluginProbe Probe;
    ProbeTest() {
        Probe.Executable = PULSARO_EXECUTABLE;
        Probe.TimeoutMs = 3000;
        Host.Probe = &Probe;
    }
    static std::string Vst(const char* name) { return std::string(TEST_VST_DIR) + "/" + name + ".so"; }
};

TEST_F(ProbeTest, TheChildTellsSoundFromBrokenPlugins) {
    struct TCase {
        TPluginProbe::TKind Kind;
        std::string Target;
        TPluginProbe::TOutcome Outcome;
    } cases[] = {
        {TPluginProbe::Vst, Vst("TestGainVst"), TPluginProbe::Passed},
        {TPluginProbe::Vst, Vst("TestInterleavedVst"), TPluginProbe::Passed},
        {TPluginProbe::Vst, Vst("TestVersion2Vst"), TPluginProbe::Passed},  // refused cleanly: the load reports it
        {TPluginProbe::Vst, Vst("TestNoRecordVst"), TPluginProbe::Passed},
        {TPluginProbe::Vst, Vst("TestCrashEntryVst"), TPluginProbe::Crashed},
        {TPluginProbe::Vst, Vst("TestCrashVst"), TPluginProbe::Crashed},
        {TPluginProbe::Vst, Vst("TestHangVst"), TPluginProbe::TimedOut},
        {TPluginProbe::Lv2, kStereoLv2, TPluginProbe::Passed},
        {TPluginProbe::Lv2, kSwhAmp, TPluginProbe::Passed},
        {TPluginProbe::Lv2, "urn:pulsaro:test:not-installed", TPluginProbe::Passed},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Target);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(Probe.Check(c.Kind, c.Target), c.Outcome);
        // The hung child is killed at the timeout, not waited for.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(Probe.TimeoutMs + 2000));
    }
    // Each verdict is kept for the run.
    const int runs = Probe.Runs();
    EXPECT_EQ(runs, static_cast<int>(std::size(cases)));
    EXPECT_EQ(Probe.Check(TPluginProbe::Vst, Vst("TestCrashVst")), TPluginProbe::Crashed);
    EXPECT_EQ(Probe.Check(TPluginProbe::Lv2, kSwhAmp), TPluginProbe::Passed);
    EXPECT_EQ(Probe.Runs(), runs);
    // Without an executable nothing is started.
    Probe.Executable = "/nonexistent/pulsaro";
    Probe.ClearCache();
    EXPECT_EQ(Probe.Check(TPluginProbe::Vst, Vst("TestCrashVst")), TPluginProbe::NotStarted);
}

TEST_F(ProbeTest, ACrashingPluginIsRefusedWithItsReasonAndTheSlotKeepsItsData) {
    ASSERT_TRUE(Host.ChooseVst(0, 0, "TestGainVst"));
    struct TCase {
        const char* Name;
        int Error;
    } cases[] = {{"TestCrashVst", PluginCrashed}, {"TestCrashEntryVst", PluginCrashed}, {"TestHangVst", PluginHung}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Chosen from the menu: refused, the slot empty.
        EXPECT_FALSE(Host.ChooseVst(0, 0, c.Name));
        EXPECT_EQ(PluginErrorCode(), c.Error);
        EXPECT_TRUE(Slot(0, 0).Empty());
        // Read from a project: refused, the project's data kept for saving.
        TPluginSlotData data;
        data.Name = c.Name;
        data.State = {0, 0, 0x80, 0x3e};
        Song.EffectSlots[1][2] = data;
        EXPECT_FALSE(Host.LoadSlot(1, 2, Song.EffectSlots[1][2]));
        EXPECT_EQ(PluginErrorCode(), c.Error);
        EXPECT_TRUE(Slot(1, 2).Empty());
        EXPECT_EQ(Song.EffectSlots[1][2].Name, c.Name);
        EXPECT_EQ(Song.EffectSlots[1][2].State, data.State);
    }
    EXPECT_STREQ(PluginErrorMessage(PluginCrashed),
                 "Error|Sorry but this plugin couldn't be loaded:\rit crashed while it was being tried out.");
    EXPECT_STREQ(PluginErrorMessage(PluginHung),
                 "Error|Sorry but this plugin couldn't be loaded:\rit did not finish loading in time.");
    // A sound plug-in still loads after them.
    EXPECT_TRUE(Host.ChooseVst(0, 0, "TestGainVst"));
    EXPECT_EQ(PluginErrorCode(), PluginNoError);
    EXPECT_TRUE(Host.ChooseLv2(0, 1, kStereoLv2));
}

} // namespace
