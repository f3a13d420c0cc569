// Building a song from a grid file: pattern length, tempo and step positions, the 47/48 rounding,
// later patterns switching playlist mode on, names and slice files, the unsaved-changes question,
// and grid files that are missing, truncated or hostile.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>

#include "../support/GridBuilder.h"
#include "../support/RecordingUI.h"
#include "../support/TempDir.h"
#include "engine/Engine.h"
#include "engine/SampleEffects.h"
#include "import/BeatGrid.h"
#include "import/BeatSlicer.h"
#include "import/ChannelFile.h"
#include "song/OpenFile.h"
#include "song/SampleSearch.h"
#include "song/Song.h"
#include "../support/SequencerRead.h"

using namespace pulsaro;
using namespace pulsaro::test;
namespace fs = std::filesystem;

namespace {

// Runs sox without dither (-D) and with only its error messages (-V1), and fails on a nonzero exit
// status with the command shown. A fatal assertion here returns only from this helper, so the
// calling test goes on.
void Sox(const std::string& args) { ASSERT_EQ(std::system(("sox -D -V1 " + args).c_str()), 0) << args; }

// A step that is on, with its shift.
struct TPlaced {
    // Pattern is 1-based and Shift is the step's RowShift value, in 48ths of a step. The defaulted
    // == lets whole vectors be compared with EXPECT_EQ.
    int Channel, Pattern, Step, Shift;
    bool operator==(const TPlaced&) const = default;
};

// Lets gtest print a failing vector of placed steps field by field instead of as raw bytes.
std::ostream& operator<<(std::ostream& os, const TPlaced& p) {
    return os << "{ch " << p.Channel << ", pat " << p.Pattern << ", step " << p.Step << ", shift " << p.Shift << "}";
}

// Members are built in declaration order, and each depends on an earlier one: Engine on Song,
// Effects on Engine's voices, Context on Song, Effects and Search, Import on Context. Reordering
// them would hand a constructor an unbuilt object.
struct BeatGridTest : ::testing::Test {
    TTempDir Dir;
    TSong Song;
    TRecordingUI UI;
    TEngine Engine{Song};
    TSampleEffects Effects{&Engine.Voices};
    TSampleSearch Search;
    TChannelLoadContext Context{Song, Effects, Search};
    TBeatGridImport Import{Context};
    // Every value the import passes to SetPlaylistMode, in order.
    std::vector<bool> ModeSwitches;

    BeatGridTest() {
        Search.SearchFolders = {Dir.Path.string()};
        Context.Voices = &Engine.Voices;
        Song.UI = &UI;
        // New songs start from the empty kit template; the tests below rely on it bringing four
        // channels.
        Import.NewSong.TemplateFile = EmptyKitTemplate(PULSARO_DATA_DIR "/Samples");
        // Only the file name of this path appears in the unsaved-changes question, as "Save
        // changes to untitled.qxp?".
        Import.NewSong.CurrentFileName = "/music/Loops/untitled.qxp";
        // Records the call and then forwards it, so tests can check both that the switch was asked
        // for and that the engine acted on it.
        Import.SetPlaylistMode = [this](bool on) {
            ModeSwitches.push_back(on);
            Engine.SetPlaylistMode(on);
        };
    }
    // Song outlives UI, which is declared after it and destroyed first, so Song must stop pointing
    // at it.
    ~BeatGridTest() override { Song.UI = &NullUserInterface(); }

    // Writes the grid under the given name in the temporary folder and imports that file; the song
    // title comes from the file name without its extension.
    TBeatGridResult Build(const TGridBuilder& grid, const std::string& name = "groove.zgr") {
        grid.Write(Dir / name);
        return ImportBeatGrid(Song, Dir / name, Import);
    }

    // Scans patterns 1 to 3 channel by channel, so expected vectors list steps grouped by channel,
    // then by pattern and step.
    std::vector<TPlaced> Placed() const {
        std::vector<TPlaced> placed;
        for (int c = 0; c < Song.ChannelCount(); ++c)
            for (int pattern = 1; pattern <= 3; ++pattern)
                for (int step = 0; step < kStepsPerRow; ++step)
                    if (Song.Channel(c).Steps.IsStepOn(pattern, step))
                        placed.push_back({c, pattern, step, Song.Channel(c).Steps.GetStep(pattern, step, RowShift)});
        return placed;
    }

