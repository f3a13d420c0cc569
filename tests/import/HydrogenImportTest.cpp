// Hydrogen kits and songs become songs of ours: channels from instruments, notes on steps, the
// sequence on the playlist, and a report of what could not come along.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "../support/RecordingUI.h"
#include "../support/RiffBuilder.h"
#include "../support/TempDir.h"
#include "engine/OfflineRender.h"
#include "engine/StemRender.h"
#include "import/HydrogenImport.h"
#include "session/SongSession.h"
#include "song/Playlist.h"
#include "song/ProjectFile.h"
#include "song/StepStore.h"

using namespace pulsaro;
using namespace pulsaro::test;
namespace fs = std::filesystem;

namespace {

// Keeps the import's report.
struct TReportUI : TRecordingUI {
    std::vector<std::string> Reported;
    void ImportReport(const std::vector<std::string>& lines) override {
        for (const std::string& line : lines)
            Reported.push_back(FilledText(line));
    }
};

struct HydrogenImportTest : ::testing::Test {
    TTempDir Dir;
    TReportUI UI;
    TSongSession Session{UI};
    TSong& Song = Session.Song;
    THydrogenImportReport Report;
    std::string Hit = Dir / "hit.wav";

    HydrogenImportTest() {
        std::vector<int16_t> frames(2 * 200, 8000);
        WriteFile(Hit, TRiffBuilder().Fmt(1, 2, 44100, 16).Data16(frames).Build());
    }

    THydrogenInstrument Instrument(int id, const std::string& name) const {
        THydrogenInstrument i;
        i.Id = id;
        i.Name = name;
        i.SampleFile = Hit;
        i.Layers = {THydrogenLayer{Hit}};
        return i;
    }

    // A song of two instruments (ids 0 and 1) and one bar pattern holding `notes`.
    THydrogenSong OnePattern(std::vector<THydrogenNote> notes, int size = 192) const {
        THydrogenSong h;
        h.Name = "Groove";
        h.Instruments = {Instrument(0, "Kick"), Instrument(1, "Snare")};
        h.Patterns = {THydrogenPattern{"Verse", size, 4, std::move(notes)}};
        h.Sequence = {{0}};
        return h;
    }

    void Build(const THydrogenSong& h) { BuildSongFromHydrogenSong(Song, h, Session.LoadContext, Report); }

    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (const std::string& l : Report.NotCarried)
            lines.push_back(FilledText(l));
        return lines;
    }
    bool HasLine(const std::string& line) const {
        const auto lines = Lines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    // The steps switched on in one pattern of one channel.
    std::vector<int> OnSteps(int channel, int pattern) const {
        std::vector<int> on;
        for (int s = 0; s < kStepsPerRow; ++s)
            if (Song.Channel(channel).Steps.IsStepOn(pattern, s)) on.push_back(s);
        return on;
    }
};

THydrogenNote Note(int position, int instrument = 0, float velocity = 0.8f) {
    THydrogenNote n;
    n.Position = position;
    n.Instrument = instrument;
    n.Velocity = velocity;
    return n;
}

} // namespace

