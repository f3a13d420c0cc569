#pragma once
#include <QDialog>
#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "engine/RecordTake.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTimer;

namespace pulsaro {

class TAudioCapture;
class TEngine;
class TRecordWave;

// What the quick recording box needs of the program around it. GUI thread.
struct TRecordHooks {
    // Frees the sound card before a take, and opens the output again after it.
    std::function<void()> CloseAudio;
    std::function<void()> OpenAudio;
    // Loads the saved file into the target channel (with automatic naming and refresh).
    std::function<void(int channel, const std::string& file)> LoadChannel;
    // The sample browser reads its folders again after a save.
    std::function<void()> RebuildBrowser;
    // Runs the first configured wave editor tool on `file` (the saved take; "" before a save:
    // the tool's usual file); empty: the "wave editor" button is disabled.
    std::function<void(const std::string& file)> RunWaveEditor;
    // The save dialog: the chosen file name, or "" when cancelled. Empty: a file dialog.
    std::function<QString(const QString& title, const QString& proposed)> ChooseSaveName;
    // An error message box. Empty: a message box.
    std::function<void(const QString& caption, const QString& text)> Problem;
};

// The quick recording box: records 1..10 seconds from the audio input, shows the take's waveform
// with two bounds the mouse moves, plays the part between them, saves it as
// Samples/Recorded/Recorded_N.wav and, when it closes after a save, loads that file into the
// channel it was opened for. The output is closed while a take runs so the card is free. GUI
// thread; the trimmed take changes under MixerLock. Destroy it before the engine, or close it
// first (closing stops its voices and forgets the take).
class TRecordForm : public QDialog {
    Q_OBJECT
  public:
    static constexpr const char* kCaption = QT_TRANSLATE_NOOP("Pulsaro", "Quick recording box");

    TRecordForm(TEngine& engine, int channel, std::string samplesFolder, TRecordHooks hooks,
                QWidget* parent = nullptr);
    ~TRecordForm() override;

    // The audio API to record through ("JACK", "ALSA", "PulseAudio": the output device's);
    // empty: the first that has an input.
    std::string CaptureApi;

    int Channel() const { return Target; }
    const TRecordTake& Take() const { return RecordTake; }
    const std::string& SavedFile() const { return Saved; }
    bool Capturing() const;

    // The buttons' actions (also the tests' way in).
    void Record();
    void Listen();
    void Save();
    // "cancel"/"ok": ends a running take, otherwise closes the box.
    void CancelOrOk();
    // Ends the running take now with what was captured.
    void EndTake();

    QSpinBox* LengthSelect = nullptr;
    QPushButton* RecBtn = nullptr;
    QPushButton* ListenBtn = nullptr;
    QPushButton* SaveBtn = nullptr;
    QPushButton* EditBtn = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* OkBtn = nullptr;
    QProgressBar* Gauge = nullptr;
    TRecordWave* Wave = nullptr;

  protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void UpdateTitle();
    void Poll();
    void Finish();

    TEngine& Engine;
    int Target;
    std::string Samples;
    TRecordHooks Hooks;
    TRecordTake RecordTake;
    std::unique_ptr<TAudioCapture> Capture;
    QTimer* Progress;
    std::string Saved;
    // What the title adds to the caption: nothing, the reminder to save the take, or its file.
    enum class TTitle { Plain, Reminder, Saved } Title = TTitle::Plain;
    QString SavedName;  // the saved take's file name, for the title
};

// The take's waveform in stereo with the two bounds; the mouse moves them.
class TRecordWave : public QWidget {
    Q_OBJECT
  public:
    TRecordWave(TEngine& engine, TRecordTake& take, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {400, 120}; }

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    TEngine& Engine;
    TRecordTake& Take;
};

} // namespace pulsaro
