// The live output on a private JACK server whose periods (1024 frames) are longer than the
// shortest blocks: what it plays against an offline render of the same bar, and the device's
// count of halves that play without a new block in them.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "../engine/EngineFixture.h"
#include "../support/TempDir.h"
#include "JackCapture.h"
#include "engine/Mixer.h"
#include "engine/OfflineRender.h"
#include "engine/WaveFile.h"
#include "platform/AudioDevice.h"
#include "song/MixerLock.h"

using namespace pulsaro;
using namespace pulsaro::test;
using namespace std::chrono_literals;

namespace {

constexpr int32_t kPeriod = 1024;   // the server's frames per cycle (jack-server.sh ... 1024)
constexpr int32_t kBarFrames = 16 * 4725; // one bar of 16 steps at 140 bpm

// The frames of the first sound in `x` (interleaved stereo), or -1.
int64_t FirstSound(const std::vector<int16_t>& x) {
    for (size_t i = 0; i < x.size(); ++i)
        if (x[i] != 0) return static_cast<int64_t>(i / 2);
    return -1;
}

struct LongPeriodTest : ::testing::Test {
    TTempDir Dir;
    TSong Song;
    TEngine Engine{Song};
    TMixer Mixer{Engine};

    void SetUp() override {
        // Sound that names its place: channel 0 plays 20000 frames of noise on steps 0 and 8,
        // channel 1 a 3000-frame ramp on steps 4 and 12; a block played twice or out of turn
        // cannot match the render.
        Song.Tempo = 140;
        Song.NotesPerPattern = 16;
        Song.AddChannel();
        uint32_t seed = 12345;
        auto noise = [&seed](int32_t) {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<int16_t>(static_cast<int32_t>(seed >> 16) % 16000 - 8000 + 1);
        };
        FillSample(Song.Channel(0).Sample, 20000, noise, noise);
        FillSample(
            Song.Channel(1).Sample, 3000, [](int32_t i) { return static_cast<int16_t>(i * 7 - 10000); },
            [](int32_t i) { return static_cast<int16_t>(9000 - i * 5); });
        for (int s : {0, 8})
            Song.SetStepOn(Song.Channel(0), 1, s, true);
        for (int s : {4, 12})
            Song.SetStepOn(Song.Channel(1), 1, s, true);
    }

