/*
 * Draws one target's automation events as a filled step curve, one pixel column at a time, and
 * turns mouse gestures into edits of the song's automation list. A press picks the gesture: the
 * middle button drags the view, Ctrl hands the click to the ruler, and otherwise the view's tool
 * decides between drawing and a drag range. Moves extend the gesture, and the release of the same
 * button ends it through FinishGesture, which simplifies, deletes or interpolates and closes the
 * history step. Every edit runs inside a TEventEditScope under the gesture's merge key, so that
 * the whole gesture becomes one undo step. Axis, value range, tool, target and colours come from
 * the TEventEditView the panel shares with the ruler and the form.
 */
#include "editors/EventCurvePanel.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "automation/EventEditScope.h"
#include "editors/EventEditPaint.h"
#include "editors/EventEditView.h"
#include "editors/EventRuler.h"
#include "session/SongSession.h"

namespace pulsaro {

namespace {

// Merge keys of the editors' gestures: each press takes a new one, so that a gesture is one undo
// step and the next gesture another.
long NextGestureKey() {
    // The counter only grows from a fixed start, so each call returns a key that no earlier
    // gesture used.
    static long key = 0x5EE00000;
    return ++key;
}

// Linear mix of the RGB channels by part/whole, truncated toward zero. For example, under red 0,
// over red 200, part 1 and whole 4 give 50. Alpha is not mixed.
QColor Blend(const QColor& under, const QColor& over, int64_t part, int64_t whole) {
    const auto mix = [&](int a, int b) { return static_cast<int>(a + (b - a) * part / whole); };
    return QColor(mix(under.red(), over.red()), mix(under.green(), over.green()), mix(under.blue(), over.blue()));
}

} // namespace

TEventCurvePanel::TEventCurvePanel(TEventEditView& view, TEventRuler& ruler, QWidget* parent)
    : QWidget(parent), View(view), Ruler(ruler) {
    // Tracking delivers moves without a pressed button, so the hint follows the pointer while it
    // hovers.
    setMouseTracking(true);
    // Qt does not erase the panel before painting, so paintEvent must cover every pixel of the
    // rect it is given.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumHeight(40);
}

TEventCurvePanel::~TEventCurvePanel() = default;

// The top row gives View.Maximum and the bottom row gives View.Minimum, rounded to the nearest
// value. The height is treated as at least 2 so that h - 1 is never zero. For example, with h =
// 101, range 0..128 and y = 50: num = 50 * 128 = 6400, and (12800 + 100) / 200 = 64.
int32_t TEventCurvePanel::ValueAt(int y) const {
    const int h = std::max(2, height());
    y = std::clamp(y, 0, h - 1);
    const int64_t range = static_cast<int64_t>(View.Maximum) - View.Minimum;
    const int64_t num = static_cast<int64_t>(h - 1 - y) * range;
    return static_cast<int32_t>(View.Minimum + (2 * num + (h - 1)) / (2 * (h - 1)));
}

// The result is not clamped, so values outside Minimum..Maximum map to rows outside the panel. For
// example, with h = 101, range 0..128 and value 64: up = 6400, (12800 + 128) / 256 = 50, and the
// row is 100 - 50 = 50.
int TEventCurvePanel::YOfValue(int32_t value) const {
    const int h = std::max(2, height());
    const int64_t range = std::max<int64_t>(1, static_cast<int64_t>(View.Maximum) - View.Minimum);
    const int64_t up = (static_cast<int64_t>(value) - View.Minimum) * (h - 1);
    return h - 1 - static_cast<int>((2 * up + range) / (2 * range));
}

void TEventCurvePanel::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    const QRect r = event->rect();
    PaintEventTimeGrid(p, View, r);
    if (View.HasSelection())
        TintTickRange(p, View, r, View.SelectionFirst, View.SelectionLast, QColor(80, 100, 200, 40));