// Steps are 16ths, the rest of a position delaying the note in the Shift row (a note just before a
// step is moved onto it), so the song keeps its tempo; only when 16ths would put two notes of an
// instrument on one step do the steps become 32nds, the tempo doubled so the bar lasts as long.
TEST_F(HydrogenImportTest, ANoteLandsOnTheNearestStepWithTheRestDelayingIt) {
    struct TCase {
        int Position, Companion, PatternSize;  // Companion: another note of the instrument, or -1
        int Steps, Tempo, Pattern, Step, Shift;
        bool Moved;
    } cases[] = {
        {0, -1, 192, 16, 120, 1, 0, 0, false},
        {36, -1, 192, 16, 120, 1, 3, 0, false},
        {6, -1, 192, 16, 120, 1, 0, 24, false},     // halfway between two 16ths: the earlier, delayed
        {13, -1, 192, 16, 120, 1, 1, 4, false},     // one tick after a 16th: 4/48 of a step
        {47, -1, 192, 16, 120, 1, 4, 0, true},      // just before a 16th: moved onto it
        {190, -1, 192, 16, 120, 1, 15, 40, false},  // the last step has no later one to move to
        {216, -1, 384, 32, 120, 1, 18, 0, false},   // a two-bar pattern fills 32 steps
        {6, 0, 192, 32, 240, 1, 1, 0, false},       // a 32nd apart: two steps of 32nds
        {45, 48, 192, 32, 240, 1, 7, 24, false},    // both near step 4: 32nds, halfway, delayed
        {750, 744, 768, 64, 240, 2, 61, 0, false},  // four bars of 32nds: two patterns of 64 steps
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Position);
        Report = {};
        std::vector<THydrogenNote> notes{Note(c.Position)};
        if (c.Companion >= 0) notes.push_back(Note(c.Companion));
        THydrogenSong h = OnePattern(notes, c.PatternSize);
        Build(h);
        EXPECT_EQ(Song.NotesPerPattern, c.Steps);
        EXPECT_EQ(Song.Tempo, c.Tempo);
        const std::vector<int> on = OnSteps(0, c.Pattern);
        EXPECT_NE(std::find(on.begin(), on.end(), c.Step), on.end());
        if (c.Companion < 0) {
            EXPECT_EQ(on, std::vector<int>{c.Step});
        }
        EXPECT_EQ(Song.Channel(0).Steps.GetStep(c.Pattern, c.Step, RowShift), c.Shift);
        EXPECT_EQ(HasLine("Timing: 1 notes moved to the nearest step"), c.Moved);
        EXPECT_EQ(HasLine("Tempo: doubled to 240 for 32nd-note steps"), c.Tempo == 240);
    }
}

// Velocity, pan and pitch (the note's and the instrument's) go into their rows; a second note of
// an instrument on a taken step keeps the louder one with its own values.
TEST_F(HydrogenImportTest, NoteValuesGoIntoTheRowsAndTheLouderOfTwoOnAStepStays) {
    THydrogenNote soft = Note(0, 0, 0.5f), loud = Note(0, 0, 1.2f), quiet = Note(48, 0, 0.1f),
                  left = Note(48, 0, 0.6f);
    soft.Pan = 1.f;
    loud.Pan = -0.5f;
    loud.Pitch = -2.f;
    left.Pan = -1.f;
    THydrogenNote high = Note(96, 1, 0.8f), beyond = Note(144, 1);
    high.Pitch = 3.5f;
    beyond.Pitch = 14.f;
    THydrogenSong h = OnePattern({soft, loud, left, quiet, high, beyond});
    h.Instruments[1].PitchOffset = 1.f;
    Build(h);
    const TStepStore& kick = Song.Channel(0).Steps;
    const TStepStore& snare = Song.Channel(1).Steps;
    EXPECT_EQ(OnSteps(0, 1), (std::vector<int>{0, 4}));
    EXPECT_EQ(kick.GetStep(1, 0, RowVol), 120);
    EXPECT_EQ(kick.GetStep(1, 0, RowPan), 32);
    EXPECT_EQ(kick.GetStep(1, 0, RowPitch), 100);
    EXPECT_EQ(kick.GetStep(1, 4, RowVol), 60);
    EXPECT_EQ(kick.GetStep(1, 4, RowPan), 0);
    EXPECT_EQ(snare.GetStep(1, 8, RowVol), 80);
    EXPECT_EQ(snare.GetStep(1, 8, RowPitch), 165); // 4.5 semitones in 10-cent steps
    EXPECT_EQ(snare.GetStep(1, 12, RowPitch), 240);
    EXPECT_TRUE(HasLine("Notes on a step already taken: 2 (the louder kept)"));
    EXPECT_TRUE(HasLine("Pitch beyond one octave: 1 notes"));
}

