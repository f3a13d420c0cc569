#pragma once
#include <QColor>

#include "ui/PictureStrip.h"
#include "ui/ValueControl.h"

namespace pulsaro::ui {

// A rotary wheel: dragging up or down turns it (Shift turns it slowly, a quarter of the speed),
// the mouse wheel moves it one unit, a double click returns it to its reset value. Emits
// `valueChanged` for changes made by the user only, and `released` when a drag gesture ends.
class TWheel : public TValueControl {
    Q_OBJECT
  public:
    TWheel(int minimum, int maximum, int resetValue, QWidget* parent = nullptr);

    // Moves the wheel without emitting `valueChanged`.
    void SetValue(int value);
    // Goes back to the reset value as a user turn does (emits valueChanged and released).
    void ResetToDefault();
    void SetResetValue(int value) { Reset = value; }
    void SetColor(const QColor& color) { Color = color, update(); }
    // A skin's strip of wheel pictures, frame chosen by WheelPictureIndex; a null strip brings
    // back the painted wheel.
    void SetPictures(const TPictureStrip& pictures) { Pictures = pictures, update(); }
    QSize sizeHint() const override { return {22, 22}; }

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

  private:
    void Turn(int value);

    int Reset;
    QColor Color;
    TPictureStrip Pictures;
    bool Dragging = false;
    double DragLastY = 0, DragValue = 0;
};

} // namespace pulsaro::ui
