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
};

} // namespace

TEST_F(LoopPackageTest, PackageHoldsTheSavedProjectAndEachSampleOnce) {
    const std::string project = Dir / "song.qxp";
    ASSERT_EQ(SaveProject(Song, project), ProjectSaved);
    const std::string saved = Bytes(project);
    Song.Tempo = 99;  // an edit after saving is not in the package
    Song.Channel(3).SampleFile = Dir / "other/a.wav";  // same name as the first sample: left out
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
    ::unsetenv("TMPDIR");
    EXPECT_EQ(opened.Tempo, kDefaultTempo);
    EXPECT_EQ(opened.Channel(0).SampleFile, (Dir.Path / "Pulsaro/a.wav").string());
    opened.UI = &NullUserInterface();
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
    EXPECT_EQ(CollectSamples(Song, Dir / "out", Search), 1);  // a.wav once; b.wav is there; c.wav is missing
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
