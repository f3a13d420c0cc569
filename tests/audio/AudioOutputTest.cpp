#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include <jack/jack.h>

#include "../engine/EngineFixture.h"
#include "engine/Levels.h"
#include "engine/Mixer.h"
#include "platform/AudioDevice.h"
#include "song/MixerLock.h"
#include "JackCapture.h"

using namespace pulsaro;
using namespace pulsaro::test;
using namespace std::chrono_literals;

namespace {

// Frames at which the left channel leaves silence after at least `gap` silent frames.
std::vector<size_t> Onsets(const std::vector<float>& x, size_t frames, size_t gap = 1000) {
    std::vector<size_t> onsets;
    size_t silent = gap;
    for (size_t i = 0; i < frames; ++i) {
        if (x[i] != 0.0f) {
            if (silent >= gap) onsets.push_back(i);
            silent = 0;
        } else {
            ++silent;
        }
    }
    return onsets;
}

struct AudioOutputTest : ::testing::Test {
    TSong Song;
    TEngine Engine{Song};
    TMixer Mixer{Engine};
    TCapture Capture{44100 * 8};

    void SetUp() override {
        ASSERT_TRUE(Capture.Ok()) << "no JACK server named " << std::getenv("JACK_DEFAULT_SERVER");
        // Channel 0: a 200-frame click on steps 0, 4, 8 and 12 of pattern 1 (every 18900 frames at 140 bpm).
        test::ConstantSample(Song.Channel(0).Sample, 200, 16000, 16000);
        for (int s : {0, 4, 8, 12})
            Song.SetStepOn(Song.Channel(0), 1, s, true);
        Mixer.Settings.BlockLength = 2048;
    }
    void Open() {
        ASSERT_EQ(Mixer.OpenAudio(), "");
        ASSERT_TRUE(Mixer.IsOpen());
        ASSERT_TRUE(Capture.Connect());
    }
    // Plays the pattern for 1.5 s: the captured clicks lie 18900 frames apart.
    void ExpectHits();
    void Capture_(std::chrono::milliseconds length) {
        Capture.Record(true);
        std::this_thread::sleep_for(length);
        Capture.Record(false);
    }
};

} // namespace

TEST_F(AudioOutputTest, DeviceListEndsWithNoneAndHoldsTheServer) {
    const std::vector<std::string> names = TAudioDevice::DeviceNames();
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.back(), "(none)");
    EXPECT_NE(std::find(names.begin(), names.end(), "JACK: system"), names.end());
}

TEST_F(AudioOutputTest, PlaysThePatternHitsAtStepSpacing) {
    Open();
    EXPECT_EQ(Mixer.DeviceName(), "JACK: system");
    ExpectHits();
}

TEST_F(AudioOutputTest, PollingModePlaysTheSameHits) {
    Mixer.Settings.UsePolling = true;
    Open();
    ExpectHits();
}

void AudioOutputTest::ExpectHits() {
    Engine.StartPlayback();
    Capture_(1500ms);
    const auto onsets = Onsets(Capture.Left, Capture.Frames());
    ASSERT_GE(onsets.size(), 3u);
    // Exact unless the server reported an xrun (a late cycle shifts the output by one period).
    const int64_t slack = 128 * static_cast<int64_t>(Capture.Xruns.load());
    for (size_t i = 1; i < onsets.size(); ++i)
        EXPECT_NEAR(static_cast<int64_t>(onsets[i] - onsets[i - 1]), 18900, slack) << "hit " << i;
    // Audible, and the same on both sides (centre pan).
    float peak = 0;
    for (size_t i = 0; i < Capture.Frames(); ++i)
        peak = std::max(peak, Capture.Left[i]);
    EXPECT_GT(peak, 0.1f);
    EXPECT_EQ(Capture.Left[onsets[0]], Capture.Right[onsets[0]]);
}

