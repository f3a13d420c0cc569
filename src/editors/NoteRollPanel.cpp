/*
 * Draws and edits the notes of View.Target in the song's note events, with time on View.Axis and
 * pitch on the TNoteRows rows. A left press starts one gesture: draw, move, resize and Alt-copy go
 * through BeginNoteGesture and DragNote, and the delete tool goes through DeleteAlong. A release
 * or a hide ends the gesture in EndGesture, which closes the undo step and emits edited when
 * anything changed. Every edit of a gesture uses the gesture's MergeKey, so the gesture's edits
 * are undone together. The longest note length is cached and refreshed when the events' count or
 * storage changes.
 */
#include "editors/NoteRollPanel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>

#include "automation/EventEditScope.h"
#include "automation/NoteEdit.h"
#include "editors/EventEditView.h"
#include "editors/PlaylistPaint.h"
#include "session/SongSession.h"
#include "song/ChannelSettings.h"
#include "ui/Theme.h"

namespace pulsaro {

namespace {

constexpr int kRow = TNoteRows::kRowHeight;
constexpr int kBarHeight = kRow - 1;  // a note bar leaves one pixel between rows
constexpr int kMinBarPixels = 2;      // a bar shorter than a pixel still shows and can be hit

bool IsBlackKey(int note) {
    const int pc = note % 12;
    return pc == 1 || pc == 3 || pc == 6 || pc == 8 || pc == 10;
}

// Each gesture gets its own undo merge key, so that two gestures never join one step.
long NextMergeKey() {
    // The counter's low 16 bits above a fixed base; it only ever grows.
    static long counter = 0;
    return 0x4E520000L + (++counter & 0xFFFF);
}

} // namespace

TNoteRollPanel::TNoteRollPanel(TEventEditView& view, QWidget* parent) : QWidget(parent), View(view) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // At least four note rows stay visible.
    setMinimumSize(60, 4 * kRow);
}

TRecChannel& TNoteRollPanel::Notes() const { return View.Session.Song.NoteEvents; }

int32_t TNoteRollPanel::TicksPerStep() const { return std::max(1, View.Session.Song.TicksPerStep()); }

// Recomputes only when the event count or the storage address changed since the last call; the
// result is never shorter than one step.
int32_t TNoteRollPanel::Longest() const {
    const TRecChannel& notes = Notes();
    const void* data = notes.begin();
    if (notes.Count != LongestCount || data != LongestData) {
        LongestLength = LongestNote(notes, View.Target, TicksPerStep());
        LongestCount = notes.Count;
        LongestData = data;
    }
    return std::max(LongestLength, TicksPerStep());
}

// Positions left of tick 0 count as tick 0.
int32_t TNoteRollPanel::PointerTick(int x) const { return std::max(0, View.Axis.XToTick(x)); }

int32_t TNoteRollPanel::SnappedTick(int x) const { return View.Axis.Snap(PointerTick(x), View.Shared.Snap); }

void TNoteRollPanel::Refresh() {
    // No count equals -1, so the next Longest call recomputes.
    LongestCount = -1;
    update();
}

void TNoteRollPanel::ScrollNotes(int notes) {
    const int32_t old = View.PianoScroll;
    // The scroll is in pixels, so each note moves it by kRow.
    View.PianoScroll -= notes * kRow;
    ClampScroll();
    if (View.PianoScroll != old) {
        update();
        emit scrolled();
    }
}

void TNoteRollPanel::ClampScroll() {
    // The range is 0..(kHeight - height), and only 0 when the panel is taller than all rows.
    View.PianoScroll = std::clamp(View.PianoScroll, 0, std::max(0, TNoteRows::kHeight - height()));
}

void TNoteRollPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int32_t old = View.PianoScroll;
    ClampScroll();
    // A taller panel shrinks the allowed range, so the scroll may have to move.
    if (View.PianoScroll != old) emit scrolled();
}

