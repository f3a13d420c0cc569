// Putting files into channels: the dispatch, the same-name rule, missing and broken files, the
// stored names, automatic names, the Percoda and Synthora renderers and step-value presets.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "../engine/EngineFixture.h"
#include "../support/RecordingUI.h"
#include "../support/TempDir.h"
#include "engine/Engine.h"
#include "engine/KestrelEngine.h"
#include "engine/SampleEffects.h"
#include "import/ChannelFile.h"
#include "import/Percoda.h"
#include "platform/OutsideLibrary.h"
#include "song/Channel.h"
#include "song/SampleSearch.h"
#include "song/Song.h"
#include "song/StepPreset.h"

using namespace pulsaro;
using namespace pulsaro::test;
namespace fs = std::filesystem;

namespace {

void Sox(const std::string& args) {
    ASSERT_EQ(std::system(("sox -D -V1 " + args).c_str()), 0) << args;
}

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

struct ChannelFileTest : ::testing::Test {
    TTempDir Dir;
    TSong Song;
    TRecordingUI UI;
    TEngine Engine{Song};
    TSampleEffects Effects{&Engine.Voices};
    TSampleSearch Search;
    TChannelLoadContext Context{Song, Effects, Search};
    TChannel& Ch = Song.Channel(0);

    ChannelFileTest() {
        fs::create_directories(Dir.Path / "Samples/Kit");
        Search.SamplesFolder = Dir / "Samples";
        Search.SearchFolders = {Search.SamplesFolder};
        Context.Voices = &Engine.Voices;
        Song.UI = &UI;
        ::setenv("XDG_CACHE_HOME", (Dir / "cache").c_str(), 1);  // scripts outside Samples render here
        TOutsideLibrary::SetFolder(PULSARO_LIBRARY_DIR);
        Sox("-n -r 44100 -c 2 -b 16 " + Dir / "Samples/Kit/Tone.wav" + " synth 0.05 sine 440");
        Sox("-n -r 22050 -c 1 -b 8 " + Dir / "other.wav" + " synth 0.1 square 220");
    }
    ~ChannelFileTest() override {
        Song.UI = &NullUserInterface();
        ::unsetenv("XDG_CACHE_HOME");
    }

    bool Load(const std::string& name, bool autoName = false) {
        return LoadChannelFile(Context, Ch, name, autoName, false);
    }
};

} // namespace

TEST_F(ChannelFileTest, WaveFilesLoadThroughTheEffectChainAndSameNameDoesNothing) {
    Ch.Reverse = true;
    ASSERT_TRUE(Load(Dir / "other.wav"));
    EXPECT_EQ(Ch.SampleFile, Dir / "other.wav");  // outside the samples folder: as given
    EXPECT_EQ(Ch.Sample.Length, 4410);             // 0.1 s resampled to 44100 Hz
    const auto data = Ch.Sample.Data;
    EXPECT_FALSE(Load(Dir / "other.wav"));  // the name the channel holds: nothing happens
    EXPECT_EQ(Ch.Sample.Data, data);
    ASSERT_TRUE(ReloadChannelSample(Context, Ch));  // reload reads it again
    EXPECT_NE(Ch.Sample.Data, data);
    EXPECT_EQ(Ch.SampleFile, Dir / "other.wav");
    EXPECT_EQ(UI.Hints.back(), "Loading: other.wav");
}

TEST_F(ChannelFileTest, CompressedSoundFilesLoadAsSamples) {
    // Decoded by libsndfile into the working sample, then through the chain like a wave file.
    for (const char* name : {"Tone.flac", "Tone.ogg"}) {
        SCOPED_TRACE(name);
        const std::string file = Dir / name;
        Sox("-n -r 44100 -c 2 " + file + " synth 0.1 sine 440");
        ASSERT_TRUE(Load(file));
        EXPECT_EQ(Ch.SampleFile, file);
        EXPECT_EQ(Ch.Sample.Length, 4410);
        EXPECT_NE(Ch.Sample.Frames()[2 * 100], 0);
    }
    // A name with such an extension that is no sound leaves the channel silent.
    WriteText(Dir / "broken.flac", "not a sound");
    EXPECT_FALSE(Load(Dir / "broken.flac"));
    EXPECT_EQ(Ch.Sample.Data, nullptr);
}

