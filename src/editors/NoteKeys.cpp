/*
 * Draws a piano keyboard whose rows line up with TNoteRows at View.PianoScroll, and previews notes
 * on the view's channel. A press, or a drag with the left button, calls Preview, which stops the
 * previous note and starts the new one. Release, hide and the destructor all call StopPreview.
 * Playing holds the one sounding note, and the painter highlights its key.
 */
#include "editors/NoteKeys.h"

#include <QMouseEvent>
#include <QPainter>

#include "automation/EventTimeAxis.h"
#include "editors/EventEditView.h"
#include "session/SongSession.h"
#include "song/ChannelSettings.h"
#include "ui/Theme.h"

namespace pulsaro {

namespace {

// Pitch classes counted from C = 0; the five listed are the black keys.
bool IsBlackKey(int note) {
    const int pc = note % 12;
    return pc == 1 || pc == 3 || pc == 6 || pc == 8 || pc == 10;
}

} // namespace

TNoteKeys::TNoteKeys(TEventEditView& view, QWidget* parent) : QWidget(parent), View(view) {
    setFixedWidth(kWidth);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TNoteKeys::~TNoteKeys() { StopPreview(); }

void TNoteKeys::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QColor white(0xcf, 0xd3, 0xda), whiteEdge(0x8a, 0x90, 0x9a), black(0x1c, 0x1f, 0x25);
    p.fillRect(rect(), white);
    // Black keys take three fifths of the width; the rest shows only white.
    const int blackWidth = width() * 3 / 5;
    const int scroll = View.PianoScroll;
    // The top pixel gives the highest visible note and the bottom pixel the lowest, so the loop
    // runs upward from bottom.
    const int top = TNoteRows::YToNote(0, scroll), bottom = TNoteRows::YToNote(height() - 1, scroll);
    QFont font = p.font();
    font.setPixelSize(9);
    p.setFont(font);
    for (int note = bottom; note <= top; ++note) {
        const int y = TNoteRows::NoteY(note, scroll);  // top of the row; the row is 12 pixels
        const int pc = note % 12;
        const bool pressed = note == Playing;
        if (IsBlackKey(note)) {
            // White keys meet in the middle of the black key beside them.
            p.setPen(whiteEdge);
            // The line falls halfway down the black key's row, from the black key's end to the
            // right edge.
            p.drawLine(blackWidth, y + 6, width() - 1, y + 6);
            QLinearGradient face(0, 0, blackWidth, 0);
            face.setColorAt(0, pressed ? ui::theme::Accent.darker(160) : black);
            face.setColorAt(1, pressed ? ui::theme::Accent : QColor(0x3a, 0x3f, 0x49));
            // The black key fills 10 of its row's pixels, leaving a pixel above and below.
            p.fillRect(QRect(0, y + 1, blackWidth, 10), face);
            continue;
        }
        if (pressed) {
            // The white key's face: its row, plus the halves of black rows beside it.
            const int above = IsBlackKey(note + 1) ? 6 : 0, below = IsBlackKey(note - 1) ? 6 : 0;
            p.fillRect(QRect(0, y - above, width(), 12 + above + below), ui::theme::Accent.lighter(130));
        }
        if (pc == 0 || pc == 5) {  // B-C and E-F meet at the row edge
            p.setPen(whiteEdge);
            p.drawLine(0, y + 11, width() - 1, y + 11);
        }
        if (pc == 0) {
            p.setPen(QColor(0x50, 0x56, 0x60));
            p.drawText(QRect(blackWidth, y, width() - blackWidth - 3, 12), Qt::AlignRight | Qt::AlignVCenter,
                       QString::fromStdString(NoteName(note)));
        }
    }
    // Redraw black keys over a pressed white key's face.
    if (Playing >= 0 && !IsBlackKey(Playing))
        for (int note : {Playing - 1, Playing + 1})
            if (note >= 0 && note <= TNoteRows::kHighestNote && IsBlackKey(note)) {
                const int y = TNoteRows::NoteY(note, scroll);
                QLinearGradient face(0, 0, blackWidth, 0);
                face.setColorAt(0, black);
                face.setColorAt(1, QColor(0x3a, 0x3f, 0x49));
                p.fillRect(QRect(0, y + 1, blackWidth, 10), face);
            }
    p.setPen(ui::theme::Edge);
    p.drawLine(width() - 1, 0, width() - 1, height() - 1);
}

void TNoteKeys::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // A press starts the preview of the note under the pointer.
    Preview(TNoteRows::YToNote(event->position().toPoint().y(), View.PianoScroll));
}

void TNoteKeys::mouseMoveEvent(QMouseEvent* event) {
    const int note = TNoteRows::YToNote(event->position().toPoint().y(), View.PianoScroll);
    if (View.Hint) View.Hint(QString::fromStdString(NoteName(note)));
    // Dragging moves the preview from key to key; Preview does nothing while the note stays the
    // same.
    if (event->buttons() & Qt::LeftButton) Preview(note);
}

void TNoteKeys::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) StopPreview();
}

void TNoteKeys::hideEvent(QHideEvent* event) {
    // A release while hidden never arrives here.
    StopPreview();
    QWidget::hideEvent(event);
}

void TNoteKeys::Preview(int note) {
    // Staying on the same key does not restart its note.
    if (note == Playing) return;
    StopPreview();
    const TChannel* channel = View.Session.Song.FindChannel(View.Channel);
    // Without a channel nothing sounds, and Playing stays -1 after the stop above.
    if (!channel) return;
    View.Session.Engine.Voices.PlayChannelNote(*channel, note, kPreviewLevel);
    Playing = note;
    update();
}

void TNoteKeys::StopPreview() {
    if (Playing < 0) return;
    // Only the previewed note is stopped.
    View.Session.Engine.Voices.StopChannelNote(Playing);
    Playing = -1;
    update();
}

} // namespace pulsaro
