// A note played on a MIDI keyboard, from the moment it reaches the server to the moment its
// sound leaves our output: a test client sends clicks at known frames, spread over the period,
// to our remote input while the output runs at the device's own block length; the captured
// onsets give each note's latency. PULSARO_LATENCY_NOTES sets the number of notes (100).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "../engine/EngineFixture.h"
#include "automation/Automation.h"
#include "engine/Mixer.h"
#include "midi/Midi.h"
#include "song/MixerLock.h"
#include "JackCapture.h"
#include "JackMidi.h"

using namespace pulsaro;
using namespace pulsaro::test;
using namespace std::chrono_literals;

namespace {

constexpr uint32_t kPeriod = 128;
// Notes 8 periods and 37 frames apart: each lands at another offset within its period.
constexpr uint32_t kSpacing = 8 * kPeriod + 37;

int NoteCount() {
    const char* n = std::getenv("PULSARO_LATENCY_NOTES");
    return n ? std::clamp(std::atoi(n), 10, 5000) : 100;
}

struct MidiLatencyTest : ::testing::Test {
    TSong Song;
    TEngine Engine{Song};
    TMixer Mixer{Engine};
    TAutomation Automation{Song};
    TMidi Midi{Engine, Mixer, Automation, NullUserInterface()};
    TJackMidi Jack;
    const int Notes = NoteCount();
    TCapture Capture{static_cast<size_t>(Notes) * kSpacing + 44100};

    void SetUp() override {
        ASSERT_TRUE(Jack.Ok() && Capture.Ok()) << "no JACK server named " << std::getenv("JACK_DEFAULT_SERVER");
        test::ConstantSample(Song.Channel(0).Sample, 64, 16000, 16000); // a click
        Song.Select(0);
        Mixer.Settings.BlockLength = TMixer::kAutoBlock;
    }
};

} // namespace

TEST_F(MidiLatencyTest, NotesSoundAConstantDelayAfterTheyArrive) {
    ASSERT_EQ(Mixer.OpenAudio(), "");
    ASSERT_TRUE(Capture.Connect());
    ASSERT_TRUE(Midi.OpenInputPort(Midi.MidiIn, std::string("JACK: ") + TJackMidi::kName + ":out"));
    EXPECT_EQ(Engine.BlockSize(), static_cast<int32_t>(kPeriod)) << "the block follows the period";
    Capture.Record(true);
    std::this_thread::sleep_for(200ms);
    const int32_t staleBefore = Mixer.UnderrunCount();
    const uint32_t first = Jack.Now() + 4096;
    std::vector<uint32_t> sent;
    for (int k = 0; k < Notes; ++k) {
        sent.push_back(first + static_cast<uint32_t>(k) * kSpacing);
        Jack.Schedule(sent.back(), {0x90, 60, 127});
    }
    ASSERT_TRUE(TJackMidi::WaitUntil([&] { return static_cast<int32_t>(Jack.Now() - sent.back()) > 4096; },
                                     std::chrono::milliseconds(1000 + 30 * Notes)));
    Capture.Record(false);
    // A cycle the server missed, or a block the mixer did not deliver in time, delays or drops
    // what follows it: only clean runs hold the bounds.
    const int xruns = Capture.Xruns.load();
    const bool clean = xruns == 0 && Mixer.UnderrunCount() == staleBefore;
    const size_t frames = Capture.Frames();
    ASSERT_GT(frames, 0u);
    const uint32_t base = Capture.FirstFrame();

    // Each note's onset: the first sound at or after the frame it was sent, before the next note.
    std::vector<int64_t> latency;
    std::vector<uint32_t> heard;
    int silent = 0;
    for (uint32_t s : sent) {
        const int64_t from = static_cast<int32_t>(s - base);
        ASSERT_GE(from, 0) << "the capture started late";
        int64_t at = -1;
        for (int64_t i = from; i < from + kSpacing && i < static_cast<int64_t>(frames); ++i) {
            if (Capture.Left[static_cast<size_t>(i)] != 0.0f) {
                at = i;
                break;
            }
        }
        if (at < 0) {
            ++silent;
            continue;
        }
        latency.push_back(at - from);
        heard.push_back(s);
    }
    if (clean) {
        EXPECT_EQ(silent, 0) << "notes without sound";
    }
    ASSERT_FALSE(latency.empty());
    std::vector<int64_t> sorted = latency;
    std::sort(sorted.begin(), sorted.end());
    const int64_t median = sorted[sorted.size() / 2], best = sorted.front(), worst = sorted.back();
    std::printf("MIDI note to sound, %d notes: median %lld, worst %lld, spread %lld frames (%d xruns, %d stale "
                "blocks, %d notes not heard)\n",
                Notes, static_cast<long long>(median), static_cast<long long>(worst),
                static_cast<long long>(worst - best), xruns, Mixer.UnderrunCount() - staleBefore, silent);
    RecordProperty("median_frames", static_cast<int>(median));
    RecordProperty("worst_frames", static_cast<int>(worst));
    RecordProperty("spread_frames", static_cast<int>(worst - best));
    RecordProperty("xruns", xruns);
    if (clean) {
        for (size_t k = 0; k < latency.size(); ++k)
            EXPECT_LE(latency[k], int64_t{3 * kPeriod}) << "note sent at " << heard[k];
    }
}
