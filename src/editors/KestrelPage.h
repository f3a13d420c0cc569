#pragma once
#include <QWidget>
#include <functional>
#include <map>
#include <vector>

#include "song/ParamId.h"

class QAction;
class QComboBox;
class QLabel;
class QPushButton;

namespace pulsaro {

class TSong;
class TKestrelEnvelope;
namespace ui {
class TWheel;
}

// The "Kestrel" page of the channel settings: every saved synth parameter of one Kestrel channel
// as wheels, selectors and the oscillator sync button, with the envelope picture. Every change
// goes through ParamAccess (so it is recorded as automation while recording and shown in the hint
// bar) and one gesture is one undo step of song.History. GUI thread.
class TKestrelPage : public QWidget {
    Q_OBJECT
  public:
    explicit TKestrelPage(TSong& song, QWidget* parent = nullptr);

    // Shows channel `index` (-1 or a sample channel: the controls are disabled) and reads every
    // control from the song without changing it.
    void SetChannel(int index);
    int Channel() const { return Index; }
    // Reads every control again (after undo, redo, a state load or recorded automation).
    void Refresh();
    // TUserInterface::MoveControl for the shown channel: moves the control of `id` to `value`.
    void MoveControl(TParamId id, int32_t value);

    ui::TWheel* Wheel(int sub) const;
    QComboBox* Selector(int sub) const;
    QPushButton* SyncButton() const { return Sync; }
    TKestrelEnvelope* Envelope() const { return EnvelopeView; }

    // Called when an oscillator shape is set to 4 (the channel's sample) and the channel has no
    // sample: the window opens its sample dialog. Replaced by the tests.
    std::function<void(int channel)> AskForSample;

  signals:
    // A gesture changed the song (the window refreshes its title and undo items).
    void edited();

  private:
    QWidget* AddWheel(int sub, int reset);
    QWidget* AddSelector(int sub, const QStringList& items);
    void Change(int sub, int value);
    void EndGesture();
    void ShowValue(int sub, int value);
    void UpdateEnvelope();

    TSong& Song;
    int Index = -1;
    std::map<int, ui::TWheel*> Wheels;
    std::map<int, QLabel*> Readouts;
    std::map<int, QComboBox*> Selectors;
    std::vector<QAction*> ShapeLoaders;  // "Load &oscillator shape..." of the two shape selectors
    QPushButton* Sync = nullptr;
    TKestrelEnvelope* EnvelopeView = nullptr;
};

} // namespace pulsaro
