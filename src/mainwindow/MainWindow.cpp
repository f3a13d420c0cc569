/*
 * Runs the program's main window: it builds the top panel, the scrolling channel rows with their
 * own step scrollbar and the hint bar, then has each SetUp call attach its editor or tool window,
 * and turns keys, drops, messages from other instances and menu commands into changes to the
 * shared Song, Engine, Mixer, Settings and Session. Edits go through Song.History, with the undo
 * step closed in AfterCommand, which also redraws the rows and any open editor. The constructor
 * only builds widgets; StartUp then opens MIDI, the first song and the audio output and starts the
 * display timer. closeEvent writes the settings, and the destructor removes the windows that use
 * the song and the engine before Session.Shutdown ends the driver threads. Driver threads signal
 * through an eventfd watched by a QSocketNotifier, so their notices are handled on the window's
 * own thread.
 */
#include "mainwindow/MainWindow.h"

#include "editors/EventEditView.h"
#include "editors/EventEditors.h"
#include "editors/PLForm.h"
#include "editors/PianoForm.h"
#include "editors/SettingsForm.h"
#include "editors/SongSettingsForm.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSocketNotifier>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include <sys/eventfd.h>
#include <unistd.h>

#include "app/CommandLine.h"
#include "app/Settings.h"
#include "app/SingleInstance.h"
#include "skin/Wallpaper.h"
#include "editors/EffectRack.h"
#include "editors/RecordForm.h"
#include "editors/SampleListForm.h"
#include "mainwindow/StemWindow.h"
#include "engine/WaveWriter.h"
#include "import/BeatSlicer.h"
#include "import/SampleFile.h"
#include "mainwindow/ChannelRow.h"
#include "mainwindow/ChannelRows.h"
#include "mainwindow/MidiDevices.h"
#include "mainwindow/HumanizeBox.h"
#include "mainwindow/RecentFiles.h"
#include "mainwindow/RemoteLinkDialog.h"
#include "mainwindow/RenderWindow.h"
#include "engine/SamplePreview.h"
#include "mainwindow/StepCells.h"
#include "mainwindow/TopPanel.h"
#include "midi/Midi.h"
#include "platform/AudioDevice.h"
#include "platform/MidiPort.h"
#include "platform/ProgramFolder.h"
#include "platform/TempFolder.h"
#include "song/ChannelCommands.h"
#include "song/EditCommand.h"
#include "song/LoopPackage.h"
#include "song/MixerLock.h"
#include "song/OpenFile.h"
#include "song/ParamAccess.h"
#include "song/PatternCommands.h"
#include "song/Playlist.h"
#include "song/ProjectFile.h"
#include "song/Random.h"
#include "ui/HintBar.h"
#include "ui/Scope.h"
#include "ui/Language.h"

