// Moving an effect slot up or down and emptying one: plug-ins, saved data and recorded automation
// follow the slot they belong to, and nothing else changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <vector>

#include "../support/RecordingUI.h"
#include "PluginTestSupport.h"
#include "automation/Automation.h"
#include "song/ParamAccess.h"

using namespace pulsaro;
using namespace pulsaro::test;

namespace {

struct SlotMoveTest : THostFixture {
    TRecordingUI UI;
    TAutomation Automation{Song};
    SlotMoveTest() {
        Song.UI = &UI;
        Host.Automation = &Automation;
    }
    ~SlotMoveTest() override {
        Host.Automation = nullptr;
        Song.UI = &NullUserInterface();
    }
    // The recorded targets in list order (deleted events left out).
    std::vector<TParamId> Targets() {
        std::vector<TParamId> targets;
        for (const TRecEvent& e : Song.Automation)
            if (e.Target != kDeletedTarget) targets.push_back(e.Target);
        return targets;
    }
};

// Events of slots 1, 2 and 3 of track 4, of slot 2 of track 3 and of a channel, one tick apart.
const std::vector<TParamId> kRecorded = {PluginParam(4, 1, 0), PluginParam(4, 2, 1), PluginParam(4, 3, 0),
                                         PluginParam(3, 2, 0), 0x00010002, PluginParam(4, 2, 65535)};

TEST_F(SlotMoveTest, MovingUpSwapsPluginsDataAndAutomation) {
    ASSERT_TRUE(Host.ChooseVst(4, 1, "TestMonoVst"));
    ASSERT_TRUE(Host.ChooseVst(4, 2, "TestGainVst"));
    Host.SetEnabled(4, 1, false);
    Host.SetParam(4, 2, 0, 1.0f);
    Song.EffectSlots[4][2].EditorOpen = true;
    for (size_t i = 0; i < kRecorded.size(); ++i)
        Song.Automation.Append(static_cast<int32_t>(i), kRecorded[i], 1);
    UI.EditorTargets = {PluginParam(4, 2, 1), PluginParam(3, 2, 0)};

    Host.MoveSlot(4, 2, 1);

    EXPECT_EQ(Slot(4, 1).Name, "TestGainVst");
    EXPECT_TRUE(Slot(4, 1).Enabled);
    EXPECT_EQ(Slot(4, 2).Name, "TestMonoVst");
    EXPECT_FALSE(Slot(4, 2).Enabled);
    // Each slot keeps its own parameter numbers.
    EXPECT_EQ(Slot(4, 1).ParamBase, PluginParam(4, 1, 0));
    EXPECT_EQ(Slot(4, 2).ParamBase, PluginParam(4, 2, 0));
    EXPECT_EQ(Song.EffectSlots[4][1].Name, "TestGainVst");
    EXPECT_TRUE(Song.EffectSlots[4][1].EditorOpen);
    EXPECT_EQ(Song.EffectSlots[4][2].Name, "TestMonoVst");
    EXPECT_FALSE(Song.EffectSlots[4][2].EditorOpen);
    EXPECT_EQ(Targets(), (std::vector<TParamId>{PluginParam(4, 2, 0), PluginParam(4, 1, 1), PluginParam(4, 3, 0),
                                                PluginParam(3, 2, 0), 0x00010002, PluginParam(4, 1, 65535)}));
    EXPECT_EQ(UI.EditorTargets, (std::vector<TParamId>{PluginParam(4, 1, 1), PluginParam(3, 2, 0)}));
    // The moved effect still processes with its own gain (2 x 1.0) ...
    EXPECT_EQ(Process(4, {0.25f, 0.5f}), (std::vector<float>{0.5f, 1.0f}));
    // ... and a parameter it moves itself is reported at its new place.
    UI.PanelRefreshes.clear();
    ParamAccess(Song, PluginParam(4, 1, 1), std::bit_cast<int32_t>(0.25f), PaSet);
    EXPECT_EQ(std::count(UI.PanelRefreshes.begin(), UI.PanelRefreshes.end(), PluginParam(4, 1, 0)), 1);
    EXPECT_EQ(std::count(UI.PanelRefreshes.begin(), UI.PanelRefreshes.end(), PluginParam(4, 2, 0)), 0);

    // Moving back restores everything.
    Host.MoveSlot(4, 1, 2);
    EXPECT_EQ(Slot(4, 2).Name, "TestGainVst");
    EXPECT_EQ(Song.EffectSlots[4][2].Name, "TestGainVst");
    EXPECT_EQ(Targets(), kRecorded);
}

TEST_F(SlotMoveTest, MovesOutOfRangeDoNothing) {
    ASSERT_TRUE(Host.ChooseVst(0, 0, "TestGainVst"));
    Song.Automation.Append(0, PluginParam(0, 0, 0), 1);
    for (int to : {-1, 0, 4}) Host.MoveSlot(0, 0, to);
    Host.MoveSlot(9, 0, 1);
    EXPECT_EQ(Slot(0, 0).Name, "TestGainVst");
    EXPECT_EQ(Targets(), (std::vector<TParamId>{PluginParam(0, 0, 0)}));
}

TEST_F(SlotMoveTest, EmptyingASlotDeletesOnlyItsAutomation) {
    ASSERT_TRUE(Host.ChooseVst(4, 2, "TestGainVst"));
    for (size_t i = 0; i < kRecorded.size(); ++i)
        Song.Automation.Append(static_cast<int32_t>(i), kRecorded[i], 1);
    Host.EmptySlot(4, 2);
    EXPECT_TRUE(Slot(4, 2).Empty());
    EXPECT_TRUE(Song.EffectSlots[4][2].Empty());
    EXPECT_EQ(Targets(), (std::vector<TParamId>{PluginParam(4, 1, 0), PluginParam(4, 3, 0), PluginParam(3, 2, 0),
                                                0x00010002}));
}

} // namespace
