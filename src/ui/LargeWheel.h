#pragma once
#include "ui/Wheel.h"

class QMouseEvent;

namespace pulsaro::ui {

// The large wheel that a left click on a small wheel opens over it: the small wheel's range and
// value, turned by the same drag (the small wheel keeps the mouse and hands its moves on), gone
// when the button is released.
class TLargeWheel : public TWheel {
    Q_OBJECT
  public:
    static constexpr int kSize = 48;  // pixels

    // A hidden large wheel for `small`, a child of `parent`.
    TLargeWheel(const TWheel& small, QWidget* parent);
    // Shows it centred over the small wheel and starts the drag of the press `event` (in the small
    // wheel's coordinates, as are the moves that follow).
    void Open(QMouseEvent* event);
    void Follow(QMouseEvent* event) { mouseMoveEvent(event); }
    // Ends the drag (emits `released`) and hides the wheel.
    void Finish(QMouseEvent* event);
    QSize sizeHint() const override { return {kSize, kSize}; }

  private:
    const TWheel& Small;
};

} // namespace pulsaro::ui
