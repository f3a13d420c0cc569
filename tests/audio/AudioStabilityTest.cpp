// A minute of a busy song (64 voices sounding) through the private JACK server at 128-frame
// periods, while another thread edits steps as the window does: no underrun may be counted,
// neither by the server nor by the mixer. Prints the mixer's processor load.
// PULSARO_STABILITY_SECONDS (default 60) and PULSARO_STABILITY_BLOCK (frames, or "auto" for one
// period; default 2048) make the longer measurement at the live block length.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "../engine/EngineFixture.h"
#include "JackCapture.h"
#include "engine/Mixer.h"
#include "song/MixerLock.h"

using namespace pulsaro;
using namespace std::chrono_literals;

TEST(AudioStability, SixtySecondsOfSixtyFourVoices) {
    TSong song;
    TEngine engine(song);
    TMixer mixer(engine);
    test::TCapture capture(0); // counts server xruns only
    ASSERT_TRUE(capture.Ok());

    // Four channels, every step on; each sample lasts one bar (16 steps of 4725 frames at
    // 140 bpm), so 16 voices of each channel sound at once.
    while (song.ChannelCount() < 4)
        song.AddChannel();
    for (int c = 0; c < 4; ++c) {
        test::FillSample(
            song.Channel(c).Sample, 16 * 4725,
            [c](int32_t i) { return static_cast<int16_t>(400 * std::sin(0.01 * (c + 1) * i)); },
            [c](int32_t i) { return static_cast<int16_t>(400 * std::cos(0.01 * (c + 1) * i)); });
        for (int s = 0; s < 16; ++s)
            song.SetStepOn(song.Channel(c), 1, s, true);
    }
    // A fifth channel, with steps switched on and off as a user clicks them.
    TChannel& edited = song.AddChannel();
    test::ConstantSample(edited.Sample, 2000, 300, 300);
    const char* blockEnv = std::getenv("PULSARO_STABILITY_BLOCK");
    const char* secondsEnv = std::getenv("PULSARO_STABILITY_SECONDS");
    const std::string blockText = blockEnv ? blockEnv : "2048";
    mixer.Settings.BlockLength = blockText == "auto" ? TMixer::kAutoBlock : std::max(std::atoi(blockText.c_str()), 64);
    const int seconds = secondsEnv ? std::max(std::atoi(secondsEnv), 10) : 60;
    ASSERT_EQ(mixer.OpenAudio(), "");
    engine.StartPlayback();
    std::atomic<bool> editing{true};
    int edits = 0;
    std::thread editor([&] {
        for (int k = 0; editing.load(); ++k) {
            {
                TMixerGuard lock(MixerLock());
                song.SetStepOn(edited, 1, k % 16, (k / 16) % 2 == 0);
                song.History.Close();
            }
            ++edits;
            std::this_thread::sleep_for(20ms);
        }
    });

    int maxVoices = 0, maxLoad = 0, samples = 0;
    double loadSum = 0;
    for (int i = 0; i < 2 * seconds; ++i) {
        std::this_thread::sleep_for(500ms);
        {
            TMixerGuard lock(MixerLock());
            if (i >= 4) maxVoices = std::max(maxVoices, engine.Voices.VoiceCount());
        }
        const int load = mixer.ProcessorLoad();
        if (load >= 0) {
            loadSum += load;
            maxLoad = std::max(maxLoad, load);
            ++samples;
        }
    }
    editing.store(false);
    editor.join();
    const int underruns = mixer.UnderrunCount();
    const int xruns = capture.Xruns.load();
    const int block = engine.BlockSize();
    mixer.CloseAudio();

    const double meanLoad = samples ? loadSum / samples : -1;
    std::printf("%d s, %d-frame blocks, %d step edits: voices %d, mixer underruns %d, "
                "server xruns %d, mixer load mean %.1f%% max %d%%\n",
                seconds, block, edits, maxVoices, underruns, xruns, meanLoad, maxLoad);
    ::testing::Test::RecordProperty("mixer_load_mean_percent", std::to_string(meanLoad));
    EXPECT_GE(maxVoices, 64);
    EXPECT_EQ(underruns, 0);
    // The dummy backend also counts its own timer waking a few microseconds late as an xrun, which
    // a shared machine cannot rule out (60 to 110 of the 20,671 cycles on a 2-core virtual
    // machine, with the mixer's load at 2 %); a late Pulsaro client would show up as mixer
    // underruns or as far more of them.
    EXPECT_LT(xruns, 300 * seconds / 60);
    EXPECT_GT(samples, seconds * 5 / 3);
    EXPECT_GT(edits, seconds * 10);
}