namespace pulsaro {

namespace fs = std::filesystem;
using namespace ui;

namespace {

// 50 ms between OnDisplayTimer calls, which is 20 display updates per second.
constexpr int kDisplayTimerMs = 50;
constexpr const char* kDefaultTemplate = "DrumKits/Club basic/Club basic.qxp";

// Used by StartUp when the "DrumKit" setting does not name an existing file.
std::string DefaultTemplate() {
    return (fs::path(SamplesFolder()) / kDefaultTemplate).string();
}

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// Decides whether a dropped or received file is opened as a whole project rather than loaded into
// a channel; the error_code form of is_regular_file returns false instead of throwing when the
// path cannot be read.
bool IsProjectName(const std::string& fileName) {
    const std::string ext = Extension(fileName);
    std::error_code ec;  // a Hydrogen kit is also named by its folder
    return ext == ".qxp" || ext == ".zip" || ext == ".zgr" || IsHydrogenFile(fileName) ||
           fs::is_regular_file(fs::path(fileName) / "drumkit.xml", ec);
}

} // namespace

TMainWindow::TMainWindow(TSettings& settings, const QString& settingsFile, QWidget* parent)
    : QMainWindow(parent), Settings(settings), SettingsFile(settingsFile) {
    setWindowTitle("Pulsaro");
    setObjectName("TPulsaroMainForm");
    setAcceptDrops(true);
    // The file dialogs are held in callables, so commands such as CollectSamplesCommand and
    // SaveMidiFileCommand ask for names through these members rather than calling QFileDialog
    // directly.
    ChooseFolder = [this](const QString& title, const QString& text, const QString& start) {
        return QFileDialog::getExistingDirectory(this, title + " - " + text, start);
    };
    ChooseSaveFile = [this](const QString& title, const QString& proposed, const QString& filters, QString* filter) {
        return QFileDialog::getSaveFileName(this, title, proposed, filters, filter);
    };
    ChooseMidiFile = [this](const QString& proposed) {
        return QFileDialog::getSaveFileName(this, ui::Lang::tr("MIDI file"), proposed, ui::Lang::tr("MIDI file (*.mid)"));
    };
    SetUpBeatSlicer();
    // The folders of the sample search-folder grid are searched after the samples folder.
    Session.AddSearchFolders(Settings.SearchFolders());
    // closeEvent saves the MIDI remote map into this folder.
    RemoteMapFolder = ProgramFolder();

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Top = new TTopPanel(*this);
    layout->addWidget(Top);
    RowScroll = new QScrollArea(central);
    RowScroll->setFrameShape(QFrame::NoFrame);
    RowScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The rows widget keeps the size it sets for itself; the scroll area only moves it vertically,
    // because its horizontal bar is always off.
    RowScroll->setWidgetResizable(false);
    RowScroll->setFocusPolicy(Qt::NoFocus);
    RowScroll->setMinimumHeight(1);  // the window may collapse to menus, transport and hint bar
    // Horizontal movement through the steps uses this separate bar; each change of its value
    // redraws the visible steps.
    StepScroll = new QScrollBar(Qt::Horizontal, central);
    StepScroll->setFocusPolicy(Qt::NoFocus);
    StepScroll->setObjectName("GridsScroller");
    Rows = new TChannelRows(*this, RowScroll, StepScroll);
    RowScroll->setWidget(Rows);
    layout->addWidget(RowScroll, 1);
    connect(StepScroll, &QScrollBar::valueChanged, this, [this] { Rows->UpdateStepView(); });
    auto* scrollLine = new QHBoxLayout;
    // The left margin of kGridX lines the bar up with the start of the step grid, past the channel
    // names.
    scrollLine->setContentsMargins(TChannelRow::kGridX, 0, 8, 0);
    scrollLine->addWidget(StepScroll);
    layout->addLayout(scrollLine);
    Hint = new THintBar(central);
    layout->addWidget(Hint);
    setCentralWidget(central);
    BuildMenus();
    SetUpPlaylist();
    SetUpSongSettings();
    SetUpEnvironment();  // its commands go above the song settings'
    SetUpChannelSettings();
    SetUpMidiCommands();
    SetUpEventEditors();
    SetUpPianoForm();
    SetUpEffectRack();
    SetUpRecording();
    SetUpSampleBrowser();
    SetUpLanguage();
    BuildFrame();

    // The timer is created here but only started at the end of StartUp, once audio is open.
    DisplayTimer = new QTimer(this);
    DisplayTimer->setInterval(kDisplayTimerMs);
    connect(DisplayTimer, &QTimer::timeout, this, &TMainWindow::OnDisplayTimer);
    // On failure eventfd returns a negative value: no notifier is made, and the destructor closes
    // the descriptor only when it is valid.
    DriverWakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (DriverWakeFd >= 0) {
        DriverWake = new QSocketNotifier(DriverWakeFd, QSocketNotifier::Read, this);
        connect(DriverWake, &QSocketNotifier::activated, this, &TMainWindow::DrainDriverNotices);
    }
    // One render window is made and kept; ShowRenderWindow prepares it again for each render, and
    // its finished signal puts the output's file name into the hint bar when rendering succeeded.
    RenderDialog = new TRenderWindow(Mixer, Settings, this);
    connect(RenderDialog, &TRenderWindow::renderFinished, this, [this](const QString& file, bool ok) {
        if (ok) SetProgramHint("|" + ui::Lang::tr("Rendered %1").arg(QFileInfo(file).fileName()));
    });
    // The starting width fits the step grid's offset plus every shown step at the cell width, with
    // 40 pixels to spare.
    resize(TChannelRow::kGridX + Rows->ShownSteps() * TStepCells::kCellWidth + 40, 420);
    // The filter is installed on the whole application so the hints of every child widget reach
    // the hint bar; the destructor removes it first.
    qApp->installEventFilter(this);
}

// Watches only widgets inside this window. Returning true for a ToolTip event swallows the popup
// of any widget that has a tooltip, because that text is shown in the hint bar on Enter instead;
// on Leave the bar goes back to the last program hint kept in CurrentHint.
bool TMainWindow::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget == this || !isAncestorOf(widget)) return false;
    if (FrameMouseEvent(widget, event)) return true;
    switch (event->type()) {
    case QEvent::ToolTip:
        return !widget->toolTip().isEmpty();
    case QEvent::Enter:
        if (!widget->toolTip().isEmpty()) Hint->SetHint("|" + widget->toolTip());
        return false;
    case QEvent::Leave:
        // A control holding the mouse (a wheel being turned) keeps its value in the bar.
        if (!widget->toolTip().isEmpty() && !QWidget::mouseGrabber()) Hint->SetHint(CurrentHint);
        return false;
    default:
        return false;
    }
}

// The deletions run in a fixed order: every window that uses the song or the engine goes before
// Session.Shutdown, and the eventfd and its notifier go only after it.
TMainWindow::~TMainWindow() {
    qApp->removeEventFilter(this);
    // The render window's thread and the mixer thread use the song: end them before it goes.
    delete RenderDialog;
    RenderDialog = nullptr;
    delete StemDialog;
    StemDialog = nullptr;
    // The editor windows use the song and call back into this window as they close.
    delete EventEditors;
    EventEditors = nullptr;
    delete Piano;
    Piano = nullptr;
    // The recording box captures through the engine's output; the browser's preview plays
    // through it.
    delete Recorder;
    delete Browser;
    Browser = nullptr;
    // After the browser is gone, any voice still playing its preview sample is taken out of the
    // engine.
    Engine.Voices.RemoveSampleVoices(BrowserPreview.Sample);
    // Plug-in windows close their editors while the plug-ins are still loaded.
    delete Rack;
    Rack = nullptr;
    DisplayTimer->stop();
    // The link dialog edits a model of the MIDI object: it goes first.
    delete RemoteDialog;
    // The MIDI ports and the clock thread, the plug-ins and the audio output end: no driver
    // thread is left to wake this one.
    Session.Shutdown();
    // The notifier is deleted before its descriptor is closed, so it never watches a closed
    // descriptor.
    delete DriverWake;
    DriverWake = nullptr;
    if (DriverWakeFd >= 0) ::close(DriverWakeFd);
    Engine.Voices.RemoveSampleVoices(StartSound);
}

