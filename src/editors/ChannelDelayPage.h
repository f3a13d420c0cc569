#pragma once
#include <QWidget>
#include <map>

#include "song/ParamId.h"

class QCheckBox;
class QLabel;
class QSlider;
class QSpinBox;

namespace pulsaro {

class TSongSession;
namespace ui {
class TWheel;
}

// The "DELAY" page of the channel settings: the echoes of one sample channel. The five wheels go
// through ParamAccess (recorded as automation while recording, value in the hint bar); the
// number of echoes, the echo spacing, the flags and the shift are channel edits. One gesture is
// one undo step of song.History. GUI thread.
class TChannelDelayPage : public QWidget {
    Q_OBJECT
  public:
    explicit TChannelDelayPage(TSongSession& session, QWidget* parent = nullptr);

    // Shows channel `index` (-1 or a Kestrel channel: the controls are disabled) and reads every
    // control from the song without changing it.
    void SetChannel(int index);
    int Channel() const { return Index; }
    // Reads every control again (after undo, redo, a load or recorded automation).
    void Refresh();
    // TUserInterface::MoveControl for the shown channel: moves the control of `id` to `value`.
    void MoveControl(TParamId id, int32_t value);

    ui::TWheel* Wheel(int sub) const;
    QSpinBox* Echoes() const { return EchoBox; }
    QSlider* DelaySteps() const { return StepsSlider; }
    QSlider* Shift() const { return ShiftSlider; }
    QCheckBox* Shuffled() const { return ShuffledBox; }
    QCheckBox* PingPong() const { return PingPongBox; }

  signals:
    // A gesture changed the song (the window refreshes its title and undo items).
    void edited();

  private:
    QWidget* AddWheel(int sub, const char* name, int minimum, int maximum, int reset);
    QSlider* AddSlider(int sub, int maximum, int pageStep, QLabel*& readout);
    void WheelChange(int sub, int value);
    void SliderChange(int sub, int value);
    void EchoesChange(int value);
    void FlagChange(uint8_t bit, bool on);
    void EndGesture();
    void ShowValue(int sub, int value);

    TSongSession& Session;
    int Index = -1;
    bool Filling = false;
    std::map<int, ui::TWheel*> Wheels;
    std::map<int, QLabel*> Readouts;
    QSpinBox* EchoBox = nullptr;
    QSlider* StepsSlider = nullptr;
    QSlider* ShiftSlider = nullptr;
    QLabel* StepsReadout = nullptr;
    QLabel* ShiftReadout = nullptr;
    QCheckBox* ShuffledBox = nullptr;
    QCheckBox* PingPongBox = nullptr;
};

} // namespace pulsaro
