/*
 * Checks the MIDI export by parsing the produced bytes back into timed events and comparing them
 * with expected messages. ParseTrack validates a one-track format-0 file and turns delta times
 * into absolute ticks. Export fixes the random seed so that each build repeats exactly. The tests
 * cover setup-only output, note timing and mixing, whole-song playlists, clipboard export in both
 * modes, and saving to disk. Timing is in ticks of 120 per quarter note, so one step is 30 ticks
 * and a 16-step pattern is 480.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "song/MidiExport.h"
#include "song/Random.h"
#include "song/Song.h"
#include "support/TempDir.h"

using namespace pulsaro;

namespace {

// One decoded event: Time is the absolute tick summed from all deltas so far, and Bytes is the
// status byte with its data or meta bytes.
struct TEvent {
    int64_t Time;
    std::vector<uint8_t> Bytes;
};

// Reads back the one track of a format-0 file: absolute times and event bytes.
std::vector<TEvent> ParseTrack(const std::vector<uint8_t>& f) {
    // A file needs the 14-byte header chunk plus the 8-byte track chunk header before any event
    // can follow.
    EXPECT_GE(f.size(), 22u);
    EXPECT_EQ(std::string(f.begin(), f.begin() + 4), "MThd");
    // In the Standard MIDI File layout these bytes give header length 6, format 0, one track and
    // 120 ticks per quarter note.
    EXPECT_EQ(std::vector<uint8_t>(f.begin() + 4, f.begin() + 14), (std::vector<uint8_t>{0, 0, 0, 6, 0, 0, 0, 1, 0, 120}));
    EXPECT_EQ(std::string(f.begin() + 14, f.begin() + 18), "MTrk");
    // The big-endian 32-bit track length must cover exactly the bytes after the 22-byte prefix.
    const uint32_t length = (f[18] << 24) | (f[19] << 16) | (f[20] << 8) | f[21];
    EXPECT_EQ(length, f.size() - 22);
    std::vector<TEvent> events;
    size_t i = 22;
    int64_t time = 0;
    while (i < f.size()) {
        uint32_t delta = 0;
        while (f[i] & 0x80) delta = (delta << 7) | (f[i++] & 0x7F);
        delta = (delta << 7) | f[i++];
        time += delta;
        const uint8_t status = f[i];
        // A meta event (0xFF, type, length, data) takes 3 bytes plus its length byte's value. A
        // program change takes 2 bytes and other channel messages take 3. Every event must carry
        // its own status byte, because one is read at each event.
        size_t n = status == 0xFF ? 3 + f[i + 2] : ((status & 0xF0) == 0xC0 ? 2 : 3);
        events.push_back({time, std::vector<uint8_t>(f.begin() + i, f.begin() + i + n)});
        // Data bytes of channel messages must keep the top bit clear, so a status byte where a
        // data byte belongs shows up here.
        for (size_t k = 1; k < n && status != 0xFF; ++k) EXPECT_LT(f[i + k], 0x80) << "data byte at " << i + k;
        i += n;
    }
    // Parsing must stop exactly at the file's end, so a cut-short or padded last event fails.
    EXPECT_EQ(i, f.size());
    return events;
}

// The fixed seed 7 makes the export repeat from run to run. As the playlist test shows, whole
// selects the whole song rather than one pattern.
std::vector<uint8_t> Export(const TSong& song, TBankSelect bank = TBankSelect::Controller0, bool whole = false) {
    TRandom random(7);
    return BuildMidiFile(song, random, {bank, whole});
}

} // namespace

TEST(MidiExport, SetupOnlyWhenNoChannelSendsNotes) {
    TSong song;
    // 60,000,000 / 125 = 480000, which the tempo meta event below carries as three big-endian
    // bytes.
    song.Tempo = 125;  // 480000 us per quarter
    song.Channel(0).Steps.SetStepOn(1, 0, true);
    song.Channel(1).MidiPatch = 33;
    song.Channel(1).MidiChannel = 2;
    song.Channel(1).Pan = 128;
    song.Channel(2).MidiBank = 5;
    song.Channel(2).MidiPatch = 1;
    song.Channel(2).MidiControllers[7] = 90;
    // With Controller32, bank select sends controller 0 with 0 and then controller 32 with the
    // bank. The expected list shows this for channel 2 on MIDI channel 9.
    const auto events = ParseTrack(Export(song, TBankSelect::Controller32));
    const std::vector<std::vector<uint8_t>> expected = {
        {0xFF, 0x51, 0x03, 0x07, 0x53, 0x00},
        {0xC2, 33},
        {0xB2, 10, 127},  // pan 128 sent as the highest valid value
        {0xB9, 0, 0},
        {0xB9, 32, 5},
        {0xC9, 1},
        {0xB9, 7, 90},
        {0xFF, 0x2F, 0x00},
    };
    // The exact count means no note-on and no extra controller may appear beyond these setup
    // events.
    ASSERT_EQ(events.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(events[i].Bytes, expected[i]) << i;
    // The end of the track falls after one pattern: 16 steps of 30 ticks each.
    EXPECT_EQ(events.back().Time, 16 * 30);  // one pattern of steps
}

TEST(MidiExport, NotesKeysMixAndTiming) {
    TSong song;
    song.Channel(0).MidiNote = 36;
    song.Channel(0).Steps.SetStepOn(1, 2, true);
    song.Channel(0).Steps.SetStep(1, 2, RowKey, 72);
    song.Channel(0).Steps.SetStep(1, 2, RowPan, 70);
    song.Channel(1).MidiNote = 40;
    song.Channel(1).MixWith = 3;
    song.Channel(1).Steps.SetStepOn(1, 5, true);
    song.Channel(1).Steps.SetStep(1, 5, RowMix, 127);
    song.Channel(3).MidiNote = 50;
    song.Channel(3).MidiChannel = 4;
    song.Channel(3).Volume = 128;
    const auto events = ParseTrack(Export(song));
    // Step 2: pan then note-on of key 72 + 36 - 60 = 48; velocity 128 * 100 * 100 / 16384 = 78.
    auto at = [&](int64_t time) {
        std::vector<std::vector<uint8_t>> out;
        for (const auto& e : events)
            if (e.Time == time && e.Bytes[0] != 0xFF) out.push_back(e.Bytes);
        return out;
    };
    // Step 2 starts at 2 * 30 = 60 ticks, and the pan controller comes before the note-on at that
    // same tick.
    EXPECT_EQ(at(60), (std::vector<std::vector<uint8_t>>{{0xB9, 10, 70}, {0x99, 48, 78}}));
    // The note-off comes 14 ticks after its note-on.
    EXPECT_EQ(at(74), (std::vector<std::vector<uint8_t>>{{0x89, 48, 100}}));  // off velocity 100 * 128 / 128
    // Step 5: "Mix" 127 sends the whole note to channel 3 (key 60 + 50 - 60; velocity 128 * 100 * 128
    // / 16384 = 100); the note-off velocity is that of channel 1, whose step it was.
    EXPECT_EQ(at(150), (std::vector<std::vector<uint8_t>>{{0xB4, 10, 64}, {0x94, 50, 100}}));
    // The mixed note's off also stays on MIDI channel 4, at 150 + 14 ticks.
    EXPECT_EQ(at(164), (std::vector<std::vector<uint8_t>>{{0x84, 50, 100}}));
}

TEST(MidiExport, WholeSongFollowsThePlaylist) {
    TSong song;
    song.Channel(0).MidiNote = 38;
    song.Channel(0).Steps.SetStepOn(2, 0, true);
    song.Playlist[0] = {2};
    song.Playlist[2] = {2};  // bar 1 is empty and plays nothing for one pattern
    // Bars 0 and 2 play pattern 2, so its step 0 note sounds at tick 0 and at 2 * 480 = 960. The
    // empty bar 1 still takes up time.
    const auto events = ParseTrack(Export(song, TBankSelect::Controller0, true));
    std::vector<int64_t> notes;
    for (const auto& e : events)
        if ((e.Bytes[0] & 0xF0) == 0x90) notes.push_back(e.Time);
    EXPECT_EQ(notes, (std::vector<int64_t>{0, 2 * 480}));
    EXPECT_EQ(events.back().Time, 3 * 16 * 30);  // three bars of 16 steps: 1440 ticks
}

TEST(MidiExport, ClipboardTakesTheSongInPlaylistModeAndThePatternOtherwise) {
    struct TClipboardUI : TUserInterface {
        std::vector<uint8_t> Bytes;
        bool PutMidiOnClipboard(const std::vector<uint8_t>& bytes) override {
            Bytes = bytes;
            return true;
        }
    } ui;
    TSong song;
    song.UI = &ui;
    song.Channel(0).MidiNote = 38;
    song.Channel(0).Steps.SetStepOn(1, 0, true);
    song.Playlist[0] = {1};
    song.Playlist[3] = {1};
    TRandom random(1);
    // In playlist mode the last filled bar, index 3, gives four bars of 480 ticks; otherwise only
    // the current pattern's 480 ticks are exported.
    for (const bool playlist : {true, false}) {
        song.PlaylistMode = playlist;
        ASSERT_TRUE(ExportMidiToClipboard(song, random, TBankSelect::Controller0));
        EXPECT_EQ(ParseTrack(ui.Bytes).back().Time, (playlist ? 4 : 1) * 16 * 30) << playlist;
    }
    song.UI = &NullUserInterface();
    EXPECT_FALSE(ExportMidiToClipboard(song, random, TBankSelect::Controller0));  // no clipboard
}

TEST(MidiExport, SavesAtomically) {
    test::TTempDir dir;
    const std::string file = (dir.Path / "song.mid").string();
    const std::vector<uint8_t> bytes = Export(TSong());
    std::string error;
    ASSERT_TRUE(SaveMidiFile(bytes, file, &error)) << error;
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}), bytes);
    // Saving into a directory that does not exist must fail and fill in the error text.
    EXPECT_FALSE(SaveMidiFile(bytes, (dir.Path / "missing" / "x.mid").string(), &error));
    EXPECT_FALSE(error.empty());
    // Only song.mid remains in the directory, so neither save leaves a temporary file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path), {}), 1);
}
