/*
 * Paints the playlist cells and provides the colour helpers that the grid, the headings and the
 * ruler share. PaintPlaylistCells clamps the requested index rectangle to the playlist and paints
 * in layers, each over the one before: column backgrounds with the selection and the current row
 * on top, one-pixel grid lines, pattern blocks, then the cursor outline. Block colours come from a
 * table built on first use from PatternColor, Tinted and Lighter. Holds looks at the neighbouring
 * bars, so a block beside the same pattern drops its edge on that side and joins it.
 */
#include "editors/PlaylistPaint.h"

#include <QPainter>
#include <algorithm>
#include <array>
#include <memory>

#include "song/Song.h"

namespace pulsaro {

namespace {

// Bars outside the playlist hold nothing, so blocks in the first and last bar get their outer
// edge.
bool Holds(const TSong& song, int32_t bar, int32_t pattern) {
    if (bar < 0 || bar >= kPlaylistCells) return false;
    const TPlaylistCell& cell = song.Playlist[bar];
    return std::find(cell.begin(), cell.end(), pattern) != cell.end();
}

// A block's fill and its light and dark edges, plain and selected.
struct TBlockColors {
    QColor Fill, Light, Dark;
};

// Slot 1 of each entry is the selected variant; an out-of-range pattern is clamped to the first or
// last slot instead of reading past the table.
TBlockColors BlockColors(int32_t pattern, bool selected) {
    // The HSL conversion costs more than the painting of a block: every pattern's colours are
    // made once (GUI thread only).
    static const auto table = [] {
        auto t = std::make_unique<std::array<std::array<TBlockColors, 2>, kPatternSlots>>();
        for (int32_t p = 0; p < kPatternSlots; ++p)
            for (int s = 0; s < 2; ++s) {
                const QColor fill = s ? Tinted(PatternColor(p)) : PatternColor(p);
                (*t)[p][s] = {fill, Lighter(fill, 40), Lighter(fill, -70)};
            }
        return t;
    }();
    return (*table)[std::clamp(pattern, 0, kPatternSlots - 1)][selected ? 1 : 0];
}

} // namespace

// Example: grid colour (41, 71, 50) with -16 gives (25, 55, 34); any channel pushed past 255 or
// below 0 stops there.
QColor Lighter(const QColor& color, int amount) {
    return QColor(std::clamp(color.red() + amount, 0, 255), std::clamp(color.green() + amount, 0, 255),
                  std::clamp(color.blue() + amount, 0, 255));
}

// Integer division truncates: a channel of 100 gives red and green (14400 + 7168) / 256 = 84 and
// blue (14400 + 21504) / 256 = 140, a shift towards blue.
QColor Tinted(const QColor& color) {
    return QColor((144 * color.red() + 112 * 64) / 256, (144 * color.green() + 112 * 64) / 256,
                  (144 * color.blue() + 112 * 192) / 256);
}

QColor PatternColor(int32_t pattern) {
    // Quantised to 8 bits a channel, as painted.
    return QColor(QColor::fromHslF(static_cast<float>(((pattern - 1) * 107 % 360 + 360) % 360) / 360.0f, 0.25f, 0.7f).rgb());
}

QColor CellColor(const QColor& grid, int32_t bar, int32_t row, int32_t currentRow, int32_t playBar) {
    // Bit 2 of the bar darkens bars 4 to 7, 12 to 15 and so on, giving bands of four bars. The two
    // lifts add up, so a current-row cell in the play column is 44 lighter per channel.
    QColor c = (bar & 4) ? Lighter(grid, -8) : grid;
    if (row == currentRow) c = Lighter(c, 22);
    if (bar == playBar) c = Lighter(c, 22);
    return c;
}

void PaintPlaylistCells(QPainter& painter, const TSong& song, const TPlaylistLook& look, const QRect& cells,
                        QPoint origin) {
    const int32_t b0 = std::max(cells.left(), 0), b1 = std::min(cells.right(), kPlaylistCells - 1);
    const int32_t r0 = std::max(cells.top(), 0), r1 = std::min(cells.bottom(), kPlaylistRows - 1);
    // Nothing is left to paint when the rectangle lies wholly outside the playlist.
    if (b1 < b0 || r1 < r0) return;
    constexpr int W = kPlaylistCellWidth, H = kPlaylistCellHeight;
    const auto X = [&](int32_t bar) { return origin.x() + bar * W; };
    const auto Y = [&](int32_t row) { return origin.y() + row * H; };
    const int32_t currentRow = song.CurrentPattern - 1;
    const TPlaylistRect sel = PlaylistSelectionRect(song);
    // The selection's rows clipped to the painted rows; s0 > s1 when they lie outside them.
    const int32_t s0 = std::max({sel.FirstRow, r0, 0}), s1 = std::min(sel.LastRow, r1);
    const auto selected = [&](int32_t bar, int32_t row) {
        return !sel.Empty() && bar >= sel.FirstBar && bar <= sel.LastBar && row >= sel.FirstRow && row <= sel.LastRow;
    };
    const int top = Y(r0), height = (r1 - r0 + 1) * H;
    const bool currentVisible = currentRow >= r0 && currentRow <= r1;

    // Backgrounds a column at a time, then the current row and the selection over them.
    for (int32_t bar = b0; bar <= b1; ++bar) {
        // Row -1 keeps the current-row lift off the whole column; the current row gets its own
        // fill below.
        const QColor column = CellColor(look.GridColor, bar, -1, currentRow, look.Play.Bar);
        painter.fillRect(X(bar), top, W, height, column);
        const bool barSelected = !sel.Empty() && bar >= sel.FirstBar && bar <= sel.LastBar;
        if (barSelected && s0 <= s1) painter.fillRect(X(bar), Y(s0), W, (s1 - s0 + 1) * H, Tinted(column));
        if (currentVisible) {
            const QColor current = CellColor(look.GridColor, bar, currentRow, currentRow, look.Play.Bar);
            // The current row is painted after the selection tint and tinted itself when selected,
            // so it still shows inside a selection.
            painter.fillRect(X(bar), Y(currentRow), W, H, selected(bar, currentRow) ? Tinted(current) : current);
        }
    }
    // Grid lines on the right and bottom edge of every cell (one-pixel fills: the fast path of
    // the raster engine, unlike pen lines).
    const QColor line = Lighter(look.GridColor, -16);
    // Lines span only the painted bars and rows, so repainting a small rectangle stays cheap.
    const int width = (b1 - b0 + 1) * W;
    for (int32_t row = r0; row <= r1; ++row)
        painter.fillRect(X(b0), Y(row) + H - 1, width, 1, line);
    for (int32_t bar = b0; bar <= b1; ++bar)
        painter.fillRect(X(bar) + W - 1, top, 1, height, line);

    // Pattern blocks: one bar wide, joined to the same pattern in the bars beside them.
    for (int32_t bar = b0; bar <= b1; ++bar) {
        for (uint16_t pattern : song.Playlist[bar]) {
            // Each entry of a bar is a pattern number, drawn on row pattern - 1.
            const int32_t row = pattern - 1;
            if (row < r0 || row > r1) continue;
            const bool left = Holds(song, bar - 1, pattern), right = Holds(song, bar + 1, pattern);
            const TBlockColors colors = BlockColors(pattern, selected(bar, row));
            // With W = 13, a lone block spans X + 1 to X + 10 and leaves the grid line at X + 12
            // visible; joined on both sides it spans X to X + 12, covering the line so
            // neighbouring blocks run together. With H = 17, y0 is Y + 2 and y1 is Y + 14.
            const int x0 = X(bar) + (left ? 0 : 1), x1 = X(bar) + W - (right ? 0 : 2);  // x1 exclusive
            const int y0 = Y(row) + 2, y1 = Y(row) + H - 3;                             // inclusive
            painter.fillRect(x0, y0, x1 - x0, y1 - y0 + 1, colors.Fill);
            painter.fillRect(x0, y0, x1 - x0, 1, colors.Light);
            painter.fillRect(x0, y1, x1 - x0, 1, colors.Dark);
            // Dark end caps go only on sides without a joined neighbour.
            if (!left) painter.fillRect(x0, y0, 1, y1 - y0 + 1, colors.Dark);
            if (!right) painter.fillRect(x1 - 1, y0, 1, y1 - y0 + 1, colors.Dark);
        }
    }

    const TPlaylistCursor& c = look.Cursor;
    // The cursor outline is drawn last, over the blocks, and only when its cell is among those
    // painted.
    if (look.ShowCursor && c.Bar >= b0 && c.Bar <= b1 && c.Row >= r0 && c.Row <= r1) {
        painter.setPen(QColor(255, 255, 255, 170));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(X(c.Bar), Y(c.Row), W - 2, H - 2);
    }
}

} // namespace pulsaro
