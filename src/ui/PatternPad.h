#pragma once
#include <QWidget>

#include "ui/PictureStrip.h"

namespace pulsaro::ui {

// 3 x 3 buttons choosing patterns 1 to 9 in the layout of a numeric keypad (7 8 9 on top). It
// lights the current pattern when that is 1..9 and nothing otherwise.
class TPatternPad : public QWidget {
    Q_OBJECT
  public:
    explicit TPatternPad(QWidget* parent = nullptr);
    void SetCurrent(int pattern);
    int Lit() const { return Current >= 1 && Current <= 9 ? Current : 0; }
    // The pad cell of pattern 1..9, in widget coordinates.
    QRect CellRect(int pattern) const;
    QSize sizeHint() const override { return {3 * kCell + 2, 3 * kCell + 2}; }
    // A skin's pad picture: frame 0 the whole pad with every button up, frame 1 with every button
    // down; the lit button is taken from frame 1. A null strip brings back the painted pad.
    void SetPictures(const TPictureStrip& pictures) { Pictures = pictures, update(); }

  signals:
    void patternClicked(int pattern);

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    static constexpr int kCell = 15; // pixels per button
    int Current = 0;
    TPictureStrip Pictures;
};

} // namespace pulsaro::ui
