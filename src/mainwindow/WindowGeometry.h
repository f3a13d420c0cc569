#pragma once

namespace pulsaro {

// The parts of the main window that decide its heights, in pixels from the window's top.
struct TFrameMetrics {
    int Caption = 0;     // the caption bar's height
    int TopDock = 0;     // window top to the bottom of the top panels (caption, menus, transport)
    int GridTop = 0;     // window top to the top of the grid area
    int GridContent = 0; // the rows' height: bottom of the last row + 14
    int ScrollBar = 0;   // the step scroll bar's height, 0 while it is hidden
    int BottomDock = 0;  // the bars docked at the bottom (the hint bar), 0 while hidden
};

struct TFrameOptions {
    bool StopAtBottom = true;     // "S&top at screen bottom"
    bool AlwaysFullHeight = true; // "Always full height"
    bool AutoMaximize = true;     // "Auto &maximize window"
};

// The main window's height and moving rules, without a window: the window has no system frame
// and sizes and moves itself through these. Heights are in pixels; WorkBottom is the first
// pixel row below the desktop's work area.
class TWindowGeometry {
  public:
    TFrameMetrics Metrics;
    TFrameOptions Options;
    int WorkBottom = 1 << 20;

    // Menus, transport and the bottom bars only (the step scroll bar stays when it is shown).
    int CollapsedHeight() const;
    // Everything down to the last row; with "stop at screen bottom" no lower than the work
    // area's bottom unless that is less than the collapsed height.
    int FullHeight(int top) const;
    // The height a window at `top` may have when it is positioned or sized to `height`:
    // a window that was at least `previousFull` high follows to the full height with "always
    // full height"; with "stop at screen bottom" it ends at the work area's bottom; always
    // between collapsed and full height.
    int FitHeight(int top, int height, int previousFull) const;
    // At least 32 pixels of the window stay on the screen; the caption stays above the work
    // area's bottom.
    int ClampTop(int top, int height) const;
    // Double-click on the caption or the backdrop: full height, or back to the height the
    // window had before it was made full (the collapsed height when there was none).
    int ToggleHeight(int top, int height);
    // The channel rows changed: with "auto maximize" the window takes its full height unless it
    // is collapsed, without it keeps its height up to the full height.
    int RowsChangedHeight(int top, int height) const;

  private:
    int Clamp(int top, int height) const;
    int HeightBeforeFull = -1;
};

} // namespace pulsaro
