#pragma once
#include <QWidget>

namespace pulsaro {

class TSong;
class TPlaylistGrid;
struct TPlaylistLook;

// The row headings left of the grid, 105 pixels wide: each row's pattern name or "Pattern n".
// A left or right drag picks the pattern under the pointer as the current one, a right click asks
// to rename it, Ctrl with the left button starts a selection of whole rows, a double click selects
// the row over all bars. GUI thread.
class TPlaylistHeadings : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kWidth = 105;
    TPlaylistHeadings(TSong& song, TPlaylistLook& look, TPlaylistGrid& grid, QWidget* parent = nullptr);
    // The row under y (heading pixels), not clamped.
    int RowAt(int y) const;
    int RowY(int row) const;
    // The text a heading shows.
    static QString HeadingText(const TSong& song, int pattern);

  signals:
    void patternPicked(int pattern);
    void renameRequested(int pattern, QPoint globalPos);
    void hovered(int row);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    void Pick(int y);

    TSong& Song;
    TPlaylistLook& Look;
    TPlaylistGrid& Grid;
    Qt::MouseButton Button = Qt::NoButton;
    bool Selecting = false;
    int PressRow = -1;
};

} // namespace pulsaro
