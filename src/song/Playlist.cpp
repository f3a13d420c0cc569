/*
 * Derives which patterns play in each bar, the song end and where playback wraps, all from the
 * playlist cells, and edits those cells. When every cell is empty the song runs in sequence mode:
 * bar n plays pattern n + 1, and the end follows from which patterns hold steps. The readers
 * recompute on each call. The edits change cells under MixerLock and then report a moved end
 * through RefreshSongEnd, which needs the last used bar from before the change.
 */
#include "song/Playlist.h"

#include <algorithm>

#include "song/MixerLock.h"

namespace pulsaro {

namespace {

bool HasTimeSelection(const TSong& song) {
    return song.PlaylistSelection[2] >= 0 && song.PlaylistSelection[1] == -1;
}

int32_t ClampBar(int32_t bar) {
    return std::clamp(bar, 0, kPlaylistCells - 1);
}

// Scans down from bar 511 and stops at bar 1, so 0 is returned both when only bar 0 is filled and
// when no bar is.
int32_t LastFilledBar(const TSong& song) {
    for (int32_t bar = kPlaylistCells - 1; bar >= 1; --bar)
        if (!song.Playlist[bar].empty()) return bar;
    return 0;
}

} // namespace

bool PlaylistEmpty(const TSong& song) {
    return std::all_of(song.Playlist.begin(), song.Playlist.end(), [](const auto& c) { return c.empty(); });
}

bool IsPatternEmptyInSong(const TSong& song, int32_t pattern) {
    return std::all_of(song.Channels.begin(), song.Channels.end(),
                       [&](const auto& c) { return c->Steps.IsPatternEmpty(pattern, song.NotesPerPattern); });
}

TSongEnd UpdateSongEnd(const TSong& song) {
    TSongEnd end;
    end.PlaylistEmpty = PlaylistEmpty(song);
    if (end.PlaylistEmpty) {
        // Sequence mode: k grows while pattern k + 2 holds a step, so it ends on the bar of the
        // last pattern before the first empty one from pattern 2 on; pattern 1 always counts as
        // bar 0. Example: patterns 2 and 3 used and 4 empty give k = 2, the bar of pattern 3.
        int32_t k = 0;
        while (k < kMaxPattern - 1 && !IsPatternEmptyInSong(song, k + 2))
            ++k;
        end.LastUsedBar = k;
    } else {
        end.LastUsedBar = LastFilledBar(song);
    }
    end.SongEndBar = end.LastUsedBar;
    if (HasTimeSelection(song)) end.SongEndBar = std::min(end.SongEndBar, song.PlaylistSelection[2]);
    return end;
}

int32_t PatternsAtBar(const TSong& song, int32_t bar, TPatternList& list) {
    if (PlaylistEmpty(song)) {
        list.Set(bar >= 0 && bar < kMaxPattern ? static_cast<uint16_t>(bar + 1) : 0);
        return list.Items[0];
    }
    if (bar < 0 || bar >= kPlaylistCells || song.Playlist[bar].empty()) {
        list.Set(0);
        return 0;
    }
    const TPlaylistCell& cell = song.Playlist[bar];
    list.Count = static_cast<int32_t>(std::min<size_t>(cell.size(), list.Items.size()));
    std::copy_n(cell.begin(), list.Count, list.Items.begin());
    return list.Items[0];
}

bool IsPatternAtBar(const TSong& song, int32_t bar, int32_t pattern) {
    if (PlaylistEmpty(song)) return pattern == bar + 1;
    if (bar < 0 || bar >= kPlaylistCells) return false;
    const TPlaylistCell& cell = song.Playlist[bar];
    return std::find(cell.begin(), cell.end(), pattern) != cell.end();
}

int32_t WrapBar(const TSong& song, int32_t bar) {
    if (bar < 0) bar = 0;
    // The marker and the selection come from files and the editor; they are kept to cell indexes.
    if (PlaylistEmpty(song)) {
        // Sequence mode ignores the time selection: past the last pattern, or on a bar whose
        // pattern is empty, playback returns to the marker.
        if (bar >= kMaxPattern || IsPatternEmptyInSong(song, bar + 1)) return ClampBar(song.PlaylistMarker);
        return bar;
    }
    int32_t songEnd = LastFilledBar(song);
    const bool timeSelection = HasTimeSelection(song);
    if (timeSelection) songEnd = std::min(songEnd, song.PlaylistSelection[2]);
    // Past the end, a time selection loops back to its own first bar; without one, playback jumps
    // to the marker.
    if (bar > songEnd) return ClampBar(timeSelection ? song.PlaylistSelection[0] : song.PlaylistMarker);
    return bar;
}

bool SetPlaylistCell(TSong& song, int32_t bar, int32_t pattern, bool on) {
    if (bar < 0 || bar >= kPlaylistCells || !TStepStore::ValidPattern(pattern)) return false;
    // Read before the edit so that RefreshSongEnd can tell whether the last used bar moved.
    const int32_t before = UpdateSongEnd(song).LastUsedBar;
    {
        TMixerGuard lock(MixerLock());
        TPlaylistCell& cell = song.Playlist[bar];
        const auto it = std::find(cell.begin(), cell.end(), pattern);
        // Already in the wanted state: nothing is repainted and the song is not marked modified.
        if (on == (it != cell.end())) return false;
        if (on)
            cell.push_back(static_cast<uint16_t>(pattern));
        else
            cell.erase(it);
    }
    song.UI->RepaintPlaylistCells(bar, pattern);
    RefreshSongEnd(song, before);
    return true;
}

void RefreshSongEnd(TSong& song, int32_t previousLastUsedBar) {
    const TSongEnd end = UpdateSongEnd(song);
    if (end.LastUsedBar != previousLastUsedBar) song.UI->SongEndChanged(end.LastUsedBar);
    // Set even when the song end stayed where it was.
    song.Modified = true;
}

void ClearPlaylist(TSong& song) {
    TMixerGuard lock(MixerLock());
    for (auto& cell : song.Playlist)
        cell.clear();
    for (auto& name : song.PatternNames)
        name.clear();
}

} // namespace pulsaro
