#pragma once
#include <QDialog>
#include <atomic>
#include <functional>
#include <thread>

#include "engine/StemRender.h"
#include "song/UserInterface.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTimer;

namespace pulsaro {

class TMixer;

// "Render to > Stems...": every channel (or every effect track and the master) and the mix to
// wave files of their own in one folder, in one pass, with the render window's depth, tail and
// interpolation. The render runs on a thread of its own; its progress reaches the window through
// atomics read by a timer, its end through a queued call. Cancel leaves nothing written. GUI
// thread.
class TStemWindow : public QDialog, private TUserInterface {
    Q_OBJECT
  public:
    TStemWindow(TMixer& mixer, QWidget* parent = nullptr);
    ~TStemWindow() override;  // cancels a running render and waits for it

    // Shows the window for `folder` with the render options `base` (depth, tail, interpolation).
    void Prepare(const QString& folder, const TRenderOptions& base);
    QString Folder() const;
    void SetSplit(TStemSplit split);
    // "Render" and "Cancel" as their buttons run them; StartRender is false while one runs or
    // when the folder cannot be made.
    bool StartRender();
    void CancelRender() { CancelFlag = true; }
    bool Rendering() const { return Busy; }
    const TStemResult& LastResult() const { return Result; }
    // The folder dialog ("" = cancelled); tests replace it.
    std::function<QString(const QString& start)> ChooseFolder;

  signals:
    void stemsFinished(bool ok, int files, const QString& folder);

  protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

  private:
    void Finished(const TStemResult& result);
    void PollProgress();
    // The render thread's progress (MixerLock held: atomics only).
    void RenderProgress(int64_t done, int64_t total, int32_t bar, int32_t bars) override;

    TMixer& Mixer;
    TRenderOptions Base;
    TStemResult Result;
    std::thread Thread;
    std::atomic<bool> CancelFlag{false};
    bool Busy = false;
    std::atomic<int64_t> DoneFrames{0}, TotalFrames{1};
    QLineEdit* FolderEdit;
    QRadioButton *ByChannel, *ByTrack;
    QProgressBar* Gauge;
    QLabel* Status;
    QPushButton *BrowseButton, *RenderButton, *CancelButton;
    QTimer* ProgressTimer;
};

} // namespace pulsaro
