/*
 * Paints a 3 x 3 pad for patterns 1..9, either from a skin's two-frame strip or as rounded
 * numbered cells, and turns a click into patternClicked. CellRect maps a pattern number to its
 * cell and is shared by painting, the lit overlay and hit testing. SetCurrent repaints only when
 * the pattern changes.
 */
#include "ui/PatternPad.h"

#include <QMouseEvent>
#include <QPainter>

#include "ui/Theme.h"

namespace pulsaro::ui {

TPatternPad::TPatternPad(QWidget* parent) : QWidget(parent) {
    setFixedSize(sizeHint());
}

void TPatternPad::SetCurrent(int pattern) {
    if (pattern == Current) return;
    Current = pattern;
    update();
}

QRect TPatternPad::CellRect(int pattern) const {
    const int index = pattern - 1;
    const int column = index % 3, rowFromBottom = index / 3;
    // Cells are 15 pixels apart and 14 wide, leaving a 1-pixel gap. For example, pattern 1 is
    // index 0, column 0, row 0 from the bottom, giving (1, 31, 14, 14), and pattern 9 gives (31,
    // 1, 14, 14).
    return QRect(1 + column * kCell, 1 + (2 - rowFromBottom) * kCell, kCell - 1, kCell - 1);
}

void TPatternPad::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!Pictures.IsNull()) {
        Pictures.Draw(p, rect(), 0);
        if (Lit()) {
            // The lit button's part of the "down" frame, in frame coordinates.
            const QRectF cell = CellRect(Lit());
            const QRectF down = Pictures.FrameRect(1);
            // The frame may be larger than the widget. A 94-pixel-wide frame on the 47-pixel pad
            // gives sx = 2, so a cell at x = 16 is copied from down.x + 32.
            const double sx = down.width() / width(), sy = down.height() / height();
            const QRectF part(down.x() + cell.x() * sx, down.y() + cell.y() * sy, cell.width() * sx, cell.height() * sy);
            p.drawImage(cell, Pictures.Image(), part);
        }
        return;
    }
    p.setRenderHint(QPainter::Antialiasing);
    QFont f = font();
    f.setPixelSize(9);
    p.setFont(f);
    for (int pattern = 1; pattern <= 9; ++pattern) {
        const QRectF r = QRectF(CellRect(pattern)).adjusted(0.5, 0.5, -0.5, -0.5);
        const bool lit = pattern == Lit();
        p.setPen(theme::Edge);
        p.setBrush(lit ? theme::Accent : theme::PanelLight);
        p.drawRoundedRect(r, 2, 2);
        p.setPen(lit ? theme::Window : theme::TextDim);
        p.drawText(r, Qt::AlignCenter, QString::number(pattern));
    }
}

void TPatternPad::mousePressEvent(QMouseEvent* event) {
    for (int pattern = 1; pattern <= 9; ++pattern)
        if (CellRect(pattern).contains(event->position().toPoint())) {
            emit patternClicked(pattern);
            return;
        }
}

} // namespace pulsaro::ui