TNoteRollPanel::THit TNoteRollPanel::HitTest(QPoint pos) const {
    THit hit;
    const int32_t note = TNoteRows::YToNote(pos.y(), View.PianoScroll);
    const int32_t rowY = TNoteRows::NoteY(note, View.PianoScroll);
    // The one-pixel gap under each bar hits no note.
    if (pos.y() < rowY || pos.y() >= rowY + kBarHeight) return hit;
    const TEventTimeAxis& axis = View.Axis;
    // Ticks whose bars can cover this column, widened for bars drawn at their minimum width.
    const int32_t from = axis.XToTick(pos.x() - kMinBarPixels), to = axis.XToTick(pos.x() + 1);
    // A later matching bar overwrites the hit, so the last one visited wins.
    ForNotesIn(Notes(), View.Target, from, to, Longest(), TicksPerStep(), [&](const TNoteBar& bar) {
        if (bar.Note != note) return;
        const int x1 = axis.TickToX(bar.Start);
        const int x2 = std::max(x1 + kMinBarPixels, axis.TickToX(int64_t{bar.Start} + bar.Length));
        if (pos.x() < x1 || pos.x() >= x2) return;
        // The grip is at most half the bar and at most kHandlePixels, and it counts only when
        // wider than 2 pixels: a 10-pixel bar gets up to 5 grip pixels at its right end.
        const int handle = std::min((x2 - x1) / 2, kHandlePixels);
        hit.Index = bar.Index;
        hit.Resize = handle > 2 && pos.x() >= x2 - handle;
    });
    return hit;
}

