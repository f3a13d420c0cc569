#pragma once
#include <QWidget>

#include "app/SkinPictures.h"

namespace pulsaro {

class TSong;
class TSettings;

// The steps of one channel row in the current pattern: 16-pixel cells from the first visible
// step on, switched with mouse strokes, and optionally the strip of position LEDs below them.
// GUI thread; every change goes through the song's step operations (one undo step per stroke).
class TStepCells : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kCellWidth = 16;   // pixels per step
    static constexpr int kCellHeight = 27;  // a channel row
    static constexpr int kLedHeight = 19;   // the LED strip of the LED row

    TStepCells(TSong& song, const TSettings& settings, int channel, QWidget* parent = nullptr);

    void SetChannel(int channel) { Channel = channel, update(); }
    // The shown window of steps: `visible` cells from `first` on.
    void SetView(int first, int visible);
    void SetLeds(bool shown);
    // 0 steps only, 1 "Pan"/"Vol" wheels on the steps that are on, 2 "Pitch"/"Mix" wheels.
    void SetGridMode(int mode);
    // The lit position LED (-1: none).
    void SetLitStep(int step);
    int LitStep() const { return Lit; }
    bool HasLeds() const { return Leds; }
    // The step under a point of this widget, -1 outside the pattern.
    int StepAt(QPoint point) const;
    // Where step `step` is drawn (empty when it is scrolled out of view).
    QRect CellRect(int step) const;
    // A skin's step, LED and small-wheel pictures (null strips: the painted look).
    void SetPictures(const TRowPictures& pictures) { Pictures = pictures, update(); }

  signals:
    // A stroke ended (the undo step is closed); the owner refreshes what depends on the steps.
    void strokeEnded();

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void Touch(int step, bool altHeld);
    bool StartValueWheel(QMouseEvent* event, int step);
    void TurnValueWheel(int y, bool allSteps);
    int ShownMode() const { return TemporaryMode ? 1 : GridMode; }
    // The skin's pictures over the painted look of cell `i` (step `step`), its LED and its small
    // value wheel of `row` centred at `centre`.
    void PaintCellPicture(QPainter& p, int i, int step, bool on) const;
    void PaintLedPicture(QPainter& p, int i, int step) const;
    void PaintWheelPicture(QPainter& p, const QPointF& centre, int row, int value) const;

    TSong& Song;
    const TSettings& Settings;
    int Channel;
    int First = 0, Visible = 16;
    bool Leds = false;
    int Lit = -1;
    // Painting state of a stroke: the state it paints (-1 while not decided) and the last step
    // touched, so that moving within one cell changes nothing.
    bool Stroking = false;
    int PaintState = -1;
    int LastStep = -1;
    int GridMode = 0;
    // The step-value wheel: the step and row it turns, its value and the fraction of a unit the
    // drag has moved it; the right button in mode 0 shows mode 1 while it is held.
    bool Turning = false, TemporaryMode = false;
    int WheelStep = -1, WheelRow = 0, WheelValue = 0;
    double WheelPosition = 0, WheelLastY = 0;
    TRowPictures Pictures;
};

} // namespace pulsaro
