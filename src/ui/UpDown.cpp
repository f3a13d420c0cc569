/*
 * A two-half counter button. A left press sets Direction to +1 for the upper half or -1 for the
 * lower half, steps once, and starts one timer. That timer first fires after kRepeatDelayMs and
 * then every kRepeatMs, stepping again each time until the release. Direction is shared by the
 * mouse handlers, by Step (which moves by it) and by paintEvent (which draws the held half
 * pressed). A step emits valueChanged only when clamping still leaves a change, and the release
 * emits released.
 */
#include "ui/UpDown.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <algorithm>

#include "ui/Theme.h"

namespace pulsaro::ui {

TUpDown::TUpDown(int minimum, int maximum, QWidget* parent)
    : TValueControl(minimum, std::max(minimum, maximum), minimum, parent), Repeat(new QTimer(this)) {
    setFixedSize(sizeHint());
    connect(Repeat, &QTimer::timeout, this, [this] {
        // The first timeout arrives after kRepeatDelayMs; from then on the interval is kRepeatMs.
        // A new press restarts the timer with the long delay again.
        Repeat->setInterval(kRepeatMs);
        Step();
    });
}

void TUpDown::SetValue(int value) {
    CurrentValue = std::clamp(value, Min, Max);
}

void TUpDown::Step() {
    const int value = std::clamp(CurrentValue + Direction, Min, Max);
    // At an end of the range the step is swallowed, so holding at the limit emits nothing.
    if (value == CurrentValue) return;
    CurrentValue = value;
    emit valueChanged(value);
}

void TUpDown::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    for (int half = 0; half < 2; ++half) {
        const QRectF r = QRectF(half == 0 ? UpRect() : DownRect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const bool pressed = Direction == (half == 0 ? 1 : -1);
        if (!Pictures.IsNull()) {
            // The frame is 0 for up and 1 for down, plus 2 when that half is pressed and the strip
            // has at least four frames; for example, the lower half held gives frame 3.
            Pictures.Draw(p, r, half + (pressed && Pictures.Frames() >= 4 ? 2 : 0));
            continue;
        }
        PaintButtonFace(p, r, pressed, 2);
        // A small triangle pointing up or down.
        const QPointF c = r.center();
        // s flips the triangle: for the upper half s is -1, which puts the base at c.y + 2 and the
        // apex at c.y - 2, since y grows downward.
        const double s = half == 0 ? -1 : 1;
        QPolygonF arrow({c + QPointF(-3.5, -2 * s), c + QPointF(3.5, -2 * s), c + QPointF(0, 2 * s)});
        p.setPen(Qt::NoPen);
        p.setBrush(pressed ? theme::Accent : theme::Text);
        p.drawPolygon(arrow);
    }
}

void TUpDown::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    // Any press outside the upper rectangle counts as down.
    Direction = UpRect().contains(event->position().toPoint()) ? 1 : -1;
    Step();
    Repeat->start(kRepeatDelayMs);
    update();
}

void TUpDown::mouseReleaseEvent(QMouseEvent* event) {
    // The Direction check means a release without a matching left press emits no released.
    if (event->button() != Qt::LeftButton || Direction == 0) return;
    Direction = 0;
    Repeat->stop();
    update();
    emit released();
}

} // namespace pulsaro::ui
