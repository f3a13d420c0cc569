/*
 * Builds the "MIDI" settings page: four device lists, MIDI options and remote-control controls.
 * Refresh fills each list through Fill from the hooks' device lists, preferring the device a port
 * has open. It sets the other controls from the live MIDI object when there is one, else from the
 * settings, while the Refreshing flag keeps the handlers quiet. Each change handler stores its
 * setting first and reopens a port only when the matching function is on. Output ports are opened
 * under MixerLock, and any error is shown through Report once the lock is released. On a language
 * change, changeEvent retranslates the "(none)" entries, which it finds by their item data rather
 * than their text.
 */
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
#include "ui/Language.h"

namespace pulsaro {

namespace {

// Shared setup for the four device lists, so that they size alike.
QComboBox* DeviceList(QWidget* parent) {
    auto* list = new QComboBox(parent);
    list->setMinimumWidth(260);
    list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    ui::KeepUntranslated(list);  // device names; "(none)" is translated as it is listed
    return list;
}

// Fills `list` with `devices` and selects the open device when it is listed, else `stored`.
void Fill(QComboBox* list, const std::vector<std::string>& devices, const std::string& open, int stored) {
    // Blocks the list's own signals for the whole fill, so clearing and reselecting never reach
    // the change handlers, even outside Refresh.
    const QSignalBlocker block(list);
    list->clear();
    // The item's data is the device's own name, the text what the list shows.
    for (const std::string& device : devices)
        list->addItem(device == kMidiNone ? ui::Lang::tr("(none)") : QString::fromStdString(device), QString::fromStdString(device));
    // An empty name means the port is not open; findData compares against raw device names, not
    // the translated texts.
    const int shown = open.empty() ? -1 : list->findData(QString::fromStdString(open));
    // The open device wins; otherwise the stored index is clamped, so a stored 5 in a three-entry
    // list selects index 2.
    list->setCurrentIndex(shown >= 0 ? shown : std::clamp(stored, 0, list->count() - 1));
}

} // namespace

TEnvMidiPage::TEnvMidiPage(TSongSession& session, TSettings& settings, TEnvHooks& hooks, QWidget* parent)
    : QWidget(parent), Session(session), Settings(settings), Hooks(hooks) {
    auto* devices = new QGroupBox(QT_TRANSLATE_NOOP("Pulsaro", "Devices"), this);
    Output = DeviceList(devices);
    MasterSync = DeviceList(devices);
    RemoteInput = DeviceList(devices);
    SlaveSync = DeviceList(devices);
    auto* deviceForm = new QFormLayout(devices);
    deviceForm->addRow(QT_TRANSLATE_NOOP("Pulsaro", "Output"), Output);
    deviceForm->addRow(QT_TRANSLATE_NOOP("Pulsaro", "Master sync output"), MasterSync);
    deviceForm->addRow(QT_TRANSLATE_NOOP("Pulsaro", "Remote control input"), RemoteInput);
    deviceForm->addRow(QT_TRANSLATE_NOOP("Pulsaro", "Slave sync input"), SlaveSync);

    auto* options = new QGroupBox(QT_TRANSLATE_NOOP("Pulsaro", "Options"), this);
    BankSelect = new QComboBox(options);
    // The selected index is the stored bank select method, 0 or 1.
    BankSelect->addItems({QT_TRANSLATE_NOOP("Pulsaro", "Controller 0"), QT_TRANSLATE_NOOP("Pulsaro", "Controller 32")});
    SyncDelay = new QSpinBox(options);
    // Delay in milliseconds, 0 to 500.
    SyncDelay->setRange(0, 500);
    SyncDelay->setMaximumWidth(110);
    SyncDelay->setToolTip(QT_TRANSLATE_NOOP("Pulsaro", "Use this only if the slave device\ncan't follow the clock"));
    JackTransport = new QComboBox(options);
    JackTransport->addItems(
        {QT_TRANSLATE_NOOP("Pulsaro", "off"), QT_TRANSLATE_NOOP("Pulsaro", "follow"), QT_TRANSLATE_NOOP("Pulsaro", "lead")});
    JackTransport->setMaximumWidth(160);
    auto* optionForm = new QFormLayout(options);
    optionForm->addRow(QT_TRANSLATE_NOOP("Pulsaro", "Bank select method"), BankSelect);
    optionForm->addRow(QT_TRANSLATE_NOOP("Pulsaro", "Master sync delay (ms)"), SyncDelay);
    optionForm->addRow(QT_TRANSLATE_NOOP("Pulsaro", "Sync to JACK transport"), JackTransport);
    BankSelect->setMaximumWidth(160);

    auto* remote = new QGroupBox(QT_TRANSLATE_NOOP("Pulsaro", "Remote control"), this);
    AutoAccept = new QCheckBox(QT_TRANSLATE_NOOP("Pulsaro", "Auto accept controller"), remote);
    AutoAccept->setToolTip(QT_TRANSLATE_NOOP("Pulsaro", "Auto accept detected controller\nin remote control box"));
    DeleteMapping = new QPushButton(QT_TRANSLATE_NOOP("Pulsaro", "Delete mapping"), remote);
    auto* remoteRow = new QHBoxLayout(remote);
    remoteRow->addWidget(AutoAccept);
    remoteRow->addStretch(1);
    remoteRow->addWidget(DeleteMapping);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(devices);
    layout->addWidget(options);
    layout->addWidget(remote);
    layout->addStretch(1);

    // The device lists use member slots because each one also reopens its port.
    connect(Output, &QComboBox::currentIndexChanged, this, &TEnvMidiPage::OutputChange);
    connect(MasterSync, &QComboBox::currentIndexChanged, this, &TEnvMidiPage::MasterSyncChange);
    connect(RemoteInput, &QComboBox::currentIndexChanged, this, &TEnvMidiPage::RemoteInputChange);
    connect(SlaveSync, &QComboBox::currentIndexChanged, this, &TEnvMidiPage::SlaveSyncChange);
    connect(BankSelect, &QComboBox::currentIndexChanged, this, [this](int method) {
        if (Refreshing || method < 0) return;
        Settings.SetInt("Bank Select Method", method);
        // Without a MIDI object only the setting changes; it takes effect when the object is
        // created.
        if (Session.Midi) Session.Midi->BankSelectMethod = method;
    });
    connect(SyncDelay, &QSpinBox::valueChanged, this, [this](int ms) {
        if (Refreshing) return;
        Settings.SetInt("Sync Delay", ms);
        if (Session.Midi) Session.Midi->Clock.SyncDelayMs = ms;
    });
    connect(JackTransport, &QComboBox::currentIndexChanged, this, [this](int mode) {
        if (Refreshing || mode < 0) return;
        Settings.SetInt("JACK Transport", mode);
        if (!Session.Midi) return;
        // A non-empty string means the mode could not be applied; the stored setting keeps the
        // choice anyway.
        const std::string error = Session.Midi->JackSync.SetMode(static_cast<TJackSyncMode>(mode));
        // The "Error|" prefix matches the message format Report passes to the user interface.
        if (!error.empty()) Report("Error|" + error);
    });
    connect(AutoAccept, &QCheckBox::toggled, this, [this](bool on) {
        if (Refreshing) return;
        Settings.SetInt("AutoRemoteBox", on);
        if (Session.Midi) Session.Midi->AutoAcceptController = on;
    });
    // Acts only on the live object; nothing is stored in the settings.
    connect(DeleteMapping, &QPushButton::clicked, this, [this] {
        if (Session.Midi) Session.Midi->DeleteRemoteMap();
    });
}

void TEnvMidiPage::Refresh() {
    Refreshing = true;
    // Null when there is no MIDI object, in which case every control falls back to the settings.
    const TMidi* midi = Session.Midi.get();
    // Gives the port's device name when it is open, else an empty string, which Fill treats as
    // "not open".
    const auto open = [](const auto& port) { return port.IsOpen() ? port.Device() : std::string(); };
    // Without a hook, each list holds only the "(none)" entry.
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
    // The bank select method is clamped to the two listed choices.
    BankSelect->setCurrentIndex(std::clamp(midi ? int(midi->BankSelectMethod) : Settings.Int("Bank Select Method"), 0, 1));
    SyncDelay->setValue(midi ? int(midi->Clock.SyncDelayMs) : Settings.Int("Sync Delay"));
    // The choice, even when the client could not be opened (no JACK server).
    JackTransport->setCurrentIndex(std::clamp(Settings.Int("JACK Transport"), 0, 2));
    AutoAccept->setChecked(midi ? midi->AutoAcceptController : Settings.Bool("AutoRemoteBox"));
    // Deleting a mapping needs a live MIDI object, so the button is disabled without one.
    DeleteMapping->setEnabled(midi != nullptr);
    Refreshing = false;
}

bool TEnvMidiPage::NoOutput() const {
    // An empty list counts as no output too.
    return Output->count() == 0 || Output->currentData().toString() == kMidiNone;
}

void TEnvMidiPage::Report(const std::string& error) {
    // Empty strings and a session without a user interface show nothing.
    if (!error.empty() && Session.Song.UI) Session.Song.UI->Message(error, TUserInterface::Ok);
}

// Only "(none)" is translated in these lists; device names stay as reported.
void TEnvMidiPage::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::LanguageChange) return;
    for (QComboBox* list : {Output, MasterSync, RemoteInput, SlaveSync})
        if (const int none = list->findData(QString(kMidiNone)); none >= 0) list->setItemText(none, ui::Lang::tr("(none)"));
}