void TNoteRollPanel::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    const QRect clip = event->rect();
    const TEventTimeAxis& axis = View.Axis;
    const int32_t scroll = View.PianoScroll;
    const QColor grid = View.Shared.GridColor;
    const int32_t perBar = std::max(1, axis.TicksPerPattern());

    // Backgrounds: four-bar blocks alternate in shade; with the raster effect the rows of black
    // keys are darker, without it the rows are plain.
    const int32_t firstTick = std::max(0, axis.XToTick(clip.left()));
    const int32_t lastTick = axis.XToTick(clip.right() + 1);
    const QColor light = Lighter(grid, 7);
    // Starts at the four-bar block holding the first tick; the block's parity chooses the shade.
    // With 96 ticks per bar, blocks are 384 ticks long.
    for (int64_t block = firstTick / (4 * perBar) * (4 * perBar); block <= lastTick; block += 4 * perBar) {
        const int x1 = std::max(clip.left(), axis.TickToX(block));
        const int x2 = std::min(clip.right() + 1, axis.TickToX(block + 4 * perBar));
        if (x2 > x1) p.fillRect(QRect(x1, clip.top(), x2 - x1, clip.height()), block / (4 * perBar) % 2 ? light : grid);
    }
    // Time before tick 0 is shaded darker.
    if (axis.XToTick(clip.left()) < 0) p.fillRect(QRect(clip.left(), clip.top(), axis.TickToX(0) - clip.left(), clip.height()), Lighter(grid, -12));
    const int32_t topNote = TNoteRows::YToNote(clip.top(), scroll);
    const int32_t bottomNote = TNoteRows::YToNote(clip.bottom(), scroll);
    if (View.Shared.Raster) {
        for (int32_t note = bottomNote; note <= topNote; ++note)
            if (IsBlackKey(note))
                p.fillRect(QRect(clip.left(), TNoteRows::NoteY(note, scroll), clip.width(), kRow), QColor(0, 0, 0, 46));
    }
    // Below the lowest note (when the panel is taller than the rows): empty.
    const int gridBottom = TNoteRows::NoteY(0, scroll) + kRow;
    if (gridBottom <= clip.bottom()) p.fillRect(QRect(clip.left(), gridBottom, clip.width(), clip.bottom() + 1 - gridBottom), ui::theme::Window);

    // The time selection.
    if (View.HasSelection()) {
        // SelectionLast is the last tick included, hence the + 1.
        const int x1 = axis.TickToX(View.SelectionFirst), x2 = axis.TickToX(int64_t{View.SelectionLast} + 1);
        p.fillRect(QRect(x1, clip.top(), std::max(1, x2 - x1), clip.height()), QColor(72, 88, 200, 48));
    }

    // Grid lines: every grid step, stronger at bars; octave lines under every C.
    const int32_t step = std::max(1, axis.GridStep());
    const QColor stepLine = Lighter(grid, 14), barLine = Lighter(grid, 38), octaveLine = Lighter(grid, 30);
    // Starts at the grid step at or before the first tick; ticks on a bar boundary get the
    // stronger line.
    for (int64_t tick = int64_t{firstTick} / step * step; tick <= lastTick; tick += step) {
        const int x = axis.TickToX(tick);
        p.setPen(tick % perBar == 0 ? barLine : stepLine);
        p.drawLine(x, clip.top(), x, std::min(clip.bottom(), gridBottom - 1));
    }
    p.setPen(octaveLine);
    for (int32_t note = bottomNote / 12 * 12; note <= topNote; note += 12) {
        // The octave line runs along the bottom pixel of each C row.
        const int y = TNoteRows::NoteY(note, scroll) + kRow - 1;
        p.drawLine(clip.left(), y, clip.right(), y);
    }

    // The notes, from those that reach into view.
    QColor base = View.Base, dark = View.Dark;
    // Without a theme colour, the hue comes from the channel number: channel 5 gives (385 % 360) =
    // 25 degrees.
    if (!base.isValid()) base = QColor::fromHslF(((View.Channel * 77) % 360) / 360.0f, 0.4f, 0.75f);
    if (!dark.isValid()) dark = Lighter(base, -48);
    const QColor active = Lighter(base, 40);
    ForNotesIn(Notes(), View.Target, firstTick, lastTick + 1, Longest(), TicksPerStep(), [&](const TNoteBar& bar) {
        if (bar.Note < bottomNote || bar.Note > topNote) return;
        const int x1 = axis.TickToX(bar.Start);
        const int x2 = std::max(x1 + kMinBarPixels, axis.TickToX(int64_t{bar.Start} + bar.Length));
        const QRect r(x1, TNoteRows::NoteY(bar.Note, scroll), x2 - x1, kBarHeight);
        // Only the note held by a running gesture is drawn brighter.
        const bool held = bar.Index == NoteIndex && Gesture != TGesture::None;
        const QColor face = held ? active : base;
        QLinearGradient fill(0, r.top(), 0, r.bottom());
        fill.setColorAt(0, Lighter(face, 18));
        fill.setColorAt(1, Lighter(face, -16));
        p.fillRect(r, fill);
        p.setPen(dark);
        p.drawRect(r.adjusted(0, 0, -1, -1));
        // Velocity: a darker line from the left, as long as the velocity is of 127.
        const int velocity = VelocityOfValue(Notes()[static_cast<size_t>(bar.Index)].Value);
        if (r.width() > 6) {
            // The line scales with velocity over the inner width: a width of 104 and velocity 64
            // give 100*64/127 = 50 pixels.
            const int w = (r.width() - 4) * std::min(velocity, 127) / 127;
            p.fillRect(QRect(r.left() + 2, r.bottom() - 2, w, 1), dark);
        }
        // The resize grip.
        if (r.width() >= 16) {
            p.drawLine(r.right() - 3, r.top() + 3, r.right() - 3, r.bottom() - 4);
            p.drawLine(r.right() - 5, r.top() + 3, r.right() - 5, r.bottom() - 4);
        }
    });
}

