// The beat-slicing kit liblocator.so, loaded from the build's folder as the program does: loops
// made by sox slice at their hits into wave files and a grid file of the exact layout; hostile
// input fails without leaving files behind; the song built from a sliced loop replays it.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numeric>

#include "../support/RecordingUI.h"
#include "../support/TempDir.h"
#include "engine/Engine.h"
#include "engine/SampleEffects.h"
#include "import/BeatSlicer.h"
#include "import/ChannelFile.h"
#include "platform/OutsideLibrary.h"
#include "song/SampleSearch.h"
#include "song/Song.h"

using namespace pulsaro;
using namespace pulsaro::test;
namespace fs = std::filesystem;

namespace {

// Same sox call as the grid tests: no dither, errors only, and a failed exit status stops only
// this helper.
void Sox(const std::string& args) { ASSERT_EQ(std::system(("sox -D -V1 " + args).c_str()), 0) << args; }

// A file that cannot be opened yields an empty vector.
std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// memcpy avoids a misaligned read and uses host byte order. Callers must keep at + 4 within b.
int32_t Int32At(const std::vector<uint8_t>& b, size_t at) {
    int32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

// A sound file's frames as 16-bit integers, with its format.
struct TSound {
    SF_INFO Info{};
    std::vector<short> Frames;
};

// On an open failure, Info stays zeroed and Frames empty. Frames are interleaved and converted to
// 16 bits by libsndfile.
TSound ReadSound(const std::string& path) {
    TSound s;
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &s.Info);
    if (!f) return s;
    s.Frames.resize(static_cast<size_t>(s.Info.frames * s.Info.channels));
    sf_readf_short(f, s.Frames.data(), s.Info.frames);
    sf_close(f);
    return s;
}

// Lists only the folder's direct entries, sorted so results do not depend on directory order.
std::vector<std::string> FilesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct BeatSlicerTest : ::testing::Test {
    TTempDir Dir;
    // Points the library loader at the build folder before any slicing, and creates the output
    // folder, which slicing does not create.
    BeatSlicerTest() {
        TOutsideLibrary::SetFolder(PULSARO_LIBRARY_DIR);
        fs::create_directories(Dir.Path / "out");
    }
};

// Four 50 ms noise hits half a second apart: one bar at 120 bpm.
const char* const kFourHits = "synth 0.05 noise fade 0 0.05 0.04 pad 0 0.45 repeat 3";

} // namespace

