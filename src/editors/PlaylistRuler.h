#pragma once
#include <QWidget>

namespace pulsaro {

class TSong;
class TPlaylistGrid;
struct TPlaylistLook;

// The bar ruler above the grid, 30 pixels high: bar numbers every four bars, the time selection,
// the marker and the play position arrow. A right drag sets the marker; a left drag asks for a
// new song position (the window decides whether it applies); Ctrl with the left button starts a
// time selection; a double click selects the bar over all rows. GUI thread.
class TPlaylistRuler : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kHeight = 30;
    TPlaylistRuler(TSong& song, TPlaylistLook& look, TPlaylistGrid& grid, QWidget* parent = nullptr);
    // The bar under x (ruler pixels), not clamped.
    int BarAt(int x) const;
    // The x of a bar's left edge, in ruler pixels.
    int BarX(int bar) const;

  signals:
    void markerMoved(int bar);
    void positionRequested(int bar);
    void hovered(int bar);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    void Drag(QMouseEvent* event);

    TSong& Song;
    TPlaylistLook& Look;
    TPlaylistGrid& Grid;
    Qt::MouseButton Button = Qt::NoButton;
    bool Selecting = false;
};

} // namespace pulsaro
