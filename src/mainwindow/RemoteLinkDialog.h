#pragma once
#include <QDialog>

class QCheckBox;
class QLabel;
class QSpinBox;

namespace pulsaro {

class TMidi;
class TRemoteLinkEdit;

// The "MIDI remote controlling" dialog: links one control to a MIDI controller. It edits the
// link model of TMidi (opened by the caller with EditRemoteLink), which incoming controllers also
// feed while the dialog is open; Ok ("Enter") stores the link in the controller map.
class TRemoteLinkDialog : public QDialog {
    Q_OBJECT
  public:
    TRemoteLinkDialog(TMidi& midi, const QString& name, QWidget* parent = nullptr);
    ~TRemoteLinkDialog() override;

    // Shows what the model holds now (after incoming MIDI).
    void Refresh();
    // Incoming MIDI accepted the link already: close without touching the model again.
    void AcceptedFromMidi();

    QSpinBox* ChannelBox() const { return Channel; }
    QSpinBox* ControllerBox() const { return Controller; }
    QLabel* ValueLabel() const { return Value; }
    QCheckBox* AutoDetectBox() const { return AutoDetect; }
    QCheckBox* RemoveConflictsBox() const { return RemoveConflicts; }
    // True while the chosen keys overlap another entry of the map (the caption shows it in red).
    bool ShowsConflict() const { return Conflict; }

    void accept() override;
    void reject() override;

  private:
    void TakeFromControls();
    void ShowConflict();

    TMidi& Midi;
    QSpinBox* Channel;
    QSpinBox* Controller;
    QLabel* Value;
    QCheckBox* AutoDetect;
    QCheckBox* RemoveConflicts;
    bool Conflict = false;
    bool Closed = false;
    bool Filling = false;
};

} // namespace pulsaro
