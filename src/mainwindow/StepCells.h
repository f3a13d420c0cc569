#pragma once
#include <QWidget>

#include "skin/SkinPictures.h"

namespace pulsaro {

class TSong;
class TSettings;

// The steps of one channel row in the current pattern: 16-pixel cells from the first visible
// step on, switched with mouse strokes, and optionally the strip of position LEDs below or above
// them. A middle-button drag asks the owner to scroll the rows.
// GUI thread; every change goes through the song's step operations (one undo step per stroke).
class TStepCells : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kCellWidth = 16;   // pixels per step
    static constexpr int kCellHeight = 27;  // a channel row
    static constexpr int kLedHeight = 19;   // the LED strip of the LED row
    // Where the row's position LEDs are: none, below the steps or above them.
    enum TLedPlace { NoLeds, LedsBelow, LedsAbove };

    TStepCells(TSong& song, const TSettings& settings, int channel, QWidget* parent = nullptr);

    void SetChannel(int channel) { Channel = channel, update(); }
    // The shown window of steps: `visible` cells from `first` on.
    void SetView(int first, int visible);
    void SetLeds(TLedPlace place);
    // 0 steps only, 1 "Pan"/"Vol" wheels on the steps that are on, 2 "Pitch"/"Mix" wheels.
    void SetGridMode(int mode);
    // The lit position LED (-1: none).
    void SetLitStep(int step);
    int LitStep() const { return Lit; }
    bool HasLeds() const { return LedPlace != NoLeds; }
    TLedPlace Leds() const { return LedPlace; }
    // The top of the step cells inside this widget (below the LED strip when it is above them).
    int CellsTop() const { return LedPlace == LedsAbove ? kLedHeight : 0; }
    // The step under a point of this widget, -1 outside the pattern.
    int StepAt(QPoint point) const;
    // Where step `step` is drawn (empty when it is scrolled out of view).
    QRect CellRect(int step) const;
    // A skin's step, LED and small-wheel pictures (null strips: the painted look).
    void SetPictures(const TRowPictures& pictures) { Pictures = pictures, update(); }

  signals:
    // A stroke ended (the undo step is closed); the owner refreshes what depends on the steps.
    void strokeEnded();
    // A middle-button drag moved by `dy` pixels (screen coordinates, down is positive).
    void rowsDragged(int dy);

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
    // A small value wheel of row `row` at `value`: the skin's picture or the built-in one.
    void PaintSmallWheel(QPainter& p, const QPointF& centre, int row, int value) const;

    TSong& Song;
    const TSettings& Settings;
    int Channel;
    int First = 0, Visible = 16;
    TLedPlace LedPlace = NoLeds;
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
    // A middle-button drag: the last screen y it reported.
    bool MiddleDragging = false;
    int MiddleLastY = 0;
};

} // namespace pulsaro
