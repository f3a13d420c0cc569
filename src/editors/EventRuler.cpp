/*
 * Draws the time ruler above an event editor's panels and turns mouse gestures on it into
 * selection or position requests. Painting layers the shared time grid, a darkening wash, the
 * selection tint, thinned bar ticks with one-based numbers, and the position arrow. A press picks
 * a gesture: Ctrl+left or a left double-click starts a new selection, right drags the nearer end
 * of the current selection, and a plain left click in playlist mode requests playback positions.
 * The selection is written straight into the shared view and announced with selectionChanged. Only
 * the release of the button that began a gesture ends it.
 */
#include "editors/EventRuler.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "editors/EventEditPaint.h"
#include "editors/EventEditView.h"
#include "editors/PlaylistPaint.h"
#include "ui/Theme.h"

namespace pulsaro {

TEventRuler::TEventRuler(TEventEditView& view, QWidget* parent) : QWidget(parent), View(view) {
    setFixedHeight(kHeight);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TEventRuler::ShowPosition(int64_t tick) {
    // Skips the repaint while the position stays on the same tick.
    if (tick == PositionTick) return;
    PositionTick = tick;
    update();
}

int32_t TEventRuler::SnappedTick(int x) const {
    // Clamps ticks left of the song's start to 0 before snapping.
    return View.Axis.Snap(std::max(0, View.Axis.XToTick(x)), View.Shared.Snap);
}

void TEventRuler::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    const QRect r = event->rect();
    PaintEventTimeGrid(p, View, r);
    p.fillRect(r, QColor(0, 0, 0, 70));  // darker than the panels below
    if (View.HasSelection())
        TintTickRange(p, View, r, View.SelectionFirst, View.SelectionLast, QColor(90, 110, 230, 150));
    // Ticks at bar starts and bar numbers, thinned out so that the numbers never touch.
    const TEventTimeAxis& axis = View.Axis;
    const int64_t perBar = std::max(1, axis.TicksPerPattern());
    // Zoom is ticks per pixel. For example, with 384 ticks per bar at zoom 16 a bar is 24 pixels
    // wide, so `every` becomes 2 and labels land 48 pixels apart.
    const int barPixels = std::max<int64_t>(1, perBar / axis.Zoom);
    int64_t every = 1;
    while (every * barPixels < 28) every *= 2;
    QFont font = p.font();
    font.setPixelSize(10);
    p.setFont(font);
    // Starts 40 pixels early, so a label that begins left of the repainted area but reaches into
    // it is drawn again.
    const int64_t firstBar = std::max<int64_t>(0, axis.XToTick(r.left() - 40) / perBar);
    const int64_t lastBar = std::max<int64_t>(0, axis.XToTick(r.right() + 1) / perBar);
    // Rounds down to a multiple of `every`, so every repaint labels the same bars whatever
    // rectangle it covers.
    for (int64_t bar = firstBar / every * every; bar <= lastBar; bar += every) {
        const int x = axis.TickToX(bar * perBar);
        p.fillRect(x, kHeight - 8, 1, 8, ui::theme::TextDim);
        p.setPen(ui::theme::Text);
        p.drawText(QRect(x + 3, 1, 60, 12), Qt::AlignLeft | Qt::AlignVCenter, QString::number(bar + 1));
    }
    p.fillRect(0, kHeight - 1, width(), 1, ui::theme::Edge);
    if (PositionTick >= 0) {
        const double x = axis.TickToX(PositionTick);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath arrow;
        arrow.moveTo(x, kHeight - 1);
        arrow.lineTo(x - 6, kHeight - 10);
        arrow.lineTo(x + 6, kHeight - 10);
        arrow.closeSubpath();
        p.fillPath(arrow, QColor(120, 230, 255));
    }
}

void TEventRuler::SpanTo(int32_t tick) {
    // A press with no drag ends on the anchor, which clears the selection.
    if (tick == Anchor) {
        View.SelectionFirst = View.SelectionLast = -1;
    } else {
        View.SelectionFirst = std::min(Anchor, tick);
        View.SelectionLast = std::max(Anchor, tick);
    }
    update();
    emit selectionChanged();
}

void TEventRuler::RequestPosition(int x) {
    // The bar and step under the pointer.
    const int32_t step = std::max(1, View.Axis.TicksPerStep);
    // Rounds down to the start of the step. Moves inside the same step send nothing more.
    const int32_t tick = std::max(0, View.Axis.XToTick(x)) / step * step;
    if (tick == LastRequested) return;
    LastRequested = tick;
    if (PositionRequested) PositionRequested(tick);
}

void TEventRuler::Press(int x, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, bool doubleClick) {
    // A second button pressed during a gesture is ignored.
    if (Gesture != None) return;
    const int32_t tick = SnappedTick(x);
    Button = button;
    if (button == Qt::LeftButton && (doubleClick || (modifiers & Qt::ControlModifier))) {
        Gesture = Selecting;
        Anchor = tick;
        SpanTo(tick);
    } else if (button == Qt::RightButton) {
        Gesture = Selecting;
        Anchor = tick;
        if (View.HasSelection()) {
            // The nearer end moves: the other one stays as the anchor.
            const bool nearerFirst = std::abs(tick - View.SelectionFirst) <= std::abs(tick - View.SelectionLast);
            Anchor = nearerFirst ? View.SelectionLast : View.SelectionFirst;
        }
        SpanTo(tick);
    } else if (button == Qt::LeftButton && PlaylistMode && PlaylistMode()) {
        Gesture = Positioning;
        // Resets the last request, so the first request of the drag is always sent.
        LastRequested = -1;
        RequestPosition(x);
    } else {
        // Other presses start no gesture, so no later release matches a button.
        Button = Qt::NoButton;
    }
}

void TEventRuler::Move(int x) {
    if (Gesture == Selecting)
        SpanTo(SnappedTick(x));
    else if (Gesture == Positioning)
        RequestPosition(x);
}

void TEventRuler::Release(Qt::MouseButton button) {
    if (button != Button) return;
    Gesture = None;
    Button = Qt::NoButton;
}

void TEventRuler::mousePressEvent(QMouseEvent* event) {
    Press(event->position().toPoint().x(), event->button(), event->modifiers());
}

void TEventRuler::mouseMoveEvent(QMouseEvent* event) {
    const int x = event->position().toPoint().x();
    emit hovered(std::max(0, View.Axis.XToTick(x)));
    Move(x);
}

void TEventRuler::mouseReleaseEvent(QMouseEvent* event) {
    Release(event->button());
}

void TEventRuler::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // Clears any gesture still marked, so the double-click's Press is not refused. It then starts
    // a selection anchored at the click.
    Gesture = None;
    Press(event->position().toPoint().x(), Qt::LeftButton, event->modifiers(), true);
}

} // namespace pulsaro
