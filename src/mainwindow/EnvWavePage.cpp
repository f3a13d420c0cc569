/*
 * Builds the audio settings page: the output device list, the mixing buffer slider, output and
 * sound options, and a CPU gauge. Refresh rebuilds the device list and sets most controls from the
 * live mixer and voice state rather than the stored settings, under the Refreshing flag. Each
 * handler writes its setting first, then changes shared mixer or voice state under MixerLock.
 * Choosing a device, and reopening after an output option change, go through the ChooseAudioDevice
 * hook when it is set. The caption, format and underrun labels are redrawn on a language change,
 * and the underrun label on every gauge tick.
 */
#include "mainwindow/EnvWavePage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "app/Settings.h"
#include "mainwindow/CpuGauge.h"
#include "mainwindow/EnvHooks.h"
#include "platform/AudioDevice.h"
#include "session/SongSession.h"
#include "song/MixerLock.h"
#include "ui/Language.h"

namespace pulsaro {

namespace {

constexpr int kRate = TAudioDevice::kSampleRate;

// Truncates toward zero; were the rate 44100, 25 ms would give 1102500 / 1000 = 1102 frames.
int FramesOfMs(int ms) {
    return ms * kRate / 1000;
}

// Rounds to the nearest millisecond; at 44100, 1102 frames give 24.99, shown as 25 ms.
int MsOfFrames(int frames) {
    return int(std::lround(frames * 1000.0 / kRate));
}

} // namespace

// Builds the widgets and connects the handlers, then draws the labels once so the page is readable
// before the first Refresh.
TEnvWavePage::TEnvWavePage(TSongSession& session, TSettings& settings, TEnvHooks& hooks, QWidget* parent)
    : QWidget(parent), Session(session), Settings(settings), Hooks(hooks) {
    auto* output = new QGroupBox(QT_TRANSLATE_NOOP("Pulsaro", "Output"), this);
    auto* deviceCaption = new QLabel(QT_TRANSLATE_NOOP("Pulsaro", "Output device"), output);
    Format = new QLabel(output);
    Format->setEnabled(false);  // drawn dimmed: a remark beside the caption
    Device = new QComboBox(output);
    Device->setMinimumWidth(300);
    ui::KeepUntranslated(Device);  // device names; "(none)" is translated as it is listed
    auto* outputGrid = new QGridLayout(output);
    auto* captionRow = new QHBoxLayout;
    captionRow->setSpacing(5);
    captionRow->addWidget(deviceCaption);
    captionRow->addWidget(Format);
    captionRow->addStretch(1);
    outputGrid->addLayout(captionRow, 0, 0);
    outputGrid->addWidget(Device, 1, 0);

    auto* mixing = new QGroupBox(QT_TRANSLATE_NOOP("Pulsaro", "Mixing buffer"), this);
    BufferText = new QLabel(mixing);
    Buffer = new QSlider(Qt::Horizontal, mixing);
    // The lowest position, kAutoBufferPosition, stands for Auto; every other position is an
    // explicit length in milliseconds.
    Buffer->setRange(kAutoBufferPosition, kMaxBufferMs);
    Buffer->setPageStep(50);
    Buffer->setTickInterval(50);
    Buffer->setTickPosition(QSlider::TicksBelow);
    // The block length changes when the slider is let go: every change pauses the output.
    Buffer->setTracking(false);
    Underruns = new QLabel(mixing);
    Polling = new QCheckBox(QT_TRANSLATE_NOOP("Pulsaro", "Use polling"), mixing);
    HardwareBuffer = new QCheckBox(QT_TRANSLATE_NOOP("Pulsaro", "Use hardware buffer"), mixing);
    HardwareBuffer->setToolTip(QT_TRANSLATE_NOOP("Pulsaro", "Try this to improve performances"));
    auto* mixingGrid = new QGridLayout(mixing);
    mixingGrid->addWidget(BufferText, 0, 0);
    mixingGrid->addWidget(Underruns, 0, 1, Qt::AlignRight);
    mixingGrid->addWidget(Buffer, 1, 0, 1, 2);
    mixingGrid->addWidget(Polling, 2, 0);
    mixingGrid->addWidget(HardwareBuffer, 2, 1);

    auto* sound = new QGroupBox(QT_TRANSLATE_NOOP("Pulsaro", "Sound"), this);
    Interpolation = new QCheckBox(QT_TRANSLATE_NOOP("Pulsaro", "Linear interpolation"), sound);
    Interpolation->setToolTip(QT_TRANSLATE_NOOP("Pulsaro", "Better quality when stretching samples"));
    ClickRemoval = new QCheckBox(QT_TRANSLATE_NOOP("Pulsaro", "Click removal"), sound);
    ClickRemoval->setToolTip(QT_TRANSLATE_NOOP("Pulsaro", "Remove undesirable clicks\nwhen basses are cut abruptly"));
    Surround = new QCheckBox(QT_TRANSLATE_NOOP("Pulsaro", "Surround effect"), sound);
    Surround->setToolTip(QT_TRANSLATE_NOOP("Pulsaro", "Cheap surround effect"));
    auto* soundColumn = new QVBoxLayout(sound);
    for (QCheckBox* box : {Interpolation, ClickRemoval, Surround}) soundColumn->addWidget(box);

    auto* cpu = new QGroupBox(QT_TRANSLATE_NOOP("Pulsaro", "CPU usage"), this);
    // The gauge reads the session's mixer directly, and its ticks also refresh the underrun count.
    Cpu = new TCpuGauge(Session.Mixer, cpu);
    (new QVBoxLayout(cpu))->addWidget(Cpu);

    auto* lower = new QHBoxLayout;
    lower->addWidget(sound, 1);
    auto* gaugeColumn = new QVBoxLayout;
    gaugeColumn->addWidget(cpu);
    gaugeColumn->addStretch(1);
    lower->addLayout(gaugeColumn, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(output);
    layout->addWidget(mixing);
    layout->addLayout(lower);
    layout->addStretch(1);

    connect(Device, &QComboBox::currentIndexChanged, this, &TEnvWavePage::DeviceChange);
    // While dragging, only the caption follows the slider; with tracking off, valueChanged applies
    // the length once the slider is released.
    connect(Buffer, &QSlider::sliderMoved, this, &TEnvWavePage::ShowBufferCaption);
    connect(Buffer, &QSlider::valueChanged, this, &TEnvWavePage::BufferChange);
    connect(Polling, &QCheckBox::toggled, this, &TEnvWavePage::OutputOptionChange);
    connect(HardwareBuffer, &QCheckBox::toggled, this, &TEnvWavePage::OutputOptionChange);
    connect(Interpolation, &QCheckBox::toggled, this, [this](bool on) {
        if (Refreshing) return;
        Settings.SetInt("Interpolation", on);
        // The lock keeps the audio side from reading the voice settings halfway through a change.
        TMixerGuard lock(MixerLock());
        Session.Engine.Voices.InterpolationMode = on ? 1 : 0;
    });
    connect(ClickRemoval, &QCheckBox::toggled, this, [this](bool on) {
        if (Refreshing) return;
        Settings.SetInt("Click Removal", on);
        TMixerGuard lock(MixerLock());
        Session.Engine.Voices.ClickRemoval = on;
    });
    connect(Surround, &QCheckBox::toggled, this, [this](bool on) {
        if (Refreshing) return;
        Settings.SetInt("Surround", on);
        TMixerGuard lock(MixerLock());  // read by the output conversion of every block
        Session.Mixer.Settings.SurroundEffect = on;
    });
    connect(Cpu, &TCpuGauge::ticked, this, &TEnvWavePage::ShowUnderruns);
    ShowBufferCaption(0);
    ShowFormat();
    ShowUnderruns();
}

void TEnvWavePage::Refresh() {
    Refreshing = true;
    // Without a hook, the list holds only "(none)".
    const std::vector<std::string> devices = Hooks.AudioDevices ? Hooks.AudioDevices() : std::vector<std::string>{"(none)"};
    {
        // Blocked as well as guarded by Refreshing, so rebuilding the list never calls
        // DeviceChange.
        const QSignalBlocker block(Device);
        Device->clear();
        // The item's data is the device's own name, the text what the list shows.
        for (const std::string& name : devices)
            Device->addItem(name == "(none)" ? ui::Lang::tr("(none)") : QString::fromStdString(name), QString::fromStdString(name));
        Device->setCurrentIndex(Settings.DeviceIndex("DS Driver", Device->count()));
    }
    // The slider follows the mixer's current block length, not the stored "Buffer Length".
    const int32_t block = Session.Mixer.Settings.BlockLength;
    // kAutoBlock maps to the Auto position; any other length is converted to milliseconds and
    // clamped to 0..kMaxBufferMs.
    const int ms = block == TMixer::kAutoBlock ? kAutoBufferPosition : std::clamp(MsOfFrames(block), 0, kMaxBufferMs);
    {
        const QSignalBlocker block(Buffer);
        Buffer->setValue(ms);
    }
    // Called directly because the blocked setValue sends no signal.
    ShowBufferCaption(ms);
    Polling->setChecked(Session.Mixer.Settings.UsePolling);
    // Hardware buffer is read from the settings only; no live mixer field mirrors it here.
    HardwareBuffer->setChecked(Settings.Bool("HardBufBox"));
    Interpolation->setChecked(Session.Engine.Voices.InterpolationMode != 0);
    ClickRemoval->setChecked(Session.Engine.Voices.ClickRemoval);
    Surround->setChecked(Session.Mixer.Settings.SurroundEffect);
    // Cleared before the labels are redrawn; they do not depend on the flag.
    Refreshing = false;
    ShowFormat();
    ShowUnderruns();
}

void TEnvWavePage::ShowFormat() {
    // Rate, 16 bits and stereo are fixed in the text; only whether the mixer is open changes it.
    Format->setText(Session.Mixer.IsOpen() ? ui::Lang::tr("(set at %1Hz %2Bit %3)").arg(kRate).arg(16).arg(ui::Lang::tr("STEREO"))
                                           : ui::Lang::tr("(not opened)"));
}

void TEnvWavePage::ShowUnderruns() {
    Underruns->setText(ui::Lang::tr("underruns: %1").arg(Session.Mixer.UnderrunCount()));
}

bool TEnvWavePage::NoOutput() const {
    // Compares the item data, so the check holds whatever language "(none)" is shown in.
    return Device->count() == 0 || Device->currentData().toString() == "(none)";
}

void TEnvWavePage::ShowBufferCaption(int ms) {
    if (ms != kAutoBufferPosition) {
        BufferText->setText(ui::Lang::tr("Buffer length (%1ms)").arg(ms));
    } else if (Session.Mixer.IsOpen() && !Buffer->isSliderDown()) {
        const int frames = Session.Engine.BlockSize();
        // The milliseconds are shown with one decimal, computed from the engine's current block
        // size.
        BufferText->setText(ui::Lang::tr("Buffer length (Auto: %1 frames, %2ms)").arg(frames).arg(frames * 1000.0 / kRate, 0, 'f', 1));
    } else {
        BufferText->setText(ui::Lang::tr("Buffer length (Auto)"));
    }
}

void TEnvWavePage::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::LanguageChange) return;
    ShowFormat();
    ShowUnderruns();
    ShowBufferCaption(Buffer->value());
    // The "(none)" item is found by its data, since its text is the previous translation.
    if (const int none = Device->findData(QStringLiteral("(none)")); none >= 0) Device->setItemText(none, ui::Lang::tr("(none)"));
}

