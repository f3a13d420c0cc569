/*
 * Scrolls a fixed grid of kPlaylistCells bars by kPlaylistRows rows, counted in whole cells. The
 * two scroll bar values are the first visible bar and the first visible row. Painting hands the
 * exposed cell range to PaintPlaylistCells. Left and right mouse gestures go through
 * PlaylistPress, PlaylistMove and PlaylistRelease, which share the Gesture state and update
 * Look.Cursor. Apply turns each resulting change into repaints and signals. A middle-button drag
 * pans the view, and key presses are passed on to the parent.
 */
#include "editors/PlaylistGrid.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "song/Song.h"

namespace pulsaro {

namespace {

constexpr int W = kPlaylistCellWidth, H = kPlaylistCellHeight;

int FloorDiv(int a, int b) {
    // Rounds towards minus infinity: FloorDiv(-1, W) is -1 where -1 / W would be 0. A point just
    // left of or above the viewport therefore maps to the cell before the first visible one.
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

} // namespace

TPlaylistGrid::TPlaylistGrid(TSong& song, TPlaylistLook& look, QWidget* parent)
    : QAbstractScrollArea(parent), Song(song), Look(look) {
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    // Every paint fills the whole exposed area: no background erase first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // One arrow click scrolls one cell.
    horizontalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setSingleStep(1);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    UpdateScrollRanges();
}

int TPlaylistGrid::FirstBar() const {
    return horizontalScrollBar()->value();
}

int TPlaylistGrid::FirstRow() const {
    return verticalScrollBar()->value();
}

int TPlaylistGrid::VisibleBars() const {
    // At least 1 keeps the ranges and page steps meaningful on a viewport smaller than a cell.
    return std::max(1, viewport()->width() / W);
}

int TPlaylistGrid::VisibleRows() const {
    return std::max(1, viewport()->height() / H);
}

void TPlaylistGrid::UpdateScrollRanges() {
    // The maximum lets the last page end at the last bar. With 30 bars visible, the value stops 30
    // short of kPlaylistCells.
    horizontalScrollBar()->setRange(0, std::max(0, kPlaylistCells - VisibleBars()));
    horizontalScrollBar()->setPageStep(VisibleBars());
    verticalScrollBar()->setRange(0, std::max(0, kPlaylistRows - VisibleRows()));
    verticalScrollBar()->setPageStep(VisibleRows());
}

QRect TPlaylistGrid::CellRect(int bar, int row) const {
    // Viewport coordinates: cells before the first visible bar or row get negative positions.
    return {(bar - FirstBar()) * W, (row - FirstRow()) * H, W, H};
}

void TPlaylistGrid::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const QRect r = event->rect();
    const QPoint origin(-FirstBar() * W, -FirstRow() * H);
    // The exposed pixel rectangle becomes an inclusive range of cells, so a partly exposed cell at
    // either edge is included.
    const QRect cells(QPoint(FirstBar() + r.left() / W, FirstRow() + r.top() / H),
                      QPoint(FirstBar() + r.right() / W, FirstRow() + r.bottom() / H));
    painter.fillRect(r, QColor(20, 22, 26));  // beyond the last bar or row
    PaintPlaylistCells(painter, Song, Look, cells, origin);
}

void TPlaylistGrid::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollRanges();
    // A resize changes the visible counts, so listeners hear about it as a scroll.
    emit scrolled();
}

// The pixel deltas are ignored. Scrolling moves whole cells, so the whole viewport is redrawn.
void TPlaylistGrid::scrollContentsBy(int, int) {
    viewport()->update();
    emit scrolled();
}

void TPlaylistGrid::RepaintCells(int bar, int row) {
    // One bar on either side is included, because blocks join across bars.
    viewport()->update(CellRect(bar, row).adjusted(-W, 0, W, 0));
}

void TPlaylistGrid::RepaintRect(const TPlaylistRect& rect) {
    if (rect.Empty()) return;
    // A negative first row is clamped to 0.
    const int firstRow = std::max(rect.FirstRow, 0);
    // Blocks join across bars: the bars beside the rectangle change their ends too.
    viewport()->update(QRect(CellRect(rect.FirstBar - 1, firstRow).topLeft(),
                             CellRect(rect.LastBar + 1, rect.LastRow).bottomRight()));
}

void TPlaylistGrid::RepaintColumn(int bar) {
    if (bar < 0) return;
    // The whole viewport height of that bar's column is repainted.
    viewport()->update(QRect(CellRect(bar, FirstRow()).left(), 0, W, viewport()->height()));
}

void TPlaylistGrid::ScrollToCursor() {
    const TPlaylistCursor& c = Look.Cursor;
    // Each axis scrolls only as far as needed: the cursor ends up at the nearest edge of the view.
    if (c.Bar < FirstBar()) horizontalScrollBar()->setValue(c.Bar);
    if (c.Bar >= FirstBar() + VisibleBars()) horizontalScrollBar()->setValue(c.Bar - VisibleBars() + 1);
    if (c.Row < FirstRow()) verticalScrollBar()->setValue(c.Row);
    if (c.Row >= FirstRow() + VisibleRows()) verticalScrollBar()->setValue(c.Row - VisibleRows() + 1);
}

void TPlaylistGrid::ScrollBy(int bars, int rows) {
    // QScrollBar::setValue clamps to the range, so scrolling past either end stops there.
    horizontalScrollBar()->setValue(FirstBar() + bars);
    verticalScrollBar()->setValue(FirstRow() + rows);
}