void TEnvMidiPage::OutputChange(int index) {
    if (Refreshing || index < 0) return;
    // Stores index - 1, the inverse of the offset in Refresh: choosing index 1 stores 0.
    Settings.SetInt("Output Device", index - 1);
    TMidi* midi = Session.Midi.get();
    // With MIDI output disabled, the choice is only stored and used when output is turned on.
    if (!midi || !midi->MidiOutputEnabled) return;
    std::string error;
    {
        // The clock thread sends step notes through this port under the lock.
        TMixerGuard lock(MixerLock());
        error = midi->MIDIOut.Open(Output->currentData().toString().toStdString());
    }
    Report(error);
}

void TEnvMidiPage::MasterSyncChange(int index) {
    if (Refreshing || index < 0) return;
    Settings.SetInt("Sync Output Device", index);
    TMidi* midi = Session.Midi.get();
    // The sync output is reopened only in master sync mode; in other modes the choice is just
    // stored.
    if (!midi || midi->Clock.SyncMode.load() != SyncMaster) return;
    // Playback is stopped before the clock's output port is swapped.
    if (Session.Engine.Playing) Session.Engine.StopPlayback();
    std::string error;
    {
        TMixerGuard lock(MixerLock());
        error = midi->MIDIOutSync.Open(MasterSync->currentData().toString().toStdString());
    }
    Report(error);
}

void TEnvMidiPage::RemoteInputChange(int index) {
    if (Refreshing || index < 0) return;
    Settings.SetInt("Input Device", index);
    TMidi* midi = Session.Midi.get();
    // The remote input is reopened only while the "RemoteMenu" setting is on.
    if (!midi || !Settings.Bool("RemoteMenu")) return;
    Report(midi->MidiIn.Open(RemoteInput->currentData().toString().toStdString()));
}

void TEnvMidiPage::SlaveSyncChange(int index) {
    if (Refreshing || index < 0) return;
    Settings.SetInt("Sync Input Device", index);
    TMidi* midi = Session.Midi.get();
    // The slave sync input is reopened only in slave sync mode.
    if (!midi || midi->Clock.SyncMode.load() != SyncSlave) return;
    Report(midi->MidiInSync.Open(SlaveSync->currentData().toString().toStdString()));
}

} // namespace pulsaro
