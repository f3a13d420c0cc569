/*
 * Edits TMidi's open link model through spin boxes and check boxes. Refresh copies the model into
 * the controls, and each control change writes all the controls back; Filling keeps Refresh's own
 * setValue calls from echoing back. After either direction, the caption of "Remove conflicts"
 * turns red while the model's Conflicts check against the remote map holds. Ok, Cancel and
 * incoming MIDI set Closed, so the destructor closes the model only when none of them did.
 */
#include "mainwindow/RemoteLinkDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "midi/Midi.h"
#include "ui/Language.h"

namespace pulsaro {

TRemoteLinkDialog::TRemoteLinkDialog(TMidi& midi, const QString& name, QWidget* parent) : QDialog(parent), Midi(midi) {
    setWindowTitle(QT_TRANSLATE_NOOP("Pulsaro", "MIDI remote controlling"));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(name, this);
    title->setStyleSheet("font-weight: bold;");
    ui::KeepUntranslated(title);  // the control's name
    layout->addWidget(title);
    auto* form = new QFormLayout;
    Channel = new QSpinBox(this);
    Channel->setRange(1, 16);
    Controller = new QSpinBox(this);
    // The minimum, -1, shows as "none" through the special value text.
    Controller->setRange(-1, 255);
    Controller->setSpecialValueText(QT_TRANSLATE_NOOP("Pulsaro", "none"));
    Controller->setToolTip(QT_TRANSLATE_NOOP("Pulsaro", "Controller number (-1: none, 255: pitch bend)"));
    Value = new QLabel(this);
    form->addRow(QT_TRANSLATE_NOOP("Pulsaro", "Channel"), Channel);
    form->addRow(QT_TRANSLATE_NOOP("Pulsaro", "Controller"), Controller);
    form->addRow(QT_TRANSLATE_NOOP("Pulsaro", "Value"), Value);
    layout->addLayout(form);
    AutoDetect = new QCheckBox(QT_TRANSLATE_NOOP("Pulsaro", "Auto detect"), this);
    RemoveConflicts = new QCheckBox(QT_TRANSLATE_NOOP("Pulsaro", "Remove conflicts"), this);
    layout->addWidget(AutoDetect);
    layout->addWidget(RemoveConflicts);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QT_TRANSLATE_NOOP("Pulsaro", "Ok"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QT_TRANSLATE_NOOP("Pulsaro", "Cancel"), QDialogButtonBox::RejectRole);
    QPushButton* reset = buttons->addButton(QT_TRANSLATE_NOOP("Pulsaro", "Reset"), QDialogButtonBox::ResetRole);
    ok->setDefault(true);  // Enter means Ok
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Reset: no controller, so that Ok removes the link.
    connect(reset, &QPushButton::clicked, this, [this] {
        Channel->setValue(1);
        Controller->setValue(-1);
    });
    // Every change goes into the model at once, not only on Ok, so the conflict colour follows
    // each edit and incoming MIDI sees the current values.
    for (QSpinBox* box : {Channel, Controller})
        connect(box, &QSpinBox::valueChanged, this, [this] { TakeFromControls(); });
    for (QCheckBox* box : {AutoDetect, RemoveConflicts})
        connect(box, &QCheckBox::toggled, this, [this] { TakeFromControls(); });
    Refresh();
}

TRemoteLinkDialog::~TRemoteLinkDialog() {
    // Closed by other means (the window going away): the model goes without changing the map.
    if (!Closed) Midi.CloseRemoteLink(false);
}

void TRemoteLinkDialog::Refresh() {
    if (!Midi.LinkEdit) return;
    const TRemoteLinkEdit& edit = *Midi.LinkEdit;
    // Without this flag, setting Channel would fire TakeFromControls and write the stale
    // Controller value into the model before the next line reads it.
    Filling = true;
    Channel->setValue(edit.Channel);
    Controller->setValue(edit.Controller);
    Value->setText(QString::number(edit.Value));
    AutoDetect->setChecked(edit.AutoDetect);
    RemoveConflicts->setChecked(edit.RemoveConflicts);
    Filling = false;
    ShowConflict();
}

void TRemoteLinkDialog::TakeFromControls() {
    if (Filling || !Midi.LinkEdit) return;
    TRemoteLinkEdit& edit = *Midi.LinkEdit;
    edit.Channel = Channel->value();
    edit.Controller = Controller->value();
    edit.AutoDetect = AutoDetect->isChecked();
    edit.RemoveConflicts = RemoveConflicts->isChecked();
    ShowConflict();
}

void TRemoteLinkDialog::ShowConflict() {
    // No model, as after closing, counts as no conflict.
    Conflict = Midi.LinkEdit && Midi.LinkEdit->Conflicts(Midi.RemoteMap);
    RemoveConflicts->setStyleSheet(Conflict ? "color: rgb(224, 0, 0);" : "");
}

void TRemoteLinkDialog::AcceptedFromMidi() {
    // The MIDI side has already closed the model; Closed keeps the destructor from closing it
    // again.
    Closed = true;
    QDialog::accept();
}

void TRemoteLinkDialog::accept() {
    // Writes the controls into the model once more before it is stored, so the map gets what the
    // dialog shows.
    TakeFromControls();
    Closed = true;
    Midi.CloseRemoteLink(true);
    QDialog::accept();
}

void TRemoteLinkDialog::reject() {
    Closed = true;
    Midi.CloseRemoteLink(false);
    QDialog::reject();
}

} // namespace pulsaro
