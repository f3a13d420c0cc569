// "Interpolate all Kestrel events": the ramps it fills in, what it leaves alone, and its undo.
#include <gtest/gtest.h>

#include "automation/Automation.h"
#include "automation/KestrelEvents.h"
#include "song/ParamId.h"
#include "song/Song.h"
#include "support/RecordingUI.h"

using namespace pulsaro;

namespace {

// The fixture holds one plain channel and two Kestrel channels, so each test can check that only
// the named channel changes.
struct KestrelEvents : ::testing::Test {
    test::TRecordingUI ui;
    TSong song;
    TAutomation automation{song};
    int Sample = -1, Bass = -1, OtherBass = -1;

    KestrelEvents() {
        song.UI = &ui;
        Sample = song.AddChannel().Index;
        Bass = song.AddChannel().Index;
        OtherBass = song.AddChannel().Index;
        song.MakeKestrel(song.Channel(Bass), false);
        song.MakeKestrel(song.Channel(OtherBass), false);
        // The setup's undo steps are cleared, so after one interpolation a single undo empties the
        // history.
        song.History.Clear();
    }
    // Returns the events of one target in stored order, so whole ramps can be compared at once.
    std::vector<TRecEvent> EventsOf(TParamId id) const {
        std::vector<TRecEvent> out;
        for (const TRecEvent& e : song.Automation)
            if (e.Target == id) out.push_back(e);
        return out;
    }
};

} // namespace

namespace pulsaro {
// Declared here so gtest can print TRecEvent values in failure messages.
void PrintTo(const TRecEvent& e, std::ostream* os);  // AutomationTest.cpp
} // namespace pulsaro

TEST_F(KestrelEvents, RampsFillTheGapsOfEveryParameterButTheSelectorsOfThatChannelOnly) {
    const TParamId cutoff = ChannelParam(Bass, 274), attack = ChannelParam(Bass, 287);
    const TParamId shape = ChannelParam(Bass, 267), lfoTarget = ChannelParam(Bass, 279);
    const TParamId elsewhere = ChannelParam(OtherBass, 274), volume = ChannelParam(Bass, SubVolume);
    // Each event is {tick, target, value}. Cutoff and attack have gaps to fill, and the other
    // targets check what must stay as recorded.
    const std::vector<TRecEvent> recorded = {
        {0, cutoff, 0},   {0, shape, 0},   {0, elsewhere, 0}, {0, volume, 0},      {2, attack, 90},
        {4, cutoff, 100}, {4, shape, 4},   {4, elsewhere, 8}, {4, volume, 100},    {4, lfoTarget, 0},
        {6, attack, 80},  {8, cutoff, 40}, {8, lfoTarget, 3},
    };
    song.Automation.Assign(recorded);
    // Cleared so the later check proves that the interpolation itself marks the song modified.
    song.Modified = false;

    ASSERT_TRUE(InterpolateKestrelEvents(song, automation, Bass));
    // Whole numbers, cut toward the earlier value, rising and falling.
    EXPECT_EQ(EventsOf(cutoff), (std::vector<TRecEvent>{{0, cutoff, 0},
                                                         {1, cutoff, 25},
                                                         {2, cutoff, 50},
                                                         {3, cutoff, 75},
                                                         {4, cutoff, 100},
                                                         {5, cutoff, 85},
                                                         {6, cutoff, 70},
                                                         {7, cutoff, 55},
                                                         {8, cutoff, 40}}));
    // Attack falls by 10 over 4 ticks, 2.5 a tick, so 87.5 and 82.5 become 88 and 83, on the side
    // of the earlier value 90.
    EXPECT_EQ(EventsOf(attack), (std::vector<TRecEvent>{{2, attack, 90}, {3, attack, 88}, {4, attack, 85},
                                                         {5, attack, 83}, {6, attack, 80}}));
    // Selectors, other channels and the channel's own mixer values stay as recorded.
    for (TParamId id : {shape, lfoTarget, elsewhere, volume}) {
        // Names the target in any failure from this iteration.
        SCOPED_TRACE(id);
        std::vector<TRecEvent> before;
        for (const TRecEvent& e : recorded)
            if (e.Target == id) before.push_back(e);
        EXPECT_EQ(EventsOf(id), before);
    }
    EXPECT_TRUE(song.Modified);

    // One undo step brings back the recorded events.
    ASSERT_TRUE(song.History.Undo(song));
    // Undo restores the recorded events exactly, in their original order.
    EXPECT_EQ(song.Automation.ToVector(), recorded);
    EXPECT_FALSE(song.History.CanUndo());
}

TEST_F(KestrelEvents, OnlyAKestrelChannelIsInterpolated) {
    const TParamId volume = ChannelParam(Sample, SubVolume);
    song.Automation.Assign({{0, volume, 0}, {10, volume, 100}});
    // The sample channel was never made Kestrel, so it is refused.
    EXPECT_FALSE(InterpolateKestrelEvents(song, automation, Sample));
    // Index 99 is past the three channels and is rejected too, leaving automation and undo history
    // untouched.
    EXPECT_FALSE(InterpolateKestrelEvents(song, automation, 99));
    EXPECT_EQ(song.Automation.size(), 2u);
    EXPECT_FALSE(song.History.CanUndo());
}
