#include "automation/Lfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <vector>

#include "song/RecChannel.h"

namespace pulsaro {
namespace {

constexpr int32_t kTarget = 0x10000;  // channel 1's volume

// The target's values at ticks from..to - 1, -1 where a tick has none; fails on a second event
// of the target at one tick.
std::vector<int32_t> ValuesOf(const TCtrlRecChannel& events, int32_t from, int32_t to, int32_t target = kTarget) {
    std::vector<int32_t> values(static_cast<size_t>(to - from), -1);
    for (const TRecEvent& e : events) {
        if (e.Target != target || e.Time < from || e.Time >= to) continue;
        int32_t& v = values[static_cast<size_t>(e.Time - from)];
        EXPECT_EQ(v, -1) << "two events at tick " << e.Time;
        v = e.Value;
    }
    return values;
}

TLfoSettings Wave(int shape, int32_t centre, int32_t range, int32_t speed) {
    TLfoSettings s = TLfoSettings::Defaults(0, 128);
    s.Shape = shape;
    s.StartValue = centre;
    s.StartRange = range;
    s.StartSpeed = speed;
    return s;
}

TEST(Lfo, DefaultsSitInTheMiddleOfTheRange) {
    const TLfoSettings s = TLfoSettings::Defaults(-100, 300);
    EXPECT_EQ(s.StartValue, 100);
    EXPECT_EQ(s.StartRange, 100);
    EXPECT_EQ(s.StartSpeed, 1800);
    EXPECT_FALSE(s.UseEnding);
    EXPECT_EQ(s.Shape, TLfoSettings::Sine);
    EXPECT_EQ(s.Phase, 0);
}

TEST(Lfo, ShapesAtOneCycleOfFourTicksAndOfSixteen) {
    struct Case {
        int Shape;
        int32_t Speed, Phase;
        std::vector<int32_t> Values;  // from tick 10 on, centre 64, amplitude 40
    } const cases[] = {
        // Speed 2048: the shortest cycle, 4 ticks, starting at the centre and rising.
        {TLfoSettings::Sine, 2048, 0, {64, 104, 64, 24, 64, 104, 64, 24}},
        {TLfoSettings::Square, 2048, 0, {104, 104, 24, 24, 104, 104, 24, 24}},
        // A quarter cycle of phase starts the sine at its top.
        {TLfoSettings::Sine, 2048, 64, {104, 64, 24, 64, 104, 64, 24, 64}},
        // A half cycle of phase starts the square low.
        {TLfoSettings::Square, 2048, 128, {24, 24, 104, 104, 24, 24, 104, 104}},
        // 16 ticks a cycle: the triangle moves in straight steps of a quarter amplitude.
        {TLfoSettings::Triangle, 2042, 0, {64, 74, 84, 94, 104, 94, 84, 74, 64, 54, 44, 34, 24, 34, 44, 54, 64}},
        {TLfoSettings::Sine, 2042, 0, {64, 79, 92, 101, 104, 101, 92, 79, 64, 49, 36, 27, 24, 27, 36, 49, 64}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "shape " << c.Shape << " speed " << c.Speed << " phase " << c.Phase);
        TCtrlRecChannel events;
        TLfoSettings s = Wave(c.Shape, 64, 40, c.Speed);
        s.Phase = c.Phase;
        const int32_t end = 10 + static_cast<int32_t>(c.Values.size());
        GenerateLfo(events, kTarget, 10, end, 0, 128, false, s);
        EXPECT_EQ(ValuesOf(events, 10, end), c.Values);
        EXPECT_EQ(events.size(), c.Values.size());  // nothing outside the range
    }
}

TEST(Lfo, TheDefaultSpeedRepeatsEvery500Ticks) {
    TCtrlRecChannel events;
    GenerateLfo(events, kTarget, 0, 1500, 0, 128, false, TLfoSettings::Defaults(0, 128));
    const std::vector<int32_t> v = ValuesOf(events, 0, 1500);
    EXPECT_EQ(v[0], 64);
    EXPECT_EQ(v[125], 96);  // the top a quarter cycle in
    EXPECT_EQ(v[375], 32);
    EXPECT_EQ(*std::max_element(v.begin(), v.end()), 96);
    EXPECT_EQ(*std::min_element(v.begin(), v.end()), 32);
    for (int32_t t = 0; t < 1000; ++t) ASSERT_EQ(v[static_cast<size_t>(t)], v[static_cast<size_t>(t + 500)]) << t;
    EXPECT_NE(v[100], v[350]);  // not the half cycle
}

TEST(Lfo, EndingRampsCentreAmplitudeAndSpeed) {
    {
        // A flat wave whose centre climbs from 0 to 1000 over 1000 ticks.
        TCtrlRecChannel events;
        TLfoSettings s = Wave(TLfoSettings::Sine, 0, 0, 2048);
        s.UseEnding = true;
        s.EndValue = 1000;
        s.EndRange = 0;
        s.EndSpeed = 2048;
        GenerateLfo(events, kTarget, 0, 1000, 0, 1000, false, s);
        const std::vector<int32_t> v = ValuesOf(events, 0, 1000);
        for (int32_t t = 0; t < 1000; ++t) ASSERT_EQ(v[static_cast<size_t>(t)], t);
    }
    {
        // A square wave around 500 whose amplitude grows from 0 to 400.
        TCtrlRecChannel events;
        TLfoSettings s = Wave(TLfoSettings::Square, 500, 0, 2048);
        s.UseEnding = true;
        s.EndValue = 500;
        s.EndRange = 400;
        s.EndSpeed = 2048;
        GenerateLfo(events, kTarget, 0, 1000, 0, 1000, false, s);
        const std::vector<int32_t> v = ValuesOf(events, 0, 1000);
        EXPECT_EQ(v[0], 500);
        EXPECT_EQ(v[500], 700);    // high half, amplitude 200
        EXPECT_EQ(v[502], 299);    // low half, amplitude 200.8
        EXPECT_EQ(v[998], 101);    // amplitude 399.2
    }
    {
        // Without "Use ending" the end settings are ignored.
        TCtrlRecChannel events;
        TLfoSettings s = Wave(TLfoSettings::Square, 500, 100, 2048);
        s.EndValue = 0;
        s.EndRange = 0;
        s.EndSpeed = 0;
        GenerateLfo(events, kTarget, 0, 1000, 0, 1000, false, s);
        const std::vector<int32_t> v = ValuesOf(events, 0, 1000);
        EXPECT_EQ(v[996], 600);
        EXPECT_EQ(v[998], 400);
    }
    {
        // The speed slows from 4-tick to 400-tick cycles: the square's runs grow longer.
        TCtrlRecChannel events;
        TLfoSettings s = Wave(TLfoSettings::Square, 500, 100, 2048);
        s.UseEnding = true;
        s.EndValue = 500;
        s.EndRange = 100;
        s.EndSpeed = 2050 - 200;
        GenerateLfo(events, kTarget, 0, 2000, 0, 1000, false, s);
        const std::vector<int32_t> v = ValuesOf(events, 0, 2000);
        std::vector<int32_t> runs{1};
        for (size_t t = 1; t < v.size(); ++t) {
            if (v[t] == v[t - 1])
                ++runs.back();
            else
                runs.push_back(1);
        }
        ASSERT_GT(runs.size(), 4u);
        EXPECT_LE(runs[0], 3);  // slowing from the first tick on
        // Whole ticks: a run may be one tick shorter than the one before it, never more.
        for (size_t i = 1; i + 1 < runs.size(); ++i) ASSERT_GE(runs[i] + 1, runs[i - 1]) << i;
        EXPECT_GT(runs[runs.size() - 2], 150);
    }
}

TEST(Lfo, AnEmptyOrReversedRangeChangesNothing) {
    TCtrlRecChannel events;
    events = {{5, kTarget, 1}, {50, kTarget, 2}};
    const auto before = events.ToVector();
    for (auto [from, to] : {std::pair{20, 20}, std::pair{30, 10}, std::pair{-10, 0}}) {
        GenerateLfo(events, kTarget, from, to, 0, 128, false, TLfoSettings::Defaults(0, 128));
        EXPECT_EQ(events.ToVector(), before) << from << ".." << to;
    }
}

TEST(Lfo, ValuesClampToTheParameterRange) {
    TCtrlRecChannel events;
    GenerateLfo(events, kTarget, 0, 16, 0, 128, false, Wave(TLfoSettings::Triangle, 120, 100, 2042));
    const std::vector<int32_t> v = ValuesOf(events, 0, 16);
    EXPECT_EQ(v, (std::vector<int32_t>{120, 128, 128, 128, 128, 128, 128, 128, 120, 95, 70, 45, 20, 45, 70, 95}));
    events.clear();
    GenerateLfo(events, kTarget, 0, 4, -64, 64, false, Wave(TLfoSettings::Square, -60, 200, 2048));
    EXPECT_EQ(ValuesOf(events, 0, 4), (std::vector<int32_t>{64, 64, -64, -64}));
}

TEST(Lfo, ARegenerationReplacesTheTargetsEventsInTheRangeOnly) {
    TCtrlRecChannel events;
    const int32_t other = kTarget + 1;
    events = {{0, kTarget, 7}, {12, other, 3}, {12, kTarget, 9}, {30, kTarget, 11}};
    GenerateLfo(events, kTarget, 10, 20, 0, 128, false, Wave(TLfoSettings::Square, 64, 40, 2048));
    GenerateLfo(events, kTarget, 10, 20, 0, 128, false, Wave(TLfoSettings::Square, 64, 10, 2048));
    EXPECT_EQ(ValuesOf(events, 10, 20), (std::vector<int32_t>{74, 74, 54, 54, 74, 74, 54, 54, 74, 74}));
    EXPECT_EQ(ValuesOf(events, 0, 1), std::vector<int32_t>{7});
    EXPECT_EQ(ValuesOf(events, 30, 31), std::vector<int32_t>{11});
    EXPECT_EQ(ValuesOf(events, 12, 13, other), std::vector<int32_t>{3});
    EXPECT_EQ(events.size(), 13u);
    EXPECT_TRUE(std::none_of(events.begin(), events.end(), [](const TRecEvent& e) { return e.Target == kDeletedTarget; }));
}

TEST(Lfo, FloatParametersRecordTheFractionOfTheMaximum) {
    TCtrlRecChannel events;
    constexpr int32_t one = 1048576, target = 0x20000003;
    GenerateLfo(events, target, 0, 4, 0, one, true, Wave(TLfoSettings::Square, one / 2, one / 4, 2048));
    const std::vector<int32_t> v = ValuesOf(events, 0, 4, target);
    const std::vector<float> expected{0.75f, 0.75f, 0.25f, 0.25f};
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(std::bit_cast<float>(v[i]), expected[i]) << i;
}

} // namespace
} // namespace pulsaro