TEST_F(ChannelFileTest, StoredNamesAndFailures) {
    // Inside the samples folder the name is stored relative to it, with a leading separator.
    ASSERT_TRUE(Load(Dir / "Samples/Kit/Tone.wav"));
    EXPECT_EQ(Ch.SampleFile, "/Kit/Tone.wav");
    EXPECT_EQ(Ch.RootCents, 6000);

    // A file that exists but cannot be read: silent, its name kept.
    WriteText(Dir / "broken.wav", "RIFF\x04\0\0\0WAVEjunk");
    EXPECT_FALSE(Load(Dir / "broken.wav"));
    EXPECT_EQ(Ch.Sample.Data, nullptr);
    EXPECT_EQ(Ch.SampleFile, Dir / "broken.wav");

    // A missing file the search cannot find: silent, empty name.
    ASSERT_TRUE(Load(Dir / "Samples/Kit/Tone.wav"));
    EXPECT_FALSE(Load(Dir / "gone/Nowhere.wav"));
    EXPECT_EQ(Ch.Sample.Data, nullptr);
    EXPECT_EQ(Ch.SampleFile, "");

    // A moved file is found by the search.
    ASSERT_TRUE(Load(Dir / "elsewhere/Tone.wav"));
    EXPECT_EQ(Ch.SampleFile, "/Kit/Tone.wav");

    // An empty name clears sample and name.
    EXPECT_FALSE(Load(""));
    EXPECT_EQ(Ch.Sample.Data, nullptr);
    EXPECT_EQ(Ch.SampleFile, "");
    EXPECT_TRUE(UI.Messages.empty());
}

