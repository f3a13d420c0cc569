/*
 * Stores the range and the starting value; the constructor does not clamp the value.
 */
#include "ui/ValueControl.h"

namespace pulsaro::ui {

TValueControl::TValueControl(int minimum, int maximum, int value, QWidget* parent)
    : QWidget(parent), Min(minimum), Max(maximum), CurrentValue(value) {}

} // namespace pulsaro::ui
