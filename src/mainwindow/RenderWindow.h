#pragma once
#include <QDialog>
#include <atomic>
#include <string>

#include "engine/OfflineRender.h"
#include "engine/RenderThread.h"
#include "song/UserInterface.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSlider;
class QTimer;

namespace pulsaro {

class TMixer;
class TSong;
class TSettings;

// The "WAV rendering" window: the render options, the figures of the render, the progress
// gauge and cancel. The render runs on a TRenderThread; its progress reaches this window through
// atomics read by a GUI timer (the render thread never waits for the GUI while it holds
// MixerLock) and its end through a queued call. GUI thread.
class TRenderWindow : public QDialog, private TUserInterface {
    Q_OBJECT
  public:
    TRenderWindow(TMixer& mixer, TSettings& settings, QWidget* parent = nullptr);
    ~TRenderWindow() override;

    // Prepares a render to `outputName`: `mp3` ticks "MP3" and unticks "WAV", otherwise the
    // reverse. Reads the stored options and refreshes the figures. `projectFile` names the song
    // in the wave file when it has no title.
    void Prepare(const std::string& outputName, bool mp3, const std::string& projectFile = {});
    TRenderOptions Options() const;
    // Starts rendering (the OK button); false when a render is already running.
    bool StartRender();
    void CancelRender() { Thread.Cancel(); }
    // Cancels a render in progress and waits for its end (5 s at most) with the events flowing,
    // as the render reports to the window.
    void CancelAndWait();
    bool Rendering() const { return Thread.Running() || Busy; }
    const TRenderResult& LastResult() const { return Result; }

  signals:
    void renderFinished(const QString& fileName, bool ok);

  protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void reject() override;

  private:
    void RefreshInfo();
    void Finished(const TRenderResult& result);
    void PollProgress();
    void SetIdle(bool idle);
    // The render thread's progress (render thread, MixerLock held: atomics only).
    void RenderProgress(int64_t done, int64_t total, int32_t bar, int32_t bars) override;

    TMixer& Mixer;
    TSong& Song;
    TSettings& Settings;
    std::string OutputName, ProjectFile;
    TRenderThread Thread;
    TRenderOptions Running;
    TRenderResult Result;
    bool Busy = false;
    std::atomic<int64_t> DoneFrames{0}, TotalFrames{0};
    std::atomic<int32_t> Bar{1}, Bars{1};

    QCheckBox *WAVBox, *MP3Box, *MonoBox, *SaveNFOBox, *AcidBox, *HQBox;
    QRadioButton *CutRemain, *LeaveRemain, *WrapRemain;
    QSlider* BitrateSlider;
    QLabel *BitrateLabel, *BarLabel, *TempoLabel, *LengthLabel, *DiskLabel;
    QComboBox *IPBox, *WFBox;
    QProgressBar* RenderGauge;
    QPushButton *OkButton, *CancelButton;
    QTimer* ProgressTimer;
};

} // namespace pulsaro
