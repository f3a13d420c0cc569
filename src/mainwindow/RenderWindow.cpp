/*
 * Sets up and runs one render of the song to WAV, MP3 or both. Prepare loads the remembered
 * settings and the output name. Options reads the controls into a TRenderOptions, which
 * RefreshInfo uses for the preview figures and StartRender freezes into Running for the render
 * thread. Progress lands in atomics that a timer polls into the gauge, and the thread's result is
 * queued back to Finished on the GUI thread, which joins the thread and closes the dialog. While a
 * render runs the controls are disabled, and Cancel, close and Escape cancel it instead of
 * closing.
 */
#include "mainwindow/RenderWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <filesystem>

#include "app/Settings.h"
#include "engine/Engine.h"
#include "engine/Mixer.h"
#include "song/Song.h"
#include "ui/Language.h"

namespace pulsaro {

namespace {
constexpr int kProgressPollMs = 40;
}

TRenderWindow::TRenderWindow(TMixer& mixer, TSettings& settings, QWidget* parent)
    : QDialog(parent), Mixer(mixer), Song(mixer.Engine.Song), Settings(settings) {
    setWindowTitle(QT_TRANSLATE_NOOP("Pulsaro", "WAV rendering"));
    setObjectName("TWAVRenderForm");
    // Gives a widget its object name and returns it. Each static_cast below is sound because its
    // argument was just created as that type.
    auto named = [](QWidget* w, const char* name) {
        w->setObjectName(name);
        return w;
    };
    WAVBox = static_cast<QCheckBox*>(named(new QCheckBox(QT_TRANSLATE_NOOP("Pulsaro", "WAV")), "WAVBox"));
    MP3Box = static_cast<QCheckBox*>(named(new QCheckBox(QT_TRANSLATE_NOOP("Pulsaro", "MP3")), "MP3Box"));
    CutRemain = static_cast<QRadioButton*>(named(new QRadioButton(QT_TRANSLATE_NOOP("Pulsaro", "Cut remainder")), "CutRemain"));
    LeaveRemain = static_cast<QRadioButton*>(named(new QRadioButton(QT_TRANSLATE_NOOP("Pulsaro", "Leave remainder")), "LeaveRemain"));
    WrapRemain = static_cast<QRadioButton*>(named(new QRadioButton(QT_TRANSLATE_NOOP("Pulsaro", "Wrap remainder")), "WrapRemain"));
    LeaveRemain->setToolTip(QT_TRANSLATE_NOOP("Pulsaro", "use this to render a song"));
    WrapRemain->setToolTip(QT_TRANSLATE_NOOP("Pulsaro", "use this to render a loop"));
    MonoBox = static_cast<QCheckBox*>(named(new QCheckBox(QT_TRANSLATE_NOOP("Pulsaro", "Render to MONO")), "MonoBox"));
    SaveNFOBox = static_cast<QCheckBox*>(named(new QCheckBox(QT_TRANSLATE_NOOP("Pulsaro", "Save NFO file")), "SaveNFOBox"));
    AcidBox = static_cast<QCheckBox*>(named(new QCheckBox(QT_TRANSLATE_NOOP("Pulsaro", "Save ACIDized")), "AcidBox"));
    HQBox = static_cast<QCheckBox*>(named(new QCheckBox(QT_TRANSLATE_NOOP("Pulsaro", "High quality")), "HQBox"));
    HQBox->setToolTip(QT_TRANSLATE_NOOP("Pulsaro", "more accurate handling of events,\nslower rendering"));
    BitrateSlider = static_cast<QSlider*>(named(new QSlider(Qt::Horizontal), "BitrateSlider"));
    // The slider position indexes RenderBitrates in RefreshInfo: 14 positions, 0 to 13, starting
    // at 8.
    BitrateSlider->setRange(0, 13);
    BitrateSlider->setValue(8);
    BitrateLabel = new QLabel;
    IPBox = static_cast<QComboBox*>(named(new QComboBox, "IPBox"));
    IPBox->addItems({QT_TRANSLATE_NOOP("Pulsaro", "None"), QT_TRANSLATE_NOOP("Pulsaro", "Linear"), QT_TRANSLATE_NOOP("Pulsaro", "Hermite curve")});
    // The third entry, Hermite curve, is the default.
    IPBox->setCurrentIndex(2);
    WFBox = static_cast<QComboBox*>(named(new QComboBox, "WFBox"));
    // Options maps these indices to depths: 0 is 16-bit, 1 is float, 2 is the 16.8 float.
    WFBox->addItems({QT_TRANSLATE_NOOP("Pulsaro", "16Bit"), QT_TRANSLATE_NOOP("Pulsaro", "32Bit float (0.24)"), QT_TRANSLATE_NOOP("Pulsaro", "32Bit float (16.8)")});
    BarLabel = static_cast<QLabel*>(named(new QLabel, "BarLabel"));
    TempoLabel = static_cast<QLabel*>(named(new QLabel, "TempoLabel"));
    LengthLabel = static_cast<QLabel*>(named(new QLabel, "LengthLabel"));
    DiskLabel = static_cast<QLabel*>(named(new QLabel, "DiskLabel"));
    RenderGauge = static_cast<QProgressBar*>(named(new QProgressBar, "RenderGauge"));
    RenderGauge->setTextVisible(false);
    OkButton = static_cast<QPushButton*>(named(new QPushButton(QT_TRANSLATE_NOOP("Pulsaro", "OK")), "OkButton"));
    CancelButton = static_cast<QPushButton*>(named(new QPushButton(QT_TRANSLATE_NOOP("Pulsaro", "Cancel")), "CancelButton"));
    OkButton->setDefault(true);

    auto* outputs = new QGroupBox(QT_TRANSLATE_NOOP("Pulsaro", "Output"));
    auto* outputsLayout = new QVBoxLayout(outputs);
    for (QWidget* w : std::initializer_list<QWidget*>{WAVBox, MP3Box, BitrateLabel, BitrateSlider})
        outputsLayout->addWidget(w);
    auto* tail = new QGroupBox(QT_TRANSLATE_NOOP("Pulsaro", "Remainder"));
    auto* tailLayout = new QVBoxLayout(tail);
    for (QWidget* w : std::initializer_list<QWidget*>{CutRemain, LeaveRemain, WrapRemain}) tailLayout->addWidget(w);
    auto* quality = new QGroupBox(QT_TRANSLATE_NOOP("Pulsaro", "Format"));
    auto* qualityLayout = new QGridLayout(quality);
    qualityLayout->addWidget(new QLabel(QT_TRANSLATE_NOOP("Pulsaro", "Interpolation:")), 0, 0);
    qualityLayout->addWidget(IPBox, 0, 1);
    qualityLayout->addWidget(new QLabel(QT_TRANSLATE_NOOP("Pulsaro", "Depth:")), 1, 0);
    qualityLayout->addWidget(WFBox, 1, 1);
    qualityLayout->addWidget(HQBox, 2, 0, 1, 2);
    qualityLayout->addWidget(MonoBox, 3, 0, 1, 2);
    qualityLayout->addWidget(SaveNFOBox, 4, 0, 1, 2);
    qualityLayout->addWidget(AcidBox, 5, 0, 1, 2);
    auto* info = new QGroupBox(QT_TRANSLATE_NOOP("Pulsaro", "Info"));
    auto* infoLayout = new QVBoxLayout(info);
    for (QWidget* w : std::initializer_list<QWidget*>{TempoLabel, LengthLabel, DiskLabel, BarLabel})
        infoLayout->addWidget(w);

    auto* grid = new QGridLayout;
    grid->addWidget(outputs, 0, 0);
    grid->addWidget(tail, 0, 1);
    grid->addWidget(quality, 1, 0);
    grid->addWidget(info, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(RenderGauge);
    layout->addLayout(buttons);

    // At least one output stays on: unticking one ticks the other.
    connect(WAVBox, &QCheckBox::toggled, this, [this](bool on) {
        // The setChecked here fires the other box's handler with on true, which changes nothing
        // further.
        if (!on && !MP3Box->isChecked()) MP3Box->setChecked(true);
        RefreshInfo();
    });
    connect(MP3Box, &QCheckBox::toggled, this, [this](bool on) {
        if (!on && !WAVBox->isChecked()) WAVBox->setChecked(true);
        RefreshInfo();
    });
    connect(BitrateSlider, &QSlider::valueChanged, this, &TRenderWindow::RefreshInfo);
    connect(MonoBox, &QCheckBox::toggled, this, &TRenderWindow::RefreshInfo);
    connect(WFBox, &QComboBox::currentIndexChanged, this, &TRenderWindow::RefreshInfo);
    connect(OkButton, &QPushButton::clicked, this, &TRenderWindow::StartRender);
    connect(CancelButton, &QPushButton::clicked, this, [this] {
        // While rendering, Cancel only cancels; Finished closes the dialog once the thread ends.
        if (Rendering())
            CancelRender();
        else
            QDialog::reject();
    });
    ProgressTimer = new QTimer(this);
    ProgressTimer->setInterval(kProgressPollMs);
    connect(ProgressTimer, &QTimer::timeout, this, &TRenderWindow::PollProgress);
    // Starts with every option control enabled and OK shown.
    SetIdle(true);
}

TRenderWindow::~TRenderWindow() {
    // The render thread reports to this window: end it before the window goes.
    Thread.Cancel();
    Thread.Wait();
}

void TRenderWindow::Prepare(const std::string& outputName, bool mp3, const std::string& projectFile) {
    OutputName = outputName;
    ProjectFile = projectFile;
    // 0 is cut, 1 is leave, and any other value wraps.
    const int tail = Settings.Int("Rendering Remainder");
    (tail == 0 ? CutRemain : tail == 1 ? LeaveRemain : WrapRemain)->setChecked(true);
    MonoBox->setChecked(Settings.Bool("MonoRender"));
    SaveNFOBox->setChecked(Settings.Bool("SaveNFO"));
    AcidBox->setChecked(Settings.Bool("AcidBox"));
    // Ticking the wanted output first keeps one always on.
    (mp3 ? MP3Box : WAVBox)->setChecked(true);
    (mp3 ? WAVBox : MP3Box)->setChecked(false);
    RenderGauge->setValue(0);
    RefreshInfo();
}

TRenderOptions TRenderWindow::Options() const {
    TRenderOptions o;
    o.OutputName = OutputName;
    o.ProjectFileName = ProjectFile;
    o.Wave = WAVBox->isChecked();
    o.Mp3 = MP3Box->isChecked();
    // With no radio ticked, as before Prepare, this yields Wrap.
    o.Tail = CutRemain->isChecked() ? TRenderTail::Cut : LeaveRemain->isChecked() ? TRenderTail::Leave : TRenderTail::Wrap;
    o.Mono = MonoBox->isChecked();
    o.SaveNfo = SaveNFOBox->isChecked();
    o.Acid = AcidBox->isChecked();
    o.BitrateIndex = BitrateSlider->value();
    o.Interpolation = IPBox->currentIndex();
    o.HighQuality = HQBox->isChecked();
    o.Depth = WFBox->currentIndex() == 1   ? TRenderedWAVWriter::DepthFloat
              : WFBox->currentIndex() == 2 ? TRenderedWAVWriter::DepthFloat168
                                           : TRenderedWAVWriter::Depth16Bit;
    return o;
}

void TRenderWindow::RefreshInfo() {
    const TRenderOptions o = Options();
    const TRenderInfo info = RenderInfo(Song, o);
    // BitrateIndex comes from the slider, so it stays within 0 to 13.
    BitrateLabel->setText(ui::Lang::tr("Bitrate: %1Kbit").arg(RenderBitrates[o.BitrateIndex]));
    const QString base = QFileInfo(QString::fromStdString(OutputName)).completeBaseName();
    QString files;
    if (o.Wave) files += base + ".wav";
    if (o.Wave && o.Mp3) files += " & ";
    if (o.Mp3) files += base + ".mp3";
    setWindowTitle(ui::Lang::tr("Rendering %1").arg(files));
    // Before rendering, the bar shown is always 1 of the total.
    BarLabel->setText(ui::Lang::tr("Bar: %1/%2").arg(1).arg(info.Bars));
    TempoLabel->setText(ui::Lang::tr("Tempo: %1").arg(Song.Tempo));
    // TotalMs is shown as seconds and tenths: 83456 ms shows "83.4sec".
    LengthLabel->setText(ui::Lang::tr("Total length: %1.%2sec").arg(info.TotalMs / 1000).arg((info.TotalMs / 100) % 10));
    DiskLabel->setText(ui::Lang::tr("Disk space: %1Kb").arg(info.DiskKb));
    // Frames are 64-bit but QProgressBar takes an int, so the maximum is clamped to INT32_MAX.
    RenderGauge->setMaximum(int(std::min<int64_t>(info.TotalFrames, INT32_MAX)));
}

void TRenderWindow::SetIdle(bool idle) {
    OkButton->setVisible(idle);
    // CancelButton stays enabled so that a running render can be cancelled; OK is hidden rather
    // than disabled.
    for (QWidget* w : std::initializer_list<QWidget*>{WAVBox, MP3Box, CutRemain, LeaveRemain, WrapRemain, MonoBox,
                                                      SaveNFOBox, AcidBox, HQBox, BitrateSlider, IPBox, WFBox})
        w->setEnabled(idle);
}

bool TRenderWindow::StartRender() {
    // Refuses a second start, and a window never prepared with an output name.
    if (Rendering() || OutputName.empty()) return false;
    // The options are frozen for the thread. The settings below remember the remainder mode and
    // three ticks for the next Prepare, using the same 0/1/2 encoding that Prepare reads.
    Running = Options();
    Settings.SetInt("Rendering Remainder", Running.Tail == TRenderTail::Cut ? 0 : Running.Tail == TRenderTail::Leave ? 1 : 2);
    Settings.SetInt("MonoRender", Running.Mono);
    Settings.SetInt("SaveNFO", Running.SaveNfo);
    Settings.SetInt("AcidBox", Running.Acid);
    // Resets the progress before the thread starts, so the first poll shows 0 of the new total
    // instead of the last render's figures.
    DoneFrames = 0;
    TotalFrames = RenderInfo(Song, Running).TotalFrames;
    Bar = 1;
    Bars = RenderInfo(Song, Running).Bars;
    Busy = true;
    SetIdle(false);
    // The end arrives on the render thread once MixerLock is free; it is handed to this thread.
    const bool started = Thread.Start(Mixer, Running, *this, [this](const TRenderResult& result) {
        QMetaObject::invokeMethod(this, [this, result] { Finished(result); }, Qt::QueuedConnection);
    });
    // A failed start undoes Busy and the disabled controls; the progress timer never starts.
    if (!started) {
        Busy = false;
        SetIdle(true);
        return false;
    }
    ProgressTimer->start();
    return true;
}

void TRenderWindow::RenderProgress(int64_t done, int64_t total, int32_t bar, int32_t bars) {
    // Relaxed stores suffice because PollProgress reads each figure on its own. One poll may mix
    // figures from two reports.
    DoneFrames.store(done, std::memory_order_relaxed);
    TotalFrames.store(total, std::memory_order_relaxed);
    Bar.store(bar, std::memory_order_relaxed);
    Bars.store(bars, std::memory_order_relaxed);
}

void TRenderWindow::PollProgress() {
    // The maximum is updated on every poll, since the thread reports the total along with the
    // progress.
    RenderGauge->setMaximum(int(std::min<int64_t>(TotalFrames.load(), INT32_MAX)));
    // Done is clamped to the clamped maximum, so the value never exceeds the gauge's range.
    RenderGauge->setValue(int(std::min<int64_t>(DoneFrames.load(), RenderGauge->maximum())));
    BarLabel->setText(ui::Lang::tr("Bar: %1/%2").arg(Bar.load()).arg(Bars.load()));
}

void TRenderWindow::Finished(const TRenderResult& result) {
    // Joining first means a later StartRender can start the thread again.
    Thread.Wait();  // joins the finished thread
    ProgressTimer->stop();
    // A last poll shows the final figures, which the stopped timer may have missed.
    PollProgress();
    // The gauge is filled only for a complete, uncancelled render.
    if (result.Ok && !result.Cancelled) RenderGauge->setValue(RenderGauge->maximum());
    Result = result;
    Busy = false;
    SetIdle(true);
    // The WAV name wins when both files were written; it is empty if neither was.
    const std::string& written = !result.WaveFile.empty() ? result.WaveFile : result.Mp3File;
    if (!result.Ok) {
        // The core's message form: "Caption|Text".
        Song.UI->Message("Error|" + result.Error, TUserInterface::Ok);
    }
    // Emitted on failure too, with ok false. accept then closes the dialog in every case, a
    // cancelled render included.
    emit renderFinished(QString::fromStdString(written), result.Ok);
    accept();
}

void TRenderWindow::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // Only a language change needs the texts rebuilt.
    if (event->type() != QEvent::LanguageChange) return;
    // A running render has the song: only its progress is shown again then. A window not yet
    // prepared for a file keeps its title.
    if (Rendering())
        PollProgress();
    else if (!OutputName.empty())
        RefreshInfo();
}

void TRenderWindow::closeEvent(QCloseEvent* event) {
    // Closing while rendering is refused and cancels instead.
    if (Rendering()) {
        // Ignoring the event keeps the window open; Finished closes it once the thread ends.
        CancelRender();
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TRenderWindow::reject() {
    // Escape while rendering likewise only cancels.
    if (Rendering()) {
        CancelRender();
        return;
    }
    QDialog::reject();
}

void TRenderWindow::CancelAndWait() {
    CancelRender();
    // Gives up after 500 rounds of at most 10 ms of events and a 10 ms sleep. processEvents lets
    // the queued Finished call run, so the loop can see the render end.
    for (int i = 0; i < 500 && Rendering(); ++i) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(10);
    }
}

} // namespace pulsaro
