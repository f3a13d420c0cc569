/*
 * Edits song-wide settings: pattern length and the visual repeat block, the timebase, the three
 * Kestrel delay wheels with the delay steps slider, and logarithmic levels. Each control writes
 * straight to the song through a setter or ParamAccess, and the pattern length and timebase
 * handlers stop playback first. Refresh and RefreshDelay read the song back with Refreshing set,
 * and partly with signals blocked, so those writes are not treated as user edits. After a length
 * or timebase change the page emits a signal so other views can follow.
 */
#include "editors/SongPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include "automation/Timebase.h"
#include "engine/Engine.h"
#include "song/ParamAccess.h"
#include "song/ParamId.h"
#include "song/Song.h"
#include "song/SongSettings.h"
#include "ui/Wheel.h"
#include "ui/Language.h"

namespace pulsaro {

namespace {

// These are the timebases offered, multiples of 24 from 24 to 192; TimebaseChange parses the
// chosen text back into a number.
constexpr const char* kTimebases[] = {"24", "48", "72", "96", "120", "144", "168", "192"};

// Builds a horizontal bar with the given range and page step, at least 220 pixels wide.
QScrollBar* MakeBar(int minimum, int maximum, int pageStep, QWidget* parent) {
    auto* bar = new QScrollBar(Qt::Horizontal, parent);
    bar->setRange(minimum, maximum);
    bar->setPageStep(pageStep);
    bar->setMinimumWidth(220);
    return bar;
}

} // namespace

TSongPage::TSongPage(TSong& song, TEngine& engine, TAutomation& automation, QWidget* parent)
    : QWidget(parent), Song(song), Engine(engine), Automation(automation) {
    auto* lengthGroup = new QGroupBox(QT_TRANSLATE_NOOP("Pulsaro", "Pattern length"), this);
    // The pattern length runs from 8 to 64 in page steps of 16, and the repeat block from 1 to 64
    // in page steps of 4.
    LengthBar = MakeBar(8, 64, 16, lengthGroup);
    RepeatBar = MakeBar(1, 64, 4, lengthGroup);
    LengthLabel = new QLabel(lengthGroup);
    RepeatLabel = new QLabel(lengthGroup);
    auto* lengthGrid = new QGridLayout(lengthGroup);
    lengthGrid->addWidget(new QLabel(QT_TRANSLATE_NOOP("Pulsaro", "Pattern length"), lengthGroup), 0, 0);
    lengthGrid->addWidget(LengthBar, 0, 1);
    lengthGrid->addWidget(LengthLabel, 0, 2);
    lengthGrid->addWidget(new QLabel(QT_TRANSLATE_NOOP("Pulsaro", "Repeat block (visual)"), lengthGroup), 1, 0);
    lengthGrid->addWidget(RepeatBar, 1, 1);
    lengthGrid->addWidget(RepeatLabel, 1, 2);
    lengthGrid->addWidget(new QLabel(QT_TRANSLATE_NOOP("Pulsaro", "Timebase (PPQ)"), lengthGroup), 2, 0);
    Timebase = new QComboBox(lengthGroup);
    for (const char* entry : kTimebases) Timebase->addItem(entry);
    lengthGrid->addWidget(Timebase, 2, 1, Qt::AlignLeft);

    auto* delayGroup = new QGroupBox(QT_TRANSLATE_NOOP("Pulsaro", "Kestrel delay line"), this);
    auto* delayGrid = new QGridLayout(delayGroup);
    const char* wheelNames[] = {QT_TRANSLATE_NOOP("Pulsaro", "Delay feedback"), QT_TRANSLATE_NOOP("Pulsaro", "Delay panning"),
                                QT_TRANSLATE_NOOP("Pulsaro", "Delay volume")};
    // Maximum and reset value for each wheel in order: feedback 0..127 resetting to 64, panning
    // 0..128 resetting to 64, volume 0..128 resetting to 128.
    const int wheelMax[] = {127, 128, 128};
    const int wheelReset[] = {64, 64, 128};
    for (int n = 0; n < 3; ++n) {
        auto* wheel = new ui::TWheel(0, wheelMax[n], wheelReset[n], delayGroup);
        wheel->setToolTip(wheelNames[n]);
        Wheels[size_t(n)] = wheel;
        delayGrid->addWidget(wheel, 0, n, Qt::AlignHCenter);
        delayGrid->addWidget(new QLabel(wheelNames[n], delayGroup), 1, n, Qt::AlignHCenter);
        // Wheel n drives the parameter n places after kParamKestrelDelayFeedback, so the three ids
        // must follow one another in the order of wheelNames. RefreshDelay likewise reads
        // KestrelDelay[0..2] for the wheels.
        const TParamId id = kParamKestrelDelayFeedback + n;
        connect(wheel, &ui::TValueControl::valueChanged, this,
                [this, id](int value) { ParamAccess(Song, id, value, kPaSliderFlags); });
        connect(wheel, &ui::TValueControl::released, this, [this] { Song.History.Close(); });
    }
    DelaySteps = new QSlider(Qt::Horizontal, delayGroup);
    // The delay runs from 0 to 768 steps, with a page step and tick every 48, which gives 16 ticks
    // across the slider.
    DelaySteps->setRange(0, 768);
    DelaySteps->setPageStep(48);
    DelaySteps->setTickInterval(48);
    DelaySteps->setTickPosition(QSlider::TicksBelow);
    DelaySteps->setToolTip(QT_TRANSLATE_NOOP("Pulsaro", "Delay steps"));
    delayGrid->addWidget(new QLabel(QT_TRANSLATE_NOOP("Pulsaro", "Delay steps"), delayGroup), 2, 0);
    delayGrid->addWidget(DelaySteps, 2, 1, 1, 2);

    auto* soundGroup = new QGroupBox(QT_TRANSLATE_NOOP("Pulsaro", "Sound"), this);
    LogLevels = new QCheckBox(QT_TRANSLATE_NOOP("Pulsaro", "Logarithmic levels"), soundGroup);
    LogLevels->setToolTip(QT_TRANSLATE_NOOP("Pulsaro", "For more realistic envelopes"));
    (new QVBoxLayout(soundGroup))->addWidget(LogLevels);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lengthGroup);
    layout->addWidget(delayGroup);
    layout->addWidget(soundGroup);
    layout->addStretch(1);

