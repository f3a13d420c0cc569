// Taking a song's samples along: zipped loop packages, collecting and click-marked samples.
#include <gtest/gtest.h>
#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "../support/RecordingUI.h"
#include "../support/TempDir.h"
#include "engine/WaveWriter.h"
#include "platform/TempFolder.h"
#include "song/Channel.h"
#include "song/LoopPackage.h"
#include "song/OpenFile.h"
#include "song/ProjectFile.h"
#include "song/SampleSearch.h"
#include "song/Song.h"

using namespace pulsaro;
using namespace pulsaro::test;
namespace fs = std::filesystem;

namespace {

std::string Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

struct TEntry {
    std::string Name, Data;
    zip_uint16_t Method;
};

std::vector<TEntry> Entries(const std::string& zipFile) {
    std::vector<TEntry> out;
    int error = 0;
    zip_t* z = zip_open(zipFile.c_str(), ZIP_RDONLY, &error);
    if (!z) return out;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st);
        std::string data(st.size, '\0');
        zip_file_t* f = zip_fopen_index(z, static_cast<zip_uint64_t>(i), 0);
        zip_fread(f, data.data(), st.size);
        zip_fclose(f);
        out.push_back({st.name, data, st.comp_method});
    }
    zip_discard(z);
    return out;
}

// A song of four channels: two share a.wav, one names b.wav in another folder, one a missing file.
struct LoopPackageTest : ::testing::Test {
    TTempDir Dir;
    TSong Song;
    TRecordingUI UI;
    TSampleSearch Search;

    LoopPackageTest() {
        Write(Dir.Path / "samples/a.wav", "sound a");
        Write(Dir.Path / "more/b.wav", "sound b");
        Write(Dir.Path / "other/a.wav", "another a");
        Song.Channel(0).SampleFile = Dir / "samples/a.wav";
        Song.Channel(1).SampleFile = Dir / "samples/a.wav";
        Song.Channel(2).SampleFile = Dir / "more/b.wav";
        Song.Channel(3).SampleFile = Dir / "gone/c.wav";
    }
    // The first three channels' samples as the loader leaves them: read as sound.
    void LoadFirstThree() {
        for (int i = 0; i < 3; ++i) Song.Channel(i).Sample.Allocate(4);
    }
};

} // namespace

TEST_F(LoopPackageTest, PackageHoldsTheSavedProjectAndEachSampleOnce) {
    LoadFirstThree();
    const std::string project = Dir / "song.qxp";
    ASSERT_EQ(SaveProject(Song, project), ProjectSaved);
    const std::string saved = Bytes(project);
    Song.Tempo = 99;  // an edit after saving is not in the package
    const std::string zipFile = Dir / "song.zip";
    Write(zipFile, "an old archive");
    ASSERT_EQ(BuildLoopPackage(Song, project, zipFile, Search, UI), "");
    const auto entries = Entries(zipFile);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].Name, "song.qxp");
    EXPECT_EQ(entries[0].Data, saved);
    EXPECT_EQ(entries[1].Name, "a.wav");
    EXPECT_EQ(entries[1].Data, "sound a");
    EXPECT_EQ(entries[2].Name, "b.wav");
    for (const TEntry& e : entries) EXPECT_EQ(e.Method, ZIP_CM_DEFLATE);
    EXPECT_EQ(UI.Hints.front(), "Processing zip file");
    EXPECT_EQ(UI.Hints.back(), "");
    EXPECT_EQ(UI.Messages.back(), "Warning|These samples were not loaded as sound and are not in the package:\r" +
                                      (Dir / "gone/c.wav"));

    // On a machine without the original samples the package opens: the project comes out of the
    // temporary folder and finds its samples beside it.
    fs::remove_all(Dir.Path / "samples");
    ::setenv("TMPDIR", Dir.Path.c_str(), 1);
    TSong opened;
    opened.UI = &UI;
    TSampleSearch search;
    TOpenOptions options;
    options.Load.Search = &search;
    options.Load.KeepMissingSamples = true;
    EXPECT_EQ(OpenFile(opened, zipFile, options), ProjectLoaded);
    const fs::path temp = TemporaryFolder();
    ::unsetenv("TMPDIR");
    EXPECT_EQ(opened.Tempo, kDefaultTempo);
    EXPECT_EQ(opened.Channel(0).SampleFile, (temp / "a.wav").string());
    opened.UI = &NullUserInterface();
}

