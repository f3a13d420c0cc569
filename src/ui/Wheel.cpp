/*
 * A rotary control: a vertical drag turns it by a full range per kPixelsPerRange pixels, with the
 * fraction carried in DragValue between moves. Each wheel notch moves it by one unit. A double
 * click returns it to Reset. Turn is the only place that emits valueChanged, and SetValue only
 * repaints. Painting uses a skin strip when one is set. Otherwise it draws PaintWheel through the
 * picture cache, keyed by colour and one of 1024 quantised positions.
 */
#include "ui/Wheel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "ui/PictureCache.h"
#include "ui/Theme.h"

namespace pulsaro::ui {

namespace {
constexpr double kPixelsPerRange = 120.0; // a full turn of the range over 120 pixels of drag
constexpr double kSlowMotion = 0.25;      // Shift held
constexpr double kSweepDegrees = 270.0;   // the arc the indicator travels
// The first part of the cache key for painted wheels.
constexpr uint32_t kWheelPicture = 1;

// The built-in wheel: a shaded knob, the value arc from the start of the sweep and the indicator.
void PaintWheel(QPainter& p, const QRectF& area, const QColor& color, double fraction) {
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = area.adjusted(2.5, 2.5, -2.5, -2.5);
    QRadialGradient body(r.center() - QPointF(3, 3), r.width());
    body.setColorAt(0, QColor(0x4a, 0x51, 0x5e));
    body.setColorAt(1, QColor(0x1c, 0x1f, 0x26));
    p.setPen(QPen(theme::Edge, 1));
    p.setBrush(body);
    p.drawEllipse(r);
    // Qt measures angles counter-clockwise from three o'clock in sixteenths of a degree. 225° is
    // lower left, and the negative span sweeps clockwise over the top to -45°, lower right, at
    // fraction 1.
    const double startDeg = 225.0;
    p.setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(r.adjusted(-1, -1, 1, 1), int(startDeg * 16), int(-fraction * kSweepDegrees * 16));
    // The sine is negated because screen y grows downward. For example, fraction 0.5 gives 90°, so
    // the indicator points straight up.
    const double angle = (startDeg - fraction * kSweepDegrees) * M_PI / 180.0;
    const QPointF c = r.center();
    const double len = r.width() / 2 - 2;
    p.setPen(QPen(theme::Text, 1.6, Qt::SolidLine, Qt::RoundCap));
    // The indicator runs from 35% of the radius out to its tip, leaving the centre clear.
    p.drawLine(c + QPointF(std::cos(angle) * len * 0.35, -std::sin(angle) * len * 0.35),
               c + QPointF(std::cos(angle) * len, -std::sin(angle) * len));
}

} // namespace

TWheel::TWheel(int minimum, int maximum, int resetValue, QWidget* parent)
    : TValueControl(minimum, std::max(minimum + 1, maximum), std::clamp(resetValue, minimum, maximum), parent),
      Reset(resetValue), Color(theme::Accent) {
    setFixedSize(sizeHint());
    setCursor(Qt::SizeVerCursor);
}

void TWheel::SetValue(int value) {
    value = std::clamp(value, Min, Max);
    if (value == CurrentValue) return;
    CurrentValue = value;
    update();
}

void TWheel::Turn(int value) {
    value = std::clamp(value, Min, Max);
    if (value == CurrentValue) return;
    CurrentValue = value;
    update();
    emit valueChanged(value);
}

void TWheel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!Pictures.IsNull()) {
        // WheelPictureIndex picks the frame from the value's offset within the range and from the
        // range's span.
        Pictures.Draw(p, rect(), WheelPictureIndex(Pictures.Frames(), CurrentValue - Min, Max - Min));
        return;
    }
    // The painted wheel at one of 1024 positions of its sweep, drawn once per colour and position.
    const int position = int(std::lround(1023.0 * (CurrentValue - Min) / double(Max - Min)));
    // These locals are what the cache-miss lambda captures by reference.
    const QColor color = Color;
    const QSize size = this->size();
    DrawCachedPicture(p, QPointF(0, 0), PictureKey(kWheelPicture, color.rgb(), uint32_t(position)), size,
                      [&](QPainter& painter) { PaintWheel(painter, QRectF(QPointF(0, 0), size), color, position / 1023.0); });
}

void TWheel::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    Dragging = true;
    DragLastY = event->position().y();
    // Seeds the fractional value that mouseMoveEvent accumulates into.
    DragValue = CurrentValue;
}

void TWheel::mouseMoveEvent(QMouseEvent* event) {
    if (!Dragging) return;
    // Accumulated in fractions so that slow motion moves by less than one unit per pixel.
    const double speed = (event->modifiers() & Qt::ShiftModifier) ? kSlowMotion : 1.0;
    // dy is positive when the pointer moves up, so dragging up raises the value.
    const double dy = DragLastY - event->position().y();
    DragLastY = event->position().y();
    // For example, in a range of 0..127, one pixel at full speed adds 127/120 ≈ 1.06 units, and
    // with Shift about 0.26, so roughly four pixels make one unit. Clamping here means dragging
    // past an end and back responds at once.
    DragValue = std::clamp(DragValue + dy * speed * (Max - Min) / kPixelsPerRange, double(Min), double(Max));
    Turn(int(std::lround(DragValue)));
}

void TWheel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && Dragging) {
        Dragging = false;
        emit released();
    }
}

void TWheel::ResetToDefault() {
    // released follows even when the wheel was already at Reset and Turn emitted nothing.
    Turn(Reset);
    emit released();
}

void TWheel::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    ResetToDefault();
}

void TWheel::wheelEvent(QWheelEvent* event) {
    // A notch is 120 units of angle delta, and partial deltas below that are dropped.
    const int steps = event->angleDelta().y() / 120;
    if (steps == 0) return;
    // A notch moves by one unit whatever the range's size, and each event is a whole gesture
    // ending in released.
    Turn(CurrentValue + steps);
    emit released();
}

} // namespace pulsaro::ui
