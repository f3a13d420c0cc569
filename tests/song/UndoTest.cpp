/*
 * Checks undo against whole-song snapshots. Fill builds a song with channels, steps, pattern
 * names, playlist and automation. Each command runs once on a fresh filled song. The JSON and
 * saved project bytes after undo and redo must equal those taken before and after the command, and
 * Diff reports the first differing JSON line. Other tests cover merged gestures, the dropped redo
 * branch, a deleted channel coming back with its references, and the history bounds.
 */
#include <gtest/gtest.h>

#include <functional>

#include "song/ChannelCommands.h"
#include "song/ParamAccess.h"
#include "song/PatternCommands.h"
#include "song/ProjectFile.h"
#include "song/SongJson.h"
#include "song/StepClipboard.h"
#include "support/RecordingUI.h"

using namespace pulsaro;

namespace {

// A song with something in every part that commands change.
void Fill(TSong& song) {
    while (song.ChannelCount() < 6) song.AddChannel();
    // Channel 4 becomes a Kestrel, giving the kestrel-wheel case a target.
    song.MakeKestrel(song.Channel(4), true);
    for (int i = 0; i < song.ChannelCount(); ++i) {
        TChannel& c = song.Channel(i);
        c.Name = "Ch" + std::to_string(i);
        c.Volume = 50 + i;
        // Patterns 998 and 999 sit next to low ones, and the on steps shift with channel and
        // pattern, so no two channels hold the same steps.
        for (int p : {1, 2, 5, 998, 999}) {
            c.Steps.SetStepOn(p, (i + p) % 16, true);
            c.Steps.SetStep(p, i, RowPitch, static_cast<uint8_t>(100 + p % 50));
        }
    }
    song.Channel(0).MixWith = 3;
    song.Channel(5).RandomWith = {5, 1, 3};
    song.PatternNames[1] = "One";
    song.PatternNames[999] = "Last";
    song.Playlist[0] = {1, 2};
    song.Playlist[7] = {999, 5};
    // These targets name channels 3 and 2, so commands that remove or reorder channels have
    // references to change and restore.
    song.Automation = {{0, ChannelParam(3, SubPan), 5}, {96, kParamMainVolume, 100}};
    song.NoteEvents = {{24, ChannelParam(2, SubNoteEvent), 60 + 100 * 256}};
    for (auto& c : song.Channels) c->Selected = false;
    song.Channel(1).Selected = song.Channel(3).Selected = song.Channel(4).Selected = true;
    song.CurrentPattern = 2;
}

// Empty when equal, else the first line that differs, for a readable failure.
std::string Diff(const std::string& a, const std::string& b) {
    if (a == b) return {};
    size_t i = 0, line = 1;
    while (i < a.size() && i < b.size() && a[i] == b[i]) line += a[i++] == '\n';
    auto lineAt = [&](const std::string& s) {
        // The line starts after the last newline before the first difference. It ends at the next
        // newline, or at the end of the text when find gives npos, because substr clamps the
        // length.
        size_t from = s.rfind('\n', i == 0 ? 0 : i - 1);
        from = from == std::string::npos ? 0 : from + 1;
        return s.substr(from, s.find('\n', i) - from);
    };
    return "line " + std::to_string(line) + ": " + lineAt(a) + " | " + lineAt(b);
}

} // namespace

TEST(Undo, EveryCommandFamilyUndoesAndRedoesExactly) {
    TEditClipboard clip;
    TRandom random(99);
    struct Case {
        const char* name;
        std::function<void(TSong&)> run;
    } cases[] = {
        {"cut", [&](TSong& s) { CutSteps(s, clip); }},
        {"paste", [&](TSong& s) { s.CurrentPattern = 5; PasteSteps(s, clip); }},
        {"shift", [](TSong& s) { ShiftSteps(s, -1); }},
        {"random", [&](TSong& s) { RandomSteps(s, random); }},
        {"humanize", [&](TSong& s) { HumanizeSteps(s, random, {60, true, true, true, true}); }},
        {"length", [](TSong& s) { SetNotesPerPattern(s, 64); }},
        {"fill", [](TSong& s) { FillEach(s, 2); }},
        {"cut itself", [](TSong& s) { CutItself(s); }},
        {"stretch", [](TSong& s) { StretchToOneBar(s); }},
        {"insert blank", [](TSong& s) { InsertBlankPattern(s); }},
        {"remove", [](TSong& s) { RemoveCurrentPattern(s); }},
        {"add kestrel", [](TSong& s) { AddChannelCommand(s, true); }},
        {"insert channel", [](TSong& s) { InsertChannelCommand(s, false); }},
        {"clone", [](TSong& s) { CloneSelectedCommand(s, {}); }},
        {"delete", [](TSong& s) { DeleteSelectedCommand(s); }},
        {"move up", [](TSong& s) { MoveSelected(s, -1); }},
        {"move down", [](TSong& s) { MoveSelected(s, +1); }},
        {"zip", [](TSong& s) { ZipSelected(s); }},
        {"solo", [](TSong& s) { SoloClick(s, 2); }},
        {"twice slower", [](TSong& s) { ToggleTwiceSlower(s); }},
        {"tempo", [](TSong& s) { SetTempoCommand(s, 170); }},
        {"step edit", [](TSong& s) { s.SetStepOn(s.Channel(2), 7, 3, true); }},
        {"wheel", [](TSong& s) { ParamAccess(s, ChannelParam(1, SubCutoff), 300, PaSet | PaModified); }},
        {"kestrel wheel", [](TSong& s) { ParamAccess(s, ChannelParam(4, 274), 9, PaSet | PaModified); }},
        {"master", [](TSong& s) { ParamAccess(s, kParamMainVolume, 10, kPaSliderFlags); }},
    };
    for (const auto& c : cases) {
        TSong song;
        Fill(song);
        CopySteps(song, clip);  // the paste case pastes pattern 2 into pattern 5
        const std::string before = SongToJson(song);
        const std::vector<uint8_t> beforeBytes = SaveProjectData(song);
        c.run(song);
        if (std::string(c.name) == "paste") song.CurrentPattern = 2;  // navigation is not undone
        const std::string after = SongToJson(song);
        const std::vector<uint8_t> afterBytes = SaveProjectData(song);
        // A case that changed nothing would pass the undo checks below trivially.
        EXPECT_NE(before, after) << c.name << " changed nothing";
        ASSERT_TRUE(song.History.CanUndo()) << c.name;
        // However many fields a command changes, it must leave exactly one step.
        EXPECT_EQ(song.History.Depth(), 1u) << c.name;
        song.History.Undo(song);
        EXPECT_EQ(Diff(SongToJson(song), before), "") << c.name << " undo";
        // Saved bytes are compared as well as JSON, so state held in only one of the two forms is
        // checked too.
        EXPECT_TRUE(SaveProjectData(song) == beforeBytes) << c.name << " undo, saved bytes";
        song.History.Redo(song);
        EXPECT_EQ(Diff(SongToJson(song), after), "") << c.name << " redo";
        EXPECT_TRUE(SaveProjectData(song) == afterBytes) << c.name << " redo, saved bytes";
        song.History.Undo(song);
        EXPECT_EQ(Diff(SongToJson(song), before), "") << c.name << " second undo";
        // Each channel's stored index must again match its position.
        for (int i = 0; i < song.ChannelCount(); ++i) EXPECT_EQ(song.Channel(i).Index, i) << c.name;
    }
}

