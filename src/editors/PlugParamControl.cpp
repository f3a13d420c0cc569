/*
 * Builds one parameter cell of a plug-in panel from a bold name label, a wheel and two small text
 * labels at fixed pixel positions; the owner shows the parameter's value and unit through
 * SetTexts.
 */
#include "editors/PlugParamControl.h"
#include "ui/Language.h"

namespace pulsaro {

namespace {

// The shared style of the value and unit texts; a caller that sets its own style sheet replaces
// this one whole.
QLabel* SmallText(QWidget* parent, const QRect& r) {
    auto* label = new QLabel(parent);
    label->setGeometry(r);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setStyleSheet("color: #C8D0C8; font-size: 10px;");
    return label;
}

} // namespace

TPlugParamControl::TPlugParamControl(int index, const QString& name, QWidget* parent)
    : QWidget(parent), Tag(index) {
    setFixedSize(98, 46);
    setAttribute(Qt::WA_TranslucentBackground);
    ui::KeepUntranslated(this);  // the plug-in's own parameter name, value and unit
    NameLabel = new QLabel(name, this);
    NameLabel->setGeometry(3, 0, 91, 13);
    NameLabel->setAlignment(Qt::AlignCenter);
    NameLabel->setStyleSheet("color: #F8FFF8; font-weight: bold; font-size: 10px;");
    NameLabel->setAttribute(Qt::WA_TranslucentBackground);
    // The wheel runs over 0..kRange from 0 and carries the parameter index as its "tag" property
    // as well.
    Knob = new ui::TWheel(0, kRange, 0, this);
    Knob->setGeometry(2, 13, 30, 30);
    Knob->setProperty("tag", index);
    ValueLabel = SmallText(this, {34, 16, 59, 14});
    UnitLabel = SmallText(this, {34, 28, 59, 14});
    // This sheet replaces the one from SmallText, so the font size is repeated with the dimmer
    // unit colour.
    UnitLabel->setStyleSheet("color: #8E968E; font-size: 10px;");
}

void TPlugParamControl::SetTexts(const QString& value, const QString& unit) {
    ValueLabel->setText(value);
    UnitLabel->setText(unit);
}

} // namespace pulsaro
