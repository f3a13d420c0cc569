/*
 * Paints and edits one channel's row of steps in the current pattern. paintEvent walks the visible
 * columns and draws each step, its small value wheels, the wheel being turned and the position
 * LED, using skin strips when the skin provides them and otherwise painted pictures cached by key.
 * mousePressEvent chooses one of three paths: a middle drag that only reports rowsDragged, a
 * stroke that switches steps through Touch until no button is held, or a value wheel that
 * StartValueWheel opens and TurnValueWheel moves on each mouse move. Strokes and wheels both end
 * in mouseReleaseEvent, which closes the song's undo step and emits strokeEnded.
 */
#include "mainwindow/StepCells.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "app/Settings.h"
#include "song/Song.h"
#include "ui/PictureCache.h"
#include "ui/Theme.h"
#include "ui/Language.h"

namespace pulsaro {

using namespace ui;

namespace {

// The built-in pictures, each painted once (per colour and state) and then copied.
constexpr uint32_t kStepPicture = 2, kLedPicture = 3, kSmallWheelPicture = 4;

// A step: a rounded cell, lit in the row's colour when on, in the darker shade every other
// RepeatBlock steps.
void PaintStep(QPainter& p, const QRectF& area, const QColor& hue, bool on, bool alternate) {
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(area, theme::Window);
    // The rounded cell is inset 1.5 px at the sides and 2.5 px at the top and bottom, so
    // neighbouring steps show a gap of window colour between them.
    const QRectF cell = area.adjusted(1.5, 2.5, -1.5, -2.5);
    if (on) {
        const QColor top = alternate ? hue.darker(135) : hue;
        QLinearGradient g(cell.topLeft(), cell.bottomLeft());
        g.setColorAt(0, top.lighter(125));
        g.setColorAt(1, top.darker(115));
        p.setPen(QPen(top.darker(200), 1));
        p.setBrush(g);
    } else {
        p.setPen(QPen(theme::Edge, 1));
        p.setBrush(alternate ? theme::StepOffAlt : theme::StepOff);
    }
    p.drawRoundedRect(cell, 3, 3);
}

// A position LED, with a glow while lit.
void PaintLed(QPainter& p, const QRectF& area, bool lit) {
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(area, theme::Window);
    const QPointF centre = area.center();
    p.setPen(Qt::NoPen);
    if (lit) {
        QRadialGradient glow(centre, 6);
        glow.setColorAt(0, theme::LedOn.lighter(140));
        glow.setColorAt(1, QColor(0, 0, 0, 0));
        p.setBrush(glow);
        p.drawEllipse(centre, 6, 6);
    }
    p.setBrush(lit ? theme::LedOn : theme::LedOff);
    p.drawEllipse(centre, 3, 3);
}

// A small value wheel on a step, `fraction` of its sweep turned.
void PaintSmallWheelFace(QPainter& p, const QPointF& c, double fraction) {
    p.setRenderHint(QPainter::Antialiasing);
    // The angle sweeps 270 degrees clockwise. A fraction of 0 gives 225 degrees (lower left), 0.5
    // gives 90 degrees (straight up) and 1 gives -45 degrees (lower right). The sine is negated
    // because screen y runs downward.
    const double angle = (225.0 - fraction * 270.0) * M_PI / 180.0;
    p.setPen(QPen(theme::Edge, 1));
    p.setBrush(theme::Panel);
    p.drawEllipse(c, 5.5, 5.5);
    p.setPen(QPen(theme::Text, 1.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c, c + QPointF(std::cos(angle) * 5, -std::sin(angle) * 5));
}

} // namespace

TStepCells::TStepCells(TSong& song, const TSettings& settings, int channel, QWidget* parent)
    : QWidget(parent), Song(song), Settings(settings), Channel(channel) {
    // The starting size uses the default of 16 visible steps (256 x 27 px); the LED strip is only
    // counted once SetView runs.
    setFixedSize(Visible * kCellWidth, kCellHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TStepCells::SetView(int first, int visible) {
    First = first;
    Visible = visible;
    // With LEDs the widget is 27 + 19 = 46 px high.
    setFixedSize(Visible * kCellWidth, kCellHeight + (HasLeds() ? kLedHeight : 0));
    update();
}

void TStepCells::SetLeds(TLedPlace place) {
    LedPlace = place;
    // SetView is run again so the height takes in the LED strip that was added or removed.
    SetView(First, Visible);
}

void TStepCells::SetLitStep(int step) {
    if (step == Lit) return;
    const int before = Lit;
    Lit = step;
    if (!HasLeds()) return;
    const int ledTop = LedPlace == LedsAbove ? 0 : kCellHeight;
    // Only the LED columns of the old and the new lit step are repainted. CellRect is empty for -1
    // and for steps outside the view, so those steps are skipped.
    for (const int s : {before, step})
        if (const QRect r = CellRect(s); !r.isEmpty()) update(r.x(), ledTop, kCellWidth, kLedHeight);
}

void TStepCells::SetGridMode(int mode) {
    if (mode == GridMode) return;
    GridMode = mode;
    update();
}

int TStepCells::StepAt(QPoint point) const {
    const int y = point.y() - CellsTop();
    if (point.x() < 0 || y < 0 || y >= kCellHeight) return -1;
    // For example, with First = 16 a point at x = 40 gives 40 / 16 = 2, so step 18. Negative x is
    // rejected above, because integer division would round x = -5 to column 0.
    const int step = point.x() / kCellWidth + First;
    return step >= 0 && step < Song.NotesPerPattern && step < First + Visible ? step : -1;
}

QRect TStepCells::CellRect(int step) const {
    if (step < First || step >= First + Visible) return {};
    return QRect((step - First) * kCellWidth, CellsTop(), kCellWidth, kCellHeight);
}

void TStepCells::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.fillRect(event->rect(), theme::Window);
    const TChannel* channel = Song.FindChannel(Channel);
    if (!channel) return;
    const QColor hue = RowColor(Channel);
    // At least 1, so a RepeatBlock of 0 cannot divide by zero below.
    const int block = std::max(1, Song.RepeatBlock);
    const double top = CellsTop();
    const double ledTop = LedPlace == LedsAbove ? 0.0 : double(kCellHeight);
    const QSize cellSize(kCellWidth, kCellHeight);
    for (int i = 0; i < Visible; ++i) {
        // Only the columns the update touches: a lit LED repaints two of them.
        if (!event->rect().intersects(QRect(i * kCellWidth, 0, kCellWidth, height()))) continue;
        const int step = First + i;
        const QRectF cell(i * kCellWidth, top, kCellWidth, kCellHeight);
        // The shade alternates every RepeatBlock steps.
        const bool alternate = (step / block) % 2 == 1;
        // Columns past the pattern's length are drawn as off steps, without reading the step data.
        const bool on = step < Song.NotesPerPattern && channel->Steps.IsStepOn(Song.CurrentPattern, step);
        // The skin strip's frames are 0 off, 1 on, 2 off in the alternate shade and 3 on in the
        // alternate shade.
        if (!Pictures.Note.IsNull())
            Pictures.Note.Draw(p, cell, (alternate ? 2 : 0) + (on ? 1 : 0));
        else
            DrawCachedPicture(p, cell.topLeft(), PictureKey(kStepPicture, hue.rgb(), on | (alternate << 1)), cellSize,
                              [&](QPainter& q) { PaintStep(q, QRectF(QPointF(0, 0), cellSize), hue, on, alternate); });
        // The two small value wheels of an on step: "Pan" over "Vol", or "Pitch" over "Mix".
        if (on && ShownMode() > 0 && !(Turning && step == WheelStep)) {
            // The first row's wheel sits 7 px below the cell top and the second 21 px below it. A
            // step whose wheel is being turned shows only the large wheel drawn next.
            const int rows[2] = {ShownMode() == 2 ? RowPitch : RowPan, ShownMode() == 2 ? RowMix : RowVol};
            for (int half = 0; half < 2; ++half) {
                const QPointF c(i * kCellWidth + kCellWidth / 2.0, top + 7.0 + half * 14.0);
                const int value = channel->Steps.GetStep(Song.CurrentPattern, step, rows[half]);
                PaintSmallWheel(p, c, rows[half], value);
            }
        }
        if (Turning && step == WheelStep) {
            // The step-value wheel over the step.
            p.setRenderHint(QPainter::Antialiasing);
            const QPointF c(i * kCellWidth + kCellWidth / 2.0, top + kCellHeight / 2.0);
            // drawArc counts in sixteenths of a degree. The arc starts at 225 degrees, and a
            // negative span runs clockwise, so the row's maximum value fills the whole 270-degree
            // sweep.
            const double fraction = WheelValue / double(FXInfo[WheelRow].Max);
            p.setPen(QPen(theme::Edge, 1));
            p.setBrush(theme::PanelLight);
            p.drawEllipse(c, 7.5, 7.5);
            p.setPen(QPen(theme::Accent, 2, Qt::SolidLine, Qt::RoundCap));
            p.setBrush(Qt::NoBrush);
            p.drawArc(QRectF(c.x() - 7, c.y() - 7, 14, 14), 225 * 16, int(-fraction * 270 * 16));
            p.setRenderHint(QPainter::Antialiasing, false);
        }
        if (HasLeds()) {
            const QRectF led(i * kCellWidth, ledTop, kCellWidth, kLedHeight);
            const bool lit = step == Lit;
            if (!Pictures.PosLed.IsNull())
                Pictures.PosLed.Draw(p, led, lit ? 1 : 0);
            else
                DrawCachedPicture(p, led.topLeft(), PictureKey(kLedPicture, lit), QSize(kCellWidth, kLedHeight),
                                  [&](QPainter& q) { PaintLed(q, QRectF(0, 0, kCellWidth, kLedHeight), lit); });
        }
    }
}

void TStepCells::PaintSmallWheel(QPainter& p, const QPointF& centre, int row, int value) const {
    if (!Pictures.SmallWheel.IsNull()) {
        // A skin wheel picks its frame from the value and the row's maximum; the size is fixed at
        // 14 x 14 around the centre.
        const int frame = ui::WheelPictureIndex(Pictures.SmallWheel.Frames(), value, FXInfo[row].Max);
        Pictures.SmallWheel.Draw(p, QRectF(centre.x() - 7, centre.y() - 7, 14, 14), frame);
        return;
    }
    // One of 256 positions of the sweep, drawn once and then copied.
    const int position = std::clamp(value * 255 / std::max(1, int(FXInfo[row].Max)), 0, 255);
    // For example, a value of 64 in a row with a maximum of 127 gives 64 * 255 / 127 = 128. The
    // cache key holds only the position, so every row shares the same 256 pictures.
    DrawCachedPicture(p, centre - QPointF(7, 7), PictureKey(kSmallWheelPicture, uint32_t(position)), QSize(14, 14),
                      [&](QPainter& q) { PaintSmallWheelFace(q, QPointF(7, 7), position / 255.0); });
}

void TStepCells::Touch(int step, bool altHeld) {
    // Step -1 (the pointer is outside the row) and the step touched last both change nothing, so
    // moving inside one cell never toggles it back.
    if (step < 0 || step == LastStep) return;
    LastStep = step;
    TChannel* channel = Song.FindChannel(Channel);
    if (!channel) return;
    const bool on = channel->Steps.IsStepOn(Song.CurrentPattern, step);
    if (PaintState < 0) PaintState = on ? 0 : 1;  // the first step touched decides
    // Only steps that differ from the stroke's state are changed. For example, if the first step
    // touched was off, the whole stroke turns steps on and never off.
    if (on != (PaintState == 1)) Song.SetStepOn(*channel, Song.CurrentPattern, step, PaintState == 1);
    // Alt while setting steps on silences them: their "Vol" row becomes 0.
    if (PaintState == 1 && altHeld) Song.SetStep(*channel, Song.CurrentPattern, step, 1, 0);
    update(CellRect(step));
}

void TStepCells::mousePressEvent(QMouseEvent* event) {
    // With "Mouse Use" set, left paints on and right paints off, so the right button no longer
    // opens a value wheel.
    const bool bothButtons = Settings.Bool("Mouse Use");
    const Qt::MouseButton button = event->button();
    if (button == Qt::MiddleButton) {
        // Scrolls the channel rows while it is held (in screen coordinates: the rows move under
        // the pointer).
        MiddleDragging = true;
        MiddleLastY = int(event->globalPosition().y());
        return;
    }
    if (Stroking) {
        // The second button of a both-buttons stroke: left paints on, right alone off.
        if (bothButtons) PaintState = (event->buttons() & Qt::LeftButton) ? 1 : 0;
        return;
    }
    const int step = StepAt(event->position().toPoint());
    // A press that misses the pattern, or that comes while a wheel is turning, does nothing.
    if (step < 0 || Turning) return;
    const TChannel* channel = Song.FindChannel(Channel);
    if (!channel) return;
    const bool on = channel->Steps.IsStepOn(Song.CurrentPattern, step);
    // A wheel opens when the grid already shows wheels and the step is on, or on a right click in
    // one-button mode. If StartValueWheel refuses (Alt held), the press does nothing at all.
    if ((GridMode > 0 && on) || (button == Qt::RightButton && !bothButtons)) {
        StartValueWheel(event, step);
        return;
    }
    Song.Select(Channel);
    Stroking = true;
    LastStep = -1;
    // In two-button mode the pressed button fixes the state; otherwise -1 leaves it to Touch to
    // decide from the first step.
    PaintState = bothButtons ? (button == Qt::LeftButton ? 1 : 0) : -1;
    Touch(step, event->modifiers() & Qt::AltModifier);
}

bool TStepCells::StartValueWheel(QMouseEvent* event, int step) {
    // Alt is reserved for silencing steps, so it never opens a wheel.
    if (event->modifiers() & Qt::AltModifier) return false;
    const int y = int(event->position().y());
    // In mode 0 the Pan/Vol wheels are shown only while this wheel is held; mouseReleaseEvent
    // clears the flag.
    if (GridMode == 0) TemporaryMode = true;
    // y from 0 to 13 below the cell top picks the upper wheel, and y from 14 up picks the lower
    // one, matching the wheel centres at 7 and 21.
    const int half = (y - CellsTop()) / 14;
    if (half > 1) {
        TemporaryMode = false;
        return false;
    }
    if (const TChannel* c = Song.FindChannel(Channel); c && !c->Selected) Song.Select(Channel);
    WheelRow = ShownMode() == 2 ? (half ? RowMix : RowPitch) : (half ? RowVol : RowPan);
    WheelStep = step;
    WheelValue = Song.Channel(Channel).Steps.GetStep(Song.CurrentPattern, step, WheelRow);
    // WheelPosition keeps the fractions of a unit between moves, so slow drags still add up to
    // whole steps.
    WheelPosition = WheelValue;
    WheelLastY = event->position().y();
    Turning = true;
    update();
    return true;
}

void TStepCells::TurnValueWheel(int y, bool allSteps) {
    const int max = FXInfo[WheelRow].Max;
    // A 120 px drag covers the whole range, and dragging up raises the value. For example, with a
    // maximum of 127 each pixel moves about 1.06 units.
    WheelPosition = std::clamp(WheelPosition + (WheelLastY - y) * max / 120.0, 0.0, double(max));
    WheelLastY = y;
    const int value = int(std::lround(WheelPosition));
    // The change is applied as a difference rather than as the new value, so selected channels
    // keep their own offsets. For example, a move from 60 to 70 takes a selected step at 120 to
    // 127, because it is clamped to a maximum of 127.
    const int difference = value - WheelValue;
    if (difference == 0) return;
    WheelValue = value;
    // The difference goes to the same row of this channel and every selected one, each kept in
    // range; with Ctrl to all 64 steps of the row.
    for (int i = 0; i < Song.ChannelCount(); ++i) {
        TChannel& c = Song.Channel(i);
        if (i != Channel && !c.Selected) continue;
        // With Ctrl the loop covers every step of the row, from 0 to kStepsPerRow - 1; otherwise
        // it touches only WheelStep.
        for (int s = allSteps ? 0 : WheelStep; s <= (allSteps ? kStepsPerRow - 1 : WheelStep); ++s) {
            const int before = c.Steps.GetStep(Song.CurrentPattern, s, WheelRow);
            Song.SetStep(c, Song.CurrentPattern, s, WheelRow, uint8_t(std::clamp(before + difference, 0, max)));
        }
    }
    QString hint;
    if (WheelRow == RowPan) {
        // The percentage runs from -100 at value 0, through 0 at value max/2, to +100 at the
        // maximum.
        const int d = (value * 2 - max) * 100 / max;
        hint = d == 0 ? ui::Lang::tr("Centered") : (d < 0 ? ui::Lang::tr("%1% left") : ui::Lang::tr("%1% right")).arg(std::abs(d));
    } else if (WheelRow == RowPitch) {
        // Each unit is 10 cents, so value 120 is 0 cents and value 0 is -1200 cents.
        const int cents = value * 10 - 1200;
        hint = (cents == 0 ? ui::Lang::tr("Pitch %1 cent") : ui::Lang::tr("Pitch %1 cents")).arg(cents);
    } else {
        hint = QString("%1 %2/%3").arg(ui::Tr(FXInfo[WheelRow].Name)).arg(value).arg(max);
    }
    Song.UI->ShowHint(("|" + hint).toStdString());
    update();
}

void TStepCells::mouseMoveEvent(QMouseEvent* event) {
    if (MiddleDragging && (event->buttons() & Qt::MiddleButton)) {
        const int y = int(event->globalPosition().y());
        // The owner is told only when the pointer has actually moved vertically.
        if (y != MiddleLastY) emit rowsDragged(y - MiddleLastY);
        MiddleLastY = y;
        return;
    }
    // Ctrl is read on every move, so it can be pressed or released in the middle of a turn.
    if (Turning) return TurnValueWheel(int(event->position().y()), event->modifiers() & Qt::ControlModifier);
    if (!Stroking) return;
    Touch(StepAt(event->position().toPoint()), event->modifiers() & Qt::AltModifier);
}

void TStepCells::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton) {
        MiddleDragging = false;
        return;
    }
    // The wheel ends only when neither the left nor the right button is still held.
    if (Turning && !(event->buttons() & (Qt::LeftButton | Qt::RightButton))) {
        Turning = false;
        TemporaryMode = false;
        Song.History.Close();
        update();
        emit strokeEnded();
        return;
    }
    if (!Stroking) return;
    // One of the two buttons is still down, so the stroke goes on. In two-button mode the button
    // that remains sets the state from here on.
    if (event->buttons() & (Qt::LeftButton | Qt::RightButton)) {
        if (Settings.Bool("Mouse Use")) PaintState = (event->buttons() & Qt::LeftButton) ? 1 : 0;
        return;
    }
    Stroking = false;
    PaintState = -1;
    LastStep = -1;
    // The stroke's changes become one undo step.
    Song.History.Close();
    emit strokeEnded();
}

} // namespace pulsaro