    connect(LengthBar, &QScrollBar::valueChanged, this, &TSongPage::PatternLengthChange);
    connect(RepeatBar, &QScrollBar::valueChanged, this, &TSongPage::PatternLengthChange);
    connect(Timebase, &QComboBox::currentIndexChanged, this, &TSongPage::TimebaseChange);
    connect(DelaySteps, &QSlider::valueChanged, this, [this](int steps) {
        // RefreshDelay sets the slider while Refreshing is true, so a refresh neither writes the
        // song nor touches the engine.
        if (Refreshing) return;
        SetKestrelDelaySteps(Song, steps);
        // After the step count changes, the engine's delay length is set again from the song.
        Engine.SetKestrelDelayLength();
        Song.UI->ShowHint(StepTimeText(ui::Tr("Delay steps").toStdString(), steps));
        Song.UI->RefreshMainWindow();
    });
    connect(DelaySteps, &QSlider::sliderReleased, this, [this] { Song.History.Close(); });
    connect(LogLevels, &QCheckBox::toggled, this, [this](bool on) {
        if (Refreshing) return;
        // The engine rebuilds its level tables from the flag at the next block.
        SetLogarithmicLevels(Song, on);
    });
    Refresh();
}

void TSongPage::Refresh() {
    Refreshing = true;
    {
        // The blockers keep setValue and setCurrentIndex from calling PatternLengthChange and
        // TimebaseChange during the refresh.
        const QSignalBlocker a(LengthBar), b(RepeatBar), c(Timebase);
        LengthBar->setValue(Song.NotesPerPattern);
        RepeatBar->setValue(Song.RepeatBlock);
        const int index = Timebase->findText(QString::number(Song.PPQ));
        if (index >= 0)
            Timebase->setCurrentIndex(index);
        else
            Timebase->setCurrentText(QString::number(Song.PPQ));
    }
    // This control is not blocked; its toggled handler checks Refreshing instead.
    LogLevels->setChecked(Song.LogarithmicLevels);
    ShowBarValues();
    Refreshing = false;
    // RefreshDelay sets and clears Refreshing itself, so it runs after the flag is cleared here.
    RefreshDelay();
}

void TSongPage::RefreshDelay() {
    Refreshing = true;
    for (int n = 0; n < 3; ++n) Wheels[size_t(n)]->SetValue(Song.KestrelDelay[size_t(n)]);
    DelaySteps->setValue(Song.KestrelDelay[3]);
    Refreshing = false;
}

void TSongPage::ShowBarValues() {
    LengthLabel->setText(QString::number(LengthBar->value()));
    RepeatLabel->setText(QString::number(RepeatBar->value()));
}

void TSongPage::PatternLengthChange() {
    if (Refreshing || Song.Channels.empty()) return;  // start-up: no channel list yet
    // Playback is stopped before the pattern length changes in the song.
    if (Engine.Playing) Engine.StopPlayback();
    SetPatternLength(Song, LengthBar->value(), RepeatBar->value());
    {
        // The bars take back what the song stored, with signals blocked so this handler does not
        // run again. The bars therefore show the song's values even if they differ from the ones
        // passed in.
        const QSignalBlocker a(LengthBar), b(RepeatBar);
        LengthBar->setValue(Song.NotesPerPattern);
        RepeatBar->setValue(Song.RepeatBlock);
    }
    ShowBarValues();
    emit patternLengthChanged();
}

void TSongPage::TimebaseChange() {
    if (Refreshing) return;
    if (Engine.Playing) Engine.StopPlayback();
    // The timebase is read from the combo box's text, not its index, and passed to ChangeTimebase
    // together with the automation.
    const int ppq = ParseTimebase(Timebase->currentText().toStdString());
    // When ChangeTimebase returns false, the page skips the refresh and emits nothing.
    if (!ChangeTimebase(Song, Automation, ppq)) return;
    // Refresh reloads every control from the song, so the combo box then shows the song's PPQ.
    Refresh();
    emit timebaseChanged();
}

} // namespace pulsaro