TEST_F(BeatSlicerTest, LoopsSliceAtTheirHitsIntoWaveFilesAndAGridFile) {
    struct TLoop {
        const char* File;
        const char* Make;  // sox output options and effects
        int32_t Bars;
        int Rate, Channels;
        std::vector<int32_t> Hits;  // true slice starts, frames
        int32_t Frames;
        double Tempo;
    };
    // Break: four 0.5 s hits make 2 s, 88200 frames, and 4 beats in 2 s is 120 bpm. Tones: each
    // 0.4 s repeat is 0.1 s of padding, a 0.03 s tone and 0.27 s after it. Six repeats are 2.4 s,
    // 115200 frames, and 2 bars of 8 beats over 2.4 s is 200 bpm.
    const TLoop loops[] = {
        {"Break.wav", "-r 44100 -c 2 -b 16", 1, 44100, 2, {0, 22050, 44100, 66150}, 88200, 120.0},
        // 24-bit mono FLAC at 48 kHz: silence before the first of six sine hits 0.4 s apart. The
        // first slice still starts at 0.
        {"Tones.flac", "-r 48000 -c 1 -b 24", 2, 48000, 1, {0, 4800, 24000, 43200, 62400, 81600, 100800}, 115200, 200.0},
    };
    for (const TLoop& loop : loops) {
        SCOPED_TRACE(loop.File);
        const std::string file = Dir / loop.File;
        const std::string stem = fs::path(loop.File).stem().string();
        Sox("-n " + std::string(loop.Make) + " " + file + " " +
            (loop.Rate == 44100 ? kFourHits : "synth 0.03 sine 200 fade 0 0.03 0.02 pad 0.1 0.27 repeat 5"));
        ASSERT_TRUE(SliceLoop(file, loop.Bars, Dir / "out"));  // a trailing "/" is added

        const std::vector<uint8_t> grid = ReadBytes(BeatGridFile(file, Dir / "out"));
        const size_t n = loop.Hits.size() + 1;
        // n positions include the loop's end, with one empty name for each of the n - 1 slices at
        // 5 bytes each. For Break, n = 5 gives 117 bytes.
        ASSERT_EQ(grid.size(), 4 + 51 + 9 + 4 + 4 * n + 5 + 4 + 5 * (n - 1));
        EXPECT_EQ(Int32At(grid, 0), 51);
        EXPECT_EQ(std::string(grid.begin() + 4, grid.begin() + 15), "PulsaroGrid");
        EXPECT_EQ(Int32At(grid, 4 + 23), loop.Rate);
        double tempo;
        std::memcpy(&tempo, grid.data() + 4 + 27, 8);
        EXPECT_DOUBLE_EQ(tempo, loop.Tempo);  // bars x 4 beats over the loop's duration
        EXPECT_EQ(Int32At(grid, 4 + 35), 0);
        EXPECT_EQ(Int32At(grid, 4 + 39), loop.Bars);
        // The last 8 header bytes are zero.
        EXPECT_EQ(std::vector<uint8_t>(grid.begin() + 4 + 43, grid.begin() + 55), std::vector<uint8_t>(8, 0));
        EXPECT_EQ(std::string(grid.begin() + 55, grid.begin() + 64), "Positions");
        ASSERT_EQ(Int32At(grid, 64), static_cast<int32_t>(n));
        std::vector<int32_t> positions;
        for (size_t k = 0; k < n; ++k) positions.push_back(Int32At(grid, 68 + 4 * k));
        EXPECT_EQ(positions.front(), 0);
        EXPECT_EQ(positions.back(), loop.Frames);
        // The first and last positions are checked exactly above, so only the inner slice starts
        // are checked here.
        for (size_t k = 1; k < loop.Hits.size(); ++k)
            EXPECT_NEAR(positions[k], loop.Hits[k], loop.Rate / 200) << "slice " << k + 1;  // 5 ms
        size_t at = 68 + 4 * n;
        EXPECT_EQ(std::string(grid.begin() + at, grid.begin() + at + 5), "Names");
        EXPECT_EQ(Int32At(grid, at + 5), static_cast<int32_t>(n - 1));
        for (at += 9; at < grid.size(); at += 5) {
            EXPECT_EQ(Int32At(grid, at), 1);  // empty names
            EXPECT_EQ(grid[at + 4], 0);
        }

        // Each slice: 16-bit wave of the loop's format, holding exactly its frames of the loop.
        const TSound original = ReadSound(file);
        int64_t total = 0;
        for (size_t k = 1; k < n; ++k) {
            char name[64];
            // Slice files are named after the loop's stem with a two-digit index and the extension
            // ".WAV".
            std::snprintf(name, sizeof name, "%s %02zu.WAV", stem.c_str(), k);
            SCOPED_TRACE(name);
            const TSound slice = ReadSound(Dir / ("out/" + std::string(name)));
            EXPECT_EQ(slice.Info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
            EXPECT_EQ(slice.Info.samplerate, loop.Rate);
            ASSERT_EQ(slice.Info.channels, loop.Channels);
            // Each slice spans exactly the gap between consecutive positions, so the slices tile
            // the loop with no gap or overlap; total checks the sum.
            ASSERT_EQ(slice.Info.frames, positions[k] - positions[k - 1]);
            total += slice.Info.frames;
            int maxError = 0;
            for (size_t i = 0; i < slice.Frames.size(); ++i)
                maxError = std::max(maxError, std::abs(slice.Frames[i] -
                                                       original.Frames[positions[k - 1] * loop.Channels + i]));
            EXPECT_LE(maxError, 1);  // 1 LSB: the 24-bit loop is rounded to 16 bits
        }
        EXPECT_EQ(total, loop.Frames);
    }
    // Break's four slices and grid file, plus Tones' seven slices and grid file, and nothing else.
    EXPECT_EQ(FilesIn(Dir.Path / "out").size(), 4u + 1 + 7 + 1);  // no temporary files left behind
}

TEST_F(BeatSlicerTest, HostileInputFailsAndWritesNothing) {
    const std::string loop = Dir / "loop.wav";
    Sox("-n -r 44100 -c 2 -b 16 " + loop + " " + kFourHits);
    std::ofstream(Dir / "notes.wav") << "this is not a sound file\n";
    Sox("-n -r 44100 -c 2 -b 16 " + Dir / "empty.wav" + " trim 0 0");
    Sox("-n -r 44100 -c 1 -b 16 " + Dir / "long.wav" + " synth 100 sine 100");
    struct TCase {
        const char* What;
        std::string Loop;
        int32_t Bars;
        std::string Folder;
    };
    // 1 and 8 bars succeed elsewhere; 0, 9 and -1 must fail.
    const TCase cases[] = {
        {"not audio", Dir / "notes.wav", 1, Dir / "out"},
        {"empty loop", Dir / "empty.wav", 1, Dir / "out"},
        {"missing loop", Dir / "gone.wav", 1, Dir / "out"},
        {"longer than the kit takes", Dir / "long.wav", 8, Dir / "out"},
        {"0 bars", loop, 0, Dir / "out"},
        {"9 bars", loop, 9, Dir / "out"},
        {"negative bars", loop, -1, Dir / "out"},
        {"missing folder", loop, 1, Dir / "out/none"},
        {"empty loop name", "", 1, Dir / "out"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_FALSE(SliceLoop(c.Loop, c.Bars, c.Folder));
        // Checked after every case, so files left by any single case are caught at that case.
        EXPECT_TRUE(FilesIn(Dir.Path / "out").empty());
    }
}

TEST_F(BeatSlicerTest, ASlicedLoopBecomesASongThatReplaysIt) {
    TSong song;
    TRecordingUI ui;
    song.UI = &ui;
    TEngine engine(song);
    TSampleEffects effects(&engine.Voices);
    TSampleSearch search;
    TChannelLoadContext context(song, effects, search);
    context.Voices = &engine.Voices;
    TBeatGridImport import(context);
    import.NewSong.TemplateFile = EmptyKitTemplate(PULSARO_DATA_DIR "/Samples");
    const std::string loop = Dir / "Break.wav";
    Sox("-n -r 44100 -c 2 -b 16 " + loop + " " + kFourHits);

    // A failure shows the one message and leaves the song as it is.
    song.Title = "Before";
    // Nine bars is refused by the slicer, so the grid import never runs.
    EXPECT_FALSE(SliceLoopToSong(song, loop, 9, Dir / "out", import));
    EXPECT_EQ(ui.Messages, std::vector<std::string>{kSliceErrorMessage});
    EXPECT_EQ(song.Title, "Before");

    // The folder is given with a trailing slash here and without one above.
    ASSERT_TRUE(SliceLoopToSong(song, loop, 1, Dir / "out/", import));
    EXPECT_EQ(song.Title, "Break");
    EXPECT_EQ(song.Tempo, 120);
    EXPECT_EQ(song.NotesPerPattern, 16);
    ASSERT_EQ(song.ChannelCount(), 4);
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        // One bar of 16 steps with the four hits 0.5 s apart lands on steps 0, 4, 8 and 12.
        EXPECT_TRUE(song.Channel(c).Steps.IsStepOn(1, 4 * c));
        // The grid carries empty names, so each channel takes the name of its slice file.
        EXPECT_EQ(song.Channel(c).Name, "Break 0" + std::to_string(c + 1));
        EXPECT_NEAR(song.Channel(c).Sample.Length, 22050, 30);
    }

    // One bar of the song against the loop: their loudness envelopes (5 ms windows) match.
    constexpr int kWindow = 220;
    const TSound original = ReadSound(loop);
    // 88200 frames is one 2 s bar at 120 bpm. The buffer is interleaved stereo, so index 2 * i
    // reads the left channel, as it does in the loop.
    const std::vector<float> rendered = RenderSongToBuffer(song, 88200);
    std::vector<double> a, b;
    // Only whole windows count: 400 of them, with the last 200 frames dropped.
    for (int w = 0; w + kWindow <= 88200; w += kWindow) {
        double ea = 0, eb = 0;
        for (int i = w; i < w + kWindow; ++i) {
            ea += std::pow(original.Frames[2 * i] / 32768.0, 2);
            eb += std::pow(rendered[2 * static_cast<size_t>(i)], 2);
        }
        a.push_back(std::sqrt(ea / kWindow));
        b.push_back(std::sqrt(eb / kWindow));
    }
    // Pearson correlation of the two RMS envelopes, which ignores overall gain but requires the
    // hits to fall in the same windows.
    auto mean = [](const std::vector<double>& v) { return std::accumulate(v.begin(), v.end(), 0.0) / v.size(); };
    const double ma = mean(a), mb = mean(b);
    double sab = 0, saa = 0, sbb = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        sab += (a[i] - ma) * (b[i] - mb);
        saa += (a[i] - ma) * (a[i] - ma);
        sbb += (b[i] - mb) * (b[i] - mb);
    }
    EXPECT_GT(sab / std::sqrt(saa * sbb), 0.95);
    // The rendered bar must be audible, not merely correlated.
    EXPECT_GT(mb, 0.0);
    // The local ui is destroyed before song, so song must stop pointing at it.
    song.UI = &NullUserInterface();
}
