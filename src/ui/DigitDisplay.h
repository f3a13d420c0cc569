#pragma once
#include <QColor>

#include "ui/PictureStrip.h"
#include "ui/ValueControl.h"

namespace pulsaro::ui {

// A numeric LED display of a fixed number of digits (seven-segment digits painted by code; the
// unused leading places show dark segments). The value stays within its range. Like a hardware
// display it also takes input: each mouse-wheel notch changes the value by one, and dragging
// vertically changes it by one per kPixelsPerUnit pixels (up raises it; Shift ten times faster).
// Emits `valueChanged` for changes made by the user only and `released` when a gesture ends.
class TDigitDisplay : public TValueControl {
    Q_OBJECT
  public:
    static constexpr int kPixelsPerUnit = 3;

    TDigitDisplay(int digits, int minimum, int maximum, QWidget* parent = nullptr);

    int Digits() const { return DigitCount; }
    // Sets the value (clamped) without emitting `valueChanged`.
    void SetValue(int value);
    void SetColor(const QColor& color) { Lit = color, update(); }
    // Draws the digits from a strip of frames 0..9 (and an 11th for an unused place when given)
    // instead of painting them.
    void SetPictures(const TPictureStrip& strip) { Pictures = strip, update(); }
    // The digit shown in place `place` (0 = leftmost), -1 for an unused leading place.
    int DigitAt(int place) const;
    // The cell of place `place`, in widget coordinates.
    QRectF DigitRect(int place) const;
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

  private:
    static constexpr int kDigitWidth = 12, kDigitGap = 3, kMargin = 5;
    void Change(int value);
    void PaintDigit(QPainter& p, const QRectF& cell, int digit) const;

    int DigitCount;
    QColor Lit;
    bool Dragging = false;
    double DragStartY = 0;
    int DragStartValue = 0;
    TPictureStrip Pictures;
};

} // namespace pulsaro::ui
