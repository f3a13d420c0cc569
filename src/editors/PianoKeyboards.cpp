/*
 * Shows a vertical keyboard of notes 0..kHighestNote in every step column, scrolled together by
 * Top. Each keyboard carries the hover outline and the marker of its step's note. A press stores
 * Button, LastPoint and Modifiers and calls Edit. Edit maps the point to a step and a note, lets
 * View.Edit.ApplyKey decide the changes, previews the note on the channels it names and reports
 * the changed channels. While a drag is above or below the view, ScrollTimer scrolls and repeats
 * the edit at LastPoint. EndGesture, reached on release or when the widget is hidden, stops the
 * timer, ends the edit gesture and releases held previews.
 */
#include "editors/PianoKeyboards.h"

#include <QMouseEvent>
#include <QWheelEvent>
#include <QPainter>
#include <algorithm>

#include "editors/PianoView.h"
#include "engine/SamplePreview.h"
#include "ui/Theme.h"

namespace pulsaro {

using namespace piano;

namespace {

constexpr int kScrollStep = 8;       // pixels per tick while dragging past an edge
constexpr int kScrollIntervalMs = 50;
constexpr int kBlackKeyWidth = 9;    // the left half of a column, x 0..8
// Black keys sit on these white-key boundaries of an octave (pixels from its bottom).
constexpr int kBlackBoundaries[] = {8, 16, 32, 40, 48};

const QColor kWhiteKey{0xc8, 0xcd, 0xd5};
const QColor kWhiteKeyAlt{0xb4, 0xba, 0xc4};  // every other group of RepeatBlock steps
const QColor kKeyC{0xa9, 0xc4, 0xe0};          // the C keys, to find the octaves
const QColor kKeyGap{0x6c, 0x72, 0x7d};
const QColor kBlackKey{0x1c, 0x1f, 0x25};
const QColor kMarkerOn{0xff, 0x7a, 0x3c};
const QColor kMarkerOff{0x50, 0x56, 0x62};

} // namespace

TPianoKeyboards::TPianoKeyboards(TPianoView& view, QWidget* parent) : QWidget(parent), View(view) {
    // Tracking lets the hover outline and the note hint follow the pointer even with no button
    // held.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The timer stays stopped until a drag leaves the view vertically.
    ScrollTimer.setInterval(kScrollIntervalMs);
    connect(&ScrollTimer, &QTimer::timeout, this, [this] { ScrollTick(); });
    UpdateWidth();
}

void TPianoKeyboards::UpdateWidth() {
    setFixedSize(View.Columns * kColumnWidth, kViewHeight);
    update();
}

void TPianoKeyboards::SetScroll(int top) {
    // Top stays within 0..kKeyboardHeight-kViewHeight, so the view never shows space past either
    // end of the keyboard.
    top = std::clamp(top, 0, kKeyboardHeight - kViewHeight);
    if (top == Top) return;
    Top = top;
    update();
}

void TPianoKeyboards::ShowPatternNotes() {
    const TSong& song = View.Session.Song;
    const TChannel* channel = song.FindChannel(View.Channel);
    if (!channel) return;
    // Only steps that exist in the pattern, and in the stored row, are scanned.
    const int steps = std::min(song.NotesPerPattern, kStepsPerRow);
    // The starting values are inverted, so the first key found sets both ends. If nothing is
    // found, low stays above high.
    int low = kHighestNote, high = 0;
    // The first pass counts only steps that are on. The second pass, over all steps, runs only
    // when the first found no note.
    for (bool onOnly : {true, false}) {
        for (int s = 0; s < steps; ++s) {
            if (onOnly && !channel->Steps.IsStepOn(song.CurrentPattern, s)) continue;
            // Keys above kHighestNote are clamped so that they map onto the keyboard.
            const int key = std::min<int>(channel->Steps.GetStep(song.CurrentPattern, s, RowKey), kHighestNote);
            low = std::min(low, key);
            high = std::max(high, key);
        }
        if (low <= high) break;
    }
    const auto inView = [this](int note) {
        const int y = NoteY(note);
        // A note counts as in view only when its whole key height lies inside the view.
        return y >= Top && y + kWhiteKeyHeight <= Top + kViewHeight;
    };
    // The notes' span centred when it fits, else the highest with one key of room above it.
    if (!inView(high)) {
        // The centred top puts the middle of the span, from the top of the highest key to the
        // bottom of the lowest, in the middle of the view. When the span is taller than the view,
        // this exceeds NoteY(high) - kWhiteKeyHeight, so min keeps one key of room above the
        // highest note instead.
        const int centred = (NoteY(high) + NoteY(low) + kWhiteKeyHeight - kViewHeight) / 2;
        SetScroll(std::min(centred, NoteY(high) - kWhiteKeyHeight));
    }
    else if (!inView(low))
        SetScroll(NoteY(low) + 2 * kWhiteKeyHeight - kViewHeight);
}

QPoint TPianoKeyboards::KeyPosition(int column, int note) const {
    // Black keys are aimed 4 pixels in, inside their 9-pixel left strip. White keys are aimed 12
    // pixels in, to the right of the black strip.
    const int x = column * kColumnWidth + (IsBlackKey(note) ? 4 : 12);
    return {x, NoteY(note) + kWhiteKeyHeight / 2 - Top};
}

int TPianoKeyboards::NoteAtPoint(QPoint p) const {
    // The double modulo keeps x in 0..kColumnWidth-1 for negative positions, so -3 becomes
    // kColumnWidth-3. A drag left of a column still reads a key shape.
    const int x = ((p.x() % kColumnWidth) + kColumnWidth) % kColumnWidth;
    // Clamping y makes a drag above or below the view pick the top or bottom visible key.
    return NoteAt(x, std::clamp(p.y(), 0, kViewHeight - 1) + Top);
}

void TPianoKeyboards::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), ui::theme::Edge);
    const TSong& song = View.Session.Song;
    const TChannel* channel = song.FindChannel(View.Channel);
    // At least 1 keeps the division below defined when RepeatBlock is 0.
    const int repeat = std::max(1, song.RepeatBlock);
    const int hoverNote = Hover.x() >= 0 ? NoteAtPoint(Hover) : -1;
    const int hoverColumn = Hover.x() >= 0 ? Hover.x() / kColumnWidth : -1;
    for (int col = 0; col < View.Columns; ++col) {
        const int step = View.StepOfColumn(col);
        const int x = col * kColumnWidth;
        // With RepeatBlock 4, steps 0..3 use the plain shade, 4..7 the alternate one, 8..11 the
        // plain one again, and so on.
        const QColor white = (step / repeat) % 2 ? kWhiteKeyAlt : kWhiteKey;
        // White keys, one pixel of gap above each and a column gap on the right.
        for (int n = 0; n <= kHighestNote; ++n) {
            if (IsBlackKey(n)) continue;
            const int y = NoteY(n) - Top;
            if (y + kWhiteKeyHeight <= 0 || y >= kViewHeight) continue;
            // The gap colour fills the whole key, and the body starting one pixel lower leaves
            // that top pixel as the line between keys. C keys (n % 12 == 0) get their own tint.
            p.fillRect(x, y, kColumnWidth - 1, kWhiteKeyHeight, kKeyGap);
            p.fillRect(x, y + 1, kColumnWidth - 1, kWhiteKeyHeight - 1, n % 12 == 0 ? kKeyC : white);
        }
        for (int octave = 0; octave * kOctaveHeight < kKeyboardHeight; ++octave)
            for (int boundary : kBlackBoundaries) {
                // Boundaries 8 and 16 give notes 1 and 3 (8/4-1, 16/4-1). Boundaries 32, 40 and 48
                // give notes 6, 8 and 10 (boundary/4-2).
                const int note = octave * 12 + (boundary <= 16 ? boundary / 4 - 1 : boundary / 4 - 2);
                if (note > kHighestNote) continue;
                // Drawn 4 pixels high; the pointer finds it within 3 pixels of the boundary.
                const int y = kKeyboardHeight - octave * kOctaveHeight - boundary - 2 - Top;
                if (y + 4 <= 0 || y >= kViewHeight) continue;
                p.fillRect(x, y, kBlackKeyWidth, 4, kBlackKey);
            }
        // The outline is drawn only in the hovered column, around the key under the pointer.
        if (col == hoverColumn && hoverNote >= 0) {
            p.setPen(QPen(ui::theme::Accent, 1));
            p.setBrush(Qt::NoBrush);
            const int w = IsBlackKey(hoverNote) ? kBlackKeyWidth : kColumnWidth - 1;
            p.drawRect(x, NoteY(hoverNote) - Top, w - 1, kWhiteKeyHeight - 1);
        }
        // Keys are drawn in every column, but markers only for steps inside the pattern and only
        // when the channel exists.
        if (!channel || step >= std::min(song.NotesPerPattern, kStepsPerRow)) continue;
        // The step's note: filled while the step is on, outlined while it is off.
        const int note = std::min<int>(channel->Steps.GetStep(song.CurrentPattern, step, RowKey), kHighestNote);
        const bool on = channel->Steps.IsStepOn(song.CurrentPattern, step);
        // A black-key marker comes out kBlackKeyWidth wide (+3-3), and a white one 4 pixels
        // narrower than the column. The half-pixel offsets keep the one-pixel antialiased outline
        // on whole pixels.
        const QRectF marker(x + 1.5, NoteY(note) - Top + 1.5, (IsBlackKey(note) ? kBlackKeyWidth + 3 : kColumnWidth - 1) - 3,
                            kWhiteKeyHeight - 3);
        // Antialiasing is switched on only for the rounded marker, so the key rectangles of the
        // next column stay sharp.
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(on ? kMarkerOn.darker(150) : kMarkerOff, 1));
        p.setBrush(on ? QBrush(kMarkerOn) : QBrush(Qt::NoBrush));
        p.drawRoundedRect(marker, 2, 2);
        p.setRenderHint(QPainter::Antialiasing, false);
    }
}

