#pragma once
#include <QWidget>

#include "song/ParamId.h"

class QLabel;
class QListWidget;
class QSpinBox;

namespace pulsaro {

class TNoteGrid;
class TSongSession;

// The "MIDI" page of the channel settings: the channel's MIDI output channel, note, patch, bank
// and controller start values. Each change is one undo step; patch, bank and controller values
// go to the MIDI output at once while it is on. GUI thread.
class TChannelMidiPage : public QWidget {
    Q_OBJECT
  public:
    explicit TChannelMidiPage(TSongSession& session, QWidget* parent = nullptr);

    // Shows channel `index` (-1: nothing, controls disabled) and fills every control from the
    // channel without changing the song.
    void SetChannel(int index);
    int Channel() const { return Index; }
    // Reads every control again (after undo, redo or a load).
    void Refresh();
    // The page has no automated controls; kept for the window's common calls.
    void MoveControl(TParamId, int32_t) {}

    QListWidget* ChannelList() const { return Channels; }
    QSpinBox* NoteBox() const { return NoteNumber; }
    QLabel* NoteLabel() const { return NoteCaption; }
    TNoteGrid* Grid() const { return Notes; }
    QSpinBox* PatchBox() const { return Patch; }
    QSpinBox* BankBox() const { return Bank; }
    QSpinBox* ControllerBox() const { return Controller; }
    QSpinBox* ControllerValueBox() const { return ControllerValue; }

  signals:
    void edited();

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void SetMidiChannel(int row);
    void SetNote(int note);
    void SetPatchOrBank(bool patch, int value);
    void ShowController();
    void SetControllerValue(int value);
    void ShowNote(int note);

    TSongSession& Session;
    int Index = -1;
    QListWidget* Channels = nullptr;
    QLabel* NoteCaption = nullptr;
    QSpinBox* NoteNumber = nullptr;
    TNoteGrid* Notes = nullptr;
    QSpinBox* Patch = nullptr;
    QSpinBox* Bank = nullptr;
    QSpinBox* Controller = nullptr;
    QSpinBox* ControllerValue = nullptr;
};

} // namespace pulsaro