// Volume and gain (1 = our default 100), pan, mute groups as cut groups that cut each other,
// MIDI note, mute and name; the song's earlier channels all go.
TEST_F(HydrogenImportTest, InstrumentsBecomeChannelsWithTheirSettings) {
    for (int i = 0; i < 9; ++i)
        Song.AddChannel();
    struct TCase {
        float Volume, Gain, Pan;
        int MuteGroup, MidiNote;
        bool Muted;
        int ChannelVolume, ChannelPan, CutGroup;
    } cases[] = {
        {1.f, 1.f, 0.f, -1, 36, false, 100, 64, 0},  {0.5f, 1.f, -1.f, 7, 42, false, 50, 0, 1},
        {1.2f, 1.5f, 0.5f, 2, 44, true, 128, 96, 2}, {0.8f, 0.5f, 1.f, 7, 46, false, 40, 128, 1},
        {0.f, 1.f, 0.f, -1, 200, false, 0, 64, 0},
    };
    std::vector<THydrogenInstrument> instruments;
    for (const TCase& c : cases) {
        THydrogenInstrument i =
            Instrument(int(instruments.size()), "Drum " + std::to_string(instruments.size()));
        i.Volume = c.Volume;
        i.Gain = c.Gain;
        i.Pan = c.Pan;
        i.MuteGroup = c.MuteGroup;
        i.MidiNote = c.MidiNote;
        i.Muted = c.Muted;
        instruments.push_back(i);
    }
    AddHydrogenChannels(Song, instruments, Session.LoadContext, Report);
    ASSERT_EQ(Song.ChannelCount(), 5);
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        const TCase& c = cases[k];
        const TChannel& ch = Song.Channel(k);
        EXPECT_EQ(ch.Name, "Drum " + std::to_string(k));
        EXPECT_GT(ch.Sample.Length, 0);
        EXPECT_EQ(ch.Volume, c.ChannelVolume);
        EXPECT_EQ(ch.Pan, c.ChannelPan);
        EXPECT_EQ(ch.Sample.CutGroup, c.CutGroup);
        EXPECT_EQ(ch.Sample.CutByGroup, c.CutGroup);
        EXPECT_EQ(ch.MidiNote, std::min(c.MidiNote, 127));
        EXPECT_EQ(ch.On, !c.Muted);
    }
    EXPECT_EQ(Lines(), std::vector<std::string>{});
}

// The pattern length is the one most patterns have; longer patterns fill several of ours, shorter
// ones are padded; patterns shorter than 8 16ths become 32nds.
TEST_F(HydrogenImportTest, TheSongsPatternLengthIsTheCommonOne) {
    struct TCase {
        std::vector<int> Sizes;
        int Steps, Tempo;
        std::vector<int> FirstPatterns;
    } cases[] = {
        {{192, 192, 384}, 16, 120, {1, 2, 3}},
        {{384, 384, 192}, 32, 120, {1, 2, 3}},
        {{48, 48, 96}, 8, 240, {1, 2, 3}},
        {{1536, 192}, 64, 120, {1, 3}},
        {{100}, 9, 120, {1}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.Sizes));
        THydrogenSong h = OnePattern({});
        h.Patterns.clear();
        for (size_t p = 0; p < c.Sizes.size(); ++p)
            h.Patterns.push_back({"P" + std::to_string(p), c.Sizes[p], 4, {Note(0)}});
        Build(h);
        EXPECT_EQ(Song.NotesPerPattern, c.Steps);
        EXPECT_EQ(Song.Tempo, c.Tempo);
        for (size_t p = 0; p < c.Sizes.size(); ++p) {
            EXPECT_EQ(OnSteps(0, c.FirstPatterns[p]), std::vector<int>{0});
            EXPECT_EQ(Song.PatternNames[c.FirstPatterns[p]], "P" + std::to_string(p));
        }
    }
}

