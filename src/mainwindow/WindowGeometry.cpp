/*
 * Computes the frameless main window's heights and top position from its metrics and options; only
 * ToggleHeight changes state, remembering the height before going full.
 */
#include "mainwindow/WindowGeometry.h"

#include <algorithm>

namespace pulsaro {

namespace {
constexpr int kVisibleAtTop = 32; // pixels of the window that stay on the screen at the top
}

int TWindowGeometry::CollapsedHeight() const {
    // For example 100 + 1 + 0 + 20 gives 121.
    return Metrics.TopDock + 1 + Metrics.ScrollBar + Metrics.BottomDock;
}

int TWindowGeometry::FullHeight(int top) const {
    const int full = Metrics.GridTop + Metrics.GridContent + Metrics.ScrollBar + 1 + Metrics.BottomDock;
    // With top 700, a full height of 500 and WorkBottom 1000, the window stops at 300, but never
    // below the collapsed height.
    if (Options.StopAtBottom && top + full > WorkBottom) return std::max(CollapsedHeight(), WorkBottom - top);
    return std::max(CollapsedHeight(), full);
}

int TWindowGeometry::Clamp(int top, int height) const {
    return std::clamp(height, CollapsedHeight(), FullHeight(top));
}

int TWindowGeometry::FitHeight(int top, int height, int previousFull) const {
    if (Options.AlwaysFullHeight && height >= previousFull) height = FullHeight(top);
    if (Options.StopAtBottom && top + height > WorkBottom)
        height = std::max(CollapsedHeight(), WorkBottom - top);
    return Clamp(top, height);
}

int TWindowGeometry::ClampTop(int top, int height) const {
    const int lowest = WorkBottom - Metrics.Caption;
    // A 400 high window may go up to top -368, leaving 32 rows visible.
    return std::max(std::min(top, lowest), kVisibleAtTop - height);
}

int TWindowGeometry::ToggleHeight(int top, int height) {
    const int full = FullHeight(top);
    if (height != full) {
        HeightBeforeFull = height;
        return full;
    }
    // HeightBeforeFull below 0 means the window was never made full.
    const int back = HeightBeforeFull < 0 ? CollapsedHeight() : HeightBeforeFull;
    return Clamp(top, back);
}

int TWindowGeometry::RowsChangedHeight(int top, int height) const {
    // Auto maximize either collapses or fills: a collapsed window stays collapsed, anything taller
    // goes full.
    if (Options.AutoMaximize) return height <= CollapsedHeight() ? CollapsedHeight() : FullHeight(top);
    return Clamp(top, std::min(height, FullHeight(top)));
}

} // namespace pulsaro
