#pragma once
#include <QColor>
#include <QPoint>
#include <QRect>

#include "song/PlaylistEdit.h"

class QPainter;

namespace pulsaro {

class TSong;

// The default grid colour ("PL grid color").
inline const QColor kDefaultPlaylistGridColor{41, 71, 50};

// What the grid, the headings and the ruler paint beside the song: the colour, the play
// position and the cursor. Owned by the playlist window.
struct TPlaylistLook {
    QColor GridColor = kDefaultPlaylistGridColor;
    TPlayMark Play;  // the play position arrow and the play bar (column drawn lighter)
    TPlaylistCursor Cursor;
    bool ShowCursor = true;
};

// A colour changed by `amount` in every channel, clamped to 0..255 (negative: darker).
QColor Lighter(const QColor& color, int amount);
// The selection tint: (144 x colour + 112 x tint) / 256 per channel, tint (64, 64, 192).
QColor Tinted(const QColor& color);
// The block colour of a pattern: hue (pattern - 1) x 107 mod 360, saturation 0.25, lightness 0.7.
QColor PatternColor(int32_t pattern);
// The empty cell's colour at (bar, row) before the selection tint: four-bar shading, the current
// pattern's row and the play column lighter.
QColor CellColor(const QColor& grid, int32_t bar, int32_t row, int32_t currentRow, int32_t playBar);

// Paints the cells of `cells` (x: bars, y: rows, inclusive rectangle of indexes) with cell (0, 0)
// at `origin` in painter coordinates: backgrounds, grid lines, selection, pattern blocks joined
// across neighbouring bars, the cursor. Reads the song without MixerLock (GUI thread, the only
// writer). Cost grows with the cells painted, not with the song.
void PaintPlaylistCells(QPainter& painter, const TSong& song, const TPlaylistLook& look, const QRect& cells,
                        QPoint origin);

} // namespace pulsaro
