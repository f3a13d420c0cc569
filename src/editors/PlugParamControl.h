#pragma once
#include <QLabel>
#include <QWidget>

#include "ui/Wheel.h"

namespace pulsaro {

// One parameter of a generic plug-in panel, a cell of 95 x 46 pixels: the name centred on top,
// the wheel (0..1048576, tag = parameter index) below it at the left, the value and unit texts
// beside the wheel. The widget's origin is 3 pixels left of the cell's so the wheel can sit at
// the cell's edge. GUI thread.
class TPlugParamControl : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kRange = 1048576;

    TPlugParamControl(int index, const QString& name, QWidget* parent);
    int Index() const { return Tag; }
    ui::TWheel* Wheel() const { return Knob; }
    QString ValueText() const { return ValueLabel->text(); }
    QString UnitText() const { return UnitLabel->text(); }
    void SetTexts(const QString& value, const QString& unit);
    // Places the control at the cell whose top-left corner is (x, y).
    void PlaceAtCell(int x, int y) { move(x - 3, y); }

  private:
    int Tag;
    QLabel* NameLabel;
    ui::TWheel* Knob;
    QLabel *ValueLabel, *UnitLabel;
};

} // namespace pulsaro
