#pragma once
#include <array>
#include <cstdint>

#include "song/Song.h"

namespace pulsaro {

// The patterns that play in one bar: a fixed-size list, so the sequencer fills it on the mixer
// thread without allocating. Never more than 999 entries (cells hold no duplicates; a longer cell
// read from a file is cut off).
struct TPatternList {
    std::array<uint16_t, kMaxPattern> Items{};
    int32_t Count = 0;

    void Set(uint16_t pattern) {
        Items[0] = pattern;
        Count = 1;
    }
    const uint16_t* begin() const { return Items.data(); }
    const uint16_t* end() const { return Items.data() + Count; }
};

// The derived end-of-song values.
struct TSongEnd {
    bool PlaylistEmpty = true; // all 512 cells empty: sequence mode
    int32_t LastUsedBar = 0;
    int32_t SongEndBar = 0; // LastUsedBar, or the time selection's last bar when smaller
};

// The values are derived from the cells on every call, so they can never be stale; each of these
// reads at most the 512 cells and one pattern per channel and allocates nothing, so the mixer
// thread may call them under MixerLock. UpdateSongEnd in sequence mode scans every pattern of every
// channel: GUI thread only.
bool PlaylistEmpty(const TSong& song);
// True when no channel has a step on in the pattern (among the first NotesPerPattern steps).
bool IsPatternEmptyInSong(const TSong& song, int32_t pattern);
TSongEnd UpdateSongEnd(const TSong& song);
// Fills `list` with the patterns of `bar` and returns the first; an empty cell (or a bar outside
// the playlist) gives the one entry 0 (no pattern). Sequence mode: pattern bar + 1.
int32_t PatternsAtBar(const TSong& song, int32_t bar, TPatternList& list);
bool IsPatternAtBar(const TSong& song, int32_t bar, int32_t pattern);
// Where playback goes after `bar`; always a bar in 0..511 (sequence mode: 0..998).
int32_t WrapBar(const TSong& song, int32_t bar);

// Edits, GUI thread; each takes MixerLock.
// Adds or removes one pattern in one cell; repaints and refreshes the song end when it changed.
// Returns true when the cell changed. Bars outside 0..511 and patterns outside 1..999 are ignored.
bool SetPlaylistCell(TSong& song, int32_t bar, int32_t pattern, bool on);
// Tells the user interface when the last used bar moved from `previousLastUsedBar`; marks the song changed.
void RefreshSongEnd(TSong& song, int32_t previousLastUsedBar);
// Empties all cells and all pattern names.
void ClearPlaylist(TSong& song);

} // namespace pulsaro