    // A song that differs from every grid's result, marked unmodified.
    void MakeDistinctSong() {
        Song.Title = "Before";
        Song.Tempo = 133;
        Song.AddChannel().Name = "kept";
        Song.Modified = false;
    }
    // Checks only fields that a finished import would overwrite.
    void ExpectDistinctSong() const {
        EXPECT_EQ(Song.Title, "Before");
        EXPECT_EQ(Song.Tempo, 133);
        ASSERT_EQ(Song.ChannelCount(), 5);
        EXPECT_EQ(Song.Channel(4).Name, "kept");
    }
};

// Frames of a 44100 Hz loop at 120 bpm: 5512 frames a step (661500 / 120 rounded to even).
constexpr int32_t kStep120 = 5512;

} // namespace

TEST_F(BeatGridTest, TwoBarLoopAt120FillsOnePatternOf32Steps) {
    TGridBuilder grid;
    grid.Tempo = 119.6;  // rounded to the nearest bpm
    grid.Bars = 2;
    // 10 * kStep120 + kStep120 / 2 is step 10 shifted by 24/48. The final position marks the
    // loop's end rather than a slice, so five positions make four slices.
    grid.Positions = {0, 4 * kStep120, 10 * kStep120 + kStep120 / 2, 31 * kStep120, 32 * kStep120};
    ASSERT_EQ(Build(grid.Unnamed(), "Funky break.zgr"), GridBuilt);
    EXPECT_EQ(Song.Title, "Funky break");
    EXPECT_EQ(Song.Tempo, 120);
    EXPECT_EQ(Song.NotesPerPattern, 32);
    EXPECT_EQ(Song.CurrentPattern, 1);
    EXPECT_FALSE(Song.PlaylistMode);
    EXPECT_TRUE(ModeSwitches.empty());
    EXPECT_EQ(Song.ChannelCount(), 4);  // the template's four channels hold the four slices
    EXPECT_EQ(Placed(), (std::vector<TPlaced>{{0, 1, 0, 0}, {1, 1, 4, 0}, {2, 1, 10, 24}, {3, 1, 31, 0}}));
    EXPECT_GE(UI.Refreshes, 1);
}

TEST_F(BeatGridTest, SixBarLoopCapsThePatternAt64StepsAndSwitchesPlaylistModeOn) {
    // 48 kHz loop at 100 bpm: 6615 output frames a step are 7200 loop frames.
    TGridBuilder grid;
    grid.SampleRate = 48000;
    grid.Tempo = 100;
    grid.Bars = 6;
    // Seven positions, one per bar line: six slices and the end. Six bars are 96 steps, more than
    // the 64-step cap, so bars 5 and 6 land in pattern 2 at steps 0 and 16.
    for (int bar = 0; bar <= 6; ++bar) grid.Positions.push_back(bar * 16 * 7200);
    ASSERT_EQ(Build(grid.Unnamed()), GridBuilt);
    EXPECT_EQ(Song.NotesPerPattern, 64);
    EXPECT_EQ(Song.ChannelCount(), 6);  // two channels added to the template's four
    EXPECT_EQ(Placed(), (std::vector<TPlaced>{{0, 1, 0, 0},
                                              {1, 1, 16, 0},
                                              {2, 1, 32, 0},
                                              {3, 1, 48, 0},
                                              {4, 2, 0, 0},
                                              {5, 2, 16, 0}}));
    EXPECT_TRUE(Song.PlaylistMode);
    // One switch, to on, caused by the steps placed in pattern 2.
    EXPECT_EQ(ModeSwitches, std::vector<bool>{true});
    EXPECT_EQ(test::Seq(Engine).SongPosition, 0);  // the engine's switch ran: playlist from bar 0
}

