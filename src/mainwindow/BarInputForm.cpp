/*
 * Builds the beat slicer's bar-count question as a borderless modal dialog with a bold caption
 * line, a 1..8 slider with a live "N bars" label and an OK button. Ask runs it and turns the
 * outcome into a bar count.
 */
#include "mainwindow/BarInputForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include "ui/Theme.h"
#include "ui/Language.h"

namespace pulsaro {

using namespace ui;

namespace {
constexpr const char* kCaption = QT_TRANSLATE_NOOP("Pulsaro", "How many bars is this loop made of?");
}

TBarInputForm::TBarInputForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    // The object names let skins and lookups find the dialog and its slider.
    setObjectName("TBS_BarInputForm");
    setWindowTitle(kCaption);
    setModal(true);
    // Borderless: the caption is the first line of the dialog.
    auto* caption = new QLabel(kCaption, this);
    caption->setStyleSheet("font-weight: bold;");
    Bars = new QSlider(Qt::Horizontal, this);
    Bars->setObjectName("BarSelect");
    Bars->setRange(1, kMaxBars);
    Bars->setValue(1);
    // A page step of 1 makes Page Up/Down and clicks beside the handle move a single bar.
    Bars->setPageStep(1);
    Bars->setTickPosition(QSlider::TicksBelow);
    Bars->setTickInterval(1);
    Bars->setMinimumWidth(200);
    Shown = new QLabel(this);
    Shown->setMinimumWidth(48);
    Shown->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto show = [this](int bars) { Shown->setText(bars == 1 ? ui::Lang::tr("1 bar") : ui::Lang::tr("%1 bars").arg(bars)); };
    // Called once by hand so the label reads "1 bar" before the slider first changes.
    show(Bars->value());
    connect(Bars, &QSlider::valueChanged, this, show);
    Ok = new QPushButton(QT_TRANSLATE_NOOP("Pulsaro", "OK"), this);
    // Default button so Enter accepts; QDialog's own handling of Escape rejects.
    Ok->setDefault(true);  // Enter means OK
    connect(Ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* bar = new QHBoxLayout;
    bar->addWidget(Bars, 1);
    bar->addWidget(Shown);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Ok);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(10);
    layout->addWidget(caption);
    layout->addLayout(bar);
    layout->addLayout(buttons);
    // The fixed-size constraint sizes the dialog to its contents and stops resizing.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The slider starts with focus so the arrow keys change the bar count at once.
    Bars->setFocus();
}

int TBarInputForm::Ask(QWidget* parent) {
    TBarInputForm dialog(parent);
    // Any rejection, such as Escape, gives 0, which no slider value can produce.
    return dialog.exec() == QDialog::Accepted ? dialog.Bars->value() : 0;
}

void TBarInputForm::paintEvent(QPaintEvent*) {
    // Without a window frame the dialog draws its own popup frame over the whole widget.
    QPainter p(this);
    ui::PaintPopupFrame(p, rect());
}

} // namespace pulsaro