// Every group of the sequence is a bar (or as many as its longest pattern fills), its patterns
// playing together; playlist mode, tempo and title follow the song.
TEST_F(HydrogenImportTest, TheSequenceBecomesThePlaylist) {
    THydrogenSong h = OnePattern({Note(0)});
    h.Bpm = 97.6f;
    h.Patterns.push_back({"Fill", 192, 4, {Note(12, 1)}});
    h.Patterns.push_back({"Long", 384, 4, {Note(0), Note(216, 1)}});
    h.Patterns.push_back({"Half", 96, 4, {Note(0, 1)}});
    h.Sequence = {{0}, {0, 1}, {2}, {}, {1, 2}, {3}};
    Build(h);
    EXPECT_TRUE(Song.PlaylistMode);
    EXPECT_EQ(Song.Tempo, 98);
    EXPECT_EQ(Song.Title, "Groove");
    EXPECT_EQ(Song.NotesPerPattern, 16);
    const std::vector<TPlaylistCell> expected = {{1}, {1, 2}, {3}, {4}, {}, {2, 3}, {4}, {5}, {}};
    for (size_t bar = 0; bar < expected.size(); ++bar) {
        TPlaylistCell cell = Song.Playlist[bar];
        std::sort(cell.begin(), cell.end());
        EXPECT_EQ(cell, expected[bar]) << "bar " << bar;
    }
    EXPECT_EQ(UpdateSongEnd(Song).LastUsedBar, 7);
    EXPECT_EQ(Song.PatternNames[3], "Long");
    EXPECT_EQ(Song.PatternNames[4], "Long (2)");
    EXPECT_EQ(OnSteps(1, 4), std::vector<int>{2});
    EXPECT_TRUE(HasLine("Group lengths: 1 groups lengthened to bars of 16 steps"));
}

// What a channel of one sample and steps cannot carry is named, one line a kind with a count;
// a song that fits completely says nothing.
TEST_F(HydrogenImportTest, WhatCannotBeCarriedOverIsReported) {
    Build(OnePattern({Note(0), Note(48, 1)}));
    EXPECT_EQ(Lines(), std::vector<std::string>{});

    Report = {};
    THydrogenNote lag = Note(0), maybe = Note(12), held = Note(24), off = Note(36), stray = Note(48, 9),
                  late = Note(200);
    lag.LeadLag = 0.3f;
    maybe.Probability = 0.5f;
    held.Length = 40;
    off.NoteOff = true;
    THydrogenSong h = OnePattern({lag, maybe, held, off, stray, late});
    h.SwingFactor = 0.4f;
    h.HumanizeVelocity = 0.2f;
    h.Instruments[0].Layers.push_back(THydrogenLayer{Hit, 0.5f, 1.f});
    h.Instruments[0].HasEffectSends = true;
    h.Instruments[1].ComponentCount = 2;
    h.Instruments[1].FilterActive = true;
    h.Instruments[1].RandomPitch = true;
    h.Instruments.push_back(Instrument(2, "Gone"));
    h.Instruments.back().SampleFile = "";
    for (int k = 1; k <= 7; ++k)
        h.Problems.push_back("Problem " + std::to_string(k));
    Build(h);
    for (const char* line :
         {"Swing", "Humanize (time, velocity)", "Velocity layers (one sample used): 1 instruments",
          "Effect sends: 1 instruments", "Extra components: 1 instruments", "Filters: 1 instruments",
          "Random pitch: 1 instruments", "Samples: 1 instruments without one", "Lead and lag: 1 notes",
          "Probability: 1 notes", "Note lengths and note-offs: 2 notes",
          "Notes of unknown instruments or outside their pattern: 2", "Problem 5", "2 more problems"})
        EXPECT_TRUE(HasLine(line)) << line << "\n" << ::testing::PrintToString(Lines());
    EXPECT_FALSE(HasLine("Problem 6"));
    // The note-off is no hit; the other notes still play.
    EXPECT_EQ(OnSteps(0, 1), (std::vector<int>{0, 1, 2}));
}

