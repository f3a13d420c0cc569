// Effect slots in the undo history: choosing a plug-in, moving a parameter and switching a slot
// off are undone and redone with the plug-in's identity, parameter values and enabled flag.
#include <gtest/gtest.h>

#include <string>

#include "../support/RecordingUI.h"
#include "PluginTestSupport.h"

using namespace pulsaro;
using namespace pulsaro::test;

namespace {

struct SlotUndoTest : THostFixture {
    TRecordingUI UI;
    SlotUndoTest() { Song.UI = &UI; }
    ~SlotUndoTest() override { Song.UI = &NullUserInterface(); }

    bool Choose(const std::string& name) {
        return name.find(':') != std::string::npos ? Host.ChooseLv2(kTrack, kSlot, name) : Host.ChooseVst(kTrack, kSlot, name);
    }
    // One undo step around `change`, as the rack records it.
    template <class F> void Step(F change) {
        Song.History.Begin("plugin");
        Song.History.SavePluginSlot(Song, kTrack, kSlot);
        change();
        Song.History.Close();
    }
    static constexpr int kTrack = 3, kSlot = 1;
};

TEST_F(SlotUndoTest, ChoosingMovingAndSwitchingOffAreUndoneAndRedone) {
    struct TCase {
        const char* First;
        const char* Second;
    } cases[] = {
        {"TestGainVst", "TestMonoVst"},
        {kSwhAmp, kStereoLv2},
        {"TestGainVst", kStereoLv2},  // the identity changes kind
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.First) + " then " + c.Second);
        Host.EmptySlot(kTrack, kSlot);
        Song.History.Clear();
        TDSPPlugin& p = Slot(kTrack, kSlot);
        Step([&] { ASSERT_TRUE(Choose(c.First)); });
        Step([&] { Host.SetParam(kTrack, kSlot, 0, 0.75f); });
        const float first = Host.GetParam(kTrack, kSlot, 0);
        const std::string firstName = p.Name;
        Step([&] { ASSERT_TRUE(Choose(c.Second)); });
        const float second = Host.GetParam(kTrack, kSlot, 0);
        Step([&] { Host.SetEnabled(kTrack, kSlot, false); });
        ASSERT_FALSE(p.Enabled);

        UI.PluginSlotRefreshes = 0;
        ASSERT_TRUE(Song.History.Undo(Song));  // switched on again, the same instance
        EXPECT_TRUE(p.Enabled);
        EXPECT_TRUE(Song.EffectSlots[kTrack][kSlot].Enabled);
        EXPECT_EQ(UI.PluginSlotRefreshes, 1);
        ASSERT_TRUE(Song.History.Undo(Song));  // the first plug-in with its moved value
        EXPECT_EQ(p.Name, firstName);
        EXPECT_EQ(Song.EffectSlots[kTrack][kSlot].Name, firstName);
        EXPECT_TRUE(p.Enabled);
        EXPECT_FLOAT_EQ(Host.GetParam(kTrack, kSlot, 0), first);
        const void* instance = p.IsVst() ? static_cast<const void*>(p.VstEffect()) : p.Lv2Plugin();
        ASSERT_TRUE(Song.History.Undo(Song));  // the value before the move: no reload
        EXPECT_NE(Host.GetParam(kTrack, kSlot, 0), first);
        EXPECT_EQ(p.IsVst() ? static_cast<const void*>(p.VstEffect()) : p.Lv2Plugin(), instance);
        ASSERT_TRUE(Song.History.Undo(Song));  // the empty slot
        EXPECT_TRUE(p.Empty());
        EXPECT_TRUE(Song.EffectSlots[kTrack][kSlot].Empty());
        EXPECT_EQ(UI.PluginSlotRefreshes, 4);

        for (int i = 0; i < 3; ++i) ASSERT_TRUE(Song.History.Redo(Song));
        EXPECT_NE(p.Name, firstName);
        EXPECT_EQ(Song.EffectSlots[kTrack][kSlot].Name, p.Name);
        EXPECT_FLOAT_EQ(Host.GetParam(kTrack, kSlot, 0), second);
        EXPECT_TRUE(p.Enabled);
        ASSERT_TRUE(Song.History.Redo(Song));
        EXPECT_FALSE(p.Enabled);
        EXPECT_FALSE(Song.EffectSlots[kTrack][kSlot].Enabled);
        // The restored chain processes: switched off, the track passes its input unchanged.
        EXPECT_EQ(Process(kTrack, {0.5f, -0.5f}), (std::vector<float>{0.5f, -0.5f}));
    }
}

// A slot whose plug-in is missing on this machine keeps its saved data through undo and redo.
TEST_F(SlotUndoTest, AMissingPluginKeepsItsDataThroughUndo) {
    TPluginSlotData& data = Song.EffectSlots[kTrack][kSlot];
    data.Name = "NotInstalledVst";
    data.State = {1, 2, 3, 4};
    data.EditorOpen = true;
    Step([&] { ASSERT_TRUE(Choose("TestGainVst")); });
    ASSERT_TRUE(Song.History.Undo(Song));
    EXPECT_TRUE(Slot(kTrack, kSlot).Empty());
    EXPECT_EQ(data.Name, "NotInstalledVst");
    EXPECT_EQ(data.State, (std::vector<uint8_t>{1, 2, 3, 4}));
    EXPECT_TRUE(data.EditorOpen);
    ASSERT_TRUE(Song.History.Redo(Song));
    EXPECT_EQ(Slot(kTrack, kSlot).Name, "TestGainVst");
    EXPECT_EQ(data.Name, "TestGainVst");
}

} // namespace
