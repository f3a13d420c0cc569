#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../support/TempDir.h"
#include "EngineFixture.h"
#include "engine/Mixer.h"
#include "engine/StemRender.h"
#include "song/UserInterface.h"

using namespace pulsaro;
using namespace pulsaro::test;

namespace {

// Every sample of a wave file as libsndfile reads it: 16-bit as integers, floats scaled so that
// one 16-bit step is 1.
std::vector<double> ReadSteps(const std::string& path) {
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    std::vector<double> out;
    if (!f) return out;
    std::vector<float> samples(static_cast<size_t>(info.frames) * info.channels);
    sf_read_float(f, samples.data(), static_cast<sf_count_t>(samples.size()));
    sf_close(f);
    for (float v : samples) out.push_back(static_cast<double>(v) * 32768.0);
    return out;
}

std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Scales each effect track by its own gain (1 = untouched), as a plug-in chain would.
struct TGainTracks : TEffectTracks {
    std::array<float, kEffectTracks> Gain;
    TGainTracks() { Gain.fill(1.0f); }
    bool ProcessEffectTrack(int track, float* buffer, int32_t frames) override {
        for (int32_t i = 0; i < 2 * frames; ++i) buffer[i] *= Gain[static_cast<size_t>(track)];
        return true;
    }
};

struct TCancelUI : TUserInterface {
    int Reports = 0;
    std::atomic<bool>* CancelAfter2 = nullptr;
    void RenderProgress(int64_t, int64_t, int32_t, int32_t) override {
        if (++Reports == 2 && CancelAfter2) CancelAfter2->store(true);
    }
};

// One bar of 16 steps at 140 BPM (4725 frames a step) in pattern mode.
struct StemRenderTest : ::testing::Test {
    TTempDir Dir;
    TSong Song;
    TEngine Engine{Song};
    TMixer Mixer{Engine};
    TGainTracks Effects;
    TCancelUI UI;
    static constexpr int32_t kStep = 4725;