TEST_F(BeatGridTest, PositionsRoundToFortyEighthsOfAStepAndTheLastOneMovesToTheNextStep) {
    // One bar of 16 steps; each position is chosen to land on a given 1/48 step.
    struct TCase {
        int Fortyeighths;
        TPlaced Expected;
    };
    const TCase cases[] = {
        {3 * 48 + 1, {0, 1, 3, 1}},
        {4 * 48 + 46, {1, 1, 4, 46}},
        {5 * 48 + 47, {2, 1, 6, 0}},   // 47/48: the next step, unshifted
        {15 * 48 + 47, {3, 2, 0, 0}},  // ... which after the last step is the next pattern's first
    };
    TGridBuilder grid;
    // Integer rounding to the nearest frame. For 3 * 48 + 1 = 145: (145 * 5512 + 24) / 48 = 799264
    // / 48 = 16651, which maps back to step 3 with shift 1.
    for (const TCase& c : cases) grid.Positions.push_back((c.Fortyeighths * kStep120 + 24) / 48);
    // The loop's end: one bar of 16 steps.
    grid.Positions.push_back(16 * kStep120);
    ASSERT_EQ(Build(grid.Unnamed()), GridBuilt);
    std::vector<TPlaced> expected;
    for (const TCase& c : cases) expected.push_back(c.Expected);
    EXPECT_EQ(Placed(), expected);
    EXPECT_TRUE(Song.PlaylistMode);
}

TEST_F(BeatGridTest, SlicesLoadFromTheirFilesAndUnnamedOnesAreNamedAutomatically) {
    fs::create_directories(Dir.Path / "sub");
    // The quotes keep the spaces in the slice names inside one argument. 10 ms at 44100 Hz is the
    // 441 frames expected below.
    Sox("-n -r 44100 -c 2 -b 16 \"" + Dir / "sub/groove 01.WAV" + "\" synth 0.010 sine 300");
    Sox("-n -r 44100 -c 2 -b 16 \"" + Dir / "sub/groove 02 Snare.WAV" + "\" synth 0.020 noise");
    Sox("-n -r 44100 -c 2 -b 16 \"" + Dir / "sub/groove 03.WAV" + "\" synth 0.030 sine 80");
    // Sits one folder above the grid, where only a path escaping "sub" could reach it.
    Sox("-n -r 44100 -c 2 -b 16 \"" + Dir / "outside.WAV" + "\" synth 0.040 sine 80");
    TGridBuilder grid;
    grid.Positions = {0, 4 * kStep120, 8 * kStep120, 12 * kStep120, 16 * kStep120};
    // A name cannot reach a file outside the grid's folder; more names than slices add channels.
    grid.Names = {"", "Snare", "", "x/../../outside", "Extra"};
    grid.Write(Dir / "sub/groove.zgr");
    ASSERT_EQ(ImportBeatGrid(Song, Dir / "sub/groove.zgr", Import), GridBuilt);

    ASSERT_EQ(Song.ChannelCount(), 5);
    const std::string names[] = {"groove 01", "Snare", "groove 03", "", "Extra"};
    const int32_t lengths[] = {441, 882, 1323, 0, 0};
    for (int c = 0; c < 5; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(Song.Channel(c).Name, names[c]);
        EXPECT_EQ(Song.Channel(c).Sample.Length, lengths[c]);
    }
    EXPECT_EQ(Song.Channel(1).SampleFile, Dir / "sub/groove 02 Snare.WAV");
    EXPECT_EQ(Song.Channel(3).SampleFile, "");
    EXPECT_EQ(Song.Channel(4).SampleFile, "");  // "groove 05 Extra.WAV" does not exist
}

TEST_F(BeatGridTest, TheUnsavedChangesQuestionComesFirstAndCancelKeepsTheSong) {
    TGridBuilder grid;
    grid.Positions = {0, 8 * kStep120, 16 * kStep120};
    MakeDistinctSong();
    Song.Modified = true;
    UI.Answer = TUserInterface::AnswerCancel;
    EXPECT_EQ(Build(grid.Unnamed()), GridCancelled);
    EXPECT_EQ(UI.Messages, std::vector<std::string>{"Confirm|Save changes to untitled.qxp?"});
    ExpectDistinctSong();

    // Yes saves first; a save that fails stops like Cancel.
    int saves = 0;
    bool saveWorks = false;
    // The comma operator counts the call and then returns whether the save succeeds.
    Import.NewSong.Save = [&] { return ++saves, saveWorks; };
    UI.Answer = TUserInterface::AnswerYes;
    // Modified stays set after the cancel, so this build asks again. Reaching two saves shows that
    // both Yes builds asked.
    EXPECT_EQ(Build(grid), GridCancelled);
    ExpectDistinctSong();
    saveWorks = true;
    EXPECT_EQ(Build(grid), GridBuilt);
    EXPECT_EQ(saves, 2);
    EXPECT_EQ(Song.Title, "groove");
    EXPECT_EQ(Placed(), (std::vector<TPlaced>{{0, 1, 0, 0}, {1, 1, 8, 0}}));
}