// Whatever the reader lets through builds a song within our limits: endless and negative
// pattern sizes, more patterns than we have, a sequence naming no pattern and longer than the
// playlist, values that are no numbers.
TEST_F(HydrogenImportTest, OutlandishValuesStayWithinTheSongsLimits) {
    THydrogenSong h = OnePattern({Note(INT32_MAX - 1)}, INT32_MAX);
    h.Bpm = std::nanf("");
    h.Patterns.push_back({"Negative", -5, 4, {Note(0)}});
    THydrogenNote odd = Note(0);
    odd.Velocity = std::nanf("");
    odd.Pan = std::nanf("");
    odd.Pitch = -1e30f;
    for (int p = 0; p < 1000; ++p)
        h.Patterns.push_back({"", 192, 4, {odd}});
    h.Sequence = {{-1, 5000, 1}};
    h.Sequence.resize(601, {2});
    Build(h);
    EXPECT_EQ(Song.Tempo, kDefaultTempo);
    EXPECT_EQ(Song.NotesPerPattern, 16);
    EXPECT_EQ(Song.Channel(0).Steps.GetStep(2, 0, RowVol), 100);
    EXPECT_EQ(Song.Channel(0).Steps.GetStep(2, 0, RowPan), 64);
    EXPECT_EQ(Song.Channel(0).Steps.GetStep(2, 0, RowPitch), 0);
    EXPECT_TRUE(Song.Channel(0).Steps.IsStepOn(999, 0));
    EXPECT_EQ(Song.Playlist[0], TPlaylistCell{1});
    EXPECT_EQ(Song.Playlist[kPlaylistCells - 1], TPlaylistCell{2});
    for (const char* line :
         {"Patterns beyond pattern 999: 3", "Sequence beyond 512 bars: 89 groups", "Tempo: limited to 140",
          "Notes of unknown instruments or outside their pattern: 1"})
        EXPECT_TRUE(HasLine(line)) << line << "\n" << ::testing::PrintToString(Lines());
}

// A file that is no Hydrogen song leaves the song as it was, after a message.
TEST_F(HydrogenImportTest, AFileThatCannotBeReadLeavesTheSongAlone) {
    Song.Title = "Mine";
    std::ofstream(Dir / "broken.h2song") << "<song><name>Half";
    const std::string big = Dir / "big.h2song";
    std::ofstream(big) << "<song/>";
    fs::resize_file(big, 40u << 20);
    for (const std::string& file : {Dir / "broken.h2song", big}) {
        SCOPED_TRACE(file);
        UI.Messages.clear();
        EXPECT_EQ(Session.Open(file), ProjectCorrupt);
        ASSERT_EQ(UI.Messages.size(), 1u);
        EXPECT_EQ(UI.Messages[0].rfind("Error|", 0), 0u) << UI.Messages[0];
        EXPECT_EQ(Song.Title, "Mine");
    }
    EXPECT_NE(UI.Messages[0].find("too big"), std::string::npos);
}

namespace {

// The demo songs Hydrogen installs, opened as a user would.
struct HydrogenDemoSongTest : HydrogenImportTest {
    static std::vector<fs::path> DemoSongs() {
        std::vector<fs::path> songs;
        std::error_code ec;
        for (fs::directory_iterator it(fs::path(PULSARO_HYDROGEN_DIR) / "demo_songs", ec), end;
             !ec && it != end; it.increment(ec))
            if (it->path().extension() == ".h2song") songs.push_back(it->path());
        std::sort(songs.begin(), songs.end());
        return songs;
    }
    static THydrogenSong Read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        const std::string xml((std::istreambuf_iterator<char>(in)), {});
        THydrogenSong h;
        std::string why;
        EXPECT_TRUE(ReadHydrogenSongXml(xml, file.parent_path().string(), h, &why)) << why;
        return h;
    }
    // Ticks of Hydrogen's sequence: every group as long as its longest pattern.
    static int64_t SequenceTicks(const THydrogenSong& h) {
        int64_t ticks = 0;
        for (const auto& group : h.Sequence) {
            int64_t longest = 0;
            for (const int p : group)
                longest = std::max<int64_t>(longest, h.Patterns.at(p).Size);
            ticks += longest;
        }
        return ticks;
    }
};