TEST(Undo, GesturesMergeAndCommandsChain) {
    TSong song;
    const std::string empty = SongToJson(song);
    for (int s = 0; s < 8; ++s) song.SetStepOn(song.Channel(0), 1, s, true);  // one painting drag
    song.History.Close();
    // Five writes to the volume merge into one step; the pan write is another parameter and opens
    // a third.
    for (int v = 10; v < 60; v += 10) ParamAccess(song, ChannelParam(1, SubVolume), v, PaSet | PaModified);
    ParamAccess(song, ChannelParam(1, SubPan), 3, PaSet | PaModified);  // another value: new step
    EXPECT_EQ(song.History.Depth(), 3u);
    const std::string done = SongToJson(song);

    song.History.Undo(song);
    // The first undo reverts only the pan; the volume keeps its merged 50 until the next undo
    // gives 100.
    EXPECT_EQ(song.Channel(1).Pan, 64);
    EXPECT_EQ(song.Channel(1).Volume, 50);
    song.History.Undo(song);
    EXPECT_EQ(song.Channel(1).Volume, 100);
    song.History.Undo(song);
    EXPECT_EQ(Diff(SongToJson(song), empty), "");
    EXPECT_FALSE(song.History.Undo(song));
    while (song.History.Redo(song)) {}
    EXPECT_EQ(Diff(SongToJson(song), done), "");

    // A new edit after an undo drops the redo branch, including a channel the undo took away.
    AddChannelCommand(song, false);
    song.History.Undo(song);
    // Undoing the added channel leaves the four channels a new song has.
    EXPECT_EQ(song.ChannelCount(), 4);
    FillEach(song, 4);
    EXPECT_FALSE(song.History.CanRedo());
    // FillEach after the undo clears the redo branch and becomes the newest step.
    EXPECT_EQ(song.History.UndoName(), "Fill");
}

TEST(Undo, DeletedChannelComesBackWithStepsAndAutomation) {
    TSong song;
    Fill(song);
    song.Select(3);
    const std::string before = SongToJson(song);
    song.SetStepOn(song.Channel(3), 2, 9, true);
    song.History.Close();
    const std::string edited = SongToJson(song);
    DeleteSelectedCommand(song);
    // Deleting channel 3 moves automation aimed at it to kDeletedTarget and clears channel 0's mix
    // link. It also drops 3 from the random list, whose channel 5 is now 4.
    EXPECT_EQ(song.Automation[0].Target, kDeletedTarget);
    EXPECT_EQ(song.Channel(0).MixWith, 0);
    EXPECT_EQ(song.Channel(5 - 1).RandomWith, (std::vector<int32_t>{4, 1}));
    song.History.Undo(song);
    EXPECT_EQ(Diff(SongToJson(song), edited), "");
    // The older step edit of the deleted channel still undoes once the channel is back.
    song.History.Undo(song);
    EXPECT_EQ(Diff(SongToJson(song), before), "");
    song.History.Redo(song);
    song.History.Redo(song);
    // The two redos replay the step edit and the delete, leaving five of Fill's six channels.
    EXPECT_EQ(song.ChannelCount(), 5);
}

TEST(Undo, BoundedAndClearedByNewSong) {
    TSong song;
    for (int i = 0; i < 300; ++i) SetTempoCommand(song, 60 + i);
    // 300 tempo commands go past the step limit, so the oldest are dropped, leaving kMaxSteps, and
    // the byte total stays under kMaxBytes.
    EXPECT_EQ(song.History.Depth(), TUndoHistory::kMaxSteps);
    EXPECT_LT(song.History.Bytes(), TUndoHistory::kMaxBytes);
    song.Clear();
    // Clear empties the history along with the song.
    EXPECT_FALSE(song.History.CanUndo());
    EXPECT_EQ(song.History.Bytes(), 0u);
}