TEST_F(BeatGridTest, MissingAndUnusableGridFilesLeaveTheSongUntouched) {
    MakeDistinctSong();
    Song.Modified = true;  // the question must not even be asked
    // A missing file ends the import before the question, even though Modified is set.
    EXPECT_EQ(ImportBeatGrid(Song, Dir / "missing.zgr", Import), GridCannotOpen);

    TGridBuilder good;
    good.Positions = {0, 8 * kStep120, 16 * kStep120};
    good.Unnamed();
    const std::vector<uint8_t> bytes = good.Bytes();
    // Overwrites four bytes at the given offset with v in little-endian order, whatever the host's
    // byte order.
    auto with = [&](size_t at, int32_t v) {
        std::vector<uint8_t> b = bytes;
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
        return b;
    };
    auto withTempo = [&](double tempo) {
        std::vector<uint8_t> b = bytes;
        // The tempo is a double at offset 4 + 27, copied in host byte order.
        std::memcpy(b.data() + 4 + 27, &tempo, 8);
        return b;
    };
    // Skips the 4-byte header length, the 51-byte header and the 9-byte "Positions" tag, landing
    // on the position count.
    const size_t countAt = 4 + 51 + 9;
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> hostile = {
        {"empty", {}},
        {"cut in the header", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 40)},
        {"cut in the positions", std::vector<uint8_t>(bytes.begin(), bytes.begin() + countAt + 8)},
        {"header length past the end", with(0, 1 << 30)},
        {"negative header length", with(0, -51)},
        {"header too short for its fields", with(0, 20)},
        {"2^31 - 1 positions", with(countAt, std::numeric_limits<int32_t>::max())},
        {"negative position count", with(countAt, -3)},
        {"more positions than the cap", with(countAt, kMaxGridSlices + 2)},
        {"sample rate 0", with(4 + 23, 0)},
        {"negative sample rate", with(4 + 23, -44100)},
        {"tempo NaN", withTempo(std::numeric_limits<double>::quiet_NaN())},
        {"tempo infinite", withTempo(std::numeric_limits<double>::infinity())},
    };
    for (const auto& [what, data] : hostile) {
        SCOPED_TRACE(what);
        TGridBuilder::Write(Dir / "bad.zgr", data);
        EXPECT_EQ(ImportBeatGrid(Song, Dir / "bad.zgr", Import), GridCorrupt);
        ExpectDistinctSong();
    }
    // No question or message for any of these, so every file was rejected before the song was
    // touched.
    EXPECT_TRUE(UI.Messages.empty());
}

TEST_F(BeatGridTest, BrokenNamesAndWildPositionsStopSafely) {
    // Positions before the loop or past 999 patterns place no step; the names are read up to the
    // first one whose length runs past the end.
    TGridBuilder grid;
    grid.Tempo = 1e9;  // held to the tempo range
    // 662 frames a step: 44100 * 60 / 999 / 4 is about 662.2. Each position belongs to one slice,
    // so only the third slice, on channel 2, is placed.
    grid.Positions = {-1000, std::numeric_limits<int32_t>::max(), 2 * 662, 16 * 662};  // 662 frames a step
    grid.Names = {"Kick", "Hat", "Snare"};
    std::vector<uint8_t> bytes = grid.Bytes();
    // Backs over Snare's record (4 + 6 bytes) and Hat's (4 + 4) to Hat's length field. Each length
    // counts the name's terminating zero.
    const size_t hatLength = bytes.size() - (4 + 6) - (4 + 4);
    bytes[hatLength] = 0xFF;  // a length of ~4 GB: past the end of the file
    bytes[hatLength + 3] = 0x7F;
    TGridBuilder::Write(Dir / "wild.zgr", bytes);
    ASSERT_EQ(ImportBeatGrid(Song, Dir / "wild.zgr", Import), GridBuilt);
    EXPECT_EQ(Song.Tempo, 999);
    EXPECT_EQ(Placed(), (std::vector<TPlaced>{{2, 1, 2, 0}}));
    EXPECT_EQ(Song.Channel(0).Name, "Kick");
    EXPECT_EQ(Song.Channel(1).Name, "");
    EXPECT_EQ(Song.Channel(2).Name, "");
}

