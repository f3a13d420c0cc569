#include "ui/DigitDisplay.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <array>
#include <cmath>

#include "ui/Theme.h"

namespace pulsaro::ui {

namespace {
// Segments a..g of each digit as bits 0..6 (a top, b top right, c bottom right, d bottom,
// e bottom left, f top left, g middle).
constexpr std::array<uint8_t, 10> kSegments = {0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07, 0x7f, 0x6f};

// A segment as a long hexagon from `a` to `b`, `t` pixels thick.
QPolygonF Segment(QPointF a, QPointF b, double t) {
    const double h = t / 2;
    if (a.y() == b.y())
        return QPolygonF({a, a + QPointF(h, -h), b + QPointF(-h, -h), b, b + QPointF(-h, h), a + QPointF(h, h)});
    return QPolygonF({a, a + QPointF(h, h), b + QPointF(h, -h), b, b + QPointF(-h, -h), a + QPointF(-h, h)});
}
} // namespace

TDigitDisplay::TDigitDisplay(int digits, int minimum, int maximum, QWidget* parent)
    : TValueControl(minimum, std::max(minimum, maximum), minimum, parent), DigitCount(std::clamp(digits, 1, 9)),
      Lit(0xff, 0x9a, 0x3c) {
    setFixedSize(sizeHint());
    setCursor(Qt::SizeVerCursor);
}

QSize TDigitDisplay::sizeHint() const {
    return {2 * kMargin + DigitCount * kDigitWidth + (DigitCount - 1) * kDigitGap, 26};
}

void TDigitDisplay::SetValue(int value) {
    value = std::clamp(value, Min, Max);
    if (value == CurrentValue) return;
    CurrentValue = value;
    update();
}

void TDigitDisplay::Change(int value) {
    value = std::clamp(value, Min, Max);
    if (value == CurrentValue) return;
    CurrentValue = value;
    update();
    emit valueChanged(value);
}

QRectF TDigitDisplay::DigitRect(int place) const {
    return QRectF(kMargin + place * (kDigitWidth + kDigitGap), 4, kDigitWidth, height() - 8);
}

int TDigitDisplay::DigitAt(int place) const {
    if (place < 0 || place >= DigitCount) return -1;
    // Only the magnitude is shown: the displays count tempos and pattern numbers.
    const QString text = QString::number(std::abs(CurrentValue)).right(DigitCount);
    const int first = DigitCount - int(text.size());
    return place < first ? -1 : text[place - first].digitValue();
}

void TDigitDisplay::PaintDigit(QPainter& p, const QRectF& cell, int digit) const {
    const uint8_t on = digit >= 0 && digit <= 9 ? kSegments[size_t(digit)] : 0;
    const double t = 2.6, inset = t / 2 + 0.5;
    const double l = cell.left() + inset, r = cell.right() - inset;
    const double top = cell.top() + inset, bottom = cell.bottom() - inset, mid = (top + bottom) / 2;
    const std::array<QPolygonF, 7> segments = {
        Segment({l, top}, {r, top}, t),       Segment({r, top}, {r, mid}, t),    Segment({r, mid}, {r, bottom}, t),
        Segment({l, bottom}, {r, bottom}, t), Segment({l, mid}, {l, bottom}, t), Segment({l, top}, {l, mid}, t),
        Segment({l, mid}, {r, mid}, t)};
    // Unlit segments stay faintly visible, as on a real LED display; lit ones get a soft halo.
    const QColor dark = QColor::fromRgbF(Lit.redF() * 0.09, Lit.greenF() * 0.07, Lit.blueF() * 0.06);
    QColor halo = Lit;
    halo.setAlpha(70);
    for (size_t s = 0; s < segments.size(); ++s) {
        const bool lit = (on >> s) & 1;
        p.setPen(lit ? QPen(halo, 2.0) : QPen(Qt::NoPen));
        p.setBrush(lit ? Lit : dark);
        p.drawPolygon(segments[s]);
    }
}

void TDigitDisplay::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(0x08, 0x09, 0x0b));
    p.drawRoundedRect(frame, 3, 3);
    // A faint glass highlight on the upper half.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 10));
    p.drawRoundedRect(frame.adjusted(1, 1, -1, -frame.height() / 2), 2, 2);
    for (int place = 0; place < DigitCount; ++place) {
        const QRectF cell = DigitRect(place);
        const int digit = DigitAt(place);
        if (!Pictures.IsNull()) {
            // An unused place takes the 11th frame, or stays empty when the strip has none.
            if (digit >= 0 || Pictures.Frames() > 10) Pictures.Draw(p, cell, digit >= 0 ? digit : 10);
        } else {
            PaintDigit(p, cell, digit);
        }
    }
}

void TDigitDisplay::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    Dragging = true;
    DragStartY = event->position().y();
    DragStartValue = CurrentValue;
}

void TDigitDisplay::mouseMoveEvent(QMouseEvent* event) {
    if (!Dragging) return;
    const int speed = (event->modifiers() & Qt::ShiftModifier) ? 10 : 1;
    const int units = int((DragStartY - event->position().y()) / kPixelsPerUnit);
    Change(DragStartValue + units * speed);
}

void TDigitDisplay::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !Dragging) return;
    Dragging = false;
    emit released();
}

void TDigitDisplay::wheelEvent(QWheelEvent* event) {
    const int notches = event->angleDelta().y() / 120;
    if (notches == 0) return;
    Change(CurrentValue + notches);
    emit released();
}

} // namespace pulsaro::ui