TEST_F(AudioOutputTest, AudibleSamplesFollowsTheServerClock) {
    Open();
    std::this_thread::sleep_for(300ms);
    const int32_t a0 = Mixer.AudibleSamples();
    const jack_nframes_t j0 = jack_frame_time(Capture.Client);
    std::this_thread::sleep_for(700ms);
    const int32_t a1 = Mixer.AudibleSamples();
    const jack_nframes_t j1 = jack_frame_time(Capture.Client);
    const int64_t audible = a1 - a0, server = static_cast<int64_t>(j1 - j0);
    EXPECT_GT(server, 20000);
    // Both advance in whole periods (128 frames); reading the two clocks is not atomic.
    EXPECT_NEAR(audible, server, 3 * 128) << "server " << server;
    EXPECT_LE(a1, Mixer.EngineTime());
    EXPECT_GE(a1, Mixer.EngineTime() - 2 * 2048 - 128);
}

// The clock thread reads the audible position every millisecond: it must not wait while a GUI
// command or a slow block holds MixerLock.
TEST_F(AudioOutputTest, AudibleSamplesNeverWaitsForMixerLock) {
    Open();
    std::this_thread::sleep_for(100ms);
    std::future<int32_t> audible;
    {
        TMixerGuard lock(MixerLock());
        const int32_t rendered = Engine.Clock.TargetEnd;
        audible = std::async(std::launch::async, [this] { return Mixer.AudibleSamples(); });
        ASSERT_EQ(audible.wait_for(2s), std::future_status::ready) << "blocked by MixerLock";
        EXPECT_LE(audible.get(), rendered);
        EXPECT_GE(Mixer.AudibleSamples(), rendered - 2 * 2048);
    }
}

// After a pause the device plays its two cleared halves, then the next block: the end of the
// rendered audio is heard two blocks after the restart, whichever half the mixer wrote last, and
// no half plays stale on the way.
TEST_F(AudioOutputTest, AResumeIsHeardTwoBlocksLaterWithoutAnUnderrun) {
    Open();
    Engine.StartPlayback();
    const int32_t underruns = Mixer.UnderrunCount();
    for (auto pause : {30ms, 47ms, 61ms, 83ms, 110ms}) {
        std::this_thread::sleep_for(pause);
        Mixer.PauseOutput();
        const int32_t rendered = Engine.Clock.TargetEnd;
        Mixer.ResumeOutput();
        // The callback may have taken a period or two since the restart.
        const int32_t audible = Mixer.AudibleSamples();
        EXPECT_GE(audible, rendered - 2 * 2048);
        EXPECT_LE(audible, rendered - 2 * 2048 + 3 * 128) << "after " << pause.count() << " ms";
    }
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(Mixer.UnderrunCount(), underruns);
}

TEST_F(AudioOutputTest, PauseSilencesAndResumeRestartsFromSilence) {
    Open();
    Engine.StartPlayback();
    Capture_(500ms);
    ASSERT_FALSE(Onsets(Capture.Left, Capture.Frames()).empty());

    Mixer.PauseOutput();
    const size_t pausedAt = Capture.Frames();
    Capture_(400ms);
    const size_t resumedAt = Capture.Frames();
    Mixer.ResumeOutput();
    Capture_(800ms);
    const size_t end = Capture.Frames();
    ASSERT_GT(resumedAt, pausedAt + 8192);
    // Paused: the device plays silence (a callback already under way may finish its period).
    for (size_t i = pausedAt + 256; i < resumedAt; ++i)
        ASSERT_EQ(Capture.Left[i], 0.0f) << "frame " << i - pausedAt << " after the pause";
    // Resumed: the first half played is the cleared one, then the song comes back.
    for (size_t i = resumedAt; i < resumedAt + 2048 && i < end; ++i)
        ASSERT_EQ(Capture.Left[i], 0.0f) << "frame " << i - resumedAt << " after the resume";
    size_t loud = 0;
    for (size_t i = resumedAt; i < end; ++i)
        loud += Capture.Left[i] != 0.0f;
    EXPECT_GT(loud, 0u);
    EXPECT_EQ(Mixer.PauseDepth, 0);
}

