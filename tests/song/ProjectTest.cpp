/*
 * Checks the project file format from both ends. A song that sets every saved field is written and
 * read back, and the background capture path must encode the same bytes a direct save gives.
 * Hand-built files probe the header layout, version-dependent conversion of old values, unknown
 * records, text encodings, and corrupt or extreme input. Files come from TProjectBuilder, which
 * writes records by id, or from a temporary folder. Results are compared through SongToJson,
 * SaveProjectData bytes or single fields, and sample and plug-in loading run through callbacks in
 * TProjectLoadOptions so tests can pass fakes and read warnings from a recording UI.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>

#include "song/ProjectFile.h"
#include "song/PatternCommands.h"
#include "song/ProjectFormat.h"
#include "song/SampleSearch.h"
#include "song/Song.h"
#include "song/SongJson.h"
#include "support/ProjectBuilder.h"
#include "support/RecordingUI.h"
#include "support/TempDir.h"

using namespace pulsaro;
using test::TProjectBuilder;
namespace fs = std::filesystem;

namespace {

using TempDir = test::TTempDir;

// Builds the file bytes once and hands them to LoadProjectData, returning its result code
// (ProjectLoaded or ProjectCorrupt in these tests). The vector lives until the call returns, so
// the pointer passed in stays valid.
int Load(TSong& song, const TProjectBuilder& b, const TProjectLoadOptions& options = {}) {
    const auto bytes = b.Bytes();
    return LoadProjectData(song, bytes.data(), bytes.size(), options);
}

// A loader standing in for the channel file loader: gives every file 1000 frames and a loop.
int FakeSampleLoader(TSong&, TChannel& c, const std::string&) {
    // The round-trip test gives the saved song these same 1000 frames and loop 100..899 before
    // comparing, so the two places must change together.
    c.Sample.Allocate(1000);
    c.Sample.SetLoop(100, 899);
    return 0;
}

// A song that sets every saved field away from its default.
void FillSong(TSong& song) {
    song.Tempo = 173;
    song.NotesPerPattern = 32;
    song.RepeatBlock = 8;
    song.PPQ = 192;
    song.CurrentPattern = 7;
    song.PlaylistMode = true;
    song.MainVolume = 150;
    song.MainShuffle = 33;
    // Negative values here, in PlaylistSelection and in EditorLeft check that signed fields
    // survive the round trip.
    song.MainPitch = -700;
    song.MainResonance = 320;
    song.MainCutoff = 500;
    song.KestrelDelay = {100, 30, 90, 700};
    song.LogarithmicLevels = true;
    // Title and the channel name below hold multibyte UTF-8, which the loader must keep as it is
    // (see TextsAreUtf8OrWindows1252).
    song.Title = "Caf\xc3\xa9 Noir";
    song.Info = "{\\rtf1 some \\b rich\\b0  text}";
    song.URL = "https://example.org/song";
    song.ShowInfoOnOpen = true;
    song.PatternNames[3] = "Intro";
    // A name on a pattern with no steps must still be saved;
    // PatternWithoutStepsOnIsNotSavedButItsNameIs checks the same rule on its own.
    song.PatternNames[900] = "Named but empty";
    song.Playlist[0] = {1, 3};
    // Position 511 is the highest the loader keeps (HostileValuesAreBroughtIntoRange clamps 9000
    // to it), so the last playlist cell is covered.
    song.Playlist[511] = {999};
    song.PlaylistMarker = 5;
    song.PlaylistSelection = {2, -1, 9, 4};
    song.WindowExtraHeight = 120;
    // One automation event for each kind of target: a main parameter, a channel parameter built by
    // ChannelParam and a plug-in parameter built by PluginParam.
    song.Automation = {{0, kParamMainVolume, 100}, {96, ChannelParam(1, SubPan), 3}, {400, PluginParam(2, 1, 5), 0x3F000000}};
    // Piano roll notes of channel 1: a note with its length event and one without.
    song.NoteEvents = {{24, 0x13000, 60 + 100 * 256 + 64 * 65536}, {24, 0x13010, 48}, {96, 0x13000, 67 + 90 * 256}};
    // Slot 3 of track 0 fills every plug-in field, including a 16-byte class id and the editor
    // window geometry that the round-trip test reads back one by one.
    TPluginSlotData& a = song.EffectSlots[0][3];
    a.Name = "Reverb";
    a.ClassId = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    a.State = {0xDE, 0xAD, 0xBE, 0xEF};
    a.EditorLeft = -20;
    a.EditorTop = 300;
    a.EditorOpen = true;
    a.EditorWidth = 640;
    a.EditorHeight = 480;
    // Slot 0 of track 8 has no class id, and after loading it must still have none.
    TPluginSlotData& b = song.EffectSlots[8][0];
    b.Name = "Delay";
    b.State.assign(300, 7);  // longer than one LEB128 byte

    while (song.ChannelCount() < 6) song.AddChannel();
    // The song starts with four channels (WriterLayout reads 4 from the header), so the loop above
    // leaves six. Channel 1 then gets every channel field moved away from its default.
    TChannel& c = song.Channel(1);
    c.Volume = 77;
    c.Pan = 12;
    c.MidiChannel = 3;
    c.MidiNote = 36;
    c.MidiPatch = 5;
    c.MidiBank = 2;
    c.MidiControllers[7] = 100;
    c.MidiControllers[127] = 0;
    c.DelayFeedback = 200;
    c.DelayPan = 10;
    c.DelayPitch = 130;
    c.DelayEchoes = 7;
    c.DelayTime = 500;
    c.DelayResonance = 40;
    c.DelayCutoff = 50;
    c.DelayFlags = kDelayShuffled | kDelayPingPong;
    c.Shift = 11;
    c.Effect1 = 1;
    c.Effect2Mix = 2;
    c.Effect2Sine = 3;
    c.Cutoff = 400;
    c.Resonance = 600;
    c.Stretch = 300;
    c.PreAmp = 250;
    c.Decay = 1000;
    c.Attack = 999;
    c.StereoDelay = 4000;
    c.Effect3 = 500;
    c.Reverb = 255;
    c.ReverbType = 0;
    c.FXTrack = 7;
    c.SynthoraNote = 48;
    c.On = false;
    c.ReverseStereo = c.FadeLeftToRight = c.Reverse = true;
    c.Pitchable = false;
    c.RiffTempo = 133;
    c.FadeOut = 176400;
    c.UseRiff = false;
    c.Name = "Kick \xe2\x99\xab";
    c.Color = 0x123456;
    c.MixWith = 3;
    c.RandomWith = {1, 3, 4};
    // The round-trip test creates Samples/Kits/kick.wav in its temporary folder and points the
    // sample search at Samples, so this path is found and FakeSampleLoader runs.
    c.SampleFile = "/Kits/kick.wav";
    c.Sample.CutGroup = 9;
    c.Sample.CutByGroup = 99;
    c.Sample.UseLoopPoints = true;
    c.Sample.PingPongLoop = 1;
    // With FineTune -37, the loaded channel is expected to have RootCents 48 * 100 + 37 = 4837.
    c.Sample.RootNote = 48;
    c.Sample.FineTune = -37;
    // Every step of pattern 5 in every row gets a value reduced modulo that row's Max + 1, so it
    // stays in range; for row 0 at step 5 that is 35 % (FXInfo[0].Max + 1).
    for (int row = 0; row < kStepRows; ++row)
        for (int s = 0; s < 32; ++s) c.Steps.SetStep(5, s, row, static_cast<uint8_t>((s * 7 + row) % (FXInfo[row].Max + 1)));
    // Step 0 then gets both flag bits, replacing the value the loop wrote.
    c.Steps.SetStep(5, 0, RowFlags, kStepOnBit | kStepSlideBit);
    // Step 31 of pattern 999 is the last step of the highest pattern at NotesPerPattern 32. A zero
    // volume on a step that is on checks that a zero value is kept.
    c.Steps.SetStep(999, 31, RowFlags, 1);
    c.Steps.SetStep(999, 31, RowVol, 0);

    TChannel& k = song.Channel(4);
    // Channel 4 becomes a Kestrel channel carrying its own state, and it also gets the zipped and
    // unselected flags.
    song.MakeKestrel(k, true);
    k.KestrelState->Param(270) = 3;
    k.Zipped = true;
    k.Selected = false;
    k.Steps.SetStep(1, 0, RowFlags, 1);
    k.Steps.SetStep(1, 0, RowKey, 72);
    // The last of the six channels gets a name, so its place is checked as well.
    song.Channel(5).Name = "Last";
}

} // namespace

// Saving to disk must clear Modified, and loading must report nothing to the UI. After that, the
// JSON form, the note events, fields checked one by one and the re-saved bytes must all match.
TEST(ProjectFile, RoundTripKeepsEveryField) {
    TempDir dir;
    // The sample file only has to exist under the search folder; FakeSampleLoader ignores the
    // file, so one byte is enough.
    fs::create_directories(dir.Path / "Samples/Kits");
    std::ofstream(dir / "Samples/Kits/kick.wav") << "x";
    TSampleSearch search;
    search.SamplesFolder = dir / "Samples";
    TProjectLoadOptions options;
    options.Search = &search;
    options.LoadSample = FakeSampleLoader;

    TSong song;
    FillSong(song);
    // Set so the next check can see that a successful save clears it.
    song.Modified = true;
    ASSERT_EQ(SaveProject(song, dir / "song.qxp"), ProjectSaved);
    EXPECT_FALSE(song.Modified);

    test::TRecordingUI ui;
    TSong back;
    back.UI = &ui;
    ASSERT_EQ(LoadProject(back, dir / "song.qxp", options), ProjectLoaded);
    // An empty message list means the load raised no warning or error through the UI.
    EXPECT_TRUE(ui.Messages.empty());
    // The JSON shows every saved field; the selection is not saved and the loop points come
    // from the loaded sample.
    song.Select(0);
    back.Select(0);
    // The original song never loaded a sample, so it gets what FakeSampleLoader gave the loaded
    // one; otherwise the loop points would differ in the JSON.
    song.Channel(1).Sample.Allocate(1000);
    song.Channel(1).Sample.SetLoop(100, 899);
    EXPECT_EQ(SongToJson(back), SongToJson(song));
    // The notes drawn in the piano roll are kept, length events included.
    EXPECT_EQ(back.NoteEvents.ToVector(), song.NoteEvents.ToVector());
    EXPECT_EQ(back.Channel(1).RootCents, 48 * 100 + 37);
    EXPECT_EQ(back.WindowExtraHeight, 120);
    const TPluginSlotData& a = back.EffectSlots[0][3];
    EXPECT_EQ(a.EditorLeft, -20);
    EXPECT_EQ(a.EditorTop, 300);
    EXPECT_TRUE(a.EditorOpen);
    EXPECT_EQ(a.EditorWidth, 640);
    EXPECT_EQ(a.EditorHeight, 480);
    // Slot b had no class id, and loading must not invent one.
    EXPECT_TRUE(back.EffectSlots[8][0].ClassId.empty());

    // Saving the loaded song again gives the same bytes.
    EXPECT_EQ(SaveProjectData(back), SaveProjectData(song));
}

// The autosave encodes a capture on another thread while the song goes on changing, and
// captures into the same snapshot again: after every kind of step change the bytes are those
// of the song when it was captured.
TEST(ProjectFile, ACaptureEncodesTheSongAsItWasAndFollowsEveryStepChange) {
    TSong song;
    FillSong(song);
    const std::vector<uint8_t> before = SaveProjectData(song);
    TProjectSnapshot snapshot;
    CaptureProject(song, snapshot);
    // Both edits come after the capture and must not reach the bytes encoded from it.
    song.Channel(2).Steps.SetStepOn(3, 5, true);
    song.PatternNames[4] = "Changed";
    std::vector<uint8_t> bytes;
    EncodeProject(snapshot, bytes);
    EXPECT_EQ(bytes, before);

    // A replacement table for the swap case, whose block 7 is a copy of channel 1's pattern 5.
    TStepStore::TBlockTable table;
    table[7] = std::make_unique<TStepBlock>(*song.Channel(1).Steps.Block(5));
    struct TChange {
        const char* What;
        std::function<void(TSong&)> Make;
    };
    const TChange changes[] = {
        {"a step set", [](TSong& s) { s.Channel(1).Steps.SetStep(5, 2, RowPan, 3); }},
        {"a pattern freed", [](TSong& s) { s.Channel(1).Steps.FreeBlock(5); }},
        {"a block moved", [](TSong& s) { s.Channel(1).Steps.MoveBlock(999, 998); }},
        {"a block exchanged", [](TSong& s) {
             auto block = std::make_unique<TStepBlock>();
             block->fill(0);
             (*block)[StepIndex(0, RowFlags)] = 1;
             s.Channel(3).Steps.ExchangeBlock(9, std::move(block));
         }},
        {"the table swapped", [&table](TSong& s) { s.Channel(1).Steps.SwapTable(table); }},
        {"written through a block", [](TSong& s) { (*s.Channel(3).Steps.Block(9))[StepIndex(1, RowFlags)] = 1; }},
        {"written through a new block", [](TSong& s) { (*s.Channel(4).Steps.AllocBlock(20))[StepIndex(0, RowFlags)] = 1; }},
        {"a channel cleared", [](TSong& s) { s.Channel(4).Steps.Clear(); }},
        {"fewer steps per pattern", [](TSong& s) { s.NotesPerPattern = 16; }},
        {"a channel deleted", [](TSong& s) { s.DeleteChannel(0); }},
    };
    // Each case reuses the same snapshot: capture, change the song, capture again. The encoding
    // must then equal a fresh save of the changed song.
    for (const TChange& change : changes) {
        SCOPED_TRACE(change.What);
        CaptureProject(song, snapshot);
        const std::vector<uint8_t> old = SaveProjectData(song);
        change.Make(song);
        const std::vector<uint8_t> changed = SaveProjectData(song);
        // Guards the case itself: if a change left the saved bytes the same, the equality below
        // would prove nothing.
        ASSERT_NE(changed, old);
        CaptureProject(song, snapshot);
        EncodeProject(snapshot, bytes);
        EXPECT_EQ(bytes, changed);
    }

    // A default song captured into the snapshot that held the larger song must encode like a fresh
    // save, so nothing from earlier captures may be left behind.
    TSong small;
    CaptureProject(small, snapshot);
    EncodeProject(snapshot, bytes);
    EXPECT_EQ(bytes, SaveProjectData(small));
}

// A capture shares the song's step blocks: whichever way the song is edited after it, the
// capture still encodes the song as it was, and lets go of its blocks safely.
TEST(ProjectFile, NoEditAfterACaptureReachesIt) {
    // Before sets up state that must exist when the capture is taken, such as a selection or an
    // undo entry. Make is the edit that must not reach the capture.
    struct TEdit {
        const char* What;
        std::function<void(TSong&)> Before;  // made before the capture
        std::function<void(TSong&)> Make;
    };
    // Flips step 1 of pattern 5 on channel 1 whatever its current state, so the saved bytes always
    // change.
    const auto toggle = [](TSong& s) { s.Channel(1).Steps.SetStepOn(5, 1, !s.Channel(1).Steps.IsStepOn(5, 1)); };
    const TEdit edits[] = {
        {"a step set", {}, [](TSong& s) { s.Channel(1).Steps.SetStep(5, 2, RowPan, 3); }},
        {"a step switched", {}, toggle},
        {"a step edited with undo", {}, [](TSong& s) { s.SetStep(s.Channel(1), 5, 4, RowKey, 70); }},
        {"written through a block", {}, [](TSong& s) { (*s.Channel(1).Steps.Block(5))[StepIndex(1, RowFlags)] ^= 1; }},
        {"written through an allocated block", {}, [](TSong& s) { (*s.Channel(1).Steps.AllocBlock(999))[StepIndex(0, RowFlags)] = 1; }},
        {"steps shifted",
         [](TSong& s) {
             // ShiftSteps then starts with channel 1 selected and pattern 5 current, a pattern
             // FillSong filled.
             s.Select(1);
             s.CurrentPattern = 5;
         },
         [](TSong& s) { ShiftSteps(s, -1); }},
        {"a pattern inserted", {}, [](TSong& s) { InsertBlankPattern(s); }},
        {"a pattern removed", [](TSong& s) { s.CurrentPattern = 5; }, [](TSong& s) { RemoveCurrentPattern(s); }},
        {"a pattern insertion undone", [](TSong& s) { InsertBlankPattern(s); }, [](TSong& s) { s.History.Undo(s); }},
        {"a pattern removal undone",
         [](TSong& s) {
             // Removes pattern 5 before the capture, so the undo afterwards has something to
             // restore.
             s.CurrentPattern = 5;
             RemoveCurrentPattern(s);
         },
         [](TSong& s) { s.History.Undo(s); }},
        {"a step edit undone", [](TSong& s) { s.SetStepOn(s.Channel(1), 5, 1, !s.Channel(1).Steps.IsStepOn(5, 1)); },
         [](TSong& s) { s.History.Undo(s); }},
        {"a block freed", {}, [](TSong& s) { s.Channel(1).Steps.FreeBlock(5); }},
        {"a channel cleared", {}, [](TSong& s) { s.Channel(1).Steps.Clear(); }},
        {"the table swapped", {}, [](TSong& s) {
             TStepStore::TBlockTable table;
             // Share hands out block 5 a second time. After the swap it sits at index 7, and the
             // write through it must not reach the capture.
             table[7] = s.Channel(1).Steps.Share(5);
             s.Channel(1).Steps.SwapTable(table);
             (*s.Channel(1).Steps.Block(7))[StepIndex(2, RowFlags)] ^= 1;
         }},
        {"a block exchanged and written", {}, [](TSong& s) {
             // The same with ExchangeBlock: block 5 is placed at 9, then written both through
             // block 9 and through SetStep on pattern 5.
             s.Channel(1).Steps.ExchangeBlock(9, s.Channel(1).Steps.Share(5));
             (*s.Channel(1).Steps.Block(9))[StepIndex(1, RowFlags)] ^= 1;
             s.Channel(1).Steps.SetStep(5, 3, RowVol, 1);
         }},
        {"a channel deleted", {}, [](TSong& s) { s.DeleteChannel(1); }},
    };
    for (const TEdit& edit : edits) {
        SCOPED_TRACE(edit.What);
        // A fresh song for each edit, so no edit builds on another.
        TSong song;
        FillSong(song);
        if (edit.Before) edit.Before(song);
        const std::vector<uint8_t> before = SaveProjectData(song);
        // On the heap so the capture can be dropped while the song lives on.
        auto snapshot = std::make_unique<TProjectSnapshot>();
        CaptureProject(song, *snapshot);
        edit.Make(song);
        const std::vector<uint8_t> changed = SaveProjectData(song);
        ASSERT_NE(changed, before);
        std::vector<uint8_t> bytes;
        EncodeProject(*snapshot, bytes);
        EXPECT_EQ(bytes, before);
        // Without the capture's references the song is still whole.
        snapshot.reset();
        EXPECT_EQ(SaveProjectData(song), changed);
    }
}

// Fixes the byte layout of a default song: the header chunk, its fields and the data chunk length.
TEST(ProjectFile, WriterLayout) {
    TSong song;
    const auto bytes = SaveProjectData(song);
    ASSERT_GE(bytes.size(), 30u);
    // The 6 read from byte 4 is the low byte of the header length. The header body is therefore
    // bytes 8..13, and the data chunk starts at 14.
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "QXhd");
    EXPECT_EQ(bytes[4], 6);
    EXPECT_EQ(bytes[10], 4);                       // channels
    EXPECT_EQ(bytes[12] | bytes[13] << 8, 96);     // PPQ
    EXPECT_EQ(std::string(bytes.begin() + 14, bytes.begin() + 18), "QXdt");
    // The top byte is widened to uint32_t before the shift, so a high bit cannot land in the sign
    // of an int. The length counts everything after the 22 bytes of the two chunk headers.
    const uint32_t length = bytes[18] | bytes[19] << 8 | bytes[20] << 16 | uint32_t(bytes[21]) << 24;
    EXPECT_EQ(length, bytes.size() - 22);
    // The version comes first: 199, length 6, "2.1.1\0".
    EXPECT_EQ(std::string(bytes.begin() + 22, bytes.begin() + 30), std::string("\xc7\x06" "2.1.1", 7) + '\0');
}

// Without a version record, the loader treats the file as the oldest kind and applies every
// conversion. The builder's timebase of 64 also rescales times by 96 / 64, so 64 becomes 96 and
// 100 becomes 150.
TEST(ProjectFile, LegacyFileWithoutVersionGetsEveryConversion) {
    TProjectBuilder b;
    b.PPQ = 64;
    // Word 64 picks a channel and Word 65 a pattern for the Step records after it. Byte 21 is the
    // only record that sets channel 1 apart, and its cutoff step converts as 128 - v.
    b.Dword(137, 500u << 16 | 100)               // resonance 100, cutoff 500
        .Ints(211, {1, 2, 3, 50})                // Kestrel delay time 50
        .Word(64, 0)
        .Word(71, 512)
        .Word(83, 0)
        .Word(89, 128)                           // Shift
        .Ints(209, {0, 0, 120, 4, 100})          // DelayTime 100
        .Word(65, 2)
        .Step(87, 0, 64)
        .Step(88, 0, 100)
        .Step(92, 0, 255)
        .Step(92, 1, 100)
        .Step(91, 0, 1)
        .Word(64, 1)
        .Byte(21, 1)
        .Word(65, 2)
        .Step(88, 0, 100)
        .Ints(216, {64, kParamMainResonance, 512, 100, kParamMainCutoff, 512, 33, 0, 5});
    TSong song;
    ASSERT_EQ(Load(song, b), ProjectLoaded);
    EXPECT_EQ(song.PPQ, 96);
    EXPECT_EQ(song.MainResonance, 610);  // Curve(992 - 100, 1024)
    EXPECT_EQ(song.MainCutoff, 830);     // 1024 - Curve(1008 - 500, 1024)
    // Delay times from before 2.1.0 are tripled: Kestrel time 50 becomes 150, and channel
    // DelayTime 100 becomes 300.
    EXPECT_EQ(song.KestrelDelay[3], 150);
    // Before 1.3.61 the cutoff went through the arcsine form first; it ends clamped here.
    EXPECT_EQ(song.Channel(0).Cutoff, 1024);
    EXPECT_EQ(song.Channel(0).Resonance, 0);
    // Shift 128 becomes 24, and the step Shift values 255 and 100 below become 48 and 18.
    EXPECT_EQ(song.Channel(0).Shift, 24);
    EXPECT_EQ(song.Channel(0).DelayTime, 300);
    const TChannel& c = song.Channel(0);
    EXPECT_EQ(c.Steps.GetStep(2, 0, RowReso), 24);     // Curve(64, 128)
    EXPECT_EQ(c.Steps.GetStep(2, 0, RowCutoff), 72);   // 128 - Curve(100, 128)
    EXPECT_EQ(c.Steps.GetStep(2, 0, RowShift), 48);
    EXPECT_EQ(c.Steps.GetStep(2, 1, RowShift), 18);
    EXPECT_EQ(song.Channel(1).Steps.GetStep(2, 0, RowCutoff), 28);  // Kestrel: 128 - v
    ASSERT_EQ(song.Automation.size(), 3u);
    EXPECT_EQ(song.Automation[0].Time, 96);
    EXPECT_EQ(song.Automation[0].Value, 196);  // Curve(512, 1024)
    EXPECT_EQ(song.Automation[1].Time, 150);
    EXPECT_EQ(song.Automation[1].Value, 828);  // 1024 - Curve(512, 1024)
    EXPECT_EQ(song.Automation[2].Time, 49);    // 33 * 96 / 64, truncated
    EXPECT_EQ(song.Automation[2].Value, 5);
}

// For 2.0.0 the curve turns cutoff 900 into 1024 - Curve(900, 1024) = 1024 - 629, resonance 300
// into Curve(300, 1024) = 94 and step Reso 100 into Curve(100, 128) = 56, matching
// CurveMatchesReferenceValues.
TEST(ProjectFile, ConversionsFollowTheFileVersion) {
    struct Case {
        const char* version;
        int cutoff, resonance, reso, shift, delayTime, kestrelTime;
    };
    // Record 71 = 900, 83 = 300, step Reso 100, step Shift 40, DelayTime 100, Kestrel time 100.
    const Case cases[] = {
        {"2.0.0", 1024 - 629, 94, 56, 7, 300, 300},  // curves and the 2.1.0 changes
        {"2.0.1", 900, 300, 100, 7, 300, 300},        // only the 2.1.0 changes
        {"2.1.0", 900, 300, 100, 40, 100, 100},       // nothing
        {"2.1.x", 900, 300, 100, 40, 100, 100},       // a bad part counts 0: 2.1.0
        {"3", 900, 300, 100, 40, 100, 100},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.version);
        TProjectBuilder b;
        b.Version(k.version)
            .Ints(211, {0, 0, 0, 100})
            .Word(71, 900)
            .Word(83, 300)
            .Ints(209, {0, 0, 120, 4, 100})
            .Word(65, 1)
            .Step(87, 0, 100)
            .Step(92, 0, 40);
        TSong song;
        ASSERT_EQ(Load(song, b), ProjectLoaded);
        const TChannel& c = song.Channel(0);
        EXPECT_EQ(c.Cutoff, k.cutoff);
        EXPECT_EQ(c.Resonance, k.resonance);
        EXPECT_EQ(c.Steps.GetStep(1, 0, RowReso), k.reso);
        // Shift 40 becomes 7, and the delay times triple from 100 to 300, only below 2.1.0.
        EXPECT_EQ(c.Steps.GetStep(1, 0, RowShift), k.shift);
        EXPECT_EQ(c.DelayTime, k.delayTime);
        EXPECT_EQ(song.KestrelDelay[3], k.kestrelTime);
    }
    // ParseVersion packs the parts as major * 1000000 + minor * 1000 + patch, so 2.1.1 is 2001001.
    EXPECT_EQ(qxp::ParseVersion("2.1.1"), 2001001);
    EXPECT_EQ(qxp::ParseVersion("1.3.61"), qxp::kVersion1_3_61);
    EXPECT_EQ(qxp::ParseVersion(""), 0);
    // A part too large to parse counts as 0: 0 * 1000000 + 1 * 1000 + 1 = 1001.
    EXPECT_EQ(qxp::ParseVersion("99999999999.1.1"), 1001);
    // Both oversized parts count as 0, leaving 2 * 1000000.
    EXPECT_EQ(qxp::ParseVersion("2.1234567890123456789.99999999999999999999"), 2000000);  // no overflow
}

// Each row holds input, range and expected result. Both ends map to themselves (0 to 0, 1024 to
// 1024), and 512 of 1024 gives 196.
TEST(ProjectFile, CurveMatchesReferenceValues) {
    // Reference values computed independently (single-precision cosine, double logarithm).
    const int table[][3] = {{0, 1024, 0},    {1024, 1024, 1024}, {512, 1024, 196}, {300, 1024, 94},
                            {900, 1024, 629}, {64, 128, 24},      {100, 128, 56},   {0, 128, 0}};
    for (const auto& t : table) EXPECT_EQ(qxp::Curve(t[0], t[1]), t[2]) << t[0] << "," << t[1];
}

TEST(ProjectFile, HeaderTimebase) {
    TSong song;
    song.PPQ = 48;
    TProjectBuilder b;
    b.PPQ = 16;  // no timebase: keep the song's
    b.Version("2.1.1");
    ASSERT_EQ(Load(song, b), ProjectLoaded);
    EXPECT_EQ(song.PPQ, 48);
    b.PPQ = 192;
    ASSERT_EQ(Load(song, b), ProjectLoaded);
    EXPECT_EQ(song.PPQ, 192);
    b.PPQ = 0;  // not a timebase the song can have
    ASSERT_EQ(Load(song, b), ProjectLoaded);
    // The song still holds 192 from the load before, because the same TSong is reused.
    EXPECT_EQ(song.PPQ, 192);
}

// Selecting channel 7 creates channels 4 to 6 with default values on the way, and SampleChannels
// grows with them to eight.
TEST(ProjectFile, ChannelRecordsAndOldForms) {
    TProjectBuilder b;
    b.Version("2.1.1")
        .Word(64, 7)
        .Text(192, "Seven")
        .Dword(130, 40u << 16 | 3)  // 3 echoes, time 40 / 8
        .Word(65, 4)
        .Word(68, 0x8005)           // steps 0, 2 and 15 on
        .Word(64, 2)
        .Dword(130, 40u << 16 | 0);  // no echoes: ignored
    TSong song;
    ASSERT_EQ(Load(song, b), ProjectLoaded);
    ASSERT_EQ(song.ChannelCount(), 8);
    for (int i = 4; i < 7; ++i) {
        EXPECT_EQ(song.Channel(i).Index, i);
        EXPECT_EQ(song.Channel(i).Name, "");
        EXPECT_EQ(song.Channel(i).Volume, 100);
    }
    const TChannel& c = song.Channel(7);
    EXPECT_EQ(c.Name, "Seven");
    EXPECT_EQ(c.DelayEchoes, 3);
    EXPECT_EQ(c.DelayFeedback, 96);  // (128 div 4) * 3
    EXPECT_EQ(c.DelayTime, 5);
    // 0x8005 sets bits 0, 2 and 15, so exactly those steps of the 16 in pattern 4 are on.
    for (int s = 0; s < 16; ++s) EXPECT_EQ(c.Steps.IsStepOn(4, s), s == 0 || s == 2 || s == 15) << s;
    // Channel 2's record with zero echoes is ignored, so the channel keeps the 4 it had before
    // loading.
    EXPECT_EQ(song.Channel(2).DelayEchoes, 4);
    EXPECT_EQ(song.SampleChannels.size(), 8u);
}

// KeepNotesPerPattern makes the load ignore the file's value 64; the same bytes loaded without the
// option set 64.
TEST(ProjectFile, TemplateKeepsNotesPerPattern) {
    TProjectBuilder b;
    b.Version("2.1.1").Byte(17, 64);
    TSong song;
    song.NotesPerPattern = 32;
    TProjectLoadOptions options;
    options.KeepNotesPerPattern = true;
    ASSERT_EQ(Load(song, b, options), ProjectLoaded);
    EXPECT_EQ(song.NotesPerPattern, 32);
    ASSERT_EQ(Load(song, b), ProjectLoaded);
    EXPECT_EQ(song.NotesPerPattern, 64);
}

// Records with ids the loader does not know, across each record size the builder writes, must be
// stepped over by their size. The title record after them must still be read, and the 200-byte
// data record needs a two-byte LEB128 length.
TEST(ProjectFile, UnknownIdentifiersOfEverySizeAreSkipped) {
    TProjectBuilder b;
    b.Version("2.1.1")
        .Byte(1, 0xFF)
        .Byte(63, 0xFF)
        .Word(90, 0xFFFF)
        .Word(127, 0xFFFF)
        .Dword(134, 0xFFFFFFFF)
        .Dword(191, 0xFFFFFFFF)
        .Data(200, std::vector<uint8_t>(200, 0xFF))  // two-byte length
        .Data(255, {})
        .Text(194, "Still read");
    TSong song;
    ASSERT_EQ(Load(song, b), ProjectLoaded);
    EXPECT_EQ(song.Title, "Still read");
}

// Pattern 9 is touched on three channels without any step that counts as on within NotesPerPattern
// 16. No channel of the loaded song may have a block 9, yet the pattern name is saved.
TEST(ProjectFile, PatternWithoutStepsOnIsNotSavedButItsNameIs) {
    TSong song;
    song.Channel(0).Steps.SetStep(9, 3, RowVol, 10);  // edited, but no step on
    song.Channel(1).Steps.SetStep(9, 3, RowPitch, 10);
    song.Channel(2).Steps.SetStep(9, 20, RowFlags, 1);  // on, but beyond NotesPerPattern 16
    song.PatternNames[9] = "Nine";
    TSong back;
    const auto bytes = SaveProjectData(song);
    ASSERT_EQ(LoadProjectData(back, bytes.data(), bytes.size()), ProjectLoaded);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(back.Channel(i).Steps.Block(9), nullptr) << i;
    EXPECT_EQ(back.PatternNames[9], "Nine");
}

TEST(ProjectFile, TextsAreUtf8OrWindows1252) {
    const std::string cases[][2] = {
        {"Caf\xc3\xa9", "Caf\xc3\xa9"},              // valid UTF-8 stays
        {"Caf\xe9", "Caf\xc3\xa9"},                  // 1252 e-acute
        {"\x80 \x93quoted\x94", "\xe2\x82\xac \xe2\x80\x9cquoted\xe2\x80\x9d"},
        {std::string("cut\0here", 8), "cut"},        // up to the first zero
        {"\xc3", "\xc3\x83"},                        // a cut UTF-8 sequence is 1252
    };
    for (const auto& c : cases) {
        TProjectBuilder b;
        std::vector<uint8_t> bytes(c[0].begin(), c[0].end());
        // Data writes the bytes unchanged, so the embedded zero and the lone lead byte reach the
        // loader.
        b.Version("2.1.1").Data(194, bytes);
        TSong song;
        ASSERT_EQ(Load(song, b), ProjectLoaded);
        EXPECT_EQ(song.Title, c[1]);
    }
}

// Every broken file must be refused as ProjectCorrupt with the song untouched: its title, timebase
// and step stay as they were set before the call.
TEST(ProjectFile, CorruptOrShortFilesLeaveTheSongAlone) {
    TProjectBuilder good;
    good.PPQ = 192;
    good.Version("2.1.1").Text(194, "New title");
    const auto base = good.Bytes();
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int result;
    };
    // with changes one byte of the good file, cut keeps its first n bytes, and lengthPlus adds to
    // the low byte of the data length at offset 18.
    auto with = [&](size_t at, uint8_t v) {
        auto b = base;
        b[at] = v;
        return b;
    };
    auto cut = [&](size_t n) { return std::vector<uint8_t>(base.begin(), base.begin() + n); };
    auto lengthPlus = [&](int extra) {
        auto b = base;
        b[18] = uint8_t(b[18] + extra);
        return b;
    };
    std::vector<Case> cases = {
        {"empty", {}, ProjectCorrupt},
        {"header magic", with(0, 'X'), ProjectCorrupt},
        {"data magic", with(14, 'X'), ProjectCorrupt},
        {"header length past end", with(5, 0x7F), ProjectCorrupt},
        {"data chunk cut", cut(base.size() - 1), ProjectCorrupt},
        {"data length past end", lengthPlus(1), ProjectCorrupt},
    };
    // A text whose length byte says more than is left, inside a data chunk that ends there.
    TProjectBuilder overrun;
    overrun.Raw({194, 0x7F, 'a'});
    cases.push_back({"record past end", overrun.Bytes(), ProjectCorrupt});
    TProjectBuilder leb;
    // Both length bytes have the continuation bit 0x80 set and the data ends, so the LEB128 length
    // never finishes.
    leb.Raw({194, 0x80, 0x80});
    cases.push_back({"length never ends", leb.Bytes(), ProjectCorrupt});
    TProjectBuilder word;
    // A word record that holds only one of its two bytes.
    word.Raw({66, 0x01});
    cases.push_back({"word cut", word.Bytes(), ProjectCorrupt});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TSong song;
        song.Title = "Old";
        song.PPQ = 48;
        song.Channel(0).Steps.SetStep(1, 0, RowFlags, 1);
        // The song is set up again for each case, so a partial change from one case cannot hide
        // behind another.
        EXPECT_EQ(LoadProjectData(song, c.bytes.data(), c.bytes.size()), c.result);
        EXPECT_EQ(song.Title, "Old");
        EXPECT_EQ(song.PPQ, 48);
        EXPECT_TRUE(song.Channel(0).Steps.IsStepOn(1, 0));
    }
    // A data length shorter than the records that follow ends the stream there.
    auto shorter = lengthPlus(-12);  // just the version record
    // Dropping 12 from the data length cuts off the title record. A stream that ends early this
    // way is still a good load, and Title stays empty.
    TSong song;
    ASSERT_EQ(LoadProjectData(song, shorter.data(), shorter.size()), ProjectLoaded);
    EXPECT_EQ(song.Title, "");
}

// Out-of-range values must load and come out clamped: pattern 0 becomes 1, 200 steps per pattern
// becomes 64, tempo 5 becomes 60, and the selection -5, -9, 600, 2000 becomes 0, -1, 511, 998.
TEST(ProjectFile, HostileValuesAreBroughtIntoRange) {
    TProjectBuilder b;
    b.Version("2.1.1")
        .Word(67, 0)
        .Byte(17, 200)
        .Word(66, 5)
        .Word(84, 9000)
        .Ints(217, {-5, -9, 600, 2000})
        .Dword(129, 0u << 16 | 3)       // pattern 0
        .Dword(129, 1000u << 16 | 3)    // pattern 1000
        .Dword(129, 12u << 16 | 9000)   // position 9000 -> 511
        .Dword(129, 12u << 16 | 511)    // already there
        .Word(64, 1)
        .Byte(22, 200)
        .Byte(2, 255)
        .Word(82, 300)
        .Word(81, 500)
        .Word(81, 2)
        .Ints(209, {1000, 0, 0, 0, 0})
        .Word(65, 1000)                 // pattern 999
        .Step(72, 0, 255)
        .Step(91, 0, 0xC1)
        .Step(77, 64, 1)                // step 64: ignored
        .Word(64, 60000);               // beyond the channel limit: records go nowhere
    // These records follow a channel number past the limit and must change no channel, which the
    // four-channel count and the name loop at the end check.
    b.Byte(2, 7).Text(192, "nowhere");
    TSong song;
    ASSERT_EQ(Load(song, b), ProjectLoaded);
    EXPECT_EQ(song.CurrentPattern, 1);
    EXPECT_EQ(song.NotesPerPattern, 64);
    EXPECT_EQ(song.Tempo, 60);
    EXPECT_EQ(song.PlaylistMarker, 511);
    EXPECT_EQ(song.PlaylistSelection, (std::array<int32_t, 4>{0, -1, 511, 998}));
    // Placements of pattern 0 or 1000 are dropped, position 9000 lands on 511, and a second
    // placement of pattern 12 at 511 still leaves a single entry.
    EXPECT_TRUE(song.Playlist[3].empty());
    EXPECT_EQ(song.Playlist[511], TPlaylistCell{12});
    ASSERT_EQ(song.ChannelCount(), 4);
    const TChannel& c = song.Channel(1);
    EXPECT_EQ(c.FXTrack, 7);
    EXPECT_EQ(c.Volume, 128);
    EXPECT_EQ(c.MixWith, 1);
    EXPECT_EQ(c.RandomWith, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(c.DelayFeedback, 256);
    // Step volume 255 is clamped to 128, and the record for step 64, past the last step 63, leaves
    // step 63's key at 60.
    EXPECT_EQ(c.Steps.GetStep(999, 0, RowVol), 128);
    EXPECT_EQ(c.Steps.GetStep(999, 0, RowFlags), 0xC1);  // every flag bit kept
    EXPECT_EQ(c.Steps.GetStep(999, 63, RowKey), 60);
    for (const auto& ch : song.Channels) EXPECT_NE(ch->Name, "nowhere");
}

// Builds a 44-byte slot record: track at 0, slot at 4, 10 at 8, flags at 18, a 16-byte class id
// from 20, and 200 and 100 at 36 and 40. These are read back as EditorLeft, EditorWidth and
// EditorHeight, and resize cuts the record short for the short case.
TEST(ProjectFile, PluginSlots) {
    auto slot = [](int track, int slot, uint16_t flags, size_t size) {
        std::vector<uint8_t> r(44, 0);
        r[0] = uint8_t(track);
        r[4] = uint8_t(slot);
        r[8] = 10;
        r[16] = 1;
        r[18] = uint8_t(flags);
        for (int i = 0; i < 16; ++i) r[20 + i] = uint8_t(0xA0 + i);
        r[36] = 200;
        r[40] = 100;
        r.resize(size);
        return r;
    };
    // A state record (213) attaches to the slot record before it. The slot for track 9 is refused,
    // so its state finds no slot.
    TProjectBuilder b;
    b.Version("2.1.1")
        .Text(201, "Full")
        .Data(212, slot(3, 2, 3, 44))
        .Data(213, {1, 2, 3})
        .Text(201, "Short")
        .Data(212, slot(1, 0, 3, 20))  // under 21 bytes: flags 0
        .Text(201, "Bad track")
        .Data(212, slot(9, 0, 3, 44))
        .Data(213, {9, 9});            // belongs to no slot
    TSong song;
    ASSERT_EQ(Load(song, b), ProjectLoaded);
    const TPluginSlotData& full = song.EffectSlots[3][2];
    EXPECT_EQ(full.Name, "Full");
    EXPECT_EQ(full.ClassId.size(), 16u);
    EXPECT_EQ(full.ClassId[15], 0xAF);
    EXPECT_EQ(full.State, (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(full.EditorLeft, 10);
    EXPECT_TRUE(full.EditorOpen);
    EXPECT_EQ(full.EditorWidth, 200);
    EXPECT_EQ(full.EditorHeight, 100);
    const TPluginSlotData& shortSlot = song.EffectSlots[1][0];
    EXPECT_EQ(shortSlot.Name, "Short");
    EXPECT_TRUE(shortSlot.ClassId.empty());
    EXPECT_EQ(shortSlot.EditorWidth, 0);
    // Only the full and short slots are used; the bad track leaves nothing behind.
    int used = 0;
    for (auto& track : song.EffectSlots)
        for (auto& s : track) used += !s.Empty();
    EXPECT_EQ(used, 2);

    // With a plug-in host: a plug-in it cannot find is announced; its slot data stays for saving.
    test::TRecordingUI ui;
    TSong hosted;
    hosted.UI = &ui;
    TProjectLoadOptions options;
    std::vector<std::string> offered;
    // LoadPlugin receives each kept slot with its state. Returning false for Full must bring
    // exactly one warning, while that slot's data stays for saving.
    options.LoadPlugin = [&](TSong&, int, int, TPluginSlotData& data) {
        offered.push_back(data.Name + ":" + std::to_string(data.State.size()));
        return data.Name == "Short";
    };
    ASSERT_EQ(Load(hosted, b, options), ProjectLoaded);
    EXPECT_EQ(offered, (std::vector<std::string>{"Full:3", "Short:0"}));
    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_EQ(ui.Messages[0], "Warning|This project needs the Full plugin which couldn't be found...");
    EXPECT_EQ(hosted.EffectSlots[3][2].State, (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_FALSE(hosted.EffectSlots[1][0].Empty());
}

// No version record, so every old conversion runs on values at the ends of the int32 range. The
// results must come out clamped: Kestrel time 0, DelayPan 256, DelayTime 768.
TEST(ProjectFile, LegacyArithmeticStaysInsideItsRange) {
    TProjectBuilder b;  // no version: every conversion, on extreme values
    b.Ints(211, {0, 0, 0, -2122219135})
        .Word(64, 0)
        .Ints(209, {0, INT32_MAX, 0, 0, INT32_MAX})
        .Ints(216, {INT32_MAX, kParamMainCutoff, INT32_MIN, -5, kParamMainResonance, INT32_MAX});
    TSong song;
    ASSERT_EQ(Load(song, b), ProjectLoaded);
    EXPECT_EQ(song.KestrelDelay[3], 0);
    EXPECT_EQ(song.Channel(0).DelayPan, 256);
    EXPECT_EQ(song.Channel(0).DelayTime, 768);
    // An event time at INT32_MAX stays there.
    EXPECT_EQ(song.Automation[0].Time, INT32_MAX);
    EXPECT_EQ(song.Automation[1].Time, -5);  // negative times are not rescaled
}