// The sibling program's path is read from the "Trackmoor path" setting; only a failure to start it
// opens a message box, and the other results go to the hint bar.
void TMainWindow::StartSiblingProgram() {
    switch (Sibling.Start(Q(Settings.String("Trackmoor path")))) {
    case TSiblingProgram::Started:
        SetProgramHint("|" + ui::Lang::tr("Trackmoor started"));
        break;
    case TSiblingProgram::AlreadyRunning:
        SetProgramHint("|" + ui::Lang::tr("Trackmoor is already running"));
        break;
    case TSiblingProgram::NoPath:
        SetProgramHint("|" + ui::Lang::tr("Trackmoor is not installed here (no \"Trackmoor path\" in the settings)"));
        break;
    case TSiblingProgram::CouldNotStart:
        Message("Error|" + ui::Lang::tr("Couldn't start %1").arg(Q(Settings.String("Trackmoor path"))).toStdString(), Ok);
        break;
    }
}

const std::vector<std::string>& TMainWindow::RecentFiles() const {
    return Settings.Recent;
}

// Stores the absolute, lexically normal path so different spellings of one file share a single
// entry: "songs/../a.qxp" opened from /home/u becomes "/home/u/a.qxp". When the absolute path
// cannot be made, the name is stored as given.
void TMainWindow::AddRecent(const std::string& fileName) {
    std::error_code ec;
    const fs::path absolute = fs::absolute(fileName, ec);
    AddRecentFile(Settings.Recent, ec ? fileName : absolute.lexically_normal().string());
    BuildRecentMenu();
}

// Reads the settings into the mixer and the voices before OpenAudio, so the output opens with the
// chosen block length and options; the timer starts after the audio output is open.
void TMainWindow::StartUp() {
    // The temporary folder for zipped projects.
    TemporaryFolder();
    DropMissingRecentFiles(Settings.Recent);
    BuildRecentMenu();
    std::error_code ec;
    if (!fs::is_regular_file(Settings.String("DrumKit"), ec)) Settings.SetString("DrumKit", DefaultTemplate());
    Mixer.Settings.BlockLength =
        Settings.Bool("Buffer Auto") ? TMixer::kAutoBlock : std::clamp(Settings.Int("Buffer Length"), 64, 1 << 20);
    Mixer.Settings.WaveOutput = Settings.Bool("Use WAV");
    Mixer.Settings.SurroundEffect = Settings.Bool("Surround");
    Mixer.Settings.UsePolling = Settings.Bool("PollBox");
    // "Linear interpolation" (on: linear, off: none) and "Click removal" of the voices.
    Engine.Voices.InterpolationMode = Settings.Bool("Interpolation") ? 1 : 0;
    Engine.Voices.ClickRemoval = Settings.Bool("Click Removal");
    Song.Modified = false;
    Top->Scope()->SetStereo(Settings.Bool("Scope Stereo"));
    // The scope's first action is its stereo toggle, checked here to match the setting.
    Top->Scope()->actions().front()->setChecked(Settings.Bool("Scope Stereo"));
    Top->SetScopeOn(Settings.Bool("Scope Enabled"));
    OpenMidi();
    BuildToolsMenu();
    // Tools marked so start together with the program.
    for (int i = 0; i < int(Settings.Tools.size()); ++i)
        if ((Settings.Tools[i].Params & TTool::StartWithProgram) && !Settings.Tools[i].FileName.empty()) LaunchTool(i);
    StartInLanguage();
    NewSong(false);
    OpenAudio();
    ShowChosenAudioOnce();
    DisplayTimer->start();
    SetUpAutosave();
}

