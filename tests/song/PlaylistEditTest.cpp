#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include "song/MixerLock.h"
#include "song/Playlist.h"
#include "song/PlaylistEdit.h"
#include "song/StepClipboard.h"
#include "support/RecordingUI.h"

using namespace pulsaro;

namespace {

// (bar, pattern) pairs in bar order, each cell in its own order.
using TCells = std::vector<std::pair<int, int>>;

TCells Cells(const TSong& song) {
    TCells cells;
    for (int bar = 0; bar < kPlaylistCells; ++bar)
        for (uint16_t p : song.Playlist[bar])
            cells.emplace_back(bar, p);
    return cells;
}

void Put(TSong& song, const TCells& cells) {
    for (auto [bar, p] : cells)
        song.Playlist[bar].push_back(static_cast<uint16_t>(p));
}

// Presses at a grid cell (Ctrl held) and releases: a one-cell selection, or its removal.
void CtrlClick(TSong& song, TPlaylistCursor& cursor, int bar, int row) {
    TPlaylistGesture g;
    PlaylistPress(song, g, {bar, row}, {.Left = true, .Ctrl = true}, cursor);
    PlaylistRelease(song, g, cursor);
}

struct EndUI : test::TRecordingUI {
    std::vector<int> Ends;
    void SongEndChanged(int lastUsedBar) override { Ends.push_back(lastUsedBar); }
};

} // namespace