TEST_F(AudioOutputTest, PreviewsPlayOnlyWhileTheOutputIsOpen) {
    const TWAVSample& click = Song.Channel(0).Sample;
    auto preview = [&] {
        TMixerGuard lock(MixerLock());
        Engine.Voices.PreviewSample(&click, Engine.Clock.BlockStart, 64, 0, click.PlayLength, 0, 0, kSampleScale);
    };
    preview();
    EXPECT_EQ(Engine.Voices.VoiceCount(), 0);
    Open();
    Capture.Record(true);
    std::this_thread::sleep_for(200ms);
    preview();
    std::this_thread::sleep_for(400ms);
    Capture.Record(false);
    EXPECT_EQ(Onsets(Capture.Left, Capture.Frames()).size(), 1u);
    Mixer.CloseAudio();
    preview();
    EXPECT_EQ(Engine.Voices.VoiceCount(), 0);
}

TEST_F(AudioOutputTest, CloseAndReopen) {
    Open();
    Engine.StartPlayback();
    Mixer.CloseAudio();
    EXPECT_FALSE(Mixer.IsOpen());
    Capture.Disconnect();
    Open();
    Capture_(1000ms);
    EXPECT_GE(Onsets(Capture.Left, Capture.Frames()).size(), 1u);
    Mixer.CloseAudio();
    Mixer.CloseAudio();
    EXPECT_EQ(Mixer.DeviceName(), "(none)");
}

TEST(AudioNoServer, AnUnreachableServerLeavesTheOutputClosed) {
    const std::string server = std::getenv("JACK_DEFAULT_SERVER") ? std::getenv("JACK_DEFAULT_SERVER") : "";
    setenv("JACK_DEFAULT_SERVER", "pulsaro-no-such-server", 1);
    {
        TAudioDevice device;
        const std::string error = device.Open("JACK: system");
        EXPECT_FALSE(device.IsOpen());
        EXPECT_EQ(error.rfind("Error|", 0), 0u) << error;
        const std::vector<std::string> names = TAudioDevice::DeviceNames();
        EXPECT_EQ(std::find(names.begin(), names.end(), "JACK: system"), names.end());
        EXPECT_EQ(names.back(), "(none)");

        TSong song;
        TEngine engine(song);
        TMixer mixer(engine);
        mixer.Settings.Device = "JACK: system";
        mixer.Settings.BlockLength = 2048;
        const std::string message = mixer.OpenAudio();
        // The fallback may find another output on a machine with a sound card; never a hang.
        if (!mixer.IsOpen()) {
            EXPECT_FALSE(message.empty());
            const int32_t t0 = mixer.EngineTime();
            std::this_thread::sleep_for(50ms);
            EXPECT_GT(mixer.EngineTime(), t0);
        }
        mixer.CloseAudio();
    }
    setenv("JACK_DEFAULT_SERVER", server.c_str(), 1);
}

// The effect page's meters: while they show, the master track's peaks rise within a second of
// playing; while they are hidden, no track's peaks move at all.
TEST_F(AudioOutputTest, TrackPeaksRiseOnlyWhileTheMetersShow) {
    Open();
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "meters shown" : "meters hidden");
        {
            TMixerGuard lock(MixerLock());
            Mixer.Peaks.fill({});
            Mixer.MetersShown = shown;
        }
        Engine.StartPlayback();
        const auto start = std::chrono::steady_clock::now();
        float master = 0.0f, anyTrack = 0.0f;
        while (std::chrono::steady_clock::now() - start < 1s && !(shown && master > 0.0f)) {
            std::this_thread::sleep_for(10ms);
            TMixerGuard lock(MixerLock());
            master = std::max(Mixer.Peaks[0].Left, Mixer.Peaks[0].Right);
            for (const TMixer::TTrackPeaks& p : Mixer.Peaks) anyTrack = std::max({anyTrack, p.Left, p.Right});
        }
        const auto took = std::chrono::steady_clock::now() - start;
        Engine.StopPlayback();
        if (shown) {
            EXPECT_GT(master, 0.1f);
            EXPECT_LT(took, 1s);
        } else {
            EXPECT_EQ(anyTrack, 0.0f);
        }
    }
}
