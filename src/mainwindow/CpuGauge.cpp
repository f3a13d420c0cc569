/*
 * Widget that shows the mixer's last block load as a coloured bar with a percentage. A timer calls
 * Tick, which reads the load and repaints. A click flips the timer between its slow and fast
 * interval. The widget's show and hide events start and stop the timer.
 */
#include "mainwindow/CpuGauge.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <algorithm>

#include "engine/Mixer.h"
#include "song/MixerLock.h"
#include "ui/Theme.h"
#include "ui/Language.h"

namespace pulsaro {

TCpuGauge::TCpuGauge(TMixer& mixer, QWidget* parent) : QWidget(parent), Mixer(mixer) {
    Timer = new QTimer(this);
    Timer->setInterval(kSlowMs);
    connect(Timer, &QTimer::timeout, this, &TCpuGauge::Tick);
    setCursor(Qt::PointingHandCursor);
    setToolTip(QT_TRANSLATE_NOOP("Pulsaro", "CPU usage (click: refresh faster or slower)"));
    setMinimumHeight(20);
}

int TCpuGauge::Interval() const {
    return Timer->interval();
}

void TCpuGauge::Tick() {
    // -1: no two blocks measured yet (output closed or just opened): the gauge keeps its figure.
    if (const int load = Mixer.ProcessorLoad(); load >= 0) {
        Load = load;
        Caption = QString("%1%").arg(load);
        if (Interval() == kFastMs) {
            int voices = 0;
            {
                TMixerGuard lock(MixerLock());
                voices = Mixer.Engine.Voices.VoiceCount();
            }
            Caption += ui::Lang::tr(" (%1 samples)").arg(voices);
        }
        update();
    }
    emit ticked();
}

void TCpuGauge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by half a pixel so that the one-pixel antialiased edge lands on whole pixels.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(ui::theme::Edge);
    painter.setBrush(ui::theme::Window);
    painter.drawRoundedRect(frame, 3, 3);
    // Green up to 60 %, amber to 85 %, red above: a glance tells whether the block keeps up.
    const double fraction = std::clamp(Load, 0, 100) / 100.0;
    if (fraction > 0) {
        const QColor fill = Load <= 60 ? QColor(0x4c, 0xc2, 0x6a) : Load <= 85 ? QColor(0xe8, 0xb0, 0x3a) : QColor(0xe8, 0x4a, 0x3a);
        QRectF bar = frame.adjusted(2, 2, -2, -2);
        bar.setWidth(bar.width() * fraction);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill.darker(130));
        painter.drawRoundedRect(bar, 2, 2);
    }
    painter.setPen(ui::theme::Text);
    painter.drawText(rect(), Qt::AlignCenter, Caption);
}

void TCpuGauge::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    // Changing the interval of a running QTimer restarts it. The direct Tick shows the new caption
    // at once instead of after the next timeout.
    Timer->setInterval(Interval() == kSlowMs ? kFastMs : kSlowMs);
    Tick();
}

// The timer runs only while the gauge is visible.
void TCpuGauge::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Timer->start();
}

void TCpuGauge::hideEvent(QHideEvent* event) {
    Timer->stop();
    QWidget::hideEvent(event);
}

} // namespace pulsaro