// A wave file refused for a limit of this program (not for being broken) names itself and the
// limit in a message; the channel is silent and keeps the name as for any unreadable file.
TEST_F(ChannelFileTest, FilesBeyondTheSampleLimitsSayWhy) {
    struct TCase {
        const char* Name;
        std::string Sox;  // sox options and synth length
        std::string Reason;
    } cases[] = {
        {"low.wav", "-r 800 -c 1 -b 16 %s synth 0.1", "its sample rate of 800 Hz is below the lowest a sample may have (1000 Hz)"},
        {"long.wav", "-r 1000 -c 1 -b 8 -e unsigned %s synth 601", "it is longer than a sample may be (10 minutes at 44100 Hz)"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string path = Dir / c.Name;
        std::string args = c.Sox;
        args.replace(args.find("%s"), 2, path);
        Sox("-n " + args + " sine 440");
        UI.Messages.clear();
        EXPECT_FALSE(Load(path));
        EXPECT_EQ(Ch.Sample.Data, nullptr);
        EXPECT_EQ(Ch.SampleFile, path);
        EXPECT_EQ(UI.Messages, std::vector<std::string>{"Error|Cannot load " + path + ": " + c.Reason + "."});
    }
}

TEST_F(ChannelFileTest, AutomaticNamesAndOtherKindsOfFile) {
    ASSERT_TRUE(Load(Dir / "other.wav", true));
    EXPECT_EQ(Ch.Name, "other");
    // A pastel: every component of HSL(h, 0.6, 0.87) lies between 0.79 and 0.95 of full scale.
    for (int shift : {0, 8, 16}) {
        const int c = (Ch.Color >> shift) & 0xFF;
        EXPECT_GE(c, 200);
        EXPECT_LE(c, 243);
    }
    EXPECT_EQ(PastelColor(0), 0xCACAF2);    // hue 0: red 242, green and blue 202
    EXPECT_EQ(PastelColor(240), 0xF2CACA);  // hue 240: blue

    // A Kestrel channel keeps its name and colour; its sample becomes the custom shape.
    TChannel& k = Song.Channel(1);
    Song.MakeKestrel(k, true);
    const std::string name = k.Name;
    const int32_t color = k.Color;
    ASSERT_TRUE(LoadChannelFile(Context, k, Dir / "other.wav", true, true));
    EXPECT_EQ(k.Name, name);
    EXPECT_EQ(k.Color, color);
    EXPECT_NE(k.KestrelState->CustomShape, nullptr);

    // A Kestrel state file changes the parameters and leaves sample and file name alone.
    k.KestrelState->Param(274) = 11;
    ASSERT_EQ(SaveKestrelState(k, Dir / "State.kst"), 0);
    k.KestrelState->Param(274) = 99;
    const auto data = k.Sample.Data;
    EXPECT_FALSE(LoadChannelFile(Context, k, Dir / "State.kst", true, false));
    EXPECT_EQ(k.KestrelState->Param(274), 11);
    EXPECT_EQ(k.Sample.Data, data);
    EXPECT_EQ(k.SampleFile, Dir / "other.wav");

    // Unknown extensions do nothing.
    EXPECT_FALSE(Load(Dir / "notes.txt"));
    EXPECT_EQ(Ch.SampleFile, Dir / "other.wav");
}

TEST_F(ChannelFileTest, StepPresetSetsRowsOfTheCurrentPattern) {
    Song.CurrentPattern = 3;
    // Row 1 (velocity): 10, a bad value (the default), 300 (the maximum); then row 7 from step 0;
    // then row 99 clamps to row 8; more than 64 values stay on step 63.
    std::string text = "' a comment\r\nFXNum=1\r\nval=10\r\nVAL=x\r\nVal=300\r\nFxNum=7\r\nVal=-4\r\nFXNum=99\r\n";
    for (int i = 0; i < 70; ++i) text += "Val=" + std::to_string(i % 2) + "\n";
    WriteText(Dir / "Preset.QPR", text);
    ASSERT_FALSE(Load(Dir / "Preset.QPR"));
    EXPECT_EQ(Ch.Steps.GetStep(3, 0, RowVol), 10);
    EXPECT_EQ(Ch.Steps.GetStep(3, 1, RowVol), FXInfo[RowVol].Default);
    EXPECT_EQ(Ch.Steps.GetStep(3, 2, RowVol), FXInfo[RowVol].Max);
    EXPECT_EQ(Ch.Steps.GetStep(3, 3, RowVol), FXInfo[RowVol].Default);
    EXPECT_EQ(Ch.Steps.GetStep(3, 0, RowKey), 0);
    EXPECT_EQ(Ch.Steps.GetStep(3, 62, RowFlags), 0);  // value 62 % 2
    EXPECT_EQ(Ch.Steps.GetStep(3, 63, RowFlags), 1);  // the last of 70 values: 69 % 2
    EXPECT_EQ(Ch.Steps.Block(1), nullptr);            // other patterns untouched
    EXPECT_TRUE(Song.Modified);
    EXPECT_EQ(Ch.SampleFile, "");
    ASSERT_TRUE(Song.History.Undo(Song));
    EXPECT_EQ(Ch.Steps.GetStep(3, 0, RowVol), FXInfo[RowVol].Default);
}

TEST_F(ChannelFileTest, PercodaScriptsRenderOnceBesideTheScript) {
    const std::string script = Dir / "Samples/Kit/Kick.px";
    fs::copy_file(PULSARO_KIT_DIR "/Kick.px", script);
    ASSERT_TRUE(Load(script, true));
    EXPECT_TRUE(fs::exists(Dir / "Samples/Kit/Kick.WAV"));
    EXPECT_EQ(Ch.SampleFile, "/Kit/Kick.px");
    EXPECT_EQ(Ch.Name, "Kick");
    EXPECT_GT(Ch.Sample.Length, 1000);
    EXPECT_EQ(UI.Hints.front(), "Rendering: kick.px");

    // With the wave file there, the script is never rendered again, even when it is broken now.
    WriteText(script, "not a script");
    ASSERT_TRUE(ReloadChannelSample(Context, Ch));
    EXPECT_TRUE(UI.Messages.empty());
    EXPECT_EQ(std::count(UI.Hints.begin(), UI.Hints.end(), "Rendering: kick.px"), 1);
}

// A script outside the samples folders (named by a song from anywhere) is rendered into the
// user's cache, keyed by its path and contents; nothing is written beside it.
TEST_F(ChannelFileTest, PercodaScriptsElsewhereRenderIntoTheCache) {
    fs::create_directories(Dir.Path / "elsewhere");
    const std::string script = Dir / "elsewhere/Kick.px";
    fs::copy_file(PULSARO_KIT_DIR "/Kick.px", script);
    ASSERT_TRUE(Load(script));
    EXPECT_GT(Ch.Sample.Length, 1000);
    EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(Dir.Path / "elsewhere"), {}), std::vector<fs::path>{script});
    const std::string cached = RenderedScriptCacheName(script);
    EXPECT_EQ(fs::path(cached).parent_path(), Dir.Path / "cache/Pulsaro/rendered");
    EXPECT_TRUE(fs::exists(cached));
    // The same script renders once; an edited one renders anew under another name.
    ASSERT_TRUE(ReloadChannelSample(Context, Ch));
    EXPECT_EQ(std::count(UI.Hints.begin(), UI.Hints.end(), "Rendering: kick.px"), 1);
    fs::copy_file(PULSARO_KIT_DIR "/Snare.px", script, fs::copy_options::overwrite_existing);
    EXPECT_NE(RenderedScriptCacheName(script), cached);
    ASSERT_TRUE(ReloadChannelSample(Context, Ch));
    EXPECT_EQ(std::count(UI.Hints.begin(), UI.Hints.end(), "Rendering: kick.px"), 2);
    EXPECT_EQ(std::distance(fs::directory_iterator(Dir.Path / "elsewhere"), {}), 1);
}