void TPianoKeyboards::Edit(QPoint point, Qt::KeyboardModifiers modifiers) {
    // Only the horizontal range is checked. Points above or below the view still edit, with the
    // note taken from the clamped edge, so scrolling drags keep working.
    if (point.x() < 0 || point.x() >= View.Columns * kColumnWidth) return;
    const int step = View.StepOfColumn(point.x() / kColumnWidth);
    const int note = NoteAtPoint(point);
    // Without a Playing callback, the song counts as not playing.
    const bool playing = View.Playing && View.Playing();
    const TKeyResult result =
        View.Edit.ApplyKey({View.Channel, step, note, Button == Qt::LeftButton, bool(modifiers & Qt::ControlModifier)}, playing);
    TSong& song = View.Session.Song;
    // Each channel named in Preview sounds the note at that channel's own volume-row value for the
    // step.
    for (int i : result.Preview) {
        const TChannel& c = song.Channel(i);
        PreviewStepNote(View.Session.Engine, c, note, c.Steps.GetStep(song.CurrentPattern, step, RowVol));
    }
    if (!result.Changed.empty()) {
        if (View.Changed) View.Changed(result.Changed);
        update();
    }
}

void TPianoKeyboards::mousePressEvent(QMouseEvent* event) {
    if (Button != Qt::NoButton || (event->button() != Qt::LeftButton && event->button() != Qt::RightButton)) return;
    Button = event->button();
    LastPoint = event->position().toPoint();
    Modifiers = event->modifiers();
    Edit(LastPoint, Modifiers);
}

