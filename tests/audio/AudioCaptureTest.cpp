#include <gtest/gtest.h>

#include <jack/jack.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/RecordTake.h"
#include "platform/AudioCapture.h"
#include "JackTone.h"

using namespace pulsaro;
using namespace pulsaro::test;

TEST(AudioCapture, AThreeSecondTakeRecordsTheToneAtTheInput) {
    TAudioCapture capture;
    TRecordTake take;
    take.Begin(3);
    const std::string error = capture.Start(take.CaptureBytes() / TRecordTake::kFrameBytes);
    ASSERT_EQ(error, "");
    EXPECT_EQ(capture.Name().rfind("JACK: ", 0), 0u) << capture.Name();
    TTone tone;
    ASSERT_TRUE(tone.Ok());
    ASSERT_TRUE(tone.ConnectTo(TAudioCapture::ClientName()));

    // The position grows while the take runs, and capturing ends by itself.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    int32_t seenMidway = 0;
    while (capture.Capturing() && std::chrono::steady_clock::now() < until) {
        const int32_t n = capture.Recorded();
        if (n > 0 && n < capture.TotalFrames()) seenMidway = n;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_GT(seenMidway, 0);
    ASSERT_FALSE(capture.Capturing());
    ASSERT_EQ(capture.Recorded(), 132300);
    take.Finish(capture.Frames(), capture.Recorded());
    capture.Close();
    ASSERT_EQ(take.RawTake().Length, 132300);
    EXPECT_EQ(take.Trimmed().Length, 132300);

    // The last two seconds (the connection is made after the start): the tone's frequency from its
    // rising zero crossings, its peak, and the right channel as the left one inverted.
    const int16_t* f = take.RawTake().Frames();
    int crossings = 0, peak = 0, mismatches = 0;
    for (int32_t i = 44100 + 1; i < 132300; ++i) {
        if (f[2 * (i - 1)] < 0 && f[2 * i] >= 0) ++crossings;
        peak = std::max(peak, std::abs(static_cast<int>(f[2 * i])));
        if (std::abs(f[2 * i] + f[2 * i + 1]) > 2) ++mismatches;
    }
    EXPECT_NEAR(crossings, 2000, 4);
    EXPECT_NEAR(peak, 16384, 200);
    EXPECT_EQ(mismatches, 0);
}