// The steps of the channel in every pattern the playlist uses, switched on anywhere.
bool PlaysNotes(const TSong& song, const TChannel& channel) {
    for (const TPlaylistCell& cell : song.Playlist)
        for (const uint16_t pattern : cell)
            if (!channel.Steps.IsPatternEmpty(pattern, song.NotesPerPattern)) return true;
    return false;
}

} // namespace

// Every demo song opens; it lasts as long as in Hydrogen (to a bar), and every channel that has
// notes to play and is not muted sounds in the render.
TEST_F(HydrogenDemoSongTest, EveryDemoSongOpensAndPlaysEveryInstrumentWithNotes) {
    const auto songs = DemoSongs();
    ASSERT_FALSE(songs.empty());
    for (const fs::path& file : songs) {
        SCOPED_TRACE(file.filename().string());
        const THydrogenSong h = Read(file);
        UI.Messages.clear();
        ASSERT_EQ(Session.Open(file.string()), ProjectLoaded) << ::testing::PrintToString(UI.Messages);
        EXPECT_TRUE(Song.PlaylistMode);
        EXPECT_FALSE(Song.Modified);
        EXPECT_EQ(Song.Title, h.Name.empty() ? file.stem().string() : h.Name);
        const double seconds = double(SequenceTicks(h)) / 48.0 * 60.0 / h.Bpm;
        const double bar = 4 * 60.0 / h.Bpm;
        const TRenderInfo info = RenderInfo(Song, TRenderOptions{});
        EXPECT_NEAR(info.TotalMs / 1000.0, seconds, bar);

        const fs::path stems = Dir.Path / file.stem();
        fs::create_directory(stems);
        TStemOptions options;
        options.Folder = stems.string();
        const TStemResult rendered = RenderStems(Session.Mixer, options, UI);
        ASSERT_TRUE(rendered.Ok) << rendered.Error;
        for (int c = 0; c < Song.ChannelCount(); ++c) {
            const TChannel& ch = Song.Channel(c);
            if (!ch.On || ch.Volume == 0 || !PlaysNotes(Song, ch)) continue;
            char fallback[32];
            std::snprintf(fallback, sizeof fallback, "Channel %02d", c + 1);
            EXPECT_TRUE(fs::exists(stems / StemFileName(c + 1, ch.Name, fallback))) << ch.Name;
        }
        fs::remove_all(stems);
    }
}