    StemRenderTest() {
        Song.Tempo = 140;
        Song.NotesPerPattern = 16;
        Song.PlaylistMode = false;
        Song.CurrentPattern = 1;
        Mixer.Effects = &Effects;
        Mixer.SetBlockSize(512, true);
    }
    TChannel& Ch(int c) { return Song.Channel(c); }
    TStemResult Render(TStemSplit by, TRenderedWAVWriter::TDepth depth = TRenderedWAVWriter::Depth16Bit,
                       const std::atomic<bool>* cancel = nullptr) {
        TStemOptions o;
        o.Folder = Dir.Path;
        o.By = by;
        o.Depth = depth;
        return RenderStems(Mixer, o, UI, cancel);
    }
    // A click: `frames` frames at a constant level.
    void Click(int c, int step, int16_t level, int32_t frames = 64) {
        ConstantSample(Ch(c).Sample, frames, level, level);
        Song.SetStepOn(Ch(c), 1, step, true);
    }
};

TEST(StemFileNameTest, NamesAreNumberedAndSafe) {
    const struct {
        int32_t Number;
        const char* Name;
        const char* Expected;
    } cases[] = {
        {1, "Kick", "01 Kick.wav"},
        {12, "  Snare  ", "12 Snare.wav"},
        {3, "a/b\\c", "03 abc.wav"},
        {4, "..hidden", "04 hidden.wav"},
        {5, ". .x", "05 x.wav"},
        {6, "tab\there\x7f", "06 tabhere.wav"},
        {7, "", "07 Channel 07.wav"},
        {7, " / . ", "07 Channel 07.wav"},
        {120, "Hat", "120 Hat.wav"},
    };
    for (const auto& c : cases) EXPECT_EQ(StemFileName(c.Number, c.Name, "Channel 07"), c.Expected) << c.Name;
    // A long name is cut below the file-name limit, never inside a UTF-8 character.
    std::string longName;
    for (int i = 0; i < 150; ++i) longName += "\xc3\xa9"; // é
    const std::string cut = StemFileName(1, longName, "x");
    EXPECT_LE(cut.size(), 210u);
    EXPECT_EQ(cut.substr(cut.size() - 6), "\xc3\xa9.wav");
}

// The track stems (effect tracks after their effects, the master's own part) add up to the mix,
// through the main filter and the main volume, at both depths; tracks with nothing on them and a
// master that adds nothing are left out.
TEST_F(StemRenderTest, TrackStemsAddUpToTheMix) {
    FillSample(Ch(0).Sample, 30000, [](int32_t i) { return static_cast<int16_t>(9000 * std::sin(i * 0.05)); },
               [](int32_t i) { return static_cast<int16_t>(7000 * std::sin(i * 0.031)); });
    FillSample(Ch(1).Sample, 20000, [](int32_t i) { return static_cast<int16_t>((i * 7919) % 12000 - 6000); },
               [](int32_t i) { return static_cast<int16_t>((i * 104729) % 9000 - 4500); });
    FillSample(Ch(2).Sample, 12000, [](int32_t i) { return static_cast<int16_t>(12000 * std::sin(i * 0.2)); },
               [](int32_t i) { return static_cast<int16_t>(-5000 * std::sin(i * 0.13)); });
    Ch(1).FXTrack = 2; // effect track 3
    Ch(2).FXTrack = 5; // effect track 6
    for (int step : {0, 4, 8, 12}) Song.SetStepOn(Ch(0), 1, step, true);
    for (int step : {2, 6, 10}) Song.SetStepOn(Ch(1), 1, step, true);
    for (int step : {1, 9, 15}) Song.SetStepOn(Ch(2), 1, step, true);
    Song.MainCutoff = 700;
    Song.MainResonance = 300;
    Song.MainVolume = 100;
    Effects.Gain[3] = 0.5f;
    const struct {
        const char* Name;
        TRenderedWAVWriter::TDepth Depth;
        float MasterGain;
        double Tolerance; // in 16-bit steps
    } cases[] = {
        {"16-bit, each file rounded on its own", TRenderedWAVWriter::Depth16Bit, 1.0f, 1.0},
        {"float", TRenderedWAVWriter::DepthFloat, 1.0f, 0.01},
        {"float, a master effect: the master stem carries its change", TRenderedWAVWriter::DepthFloat, 0.7f, 0.01},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::filesystem::remove_all(Dir.Path);
        std::filesystem::create_directories(Dir.Path);
        Effects.Gain[0] = c.MasterGain;
        const TStemResult r = Render(TStemSplit::Track, c.Depth);
        ASSERT_TRUE(r.Ok) << r.Error;
        std::vector<std::string> expected = {"01 FX 1.wav", "03 FX 3.wav", "06 FX 6.wav", "Mix.wav"};
        if (c.MasterGain != 1.0f) expected.insert(expected.begin(), "00 Master.wav");
        EXPECT_EQ(FilesIn(Dir.Path), expected);
        EXPECT_EQ(r.Frames, 16 * kStep);
        const std::vector<double> mix = ReadSteps(Dir / "Mix.wav");
        ASSERT_EQ(mix.size(), 2u * 16 * kStep);
        std::vector<double> sum(mix.size(), 0.0);
        for (const std::string& name : expected) {
            if (name == "Mix.wav") continue;
            const std::vector<double> stem = ReadSteps(Dir / name);
            ASSERT_EQ(stem.size(), mix.size()) << name;
            for (size_t i = 0; i < stem.size(); ++i) sum[i] += stem[i];
        }
        double worst = 0.0, level = 0.0;
        for (size_t i = 0; i < mix.size(); ++i) {
            worst = std::max(worst, std::fabs(sum[i] - mix[i]));
            level = std::max(level, std::fabs(mix[i]));
        }
        EXPECT_LE(worst, c.Tolerance);
        EXPECT_GT(level, 3000.0);
    }
}

// Per-channel stems come before the effect tracks: a song with one click per channel at its own
// step gives stems that each hold exactly their channel's onset at full level (the effect track
// that halves channel 2 is in the mix only); a channel that never plays and one without a sample
// get no file.
TEST_F(StemRenderTest, ChannelStemsHoldOnlyTheirOwnChannel) {
    while (Song.ChannelCount() < 6) Song.AddChannel();
    const int steps[] = {0, 3, 6, 9};
    for (int c = 0; c < 4; ++c) Click(c, steps[c], static_cast<int16_t>(4000 + 1000 * c));
    Ch(0).Name = "Kick";
    Ch(1).Name = "Sn/are";
    Ch(1).FXTrack = 1;
    Effects.Gain[2] = 0.5f;
    ConstantSample(Ch(4).Sample, 64, 5000, 5000); // a sample, but no step on
    Ch(4).Name = "Unused";
    const TStemResult r = Render(TStemSplit::Channel);
    ASSERT_TRUE(r.Ok) << r.Error;
    EXPECT_EQ(r.SilentStems, 1);
    const std::vector<std::string> names = {"01 Kick.wav", "02 Snare.wav", "03 Channel 03.wav", "04 Channel 04.wav"};
    std::vector<std::string> expected = names;
    expected.push_back("Mix.wav");
    EXPECT_EQ(FilesIn(Dir.Path), expected);
    const std::vector<double> mix = ReadSteps(Dir / "Mix.wav");
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(names[static_cast<size_t>(c)]);
        const std::vector<double> stem = ReadSteps(Dir / names[static_cast<size_t>(c)]);
        ASSERT_EQ(stem.size(), mix.size());
        int64_t first = -1, last = -1;
        double peak = 0.0;
        for (size_t i = 0; i < stem.size(); ++i) {
            if (stem[i] == 0.0) continue;
            if (first < 0) first = static_cast<int64_t>(i / 2);
            last = static_cast<int64_t>(i / 2);
            peak = std::max(peak, std::fabs(stem[i]));
        }
        EXPECT_EQ(first, int64_t{steps[c]} * kStep);
        EXPECT_LT(last, int64_t{steps[c]} * kStep + 200); // the click and its release fade
        // The mix at the click: the stem itself, or half of it for the channel on effect track 2.
        const size_t at = 2 * (static_cast<size_t>(steps[c]) * kStep + 20);
        EXPECT_NEAR(mix[at], stem[at] * (c == 1 ? 0.5 : 1.0), 1.0);
        EXPECT_GT(peak, 1000.0);
    }
}

