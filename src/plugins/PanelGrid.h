#pragma once
#include <vector>

namespace pulsaro {

// The generic parameter panel's geometry: one cell of 95 x 46 pixels per parameter, laid out in
// columns and rows; the panel is one pixel short of its cells on each axis.
inline constexpr int kPanelCellWidth = 95;
inline constexpr int kPanelCellHeight = 46;

struct TPanelGrid {
    int Columns = 1, Rows = 1;
    int Width() const { return Columns * kPanelCellWidth - 1; }
    int Height() const { return Rows * kPanelCellHeight - 1; }
    bool operator==(const TPanelGrid&) const = default;
};

// The first layout of a panel of `params` parameters: one column up to three, three columns when
// three divide the count, else one column for odd counts and two for even ones.
TPanelGrid DefaultPanelGrid(int params);

// Which edge a resize drags: a side edge decides the columns, the top or bottom edge the rows.
enum class TPanelEdge { Side, TopBottom };

// The whole-cell grid a resize to `width` x `height` snaps to: the dragged axis takes the cells
// nearest to its size, the other holds what the count needs, and the first axis then shrinks to
// what is still needed (7 parameters in 3 columns take 3 rows and stay 3 columns; 4 in 3 columns
// take 2 rows and become 2 columns).
TPanelGrid SnapPanelGrid(int params, int width, int height, TPanelEdge edge);

struct TCellOrigin {
    int X, Y;
    bool operator==(const TCellOrigin&) const = default;
};

// The top-left corners of the `params` controls on a panel `panelWidth` pixels wide: left to
// right from (1, 2), 95 apart; the next control starts a row 46 lower when the panel is
// narrower than the next x + 64.
std::vector<TCellOrigin> PanelCellOrigins(int params, int panelWidth);

} // namespace pulsaro