// One song's patterns, note by note: every hit lies on a step within half a step of its
// position (exactly where the Shift row can say it) with its velocity, or under a louder one,
// and no step plays that no note asked for.
TEST_F(HydrogenDemoSongTest, ASongsNotesAreItsSteps) {
    const fs::path file = fs::path(PULSARO_HYDROGEN_DIR) / "demo_songs" / "GM_kit_demo3.h2song";
    const THydrogenSong h = Read(file);
    ASSERT_EQ(Session.Open(file.string()), ProjectLoaded);
    ASSERT_FALSE(h.Patterns.empty());
    const int grid = Song.Tempo == std::lround(h.Bpm) ? 12 : 6;
    EXPECT_EQ(Song.Tempo, std::lround(h.Bpm * 12 / grid));
    for (size_t p = 0; p < h.Patterns.size(); ++p) {
        const int pattern = int(p) + 1;
        SCOPED_TRACE(pattern);
        ASSERT_EQ(h.Patterns[p].Size, Song.NotesPerPattern * grid); // one pattern of ours each
        EXPECT_EQ(Song.PatternNames[pattern], h.Patterns[p].Name);
        std::set<std::pair<int, int>> hits; // channel, step
        for (const THydrogenNote& n : h.Patterns[p].Notes) {
            SCOPED_TRACE(::testing::Message()
                         << "note at " << n.Position << " of instrument " << n.Instrument);
            int c = 0;
            while (c < int(h.Instruments.size()) && h.Instruments[c].Id != n.Instrument)
                ++c;
            ASSERT_LT(c, Song.ChannelCount());
            const int nearest = (n.Position + grid / 2 - 1) / grid; // halfway: the earlier step
            const int step = nearest < Song.NotesPerPattern ? nearest : n.Position / grid;
            const TStepStore& steps = Song.Channel(c).Steps;
            ASSERT_TRUE(steps.IsStepOn(pattern, step));
            const int timing = step * 48 + steps.GetStep(pattern, step, RowShift); // 1/48 steps
            EXPECT_LE(std::abs(timing - n.Position * 48 / grid), 24);
            if (n.Position >= step * grid) {
                EXPECT_EQ(timing * grid, n.Position * 48);
            }
            EXPECT_GE(steps.GetStep(pattern, step, RowVol), std::lround(n.Velocity * 100));
            hits.emplace(c, step);
        }
        int on = 0;
        for (int c = 0; c < Song.ChannelCount(); ++c)
            for (int s = 0; s < Song.NotesPerPattern; ++s)
                on += Song.Channel(c).Steps.IsStepOn(pattern, s);
        EXPECT_EQ(on, int(hits.size()));
    }
}

// A kit opened from its drumkit.xml, its folder or a .h2drumkit archive (unpacked into the
// session's temporary folder): a song in pattern mode titled after the kit, a channel for each
// instrument with its sample, and the report of the velocity layers left behind.
TEST_F(HydrogenDemoSongTest, AKitOpensAsChannels) {
    const fs::path kits = fs::path(PULSARO_HYDROGEN_DIR) / "drumkits";
    const std::string archive = Dir / "808.h2drumkit";
    ASSERT_EQ(std::system(("tar czf '" + archive + "' -C '" + kits.string() + "' TR808EmulationKit").c_str()),
              0);
    const std::pair<std::string, std::string> cases[] = {
        {(kits / "GMRockKit" / "drumkit.xml").string(), "GMRockKit"},
        {(kits / "GMRockKit").string(), "GMRockKit"},
        {archive, "TR808EmulationKit"},
    };
    for (const auto& [file, installed] : cases) {
        SCOPED_TRACE(file);
        const fs::path xmlFile = kits / installed / "drumkit.xml";
        std::ifstream in(xmlFile, std::ios::binary);
        const std::string xml((std::istreambuf_iterator<char>(in)), {});
        THydrogenKit h;
        std::string why;
        ASSERT_TRUE(ReadHydrogenKitXml(xml, xmlFile.parent_path().string(), h, &why)) << why;
        Song.PlaylistMode = true;
        UI.Reported.clear();
        ASSERT_EQ(Session.Open(file), ProjectLoaded) << ::testing::PrintToString(UI.Messages);
        EXPECT_EQ(Song.Title, h.Name);
        EXPECT_FALSE(Song.PlaylistMode);
        ASSERT_EQ(Song.ChannelCount(), std::max<int>(kMinChannels, h.Instruments.size()));
        int layered = 0;
        for (size_t i = 0; i < h.Instruments.size(); ++i) {
            SCOPED_TRACE(h.Instruments[i].Name);
            EXPECT_EQ(Song.Channel(int(i)).Name, h.Instruments[i].Name);
            EXPECT_EQ(Song.Channel(int(i)).Sample.Length > 0, !h.Instruments[i].SampleFile.empty());
            layered += h.Instruments[i].Layers.size() > 1;
        }
        const std::string line =
            "Velocity layers (one sample used): " + std::to_string(layered) + " instruments";
        EXPECT_EQ(std::count(UI.Reported.begin(), UI.Reported.end(), line), layered > 0 ? 1 : 0)
            << ::testing::PrintToString(UI.Reported);
    }
}
