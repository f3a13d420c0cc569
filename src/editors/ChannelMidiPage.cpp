/*
 * Edits one channel's MIDI output settings: the output channel from a 16-row list, the note from a
 * spin box or a note grid, patch and bank, and a start value for each controller number. The
 * constructor builds the controls and wires each one to a setter. SetChannel chooses the shown
 * channel, and Refresh copies its fields into the controls with their signals blocked, so filling
 * them never writes back into the song. Each setter changes the song through EditChannel with key
 * 0 and emits edited() only when that edit went through. Patch, bank and controller values are
 * also sent to the MIDI output when it is on.
 */
#include "editors/ChannelMidiPage.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "editors/NoteGrid.h"
#include "midi/Midi.h"
#include "midi/MidiMessages.h"
#include "session/SongSession.h"
#include "song/ChannelSettings.h"
#include "ui/Language.h"
#include "ui/Theme.h"

namespace pulsaro {

namespace {
enum : int { CtlMidiChannel = 1, CtlNote, CtlPatch, CtlBank, CtlControllerValue };

// Builds a spin box for the given range. With a non-empty `none`, the minimum shows that text
// instead of its number, so a range of -1..127 with "none" shows "none" for -1, the value the
// setters store as not set.
QSpinBox* NumberBox(int minimum, int maximum, const QString& none, const QString& tip) {
    auto* box = new QSpinBox;
    box->setRange(minimum, maximum);
    if (!none.isEmpty()) box->setSpecialValueText(none);
    // Typed numbers count when confirmed, so typing "100" is one change, not three.
    box->setKeyboardTracking(false);
    box->setToolTip(tip);
    box->setMinimumWidth(64);
    return box;
}

// Dim label used as a form caption.
QLabel* Caption(const QString& text) {
    auto* label = new QLabel(text);
    label->setStyleSheet(QString("color: %1;").arg(ui::theme::TextDim.name()));
    return label;
}
} // namespace

TChannelMidiPage::TChannelMidiPage(TSongSession& session, QWidget* parent) : QWidget(parent), Session(session) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 6, 6, 6);
    row->setSpacing(6);

    auto* channelBox = new QGroupBox(QT_TRANSLATE_NOOP("Pulsaro", "Channel"));
    auto* channelColumn = new QVBoxLayout(channelBox);
    channelColumn->setContentsMargins(6, 4, 6, 6);
    Channels = new QListWidget;
    // Row r shows r+1, so the stored MidiChannel is the 0-based row: row 9 reads "10".
    for (int c = 1; c <= 16; ++c) Channels->addItem(QString::number(c));
    Channels->setToolTip(QT_TRANSLATE_NOOP("Pulsaro", "The MIDI channel the notes and settings of this channel go out on"));
    Channels->setFixedWidth(48);
    Channels->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    channelColumn->addWidget(Channels);
    connect(Channels, &QListWidget::currentRowChanged, this, &TChannelMidiPage::SetMidiChannel);

    auto* noteBox = new QGroupBox(QT_TRANSLATE_NOOP("Pulsaro", "Note"));
    auto* noteColumn = new QVBoxLayout(noteBox);
    noteColumn->setContentsMargins(6, 4, 6, 6);
    noteColumn->setSpacing(4);
    auto* noteRow = new QHBoxLayout;
    NoteCaption = new QLabel;
    NoteCaption->setMinimumWidth(80);
    // The lowest value, -1, stands for no note.
    NoteNumber = NumberBox(-1, 127, QT_TRANSLATE_NOOP("Pulsaro", "none"),
                           QT_TRANSLATE_NOOP("Pulsaro", "The note sent for this channel's steps (none: no MIDI output)"));
    noteRow->addWidget(NoteCaption);
    noteRow->addStretch(1);
    noteRow->addWidget(NoteNumber);
    Notes = new TNoteGrid;
    Notes->setToolTip(QT_TRANSLATE_NOOP("Pulsaro", "Click a number to send this note"));
    noteColumn->addLayout(noteRow);
    noteColumn->addWidget(Notes, 1);
    connect(NoteNumber, &QSpinBox::valueChanged, this, &TChannelMidiPage::SetNote);
    // The spin box and the grid both feed SetNote, which brings the other one up to date through
    // ShowNote.
    connect(Notes, &TNoteGrid::picked, this, &TChannelMidiPage::SetNote);

    auto* programBox = new QGroupBox(QT_TRANSLATE_NOOP("Pulsaro", "Program"));
    auto* programForm = new QFormLayout(programBox);
    programForm->setContentsMargins(6, 4, 6, 6);
    Patch = NumberBox(-1, 127, QT_TRANSLATE_NOOP("Pulsaro", "none"), QT_TRANSLATE_NOOP("Pulsaro", "Program change sent at song start (none: not sent)"));
    Bank = NumberBox(-1, 127, QT_TRANSLATE_NOOP("Pulsaro", "none"), QT_TRANSLATE_NOOP("Pulsaro", "Bank select sent at song start (none: not sent)"));
    programForm->addRow(Caption(QT_TRANSLATE_NOOP("Pulsaro", "Patch")), Patch);
    programForm->addRow(Caption(QT_TRANSLATE_NOOP("Pulsaro", "Bank")), Bank);
    // The flag tells SetPatchOrBank which of the two fields the value belongs to.
    connect(Patch, &QSpinBox::valueChanged, this, [this](int v) { SetPatchOrBank(true, v); });
    connect(Bank, &QSpinBox::valueChanged, this, [this](int v) { SetPatchOrBank(false, v); });

    auto* controllerBox = new QGroupBox(QT_TRANSLATE_NOOP("Pulsaro", "Controller start values"));
    auto* controllerForm = new QFormLayout(controllerBox);
    controllerForm->setContentsMargins(6, 4, 6, 6);
    // The controller number only picks which entry of MidiControllers is shown and edited;
    // changing it writes nothing to the song.
    Controller = NumberBox(0, 127, QString(), QT_TRANSLATE_NOOP("Pulsaro", "The controller number whose start value is shown"));
    ControllerValue = NumberBox(-1, 127, QT_TRANSLATE_NOOP("Pulsaro", "not sent"),
                                 QT_TRANSLATE_NOOP("Pulsaro", "The value sent for this controller at song start"));
    controllerForm->addRow(Caption(QT_TRANSLATE_NOOP("Pulsaro", "Controller")), Controller);
    controllerForm->addRow(Caption(QT_TRANSLATE_NOOP("Pulsaro", "set to")), ControllerValue);
    connect(Controller, &QSpinBox::valueChanged, this, &TChannelMidiPage::ShowController);
    connect(ControllerValue, &QSpinBox::valueChanged, this, &TChannelMidiPage::SetControllerValue);

    auto* right = new QVBoxLayout;
    right->setSpacing(6);
    right->addWidget(programBox);
    right->addWidget(controllerBox);
    right->addStretch(1);

    row->addWidget(channelBox);
    row->addWidget(noteBox, 1);
    row->addLayout(right);
    // Starts with no channel, so the page is disabled and the controls show their not-set values.
    SetChannel(-1);
}

