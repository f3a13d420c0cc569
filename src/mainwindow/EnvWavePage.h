#pragma once
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QSlider;

namespace pulsaro {

class TCpuGauge;
class TSettings;
class TSongSession;
struct TEnvHooks;

// The "Wave" page of the environment settings: the audio output device with its format, the
// mixing buffer length, the underrun count, the output and sound options and the CPU gauge.
// GUI thread.
class TEnvWavePage : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kMaxBufferMs = 500;
    // The slider's first position, left of 0 ms: the block follows the device ("Auto").
    static constexpr int kAutoBufferPosition = -1;

    TEnvWavePage(TSongSession& session, TSettings& settings, TEnvHooks& hooks, QWidget* parent = nullptr);

    // Fills the device list and sets every control from the mixer, the engine and the settings.
    void Refresh();
    // "(set at 44100Hz 16Bit STEREO)" while the output is open, else "(not opened)".
    void ShowFormat();
    void ShowUnderruns();
    // The device list shows "(none)".
    bool NoOutput() const;

    QComboBox* DeviceList() const { return Device; }
    QLabel* FormatLabel() const { return Format; }
    // Positions kAutoBufferPosition, then 0..kMaxBufferMs milliseconds.
    QSlider* BufferSlider() const { return Buffer; }
    QLabel* BufferCaption() const { return BufferText; }
    QLabel* UnderrunLabel() const { return Underruns; }
    QCheckBox* PollingBox() const { return Polling; }
    QCheckBox* HardwareBufferBox() const { return HardwareBuffer; }
    QCheckBox* InterpolationBox() const { return Interpolation; }
    QCheckBox* ClickRemovalBox() const { return ClickRemoval; }
    QCheckBox* SurroundBox() const { return Surround; }
    TCpuGauge* Gauge() const { return Cpu; }

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void DeviceChange(int index);
    void BufferChange(int ms);
    void ShowBufferCaption(int ms);
    // "Use polling" and "Use hardware buffer": the output is closed, both stored, and reopened.
    void OutputOptionChange();

    TSongSession& Session;
    TSettings& Settings;
    TEnvHooks& Hooks;
    QComboBox* Device = nullptr;
    QLabel* Format = nullptr;
    QSlider* Buffer = nullptr;
    QLabel* BufferText = nullptr;
    QLabel* Underruns = nullptr;
    QCheckBox* Polling = nullptr;
    QCheckBox* HardwareBuffer = nullptr;
    QCheckBox* Interpolation = nullptr;
    QCheckBox* ClickRemoval = nullptr;
    QCheckBox* Surround = nullptr;
    TCpuGauge* Cpu = nullptr;
    bool Refreshing = false;
};

} // namespace pulsaro
