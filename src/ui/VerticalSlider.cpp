/*
 * A vertical slider whose knob centre maps linearly between a top row (Min) and a bottom row
 * (Max). PositionY and PositionAt are inverse mappings that share the same top offset and travel.
 * A press either grabs the knob, keeping the pointer's offset from its centre, or jumps the knob
 * to the pointer. Moves then go through Move, which is the only place that emits valueChanged.
 * Every gesture ends with released, whether it is a mouse release, a wheel event or a reset.
 * DragPosition keeps a fractional value between Shift-drag events so slow motion can move less
 * than one unit per pixel.
 */
#include "ui/VerticalSlider.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "ui/Theme.h"

namespace pulsaro::ui {

TVerticalSlider::TVerticalSlider(int minimum, int maximum, int resetPosition, QWidget* parent)
    : TValueControl(minimum, std::max(minimum + 1, maximum), minimum, parent), Color(theme::Accent) {
    // The reset position is clamped into the range and also becomes the starting value.
    Reset = std::clamp(resetPosition, Min, Max);
    CurrentValue = Reset;
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
}

int TVerticalSlider::WheelStep() const {
    // About 32 notches over the whole track.
    return std::max(1, (Max - Min) / 32);
}

void TVerticalSlider::SetValue(int position) {
    position = std::clamp(position, Min, Max);
    if (position == CurrentValue) return;
    CurrentValue = position;
    update();
}

void TVerticalSlider::Move(int position) {
    position = std::clamp(position, Min, Max);
    if (position == CurrentValue) return;
    CurrentValue = position;
    update();
    emit valueChanged(position);
}

int TVerticalSlider::PositionY(int position) const {
    // The knob centre travels between half a knob from the top and half a knob from the bottom.
    const int top = kKnobHeight / 2 + 1, travel = height() - kKnobHeight - 2;
    // For example, at the hinted height of 56: top = 5 and travel = 45, so Min sits at row 5 and
    // Max at row 50. In a range of 0..100, the value 50 gives 5 + lround(22.5) = 28.
    return top + int(std::lround(double(position - Min) * travel / (Max - Min)));
}

int TVerticalSlider::PositionAt(double y) const {
    const int top = kKnobHeight / 2 + 1, travel = height() - kKnobHeight - 2;
    // The clamp maps a pointer above or below the track to Min or Max.
    const double fraction = std::clamp((y - top) / travel, 0.0, 1.0);
    return Min + int(std::lround(fraction * (Max - Min)));
}

QRect TVerticalSlider::KnobRect() const {
    return QRect(1, PositionY(CurrentValue) - kKnobHeight / 2, width() - 2, kKnobHeight);
}

void TVerticalSlider::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double cx = width() / 2.0;
    const int top = PositionY(Min), bottom = PositionY(Max), knobY = PositionY(CurrentValue);
    // The track: a dark slot with tick marks at the ends and in the middle.
    p.setPen(QPen(theme::Edge, 1));
    p.setBrush(QColor(0x0b, 0x0d, 0x10));
    p.drawRoundedRect(QRectF(cx - 2.5, top - 2, 5, bottom - top + 4), 2.5, 2.5);
    p.setPen(QPen(theme::PanelHover, 1));
    for (int y : {top, (top + bottom) / 2, bottom}) {
        p.drawLine(QPointF(1, y + 0.5), QPointF(3, y + 0.5));
        p.drawLine(QPointF(width() - 3, y + 0.5), QPointF(width() - 1, y + 0.5));
    }
    // The lit bar runs from the bottom (Max) or from the middle to the knob; min and abs let the
    // knob sit on either side of that start.
    const int from = Centred ? (top + bottom) / 2 : bottom;
    p.setPen(Qt::NoPen);
    p.setBrush(Color);
    p.drawRoundedRect(QRectF(cx - 1.5, std::min(from, knobY), 3, std::abs(from - knobY)), 1.5, 1.5);

    const QRectF knob = QRectF(KnobRect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (!Pictures.IsNull()) {
        Pictures.Draw(p, knob, Dragging ? 1 : 0);
        return;
    }
    QLinearGradient face(knob.topLeft(), knob.bottomLeft());
    face.setColorAt(0, Dragging || underMouse() ? QColor(0x6a, 0x72, 0x80) : QColor(0x55, 0x5c, 0x69));
    face.setColorAt(1, QColor(0x2a, 0x2e, 0x37));
    p.setPen(QPen(theme::Edge, 1));
    p.setBrush(face);
    p.drawRoundedRect(knob, 2, 2);
    p.setPen(QPen(Color.lighter(120), 1.4));
    p.drawLine(QPointF(knob.left() + 3, knob.center().y()), QPointF(knob.right() - 3, knob.center().y()));
}

void TVerticalSlider::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    const double y = event->position().y();
    Dragging = true;
    // Grabbing the knob keeps the offset so the knob does not jump under the pointer. Pressing the
    // track moves the knob at once and drags it by its centre.
    if (KnobRect().contains(event->position().toPoint())) {
        GrabOffset = y - PositionY(CurrentValue);
    } else {
        GrabOffset = 0;
        Move(PositionAt(y));
    }
    LastY = y;
    // Seeds the fractional position that Shift-dragging accumulates into.
    DragPosition = CurrentValue;
    update();
}

void TVerticalSlider::mouseMoveEvent(QMouseEvent* event) {
    if (!Dragging) return;
    const double y = event->position().y();
    if (event->modifiers() & Qt::ShiftModifier) {
        // Slow motion follows the pointer's movement instead of its place; the knob keeps the
        // grab offset it ends up with.
        const double unitsPerPixel = double(Max - Min) / std::max(1, height() - kKnobHeight - 2);
        // For example, with a range of 0..100 at height 56 there are 100/45 ≈ 2.2 units per pixel;
        // times 0.125 that is about 0.28, so roughly four pixels move one unit. The max(1, …)
        // guards against a widget too short to have any travel.
        DragPosition = std::clamp(DragPosition + (y - LastY) * unitsPerPixel * kSlowMotion, double(Min), double(Max));
        Move(int(std::lround(DragPosition)));
        // Recomputing the offset lets a later normal drag continue from where the knob is, instead
        // of snapping back to the pointer.
        GrabOffset = y - PositionY(CurrentValue);
    } else {
        Move(PositionAt(y - GrabOffset));
        // Keeps DragPosition in step so that switching to Shift mid-drag starts from the knob's
        // value.
        DragPosition = CurrentValue;
    }
    LastY = y;
}

void TVerticalSlider::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !Dragging) return;
    Dragging = false;
    update();
    emit released();
}

void TVerticalSlider::ResetToDefault() {
    // released is emitted even when the knob was already at the reset position and Move emitted
    // nothing.
    Move(Reset);
    emit released();
}

void TVerticalSlider::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    ResetToDefault();
}

void TVerticalSlider::wheelEvent(QWheelEvent* event) {
    // A notch is 120 units of angle delta. Each event is truncated separately, so events smaller
    // than 120 move nothing.
    const int notches = event->angleDelta().y() / 120;
    if (notches == 0) return;
    const int step = (event->modifiers() & Qt::ShiftModifier) ? 1 : WheelStep();
    // The subtraction makes turning the wheel forward (positive y) move towards Min, which is the
    // top of the track.
    Move(CurrentValue - notches * step);
    emit released();
}

} // namespace pulsaro::ui