// The output is opened only when a device other than "(none)" is set and "Use WAV" is on; every
// path through the function ends with a hint telling the outcome.
void TMainWindow::OpenAudio() {
    // A device never chosen: on the first start the system's default output (a running JACK
    // server, else PulseAudio, else ALSA's default), which is then stored as the user's choice;
    // otherwise "(none)". A user's own "(none)" is an index like any other and stays.
    const bool firstStart = Settings.Int("DS Driver") < 0;
    if (!firstStart) {
        AudioDevices = TAudioDevice::DeviceNames();
        // DeviceIndex turns the stored setting into an index for a list of this size, and that
        // index is written back.
        const int index = Settings.DeviceIndex("DS Driver", int(AudioDevices.size()));
        Settings.SetInt("DS Driver", index);
        Mixer.Settings.Device = AudioDevices[index];
    } else {
        Mixer.Settings.Device = ChooseAudioOnFirstStart ? "" : "(none)";
    }
    // The current output is closed and the scope cleared before any reopening, so the scope shows
    // nothing from the old device.
    Mixer.CloseAudio();
    Top->Scope()->Clear();
    if (Mixer.Settings.Device != "(none)" && Mixer.Settings.WaveOutput) {
        const std::string error = Mixer.OpenAudio();
        if (Mixer.IsOpen()) {
            // A block is never shorter than one period of the device ("Buffer Length" keeps
            // the value set, for devices with shorter periods).
            const int32_t block = Engine.BlockSize();
            QString hint = "|" + ui::Lang::tr("Audio output: %1, blocks of %2 frames").arg(Q(Mixer.DeviceName()), QString::number(block));
            // Example: with "Buffer Length" at 128 and a device period of 256 frames, the hint
            // shows blocks of 256 and adds the note.
            if (Mixer.Settings.BlockLength != TMixer::kAutoBlock && block > Mixer.Settings.BlockLength)
                hint += ui::Lang::tr(" (raised to the device's period)");
            if (firstStart) {
                // On the first start the device list is read after opening, and the index of the
                // device actually opened is stored; if its name is not in the list, "DS Driver"
                // stays negative and the next start counts as a first start again.
                AudioDevices = TAudioDevice::DeviceNames();
                const auto found = std::find(AudioDevices.begin(), AudioDevices.end(), Mixer.DeviceName());
                if (found != AudioDevices.end()) Settings.SetInt("DS Driver", int(found - AudioDevices.begin()));
                hint += ui::Lang::tr(", chosen for you: change it in Options > Wave settings (F6)");
                AudioChosenForUser = true;
            }
            SetProgramHint(hint);
            return;
        }
        SetProgramHint("|" + ui::Lang::tr("No audio output (%1): choose a device in Options > Audio output")
                                 .arg(error.empty() ? Q(Mixer.Settings.Device) : ui::TrMessage(error)));
        return;
    }
    // Also reached when "Use WAV" is off, even with a device chosen.
    SetProgramHint("|" + ui::Lang::tr("No audio output device is chosen: choose one in Options > Audio output"));
}

// Playback is stopped while the output is closed and reopened, and restarted only if it was
// running before.
void TMainWindow::ChooseDevice(int index) {
    const bool playing = IsPlaying();
    StopPlayback();
    Settings.SetInt("DS Driver", index);
    OpenAudio();
    if (playing) StartPlayback();
}

void TMainWindow::ApplyCommandLine(const TCommandLine& cmd) {
    // The files are opened first, so the command-line song options override whatever the loaded
    // project set.
    for (const std::string& file : cmd.Files) OpenProject(file);
    {
        TMixerGuard lock(MixerLock());  // the mixer thread reads these values
        ApplySongOptions(cmd, Song);
    }
    // Tempo, the half-speed button and playlist mode are passed on from the song after the mixer
    // lock is released.
    Engine.SetTempo(Song.Tempo);
    Top->TwiceSlowerAction()->setChecked(Song.TwiceSlower);
    Engine.SetPlaylistMode(Song.PlaylistMode);
    RefreshNow();
}

// --- songs ---

int TMainWindow::LoadInto(const std::string& fileName, bool keepNotesPerPattern) {
    StopPlayback();
    SetBusy(true);
    LoadContext.AutoSetChannelName = Settings.Bool("Adjust Channel Name");
    // The project's effect plug-ins, from the user's VST folder, then the program's.
    Session.SetUserVstFolder(Settings.String("VST Plugins"));
    MessageShown = false;
    const int result = Session.Open(fileName, keepNotesPerPattern);
    SetBusy(false);
    AfterSongChange();
    return result;
}

// Resets the view for a new or loaded song: the step view goes back to step 0, the rows are
// rebuilt, and the open editor windows are refreshed, closed or moved to the first channel.
void TMainWindow::AfterSongChange() {
    // The song left was saved or given up.
    DropRecoveryFile();
    // A loaded song may have channels that never went through the channel loader.
    EnableSampleMenus(std::any_of(Song.Channels.begin(), Song.Channels.end(),
                                  [](const auto& c) { return !c->SampleFile.empty(); }));
    StepScroll->setValue(0);
    Rows->Rebuild();
    RefreshRows();
    Playlist->RedrawGrid();
    ShowPlayPosition();
    if (SongSettings) SongSettings->RefreshFromSong();
    // A loaded song shows its first channel in the open channel settings; New hides them.
    if (ChannelSettings && ChannelSettings->isVisible()) ChannelSettings->ShowChannel(0);
    // Another song: the event editors close, the piano roll follows the selection.
    if (EventEditors) EventEditors->CloseAll();
    // {-1, -1} matches no real selection, so SyncEventTimeSelection sends the current one again.
    ShownTimeSelection = {-1, -1};
    SyncEventTimeSelection();
    FollowPianoChannel();
}

void TMainWindow::SetCaptionFromSong() {
    // The song's title is used when it has one, else the file name without its folder.
    CaptionText = Song.Title.empty() ? Q(fs::path(FileName).filename().string()) : Q(Song.Title);
    UpdateTitle();
}

