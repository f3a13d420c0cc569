#include <gtest/gtest.h>

#include "plugins/PanelGrid.h"

namespace pulsaro {
namespace {

TEST(PanelGrid, DefaultColumnsAndSize) {
    struct Case {
        int Params, Columns, Rows, Width, Height;
    };
    const Case cases[] = {
        {1, 1, 1, 94, 45},  {2, 1, 2, 94, 91},   {3, 1, 3, 94, 137},  {4, 2, 2, 189, 91},
        {6, 3, 2, 284, 91}, {7, 1, 7, 94, 321},  {8, 2, 4, 189, 183}, {9, 3, 3, 284, 137},
        {10, 2, 5, 189, 229}, {12, 3, 4, 284, 183}, {0, 1, 1, 94, 45},
    };
    for (const Case& c : cases) {
        const TPanelGrid g = DefaultPanelGrid(c.Params);
        EXPECT_EQ(g, (TPanelGrid{c.Columns, c.Rows})) << c.Params << " parameters";
        EXPECT_EQ(g.Width(), c.Width) << c.Params;
        EXPECT_EQ(g.Height(), c.Height) << c.Params;
    }
}

TEST(PanelGrid, ResizeSnapsToWholeCells) {
    struct Case {
        int Params, Width, Height;
        TPanelEdge Edge;
        int Columns, Rows;
    };
    const Case cases[] = {
        {8, 189, 183, TPanelEdge::Side, 2, 4},      // its own size stays
        {8, 284, 183, TPanelEdge::Side, 3, 3},      // three columns: three rows, all needed
        {8, 300, 10, TPanelEdge::Side, 3, 3},       // the height does not count on a side drag
        {7, 284, 321, TPanelEdge::Side, 3, 3},
        {4, 284, 91, TPanelEdge::Side, 2, 2},       // 3 columns need 2 rows, which need 2 columns
        {8, 94, 45, TPanelEdge::Side, 1, 8},
        {8, 2000, 45, TPanelEdge::Side, 8, 1},      // never more columns than parameters
        {8, 10, 45, TPanelEdge::Side, 1, 8},        // never fewer than one
        {8, 230, 45, TPanelEdge::Side, 2, 4},       // nearest: 231 pixels is 2.4 cells
        {8, 250, 45, TPanelEdge::Side, 3, 3},       // 251 is 2.6 cells
        {8, 94, 91, TPanelEdge::TopBottom, 4, 2},
        {9, 10, 183, TPanelEdge::TopBottom, 3, 3},  // 4 rows of 3 columns keep only 3
        {7, 10, 500, TPanelEdge::TopBottom, 1, 7},
        {5, 10, 91, TPanelEdge::TopBottom, 3, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SnapPanelGrid(c.Params, c.Width, c.Height, c.Edge), (TPanelGrid{c.Columns, c.Rows}))
            << c.Params << " parameters at " << c.Width << " x " << c.Height;
    }
}

TEST(PanelGrid, CellOriginsFollowThePanelWidth) {
    // Two columns of the 8-parameter panel: rows of two, 46 apart.
    const auto two = PanelCellOrigins(8, 189);
    ASSERT_EQ(two.size(), 8u);
    EXPECT_EQ(two[0], (TCellOrigin{1, 2}));
    EXPECT_EQ(two[1], (TCellOrigin{96, 2}));
    EXPECT_EQ(two[2], (TCellOrigin{1, 48}));
    EXPECT_EQ(two[7], (TCellOrigin{96, 140}));
    // Three columns on 284 pixels; one column on 94.
    const auto three = PanelCellOrigins(9, 284);
    EXPECT_EQ(three[2], (TCellOrigin{191, 2}));
    EXPECT_EQ(three[3], (TCellOrigin{1, 48}));
    EXPECT_EQ(three[8], (TCellOrigin{191, 94}));
    const auto one = PanelCellOrigins(3, 94);
    EXPECT_EQ(one[2], (TCellOrigin{1, 94}));
    // Every snapped grid places its last control inside the panel.
    for (int n = 1; n <= 20; ++n) {
        const TPanelGrid g = DefaultPanelGrid(n);
        const TCellOrigin last = PanelCellOrigins(n, g.Width()).back();
        EXPECT_LT(last.X + kPanelCellWidth - 2, g.Width() + 1) << n;
        EXPECT_LT(last.Y + kPanelCellHeight - 3, g.Height() + 1) << n;
    }
    EXPECT_TRUE(PanelCellOrigins(0, 94).empty());
}

} // namespace
} // namespace pulsaro
