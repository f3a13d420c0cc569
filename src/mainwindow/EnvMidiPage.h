#pragma once
#include <QWidget>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QPushButton;
class QSpinBox;

namespace pulsaro {

class TSettings;
class TSongSession;
struct TEnvHooks;

// The "MIDI" page of the environment settings: the four MIDI device lists, the bank select
// method, the master sync delay, the JACK transport sync and the remote-control options. A device chosen is stored at
// once; its port is closed and reopened only while its function is on. Works without a MIDI
// object too (the settings alone). GUI thread.
class TEnvMidiPage : public QWidget {
    Q_OBJECT
  public:
    TEnvMidiPage(TSongSession& session, TSettings& settings, TEnvHooks& hooks, QWidget* parent = nullptr);

    // Fills the device lists and sets every control from the open ports and the settings.
    void Refresh();
    // The MIDI output list shows "(none)".
    bool NoOutput() const;

    QComboBox* OutputList() const { return Output; }
    QComboBox* MasterSyncList() const { return MasterSync; }
    QComboBox* RemoteInputList() const { return RemoteInput; }
    QComboBox* SlaveSyncList() const { return SlaveSync; }
    QComboBox* BankSelectList() const { return BankSelect; }
    QSpinBox* SyncDelayBox() const { return SyncDelay; }
    QComboBox* JackTransportList() const { return JackTransport; }
    QCheckBox* AutoAcceptBox() const { return AutoAccept; }
    QPushButton* DeleteMappingButton() const { return DeleteMapping; }

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void OutputChange(int index);
    void MasterSyncChange(int index);
    void RemoteInputChange(int index);
    void SlaveSyncChange(int index);
    // Shows the port's "Error|..." message, outside MixerLock.
    void Report(const std::string& error);

    TSongSession& Session;
    TSettings& Settings;
    TEnvHooks& Hooks;
    QComboBox* Output = nullptr;
    QComboBox* MasterSync = nullptr;
    QComboBox* RemoteInput = nullptr;
    QComboBox* SlaveSync = nullptr;
    QComboBox* BankSelect = nullptr;
    QSpinBox* SyncDelay = nullptr;
    QComboBox* JackTransport = nullptr; // off, follow, lead
    QCheckBox* AutoAccept = nullptr;
    QPushButton* DeleteMapping = nullptr;
    bool Refreshing = false;
};

} // namespace pulsaro