void TMainWindow::UpdateTitle() {
    setWindowTitle(CaptionText.isEmpty() ? QString("Pulsaro") : CaptionText + " - Pulsaro");
}

// Playback stops before rendering starts; open() shows the render window modally over this window
// and returns at once, and the window is returned to the caller.
TRenderWindow* TMainWindow::ShowRenderWindow(const std::string& outputName, bool mp3) {
    StopPlayback();
    LastRenderedFile = outputName;
    RenderDialog->Prepare(outputName, mp3, FileName);
    RenderDialog->open();
    return RenderDialog;
}

// When the first file is a project, only that file is opened and any other dropped files are
// ignored.
void TMainWindow::DropFiles(const std::vector<std::string>& files, int channel, int step) {
    if (files.empty()) return;
    if (IsProjectName(files.front())) {
        OpenProject(files.front());
        return;
    }
    int target = channel;
    // One undo step for the whole drop: the channels it adds and every channel it loads.
    constexpr long kDropStep = 0xD509;
    {
        TMixerGuard lock(MixerLock());
        Song.History.Begin("Drop files", kDropStep);
        Song.History.SaveChannelList(Song);
    }
    for (size_t i = 0; i < files.size(); ++i) {
        TChannel* into = nullptr;
        // The first file goes into the target channel, and each later one into a channel inserted
        // after the previous one: three files dropped on channel 2 fill channel 2 and new channels
        // 3 and 4. Dropped below the last row, the first file gets an appended channel and the
        // rest are inserted after it.
        if (i == 0 && target >= 0 && target < Song.ChannelCount()) {
            into = &Song.Channel(target);
        } else if (target >= 0 && target < Song.ChannelCount()) {
            into = &Song.InsertChannel(++target);
        } else {
            into = &Song.AddChannel();
            target = into->Index;
        }
        // A Kestrel preset dropped on a sample channel without a sample makes it a Kestrel channel.
        {
            TMixerGuard lock(MixerLock());
            Song.History.Begin("Drop files", kDropStep);
            Song.History.SaveChannel(*into);
        }
        if (!into->IsKestrel() && into->SampleFile.empty() &&
            QFileInfo(Q(files[i])).suffix().compare("kst", Qt::CaseInsensitive) == 0)
            Song.MakeKestrel(*into, true);
        LoadChannelFile(LoadContext, *into, files[i], true, true);
        Song.Modified = true;
    }
    // Dropped on a step: that step is clicked too.
    if (step >= 0 && channel >= 0 && channel < Song.ChannelCount() && step < Song.NotesPerPattern) {
        TChannel& c = Song.Channel(channel);
        Song.SetStepOn(c, Song.CurrentPattern, step, !c.Steps.IsStepOn(Song.CurrentPattern, step));
    }
    Song.History.Close();
    RefreshNow();
}

// The server is created and connected once; later calls reuse it and only start listening again.
bool TMainWindow::ListenForInstances(const QString& server) {
    if (!Instances) {
        Instances = new TInstanceServer(this);
        connect(Instances, &TInstanceServer::received, this, &TMainWindow::ReceiveFromInstance);
    }
    return Instances->Listen(server);
}

// A project message is ignored unless the name is a project, and brings the window to the front
// before opening it. A sample message loads into FirstTargetChannel's channel and is dropped when
// there is none.
void TMainWindow::ReceiveFromInstance(uint32_t id, const QString& fileName) {
    const std::string file = fileName.toStdString();
    if (id == InstanceProject) {
        if (!IsProjectName(file)) return;
        showNormal();
        raise();
        activateWindow();
        OpenProject(file);
    } else if (id == InstanceSample) {
        // Into the selected channel, else the first one that is not zipped.
        TChannel* channel = Song.FindChannel(FirstTargetChannel(Song));
        if (!channel) return;
        LoadChannelFileCommand(LoadContext, *channel, file);
        RefreshNow();
        SetProgramHint("|" + ui::Lang::tr("Received %1").arg(QFileInfo(fileName).fileName()));
    }
}

// --- transport and patterns ---

void TMainWindow::StartPlayback() {
    Engine.StartPlayback();
    Top->PlayButton()->setChecked(true);
    UpdateRecordState();
}

// Top and Rows are checked because this can run while the window is still being built.
void TMainWindow::StopPlayback() {
    Engine.StopPlayback();
    if (Top) Top->PlayButton()->setChecked(false);
    if (Rows) Rows->Unlight();
    UpdateRecordState();
}

bool TMainWindow::IsPlaying() const {
    return Top->PlayButton()->isChecked();
}

void TMainWindow::SetPlaylistMode(bool on) {
    Engine.SetPlaylistMode(on);
    // The button is set from the song after the engine has changed mode, so it shows the mode in
    // force.
    Top->ModeButton()->setChecked(Song.PlaylistMode);
    UpdateRecordState();
    ShowPlayPosition();
}

void TMainWindow::SetRecording(bool on) {
    Top->RecordButton()->setChecked(on);
    UpdateRecordState();
}