void TNoteRollPanel::ShowHint(QPoint pos) const {
    if (!View.Hint) return;
    const int32_t note = TNoteRows::YToNote(pos.y(), View.PianoScroll);
    const std::string text = EventPositionText(PointerTick(pos.x()), TicksPerStep(), View.Session.Song.NotesPerPattern) +
                             "  " + NoteName(note);
    View.Hint(QString::fromStdString(text));
}

void TNoteRollPanel::UpdateCursor(QPoint pos) {
    // Only the draw tool changes the cursor over notes.
    if (View.Tool != TEventEditView::Draw) {
        unsetCursor();
        return;
    }
    const THit hit = HitTest(pos);
    setCursor(hit.Index < 0 ? Qt::CrossCursor : hit.Resize ? Qt::SizeHorCursor : Qt::SizeAllCursor);
}

void TNoteRollPanel::mousePressEvent(QMouseEvent* event) {
    // A second press during a gesture is ignored.
    if (event->button() != Qt::LeftButton || Gesture != TGesture::None) return;
    const QPoint pos = event->position().toPoint();
    // Each press gets a fresh key, so this gesture never merges into the last one.
    MergeKey = NextMergeKey();
    GestureChanged = false;
    PressPos = LastPos = pos;
    if (View.Tool == TEventEditView::Delete) {
        Gesture = TGesture::Delete;
        DeleteAlong(pos, pos);
    } else if (View.Tool == TEventEditView::Draw) {
        BeginNoteGesture(event);
    }
}

void TNoteRollPanel::BeginNoteGesture(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    TSongSession& session = View.Session;
    const THit hit = HitTest(pos);
    PressSnapped = SnappedTick(pos.x());
    if (hit.Index < 0) {
        // A new note at the snapped tick; the drag then moves it.
        const int32_t length = View.Shared.LastNoteLength > 0 ? View.Shared.LastNoteLength : TicksPerStep();
        const int32_t note = TNoteRows::YToNote(pos.y(), View.PianoScroll);
        {
            TEventEditScope scope(session.Song, session.Automation, "Draw note", MergeKey);
            // The scope ends at the closing brace, before the editor is told of the change.
            NoteIndex = Notes().AddNote(View.Target, NoteValue(note, kDrawnVelocity, kCentrePan), length, PressSnapped);
        }
        // The cache grows with the new note, so no recompute is needed for it.
        LongestLength = std::max(LongestLength, length);
        GestureChanged = true;
        Gesture = TGesture::Move;
        NotesChanged();
    } else {
        NoteIndex = hit.Index;
        Gesture = hit.Resize ? TGesture::Resize : TGesture::Move;
        if (Gesture == TGesture::Move && (event->modifiers() & Qt::AltModifier)) {
            TEventEditScope scope(session.Song, session.Automation, "Copy note", MergeKey);
            // With Alt, the copy is what gets dragged and the original stays in place.
            NoteIndex = CopyNote(Notes(), NoteIndex);
            GestureChanged = true;
        }
        if (GestureChanged) NotesChanged();
    }
    // The note's values at the press are the base every later drag is measured from.
    const TRecEvent& e = Notes()[static_cast<size_t>(NoteIndex)];
    PressStart = e.Time;
    PressNote = NoteOfValue(e.Value);
    PressLength = NoteLength(Notes(), NoteIndex, TicksPerStep());
    update();
}

void TNoteRollPanel::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    ShowHint(pos);
    switch (Gesture) {
    case TGesture::None: UpdateCursor(pos); break;
    case TGesture::Move:
    case TGesture::Resize: DragNote(pos); break;
    case TGesture::Delete: DeleteAlong(LastPos, pos); break;
    }
    LastPos = pos;
}