void TChannelMidiPage::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) Refresh();  // the note caption
}

void TChannelMidiPage::SetChannel(int index) {
    // An index with no channel becomes -1, which disables the whole page.
    Index = Session.Song.FindChannel(index) ? index : -1;
    setEnabled(Index >= 0);
    Refresh();
}

void TChannelMidiPage::Refresh() {
    // The channel can vanish between calls, for example after an undo or a load, so a stale index
    // is dropped before anything is read.
    if (Index >= 0 && !Session.Song.FindChannel(Index)) Index = -1;
    const TChannel* channel = Session.Song.FindChannel(Index);
    // Blocking these signals keeps the setValue calls below from reaching the setters, which would
    // add undo steps and emit edited while only showing the song.
    const QSignalBlocker b1(Channels), b2(NoteNumber), b3(Patch), b4(Bank), b5(ControllerValue);
    // The row is clamped to 0..15 so any stored value selects a row; -1 clears the selection when
    // no channel is shown.
    Channels->setCurrentRow(channel ? std::clamp(channel->MidiChannel, 0, 15) : -1);
    ShowNote(channel ? channel->MidiNote : -1);
    Patch->setValue(channel ? channel->MidiPatch : -1);
    Bank->setValue(channel ? channel->MidiBank : -1);
    // Shows the start value of whichever controller number the Controller box holds now.
    ControllerValue->setValue(channel ? channel->MidiControllers[static_cast<size_t>(Controller->value())] : -1);
}