bool TMainWindow::IsRecording() const {
    return Top->RecordButton()->isChecked();
}

void TMainWindow::UpdateRecordState() {
    // Called from StopPlayback while the window is still being built.
    if (!Top) return;
    // The automation's recording state follows the record button, the play button and playlist
    // mode together, which is why each of them calls this.
    Automation.UpdateRecordState(Top->RecordButton()->isChecked(), Top->PlayButton()->isChecked(), Song.PlaylistMode);
}

void TMainWindow::SelectPatternNumber(int pattern) {
    // Patterns are held to 1..999: keypad minus at pattern 1 asks for 0 and stays at 1. The hint
    // shows the pattern's name when it has one.
    SelectPattern(Song, std::clamp(pattern, 1, 999), Settings.Bool("AutoZipBox"));
    const std::string& name = Song.PatternNames[Song.CurrentPattern];
    SetProgramHint("|" + (name.empty() ? ui::Lang::tr("Pattern %1").arg(Song.CurrentPattern)
                                       : ui::Lang::tr("Pattern %1: %2").arg(Song.CurrentPattern).arg(Q(name))));
    RefreshNow();
}

void TMainWindow::SetTempo(int bpm) {
    SetTempoCommand(Song, bpm);
    // Each tempo change closes its own undo step at once.
    Song.History.Close();
}

void TMainWindow::StepPlaylistPosition(int direction) {
    if (!Song.PlaylistMode) return;
    int bar = 0;
    {
        // The song position is read under the mixer lock because the mixer thread moves it during
        // playback; it does nothing outside playlist mode.
        TMixerGuard lock(MixerLock());
        bar = Engine.Sequencer().SongPosition;
    }
    Engine.SetSongPosition(bar + direction, 0);  // wraps like playback does
}

// The dialog is made once and kept; its hints go straight to the bar without replacing
// CurrentHint.
void TMainWindow::HumanizeCommand() {
    if (!HumanizeDialog) {
        HumanizeDialog = new THumanizeBox(this);
        HumanizeDialog->ShowHint = [this](const QString& hint) { Hint->SetHint(hint); };
    }
    THumanize options;
    if (!HumanizeDialog->Ask(options)) return;
    HumanizeSteps(Song, SharedRandom(), options);
    AfterCommand();
}

// --- the rows ---

void TMainWindow::ShowLineMenu(int channel, QPoint at) {
    // The channel under the menu is selected and shown first, so the menu's commands act on it.
    Song.Select(channel);
    RefreshNow();
    LineMenuWidget->popup(at);
}

void TMainWindow::RefreshRows() {
    Rows->Refresh();
    Top->Refresh();
    FollowPianoChannel();
}

void TMainWindow::RefreshNow() {
    // This refresh covers any refresh still waiting, so the waiting flag is cleared.
    RefreshQueued = false;
    Rows->Update();
    RefreshRows();
}

// Closes the undo step the command opened, then redraws the rows and those editor windows that are
// open.
void TMainWindow::AfterCommand() {
    Song.History.Close();
    RefreshNow();
    // Undo, redo and the pattern commands may change the playlist.
    if (Playlist && Playlist->isVisible()) Playlist->RedrawGrid();
    if (SongSettings && SongSettings->isVisible()) SongSettings->RefreshFromSong();
    if (ChannelSettings && ChannelSettings->isVisible()) ChannelSettings->Refresh();
    // Undo and redo may have changed the recorded events.
    if (EventEditors) EventEditors->RefreshAll();
    SyncEventTimeSelection();
}

// --- commands ---

QString TMainWindow::ProjectFolder() const {
    // Empty when FileName has no folder part, as for a song not yet saved.
    return Q(fs::path(FileName).parent_path().string());
}

TBankSelect TMainWindow::BankSelect() const {
    // A setting of 1 selects controller 32; any other value selects controller 0.
    return Settings.Int("Bank Select Method") == 1 ? TBankSelect::Controller32 : TBankSelect::Controller0;
}

void TMainWindow::CollectSamplesCommand() {
    const QString folder = ChooseFolder(ui::Lang::tr("Collect samples"), Q(CollectSamplesText(Song)), ProjectFolder());
    if (folder.isEmpty()) return;
    std::vector<std::string> leftOut;
    // Samples that could not be copied are collected in leftOut and listed in a warning, one per
    // line, after the hint with the number copied.
    const int copied = CollectSamples(Song, folder.toStdString(), Search, &leftOut);
    SetProgramHint("|" + ui::Lang::tr("%1 sample(s) copied to %2").arg(copied).arg(folder));
    if (!leftOut.empty()) {
        QString list = ui::Lang::tr("These samples were not loaded as sound and were not copied:");
        for (const std::string& name : leftOut) list += "\r" + Q(name);
        Message("Warning|" + list.toStdString(), Ok);
    }
}

void TMainWindow::ClickMarkedSamplesCommand() {
    const QString folder = ChooseFolder(ui::Lang::tr("Save click marked samples"), Q(CollectSamplesText(Song)), ProjectFolder());
    if (folder.isEmpty()) return;
    std::string error;
    const int written = SaveClickMarkedSamples(Song, folder.toStdString(), &error);
    // An error is shown, yet the hint with the number written still follows.
    if (!error.empty()) Message("Error|" + error, Ok);
    SetProgramHint("|" + ui::Lang::tr("%1 click marked sample(s) written to %2").arg(written).arg(folder));
}

