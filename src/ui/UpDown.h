#pragma once
#include "ui/PictureStrip.h"
#include "ui/ValueControl.h"

class QTimer;

namespace pulsaro::ui {

// A small up/down counter: the upper half counts up, the lower half down, one unit per press
// within the range; held, it repeats after kRepeatDelayMs every kRepeatMs. Emits `valueChanged`
// for changes made by the user only and `released` when the button is let go.
class TUpDown : public TValueControl {
    Q_OBJECT
  public:
    static constexpr int kRepeatDelayMs = 400, kRepeatMs = 50;

    TUpDown(int minimum, int maximum, QWidget* parent = nullptr);

    // Sets the value (clamped) without emitting `valueChanged`.
    void SetValue(int value);
    // Draws the halves from a strip: frame 0 up, 1 down, and 2 and 3 the same pressed when given.
    void SetPictures(const TPictureStrip& strip) { Pictures = strip, update(); }
    QRect UpRect() const { return QRect(0, 0, width(), height() / 2); }
    QRect DownRect() const { return QRect(0, height() / 2, width(), height() - height() / 2); }
    QSize sizeHint() const override { return {13, 26}; }

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void Step();

    int Direction = 0;  // +1 while the upper half is held, -1 the lower, 0 none
    QTimer* Repeat;
    TPictureStrip Pictures;
};

} // namespace pulsaro::ui
