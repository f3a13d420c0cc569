#pragma once
#include <QColor>
#include <QRect>
#include <cstdint>

class QPainter;

namespace pulsaro {

struct TEventEditView;

// The time background every event editor panel and its ruler share: a shade that alternates
// every four bars, grid lines every grid step (stronger at bar starts), and with the raster
// effect a fine hatch over it. Cost grows with the width painted, not with the song. GUI thread.
void PaintEventTimeGrid(QPainter& painter, const TEventEditView& view, const QRect& area);

// The selection tint over the columns of [first, last) ticks, clipped to `area`.
void TintTickRange(QPainter& painter, const TEventEditView& view, const QRect& area, int64_t first, int64_t last,
                   const QColor& tint);

// A parameter event's value in the editor's integer scale: float parameters carry float bits,
// shown as fixed point with 20 fraction bits.
int32_t EventDisplayValue(const TEventEditView& view, int32_t value);

} // namespace pulsaro