    // The list must be sorted by Time, because lower_bound and the forward-only cursor rely on it.
    const TCtrlRecChannel& list = View.Session.Song.Automation;
    const TEventTimeAxis& axis = View.Axis;
    const int32_t target = View.Target;
    const int h = height();
    const int64_t range = std::max<int64_t>(1, static_cast<int64_t>(View.Maximum) - View.Minimum);
    // One walk over the list: the cursor starts at the first visible tick and only moves on.
    const int32_t firstTick = axis.XToTick(r.left());
    int32_t cursor = static_cast<int32_t>(
        std::lower_bound(list.begin(), list.end(), firstTick, [](const TRecEvent& e, int32_t t) { return e.Time < t; }) -
        list.begin());
    bool held = false;
    int32_t value = 0;
    // The last event of the target before the visible area sets the value already held at the left
    // edge. Without one, columns stay empty until the target's first event.
    for (int32_t i = cursor - 1; i >= 0; --i)
        if (list[i].Target == target) {
            held = true;
            value = list[i].Value;
            break;
        }
    for (int x = r.left(); x <= r.right(); ++x) {
        const int32_t end = axis.XToTick(x + 1);
        bool here = false;
        // Every event before the next column's start tick is consumed here. When several of the
        // target's events fall in one pixel, the last one wins, and that column is drawn in Base
        // instead of Dark.
        for (; cursor < list.Count && list[cursor].Time < end; ++cursor)
            if (list[cursor].Target == target) {
                value = list[cursor].Value;
                held = here = true;
            }
        if (!held) continue;
        // The filled height is shown * h / range, split into whole pixels and a remainder. For
        // example, with h = 100, range 128 and shown 65: num = 6500, full = 50 and rest = 100, so
        // the top pixel is blended 100/128 toward the colour.
        const int64_t shown = std::clamp<int64_t>(EventDisplayValue(View, value), View.Minimum, View.Maximum) - View.Minimum;
        const int64_t num = shown * h;
        const int full = static_cast<int>(num / range);
        const int64_t rest = num % range;
        const QColor& colour = here ? View.Base : View.Dark;
        if (full > 0) p.fillRect(x, h - full, 1, full, colour);
        if (rest > 0 && full < h) {
            // The top pixel shaded by the part of it the value covers.
            p.fillRect(x, h - full - 1, 1, 1, Blend(View.Shared.GridColor, colour, rest, range));
        }
    }
    // The range is non-empty only during a range gesture, since FinishGesture resets it to
    // INT32_MAX / -1. The end is widened to int64 before the +1 so that the exclusive end cannot
    // overflow.
    if (RangeLast >= RangeFirst) {
        const QColor tint = View.Tool == TEventEditView::Delete ? QColor(230, 40, 40, 90) : QColor(40, 90, 240, 90);
        TintTickRange(p, View, r, RangeFirst, static_cast<int64_t>(RangeLast) + 1, tint);
    }
}

void TEventCurvePanel::ShowHint(QPoint pos) {
    if (!View.Hint) return;
    const int h = std::max(2, height());
    const int y = std::clamp(pos.y(), 0, h - 1);
    // The percentage runs from 0 at the bottom row to 100 at the top, rounded. For example, h =
    // 101 and y = 50 give 10100 / 200 = 50.
    const int percent = ((h - 1 - y) * 200 + (h - 1)) / (2 * (h - 1));
    const std::string at = EventPositionText(std::max(0, View.Axis.XToTick(pos.x())), View.Axis.TicksPerStep,
                                             View.Axis.NotesPerPattern);
    View.Hint(QString::fromStdString(at) + QString("  %1%").arg(percent));
}

void TEventCurvePanel::DrawTo(int32_t tick, int32_t value) {
    TSongSession& s = View.Session;
    // Every call opens a scope under the same MergeKey, so all the moves of one gesture merge into
    // a single undo step.
    TEventEditScope scope(s.Song, s.Automation, "Draw events", MergeKey);
    TCtrlRecChannel& list = s.Song.Automation;
    if (Button == Qt::RightButton) {
        // A straight line from the press point, over the list as it was at the press.
        list = *PressList;
        list.DrawLine(PressTick, tick, View.IsFloat, PressValue, value, View.Target);
    } else {
        // The left button draws from the previous point, so a fast move still leaves a connected
        // line with no gaps.
        list.DrawLine(LastTick, tick, View.IsFloat, LastValue, value, View.Target);
    }
    LastTick = tick;
    LastValue = value;
}