void TPlaylistGrid::CenterOn(int bar) {
    horizontalScrollBar()->setValue(bar - VisibleBars() / 2);
}

TPlaylistPoint TPlaylistGrid::PointAt(QPoint pos) const {
    // The flags record a point left of or above the viewport, which the cell numbers alone cannot
    // tell apart from a real cell.
    return {FirstBar() + FloorDiv(pos.x(), W), FirstRow() + FloorDiv(pos.y(), H), pos.x() < 0, pos.y() < 0};
}

TPlaylistButtons TPlaylistGrid::ButtonsOf(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) const {
    // The button that started the gesture decides it, whatever else is pressed meanwhile.
    const bool left = GestureButton == Qt::LeftButton && (buttons & Qt::LeftButton);
    const bool right = GestureButton == Qt::RightButton && (buttons & Qt::RightButton);
    return {.Left = left, .Right = right, .Ctrl = (modifiers & Qt::ControlModifier) != 0, .UseBoth = UseBothButtons};
}

void TPlaylistGrid::Apply(const TPlaylistChange& change) {
    if (change.Selection) {
        RepaintRect(change.OldSelection);
        RepaintRect(change.NewSelection);
        emit selectionChanged();
    }
    // Both the old and the new cursor cells are redrawn.
    if (change.OldCursor != Look.Cursor) {
        RepaintCells(change.OldCursor.Bar, change.OldCursor.Row);
        RepaintCells(Look.Cursor.Bar, Look.Cursor.Row);
    }
    if (change.Cells) {
        RepaintCells(Look.Cursor.Bar, Look.Cursor.Row);
        emit cellsChanged();
    }
}

void TPlaylistGrid::PressAt(QPoint pos, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    // The button is stored before ButtonsOf runs, so the pressed button counts as the gesture's.
    GestureButton = button;
    const TPlaylistChange change = PlaylistPress(Song, Gesture, PointAt(pos), ButtonsOf(button, modifiers), Look.Cursor);
    Apply(change);
    // A press whose selection change left no selection also clears the time range.
    if (change.Selection && !HasPlaylistSelection(Song)) emit timeRangeCleared();
}

void TPlaylistGrid::MoveTo(QPoint pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    if (!GestureActive()) return;
    Apply(PlaylistMove(Song, Gesture, PointAt(pos), ButtonsOf(buttons, modifiers), Look.Cursor));
}

void TPlaylistGrid::ReleaseGesture() {
    // The cursor and the drag kind are read before PlaylistRelease, which can change both.
    const TPlaylistCursor before = Look.Cursor;
    const bool selecting = Gesture.Drag == TPlaylistDrag::Selecting;
    const std::optional<TPlaylistTickRange> range = PlaylistRelease(Song, Gesture, Look.Cursor);
    // Clearing the button lets the next press start a new gesture.
    GestureButton = Qt::NoButton;
    if (before != Look.Cursor) {
        RepaintCells(before.Bar, before.Row);
        RepaintCells(Look.Cursor.Bar, Look.Cursor.Row);
    }
    if (selecting) emit selectionChanged();
    if (range) emit timeRangeSelected(range->From, range->To);
}

void TPlaylistGrid::mousePressEvent(QMouseEvent* event) {
    setFocus();
    if (event->button() == Qt::MiddleButton) {
        // A middle press only pans: it records where the drag began and the scroll values at that
        // moment.
        ViewDrag = true;
        ViewDragFrom = event->position().toPoint();
        ViewDragValues = {FirstBar(), FirstRow()};
        return;
    }
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton) return;
    if (GestureActive()) return;  // a second button during a gesture changes nothing
    PressAt(event->position().toPoint(), event->button(), event->modifiers());
}

void TPlaylistGrid::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (ViewDrag) {
        const QPoint d = pos - ViewDragFrom;
        // Panning moves by whole cells of drag distance, opposite to the drag, so dragging right
        // shows earlier bars.
        horizontalScrollBar()->setValue(ViewDragValues.x() - d.x() / W);
        verticalScrollBar()->setValue(ViewDragValues.y() - d.y() / H);
        return;
    }
    const TPlaylistPoint p = PointAt(pos);
    // Hover is reported only for points on real cells.
    if (!p.LeftOfGrid && !p.AboveGrid && p.Bar < kPlaylistCells && p.Row < kPlaylistRows) emit hovered(p.Bar, p.Row);
    MoveTo(pos, event->buttons(), event->modifiers());
}

void TPlaylistGrid::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton) {
        ViewDrag = false;
        return;
    }
    // Only the button that started the gesture ends it.
    if (event->button() == GestureButton) ReleaseGesture();
}

void TPlaylistGrid::keyPressEvent(QKeyEvent* event) {
    // The window handles every key (cursor keys, commands, the main window's keys).
    event->ignore();
}

void TPlaylistGrid::wheelEvent(QWheelEvent* event) {
    // 40 units per cell means one 120-unit notch scrolls three cells, and Shift scrolls bars
    // instead of rows.
    const int steps = event->angleDelta().y() / 40;
    if (event->modifiers() & Qt::ShiftModifier)
        ScrollBy(-steps, 0);
    else
        ScrollBy(0, -steps);
    // The wheel is always accepted, so it never reaches the parent.
    event->accept();
}

} // namespace pulsaro
