#pragma once
#include <QAbstractScrollArea>

#include "editors/PlaylistPaint.h"
#include "song/PlaylistEdit.h"

namespace pulsaro {

class TSong;

// The playlist's cells: 512 bars x 999 rows of 13 x 17 pixels in a scrolled view. The scroll bars
// count whole bars and rows, so the first visible bar and row are their values. It paints only
// the exposed cells and turns mouse gestures into playlist edits; the headings and the ruler
// start selections through PressAt / MoveTo as well. GUI thread.
class TPlaylistGrid : public QAbstractScrollArea {
    Q_OBJECT
  public:
    TPlaylistGrid(TSong& song, TPlaylistLook& look, QWidget* parent = nullptr);

    int FirstBar() const;
    int FirstRow() const;
    int VisibleBars() const;
    int VisibleRows() const;
    // "&Use both mouse buttons": left fills, right erases; off, the left button toggles.
    bool UseBothButtons = true;

    // A gesture at a point in viewport coordinates (left of or above the viewport: over the
    // headings or the ruler).
    void PressAt(QPoint pos, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void MoveTo(QPoint pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
    void ReleaseGesture();
    bool GestureActive() const { return Gesture.Drag != TPlaylistDrag::None; }

    // Repaints a cell with its two neighbours in the row, a rectangle of cells, a column.
    void RepaintCells(int bar, int row);
    void RepaintRect(const TPlaylistRect& rect);
    void RepaintColumn(int bar);
    void ScrollToCursor();
    void ScrollBy(int bars, int rows);
    // Scrolls so that `bar` is in the middle of the visible columns.
    void CenterOn(int bar);
    // The cell pixel rectangle in viewport coordinates.
    QRect CellRect(int bar, int row) const;

  signals:
    void scrolled();
    // The cells changed (drawing); the selection changed; a selecting drag ended with a range.
    void cellsChanged();
    void selectionChanged();
    // The pointer is over (bar, row) of the grid.
    void hovered(int bar, int row);
    // A selecting drag ended: the selection's time range in song ticks (for the event editors);
    // or a Ctrl-click removed the selection.
    void timeRangeSelected(qint64 from, qint64 to);
    void timeRangeCleared();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

  private:
    TPlaylistPoint PointAt(QPoint pos) const;
    TPlaylistButtons ButtonsOf(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) const;
    void Apply(const TPlaylistChange& change);
    void UpdateScrollRanges();

    TSong& Song;
    TPlaylistLook& Look;
    TPlaylistGesture Gesture;
    Qt::MouseButton GestureButton = Qt::NoButton;
    // Middle-button dragging of the view: press position and the scroll values then.
    bool ViewDrag = false;
    QPoint ViewDragFrom;
    QPoint ViewDragValues;
};

} // namespace pulsaro
