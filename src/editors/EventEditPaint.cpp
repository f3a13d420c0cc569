/*
 * Paints the time background shared by the event editor panels and the ruler, and converts
 * parameter values for display. The grid pass shades four-bar blocks, marks the area before tick
 * 0, adds the optional hatch and then draws the grid lines. Every loop is bounded by the ticks
 * under `area`, so only the visible width is walked. The tint and value helpers keep no state and
 * read only the view they are given.
 */
#include "editors/EventEditPaint.h"

#include <QPainter>
#include <algorithm>
#include <bit>
#include <cmath>

#include "editors/EventEditView.h"
#include "editors/PlaylistPaint.h"

namespace pulsaro {

void PaintEventTimeGrid(QPainter& painter, const TEventEditView& view, const QRect& area) {
    const TEventTimeAxis& axis = view.Axis;
    const int64_t perBar = std::max(1, axis.TicksPerPattern());
    const QColor grid = view.Shared.GridColor;
    // Four-bar blocks, alternately shaded.
    const int32_t firstTick = axis.XToTick(area.left()), lastTick = axis.XToTick(area.right() + 1);
    // Starts at the block that holds the first visible tick. For example, with 96 ticks per bar
    // and a first tick of 1000, the block is 1000 / 384 = 2, which starts at tick 768; odd blocks
    // get the other shade.
    for (int64_t block = std::max<int64_t>(0, firstTick) / (4 * perBar); block * 4 * perBar <= lastTick; ++block) {
        const int x0 = std::max(area.left(), axis.TickToX(block * 4 * perBar));
        const int x1 = std::min(area.right() + 1, axis.TickToX((block + 1) * 4 * perBar));
        if (x1 > x0) painter.fillRect(x0, area.top(), x1 - x0, area.height(), (block & 1) ? Lighter(grid, -7) : grid);
    }
    // Scrolled left of the song's start, the columns before tick 0 get their own darker shade.
    if (firstTick < 0) {
        const int x1 = std::min(area.right() + 1, axis.TickToX(0));
        painter.fillRect(area.left(), area.top(), x1 - area.left(), area.height(), Lighter(grid, -14));
    }
    if (view.Shared.Raster) painter.fillRect(area, QBrush(Lighter(grid, -12), Qt::BDiagPattern));
    // Grid lines: one per grid step, the bar starts brighter.
    const int64_t step = std::max(1, axis.GridStep());
    const QColor line = Lighter(grid, 12), barLine = Lighter(grid, 34);
    // Rounds the first tick up to a multiple of the step. For example, with step 24 and first tick
    // 1000, (1000 + 23) / 24 × 24 = 1008.
    for (int64_t t = (std::max<int64_t>(0, firstTick) + step - 1) / step * step; t <= lastTick; t += step) {
        const int x = axis.TickToX(t);
        if (x < area.left() || x > area.right()) continue;
        painter.fillRect(x, area.top(), 1, area.height(), t % perBar == 0 ? barLine : line);
    }
}

void TintTickRange(QPainter& painter, const TEventEditView& view, const QRect& area, int64_t first, int64_t last,
                   const QColor& tint) {
    if (last < first) return;
    const int x0 = std::max(area.left(), view.Axis.TickToX(first));
    // Keeps at least one pixel, so a range narrower than a pixel still shows a column.
    const int x1 = std::min(area.right() + 1, std::max(view.Axis.TickToX(last), x0 + 1));
    if (x1 > x0) painter.fillRect(x0, area.top(), x1 - x0, area.height(), tint);
}

int32_t EventDisplayValue(const TEventEditView& view, int32_t value) {
    if (!view.IsFloat) return value;
    const float f = std::bit_cast<float>(value);
    if (!std::isfinite(f)) return f > 0 ? view.Maximum : view.Minimum;  // hostile project data
    // Clamps to ±4 and scales by 2^20. For example, 0.5 gives 524288 and 10.0 gives 4194304.
    return static_cast<int32_t>(std::lround(std::clamp(static_cast<double>(f), -4.0, 4.0) * 1048576.0));
}

} // namespace pulsaro
