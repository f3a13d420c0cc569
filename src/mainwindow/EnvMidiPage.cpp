#include "mainwindow/EnvMidiPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "app/Settings.h"
#include "mainwindow/EnvHooks.h"
#include "midi/Midi.h"
#include "platform/MidiPort.h"
#include "session/SongSession.h"
#include "song/MixerLock.h"

namespace pulsaro {

namespace {

QComboBox* DeviceList(QWidget* parent) {
    auto* list = new QComboBox(parent);
    list->setMinimumWidth(260);
    list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return list;
}

// Fills `list` with `devices` and selects the open device when it is listed, else `stored`.
void Fill(QComboBox* list, const std::vector<std::string>& devices, const std::string& open, int stored) {
    const QSignalBlocker block(list);
    list->clear();
    for (const std::string& device : devices) list->addItem(QString::fromStdString(device));
    const int shown = open.empty() ? -1 : list->findText(QString::fromStdString(open));
    list->setCurrentIndex(shown >= 0 ? shown : std::clamp(stored, 0, list->count() - 1));
}

} // namespace

TEnvMidiPage::TEnvMidiPage(TSongSession& session, TSettings& settings, TEnvHooks& hooks, QWidget* parent)
    : QWidget(parent), Session(session), Settings(settings), Hooks(hooks) {
    auto* devices = new QGroupBox("Devices", this);
    Output = DeviceList(devices);
    MasterSync = DeviceList(devices);
    RemoteInput = DeviceList(devices);
    SlaveSync = DeviceList(devices);
    auto* deviceForm = new QFormLayout(devices);
    deviceForm->addRow("Output", Output);
    deviceForm->addRow("Master sync output", MasterSync);
    deviceForm->addRow("Remote control input", RemoteInput);
    deviceForm->addRow("Slave sync input", SlaveSync);

    auto* options = new QGroupBox("Options", this);
    BankSelect = new QComboBox(options);
    BankSelect->addItems({"Controller 0", "Controller 32"});
    SyncDelay = new QSpinBox(options);
    SyncDelay->setRange(0, 500);
    SyncDelay->setMaximumWidth(110);
    SyncDelay->setToolTip("Use this only if the slave device\ncan't follow the clock");
    auto* optionForm = new QFormLayout(options);
    optionForm->addRow("Bank select method", BankSelect);
    optionForm->addRow("Master sync delay (ms)", SyncDelay);
    BankSelect->setMaximumWidth(160);

    auto* remote = new QGroupBox("Remote control", this);
    AutoAccept = new QCheckBox("Auto accept controller", remote);
    AutoAccept->setToolTip("Auto accept detected controller\nin remote control box");
    DeleteMapping = new QPushButton("Delete mapping", remote);
    auto* remoteRow = new QHBoxLayout(remote);
    remoteRow->addWidget(AutoAccept);
    remoteRow->addStretch(1);
    remoteRow->addWidget(DeleteMapping);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(devices);
    layout->addWidget(options);
    layout->addWidget(remote);
    layout->addStretch(1);

    connect(Output, &QComboBox::currentIndexChanged, this, &TEnvMidiPage::OutputChange);
    connect(MasterSync, &QComboBox::currentIndexChanged, this, &TEnvMidiPage::MasterSyncChange);
    connect(RemoteInput, &QComboBox::currentIndexChanged, this, &TEnvMidiPage::RemoteInputChange);
    connect(SlaveSync, &QComboBox::currentIndexChanged, this, &TEnvMidiPage::SlaveSyncChange);
    connect(BankSelect, &QComboBox::currentIndexChanged, this, [this](int method) {
        if (Refreshing || method < 0) return;
        Settings.SetInt("Bank Select Method", method);
        if (Session.Midi) Session.Midi->BankSelectMethod = method;
    });
    connect(SyncDelay, &QSpinBox::valueChanged, this, [this](int ms) {
        if (Refreshing) return;
        Settings.SetInt("Sync Delay", ms);
        if (Session.Midi) Session.Midi->Clock.SyncDelayMs = ms;
    });
    connect(AutoAccept, &QCheckBox::toggled, this, [this](bool on) {
        if (Refreshing) return;
        Settings.SetInt("AutoRemoteBox", on);
        if (Session.Midi) Session.Midi->AutoAcceptController = on;
    });
    connect(DeleteMapping, &QPushButton::clicked, this, [this] {
        if (Session.Midi) Session.Midi->DeleteRemoteMap();
    });
}

void TEnvMidiPage::Refresh() {
    Refreshing = true;
    const TMidi* midi = Session.Midi.get();
    const auto open = [](const auto& port) { return port.IsOpen() ? port.Device() : std::string(); };
    const std::vector<std::string> outputs = Hooks.MidiOutputs ? Hooks.MidiOutputs() : std::vector<std::string>{kMidiNone};
    const std::vector<std::string> inputs = Hooks.MidiInputs ? Hooks.MidiInputs() : std::vector<std::string>{kMidiNone};
    const int outputCount = int(outputs.size()), inputCount = int(inputs.size());
    // "Output Device" is stored one below its list entry (the first entry is our own port);
    // a device never chosen is "(none)", the last entry.
    const int storedOutput = Settings.Int("Output Device");
    Fill(Output, outputs, midi ? open(midi->MIDIOut) : std::string(),
         storedOutput < 0 ? outputCount - 1 : storedOutput + 1);
    Fill(MasterSync, outputs, midi ? open(midi->MIDIOutSync) : std::string(),
         Settings.DeviceIndex("Sync Output Device", outputCount));
    Fill(RemoteInput, inputs, midi ? open(midi->MidiIn) : std::string(), Settings.DeviceIndex("Input Device", inputCount));
    Fill(SlaveSync, inputs, midi ? open(midi->MidiInSync) : std::string(),
         Settings.DeviceIndex("Sync Input Device", inputCount));
    BankSelect->setCurrentIndex(std::clamp(midi ? int(midi->BankSelectMethod) : Settings.Int("Bank Select Method"), 0, 1));
    SyncDelay->setValue(midi ? int(midi->Clock.SyncDelayMs) : Settings.Int("Sync Delay"));
    AutoAccept->setChecked(midi ? midi->AutoAcceptController : Settings.Bool("AutoRemoteBox"));
    DeleteMapping->setEnabled(midi != nullptr);
    Refreshing = false;
}

bool TEnvMidiPage::NoOutput() const {
    return Output->count() == 0 || Output->currentText() == kMidiNone;
}

void TEnvMidiPage::Report(const std::string& error) {
    if (!error.empty() && Session.Song.UI) Session.Song.UI->Message(error, TUserInterface::Ok);
}

void TEnvMidiPage::OutputChange(int index) {
    if (Refreshing || index < 0) return;
    Settings.SetInt("Output Device", index - 1);
    TMidi* midi = Session.Midi.get();
    if (!midi || !midi->MidiOutputEnabled) return;
    std::string error;
    {
        // The clock thread sends step notes through this port under the lock.
        TMixerGuard lock(MixerLock());
        error = midi->MIDIOut.Open(Output->currentText().toStdString());
    }
    Report(error);
}

void TEnvMidiPage::MasterSyncChange(int index) {
    if (Refreshing || index < 0) return;
    Settings.SetInt("Sync Output Device", index);
    TMidi* midi = Session.Midi.get();
    if (!midi || midi->Clock.SyncMode.load() != SyncMaster) return;
    if (Session.Engine.Playing) Session.Engine.StopPlayback();
    std::string error;
    {
        TMixerGuard lock(MixerLock());
        error = midi->MIDIOutSync.Open(MasterSync->currentText().toStdString());
    }
    Report(error);
}

void TEnvMidiPage::RemoteInputChange(int index) {
    if (Refreshing || index < 0) return;
    Settings.SetInt("Input Device", index);
    TMidi* midi = Session.Midi.get();
    if (!midi || !Settings.Bool("RemoteMenu")) return;
    Report(midi->MidiIn.Open(RemoteInput->currentText().toStdString()));
}

void TEnvMidiPage::SlaveSyncChange(int index) {
    if (Refreshing || index < 0) return;
    Settings.SetInt("Sync Input Device", index);
    TMidi* midi = Session.Midi.get();
    if (!midi || midi->Clock.SyncMode.load() != SyncSlave) return;
    Report(midi->MidiInSync.Open(SlaveSync->currentText().toStdString()));
}

} // namespace pulsaro
