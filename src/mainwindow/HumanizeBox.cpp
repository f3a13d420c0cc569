/*
 * Builds the modal "Humanize" dialog and turns its controls into a THumanize. The constructor
 * starts the amount wheel at a default-constructed THumanize's Amount and reports each wheel
 * change through ShowHint. Ask resets only the four toggles to the defaults before running the
 * box, so the wheel keeps whatever it was last set to. Ask copies the controls out through Options
 * only when the box was accepted.
 */
#include "mainwindow/HumanizeBox.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/Wheel.h"
#include "ui/Language.h"

namespace pulsaro {

THumanizeBox::THumanizeBox(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QT_TRANSLATE_NOOP("Pulsaro", "Humanize"));
    // Only the wheel's starting value comes from here; the toggles are set each time in Ask.
    const THumanize defaults;
    AmountWheel = new ui::TWheel(0, 100, defaults.Amount, this);
    AmountWheel->setToolTip(QT_TRANSLATE_NOOP("Pulsaro", "Amount"));
    Pan = new QCheckBox(QT_TRANSLATE_NOOP("Pulsaro", "Pan"), this);
    Volume = new QCheckBox(QT_TRANSLATE_NOOP("Pulsaro", "Volume"), this);
    Pitch = new QCheckBox(QT_TRANSLATE_NOOP("Pulsaro", "Pitch"), this);
    Mix = new QCheckBox(QT_TRANSLATE_NOOP("Pulsaro", "Mix"), this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // ShowHint may be empty, and then nothing is shown; the text starts with "|".
    connect(AmountWheel, &ui::TWheel::valueChanged, this, [this](int value) {
        // A percentage of a 0..100 range: the value itself.
        if (ShowHint) ShowHint("|" + ui::Lang::tr("Amount %1%").arg(value));
    });

    auto* amount = new QVBoxLayout;
    amount->addWidget(AmountWheel, 0, Qt::AlignHCenter);
    amount->addWidget(new QLabel(QT_TRANSLATE_NOOP("Pulsaro", "Amount"), this), 0, Qt::AlignHCenter);
    auto* toggles = new QGridLayout;
    toggles->addWidget(Pan, 0, 0);
    toggles->addWidget(Volume, 0, 1);
    toggles->addWidget(Pitch, 1, 0);
    toggles->addWidget(Mix, 1, 1);
    auto* top = new QHBoxLayout;
    top->addLayout(amount);
    top->addSpacing(12);
    top->addLayout(toggles);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
}

THumanize THumanizeBox::Options() const {
    return {AmountWheel->Value(), Pan->isChecked(), Volume->isChecked(), Pitch->isChecked(), Mix->isChecked()};
}

// On Cancel or closing the box, `options` is left untouched and false is returned.
bool THumanizeBox::Ask(THumanize& options) {
    const THumanize defaults;
    Pan->setChecked(defaults.Pan);
    Volume->setChecked(defaults.Volume);
    Pitch->setChecked(defaults.Pitch);
    Mix->setChecked(defaults.Mix);
    if (exec() != QDialog::Accepted) return false;
    options = Options();
    return true;
}

} // namespace pulsaro
