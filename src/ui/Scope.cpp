/*
 * Keeps a preallocated buffer of interleaved stereo frames that Feed overwrites and paintEvent
 * draws. Painting lays down a skin frame or a rounded panel. When the scope is on, it adds quarter
 * gridlines and one trace per band: left and right in two halves when stereo, otherwise their mean
 * over the full height. A left click flips On and emits toggled.
 */
#include "ui/Scope.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "ui/Theme.h"

namespace pulsaro::ui {

TScope::TScope(QWidget* parent) : QWidget(parent), Samples(2 * kMaxFrames, 0) {
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
    ResetColors();
}

void TScope::Feed(const int16_t* stereo, size_t frames) {
    // A null block gives Count 0, so copy_n copies nothing.
    Count = stereo ? std::min(frames, kMaxFrames) : 0;
    std::copy_n(stereo, 2 * Count, Samples.data());
    update();
}

void TScope::Clear() {
    Count = 0;
    update();
}

void TScope::SetOn(bool on) {
    if (on == On) return;
    On = on;
    // Turning off drops the block, so switching back on shows only centre lines until the next
    // Feed.
    if (!on) Count = 0;
    update();
}

void TScope::SetStereo(bool stereo) {
    Stereo = stereo;
    update();
}

void TScope::SetColors(const QColor& background, const QColor& centre, const QColor& wave, const QColor& rightWave) {
    Background = background, Centre = centre, Wave = wave, RightWave = rightWave;
    update();
}

void TScope::ResetColors() {
    SetColors(QColor(0x07, 0x0b, 0x0e), QColor(0x1b, 0x2a, 0x30), QColor(0x5c, 0xf0, 0xc8), QColor(0x4f, 0xb3, 0xff));
}

void TScope::PaintTrace(QPainter& p, int channel, double top, double bottom, const QColor& color) const {
    // half is one pixel short of the band's half height, so full-scale peaks stay inside the band.
    const double mid = (top + bottom) / 2, half = (bottom - top) / 2 - 1;
    p.setPen(QPen(Centre, 1));
    p.drawLine(QPointF(2, mid), QPointF(width() - 2, mid));
    if (Count == 0) return;
    auto sample = [&](size_t frame) {
        const int l = Samples[2 * frame], r = Samples[2 * frame + 1];
        // The mean is taken in int, so the sum of two 16-bit samples cannot overflow.
        return channel == 0 ? l : channel == 1 ? r : (l + r) / 2;
    };
    // Each pixel column shows the lowest and highest sample of its share of the block, joined to
    // the next column, so that dense blocks keep their shape.
    const int columns = std::max(1, width() - 4);
    QPolygonF line;
    line.reserve(2 * columns);
    for (int x = 0; x < columns; ++x) {
        // Columns split the frames evenly: 4096 frames over 116 columns (width 120) give column 0
        // frames 0..34. With fewer frames than columns, the max below keeps at least one frame per
        // column, so frames repeat across neighbouring columns.
        const size_t from = Count * size_t(x) / size_t(columns);
        const size_t to = std::max(from + 1, Count * size_t(x + 1) / size_t(columns));
        int low = 32767, high = -32768;
        for (size_t f = from; f < to && f < Count; ++f) low = std::min(low, sample(f)), high = std::max(high, sample(f));
        // Each column adds its high point, then its low point. The polyline turns these into
        // vertical strokes and links each column to the next.
        line << QPointF(2 + x, mid - high * half / 32768.0) << QPointF(2 + x, mid - low * half / 32768.0);
    }
    p.setPen(QPen(color, 1.2));
    p.drawPolyline(line);
}

void TScope::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (!Pictures.IsNull()) {
        // The off picture is frame 1 when the strip has one; with a single frame, FrameRect clamps
        // to frame 0.
        Pictures.Draw(p, rect(), On ? 0 : 1);
    } else {
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(On ? Background : Background.darker(220));
        p.drawRoundedRect(frame, 3, 3);
    }
    if (!On) return;
    // Clipping inside the 1-pixel border keeps the grid and traces off the frame.
    p.setClipRect(rect().adjusted(1, 1, -1, -1));
    // A faint graticule: quarters across, and the halves of each band.
    QColor grid = Centre;
    grid.setAlpha(110);
    p.setPen(QPen(grid, 1, Qt::DotLine));
    for (int i = 1; i < 4; ++i) p.drawLine(QPointF(width() * i / 4.0, 2), QPointF(width() * i / 4.0, height() - 2));
    if (Stereo) {
        const double mid = height() / 2.0;
        PaintTrace(p, 0, 1, mid, Wave);
        PaintTrace(p, 1, mid, height() - 1, RightWave);
    } else {
        PaintTrace(p, -1, 1, height() - 1, Wave);
    }
}

void TScope::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    SetOn(!On);
    // toggled is emitted only here, not by SetOn, so code that calls SetOn itself gets no signal.
    emit toggled(On);
}

} // namespace pulsaro::ui
