// The arithmetic between song positions and the JACK transport's frames and bar, beat, tick.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/JackTransport.h"

using namespace pulsaro;

namespace {

// A song point sent to the transport as its frame comes back the same, read from the frame and
// from the bar, beat and tick we publish for that frame; the frame before it is the step before.
TEST(JackTransportMath, SongPointsSurviveTheTripThroughFramesAndBBT) {
    struct Case {
        int32_t StepsPerBar, SamplesPerStep;
        uint32_t Rate;
        int32_t Bar, Step, Tempo;
    } cases[] = {
        {16, 4725, 44100, 0, 0, 140},     // the default song
        {16, 4725, 44100, 5, 3, 140},
        {12, 5513, 48000, 7, 11, 120},    // three beats a bar, another server rate
        {64, 662, 96000, 1000, 63, 999},  // the fastest tempo, the longest pattern
        {10, 11025, 44100, 3, 9, 60},     // two and a half beats a bar
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.StepsPerBar << " steps, " << c.Rate << " Hz, bar " << c.Bar);
        const uint32_t frame = TransportFrameOf(c.Bar, c.Step, c.StepsPerBar, c.SamplesPerStep, c.Rate);
        TJackTransportState bbt;
        FillBBT(bbt, frame, c.Rate, c.StepsPerBar, c.SamplesPerStep);
        EXPECT_EQ(bbt.Bar, c.Bar + 1);
        EXPECT_EQ(bbt.Beat, c.Step / 4 + 1);
        EXPECT_EQ(bbt.Tick, c.Step % 4 * 480);
        const TSongPoint fromBBT = SongPointFromTransport(bbt, c.StepsPerBar, 1);
        EXPECT_EQ(fromBBT.Bar, c.Bar);
        EXPECT_EQ(fromBBT.Step, c.Step);
        EXPECT_EQ(fromBBT.Tempo, c.Tempo);

        TJackTransportState plain;
        plain.Frame = frame;
        plain.Rate = c.Rate;
        const TSongPoint fromFrame = SongPointFromTransport(plain, c.StepsPerBar, c.SamplesPerStep);
        EXPECT_EQ(fromFrame.Bar, c.Bar);
        EXPECT_EQ(fromFrame.Step, c.Step);
        EXPECT_EQ(fromFrame.Tempo, 0);
        if (frame > 0) {
            plain.Frame = frame - 1;
            const TSongPoint before = SongPointFromTransport(plain, c.StepsPerBar, c.SamplesPerStep);
            EXPECT_EQ(before.Bar * c.StepsPerBar + before.Step, c.Bar * c.StepsPerBar + c.Step - 1);
        }
    }
}

// An outside timebase master's meter and tempo, and values a broken one might send.
TEST(JackTransportMath, OutsideBarBeatTickBecomeSongPoints) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* Name;
        int32_t Bar, Beat, Tick;
        float BeatsPerBar, BeatType;
        double TicksPerBeat, Bpm;
        int32_t SongBar, SongStep, Tempo;
    } cases[] = {
        {"4/4, half a beat in", 3, 2, 960, 4, 4, 1920, 120, 2, 6, 120},
        {"7/8 eighths", 9, 1, 0, 7, 8, 1920, 150, 7, 0, 75},
        {"3/2 halves, other ticks", 2, 3, 50, 3, 2, 100, 60, 2, 12, 120},
        {"tempo out of range", 1, 1, 0, 4, 4, 1920, 5000, 0, 0, 999},
        {"broken meter and tempo", -3, 0, 99999, 0, static_cast<float>(nan), 0, -5, 0, 4, 0},
        {"last bar", INT32_MAX, 1, 0, 4, 4, 1920, 120, INT32_MAX / 16, INT32_MAX % 16, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TJackTransportState s;
        s.HasBBT = true;
        s.Bar = c.Bar, s.Beat = c.Beat, s.Tick = c.Tick;
        s.BeatsPerBar = c.BeatsPerBar, s.BeatType = c.BeatType;
        s.TicksPerBeat = c.TicksPerBeat, s.BeatsPerMinute = c.Bpm;
        const TSongPoint p = SongPointFromTransport(s, 16, 4725);
        EXPECT_EQ(p.Bar, c.SongBar);
        EXPECT_EQ(p.Step, c.SongStep);
        EXPECT_EQ(p.Tempo, c.Tempo);
    }
}

} // namespace
