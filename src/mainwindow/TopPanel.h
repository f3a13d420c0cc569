#pragma once
#include <QWidget>
#include <array>
#include <cstdint>

class QAbstractButton;
class QAction;
class QToolButton;

namespace pulsaro {

class TMainWindow;
struct TSkinPictures;
namespace ui {
class TDigitDisplay;
class TLamp;
class TPatternPad;
class TScope;
class TUpDown;
class TVerticalSlider;
} // namespace ui

// The main window's top panel: the transport buttons, the tempo and pattern displays, the
// pattern pad, the master sliders, the oscilloscope with the grid-mode buttons and the MIDI
// lamps. Its controls act on the window's song through the window's commands. GUI thread.
class TTopPanel : public QWidget {
    Q_OBJECT
  public:
    explicit TTopPanel(TMainWindow& window);

    QToolButton* PlayButton() const { return PlayBtn; }
    QToolButton* ModeButton() const { return ModeBtn; }
    QToolButton* RecordButton() const { return RecordBtn; }
    // The button that starts the sibling program Trackmoor ("Trackmoor path").
    QToolButton* SiblingButton() const { return SiblingBtn; }
    ui::TDigitDisplay* PatternDigits() const { return PatternDisplay; }
    ui::TUpDown* PatternUpDown() const { return PatternCounter; }
    ui::TDigitDisplay* TempoDigits() const { return TempoDisplay; }
    ui::TUpDown* TempoUpDown() const { return TempoCounter; }
    // The tempo menu's "&Twice slower", checked while on.
    QAction* TwiceSlowerAction() const { return TwiceSlower; }
    // The master slider of ParamId 0x40000000 + n (0 volume, 1 shuffle, 2 pitch, 3 resonance,
    // 4 cutoff); its position is the slider's mirror of the value.
    ui::TVerticalSlider* MasterSlider(int n) const { return MasterSliders[static_cast<size_t>(n)]; }
    ui::TScope* Scope() const { return ScopeView; }
    // The toggle button of grid mode 1 or 2.
    QAbstractButton* GridModeButton(int mode) const { return GridModeButtons[static_cast<size_t>(mode - 1)]; }
    // The "|Keyboard edit" (face 0) and "|Graph edit" (face 1) buttons of the step piano roll.
    QAbstractButton* PianoFaceButton(int face) const { return PianoFaceButtons[static_cast<size_t>(face)]; }
    ui::TPatternPad* Pad() const { return PatternPadWidget; }
    // The MIDI input activity light and the MIDI sync beat lamp.
    ui::TLamp* MidiInputLamp() const { return MidiLamp; }
    ui::TLamp* SyncBeatLamp() const { return SyncLamp; }

    // The controls follow the song (after loads and commands): tempo, pattern, master sliders,
    // the pad's current pattern and the mode button.
    void Refresh();
    // A value moved by the core: the tempo displays, a master slider (n as in MasterSlider).
    void ShowTempo(int32_t bpm);
    void ShowMasterValue(int n, int32_t value);
    // The oscilloscope: its on/off state (stored, and told to the mixer) and its copy of the block.
    void SetScopeOn(bool on);
    void UpdateScope();
    // A skin's pictures of the transport buttons, digits, counters, slider knobs, pad and scope.
    void SetPictures(const TSkinPictures& pictures);

  private:
    // A master slider moved by the user: the value goes through ParamAccess.
    void MasterSliderMoved(int n, int position);

    TMainWindow& Window;
    QToolButton* PlayBtn = nullptr;
    QToolButton* ModeBtn = nullptr;
    QToolButton* RecordBtn = nullptr;
    QToolButton* SiblingBtn = nullptr;
    ui::TDigitDisplay* PatternDisplay = nullptr;
    ui::TUpDown* PatternCounter = nullptr;
    ui::TDigitDisplay* TempoDisplay = nullptr;
    ui::TUpDown* TempoCounter = nullptr;
    QAction* TwiceSlower = nullptr;
    std::array<ui::TVerticalSlider*, 5> MasterSliders{};
    ui::TScope* ScopeView = nullptr;
    std::array<QAbstractButton*, 2> GridModeButtons{};
    std::array<QAbstractButton*, 2> PianoFaceButtons{};
    ui::TPatternPad* PatternPadWidget = nullptr;
    ui::TLamp* MidiLamp = nullptr;
    ui::TLamp* SyncLamp = nullptr;
};

} // namespace pulsaro