void TEventCurvePanel::mousePressEvent(QMouseEvent* event) {
    // A second button pressed during a gesture is ignored until the first one is released.
    if (Gesture != None) return;
    const QPoint pos = event->position().toPoint();
    Button = event->button();
    if (Button == Qt::MiddleButton) {
        Gesture = DraggingView;
        PressX = pos.x();
        // The drag works from the press position and scroll, not from the last move, so rounding
        // errors do not add up.
        PressScroll = View.Axis.Scroll;
        return;
    }
    if (Button != Qt::LeftButton && Button != Qt::RightButton) {
        Button = Qt::NoButton;
        return;
    }
    if (event->modifiers() & Qt::ControlModifier) {
        Gesture = Ruling;
        Ruler.Press(pos.x(), Button, event->modifiers());
        return;
    }
    const int32_t tick = std::max(0, View.Axis.XToTick(pos.x()));
    // The key is taken before the first edit so that the click's own DrawTo already belongs to
    // this gesture's undo step.
    MergeKey = NextGestureKey();
    if (View.Tool == TEventEditView::Draw) {
        Gesture = Drawing;
        PressTick = LastTick = tick;
        PressValue = LastValue = ValueAt(pos.y());
        // The copy must exist before DrawTo, which restores it on every right-button move.
        if (Button == Qt::RightButton) PressList = std::make_unique<TCtrlRecChannel>(View.Session.Song.Automation);
        DrawTo(tick, PressValue);  // a click sets the value at its tick
        update();
    } else {
        Gesture = Ranging;
        RangeFirst = RangeLast = tick;
        update();
    }
}

void TEventCurvePanel::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    ShowHint(pos);
    switch (Gesture) {
    case None: return;
    case Ruling: Ruler.Move(pos.x()); return;
    case DraggingView: {
        // Zoom is in ticks per pixel. Dragging right by 10 pixels at zoom 2 moves the scroll back
        // by 20 ticks, clamped to 0..ScrollMax.
        const int64_t scroll = PressScroll - static_cast<int64_t>(pos.x() - PressX) * View.Axis.Zoom;
        View.Axis.Scroll = static_cast<int32_t>(std::clamp<int64_t>(scroll, 0, View.Axis.ScrollMax()));
        update();
        // The form answers this signal by setting its scroll bar and the ruler to the new Scroll.
        emit scrolled();
        return;
    }
    case Drawing:
        DrawTo(std::max(0, View.Axis.XToTick(pos.x())), ValueAt(pos.y()));
        update();
        return;
    case Ranging: {
        const int32_t tick = std::max(0, View.Axis.XToTick(pos.x()));
        // The range only grows, so it covers every tick the drag has visited, not just the span
        // from the press to the pointer.
        RangeFirst = std::min(RangeFirst, tick);
        RangeLast = std::max(RangeLast, tick);
        update();
        return;
    }
    }
}

void TEventCurvePanel::FinishGesture() {
    TSongSession& s = View.Session;
    const int32_t target = View.Target;
    if (Gesture == Drawing) {
        {
            // Simplify runs under the gesture's merge key, so it joins the drawing's undo step
            // instead of adding one of its own.
            TEventEditScope scope(s.Song, s.Automation, "Draw events", MergeKey);
            s.Song.Automation.Simplify();
        }
        PressList.reset();
    } else if (Gesture == Ranging && View.Tool == TEventEditView::Delete) {
        // DeleteEventsInRange takes AutomationLock itself: the scope records the undo step and
        // lets go of the lock before it.
        { TEventEditScope scope(s.Song, s.Automation, "Delete events", MergeKey); }
        s.Automation.DeleteEventsInRange(target, target, RangeFirst, RangeLast);
    } else if (Gesture == Ranging) {
        TEventEditScope scope(s.Song, s.Automation, "Interpolate events", MergeKey);
        s.Song.Automation.Interpolate(RangeFirst, RangeLast, View.IsFloat, target);
    }
    // Closing the history step makes the next gesture a separate undo step, even if it reused a
    // merge key.
    s.Song.History.Close();
    RangeFirst = INT32_MAX;
    RangeLast = -1;
    update();
    // This hook makes the form repaint the ruler and all of its panels; the edited signal then
    // tells the form's owner.
    if (View.Changed) View.Changed();
    emit edited();
}

void TEventCurvePanel::mouseReleaseEvent(QMouseEvent* event) {
    // Only the release of the button that started the gesture ends it. A view drag only needs the
    // state reset below.
    if (event->button() != Button || Gesture == None) return;
    const TGesture gesture = Gesture;
    if (gesture == Ruling) Ruler.Release(Button);
    if (gesture == Drawing || gesture == Ranging) FinishGesture();
    Gesture = None;
    Button = Qt::NoButton;
}

void TEventCurvePanel::mouseDoubleClickEvent(QMouseEvent* event) {
    // A double click is a second press for the tools, not a selection.
    mousePressEvent(event);
}

} // namespace pulsaro