void TMainWindow::SaveMidiFileCommand() {
    // Proposes the song's file name with ".mid"; a cancelled dialog writes nothing.
    const QString name = ChooseMidiFile(Q(fs::path(FileName).replace_extension(".mid").string()));
    if (!name.isEmpty()) WriteMidiFile(name.toStdString());
}

// Returns false after showing the error text given by SaveMidiFile.
bool TMainWindow::WriteMidiFile(const std::string& name) {
    std::string error;
    if (SaveMidiFile(BuildMidiFile(Song, SharedRandom(), {BankSelect(), true}), name, &error)) return true;
    Message("Error|" + error, Ok);
    return false;
}

void TMainWindow::ExportMidiClipboardCommand() {
    if (!ExportMidiToClipboard(Song, SharedRandom(), BankSelect()))
        Message("Error|" + ui::Lang::tr("The MIDI data could not be placed on the clipboard.").toStdString(), Ok);
}

void TMainWindow::SetProgramHint(const QString& hint) {
    // CurrentHint is what the hint bar falls back to when the mouse leaves a control with a
    // tooltip.
    CurrentHint = hint;
    Hint->SetHint(hint);
}

// --- keys, drops and exit ---

void TMainWindow::keyPressEvent(QKeyEvent* event) {
    // Piano keys are tried first; a key they use goes no further.
    if (PianoKey(event, true)) return;
    const int key = event->key();
    const bool keypad = event->modifiers() & Qt::KeypadModifier;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    // The keypad checks come before the plain digit branch, so keypad digits choose patterns
    // (keypad 3 selects pattern 3) and never mute channels.
    if (keypad && key >= Qt::Key_1 && key <= Qt::Key_9) {
        SelectPatternNumber(key - Qt::Key_0);
    } else if (keypad && key == Qt::Key_Plus) {
        SelectPatternNumber(Song.CurrentPattern + 1);
    } else if (keypad && key == Qt::Key_Minus) {
        SelectPatternNumber(Song.CurrentPattern - 1);
    } else if (keypad && (key == Qt::Key_Asterisk || key == Qt::Key_Slash)) {
        StepPlaylistPosition(key == Qt::Key_Asterisk ? 1 : -1);
    } else if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        // 1..9 and 0 mute channels 1..10; with Ctrl they solo it.
        const int channel = key == Qt::Key_0 ? 9 : key - Qt::Key_1;
        if (channel >= Song.ChannelCount()) return;
        ctrl ? SoloClick(Song, channel) : ToggleMute(Song, channel);
        AfterCommand();
    } else if (key == Qt::Key_Space) {
        PlayButtonPressed(!IsPlaying());
    } else if ((key == Qt::Key_V || key == Qt::Key_P) && !event->isAutoRepeat()) {
        // V and P set a grid mode only while held: keyReleaseEvent sets mode 0 again, and
        // auto-repeat is ignored so holding the key does not flicker it.
        SetGridMode(key == Qt::Key_V ? 1 : 2);
    } else if (key == Qt::Key_S || key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Both Enter keys reach PlaylistKey as Return.
        PlaylistKey(key == Qt::Key_S ? Qt::Key_S : Qt::Key_Return);
    } else if (key == Qt::Key_L) {
        SetPlaylistMode(!Song.PlaylistMode);
    } else if (key == Qt::Key_R && !ctrl) {
        SetRecording(!IsRecording());
    } else if (key == Qt::Key_Up || key == Qt::Key_Down) {
        SelectNeighbour(Song, key == Qt::Key_Up ? -1 : 1);
        RefreshNow();
        if (TChannelRow* row = Rows->Row(FirstTargetChannel(Song))) RowScroll->ensureWidgetVisible(row, 0, 0);
    } else if (key == Qt::Key_Left || key == Qt::Key_Right) {
        const int direction = key == Qt::Key_Left ? -1 : 1;
        // With the step bar shown, Left and Right scroll the steps by one; otherwise they change
        // pattern.
        if (StepScroll->isVisible())
            StepScroll->setValue(StepScroll->value() + direction);
        else
            SelectPatternNumber(Song.CurrentPattern + direction);
    } else if (key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
        QScrollBar* bar = RowScroll->verticalScrollBar();
        // Page Up and Page Down move the rows by 30 pixels.
        bar->setValue(bar->value() + (key == Qt::Key_PageUp ? -30 : 30));
    } else {
        QMainWindow::keyPressEvent(event);
    }
}

void TMainWindow::keyReleaseEvent(QKeyEvent* event) {
    if (PianoKey(event, false)) return;
    if ((event->key() == Qt::Key_V || event->key() == Qt::Key_P) && !event->isAutoRepeat())
        SetGridMode(0);
    else
        QMainWindow::keyReleaseEvent(event);
}

