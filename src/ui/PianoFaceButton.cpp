/*
 * Draws a checkable 22-pixel button that takes no focus, on the shared button face. A checked
 * button gets an accent ring. Inside a 5-pixel inset it shows either three keys or three bars,
 * chosen by the face given at construction.
 */
#include "ui/PianoFaceButton.h"

#include <QPainter>

#include "ui/Theme.h"

namespace pulsaro::ui {

TPianoFaceButton::TPianoFaceButton(TFace face, QWidget* parent) : QAbstractButton(parent), Face(face) {
    setCheckable(true);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(sizeHint());
}

void TPianoFaceButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    PaintButtonFace(p, r, underMouse(), 3);
    if (isChecked()) {
        p.setPen(QPen(theme::Accent, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 2.5, 2.5);
    }
    const QColor ink = isChecked() ? theme::Text : theme::TextDim;
    const QRectF area = r.adjusted(5, 5, -5, -5);
    // Antialiasing goes off for the small glyph so its rectangles get hard edges instead of
    // blended ones.
    p.setRenderHint(QPainter::Antialiasing, false);
    if (Face == Keyboard) {
        // Three white keys with two black ones between them.
        p.setPen(QPen(theme::Edge, 1));
        p.setBrush(ink);
        const double w = area.width() / 3;
        for (int k = 0; k < 3; ++k) p.drawRect(QRectF(area.left() + k * w, area.top(), w, area.height()));
        p.setBrush(theme::Edge);
        // Black keys are 60% of a white key wide, centred on the boundary k * w between two white
        // keys, and 55% as high.
        for (int k = 1; k < 3; ++k) p.drawRect(QRectF(area.left() + k * w - w * 0.3, area.top(), w * 0.6, area.height() * 0.55));
    } else {
        // Bars of three heights, as graph edit draws the step values.
        p.setPen(Qt::NoPen);
        p.setBrush(isChecked() ? theme::Accent : ink);
        const double heights[] = {0.55, 1.0, 0.75};
        const double w = area.width() / 3;
        for (int k = 0; k < 3; ++k) {
            const double h = area.height() * heights[k];
            // Bars stand on the area's bottom. The 0.5 offset and the 1.5-pixel narrower width
            // leave a gap between neighbouring bars.
            p.drawRect(QRectF(area.left() + k * w + 0.5, area.bottom() - h, w - 1.5, h));
        }
    }
}

} // namespace pulsaro::ui
