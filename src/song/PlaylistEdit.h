#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "song/EditClipboard.h"
#include "song/Song.h"

namespace pulsaro {

// Editing the playlist: the clipboard commands, inserting and removing bars, the mouse gestures
// of the grid (drawing, erasing, selecting) and the play position marks. Qt-free, so the window
// stays a thin view and everything here is tested without a display.
//
// Threads: GUI thread only. Every change of a cell, of the cell order or of the selection is made
// under MixerLock (the mixer thread reads the cells at bar changes and the selection in WrapBar);
// every change of the cells or names is one undo step (the pattern table record).

inline constexpr int32_t kPlaylistRows = kMaxPattern;  // rows 0..998 hold patterns 1..999
inline constexpr int32_t kPlaylistCellWidth = 13;      // pixels per bar
inline constexpr int32_t kPlaylistCellHeight = 17;     // pixels per row

// A rectangle of cells, bars and rows inclusive; row -1 as first row means "from the top" (the
// rows of a time selection are -1..998).
struct TPlaylistRect {
    int32_t FirstBar = 0, FirstRow = 0, LastBar = -1, LastRow = -1;
    bool Empty() const { return LastBar < FirstBar || LastRow < FirstRow; }
    bool operator==(const TPlaylistRect&) const = default;
};

// The editor's cursor cell, bars 0..511 and rows 0..998.
struct TPlaylistCursor {
    int32_t Bar = 0, Row = 0;
    bool operator==(const TPlaylistCursor&) const = default;
};

// The song's selection as a rectangle (song.PlaylistSelection is first bar, first row, last bar,
// last row); empty when there is none (last bar -1).
TPlaylistRect PlaylistSelectionRect(const TSong& song);
bool HasPlaylistSelection(const TSong& song);
// A time selection: a selection whose first row is -1; it limits the song end (UpdateSongEnd).
bool HasTimeSelection(const TSong& song);

// Copies the selected cells into the clipboard, which drops any copied steps. False (and the
// clipboard untouched) without a selection.
bool CopyPlaylist(TSong& song, TEditClipboard& clipboard);
// Copies, then removes the copied patterns from their cells. One undo step.
bool CutPlaylist(TSong& song, TEditClipboard& clipboard);
// Pastes at the cursor (row max(cursor row, 0)): the pasted rectangle, cut off at bar 511 and
// row 998, replaces what was there, empty copied cells included. The cursor moves to the bar
// after it (bar 511 at most). Returns the pasted rectangle, empty when the clipboard holds no
// playlist. One undo step.
TPlaylistRect PastePlaylist(TSong& song, const TEditClipboard& clipboard, TPlaylistCursor& cursor);
// Inserts an empty bar at `bar`: the later cells move one bar right and bar 511 falls off.
// Neither insert nor remove moves the marker, the selection or recorded automation. One undo step.
void InsertPlaylistBar(TSong& song, int32_t bar);
// Removes `bar`: the later cells move one bar left and bar 511 becomes empty. One undo step.
void RemovePlaylistBar(TSong& song, int32_t bar);
// Renames a pattern (1..999). One undo step; false when the name did not change.
bool SetPatternName(TSong& song, int32_t pattern, const std::string& name);

// --- mouse gestures on the grid ---

enum class TPlaylistDrag { None, Undecided, Drawing, Selecting };
enum class TPlaylistAction { Undecided, Fill, Erase };

// One button held over the grid, from press to release.
struct TPlaylistGesture {
    TPlaylistDrag Drag = TPlaylistDrag::None;
    TPlaylistAction Action = TPlaylistAction::Undecided;
    int32_t AnchorBar = 0, AnchorRow = 0;
};

// A pointer position in cells: bar = floor(x / 13), row = floor(y / 17) in grid coordinates, so
// both may lie outside the grid. LeftOfGrid / AboveGrid: the pointer is left of the first visible
// bar (over the row headings) or above the first visible row (over the ruler).
struct TPlaylistPoint {
    int32_t Bar = 0, Row = 0;
    bool LeftOfGrid = false, AboveGrid = false;
};

struct TPlaylistButtons {
    bool Left = false, Right = false, Ctrl = false;
    // "Use both mouse buttons": the left button fills and the right erases. Off: the left button
    // fills or erases by what the first cell holds.
    bool UseBoth = true;
};

// What a gesture event changed, for repainting.
struct TPlaylistChange {
    bool Cells = false;      // cells changed (drawing): repaint around the cursor
    bool Selection = false;  // the selection changed: repaint OldSelection and NewSelection
    TPlaylistRect OldSelection, NewSelection;
    TPlaylistCursor OldCursor;  // the cursor moved from here when it differs from the new one
};

// Button down (left or right; the middle button drags the view and never gets here): starts a
// gesture and handles the point as a move.
TPlaylistChange PlaylistPress(TSong& song, TPlaylistGesture& gesture, const TPlaylistPoint& point,
                              const TPlaylistButtons& buttons, TPlaylistCursor& cursor);
// A move while the button is held: selects (Ctrl with the left button, or a selecting drag) or
// draws each cell passed with the action the first cell decided. Consecutive cells drawn by one
// gesture form one undo step.
TPlaylistChange PlaylistMove(TSong& song, TPlaylistGesture& gesture, const TPlaylistPoint& point,
                             const TPlaylistButtons& buttons, TPlaylistCursor& cursor);
// The time range a selection hands to the event editors, in song ticks.
struct TPlaylistTickRange {
    int64_t From = 0, To = 0;
};
// Button up. After a selecting drag with a selection, the cursor goes to the bar after it (when
// that is a bar) and the selection's time range is returned. Ends the gesture's undo step.
std::optional<TPlaylistTickRange> PlaylistRelease(TSong& song, TPlaylistGesture& gesture, TPlaylistCursor& cursor);

// Double click: a row heading selects the row over all bars, the ruler the bar over all rows (a
// time selection). Under MixerLock; returns the change for repainting.
TPlaylistChange SelectPlaylistRow(TSong& song, int32_t row);
TPlaylistChange SelectPlaylistBar(TSong& song, int32_t bar);

// Moves the cursor by bars and rows, clamped to the grid.
void MovePlaylistCursor(TPlaylistCursor& cursor, int32_t bars, int32_t rows);

// --- the play position ---

// Where the play position is shown: the arrow's x above the ruler (grid pixels) and the play
// bar, whose column is drawn lighter; bar -1 (no play bar) before the song start and in pattern
// mode.
struct TPlayMark {
    int32_t ArrowX = -1;
    int32_t Bar = -1;
};
// `tick` is a song position (TicksPerPattern ticks a bar; negative: none). Moves the arrow to
// tick x 13 / TicksPerPattern and the bar to tick / TicksPerPattern (both floored). Returns the
// previous play bar when the bar changed (the caller repaints both columns).
std::optional<int32_t> ShowPlayPosition(const TSong& song, TPlayMark& mark, int64_t tick);
// The tick the mode switch and every position change show: (position x NotesPerPattern +
// current step + 1) x TicksPerStep. Position -1 (pattern mode) gives a negative tick.
int64_t PlayPositionTick(const TSong& song, int32_t songPosition, int32_t currentStep);

} // namespace pulsaro
