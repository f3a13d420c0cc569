/*
 * Paints the start-up splash in code, with no pictures. The constructor fixes the window's size
 * and centres it. paintEvent draws a gradient with a frame, the program name, a row of sixteen
 * step cells and the translated version line.
 */
#include "skin/Splash.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include "ui/Theme.h"
#include "ui/Language.h"

namespace pulsaro {

using namespace ui;

TSplash::TSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName("Splash");
    setAttribute(Qt::WA_ShowWithoutActivating);
    // The size is set before centring because the move below uses rect().center(). Without a
    // primary screen the window stays at its default position.
    setFixedSize(360, 180);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TSplash::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient back(0, 0, 0, height());
    back.setColorAt(0, QColor(0x26, 0x2b, 0x34));
    back.setColorAt(1, QColor(0x10, 0x12, 0x17));
    p.fillRect(rect(), back);
    p.setPen(theme::Edge);
    p.drawRect(rect().adjusted(0, 0, -1, -1));

    // A row of sixteen steps, every fourth lit, under the name.
    const int cell = 14, gap = 4, left = (width() - 16 * cell - 15 * gap) / 2;
    // left is (360 - 224 - 60) / 2 = 38. Cells 0, 4, 8 and 12 are lit, cells 5..7 and 13..15 get
    // StepOffAlt, and the rest get StepOff, so the unlit groups alternate.
    for (int i = 0; i < 16; ++i) {
        const QRectF r(left + i * (cell + gap), 112, cell, cell);
        p.setPen(Qt::NoPen);
        p.setBrush(i % 4 == 0 ? theme::Accent : (i / 4) % 2 ? theme::StepOffAlt : theme::StepOff);
        p.drawRoundedRect(r, 2, 2);
    }

    QFont name = font();
    name.setBold(true);
    name.setPixelSize(34);
    name.setLetterSpacing(QFont::AbsoluteSpacing, 8);
    p.setFont(name);
    p.setPen(theme::Accent);
    p.drawText(QRect(0, 36, width(), 52), Qt::AlignCenter, "PULSARO");
    QFont small = font();
    small.setPixelSize(11);
    p.setFont(small);
    p.setPen(theme::TextDim);
    p.drawText(QRect(0, 140, width(), 24), Qt::AlignCenter, Lang::tr("Version %1").arg(PULSARO_VERSION));
}

} // namespace pulsaro
