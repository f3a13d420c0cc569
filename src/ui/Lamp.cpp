/*
 * Draws a three-state status light with a caption under it. The light's face goes through
 * DrawCachedPicture with a key made of the lamp picture number, the colour's RGB and the state,
 * together with a callback that paints the face into a 16 by 14 area. The caption follows in bold
 * 8-pixel text. SetState clamps the state and repaints only on a change.
 */
#include "ui/Lamp.h"

#include <QPainter>
#include <algorithm>

#include "ui/PictureCache.h"
#include "ui/Theme.h"

namespace pulsaro::ui {

namespace {

constexpr uint32_t kLampPicture = 6;

void PaintLampFace(QPainter& p, const QPointF& c, const QColor& color, int state) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Only a lit state gets the glow, and state 2 starts it brighter (lighter 170 against 130).
    if (state > 0) {
        QRadialGradient glow(c, 7);
        glow.setColorAt(0, state == 2 ? color.lighter(170) : color.lighter(130));
        glow.setColorAt(1, QColor(0, 0, 0, 0));
        p.setBrush(glow);
        p.drawEllipse(c, 7, 7);
    }
    p.setPen(QPen(theme::Edge, 1));
    // Dark is the colour darkened fourfold, lit is the colour itself, and bright is lighter still.
    p.setBrush(state == 0 ? color.darker(400) : state == 2 ? color.lighter(140) : color);
    p.drawEllipse(c, 3.5, 3.5);
}

} // namespace

TLamp::TLamp(const QString& caption, const QColor& color, QWidget* parent)
    : QWidget(parent), Caption(caption), Color(color) {
    setFixedSize(sizeHint());
}

void TLamp::SetState(int state) {
    // Out-of-range states clamp, so 5 shows as 2 and -1 as dark.
    state = std::clamp(state, 0, 2);
    if (state == Lit) return;
    Lit = state;
    update();
}

void TLamp::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QColor color = Color;
    const int state = Lit;
    // The 16-pixel picture is centred: with the width of 26 it starts at x = 5, and the face's
    // centre (8, 7) lands at (13, 7).
    DrawCachedPicture(p, QPointF(width() / 2.0 - 8, 0), PictureKey(kLampPicture, color.rgb(), uint32_t(state)),
                      QSize(16, 14), [&](QPainter& q) { PaintLampFace(q, QPointF(8, 7), color, state); });
    QFont f = font();
    f.setPixelSize(8);
    f.setBold(true);
    p.setFont(f);
    p.setPen(theme::TextDim);
    // The caption's box starts at y 13, one row above the 14-pixel picture's bottom edge.
    p.drawText(QRect(0, 13, width(), height() - 13), Qt::AlignHCenter | Qt::AlignTop, Caption);
}

} // namespace pulsaro::ui