TEST_F(BeatGridTest, EveryCutOfAGridFileParsesToAPrefixOfIt) {
    TGridBuilder grid;
    grid.Positions = {0, 100, 200, 300};
    grid.Names = {"a", "", "ccc"};
    const std::vector<uint8_t> bytes = grid.Bytes();
    // Header length, header, "Positions" tag, count and four 4-byte positions. Shorter cuts must
    // fail, and longer ones parse with the positions complete.
    const size_t positionsEnd = 4 + 51 + 9 + 4 + 16;
    for (size_t size = 0; size <= bytes.size(); ++size) {
        SCOPED_TRACE(size);
        // A copy of exactly `size` bytes, so that the sanitizer sees any read past it.
        const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
        const auto parsed = ParseBeatGrid(cut.data(), cut.size());
        ASSERT_EQ(parsed.has_value(), size >= positionsEnd);
        if (!parsed) continue;
        EXPECT_EQ(parsed->Positions, grid.Positions);
        EXPECT_EQ(parsed->Bars, 1);
        EXPECT_EQ(parsed->SampleRate, 44100);
        // A cut in the names may yield fewer names, but each one read matches.
        for (size_t k = 0; k < parsed->Names.size(); ++k) EXPECT_EQ(parsed->Names[k], grid.Names[k]);
    }
    EXPECT_EQ(ParseBeatGrid(bytes.data(), bytes.size())->Names, grid.Names);
}

TEST_F(BeatGridTest, OpeningAGridFileBuildsTheSong) {
    TGridBuilder grid;
    grid.Positions = {0, 8 * kStep120, 16 * kStep120};
    // The upper-case extension still routes the file to the grid hook.
    grid.Unnamed().Write(Dir / "Open me.ZGR");
    TOpenOptions options;
    options.ImportGrid = [this](TSong& song, const std::string& file) {
        // Maps the import's result onto the 0-or-1 status the hook returns.
        return ImportBeatGrid(song, file, Import) == GridBuilt ? 0 : 1;
    };
    EXPECT_EQ(OpenFile(Song, Dir / "Open me.ZGR", options), ProjectLoaded);
    EXPECT_EQ(Song.Title, "Open me");
    EXPECT_EQ(Placed(), (std::vector<TPlaced>{{0, 1, 0, 0}, {1, 1, 8, 0}}));
}

TEST(SliceFileTest, NamesFollowTheGridAndCannotLeaveItsFolder) {
    // The grid's name without its last extension, a space, the slice index in at least two digits,
    // an optional space and name, then ".WAV".
    EXPECT_EQ(SliceFile("/a/b/loop.zgr", 1, ""), "/a/b/loop 01.WAV");
    EXPECT_EQ(SliceFile("/a/b/loop.zgr", 12, "Kick 2"), "/a/b/loop 12 Kick 2.WAV");
    // ".." contains no separator, so it stays part of a single file name and is allowed.
    EXPECT_EQ(SliceFile("/a/b/my.loop.zgr", 100, ".."), "/a/b/my.loop 100 ...WAV");  // one file name
    // Names with either kind of slash or a control character give an empty path.
    for (const char* name : {"../x", "a/b", "..\\..\\x", "tab\there", "line\rbreak"}) EXPECT_EQ(SliceFile("/a/loop.zgr", 1, name), "") << name;
    EXPECT_EQ(BeatGridFile("/loops/Break.wav", "/out/"), "/out/Break.zgr");
}