// The edits at the grid's edges, each checked for its cells, its cursor and for being one undo
// step that undo and redo replay exactly.
TEST(PlaylistEdit, EdgeCases) {
    struct Case {
        const char* name;
        TCells before;
        std::array<int32_t, 4> selection;  // first bar, first row, last bar, last row
        TPlaylistCursor cursor;
        std::function<void(TSong&, TEditClipboard&, TPlaylistCursor&)> act;
        TCells after;
        TPlaylistCursor cursorAfter;
    };
    const auto copyThenPaste = [](TPlaylistCursor at) {
        return [at](TSong& s, TEditClipboard& c, TPlaylistCursor& cursor) {
            ASSERT_TRUE(CopyPlaylist(s, c));
            s.History.Clear();  // copying is no undo step; undo checks the paste alone
            cursor = at;
            PastePlaylist(s, c, cursor);
        };
    };
    const Case cases[] = {
        {"paste near bar 511 is cut off at the last bar",
         {{0, 1}, {1, 2}, {2, 1}, {3, 2}}, {0, 0, 3, 1}, {}, copyThenPaste({510, 0}),
         {{0, 1}, {1, 2}, {2, 1}, {3, 2}, {510, 1}, {511, 2}}, {511, 0}},
        {"paste near row 998 is cut off at the last row (pattern 999)",
         {{0, 1}, {0, 2}, {0, 3}}, {0, 0, 0, 2}, {}, copyThenPaste({5, 997}),
         {{0, 1}, {0, 2}, {0, 3}, {5, 998}, {5, 999}}, {6, 997}},
        {"paste replaces the rectangle, empty copied cells included, and keeps what lies outside",
         {{0, 3}, {4, 3}, {4, 4}, {4, 9}, {5, 3}, {6, 3}}, {0, 2, 1, 3}, {}, copyThenPaste({4, 2}),
         {{0, 3}, {4, 9}, {4, 3}, {6, 3}}, {6, 2}},
        {"a time selection copies every row; a negative cursor row pastes at row 0",
         {{2, 1}, {2, 999}, {3, 500}}, {2, -1, 3, 998}, {}, copyThenPaste({10, -4}),
         {{2, 1}, {2, 999}, {3, 500}, {10, 1}, {10, 999}, {11, 500}}, {12, 0}},
        {"cut removes only the selected patterns",
         {{1, 1}, {1, 2}, {2, 2}, {3, 2}}, {1, 1, 2, 1}, {},
         [](TSong& s, TEditClipboard& c, TPlaylistCursor&) { ASSERT_TRUE(CutPlaylist(s, c)); },
         {{1, 1}, {3, 2}}, {}},
        {"insert at bar 511 empties bar 511", {{0, 1}, {510, 2}, {511, 3}}, {0, 0, -1, -1}, {511, 0},
         [](TSong& s, TEditClipboard&, TPlaylistCursor& cur) { InsertPlaylistBar(s, cur.Bar); },
         {{0, 1}, {510, 2}}, {511, 0}},
        {"insert moves the later bars right and drops bar 511", {{0, 1}, {3, 2}, {4, 5}, {511, 3}}, {0, 0, -1, -1},
         {3, 7}, [](TSong& s, TEditClipboard&, TPlaylistCursor& cur) { InsertPlaylistBar(s, cur.Bar); },
         {{0, 1}, {4, 2}, {5, 5}}, {3, 7}},
        {"remove at bar 0 shifts everything left and empties bar 511", {{0, 1}, {1, 2}, {511, 3}}, {0, 0, -1, -1},
         {0, 0}, [](TSong& s, TEditClipboard&, TPlaylistCursor& cur) { RemovePlaylistBar(s, cur.Bar); },
         {{0, 2}, {510, 3}}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TSong song;
        TEditClipboard clipboard;
        Put(song, c.before);
        song.PlaylistSelection = c.selection;
        song.PlaylistMarker = 7;
        TPlaylistCursor cursor = c.cursor;
        c.act(song, clipboard, cursor);
        EXPECT_EQ(Cells(song), c.after);
        EXPECT_EQ(cursor, c.cursorAfter);
        EXPECT_EQ(song.PlaylistSelection, c.selection);  // no edit moves the selection or the marker
        EXPECT_EQ(song.PlaylistMarker, 7);
        EXPECT_TRUE(song.Modified);
        ASSERT_TRUE(song.History.Undo(song));
        EXPECT_EQ(Cells(song), c.before);
        EXPECT_FALSE(song.History.CanUndo());  // the whole edit was one step
        ASSERT_TRUE(song.History.Redo(song));
        EXPECT_EQ(Cells(song), c.after);
    }
}

TEST(PlaylistEdit, CtrlClickSelectsAndDeselects) {
    TSong song;
    TPlaylistCursor cursor;
    CtrlClick(song, cursor, 4, 2);
    EXPECT_EQ(song.PlaylistSelection, (std::array<int32_t, 4>{4, 2, 4, 2}));
    EXPECT_EQ(cursor, (TPlaylistCursor{5, 2}));  // the cursor goes after the selection
    // A Ctrl-drag spans the anchor and the pointer in both directions.
    TPlaylistGesture g;
    PlaylistPress(song, g, {6, 9}, {.Left = true, .Ctrl = true}, cursor);
    const TPlaylistChange change = PlaylistMove(song, g, {3, 5}, {.Left = true}, cursor);
    EXPECT_TRUE(change.Selection);
    EXPECT_EQ(change.OldSelection, (TPlaylistRect{6, 9, 6, 9}));
    EXPECT_EQ(song.PlaylistSelection, (std::array<int32_t, 4>{3, 5, 6, 9}));
    const auto range = PlaylistRelease(song, g, cursor);
    ASSERT_TRUE(range);
    EXPECT_EQ(range->From, 3 * song.TicksPerPattern());
    EXPECT_EQ(range->To, 7 * song.TicksPerPattern());
    // Ctrl-click the single selected cell again: the selection is gone and no drag follows.
    CtrlClick(song, cursor, 4, 2);
    CtrlClick(song, cursor, 4, 2);
    EXPECT_FALSE(HasPlaylistSelection(song));
    EXPECT_EQ(song.PlaylistSelection[2], -1);
    PlaylistPress(song, g, {4, 2}, {.Left = true, .Ctrl = true}, cursor);
    EXPECT_EQ(g.Drag, TPlaylistDrag::Selecting);
    PlaylistRelease(song, g, cursor);
    PlaylistPress(song, g, {4, 2}, {.Left = true, .Ctrl = true}, cursor);
    EXPECT_EQ(g.Drag, TPlaylistDrag::None);
    PlaylistMove(song, g, {8, 8}, {.Left = true, .Ctrl = true}, cursor);
    EXPECT_FALSE(HasPlaylistSelection(song));
    EXPECT_TRUE(Cells(song).empty());  // and it never draws
    // A selection ending at bar 511 leaves the cursor where it was.
    cursor = {1, 1};
    CtrlClick(song, cursor, 511, 3);
    EXPECT_EQ(cursor, (TPlaylistCursor{1, 1}));
}

// A selection from the ruler covers every row: a time selection, which ends the song early and
// makes playback wrap to its first bar; from the headings it covers every bar.
TEST(PlaylistEdit, TimeSelectionLimitsTheSongEnd) {
    TSong song;
    for (int bar = 0; bar <= 9; ++bar)
        song.Playlist[bar] = {1};
    TPlaylistCursor cursor;
    TPlaylistGesture g;
    PlaylistPress(song, g, {2, -1, false, true}, {.Left = true, .Ctrl = true}, cursor);
    PlaylistMove(song, g, {5, -1, false, true}, {.Left = true, .Ctrl = true}, cursor);
    PlaylistRelease(song, g, cursor);
    EXPECT_EQ(song.PlaylistSelection, (std::array<int32_t, 4>{2, -1, 5, 998}));
    EXPECT_TRUE(HasTimeSelection(song));
    EXPECT_EQ(UpdateSongEnd(song).SongEndBar, 5);
    EXPECT_EQ(UpdateSongEnd(song).LastUsedBar, 9);
    EXPECT_EQ(WrapBar(song, 5), 5);
    EXPECT_EQ(WrapBar(song, 6), 2);
    EXPECT_EQ(cursor, (TPlaylistCursor{6, 0}));
    // A shorter song ends at its last used bar whatever the selection says.
    for (int bar = 4; bar <= 9; ++bar)
        song.Playlist[bar].clear();
    EXPECT_EQ(UpdateSongEnd(song).SongEndBar, 3);
    EXPECT_EQ(WrapBar(song, 4), 2);
    // Whole rows from the headings: a selection of cells, which leaves the song end alone.
    PlaylistPress(song, g, {-3, 7, true, false}, {.Left = true, .Ctrl = true}, cursor);
    EXPECT_EQ(song.PlaylistSelection, (std::array<int32_t, 4>{0, 7, 511, 7}));
    PlaylistRelease(song, g, cursor);
    EXPECT_FALSE(HasTimeSelection(song));
    EXPECT_EQ(UpdateSongEnd(song).SongEndBar, 3);
    EXPECT_EQ(SelectPlaylistBar(song, 40).NewSelection, (TPlaylistRect{40, -1, 40, 998}));
    EXPECT_EQ(SelectPlaylistRow(song, 2000).NewSelection, (TPlaylistRect{0, 998, 511, 998}));
}

// Cutting the last cells returns the playlist to sequence mode: bar b plays pattern b + 1.
TEST(PlaylistEdit, CuttingEverythingReturnsToSequenceMode) {
    TSong song;
    EndUI ui;
    song.UI = &ui;
    song.Playlist[3] = {4};
    song.Playlist[6] = {2};
    song.PlaylistSelection = {5, -1, 7, 998};
    TEditClipboard clipboard;
    ASSERT_TRUE(CutPlaylist(song, clipboard));
    EXPECT_EQ(ui.Ends, (std::vector<int>{3}));
    song.PlaylistSelection = {0, 0, 511, 998};
    ASSERT_TRUE(CutPlaylist(song, clipboard));
    EXPECT_TRUE(PlaylistEmpty(song));
    TPatternList list;
    EXPECT_EQ(PatternsAtBar(song, 3, list), 4);
    EXPECT_EQ(clipboard.PlaylistBars.size(), 512u);
    EXPECT_EQ(clipboard.PlaylistBars[3], (std::vector<int32_t>{4}));
    // Without a selection there is nothing to copy and the clipboard keeps what it had.
    song.PlaylistSelection[2] = -1;
    EXPECT_FALSE(CopyPlaylist(song, clipboard));
    EXPECT_FALSE(CutPlaylist(song, clipboard));
    EXPECT_EQ(clipboard.PlaylistBars.size(), 512u);
}

// One clipboard: copied steps and copied bars drop each other.
TEST(PlaylistEdit, ClipboardIsSharedWithTheSteps) {
    TSong song;
    song.Channel(0).Selected = true;
    song.SetStepOn(song.Channel(0), 1, 0, true);
    TEditClipboard clipboard;
    CopySteps(song, clipboard);
    ASSERT_TRUE(clipboard.HasSteps());
    song.Playlist[0] = {1};
    song.PlaylistSelection = {0, 0, 0, 0};
    ASSERT_TRUE(CopyPlaylist(song, clipboard));
    EXPECT_FALSE(clipboard.HasSteps());
    EXPECT_TRUE(clipboard.HasPlaylist());
    CopySteps(song, clipboard);
    EXPECT_FALSE(clipboard.HasPlaylist());
    TPlaylistCursor cursor{9, 0};
    EXPECT_TRUE(PastePlaylist(song, clipboard, cursor).Empty());  // steps do not paste into the playlist
    EXPECT_EQ(Cells(song), (TCells{{0, 1}}));
}

TEST(PlaylistEdit, DrawingFillsAndErasesAsTheFirstCellDecides) {
    struct Case {
        const char* name;
        TCells before;
        TPlaylistButtons buttons;
        TCells after;  // after a drag over bars 0..3 of row 2 (pattern 3)
    };
    const Case cases[] = {
        {"left fills", {}, {.Left = true}, {{0, 3}, {1, 3}, {2, 3}, {3, 3}}},
        {"left fills over filled cells with both buttons in use", {{0, 3}, {2, 3}}, {.Left = true},
         {{0, 3}, {1, 3}, {2, 3}, {3, 3}}},
        {"right erases", {{0, 3}, {1, 3}, {1, 5}, {3, 3}}, {.Right = true}, {{1, 5}}},
        {"left on a filled cell erases with one button", {{0, 3}, {2, 3}, {3, 3}}, {.Left = true, .UseBoth = false},
         {}},
        {"left on an empty cell fills with one button", {{1, 3}}, {.Left = true, .UseBoth = false},
         {{0, 3}, {1, 3}, {2, 3}, {3, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TSong song;
        Put(song, c.before);
        TPlaylistCursor cursor;
        TPlaylistGesture g;
        PlaylistPress(song, g, {0, 2}, c.buttons, cursor);
        for (int bar = 1; bar <= 3; ++bar)
            PlaylistMove(song, g, {bar, 2}, c.buttons, cursor);
        PlaylistMove(song, g, {-1, 2, true}, c.buttons, cursor);  // over the headings: nothing
        EXPECT_EQ(g.Drag, TPlaylistDrag::Drawing);
        PlaylistRelease(song, g, cursor);
        TCells after = Cells(song);
        std::sort(after.begin(), after.end());
        EXPECT_EQ(after, c.after);
        EXPECT_EQ(cursor, (TPlaylistCursor{3, 2}));
        // The drag is one undo step.
        if (c.before != c.after) {
            ASSERT_TRUE(song.History.Undo(song));
            EXPECT_EQ(Cells(song), c.before);
            EXPECT_FALSE(song.History.CanUndo());
        }
    }
}

TEST(PlaylistEdit, PlayPositionMovesTheArrowAndTheBar) {
    TSong song;  // 16 steps of 24 ticks: 384 ticks a bar
    ASSERT_EQ(song.TicksPerPattern(), 384);
    TPlayMark mark;
    struct Case {
        int64_t tick;
        int32_t arrowX, bar;
        std::optional<int32_t> previous;
    } cases[] = {
        {0, 0, 0, -1},          {383, 12, 0, std::nullopt}, {384, 13, 1, 0},
        {384 * 5 + 192, 71, 5, 1}, {-24, -1, -1, 5}, // pattern mode: no play bar
        {-1, -1, -1, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tick);
        EXPECT_EQ(ShowPlayPosition(song, mark, c.tick), c.previous);
        EXPECT_EQ(mark.ArrowX, c.arrowX);
        EXPECT_EQ(mark.Bar, c.bar);
    }
    EXPECT_EQ(PlayPositionTick(song, 2, 3), (2 * 16 + 4) * 24);
    EXPECT_LT(PlayPositionTick(song, -1, 7), 0);
}

TEST(PlaylistEdit, RenameIsOneUndoStep) {
    TSong song;
    EXPECT_TRUE(SetPatternName(song, 12, "Chorus"));
    EXPECT_FALSE(SetPatternName(song, 12, "Chorus"));
    EXPECT_FALSE(SetPatternName(song, 1000, "x"));
    EXPECT_EQ(song.PatternNames[12], "Chorus");
    ASSERT_TRUE(song.History.Undo(song));
    EXPECT_EQ(song.PatternNames[12], "");
    EXPECT_FALSE(song.History.CanUndo());
}

// The mixer thread reads the cells at bar changes: an edit must wait while it renders.
TEST(PlaylistEdit, EditsWaitForTheMixerLock) {
    const std::function<void(TSong&, TEditClipboard&)> edits[] = {
        [](TSong& s, TEditClipboard& c) { CutPlaylist(s, c); },
        [](TSong& s, TEditClipboard&) { InsertPlaylistBar(s, 0); },
        [](TSong& s, TEditClipboard&) { RemovePlaylistBar(s, 0); },
        [](TSong& s, TEditClipboard& c) {
            c.PlaylistBars = {{}};
            TPlaylistCursor at{0, 0};
            PastePlaylist(s, c, at);
        },
        [](TSong& s, TEditClipboard&) {
            TPlaylistCursor cursor;
            TPlaylistGesture g;
            PlaylistPress(s, g, {0, 0}, {.Right = true}, cursor);
        },
    };
    for (const auto& edit : edits) {
        TSong song;
        song.Playlist[0] = {1};
        song.PlaylistSelection = {0, 0, 0, 0};
        TEditClipboard clipboard;
        std::atomic<bool> done{false};
        std::thread editor;
        {
            TMixerGuard mixer(MixerLock());
            editor = std::thread([&] {
                edit(song, clipboard);
                done = true;
            });
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            EXPECT_FALSE(done.load());
            EXPECT_EQ(song.Playlist[0], (TPlaylistCell{1}));
        }
        editor.join();
        EXPECT_TRUE(song.Playlist[0].empty());
    }
}
