/*
 * Shows the 128 note numbers as an 8-by-16 grid of cells. CellRect maps a note to its cell and
 * NoteAt maps a point back, with the same arithmetic. Current changes through SetNote or a click,
 * and Hovered through mouse moves and leaving. The painter reads both.
 */
#include "editors/NoteGrid.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "ui/Theme.h"

namespace pulsaro {

TNoteGrid::TNoteGrid(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void TNoteGrid::SetNote(int note) {
    // Out-of-range notes become -1; an unchanged note costs no repaint.
    note = note < 0 || note > 127 ? -1 : note;
    if (note == Current) return;
    Current = note;
    update();
}

QRect TNoteGrid::CellRect(int note) const {
    const int column = note % kColumns, row = note / kColumns;
    // Multiplying before dividing spreads the rounding so neighbouring cells share edges: with
    // width 100, column 3 spans x 37..49.
    const int x0 = column * width() / kColumns, x1 = (column + 1) * width() / kColumns;
    const int y0 = row * height() / kRows, y1 = (row + 1) * height() / kRows;
    return QRect(x0, y0, x1 - x0, y1 - y0);
}

int TNoteGrid::NoteAt(QPoint pos) const {
    if (!rect().contains(pos) || width() <= 0 || height() <= 0) return -1;
    // The inverse of CellRect: x 49 at width 100 gives 49*8/100 = 3, which is column 3.
    const int column = pos.x() * kColumns / width(), row = pos.y() * kRows / height();
    if (column < 0 || column >= kColumns || row < 0 || row >= kRows) return -1;
    return row * kColumns + column;
}

void TNoteGrid::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), ui::theme::Edge);
    QFont font = p.font();
    // The row height minus 3, held to 8..11 pixels: a height of 224 gives 14 - 3 = 11.
    font.setPixelSize(std::max(8, std::min(11, height() / kRows - 3)));
    p.setFont(font);
    for (int note = 0; note < 128; ++note) {
        // The one-pixel shrink leaves the Edge fill showing as a line between cells.
        const QRect cell = CellRect(note).adjusted(0, 0, -1, -1);
        // Every C starts an octave: its cell is a shade lighter so the octaves can be counted.
        QColor face = note % 12 == 0 ? ui::theme::PanelLight : ui::theme::Panel;
        if (note == Hovered) face = ui::theme::PanelHover;
        // The current note's colour wins over the hover colour.
        if (note == Current) face = ui::theme::Accent;
        p.fillRect(cell, face);
        p.setPen(note == Current ? ui::theme::Window : (note % 12 == 0 ? ui::theme::Text : ui::theme::TextDim));
        p.drawText(cell, Qt::AlignCenter, QString::number(note));
    }
}

void TNoteGrid::mousePressEvent(QMouseEvent* event) {
    // A disabled grid ignores clicks, but it still tracks hover.
    if (event->button() != Qt::LeftButton || !isEnabled()) return;
    const int note = NoteAt(event->position().toPoint());
    if (note < 0) return;
    SetNote(note);
    // SetNote runs first, so receivers of picked already see Note() updated.
    emit picked(note);
}

void TNoteGrid::mouseMoveEvent(QMouseEvent* event) {
    const int note = NoteAt(event->position().toPoint());
    if (note != Hovered) {
        Hovered = note;
        update();
    }
}

void TNoteGrid::leaveEvent(QEvent*) {
    Hovered = -1;
    update();
}

} // namespace pulsaro
