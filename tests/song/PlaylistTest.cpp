#include <gtest/gtest.h>

#include "song/Playlist.h"
#include "support/RecordingUI.h"

using namespace pulsaro;

namespace {

struct PlaylistUI : test::TRecordingUI {
    std::vector<std::pair<int, int>> Repaints;
    std::vector<int> Ends;
    void RepaintPlaylistCells(int bar, int pattern) override { Repaints.emplace_back(bar, pattern); }
    void SongEndChanged(int lastUsedBar) override { Ends.push_back(lastUsedBar); }
};

void FillPattern(TSong& song, int pattern) {
    song.SetStepOn(song.Channel(1), pattern, 3, true);
}

} // namespace

TEST(Playlist, PatternsAtBar) {
    TSong song;
    TPatternList list;
    // Empty playlist: sequence mode, bar b plays pattern b + 1.
    EXPECT_EQ(PatternsAtBar(song, 4, list), 5);
    EXPECT_EQ(list.Count, 1);
    EXPECT_TRUE(IsPatternAtBar(song, 4, 5));
    EXPECT_FALSE(IsPatternAtBar(song, 4, 4));
    song.Playlist[2] = {7, 3};
    EXPECT_EQ(PatternsAtBar(song, 2, list), 7);
    EXPECT_EQ(std::vector<uint16_t>(list.begin(), list.end()), (std::vector<uint16_t>{7, 3}));
    EXPECT_TRUE(IsPatternAtBar(song, 2, 3));
    EXPECT_FALSE(IsPatternAtBar(song, 4, 5));
    // An empty cell, or a bar outside the playlist, plays "no pattern".
    for (int bar : {0, 511, 512, -1}) {
        EXPECT_EQ(PatternsAtBar(song, bar, list), 0) << bar;
        EXPECT_EQ(list.Count, 1);
    }
    // An oversized cell (from a damaged file) is cut to the list's room.
    song.Playlist[3].assign(1200, 9);
    PatternsAtBar(song, 3, list);
    EXPECT_EQ(list.Count, kMaxPattern);
}

TEST(Playlist, SongEndAndWrap) {
    TSong song;
    for (int bar = 0; bar <= 3; ++bar)
        song.Playlist[bar] = {1};
    song.PlaylistMarker = 1;
    struct Case {
        std::array<int32_t, 4> selection;
        int32_t songEnd;
        std::vector<std::pair<int32_t, int32_t>> wraps; // bar -> where playback goes
    } cases[] = {
        {{0, 0, -1, -1}, 3, {{3, 3}, {4, 1}, {-5, 0}, {600, 1}}},
        {{2, -1, 5, -1}, 3, {{4, 2}}},         // time selection beyond the song end
        {{1, -1, 2, -1}, 2, {{2, 2}, {3, 1}}}, // time selection inside: wraps to its first bar
        {{1, 0, 2, 5}, 3, {{4, 1}}},           // a selection of cells is no time selection
    };
    for (const auto& c : cases) {
        song.PlaylistSelection = c.selection;
        const TSongEnd end = UpdateSongEnd(song);
        EXPECT_FALSE(end.PlaylistEmpty);
        EXPECT_EQ(end.LastUsedBar, 3);
        EXPECT_EQ(end.SongEndBar, c.songEnd);
        for (auto [bar, to] : c.wraps)
            EXPECT_EQ(WrapBar(song, bar), to) << bar;
    }
    // The marker is a cell index whatever a file said.
    song.PlaylistSelection = {0, 0, -1, -1};
    song.PlaylistMarker = 900;
    EXPECT_EQ(WrapBar(song, 4), 511);
    song.PlaylistMarker = -1;
    EXPECT_EQ(WrapBar(song, 4), 0);
}

TEST(Playlist, SequenceModeEndsAtTheFirstEmptyPattern) {
    TSong song;
    for (int p = 1; p <= 5; ++p)
        FillPattern(song, p);
    song.PlaylistMarker = 2;
    const TSongEnd end = UpdateSongEnd(song);
    EXPECT_TRUE(end.PlaylistEmpty);
    EXPECT_EQ(end.LastUsedBar, 4);
    EXPECT_EQ(WrapBar(song, 4), 4);
    EXPECT_EQ(WrapBar(song, 5), 2);   // pattern 6 is empty
    EXPECT_EQ(WrapBar(song, 999), 2); // past the last pattern
    // A pattern only "on" beyond the pattern length counts as empty.
    song.SetStepOn(song.Channel(0), 6, 40, true);
    EXPECT_EQ(WrapBar(song, 5), 2);
}

TEST(Playlist, SetCellRepaintsAndRefreshesOnlyOnChange) {
    TSong song;
    PlaylistUI ui;
    song.UI = &ui;
    EXPECT_TRUE(SetPlaylistCell(song, 10, 4, true));
    EXPECT_TRUE(song.Modified);
    EXPECT_EQ(ui.Repaints, (std::vector<std::pair<int, int>>{{10, 4}}));
    EXPECT_EQ(ui.Ends, (std::vector<int>{10}));
    song.Modified = false;
    EXPECT_FALSE(SetPlaylistCell(song, 10, 4, true)); // already there: nothing at all
    EXPECT_FALSE(song.Modified);
    EXPECT_EQ(ui.Repaints.size(), 1u);
    EXPECT_TRUE(SetPlaylistCell(song, 10, 5, true));
    EXPECT_EQ(ui.Ends.size(), 1u); // the end did not move
    EXPECT_EQ(song.Playlist[10], (TPlaylistCell{4, 5}));
    EXPECT_TRUE(SetPlaylistCell(song, 10, 4, false));
    EXPECT_EQ(song.Playlist[10], (TPlaylistCell{5}));
    for (auto [bar, pattern] : {std::pair{512, 1}, {-1, 1}, {0, 0}, {0, 1000}})
        EXPECT_FALSE(SetPlaylistCell(song, bar, pattern, true));
}

TEST(Playlist, ClearEmptiesCellsAndNames) {
    TSong song;
    song.Playlist[7] = {2};
    song.PatternNames[2] = "Verse";
    ClearPlaylist(song);
    EXPECT_TRUE(PlaylistEmpty(song));
    EXPECT_TRUE(song.PatternNames[2].empty());
}