void TPianoKeyboards::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    Hover = rect().contains(point) ? point : QPoint(-1, -1);
    View.Session.Song.UI->ShowHint("|" + NoteName(NoteAtPoint(point)));
    update();
    if (Button == Qt::NoButton) return;
    LastPoint = point;
    Modifiers = event->modifiers();
    // The timer runs only while a dragging pointer is above or below the view, and stops as soon
    // as the pointer returns inside.
    if (point.y() < 0 || point.y() >= height()) {
        if (!ScrollTimer.isActive()) ScrollTimer.start();
    } else {
        ScrollTimer.stop();
    }
    Edit(point, Modifiers);
}

void TPianoKeyboards::ScrollTick() {
    // The direction comes from LastPoint, the last position seen. Once it is back inside the view,
    // the timer stops without editing.
    if (LastPoint.y() < 0)
        SetScroll(Top - kScrollStep);
    else if (LastPoint.y() >= height())
        SetScroll(Top + kScrollStep);
    else
        return ScrollTimer.stop();
    // Scrolling changed the note under LastPoint, so the edit is repeated there.
    Edit(LastPoint, Modifiers);
}

void TPianoKeyboards::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Button) return;
    EndGesture();
}

void TPianoKeyboards::EndGesture() {
    // The timer stops first so that no tick can edit after the gesture has ended.
    ScrollTimer.stop();
    Button = Qt::NoButton;
    View.Edit.EndGesture();
    View.Session.Engine.Voices.ReleaseHeldPreviews();
}

void TPianoKeyboards::wheelEvent(QWheelEvent* event) {
    // Three white keys per notch.
    SetScroll(Top - event->angleDelta().y() * 3 * kWhiteKeyHeight / 120);
}

void TPianoKeyboards::hideEvent(QHideEvent*) {
    // A face switch or the window closing mid-drag ends the gesture (no release arrives).
    if (Button != Qt::NoButton) EndGesture();
}

void TPianoKeyboards::leaveEvent(QEvent*) {
    // Clearing the hover removes the outline when the pointer leaves.
    Hover = {-1, -1};
    update();
}

} // namespace pulsaro