// The echoes of a sample channel and the notes of a synth channel land in their own channel's
// stem, so the channel stems add up to the mix when no effect track, master effect or shared
// echo is in play.
TEST_F(StemRenderTest, EchoesAndSynthNotesStayWithTheirChannel) {
    Click(0, 0, 8000, 2000);
    Ch(0).DelayFeedback = 96;
    Ch(0).DelayEchoes = 3;
    Ch(0).DelayTime = 48; // one step
    Song.MakeKestrel(Ch(1), true);
    for (int step : {4, 8}) {
        Song.SetStep(Ch(1), 1, step, RowKey, 48);
        Song.SetStep(Ch(1), 1, step, RowFlags, kStepOnBit);
    }
    Song.KestrelDelay[2] = 0; // the shared echo silent
    const TStemResult r = Render(TStemSplit::Channel, TRenderedWAVWriter::DepthFloat);
    ASSERT_TRUE(r.Ok) << r.Error;
    EXPECT_EQ(FilesIn(Dir.Path), (std::vector<std::string>{"01 Channel 01.wav", "02 Kestrel #1.wav", "Mix.wav"}));
    const std::vector<double> mix = ReadSteps(Dir / "Mix.wav");
    const std::vector<double> a = ReadSteps(Dir / "01 Channel 01.wav"), b = ReadSteps(Dir / "02 Kestrel #1.wav");
    ASSERT_EQ(a.size(), mix.size());
    ASSERT_EQ(b.size(), mix.size());
    double worst = 0.0;
    for (size_t i = 0; i < mix.size(); ++i) worst = std::max(worst, std::fabs(a[i] + b[i] - mix[i]));
    EXPECT_LE(worst, 0.01);
    EXPECT_GT(std::fabs(a[2 * (kStep + 100)]), 100.0); // the first echo, a step after the click
    // At the first synth note, long after the last echo: the synth in its stem, nothing in the other.
    double synth = 0.0, other = 0.0;
    for (size_t i = 2 * 4 * kStep; i < 2 * 5 * kStep; ++i) {
        synth = std::max(synth, std::fabs(b[i]));
        other = std::max(other, std::fabs(a[i]));
    }
    EXPECT_GT(synth, 100.0);
    EXPECT_EQ(other, 0.0);
}

// A cancel and a write that fails (the file size limit makes writes fail with EFBIG, as a full
// disk does with ENOSPC) leave the folder as it was: an older stem of the same name byte for
// byte, no new file, no temporary file; the engine is back in its live state.
TEST_F(StemRenderTest, CancelOrAFailedWriteLeavesNothing) {
    for (int c = 0; c < 4; ++c) Click(c, 2 * c, 6000, 40000);
    Ch(0).Name = "Kick";
    const std::vector<uint8_t> old = {'o', 'l', 'd'};
    std::ofstream(Dir / "01 Kick.wav", std::ios::binary).write("old", 3);
    enum TFault { Cancel, FileSizeLimit };
    for (const TFault fault : {Cancel, FileSizeLimit}) {
        SCOPED_TRACE(fault == Cancel ? "cancel" : "write fails");
        std::atomic<bool> cancel{false};
        UI.Reports = 0;
        UI.CancelAfter2 = fault == Cancel ? &cancel : nullptr;
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        const rlimit previous = limit;
        auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        if (fault == FileSizeLimit) {
            limit.rlim_cur = 64 * 1024; // each file is 302 KB
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
        }
        const TStemResult r = Render(TStemSplit::Channel, TRenderedWAVWriter::Depth16Bit, &cancel);
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, oldHandler);
        EXPECT_FALSE(r.Ok);
        EXPECT_EQ(r.Cancelled, fault == Cancel);
        if (fault == FileSizeLimit) {
            EXPECT_NE(r.Error.find(std::strerror(EFBIG)), std::string::npos) << r.Error;
        }
        EXPECT_TRUE(r.Files.empty());
        EXPECT_EQ(FilesIn(Dir.Path), std::vector<std::string>{"01 Kick.wav"});
        EXPECT_EQ(ReadBytes(Dir / "01 Kick.wav"), old);
        EXPECT_EQ(Mixer.PauseDepth, 0);
        EXPECT_EQ(Mixer.Stems, nullptr);
        EXPECT_EQ(Engine.Voices.Output.ChannelStems, nullptr);
        EXPECT_EQ(Engine.BlockSize(), 512);
        EXPECT_FALSE(Engine.Rendering);
        EXPECT_TRUE(LockFreeElsewhere());
    }
    UI.CancelAfter2 = nullptr;
    const TStemResult r = Render(TStemSplit::Channel);
    ASSERT_TRUE(r.Ok) << r.Error;
    EXPECT_EQ(r.Files.size(), 5u);
    EXPECT_NE(ReadBytes(Dir / "01 Kick.wav"), old);
}

} // namespace