void TMainWindow::SetGridMode(int mode) {
    // Mode 0 is the plain grid; 1 and 2 come from V and P or from the two buttons.
    GridMode = mode;
    Rows->SetGridMode(mode);
    // The two buttons show the mode, whether it came from them or from the V and P keys.
    for (int mode1 = 1; mode1 <= 2; ++mode1) Top->GridModeButton(mode1)->setChecked(mode == mode1);
}

void TMainWindow::dragEnterEvent(QDragEnterEvent* event) {
    // Any drag carrying URLs is accepted; dropEvent keeps only the local files.
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TMainWindow::dropEvent(QDropEvent* event) {
    std::vector<std::string> files;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) files.push_back(url.toLocalFile().toStdString());
    // The channel row under the drop point; below the last row the files go into new channels.
    int channel = Song.ChannelCount(), step = -1;
    const QPoint inRows = Rows->mapFrom(this, event->position().toPoint());
    for (TChannelRow* row : Rows->AllRows())
        if (row->geometry().contains(inRows)) {
            channel = row->Channel();
            step = row->Cells()->StepAt(row->Cells()->mapFrom(Rows, inRows));
        }
    DropFiles(files, channel, step);
    event->acceptProposedAction();
}

void TMainWindow::closeEvent(QCloseEvent* event) {
    // CloseHook can refuse the close by returning true, unless the program is leaving without
    // questions.
    if (!LeaveWithoutQuestions && CloseHook && CloseHook()) {
        event->ignore();
        return;
    }
    // A forced exit cancels a running render and waits for it to end; a normal close is refused
    // while rendering or when the user declines the save question.
    if (LeaveWithoutQuestions) {
        RenderDialog->CancelAndWait();
    } else if (RenderDialog->Rendering() || !AskSaveChanges()) {
        event->ignore();
        return;
    }
    StopPlayback();
    DisplayTimer->stop();
    if (AutosaveClock) AutosaveClock->stop();
    DropRecoveryFile();
    // The MIDI object's state goes into the settings before it is released, and before
    // SaveSettings writes them out.
    if (Midi) {
        Midi->SaveRemoteMap(RemoteMapFolder);
        Settings.SetInt("Use MIDI", Midi->MidiOutputEnabled.load());
        Settings.SetInt("Use WAV", Midi->WaveOutputEnabled());
        Settings.SetInt("Sync to Input", Midi->Clock.SyncMode.load() != SyncNone);
        Midi.reset();
    }
    SaveEventEditorSettings();
    SaveSettings();
    Mixer.CloseAudio();
    // The temporary folder used for zipped projects is emptied on the way out.
    EmptyFolder(TemporaryFolder());
    if (WallpaperWindow) WallpaperWindow->hide();
    event->accept();
}

void TMainWindow::SaveSettings() {
    Settings.SetInt("WindowX", x());
    Settings.SetInt("WindowY", y());
    Settings.SetInt("ChanSetX", ChannelSettings->x());
    Settings.SetInt("ChanSetY", ChannelSettings->y());
    const QRect place = Playlist->normalGeometry();
    // The playlist's normal geometry is stored, with 2 as the last value when it is maximized and
    // 0 otherwise, so a maximized window keeps its restored size.
    Settings.Playlist = {true, place.x(), place.y(), place.width(), place.height(), Playlist->isMaximized() ? 2 : 0};
    // The settings go to the file given at construction, or to the default path when none was
    // given, always in INI format.
    std::unique_ptr<QSettings> store =
        SettingsFile.isEmpty() ? std::make_unique<QSettings>(SettingsFilePath(), QSettings::IniFormat)
                               : std::make_unique<QSettings>(SettingsFile, QSettings::IniFormat);
    Settings.Save(*store);
}

// Returns the chosen file, or an empty string when the dialog is cancelled.
QString TMainWindow::AskProjectFile() {
    QFileDialog dialog(this, ui::Lang::tr("Open"), Q((fs::path(ProgramFolder()) / "Loops").string()),
                       ui::Lang::tr("Pulsaro songs (*.qxp *.QXP *.zip *.ZIP *.zgr *.ZGR)") + ";;" +
                           ui::Lang::tr("Hydrogen songs and kits (*.h2song *.h2drumkit drumkit.xml)"));
    // The favourite folders live in the side bar of Qt's own dialog.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    const QList<QUrl> standard = dialog.sidebarUrls();
    QList<QUrl> urls = standard;
    for (const std::string& folder : Settings.Favorites) {
        const QUrl url = QUrl::fromLocalFile(Q(folder));
        // Favourites already among the standard side-bar entries are not added twice.
        if (!urls.contains(url)) urls << url;
    }
    dialog.setSidebarUrls(urls);
    const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    // Folders the user added to the side bar become favourites; removed ones stop being.
    std::vector<std::string> favorites;
    // The favourites are rebuilt from the side bar even when the dialog was cancelled: every local
    // entry not in the standard list counts, up to kMaxFavorites.
    for (const QUrl& url : dialog.sidebarUrls())
        if (url.isLocalFile() && !standard.contains(url) && int(favorites.size()) < TSettings::kMaxFavorites)
            favorites.push_back(url.toLocalFile().toStdString());
    Settings.Favorites = favorites;
    return chosen ? dialog.selectedFiles().first() : QString();
}

} // namespace pulsaro
