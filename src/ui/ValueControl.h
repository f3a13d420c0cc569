#pragma once
#include <QWidget>

namespace pulsaro::ui {

// The base of the controls that hold one number within a range (wheels, sliders, digit displays,
// up/down counters): the range, the value and the two signals every one of them emits.
// `valueChanged` follows changes made by the user only (never SetValue), `released` ends a
// gesture.
class TValueControl : public QWidget {
    Q_OBJECT
  public:
    int Value() const { return CurrentValue; }
    int Minimum() const { return Min; }
    int Maximum() const { return Max; }

  signals:
    void valueChanged(int value);
    void released();

  protected:
    TValueControl(int minimum, int maximum, int value, QWidget* parent);

    int Min, Max, CurrentValue;
};

} // namespace pulsaro::ui