    // The bar as the offline renderer writes it (16-bit, the end cut at the bar's end).
    std::vector<int16_t> OfflineBar() {
        TRenderOptions options;
        options.OutputName = Dir / "bar.wav";
        options.Acid = false;
        options.Interpolation = Engine.Voices.InterpolationMode;
        const TRenderResult result = RenderSong(Mixer, options, NullUserInterface());
        EXPECT_TRUE(result.Ok) << result.Error;
        TWAVSample wave;
        EXPECT_EQ(LoadWAV(result.WaveFile, wave), LoadOk);
        return std::vector<int16_t>(wave.Frames(), wave.Frames() + 2 * static_cast<size_t>(wave.PlayLength));
    }
};

// With 64-frame blocks set, the output opens with blocks of one period; every frame of the first
// bar then equals the render, unless the mixer or the server reports that it did not keep up.
TEST_F(LongPeriodTest, ShortBlocksAreRaisedToThePeriodAndPlayWhatTheRenderWrites) {
    const std::vector<int16_t> offline = OfflineBar();
    ASSERT_EQ(offline.size(), 2u * kBarFrames);
    const int64_t offlineStart = FirstSound(offline);
    ASSERT_GE(offlineStart, 0);
    ASSERT_LT(offlineStart, 64);
    const int64_t compared = kBarFrames - offlineStart; // frames from the first sound to the bar's end

    for (bool polling : {false, true}) {
        SCOPED_TRACE(polling ? "polling" : "half events");
        TCapture capture(44100 * 4);
        ASSERT_TRUE(capture.Ok()) << "no JACK server named " << std::getenv("JACK_DEFAULT_SERVER");
        Mixer.Settings.BlockLength = 64;
        Mixer.Settings.UsePolling = polling;
        {
            TMixerGuard lock(MixerLock());
            Engine.Voices.KillAllVoices(); // no tail of the run before
        }
        ASSERT_EQ(Mixer.OpenAudio(), "");
        ASSERT_TRUE(capture.Connect());
        EXPECT_EQ(Engine.BlockSize(), kPeriod);
        const int32_t underruns = Mixer.UnderrunCount();
        const int xruns = capture.Xruns.load();
        capture.Record(true);
        std::this_thread::sleep_for(100ms);
        Engine.StartPlayback();
        std::this_thread::sleep_for(2500ms); // 1.7 s of the bar and the output's latency
        capture.Record(false);
        Engine.StopPlayback();
        Mixer.CloseAudio();
        const int32_t late = Mixer.UnderrunCount() - underruns;
        const int missed = capture.Xruns.load() - xruns;

        // The server hands Pulsaro's 16-bit samples on as floats of n / 32768.
        std::vector<int16_t> live(2 * capture.Frames());
        for (size_t i = 0; i < capture.Frames(); ++i) {
            for (int ch = 0; ch < 2; ++ch) {
                const float f = (ch == 0 ? capture.Left : capture.Right)[i] * 32768.0f;
                ASSERT_EQ(f, std::nearbyint(f)) << "frame " << i;
                live[2 * i + ch] = static_cast<int16_t>(f);
            }
        }
        const int64_t start = FirstSound(live);
        ASSERT_GE(start, 0) << "nothing played";
        ASSERT_GE(live.size(), 2 * static_cast<size_t>(start + compared)) << "the capture ends inside the bar";
        int64_t differing = 0, first = -1;
        for (int64_t i = 0; i < 2 * compared; ++i) {
            if (live[2 * start + i] == offline[2 * offlineStart + i]) continue;
            if (first < 0) first = i / 2;
            ++differing;
        }
        std::printf("%s: block %d frames, %d underruns, %d server xruns, %lld of %lld samples differ\n",
                    polling ? "polling" : "half events", Engine.BlockSize(), late, missed,
                    static_cast<long long>(differing), static_cast<long long>(2 * compared));
        if (late == 0 && missed == 0) {
            EXPECT_EQ(differing, 0) << "first at frame " << first << " of the bar";
        }
    }
}

// A half that starts playing without a block written since it last played is counted, each time
// it plays: here nobody writes, so every half after the two cleared ones of the start is stale.
// Halves shorter than the period (64 frames) are not played at all: each callback plays silence,
// and nothing counts: the writer was not late, the ring is too short for the period.
TEST(LongPeriodDevice, EveryHalfPlayedWithoutANewBlockCounts) {
    TAudioDevice device;
    ASSERT_EQ(device.Open("JACK: system"), "") << "no JACK server named " << std::getenv("JACK_DEFAULT_SERVER");
    ASSERT_EQ(device.PeriodFrames(), kPeriod);
    for (int32_t half : {kPeriod, 64, 3000}) {
        SCOPED_TRACE("half of " + std::to_string(half) + " frames");
        device.CreateRing(2 * half);
        const int32_t stale0 = device.StaleHalves();
        const int64_t played0 = device.FramesPlayed();
        device.Start();
        std::this_thread::sleep_for(500ms);
        device.Stop();
        // A callback that ran before Start played silence and no half: at most one period.
        const int64_t played = device.FramesPlayed() - played0;
        const int64_t halves = played / half;
        EXPECT_GT(halves, 4);
        if (half < kPeriod) {
            EXPECT_EQ(device.StaleHalves() - stale0, 0) << played << " frames played";
        } else {
            EXPECT_NEAR(device.StaleHalves() - stale0, halves - 2, kPeriod / half + 1) << played << " frames played";
        }
    }
    device.Close();
}

} // namespace