void TChannelMidiPage::ShowNote(int note) {
    // Blocked because SetNote calls this with the new note, and a valueChanged from here would
    // call SetNote again.
    const QSignalBlocker block(NoteNumber);
    NoteNumber->setValue(note);
    Notes->SetNote(note);
    // The caption is translated here at run time, which is why a language change calls Refresh.
    NoteCaption->setText(note >= 0 ? ui::Lang::tr("Note (%1)").arg(QString::fromStdString(NoteName(note)))
                                  : ui::Lang::tr("Note (none)"));
}

void TChannelMidiPage::SetMidiChannel(int row) {
    // currentRowChanged reports -1 when the selection is cleared, which is no channel to store.
    if (row < 0 || row > 15) return;
    // Key 0 makes this its own undo step; edited fires only when EditChannel returns true.
    if (EditChannel(Session.Song, Index, "MIDI channel", 0, [row](TChannel& c) { c.MidiChannel = row; }))
        emit edited();
}

void TChannelMidiPage::SetNote(int note) {
    ShowNote(note);
    const TChannel* channel = Session.Song.FindChannel(Index);
    if (!channel || channel->MidiNote == note) return;  // a click on the current note changes nothing
    // The spin box range of -1..127 fits into int8_t unchanged.
    if (EditChannel(Session.Song, Index, "MIDI note", 0, [note](TChannel& c) { c.MidiNote = static_cast<int8_t>(note); }))
        emit edited();
}

void TChannelMidiPage::SetPatchOrBank(bool patch, int value) {
    // The ternary yields a reference to one of the two fields, so one lambda writes either patch
    // or bank.
    const bool done = EditChannel(Session.Song, Index, patch ? "MIDI patch" : "MIDI bank", 0, [patch, value](TChannel& c) {
        (patch ? c.MidiPatch : c.MidiBank) = static_cast<int8_t>(value);
    });
    if (!done) return;
    // The instrument hears the new sound at once, as it would at song start.
    if (TMidi* midi = Session.Midi.get(); midi && midi->MidiOutputEnabled.load())
        midi->SendChannelSetup(Session.Song.Channel(Index));
    emit edited();
}

void TChannelMidiPage::ShowController() {
    const TChannel* channel = Session.Song.FindChannel(Index);
    const QSignalBlocker block(ControllerValue);
    // Re-reads the shown value for the newly chosen controller number; blocking keeps it from
    // being taken as a new value to store.
    ControllerValue->setValue(channel ? channel->MidiControllers[static_cast<size_t>(Controller->value())] : -1);
}

void TChannelMidiPage::SetControllerValue(int value) {
    // The controller number is read when the value changes, so the edit goes to the entry shown
    // now.
    const int number = Controller->value();
    const bool done = EditChannel(Session.Song, Index, "MIDI controller", 0, [number, value](TChannel& c) {
        c.MidiControllers[static_cast<size_t>(number)] = static_cast<int8_t>(value);
    });
    if (!done) return;
    TMidi* midi = Session.Midi.get();
    // A value of -1 ("not sent") is stored in the song but sends nothing; any other value goes out
    // at once as a control change on the channel's MIDI channel through the note output.
    if (value >= 0 && midi && midi->MidiOutputEnabled.load()) {
        const TChannel& channel = Session.Song.Channel(Index);
        midi->SendShort(*midi->NoteOut, ChannelStatus(MidiControlChange, channel.MidiChannel),
                        static_cast<uint8_t>(number), static_cast<uint8_t>(value));
    }
    emit edited();
}

} // namespace pulsaro