// A package ships only what the song's channels loaded as sound, always under a ".qxp" project
// name, and two samples of one file name both arrive, each channel finding its own.
TEST_F(LoopPackageTest, OnlyLoadedSamplesGoInEachUnderItsOwnName) {
    Write(Dir.Path / "secret.txt", "the user's own secret");
    TSong song;
    while (song.ChannelCount() < 4) song.AddChannel();
    const std::string secretPaths[] = {Dir / "secret.txt", "../../../../" + (Dir / "secret.txt")};
    song.Channel(0).SampleFile = secretPaths[0];  // named by a received song, nothing loaded
    song.Channel(1).SampleFile = secretPaths[1];
    song.Channel(2).SampleFile = Dir / "samples/a.wav";
    song.Channel(3).SampleFile = Dir / "other/a.wav";
    song.Channel(2).Sample.Allocate(4);
    song.Channel(3).Sample.Allocate(4);
    const std::string project = Dir / "song.data";  // no .qxp ending
    ASSERT_EQ(SaveProject(song, project), ProjectSaved);
    const std::string zipFile = Dir / "song.zip";
    ASSERT_EQ(BuildLoopPackage(song, project, zipFile, Search, UI), "");
    std::vector<std::string> names;
    for (const TEntry& e : Entries(zipFile)) {
        names.push_back(e.Name);
        EXPECT_NE(e.Data, "the user's own secret") << e.Name;
    }
    EXPECT_EQ(names, (std::vector<std::string>{"song.qxp", "a.wav", "a (2).wav"}));
    ASSERT_FALSE(UI.Messages.empty());
    for (const std::string& secret : secretPaths) EXPECT_NE(UI.Messages.back().find(secret), std::string::npos);

    // Opened elsewhere, channel 3 plays the second a.wav.
    fs::remove_all(Dir.Path / "samples");
    fs::remove_all(Dir.Path / "other");
    ::setenv("TMPDIR", Dir.Path.c_str(), 1);
    TSong opened;
    opened.UI = &UI;
    TSampleSearch search;
    TOpenOptions options;
    options.Load.Search = &search;
    EXPECT_EQ(OpenFile(opened, zipFile, options), ProjectLoaded);
    ::unsetenv("TMPDIR");
    ASSERT_GE(opened.ChannelCount(), 4);
    EXPECT_EQ(Bytes(opened.Channel(2).SampleFile), "sound a");
    EXPECT_EQ(Bytes(opened.Channel(3).SampleFile), "another a");
    opened.UI = &NullUserInterface();

    // A zipped song is no project to pack: refused, nothing written.
    EXPECT_NE(BuildLoopPackage(song, zipFile, Dir / "again.zip", Search, UI), "");
    EXPECT_FALSE(fs::exists(Dir.Path / "again.zip"));
}

TEST_F(LoopPackageTest, AFailedPackageLeavesTheOldArchive) {
    const std::string zipFile = Dir / "keep.zip";
    Write(zipFile, "an old archive");
    EXPECT_NE(BuildLoopPackage(Song, Dir / "never-saved.qxp", zipFile, Search, UI), "");
    EXPECT_EQ(Bytes(zipFile), "an old archive");
    EXPECT_NE(BuildLoopPackage(Song, Dir / "song.qxp", Dir / "no/such/folder/x.zip", Search, UI), "");
}

TEST_F(LoopPackageTest, CollectingCopiesEachSampleOnceAndNeverOverwrites) {
    EXPECT_EQ(DistinctSampleCount(Song), 3);
    EXPECT_EQ(CollectSamplesText(Song), "Copy the 3 samples this project uses to...");
    Write(Dir.Path / "out/b.wav", "the user's own b");
    LoadFirstThree();
    Write(Dir.Path / "secret.txt", "the user's own secret");
    Song.Channel(1).SampleFile = Dir / "secret.txt";  // named, never loaded as sound
    Song.Channel(1).Sample.Clear();
    std::vector<std::string> leftOut;
    EXPECT_EQ(CollectSamples(Song, Dir / "out", Search, &leftOut), 1);  // a.wav; b.wav is there; c.wav is missing
    EXPECT_EQ(leftOut, (std::vector<std::string>{Dir / "secret.txt", Dir / "gone/c.wav"}));
    EXPECT_FALSE(fs::exists(Dir.Path / "out/secret.txt"));
    EXPECT_EQ(Bytes(Dir.Path / "out/a.wav"), "sound a");
    EXPECT_EQ(Bytes(Dir.Path / "out/b.wav"), "the user's own b");
}

TEST_F(LoopPackageTest, ClickMarkedSamplesFrameEveryLoadedSample) {
    TWAVSample& s = Song.Channel(2).Sample;
    s.Allocate(10);
    s.Frames()[0] = 1234;
    Song.Channel(0).SampleFile = Dir / "samples/Kick.px";
    Song.Channel(0).Sample.Allocate(5);
    fs::create_directories(Dir.Path / "marked");
    std::string error;
    EXPECT_EQ(SaveClickMarkedSamples(Song, Dir / "marked", &error), 2);  // channels without data write nothing
    EXPECT_EQ(error, "");
    // 44-byte header and INFO aside, the marker frames surround the sample: 2048 + 256 + 10 + 256 + 2048.
    const std::string b = Bytes(Dir.Path / "marked/b.wav");
    EXPECT_GE(b.size(), 4u * (2048 + 256 + 10 + 256 + 2048));
    EXPECT_TRUE(fs::exists(Dir.Path / "marked/Kick.wav"));
}