TEST_F(ChannelFileTest, PercodaResultsAndTheirMessages) {
    const std::string newer = Dir / "Newer.px", bad = Dir / "Bad.px", good = Dir / "Good.px";
    WriteText(newer, "percoda 999\n");
    WriteText(bad, "percoda 1\nthis is not a key\n");
    fs::copy_file(PULSARO_KIT_DIR "/Snare.px", good);
    EXPECT_EQ(PercodaRender(newer, Dir / "n.wav"), PercodaTooOld);
    EXPECT_EQ(PercodaRender(bad, Dir / "b.wav"), PercodaBadScript);
    EXPECT_EQ(PercodaRender(Dir / "missing.px", Dir / "m.wav"), PercodaBadFile);
    EXPECT_EQ(PercodaRender(good, Dir / "g.wav"), PercodaDone);
    EXPECT_FALSE(fs::exists(Dir / "b.wav"));
    EXPECT_TRUE(fs::exists(Dir / "g.wav"));

    // Loading the script shows the message and leaves the channel silent under the script's name.
    EXPECT_FALSE(Load(bad));
    ASSERT_EQ(UI.Messages.size(), 1u);
    EXPECT_EQ(UI.Messages[0], "Error|Sorry could not render this PX script due to a problem with the file...");
    EXPECT_EQ(Ch.SampleFile, bad);
    EXPECT_FALSE(Load(newer));
    EXPECT_EQ(UI.Messages[1].rfind("Error|Sorry the version of your libpcwave.so is obsolete.", 0), 0u);
    EXPECT_EQ(PercodaMessage(PercodaNoLibrary), "Error|Sorry you need the libpcwave.so in order to render this loop.");
}

TEST_F(ChannelFileTest, SynthoraPresetsRenderWithTheChannelsSettings) {
    // A first load takes the song tempo, limited to 240.
    Song.Tempo = 300;
    ASSERT_TRUE(Load(PULSARO_DATA_DIR "/Samples/Synthora/BassRiff.SYN"));
    EXPECT_EQ(Ch.RiffTempo, 240);
    EXPECT_TRUE(Ch.UseRiff);
    EXPECT_GE(Ch.RiffBars, 1);
    EXPECT_GT(Ch.Sample.Length, 44100);  // a bar at 240 bpm is a second
    // The hint line: the file being loaded, then the render's progress dots.
    const auto shown = [&](const std::string& hint) {
        return std::find(UI.Hints.begin(), UI.Hints.end(), hint) != UI.Hints.end();
    };
    EXPECT_TRUE(shown("Loading: bassriff.syn"));
    EXPECT_TRUE(shown("Rendering: bassriff.syn"));
    EXPECT_TRUE(shown("Rendering: bassriff.syn......"));

    // Without the riff: one note, RiffBars 1 for a preset that has a riff.
    Ch.UseRiff = false;
    const int32_t withRiff = Ch.Sample.Length;
    ASSERT_TRUE(ReloadChannelSample(Context, Ch));
    EXPECT_EQ(Ch.RiffBars, 1);
    EXPECT_NE(Ch.Sample.Length, withRiff);

    // A preset without a riff clears UseRiff.
    TChannel& other = Song.Channel(1);
    ASSERT_TRUE(LoadChannelFile(Context, other, PULSARO_DATA_DIR "/Samples/Synthora/TomHit.SYN", false, false));
    EXPECT_FALSE(other.UseRiff);
    EXPECT_EQ(other.RiffBars, 0);
}

TEST_F(ChannelFileTest, LoadingWhileTheMixerPlaysNeverReadsFreedData) {
    // A mixer thread renders a voice of the channel's sample while this thread loads files into
    // the channel; under ASan a sample freed under a playing voice shows up at once.
    TKeepTracks keep;
    Engine.TrackStage = &keep;
    Engine.SetBlockSize(2048);
    std::atomic<bool> stop{false};
    std::thread mixer([&] {
        while (!stop) RenderTrack(Engine, 2048);
    });
    for (int round = 0; round < 200; ++round) {
        {
            TMixerGuard lock(MixerLock());
            Engine.Voices.StartVoice(&Ch.Sample, Engine.Clock.BlockStart, 0, nullptr, 0, 0, 1.0f, 0.0f,
                                     Ch.Sample.PlayLength, 0, 0, 1.0f);
        }
        ASSERT_EQ(Load(round % 2 ? Dir / "other.wav" : Dir / "Samples/Kit/Tone.wav"), true);
    }
    stop = true;
    mixer.join();
}
