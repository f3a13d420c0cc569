#pragma once
#include <QColor>

#include "ui/PictureStrip.h"
#include "ui/ValueControl.h"

namespace pulsaro::ui {

// A vertical track slider running top-down: the top of the track is the minimum position, the
// bottom the maximum. Dragging the knob moves it (pressing the track first jumps the knob to the
// pointer), each mouse-wheel notch moves it by WheelStep (up towards the top), and a left double
// click returns it to its reset position (the right button stays free for a context menu). With
// Shift held, dragging moves it at kSlowMotion of the speed and a wheel notch by one unit.
// Emits `valueChanged` for changes made by the user only and `released` when a gesture ends.
// The hint is the widget's tool tip.
class TVerticalSlider : public TValueControl {
    Q_OBJECT
  public:
    static constexpr double kSlowMotion = 0.125;

    TVerticalSlider(int minimum, int maximum, int resetPosition, QWidget* parent = nullptr);

    int ResetPosition() const { return Reset; }
    // For a control whose largest value sits at the top: the position that shows `value`, and
    // the value a position shows (the mapping is its own inverse).
    static int Mirrored(int minimum, int maximum, int value) { return minimum + maximum - value; }
    int Mirrored(int value) const { return Mirrored(Min, Max, value); }
    int WheelStep() const;
    // Moves the knob without emitting `valueChanged`.
    void SetValue(int position);
    // Goes back to the reset position as a user move does (emits valueChanged and released).
    void ResetToDefault();
    void SetColor(const QColor& color) { Color = color, update(); }
    // The lit part of the track runs from the bottom to the knob, or with `centred` from the
    // middle of the track (symmetric ranges).
    void SetCentred(bool centred) { Centred = centred, update(); }
    // Draws the knob from a strip (frame 0, frame 1 while dragged when given) instead of painting it.
    void SetPictures(const TPictureStrip& strip) { Pictures = strip, update(); }
    // The knob's rectangle and the pixel row of a position, in widget coordinates.
    QRect KnobRect() const;
    int PositionY(int position) const;
    QSize sizeHint() const override { return {16, 56}; }

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

  private:
    static constexpr int kKnobHeight = 9;
    int PositionAt(double y) const;
    void Move(int position);

    int Reset;
    QColor Color;
    bool Centred = false;
    bool Dragging = false;
    double GrabOffset = 0;  // pointer y minus knob centre when the drag began
    double LastY = 0, DragPosition = 0;  // the pointer and the unrounded position while dragging
    TPictureStrip Pictures;
};

} // namespace pulsaro::ui
