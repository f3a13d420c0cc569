/*
 * Works out the generic parameter panel's size in whole cells and where each control sits.
 */
#include "plugins/PanelGrid.h"

#include <algorithm>

namespace pulsaro {

namespace {

int CeilDiv(int a, int b) { return (a + b - 1) / b; }

// The whole cells nearest to `pixels` (a panel of k cells is k x cell - 1 pixels), 1..params.
int NearestCells(int pixels, int cell, int params) {
    // Rounds to the nearest cell count: the 1 restores the panel's missing pixel and the half cell
    // rounds. Example: 300 pixels with 95-pixel cells give (300 + 1 + 47) / 95 = 3.
    const int cells = (pixels + 1 + cell / 2) / cell;
    return std::clamp(cells, 1, std::max(1, params));
}

} // namespace

TPanelGrid DefaultPanelGrid(int params) {
    const int n = std::max(1, params);
    int columns;
    if (n <= 3)
        columns = 1;
    else if (n % 3 == 0)
        columns = 3;
    else if (n % 2 == 1)
        columns = 1;
    else
        columns = 2;
    // Examples: 9 parameters give 3 x 3, 8 give 2 x 4, and 7 give 1 x 7; a count of 0 is treated
    // as 1.
    return {columns, CeilDiv(n, columns)};
}

TPanelGrid SnapPanelGrid(int params, int width, int height, TPanelEdge edge) {
    const int n = std::max(1, params);
    TPanelGrid g;
    if (edge == TPanelEdge::Side) {
        g.Columns = NearestCells(width, kPanelCellWidth, n);
        g.Rows = CeilDiv(n, g.Columns);
        g.Columns = CeilDiv(n, g.Rows);
    } else {
        g.Rows = NearestCells(height, kPanelCellHeight, n);
        g.Columns = CeilDiv(n, g.Rows);
        // Example: 10 parameters dragged to 140 pixels high take (141 + 23) / 46 = 3 rows, need 4
        // columns, and stay at 3 rows.
        g.Rows = CeilDiv(n, g.Columns);
    }
    return g;
}

std::vector<TCellOrigin> PanelCellOrigins(int params, int panelWidth) {
    std::vector<TCellOrigin> cells;
    cells.reserve(std::max(0, params));
    int x = 1, y = 2;
    for (int i = 0; i < params; ++i) {
        cells.push_back({x, y});
        x += kPanelCellWidth;
        // Example: at width 189, controls go to (1, 2) and (96, 2); the row then wraps because 189
        // < 191 + 64, so the third control goes to (1, 48).
        if (panelWidth < x + 64) {
            x = 1;
            y += kPanelCellHeight;
        }
    }
    return cells;
}

} // namespace pulsaro