void TNoteRollPanel::DragNote(QPoint pos) {
    TSongSession& session = View.Session;
    TRecChannel& notes = Notes();
    if (NoteIndex < 0 || NoteIndex >= notes.Count) return;
    // Measured in snapped ticks from the press: pressed at 96 and now at 192 gives a delta of 96.
    const int32_t delta = SnappedTick(pos.x()) - PressSnapped;
    if (Gesture == TGesture::Resize) {
        // A note never shrinks below one tick.
        const int32_t length = static_cast<int32_t>(std::max<int64_t>(1, int64_t{PressLength} + delta));
        if (NoteLength(notes, NoteIndex, TicksPerStep()) == length) return;
        {
            TEventEditScope scope(session.Song, session.Automation, "Resize note", MergeKey);
            SetNoteLengthOrInsert(notes, NoteIndex, length);
        }
        LongestLength = std::max(LongestLength, length);
        // The length is remembered for the next drawn note, at least one step.
        View.Shared.LastNoteLength = std::max(length, TicksPerStep());
    } else {
        // The start stays at tick 0 or later; the note moves by whole rows of vertical travel and
        // is held to 0..kHighestNote.
        const int32_t start = static_cast<int32_t>(std::max<int64_t>(0, int64_t{PressStart} + delta));
        const int32_t note = std::clamp(PressNote - (pos.y() - PressPos.y()) / kRow, 0, TNoteRows::kHighestNote);
        const TRecEvent& e = notes[static_cast<size_t>(NoteIndex)];
        if (e.Time == start && NoteOfValue(e.Value) == note) return;
        TEventEditScope scope(session.Song, session.Automation, "Move note", MergeKey);
        // Moving can reorder the events, so the index the move returns replaces the old one.
        NoteIndex = MoveNoteTo(notes, NoteIndex, start, note);
    }
    GestureChanged = true;
    NotesChanged();
}

void TNoteRollPanel::DeleteAlong(QPoint from, QPoint to) {
    // Every pixel between the two pointer positions, so that a fast stroke skips no note.
    const int steps = std::max({std::abs(to.x() - from.x()), std::abs(to.y() - from.y()), 1});
    bool deleted = false;
    for (int i = 0; i <= steps; ++i) {
        const QPoint at(from.x() + (to.x() - from.x()) * i / steps, from.y() + (to.y() - from.y()) * i / steps);
        const THit hit = HitTest(at);
        if (hit.Index < 0) continue;
        TEventEditScope scope(View.Session.Song, View.Session.Automation, "Delete notes", MergeKey);
        DeleteNote(Notes(), hit.Index);
        deleted = true;
        // The same point is tested again, since another note may lie under it.
        --i;  // another note may lie under the same point
    }
    if (deleted) {
        GestureChanged = true;
        NotesChanged();
    }
}

void TNoteRollPanel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) EndGesture();
    // After the release the cursor reflects what is now under the pointer.
    UpdateCursor(event->position().toPoint());
}

void TNoteRollPanel::EndGesture() {
    if (Gesture == TGesture::None) return;
    Gesture = TGesture::None;
    NoteIndex = -1;
    // Closes the one undo step the gesture's merged edits formed.
    View.Session.Song.History.Close();
    update();
    if (GestureChanged) emit edited();
    GestureChanged = false;
}

void TNoteRollPanel::hideEvent(QHideEvent* event) {
    // A release would not arrive while hidden, so the gesture ends here.
    EndGesture();
    QWidget::hideEvent(event);
}

void TNoteRollPanel::leaveEvent(QEvent* event) {
    if (Gesture == TGesture::None) unsetCursor();
    QWidget::leaveEvent(event);
}

void TNoteRollPanel::NotesChanged() {
    // When the view has a Changed callback it is told; otherwise only this panel repaints.
    if (View.Changed)
        View.Changed();
    else
        update();
}

void TNoteRollPanel::wheelEvent(QWheelEvent* event) {
    // 120 angle units make one notch; integer division turns smaller deltas into 0, and they do
    // not scroll.
    const int notches = event->angleDelta().y() / 120;
    if (notches != 0) ScrollNotes(notches * kWheelNotes);
    event->accept();
}

} // namespace pulsaro
