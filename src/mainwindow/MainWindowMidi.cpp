// The main window's MIDI commands in the Options menu: the two output switches, remote control,
// the sync item whose meaning follows the outputs, and "&Panic!".
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>
#include <algorithm>

#include "app/Settings.h"
#include "mainwindow/ChannelRows.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MidiDevices.h"
#include "mainwindow/TopPanel.h"
#include "midi/Midi.h"
#include "ui/Lamp.h"
#include "ui/Language.h"

namespace pulsaro {

// Adds the MIDI items to the Options menu, or nothing when there is no Options menu. Each text is
// marked for the "Pulsaro" translation context, and the item is created with the English text.
void TMainWindow::SetUpMidiCommands() {
    QMenu* options = OptionsMenuWidget;
    if (!options) return;
    options->addSeparator();
    WaveOutputAction = options->addAction(QT_TRANSLATE_NOOP("Pulsaro", "Enable wave output"));
    MidiOutputAction = options->addAction(QT_TRANSLATE_NOOP("Pulsaro", "Enable MIDI output"));
    RemoteAction = options->addAction(QT_TRANSLATE_NOOP("Pulsaro", "MIDI remote control"));
    SyncAction = options->addAction(QT_TRANSLATE_NOOP("Pulsaro", "S&ync as master"));
    // Ctrl+Y reaches the sync item while the menu is closed, so its check can be stale when the
    // shortcut fires.
    SyncAction->setShortcut(QKeySequence("Ctrl+Y"));
    // The four switches are checkable, while "&Panic!" stays a plain command.
    for (QAction* a : {WaveOutputAction, MidiOutputAction, RemoteAction, SyncAction}) a->setCheckable(true);
    QAction* panic = options->addAction(QT_TRANSLATE_NOOP("Pulsaro", "&Panic!"));
    // The checks and the sync caption are read afresh from the MIDI object and the settings each
    // time the menu opens.
    connect(options, &QMenu::aboutToShow, this, &TMainWindow::UpdateMidiCommands);
    // Each switch turns over the live state, not the item's check, which a shortcut used with the
    // menu closed may not have refreshed.
    connect(WaveOutputAction, &QAction::triggered, this, [this] {
        // Each handler does nothing while no MIDI object exists.
        if (Midi) SetOutputs(!Midi->WaveOutputEnabled(), Midi->MidiOutputEnabled);
    });
    connect(MidiOutputAction, &QAction::triggered, this, [this] {
        if (Midi) SetOutputs(Midi->WaveOutputEnabled(), !Midi->MidiOutputEnabled);
    });
    // The remote switch turns over the stored "RemoteMenu" setting, not whether the input port is
    // open.
    connect(RemoteAction, &QAction::triggered, this, [this] { SetRemoteControl(!Settings.Bool("RemoteMenu")); });
    connect(SyncAction, &QAction::triggered, this, [this] {
        // Sync turns on when the mode is SyncNone and off for any other mode.
        if (Midi) SetSyncCommand(Midi->Clock.SyncMode.load() == SyncNone);
    });
    connect(panic, &QAction::triggered, this, [this] {
        if (Midi) Midi->Panic();
    });
}

void TMainWindow::UpdateMidiCommands() {
    if (!Midi) return;
    const bool wave = Midi->WaveOutputEnabled(), midi = Midi->MidiOutputEnabled;
    WaveOutputAction->setChecked(wave);
    MidiOutputAction->setChecked(midi);
    RemoteAction->setChecked(Settings.Bool("RemoteMenu"));
    // With wave output the program leads the clock; with MIDI output alone it follows one.
    SyncAction->setText(wave ? ui::Lang::tr("S&ync as master") : ui::Lang::tr("Sync as slave"));
    // Checked for any sync mode other than SyncNone, whether leading or following.
    SyncAction->setChecked(Midi->Clock.SyncMode.load() != SyncNone);
    // The sync light means something only while a clock or MIDI output runs.
    Top->SyncBeatLamp()->setVisible(midi || Midi->Clock.SyncMode.load() != SyncNone);
}

// Playback stops first, and the devices are read from the settings on every call. Afterwards, the
// settings take what the MIDI object reports, which may differ from the request.
void TMainWindow::SetOutputs(bool wave, bool midi) {
    if (!Midi) return;
    StopPlayback();
    Midi->SetOutputs(wave, midi, StoredMidiOutput(Settings, "Output Device", 1),
                     StoredMidiOutput(Settings, "Sync Output Device", 0), StoredMidiInput(Settings, "Sync Input Device"));
    Settings.SetInt("Use WAV", Midi->WaveOutputEnabled());
    Settings.SetInt("Use MIDI", Midi->MidiOutputEnabled.load());
    // Sync is stored again because the sync devices are handed to SetOutputs too.
    Settings.SetInt("Sync to Input", Midi->Clock.SyncMode.load() != SyncNone);
    UpdateMidiCommands();
}

void TMainWindow::SetRemoteControl(bool on) {
    if (!Midi) return;
    // The setting is stored before the port is tried, so it stays on even when no input device is
    // chosen or the open fails.
    Settings.SetInt("RemoteMenu", on);
    if (!on) {
        Midi->ClosePort(Midi->MidiIn);
    } else {
        // kMidiNone means no input device is chosen, so the MIDI settings are shown instead of
        // opening a port.
        const std::string input = StoredMidiInput(Settings, "Input Device");
        // A failed open shows its reason and asks for the MIDI page (ShowMidiSettings).
        if (input == kMidiNone) ShowMidiSettings();
        else Midi->OpenInputPort(Midi->MidiIn, input);
    }
    // The lamp follows whether the port really opened, not the setting.
    Top->MidiInputLamp()->setVisible(Midi->MidiIn.IsOpen());
    UpdateMidiCommands();
}

void TMainWindow::SetSyncCommand(bool on) {
    if (!Midi) return;
    // As with the outputs, playback stops before the clock mode changes, and the stored flag takes
    // the resulting mode.
    StopPlayback();
    Midi->SetSync(on, StoredMidiOutput(Settings, "Sync Output Device", 0), StoredMidiInput(Settings, "Sync Input Device"));
    Settings.SetInt("Sync to Input", Midi->Clock.SyncMode.load() != SyncNone);
    UpdateMidiCommands();
}

void TMainWindow::PlayButtonPressed(bool start) {
    // Following a sync master, the button does what the master's Start or Stop does.
    if (Midi && Midi->Clock.SyncMode.load() == SyncSlave) {
        Midi->SlaveTransport(start);
        // The button takes the asked state at once, not the engine's.
        Top->PlayButton()->setChecked(start);
        if (!start && Rows) Rows->Unlight();
        UpdateRecordState();
        return;
    }
    start ? StartPlayback() : StopPlayback();
}

// The order matters: the session opens MIDI, then the engine options are set, then JACK, then the
// outputs and the remote map, then the ports, then sync, and last the menu.
void TMainWindow::OpenMidi() {
    Session.OpenMidi();
    // Stored values are clamped: bank select to 0..1, sync delay to 0..500 ms and JACK to 0..2.
    // For example, a stored 7 for JACK becomes 2, and a 0 leaves the JACK mode untouched.
    Midi->BankSelectMethod = std::clamp(Settings.Int("Bank Select Method"), 0, 1);
    Midi->AutoAcceptController = Settings.Bool("AutoRemoteBox");
    Midi->Clock.SyncDelayMs = std::clamp(Settings.Int("Sync Delay"), 0, 500);
    if (const int jack = std::clamp(Settings.Int("JACK Transport"), 0, 2); jack != 0) {
        const std::string error = Midi->JackSync.SetMode(static_cast<TJackSyncMode>(jack));
        // The "Error|" caption gives the box its critical icon.
        if (!error.empty()) Message("Error|" + error, Ok);
    }
    Midi->SetOutputsEnabled(Settings.Bool("Use WAV"), Settings.Bool("Use MIDI"));
    // Only wave output is written back, since the enabled state may differ from the stored
    // request.
    Settings.SetInt("Use WAV", Midi->WaveOutputEnabled());
    Midi->LoadRemoteMap(RemoteMapFolder);
    const std::string out = StoredMidiOutput(Settings, "Output Device", 1);
    const std::string syncOut = StoredMidiOutput(Settings, "Sync Output Device", 0);
    const std::string in = StoredMidiInput(Settings, "Input Device"), syncIn = StoredMidiInput(Settings, "Sync Input Device");
    if (Midi->MidiOutputEnabled && out != kMidiNone) Midi->OpenOutputPort(Midi->MIDIOut, out);
    if (Settings.Bool("RemoteMenu") && in != kMidiNone) Midi->OpenInputPort(Midi->MidiIn, in);
    // Sync is set last, once the ports it may share are open.
    if (Settings.Bool("Sync to Input")) Midi->SetSync(true, syncOut, syncIn);
    UpdateMidiCommands();
}

} // namespace pulsaro
