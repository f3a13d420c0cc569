#pragma once
#include <QWidget>
#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QScrollBar;
class QSlider;

namespace pulsaro {

class TSong;
class TEngine;
class TAutomation;
namespace ui {
class TWheel;
}

// The "Song" page of the song settings: pattern length and repeat block, timebase, the Kestrel
// delay line and the level curve. Every user change is one undo step of song.History under
// MixerLock (the core functions take it). GUI thread.
class TSongPage : public QWidget {
    Q_OBJECT
  public:
    TSongPage(TSong& song, TEngine& engine, TAutomation& automation, QWidget* parent = nullptr);

    // Sets every control from the song without treating it as a user change.
    void Refresh();
    // The delay wheels and slider from the current KestrelDelay (when the window is shown).
    void RefreshDelay();

    QScrollBar* PatternLengthBar() const { return LengthBar; }
    QScrollBar* RepeatBlockBar() const { return RepeatBar; }
    QComboBox* TimebaseList() const { return Timebase; }
    ui::TWheel* DelayWheel(int n) const { return Wheels[size_t(n)]; }
    QSlider* DelayStepsSlider() const { return DelaySteps; }
    QCheckBox* LogarithmicLevelsBox() const { return LogLevels; }

  signals:
    // The pattern length or the repeat block changed: the main window redraws and lays out the
    // grid rows and refreshes the event editors.
    void patternLengthChanged();
    // The timebase changed: the event editors are refreshed and re-zoomed.
    void timebaseChanged();

  private:
    void PatternLengthChange();
    void TimebaseChange();
    void ShowBarValues();

    TSong& Song;
    TEngine& Engine;
    TAutomation& Automation;
    QScrollBar* LengthBar = nullptr;
    QScrollBar* RepeatBar = nullptr;
    QLabel* LengthLabel = nullptr;
    QLabel* RepeatLabel = nullptr;
    QComboBox* Timebase = nullptr;
    std::array<ui::TWheel*, 3> Wheels{};
    QSlider* DelaySteps = nullptr;
    QCheckBox* LogLevels = nullptr;
    bool Refreshing = false;
};

} // namespace pulsaro
