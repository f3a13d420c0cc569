/*
 * Paints a checkable toggle button in one of two ways. When a picture strip is set, it draws frame
 * 1 while checked and frame 0 otherwise. Without one, it paints the shared button face, an accent
 * outline while checked, and two small wheels in the colours of the two rows given at
 * construction. The wheels are dimmed while the button is unchecked.
 */
#include "ui/GridModeButton.h"

#include <QPainter>

#include "ui/Theme.h"

namespace pulsaro::ui {

TGridModeButton::TGridModeButton(int upperRow, int lowerRow, QWidget* parent)
    : QAbstractButton(parent), UpperRow(upperRow), LowerRow(lowerRow) {
    setCheckable(true);
    setFocusPolicy(Qt::NoFocus);
    // The size is fixed at sizeHint, 22 by 22, which the wheel positions below rely on.
    setFixedSize(sizeHint());
}

void TGridModeButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset by half a pixel so that antialiased one-pixel lines fall on pixel centres instead of
    // blurring over two.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (!Pictures.IsNull()) {
        Pictures.Draw(p, r, isChecked() ? 1 : 0);
        return;
    }
    PaintButtonFace(p, r, underMouse(), 3);
    if (isChecked()) {
        p.setPen(QPen(theme::Accent, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 2.5, 2.5);
    }
    // Two small wheels stacked like the ones the grid shows on its steps, dim while up.
    int index = 0;
    for (const int row : {UpperRow, LowerRow}) {
        // Centres are 8 pixels apart: with r.top() at 0.5, the wheels sit at y 7 and 15, and their
        // 3.5 radius keeps both inside the 22-pixel height.
        const QPointF c(r.center().x(), r.top() + 6.5 + 8 * index++);
        const QColor color = isChecked() ? RowColor(row) : RowColor(row).darker(190);
        QRadialGradient body(c - QPointF(1, 1), 4.5);
        body.setColorAt(0, color.lighter(130));
        body.setColorAt(1, color.darker(160));
        p.setPen(QPen(theme::Edge, 1));
        p.setBrush(body);
        p.drawEllipse(c, 3.5, 3.5);
        // The indicator, turned a little right of the top.
        p.setPen(QPen(isChecked() ? theme::Text : theme::TextDim, 1.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(c, c + QPointF(1.6, -2.6));
    }
}

} // namespace pulsaro::ui
