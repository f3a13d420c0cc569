/*
 * Draws notes 0..127 as a horizontal keyboard stretched across the widget width, with a label row
 * at the bottom. KeyRect derives each key's rectangle from its white-key index and the current
 * width. Painting and NoteAt both rely on KeyRect, so drawing and hit testing always match.
 * SetNote changes the marked key without a signal, while a left click on an enabled widget emits
 * picked with the note under it.
 */
#include "editors/PitchKeyboard.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "song/ChannelSettings.h"
#include "ui/Theme.h"

namespace pulsaro {

namespace {
// The white keys before each note of the octave.
constexpr int kWhiteBefore[12] = {0, 1, 1, 2, 2, 3, 4, 4, 5, 5, 6, 6};
} // namespace

TPitchKeyboard::TPitchKeyboard(QWidget* parent) : QWidget(parent) {
    // The widget stretches horizontally, and its height is fixed at 96 pixels.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(96);
    setCursor(Qt::PointingHandCursor);
}

void TPitchKeyboard::SetNote(int note) {
    // Any note outside 0..kNotes-1 clears the mark.
    note = note < 0 || note >= kNotes ? -1 : note;
    // Setting the same note again skips the repaint.
    if (note == Marked) return;
    Marked = note;
    update();
}

bool TPitchKeyboard::IsBlack(int note) {
    const int n = note % 12;
    // The black keys are 1, 3, 6, 8 and 10 within the octave.
    return n == 1 || n == 3 || n == 6 || n == 8 || n == 10;
}

// Seven white keys per octave plus those before the note in its octave. For example, note 64 gives
// 5*7 + 2 = 37.
int TPitchKeyboard::WhiteIndex(int note) { return note / 12 * 7 + kWhiteBefore[note % 12]; }

int TPitchKeyboard::LabelHeight() const { return 12; }

QRect TPitchKeyboard::KeyRect(int note) const {
    const double w = WhiteWidth();
    // The keys stop above the label row, one pixel short of the bottom.
    const int keysBottom = height() - 1 - LabelHeight();
    if (!IsBlack(note)) {
        const int i = WhiteIndex(note);
        // Both edges are rounded from cumulative positions, so neighbouring white keys share an
        // edge with no gap, and widths differ by at most one pixel.
        const int x0 = static_cast<int>(std::lround(i * w)), x1 = static_cast<int>(std::lround((i + 1) * w));
        return QRect(x0, 0, x1 - x0, keysBottom);
    }
    // A black key sits on the border after its white neighbour on the left, 0.6 white keys wide.
    const double centre = (WhiteIndex(note) + 1) * w;
    const int x0 = static_cast<int>(std::lround(centre - 0.3 * w)), x1 = static_cast<int>(std::lround(centre + 0.3 * w));
    // A black key is at least 2 pixels wide and covers the top 60% of the key height.
    return QRect(x0, 0, std::max(2, x1 - x0), keysBottom * 6 / 10);
}

int TPitchKeyboard::NoteAt(QPoint pos) const {
    // Black keys are tested first because they lie over the white keys.
    for (int note = 0; note < kNotes; ++note)
        if (IsBlack(note) && KeyRect(note).contains(pos)) return note;
    // Points in the label row or outside the key height belong to no key.
    if (pos.y() < 0 || pos.y() >= height() - LabelHeight()) return -1;
    for (int note = 0; note < kNotes; ++note)
        if (!IsBlack(note) && pos.x() >= KeyRect(note).left() && pos.x() <= KeyRect(note).right()) return note;
    return -1;
}

void TPitchKeyboard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), ui::theme::Panel);
    // A disabled keyboard draws in muted colours and ignores clicks.
    const bool enabled = isEnabled();
    const QColor white = enabled ? QColor(0xe8, 0xea, 0xee) : QColor(0x8a, 0x8e, 0x96);
    const QColor black = enabled ? QColor(0x1a, 0x1c, 0x21) : QColor(0x40, 0x43, 0x4a);
    const QColor marked = ui::theme::Accent;

    for (int note = 0; note < kNotes; ++note) {
        if (IsBlack(note)) continue;
        const QRect key = KeyRect(note);
        p.fillRect(key, note == Marked ? marked : white);
        p.setPen(ui::theme::Edge);
        p.drawRect(key.adjusted(0, 0, 0, -1));
    }
    // Black keys are painted after the white ones so that they cover them.
    for (int note = 0; note < kNotes; ++note) {
        if (!IsBlack(note)) continue;
        const QRect key = KeyRect(note);
        p.fillRect(key, note == Marked ? marked.darker(130) : black);
        p.setPen(ui::theme::Edge);
        p.drawRect(key.adjusted(0, 0, -1, -1));
    }

    // The octave names under every C, and a tick on the marked key's label row.
    QFont font = p.font();
    font.setPixelSize(9);
    p.setFont(font);
    const int labelTop = height() - LabelHeight();
    // Every 12th note from 0 is a C.
    for (int note = 0; note < kNotes; note += 12) {
        const QRect key = KeyRect(note);
        // The label box spans three white keys, so the name can extend past the narrow C key.
        const QRect label(key.left(), labelTop, static_cast<int>(WhiteWidth() * 3), LabelHeight());
        p.setPen(ui::theme::TextDim);
        p.drawText(label, Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(NoteName(note)));
    }
    if (Marked >= 0) {
        const QRect key = KeyRect(Marked);
        // A 2-pixel bar at the top of the label row sits under the marked key, black or white.
        p.fillRect(QRect(key.left(), labelTop, key.width(), 2), marked);
    }
}

void TPitchKeyboard::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !isEnabled()) return;
    const int note = NoteAt(event->position().toPoint());
    // Clicks on the label row or between keys emit nothing.
    if (note < 0) return;
    emit picked(note);
}

} // namespace pulsaro
