#pragma once
#include <QWidget>

namespace pulsaro {

// The note numbers 0..127 as a grid of 8 columns (16 rows): a click picks a number, the current
// one is highlighted. Emits `picked` for clicks only. GUI thread.
class TNoteGrid : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kColumns = 8, kRows = 16;

    explicit TNoteGrid(QWidget* parent = nullptr);
    // The highlighted note (-1: none); no signal.
    void SetNote(int note);
    int Note() const { return Current; }
    // The cell of `note` in widget coordinates.
    QRect CellRect(int note) const;
    // The note under `pos`, or -1.
    int NoteAt(QPoint pos) const;

    QSize sizeHint() const override { return {kColumns * 26, kRows * 14}; }
    QSize minimumSizeHint() const override { return {kColumns * 20, kRows * 11}; }

  signals:
    void picked(int note);

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent*) override;

  private:
    int Current = -1;
    int Hovered = -1;
};

} // namespace pulsaro
