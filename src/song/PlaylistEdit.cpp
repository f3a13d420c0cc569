/*
 * Turns the playlist window's mouse and clipboard actions into edits of the song's cells and
 * selection, and maps playback ticks to the play marks. A gesture runs PlaylistPress, then
 * PlaylistMove for each pointer event, then PlaylistRelease. The TPlaylistGesture they share holds
 * the anchor set by the first event, whether the gesture selects or draws, and the fill-or-erase
 * action chosen on the first drawn cell. Each edit of cells or names saves the pattern table into
 * the song history before changing anything. The cell edits also read the last used bar first and
 * hand it to RefreshSongEnd afterwards.
 */
#include "song/PlaylistEdit.h"

#include <algorithm>

#include "song/EditCommand.h"
#include "song/MixerLock.h"
#include "song/Playlist.h"

namespace pulsaro {

namespace {

// Merge key of the cells one drawing gesture changes (step edits use -2, parameters ids + 1).
constexpr long kPlaylistDrawKey = -3;

bool CellHolds(const TPlaylistCell& cell, int32_t pattern) {
    return std::find(cell.begin(), cell.end(), pattern) != cell.end();
}

void RemoveFromCell(TPlaylistCell& cell, int32_t pattern) {
    const auto it = std::find(cell.begin(), cell.end(), pattern);
    if (it != cell.end()) cell.erase(it);
}

// Rounds toward minus infinity, so a tick just before the song start lands left of bar 0:
// FloorDiv(-1, 13) is -1, where -1 / 13 gives 0.
int64_t FloorDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

int32_t ClampBar(int32_t bar) {
    return std::clamp(bar, 0, kPlaylistCells - 1);
}

int32_t ClampRow(int32_t row) {
    return std::clamp(row, 0, kPlaylistRows - 1);
}

// Copies the selected cells; when `cut`, also removes them (the caller holds MixerLock and has
// saved the pattern table).
void CopySelection(TSong& song, TEditClipboard& clipboard, bool cut) {
    const TPlaylistRect sel = PlaylistSelectionRect(song);
    clipboard.Clear();  // one clipboard with the step grid: this drops copied steps
    // A time selection's row -1 is read as row 0, so offsets are counted from the first pattern
    // row.
    const int32_t first = std::max(sel.FirstRow, 0);
    const int32_t lastRow = std::min(sel.LastRow, kPlaylistRows - 1);
    clipboard.PlaylistHeight = lastRow - first;
    for (int32_t bar = sel.FirstBar; bar <= sel.LastBar; ++bar) {
        // Every bar gets an entry, even when nothing in it was copied, so a later paste empties
        // the matching cell.
        std::vector<int32_t>& copied = clipboard.PlaylistBars.emplace_back();
        TPlaylistCell& cell = song.Playlist[bar];
        for (int32_t p = first + 1; p <= lastRow + 1; ++p) {
            if (!CellHolds(cell, p)) continue;
            // Stored relative to the first row: with rows 4..6 selected, pattern 6 (row 5) is
            // saved as 2, and a paste at row r turns it back into pattern r + 2.
            copied.push_back(p - first);
            if (cut) RemoveFromCell(cell, p);
        }
    }
}

void SetSelection(TSong& song, const TPlaylistRect& rect) {
    TMixerGuard lock(MixerLock());
    song.PlaylistSelection = {rect.FirstBar, rect.FirstRow, rect.LastBar, rect.LastRow};
}

TPlaylistChange Select(TSong& song, TPlaylistGesture& gesture, const TPlaylistPoint& point) {
    TPlaylistChange change;
    change.OldSelection = PlaylistSelectionRect(song);
    const int32_t bar = ClampBar(point.Bar), row = ClampRow(point.Row);
    // Only the press's own event is Undecided; it fixes the anchor that later moves span from.
    const bool first = gesture.Drag == TPlaylistDrag::Undecided;
    if (first) {
        gesture.AnchorBar = bar;
        gesture.AnchorRow = row;
    }
    TPlaylistRect rect{std::min(gesture.AnchorBar, bar), std::min(gesture.AnchorRow, row),
                       std::max(gesture.AnchorBar, bar), std::max(gesture.AnchorRow, row)};
    // Over the row headings the selection spans all bars; over the ruler it spans rows -1..998,
    // which makes it a time selection.
    if (point.LeftOfGrid) rect.FirstBar = 0, rect.LastBar = kPlaylistCells - 1;
    if (point.AboveGrid) rect.FirstRow = -1, rect.LastRow = kPlaylistRows - 1;
    const std::array<int32_t, 4> wanted = {rect.FirstBar, rect.FirstRow, rect.LastBar, rect.LastRow};
    // Clearing sets only the last bar to -1, and Drag None makes PlaylistMove ignore the rest of
    // this gesture.
    if (first && wanted == song.PlaylistSelection) {
        // A Ctrl-click on what is already selected (the single selected cell) removes it.
        TMixerGuard lock(MixerLock());
        song.PlaylistSelection[2] = -1;
        gesture.Drag = TPlaylistDrag::None;
    } else {
        SetSelection(song, rect);
        gesture.Drag = TPlaylistDrag::Selecting;
    }
    change.NewSelection = PlaylistSelectionRect(song);
    change.Selection = change.NewSelection != change.OldSelection;
    return change;
}

void DrawCell(TSong& song, int32_t bar, int32_t pattern, bool on) {
    // A cell already in the wanted state opens no undo step.
    if (CellHolds(song.Playlist[bar], pattern) == on) return;
    TMixerGuard lock(MixerLock());
    // Every cell of one drawing gesture uses the same merge key, so together they form one undo
    // step, which PlaylistRelease closes.
    song.History.Begin("Draw in playlist", kPlaylistDrawKey);
    song.History.SavePatternTable(song);
    SetPlaylistCell(song, bar, pattern, on);
}

} // namespace

TPlaylistRect PlaylistSelectionRect(const TSong& song) {
    const auto& s = song.PlaylistSelection;
    // A last bar below 0 means no selection; the default rect is empty because its last bar is -1.
    if (s[2] < 0) return {};
    // The selection may come from a file: keep it to the grid.
    TPlaylistRect rect{ClampBar(s[0]), std::clamp(s[1], -1, kPlaylistRows - 1), ClampBar(s[2]),
                       std::clamp(s[3], -1, kPlaylistRows - 1)};
    return rect;
}

bool HasPlaylistSelection(const TSong& song) {
    return !PlaylistSelectionRect(song).Empty();
}

bool HasTimeSelection(const TSong& song) {
    return song.PlaylistSelection[2] >= 0 && song.PlaylistSelection[1] == -1;
}

bool CopyPlaylist(TSong& song, TEditClipboard& clipboard) {
    if (!HasPlaylistSelection(song)) return false;
    // Copying leaves the cells as they are, so no undo step is opened.
    TMixerGuard lock(MixerLock());
    CopySelection(song, clipboard, false);
    return true;
}

bool CutPlaylist(TSong& song, TEditClipboard& clipboard) {
    if (!HasPlaylistSelection(song)) return false;
    const int32_t before = UpdateSongEnd(song).LastUsedBar;
    {
        // The scope closes the undo step before RefreshSongEnd reports the new end.
        TCommandScope scope(song, "Cut bars");
        scope.Undo().SavePatternTable(song);
        CopySelection(song, clipboard, true);
    }
    RefreshSongEnd(song, before);
    return true;
}

TPlaylistRect PastePlaylist(TSong& song, const TEditClipboard& clipboard, TPlaylistCursor& cursor) {
    if (!clipboard.HasPlaylist()) return {};
    const int32_t b0 = ClampBar(cursor.Bar), r0 = ClampRow(cursor.Row);
    const int32_t bars = static_cast<int32_t>(std::min<size_t>(clipboard.PlaylistBars.size(), kPlaylistCells));
    const TPlaylistRect rect{b0, r0, std::min(kPlaylistCells - 1, b0 + bars - 1),
                             std::min(kPlaylistRows - 1, r0 + std::max(clipboard.PlaylistHeight, 0))};
    const int32_t before = UpdateSongEnd(song).LastUsedBar;
    {
        TCommandScope scope(song, "Paste bars");
        scope.Undo().SavePatternTable(song);
        for (int32_t b = rect.FirstBar; b <= rect.LastBar; ++b) {
            const std::vector<int32_t>& copied = clipboard.PlaylistBars[b - b0];
            TPlaylistCell& cell = song.Playlist[b];
            // Each row of the rectangle is cleared, then refilled only when the clipboard bar
            // holds its offset. Example: pasting at row 10, offset 2 writes pattern 12 (row 11).
            for (int32_t p = r0 + 1; p <= rect.LastRow + 1; ++p) {
                RemoveFromCell(cell, p);
                if (std::find(copied.begin(), copied.end(), p - r0) != copied.end())
                    cell.push_back(static_cast<uint16_t>(p));
            }
        }
    }
    cursor = {std::min(rect.LastBar + 1, kPlaylistCells - 1), r0};
    RefreshSongEnd(song, before);
    return rect;
}

void InsertPlaylistBar(TSong& song, int32_t bar) {
    bar = ClampBar(bar);
    const int32_t before = UpdateSongEnd(song).LastUsedBar;
    {
        TCommandScope scope(song, "Insert bar");
        scope.Undo().SavePatternTable(song);
        // The cell of bar 511 falls off and comes back empty as the new bar.
        std::rotate(song.Playlist.begin() + bar, song.Playlist.end() - 1, song.Playlist.end());
        song.Playlist[bar].clear();
    }
    RefreshSongEnd(song, before);
}

void RemovePlaylistBar(TSong& song, int32_t bar) {
    bar = ClampBar(bar);
    const int32_t before = UpdateSongEnd(song).LastUsedBar;
    {
        TCommandScope scope(song, "Remove bar");
        scope.Undo().SavePatternTable(song);
        // The removed cell rotates to the end and the later cells move left; with bar 511 the
        // rotation does nothing and the clear alone empties it.
        std::rotate(song.Playlist.begin() + bar, song.Playlist.begin() + bar + 1, song.Playlist.end());
        song.Playlist.back().clear();
    }
    RefreshSongEnd(song, before);
}

bool SetPatternName(TSong& song, int32_t pattern, const std::string& name) {
    // An invalid pattern or an unchanged name returns before a command scope opens, so no undo
    // step is made.
    if (!TStepStore::ValidPattern(pattern) || song.PatternNames[pattern] == name) return false;
    TCommandScope scope(song, "Pattern name");
    scope.Undo().SavePatternTable(song);
    song.PatternNames[pattern] = name;
    return true;
}

TPlaylistChange PlaylistPress(TSong& song, TPlaylistGesture& gesture, const TPlaylistPoint& point,
                              const TPlaylistButtons& buttons, TPlaylistCursor& cursor) {
    // The reset gives each gesture a fresh anchor and action; Undecided marks the first event for
    // Select and for the choice of action.
    gesture = {};
    gesture.Drag = TPlaylistDrag::Undecided;
    return PlaylistMove(song, gesture, point, buttons, cursor);
}

TPlaylistChange PlaylistMove(TSong& song, TPlaylistGesture& gesture, const TPlaylistPoint& point,
                             const TPlaylistButtons& buttons, TPlaylistCursor& cursor) {
    // A Ctrl left press starts a selection; once Drag is Selecting, every move keeps selecting
    // whatever buttons are held.
    if ((buttons.Left && buttons.Ctrl && gesture.Drag != TPlaylistDrag::None) || gesture.Drag == TPlaylistDrag::Selecting) {
        TPlaylistChange change = Select(song, gesture, point);
        change.OldCursor = cursor;
        return change;
    }
    TPlaylistChange change;
    change.OldCursor = cursor;
    const bool inside = point.Bar >= 0 && point.Bar < kPlaylistCells && point.Row >= 0 && point.Row < kPlaylistRows &&
                        !point.LeftOfGrid && !point.AboveGrid;
    // Points off the grid or over the headings draw nothing, and neither does a gesture whose Drag
    // is None.
    if (!inside || (gesture.Drag != TPlaylistDrag::Undecided && gesture.Drag != TPlaylistDrag::Drawing)) return change;
    if (!buttons.Left && !buttons.Right) return change;
    gesture.Drag = TPlaylistDrag::Drawing;
    const int32_t pattern = point.Row + 1;
    // Chosen on the first drawn cell and kept for the whole drag: with UseBoth off, a drag that
    // starts on a filled cell erases every cell it passes.
    if (gesture.Action == TPlaylistAction::Undecided) {
        if (buttons.Right)
            gesture.Action = TPlaylistAction::Erase;
        else if (buttons.UseBoth)
            gesture.Action = TPlaylistAction::Fill;
        else
            gesture.Action = CellHolds(song.Playlist[point.Bar], pattern) ? TPlaylistAction::Erase : TPlaylistAction::Fill;
    }
    const size_t cellsBefore = song.Playlist[point.Bar].size();
    DrawCell(song, point.Bar, pattern, gesture.Action == TPlaylistAction::Fill);
    // DrawCell reports nothing, so a change in the cell's size shows that it was edited.
    change.Cells = song.Playlist[point.Bar].size() != cellsBefore;
    cursor = {point.Bar, point.Row};
    return change;
}

std::optional<TPlaylistTickRange> PlaylistRelease(TSong& song, TPlaylistGesture& gesture, TPlaylistCursor& cursor) {
    // Read before the reset below clears Drag.
    const bool selecting = gesture.Drag == TPlaylistDrag::Selecting;
    gesture = {};
    song.History.Close();
    if (!selecting || !HasPlaylistSelection(song)) return std::nullopt;
    const TPlaylistRect sel = PlaylistSelectionRect(song);
    // The cursor stays put when the selection ends on bar 511; a time selection's row -1 becomes
    // row 0.
    if (sel.LastBar <= kPlaylistCells - 2) cursor = {sel.LastBar + 1, std::max(sel.FirstRow, 0)};
    const int64_t ticks = song.TicksPerPattern();
    // The end is exclusive: bars 2..3 at 384 ticks a bar give 768..1536.
    return TPlaylistTickRange{sel.FirstBar * ticks, (sel.LastBar + 1) * ticks};
}

TPlaylistChange SelectPlaylistRow(TSong& song, int32_t row) {
    TPlaylistChange change;
    change.OldSelection = PlaylistSelectionRect(song);
    row = ClampRow(row);
    SetSelection(song, {0, row, kPlaylistCells - 1, row});
    change.NewSelection = PlaylistSelectionRect(song);
    change.Selection = change.NewSelection != change.OldSelection;
    return change;
}

TPlaylistChange SelectPlaylistBar(TSong& song, int32_t bar) {
    TPlaylistChange change;
    change.OldSelection = PlaylistSelectionRect(song);
    bar = ClampBar(bar);
    SetSelection(song, {bar, -1, bar, kPlaylistRows - 1});
    change.NewSelection = PlaylistSelectionRect(song);
    change.Selection = change.NewSelection != change.OldSelection;
    return change;
}

void MovePlaylistCursor(TPlaylistCursor& cursor, int32_t bars, int32_t rows) {
    cursor = {ClampBar(cursor.Bar + bars), ClampRow(cursor.Row + rows)};
}

std::optional<int32_t> ShowPlayPosition(const TSong& song, TPlayMark& mark, int64_t tick) {
    // At least 1, so a ticks-per-pattern of 0 cannot divide by zero.
    const int64_t ticksPerBar = std::max(1, song.TicksPerPattern());
    // Example: tick 192 at 384 ticks a bar gives x 6, half way across bar 0; a negative tick
    // clamps to -1.
    mark.ArrowX = static_cast<int32_t>(std::clamp<int64_t>(FloorDiv(tick * kPlaylistCellWidth, ticksPerBar), -1,
                                                           int64_t{kMaxPattern} * kPlaylistCellWidth));
    // Clamped to -1..kMaxPattern, so any negative tick gives bar -1, no play bar.
    const int32_t bar = static_cast<int32_t>(std::clamp<int64_t>(FloorDiv(tick, ticksPerBar), -1, kMaxPattern));
    if (bar == mark.Bar) return std::nullopt;
    const int32_t previous = mark.Bar;
    mark.Bar = bar;
    return previous;
}

int64_t PlayPositionTick(const TSong& song, int32_t songPosition, int32_t currentStep) {
    // Example: position 2 with 16 notes a pattern, step 3 and 24 ticks a step gives (32 + 3 + 1) x
    // 24 = 864.
    return (int64_t{songPosition} * song.NotesPerPattern + currentStep + 1) * song.TicksPerStep();
}

} // namespace pulsaro
