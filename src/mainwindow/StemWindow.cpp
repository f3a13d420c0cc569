/*
 * Builds the stem dialog and runs at most one background render at a time. StartRender checks or
 * creates the folder, copies depth, tail, interpolation, quality and project name from the options
 * Prepare stored, then calls RenderStems on a std::thread. The thread writes progress into two
 * atomics through RenderProgress, and a 50 ms timer copies them into the gauge. The thread's last
 * act queues Finished onto the GUI thread, which joins the thread, re-enables the inputs and emits
 * stemsFinished. Busy covers the span from StartRender to Finished; while it is set, Cancel,
 * Escape and closing the window only raise CancelFlag, which RenderStems receives by pointer.
 */
#include "mainwindow/StemWindow.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include "engine/Mixer.h"
#include "ui/Language.h"

namespace pulsaro {

TStemWindow::TStemWindow(TMixer& mixer, QWidget* parent) : QDialog(parent), Mixer(mixer) {
    setWindowTitle(QT_TRANSLATE_NOOP("Pulsaro", "Render stems"));
    auto* column = new QVBoxLayout(this);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(new QLabel(QT_TRANSLATE_NOOP("Pulsaro", "Folder:"), this));
    FolderEdit = new QLineEdit(this);
    FolderEdit->setMinimumWidth(320);
    folderRow->addWidget(FolderEdit, 1);
    BrowseButton = new QPushButton(QT_TRANSLATE_NOOP("Pulsaro", "&Browse..."), this);
    folderRow->addWidget(BrowseButton);
    column->addLayout(folderRow);
    ByChannel = new QRadioButton(QT_TRANSLATE_NOOP("Pulsaro", "One file per &channel (before the effect tracks)"), this);
    ByTrack = new QRadioButton(QT_TRANSLATE_NOOP("Pulsaro", "One file per effect &track and the master (after their effects)"), this);
    ByChannel->setChecked(true);
    column->addWidget(ByChannel);
    column->addWidget(ByTrack);
    column->addWidget(new QLabel(QT_TRANSLATE_NOOP("Pulsaro", "The full mix is written beside them, as Mix.wav."), this));
    Gauge = new QProgressBar(this);
    Gauge->setTextVisible(false);
    column->addWidget(Gauge);
    Status = new QLabel(this);
    ui::KeepUntranslated(Status);  // file counts and folder names, set in the shown language
    column->addWidget(Status);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    RenderButton = new QPushButton(QT_TRANSLATE_NOOP("Pulsaro", "&Render"), this);
    RenderButton->setDefault(true);
    CancelButton = new QPushButton(QT_TRANSLATE_NOOP("Pulsaro", "Cancel"), this);
    buttons->addWidget(RenderButton);
    buttons->addWidget(CancelButton);
    column->addLayout(buttons);

    ProgressTimer = new QTimer(this);
    ProgressTimer->setInterval(50);
    connect(ProgressTimer, &QTimer::timeout, this, &TStemWindow::PollProgress);
    // Browse goes through this member, so a test that replaces ChooseFolder never opens a real
    // dialog; an empty answer leaves the folder text as it was.
    ChooseFolder = [this](const QString& start) {
        return QFileDialog::getExistingDirectory(this, ui::Lang::tr("Folder for the stems"), start);
    };
    connect(BrowseButton, &QPushButton::clicked, this, [this] {
        const QString folder = ChooseFolder ? ChooseFolder(FolderEdit->text()) : QString();
        if (!folder.isEmpty()) FolderEdit->setText(folder);
    });
    connect(RenderButton, &QPushButton::clicked, this, [this] { StartRender(); });
    // During a render this only raises the flag; the window stays open and usable until Finished
    // runs.
    connect(CancelButton, &QPushButton::clicked, this, [this] { Busy ? CancelRender() : reject(); });
}

TStemWindow::~TStemWindow() {
    // The flag is raised before the join so that a running RenderStems is asked to stop, rather
    // than the destructor waiting for the whole render.
    CancelFlag = true;
    if (Thread.joinable()) Thread.join();
}

void TStemWindow::Prepare(const QString& folder, const TRenderOptions& base) {
    Base = base;
    FolderEdit->setText(folder);
    Status->clear();
    Gauge->setValue(0);
}

QString TStemWindow::Folder() const { return FolderEdit->text(); }

void TStemWindow::SetSplit(TStemSplit split) { (split == TStemSplit::Track ? ByTrack : ByChannel)->setChecked(true); }

bool TStemWindow::StartRender() {
    if (Busy) return false;
    const std::string folder = FolderEdit->text().trimmed().toStdString();
    std::error_code ec;
    // An empty name, or a path that is neither an existing directory nor one that can be created,
    // stops here with no thread started; passing ec keeps filesystem errors from throwing.
    if (folder.empty() || (!std::filesystem::is_directory(folder, ec) && !std::filesystem::create_directories(folder, ec))) {
        Status->setText(ui::Lang::tr("The folder %1 cannot be made.").arg(FolderEdit->text()));
        return false;
    }
    TStemOptions options;
    options.Folder = folder;
    options.By = ByTrack->isChecked() ? TStemSplit::Track : TStemSplit::Channel;
    options.Tail = Base.Tail;
    options.Interpolation = Base.Interpolation;
    options.HighQuality = Base.HighQuality;
    options.Depth = Base.Depth;
    options.ProjectFileName = Base.ProjectFileName;
    // These are reset before the thread starts. A flag left set by the previous cancel would
    // otherwise stop this render at once, and a total of 1 keeps the gauge maximum above zero
    // until the first report arrives.
    CancelFlag = false;
    DoneFrames = 0;
    TotalFrames = 1;
    Busy = true;
    // Disabling the inputs keeps the folder and split fixed for the running render; Cancel stays
    // enabled because it is the way to stop the render.
    for (QWidget* w : std::initializer_list<QWidget*>{FolderEdit, BrowseButton, ByChannel, ByTrack, RenderButton})
        w->setEnabled(false);
    Status->setText(ui::Lang::tr("Rendering..."));
    // The options are captured by value, so the thread owns its own copy. The result comes back
    // through a queued call, so Result, Busy and every widget are touched only on the GUI thread.
    Thread = std::thread([this, options] {
        TStemResult result = RenderStems(Mixer, options, *this, &CancelFlag);
        QMetaObject::invokeMethod(this, [this, result] { Finished(result); }, Qt::QueuedConnection);
    });
    ProgressTimer->start();
    return true;
}

void TStemWindow::RenderProgress(int64_t done, int64_t total, int32_t, int32_t) {
    DoneFrames.store(done, std::memory_order_relaxed);
    // A reported total of 0 is stored as 1, so the gauge never gets a maximum of 0.
    TotalFrames.store(std::max<int64_t>(total, 1), std::memory_order_relaxed);
}

void TStemWindow::PollProgress() {
    // QProgressBar takes an int, so totals above INT32_MAX are clamped, and the done count is
    // capped at whatever maximum results.
    Gauge->setMaximum(int(std::min<int64_t>(TotalFrames.load(), INT32_MAX)));
    Gauge->setValue(int(std::min<int64_t>(DoneFrames.load(), Gauge->maximum())));
}

void TStemWindow::Finished(const TStemResult& result) {
    // The queued call is the thread's last step, so this join returns as soon as the lambda has
    // finished.
    if (Thread.joinable()) Thread.join();
    ProgressTimer->stop();
    Result = result;
    Busy = false;
    for (QWidget* w : std::initializer_list<QWidget*>{FolderEdit, BrowseButton, ByChannel, ByTrack, RenderButton})
        w->setEnabled(true);
    if (result.Ok) {
        Gauge->setValue(Gauge->maximum());
        Status->setText(ui::Lang::tr("%1 files written.").arg(result.Files.size()));
    } else if (result.Cancelled) {
        Gauge->setValue(0);
        Status->setText(ui::Lang::tr("Cancelled: nothing was written."));
    } else {
        Gauge->setValue(0);
        Status->setText(ui::Lang::tr("Nothing was written: %1").arg(QString::fromStdString(result.Error)));
    }
    // The folder sent is the edit's text as shown, not the trimmed string the render used.
    emit stemsFinished(result.Ok, int(result.Files.size()), FolderEdit->text());
}

void TStemWindow::closeEvent(QCloseEvent* event) {
    // Closing while rendering cancels instead.
    if (Busy) {
        CancelRender();
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TStemWindow::reject() {
    // Escape follows the same rule as Cancel and closing: during a render it cancels and the
    // dialog stays open.
    if (Busy) {
        CancelRender();
        return;
    }
    QDialog::reject();
}

} // namespace pulsaro