void TEnvWavePage::DeviceChange(int index) {
    if (Refreshing || index < 0) return;
    Settings.SetInt("DS Driver", index);
    // The hook opens the chosen device; the page only stores the index.
    if (Hooks.ChooseAudioDevice) Hooks.ChooseAudioDevice(index);
    // Redrawn afterwards so the format text reflects whether the device opened.
    ShowFormat();
}

void TEnvWavePage::BufferChange(int ms) {
    if (Refreshing) return;
    const bool automatic = ms == kAutoBufferPosition;
    // An explicit length stays stored under Auto, for the day Auto is left.
    const int frames = automatic ? TMixer::kAutoBlock : std::max(FramesOfMs(ms), int(TMixer::kMinRealTimeBlock));
    Settings.SetInt("Buffer Auto", automatic);
    // Under Auto, "Buffer Length" is left as it is, so the last explicit length is kept.
    if (!automatic) Settings.SetInt("Buffer Length", frames);
    {
        TMixerGuard lock(MixerLock());
        // The block length is written under the lock because the mixer reads it while running.
        Session.Mixer.Settings.BlockLength = frames;
    }
    // Called after the lock is released.
    Session.Mixer.SetBlockSize(frames, true);
    ShowBufferCaption(ms);
}

// Shared by both checkboxes; the output is closed first so the new options apply on reopen.
void TEnvWavePage::OutputOptionChange() {
    if (Refreshing) return;
    const bool wasOpen = Session.Mixer.IsOpen();
    if (wasOpen) Session.Mixer.CloseAudio();
    // Both settings are written from the boxes' current state, whichever one was toggled.
    Settings.SetInt("PollBox", Polling->isChecked());
    Settings.SetInt("HardBufBox", HardwareBuffer->isChecked());
    {
        TMixerGuard lock(MixerLock());
        // Only polling has a live mixer field; the hardware buffer choice is left in the settings.
        Session.Mixer.Settings.UsePolling = Polling->isChecked();
    }
    // The main window reopens it, as for a device chosen (its scope and hint follow).
    if (wasOpen && Hooks.ChooseAudioDevice)
        Hooks.ChooseAudioDevice(Device->currentIndex());
    else if (wasOpen)
        Session.Mixer.OpenAudio();
    ShowFormat();
}

} // namespace pulsaro
