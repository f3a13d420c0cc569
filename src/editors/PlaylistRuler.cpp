/*
 * Paints the bar ruler above the grid and turns mouse gestures on it into marker moves, position
 * requests and bar selections. Bar positions follow the grid's first visible bar. Painting fills
 * each exposed bar with its column colour, tinted inside a time selection, then draws ticks,
 * numbers every four bars, the marker flag and the play arrow on top. A press fixes the role of
 * the whole gesture: Ctrl with the left button forwards press, moves and release to the grid's
 * selection, while other buttons run Drag on the press and on each move until that button is
 * released.
 */
#include "editors/PlaylistRuler.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "editors/PlaylistGrid.h"
#include "editors/PlaylistPaint.h"
#include "song/MixerLock.h"
#include "song/Song.h"

namespace pulsaro {

namespace {

constexpr int W = kPlaylistCellWidth;

// Rounds towards negative infinity, so an x left of the ruler gives the bar before the first
// visible one instead of that bar itself.
int FloorDiv(int a, int b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

} // namespace

TPlaylistRuler::TPlaylistRuler(TSong& song, TPlaylistLook& look, TPlaylistGrid& grid, QWidget* parent)
    : QWidget(parent), Song(song), Look(look), Grid(grid) {
    setFixedHeight(kHeight);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

int TPlaylistRuler::BarAt(int x) const {
    return Grid.FirstBar() + FloorDiv(x, W);
}

int TPlaylistRuler::BarX(int bar) const {
    return (bar - Grid.FirstBar()) * W;
}

void TPlaylistRuler::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    const QRect r = event->rect();
    // The ruler's base colour is 24 darker than the grid's per channel.
    const QColor back = Lighter(Look.GridColor, -24);
    p.fillRect(r, QColor(20, 22, 26));
    const TPlaylistRect sel = PlaylistSelectionRect(Song);
    const bool timeSelection = HasTimeSelection(Song);
    const int first = std::max(0, BarAt(r.left())), last = std::min(kPlaylistCells - 1, BarAt(r.right()));
    QFont font = p.font();
    font.setPixelSize(10);
    p.setFont(font);
    for (int bar = first; bar <= last; ++bar) {
        // Row -1 and current row -2 never match, so only the four-bar shading and the play-column
        // lift apply.
        QColor c = CellColor(back, bar, -1, -2, Look.Play.Bar);
        if (timeSelection && bar >= sel.FirstBar && bar <= sel.LastBar) c = Tinted(c);
        const int x = BarX(bar);
        p.fillRect(x, 0, W, kHeight, c);
        p.setPen(Lighter(back, 40));
        // Long ticks (12 pixels) mark bars 0, 4, 8, which are labelled 1, 5, 9; the other bars get
        // 5 pixels.
        p.drawLine(x, kHeight - (bar % 4 == 0 ? 12 : 5), x, kHeight - 1);
    }
    // Numbers every four bars (1, 5, 9, ...), drawn from a little left so that a number cut by
    // the left edge still shows its end.
    p.setPen(QColor(200, 210, 200));
    // Example: first = 6 gives 3 / 4 * 4 = 0, so labels start at bar 0 and bar 4's label, whose
    // box reaches bar 7, is drawn over the exposed bar 6.
    for (int bar = std::max(0, first - 3) / 4 * 4; bar <= last; bar += 4)
        p.drawText(QRect(BarX(bar) + 2, 2, 4 * W, 14), Qt::AlignLeft | Qt::AlignVCenter, QString::number(bar + 1));
    // Antialiasing only for the flag and the arrow, after the pixel-aligned fills and ticks.
    p.setRenderHint(QPainter::Antialiasing);
    // The marker: a flag on the left edge of its bar.
    if (Song.PlaylistMarker >= 0) {
        const int x = BarX(Song.PlaylistMarker);
        QPainterPath flag;
        flag.moveTo(x, 15);
        flag.lineTo(x + 9, 19);
        flag.lineTo(x, 23);
        flag.closeSubpath();
        p.fillPath(flag, QColor(255, 190, 60));
        p.setPen(QColor(255, 190, 60));
        p.drawLine(x, 15, x, kHeight - 1);
    }
    // The play position arrow, its tip at the position on the bottom edge.
    if (Look.Play.Bar >= 0 && Look.Play.ArrowX >= 0) {
        // ArrowX is measured from bar 0's left edge in cell pixels, so subtracting the first
        // visible bar's offset gives ruler x.
        const double x = Look.Play.ArrowX - Grid.FirstBar() * W;
        QPainterPath arrow;
        arrow.moveTo(x, kHeight - 1);
        arrow.lineTo(x - 6, kHeight - 10);
        arrow.lineTo(x + 6, kHeight - 10);
        arrow.closeSubpath();
        p.fillPath(arrow, QColor(120, 230, 255));
    }
}

void TPlaylistRuler::Drag(QMouseEvent* event) {
    // Clamped so a drag past either end sets the first or last bar.
    const int bar = std::clamp(BarAt(event->position().toPoint().x()), 0, kPlaylistCells - 1);
    // The marker is written only on a change; the inner block releases the lock before the song is
    // flagged, repainted and the signal sent.
    if (Button == Qt::RightButton && bar != Song.PlaylistMarker) {
        {
            TMixerGuard lock(MixerLock());  // WrapBar reads the marker on the mixer thread
            Song.PlaylistMarker = bar;
        }
        Song.Modified = true;
        update();
        emit markerMoved(bar);
    } else if (Button == Qt::LeftButton && Song.PlaylistMode && bar != Look.Play.Bar) {
        emit positionRequested(bar);
    }
}

void TPlaylistRuler::mousePressEvent(QMouseEvent* event) {
    // A second button during a gesture is ignored until the first is released.
    if (Button != Qt::NoButton) return;
    Button = event->button();
    Selecting = Button == Qt::LeftButton && (event->modifiers() & Qt::ControlModifier);
    if (Selecting) {
        Grid.PressAt(Grid.viewport()->mapFromGlobal(event->globalPosition().toPoint()), Button, event->modifiers());
        return;
    }
    // The press itself runs the first Drag step, so a click without moving already sets the marker
    // or requests the position.
    Drag(event);
}

void TPlaylistRuler::mouseMoveEvent(QMouseEvent* event) {
    const int bar = BarAt(event->position().toPoint().x());
    if (bar >= 0 && bar < kPlaylistCells) emit hovered(bar);
    if (Selecting)
        Grid.MoveTo(Grid.viewport()->mapFromGlobal(event->globalPosition().toPoint()), event->buttons(),
                    event->modifiers());
    else if (Button != Qt::NoButton)
        Drag(event);
}

void TPlaylistRuler::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Button) return;
    if (Selecting) Grid.ReleaseGesture();
    Button = Qt::NoButton;
    Selecting = false;
}

void TPlaylistRuler::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // Both selection rectangles are repainted on the grid, and the ruler repaints itself because
    // its time-selection tint may change.
    const TPlaylistChange change = SelectPlaylistBar(Song, BarAt(event->position().toPoint().x()));
    Grid.RepaintRect(change.OldSelection);
    Grid.RepaintRect(change.NewSelection);
    update();
}

} // namespace pulsaro
