/*
 * Holds the desktop program's main window: a top panel (transport, tempo and pattern digits,
 * pattern pad, five master sliders, scope, grid-mode buttons), the menus, and a scrolling area of
 * channel rows over a shared step grid. Commands edit `Song` through the song command functions,
 * then AfterCommand closes the undo step and RefreshNow rebuilds or refreshes the rows. Mixer,
 * clock and MIDI threads never touch widgets. They set atomics (PendingNotices, PendingTempo,
 * RemoteInputWaiting, SlaveNotices) or write to an eventfd, and the 50 ms display timer or the
 * socket notifier carries these out on the GUI thread. Song values the mixer thread reads are
 * written under MixerLock. The constructor builds the widgets, StartUp opens MIDI, a new song and
 * audio and starts the timer, and the destructor ends the render, MIDI and plug-in threads before
 * the song goes.
 */
#include "app/MainWindow.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSocketNotifier>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <tuple>

#include <sys/eventfd.h>
#include <unistd.h>

#include "app/ChannelRow.h"
#include "app/CommandLine.h"
#include "app/HumanizeBox.h"
#include "app/RecentFiles.h"
#include "app/RemoteLinkDialog.h"
#include "app/RenderWindow.h"
#include "app/SamplePreview.h"
#include "app/Settings.h"
#include "app/SingleInstance.h"
#include "app/StepCells.h"
#include "skin/Wallpaper.h"
#include "app/WebLinks.h"
#include "midi/Midi.h"
#include "engine/WaveWriter.h"
#include "import/BeatSlicer.h"
#include "import/SampleFile.h"
#include "platform/AudioDevice.h"
#include "platform/MidiPort.h"
#include "platform/ProgramFolder.h"
#include "platform/TempFolder.h"
#include "song/ChannelCommands.h"
#include "song/EditCommand.h"
#include "song/LoopPackage.h"
#include "song/MixerLock.h"
#include "song/OpenFile.h"
#include "song/PatternCommands.h"
#include "song/Playlist.h"
#include "song/ProjectFile.h"
#include "song/ParamAccess.h"
#include "song/Random.h"
#include "song/StepClipboard.h"
#include "ui/DigitDisplay.h"
#include "ui/GridModeButton.h"
#include "ui/HintBar.h"
#include "ui/Lamp.h"
#include "ui/PatternPad.h"
#include "ui/Scope.h"
#include "ui/Theme.h"
#include "ui/UpDown.h"
#include "ui/VerticalSlider.h"

namespace pulsaro {

namespace fs = std::filesystem;
using namespace ui;

namespace {

// Period of the display timer. Every 50 ms (about twenty times a second) it takes pending notices
// and tempo requests and moves the lit step.
constexpr int kDisplayTimerMs = 50;
constexpr int kRowGap = 3;           // pixels between rows
// Rows and zipped lines start 20 pixels down inside `Rows`. It is also the bottom used when the
// song has no channels.
constexpr int kFirstRowTop = 20;
// Zipped channels show as 44x12 name buttons. RebuildRows spaces them kZippedWidth + 7 = 51 pixels
// apart along a line.
constexpr int kZippedWidth = 44, kZippedHeight = 12;
// Relative to the samples folder. StartUp falls back to it when the stored "DrumKit" is not a
// regular file.
constexpr const char* kDefaultTemplate = "DrumKits/Club basic/Club basic.qxp";

std::string DefaultTemplate() {
    return (fs::path(SamplesFolder()) / kDefaultTemplate).string();
}

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// Decides between opening a project and loading samples. DropFiles and ReceiveFromInstance accept
// only these three extensions, compared as Extension returns them.
bool IsProjectName(const std::string& fileName) {
    const std::string ext = Extension(fileName);
    return ext == ".qxp" || ext == ".zip" || ext == ".zgr";
}

// The transport's toggle buttons, painted by code: a play triangle, a record dot or a mode label.
class TTransportButton : public QToolButton {
  public:
    // The look picks both the painted face and the size: the mode button is wider (52 instead of
    // 38 pixels) so that "SONG" and "PAT" fit.
    enum TLook { Play, Mode, Record };
    TTransportButton(TLook look, QWidget* parent) : QToolButton(parent), Look(look) {
        setCheckable(true);
        setFocusPolicy(Qt::NoFocus);
        setFixedSize(look == Mode ? QSize(52, 30) : QSize(38, 30));
    }
    // A skin's picture: frame 0 up, 1 down; a null strip brings back the painted look.
    void SetPictures(const TPictureStrip& pictures) { Pictures = pictures, update(); }

  protected:
    void mousePressEvent(QMouseEvent* event) override {
        // A right click on the play button toggles it like a left click.
        if (Look == Play && event->button() == Qt::RightButton) {
            // click() flips the checked state and emits clicked(bool), so the play button's slot
            // starts or stops playback just as for a left click.
            click();
            return;
        }
        QToolButton::mousePressEvent(event);
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // A skin's strip replaces the whole painted face: frame 1 while checked, frame 0
        // otherwise.
        if (!Pictures.IsNull()) {
            Pictures.Draw(p, rect(), isChecked() ? 1 : 0);
            return;
        }
        p.setRenderHint(QPainter::Antialiasing);
        // The half-pixel inset puts the antialiased one-pixel outline on whole pixels instead of
        // blurring it across two.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        PaintButtonFace(p, r, underMouse(), 4);
        // Each look has its own lit colour (green play, red record, accent for the mode). All
        // three fall back to the dim text colour while unchecked.
        const QColor on = Look == Play ? QColor(0x6d, 0xe0, 0x5c) : Look == Record ? QColor(0xf0, 0x4a, 0x3c) : theme::Accent;
        const QColor lit = isChecked() ? on : theme::TextDim;
        if (Look == Record) {
            p.setPen(Qt::NoPen);
            p.setBrush(lit);
            p.drawEllipse(r.center(), 6, 6);
        } else if (Look == Play) {
            const QPointF c = r.center();
            QPolygonF tri;
            // A triangle pointing right, 13 pixels wide and 14 tall around the centre of the
            // button.
            tri << c + QPointF(-5, -7) << c + QPointF(8, 0) << c + QPointF(-5, 7);
            p.setPen(Qt::NoPen);
            p.setBrush(lit);
            p.drawPolygon(tri);
        } else {
            QFont f = font();
            f.setBold(true);
            f.setPixelSize(11);
            p.setFont(f);
            p.setPen(lit);
            // Checked means playlist mode, because SetPlaylistMode and RefreshRows set the check
            // from Song.PlaylistMode.
            p.drawText(r, Qt::AlignCenter, isChecked() ? "SONG" : "PAT");
        }
    }

  private:
    TLook Look;
    TPictureStrip Pictures;
};

// A caption above a control of the top panel.
QWidget* Labelled(const QString& caption, QWidget* control, QWidget* parent) {
    // The box owns the caption and holds the control. Callers add the returned box to their
    // layouts instead of the control itself.
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    auto* label = new QLabel(caption, box);
    label->setStyleSheet("color: #868e9c; font-size: 9px; letter-spacing: 1px;");
    layout->addWidget(label);
    layout->addWidget(control);
    return box;
}

} // namespace

// Members build on each other in order: the engine on the song, the mixer on the engine, the
// effects on the engine's voices, and the load context on song, effects and search. Song.UI = this
// routes the core's messages, hints and refresh requests to the overrides below until the
// destructor restores the null interface.
TMainWindow::TMainWindow(TSettings& settings, const QString& settingsFile, QWidget* parent)
    : QMainWindow(parent), Engine(Song), Mixer(Engine, *this), Settings(settings), SettingsFile(settingsFile),
      Effects(&Engine.Voices, ChannelSourceReader()), LoadContext(Song, Effects, Search) {
    Song.UI = this;
    // The plug-in host is attached to the mixer here and detached in the destructor, before the
    // MIDI object's teardown is done and before the audio closes.
    Plugins = std::make_unique<TPluginHost>(Song);
    Plugins->ProgramVstFolder = (fs::path(ProgramFolder()) / "Plugins" / "VST").string();
    Plugins->Attach(Mixer);
    setWindowTitle("Pulsaro");
    setObjectName("TPulsaroMainForm");
    setAcceptDrops(true);
    // The choosers are function members. The collect, click-marked and MIDI-file commands call
    // them rather than opening dialogs directly. The chosen folder or file is empty when the user
    // cancels.
    ChooseFolder = [this](const QString& title, const QString& text, const QString& start) {
        return QFileDialog::getExistingDirectory(this, title + " - " + text, start);
    };
    ChooseSaveFile = [this](const QString& title, const QString& proposed, const QString& filters, QString* filter) {
        return QFileDialog::getSaveFileName(this, title, proposed, filters, filter);
    };
    ChooseMidiFile = [this](const QString& proposed) {
        return QFileDialog::getSaveFileName(this, "MIDI file", proposed, "MIDI file (*.mid)");
    };
    SetUpBeatSlicer();
    const std::string samples = SamplesFolder();
    std::error_code ec;
    // The samples folder goes first in the search list, and only when it exists. `ec` keeps a
    // missing or unreadable folder from throwing.
    if (fs::is_directory(samples, ec)) {
        Search.SamplesFolder = samples;
        Search.SearchFolders.push_back(samples);
    }
    // The folders of the sample search-folder grid are searched after the samples folder.
    for (const std::string& folder : Settings.SearchFolders())
        if (fs::is_directory(folder, ec)) Search.SearchFolders.push_back(folder);
    LoadContext.Voices = &Engine.Voices;
    LoadContext.Mixer = &Mixer;
    RemoteMapFolder = ProgramFolder();
    {
        // The engine's automation pointer is written under the mixer lock, like every engine value
        // the mixer thread reads.
        TMixerGuard lock(MixerLock());
        Engine.Automation = &Automation;
    }

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    TopPanel = BuildTopPanel();
    layout->addWidget(TopPanel);
    RowScroll = new QScrollArea(central);
    RowScroll->setFrameShape(QFrame::NoFrame);
    RowScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Not resizable: UpdateStepView gives `Rows` a fixed size from its stored "contentHeight", and
    // the scroll area scrolls over that height.
    RowScroll->setWidgetResizable(false);
    RowScroll->setFocusPolicy(Qt::NoFocus);
    RowScroll->setMinimumHeight(1);  // the window may collapse to menus, transport and hint bar
    Rows = new QWidget;
    Rows->setAutoFillBackground(true);
    RowScroll->setWidget(Rows);
    layout->addWidget(RowScroll, 1);
    // The step scroll bar moves the step view of every row sideways, not the scroll area.
    // UpdateStepView sets its range and hides it when the whole pattern fits.
    StepScroll = new QScrollBar(Qt::Horizontal, central);
    StepScroll->setFocusPolicy(Qt::NoFocus);
    StepScroll->setObjectName("GridsScroller");
    connect(StepScroll, &QScrollBar::valueChanged, this, [this] { UpdateStepView(); });
    auto* scrollLine = new QHBoxLayout;
    // The left margin of kGridX lines the bar up under the step grids of the rows.
    scrollLine->setContentsMargins(TChannelRow::kGridX, 0, 8, 0);
    scrollLine->addWidget(StepScroll);
    layout->addLayout(scrollLine);
    Hint = new THintBar(central);
    layout->addWidget(Hint);
    setCentralWidget(central);
    BuildMenus();
    BuildFrame();

    DisplayTimer = new QTimer(this);
    DisplayTimer->setInterval(kDisplayTimerMs);
    connect(DisplayTimer, &QTimer::timeout, this, &TMainWindow::OnDisplayTimer);
    // Driver threads wake the GUI thread through this eventfd (WakeForDrivers writes,
    // DrainDriverNotices reads). It is non-blocking so a read with nothing pending returns at
    // once. When creation fails the descriptor stays negative: no notifier is made and the writes
    // are skipped.
    DriverWakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (DriverWakeFd >= 0) {
        DriverWake = new QSocketNotifier(DriverWakeFd, QSocketNotifier::Read, this);
        connect(DriverWake, &QSocketNotifier::activated, this, &TMainWindow::DrainDriverNotices);
    }
    RenderDialog = new TRenderWindow(Mixer, Settings, this);
    connect(RenderDialog, &TRenderWindow::renderFinished, this, [this](const QString& file, bool ok) {
        if (ok) SetProgramHint("|Rendered " + QFileInfo(file).fileName());
    });
    // The width fits a grid of ShownSteps cells after the grid's left edge, plus 40 pixels.
    resize(TChannelRow::kGridX + ShownSteps * TStepCells::kCellWidth + 40, 420);
    // An application-wide filter, so the hint bar sees tooltips and Enter and Leave of every child
    // widget. The destructor removes it first.
    qApp->installEventFilter(this);
}

// Only widgets inside this window are handled. Events of other windows and of the window itself
// pass through untouched.
bool TMainWindow::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget == this || !isAncestorOf(widget)) return false;
    // Events FrameMouseEvent takes never reach the tooltip and hint handling.
    if (FrameMouseEvent(widget, event)) return true;
    switch (event->type()) {
    case QEvent::ToolTip:
        // Returning true for a widget with a tooltip swallows Qt's tooltip popup: the hint bar
        // shows the text instead.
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

// Teardown runs in dependency order. Threads that use the song, the MIDI object or the plug-ins
// end first. Then the driver wake-up goes, then the audio closes, and the core's user interface
// falls back to the null one.
TMainWindow::~TMainWindow() {
    qApp->removeEventFilter(this);
    // The render window's thread and the mixer thread use the song: end them before it goes.
    delete RenderDialog;
    RenderDialog = nullptr;
    DisplayTimer->stop();
    // The link dialog edits a model of the MIDI object: it goes first.
    delete RemoteDialog;
    // The MIDI ports and the clock thread end first, then the plug-ins; the engine's hooks go
    // back to their defaults.
    Midi.reset();
    Plugins->Detach();
    Plugins.reset();
    // No driver thread is left to wake this one.
    delete DriverWake;
    DriverWake = nullptr;
    // Closed only after the notifier that watches it is deleted.
    if (DriverWakeFd >= 0) ::close(DriverWakeFd);
    Mixer.CloseAudio();
    // The start sound's voices leave the engine along with the window that started them.
    Engine.Voices.RemoveSampleVoices(StartSound);
    // Any core call after this point goes to the null interface instead of a window being
    // destroyed.
    Song.UI = &NullUserInterface();
}

QWidget* TMainWindow::BuildTopPanel() {
    auto* panel = new QWidget(this);
    panel->setObjectName("TopPanel");
    panel->setStyleSheet("#TopPanel { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #262b34, "
                         "stop:1 #1a1d23); border-bottom: 1px solid #000; }");
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(10, 6, 10, 6);
    layout->setSpacing(10);

    PlayBtn = new TTransportButton(TTransportButton::Play, panel);
    PlayBtn->setToolTip("Start playing (Space)");
    // `clicked` carries the new checked state: pressed starts playback, released stops it.
    connect(PlayBtn, &QToolButton::clicked, this, [this](bool down) { down ? StartPlayback() : StopPlayback(); });
    ModeBtn = new TTransportButton(TTransportButton::Mode, panel);
    ModeBtn->setToolTip("Switch playlist / pattern mode (L)");
    connect(ModeBtn, &QToolButton::clicked, this, [this](bool down) { SetPlaylistMode(down); });
    RecordBtn = new TTransportButton(TTransportButton::Record, panel);
    RecordBtn->setToolTip("Record live tweakings (R)");
    connect(RecordBtn, &QToolButton::clicked, this, [this](bool down) { SetRecording(down); });

    // Tempo and pattern: three LED digits with an up/down counter each; the digits also take
    // the mouse wheel and vertical drags.
    TempoDisplay = new TDigitDisplay(3, 60, 999, panel);
    // The counter has the same 60..999 range as the digits. Both report through tempoMoved, so
    // either one changes the tempo the same way.
    TempoCounter = new TUpDown(60, 999, panel);
    TempoDisplay->setToolTip("^b^aTempo (BPM)");
    TempoCounter->setToolTip(TempoDisplay->toolTip());
    // Seven presets, 120 to 180 BPM in steps of 10. ControlMenu copies a control's own actions to
    // the top of its right-click menu.
    for (int bpm = 120; bpm <= 180; bpm += 10) {
        auto* preset = new QAction(QString("%1 BPM").arg(bpm), TempoDisplay);
        connect(preset, &QAction::triggered, this, [this, bpm] { SetTempo(bpm); });
        TempoDisplay->addAction(preset);
    }
    auto* twice = new QAction("&Twice slower", TempoDisplay);
    twice->setCheckable(true);
    TwiceSlowerAction = twice;
    connect(twice, &QAction::triggered, this, [this] {
        // Toggling goes through the song command, then AfterCommand closes the undo step and
        // refreshes.
        ToggleTwiceSlower(Song);
        AfterCommand();
    });
    TempoDisplay->addAction(twice);
    auto tempoMoved = [this](int bpm) {
        // Setting the displays from the song may report the value back. An unchanged tempo returns
        // here, so no change is recorded and nothing is marked modified.
        if (bpm == Song.Tempo) return;
        // ParamAccess without set records the change and marks the song modified; it comes before
        // the tempo is written so that a recording's initial event keeps the tempo from before.
        ParamAccess(Song, kParamTempo, bpm, kPaTempoFlags);
        SetTempo(bpm);
    };
    connect(TempoDisplay, &TDigitDisplay::valueChanged, this, tempoMoved);
    // The presets, then the controls' shared items (the tempo can be automated and linked too).
    AttachControlMenu(TempoDisplay, TControlKind::Master, [] { return kParamTempo; }, [this] {
        ParamAccess(Song, kParamTempo, kDefaultTempo, kPaTempoFlags);
        SetTempo(kDefaultTempo);
    });
    connect(TempoCounter, &TUpDown::valueChanged, this, tempoMoved);

    // Patterns are numbered 1 to 999, the same range SelectPatternNumber clamps to.
    PatternDisplay = new TDigitDisplay(3, 1, 999, panel);
    PatternCounter = new TUpDown(1, 999, panel);
    PatternDisplay->setToolTip("Pattern number");
    PatternCounter->setToolTip(PatternDisplay->toolTip());
    // An unchanged pattern number is ignored, so showing the current pattern selects nothing
    // again.
    auto patternMoved = [this](int pattern) {
        if (pattern != Song.CurrentPattern) SelectPatternNumber(pattern);
    };
    connect(PatternDisplay, &TDigitDisplay::valueChanged, this, patternMoved);
    connect(PatternCounter, &TUpDown::valueChanged, this, patternMoved);
    PatternPadWidget = new TPatternPad(panel);
    connect(PatternPadWidget, &TPatternPad::patternClicked, this, &TMainWindow::SelectPatternNumber);

    // The master sliders run top-down: position = minimum + maximum - value.
    struct TMasterLook {
        const char* Caption;
        const char* Hint;  // the name ParamAccess shows with the value
        QColor Color;
    };
    const TMasterLook looks[] = {{"VOL", "Master volume", theme::Accent},
                                 {"SWG", "Shuffle", QColor(0xff, 0x8a, 0x3d)},
                                 {"PIT", "Master pitch", QColor(0x7d, 0xd8, 0x6a)},
                                 {"RES", "Master filter resonance", QColor(0xc7, 0x7d, 0xff)},
                                 {"CUT", "Master filter cutoff", QColor(0xf2, 0xc9, 0x4c)}};
    // Starting values in slider order VOL, SWG, PIT, RES, CUT. Each slider starts at Min + Max −
    // default. For example, a range of 0..1024 with the cutoff default 1024 starts at position 0.
    const int32_t defaults[] = {128, 0, 0, 0, 1024};
    auto* sliders = new QHBoxLayout;
    sliders->setSpacing(3);
    for (int n = 0; n < 5; ++n) {
        // The five sliders map onto five consecutive parameter ids from kParamMainVolume.
        // MoveControl and RefreshTopPanel index MasterSliders by id − kParamMainVolume, so the
        // order here must match the ids.
        const TParamRange range = *ParamRange(Song, kParamMainVolume + n);
        auto* slider = new TVerticalSlider(range.Min, range.Max, range.Min + range.Max - defaults[n], panel);
        slider->setToolTip(QString("^b^a") + looks[n].Hint);
        slider->SetColor(looks[n].Color);
        // A range symmetric around zero, such as −x..x, draws from the centre.
        slider->SetCentred(range.Min + range.Max == 0);
        connect(slider, &TVerticalSlider::valueChanged, this, [this, n](int position) { MasterSliderMoved(n, position); });
        // The undo step stays open while the slider is dragged and closes on release, so one drag
        // is one undo step.
        connect(slider, &TVerticalSlider::released, this, [this] { Song.History.Close(); });
        AttachControlMenu(slider, TControlKind::Master, [n] { return kParamMainVolume + n; },
                          [slider] { slider->ResetToDefault(); });
        MasterSliders[size_t(n)] = slider;
        auto* column = new QVBoxLayout;
        column->setSpacing(2);
        column->addWidget(slider, 0, Qt::AlignHCenter);
        auto* caption = new QLabel(looks[n].Caption, panel);
        caption->setStyleSheet("color: #868e9c; font-size: 8px; letter-spacing: 1px;");
        caption->setAlignment(Qt::AlignHCenter);
        column->addWidget(caption);
        sliders->addLayout(column);
    }

    ScopeView = new TScope(panel);
    ScopeView->setToolTip("Oscilloscope (click: on / off)");
    connect(ScopeView, &TScope::toggled, this, &TMainWindow::SetScopeOn);
    // Its menu (right click): both channels or their mean.
    ScopeView->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* stereo = new QAction("&Stereo", ScopeView);
    stereo->setCheckable(true);
    connect(stereo, &QAction::toggled, this, [this](bool on) {
        // Stored as 0 or 1, the form StartUp reads back with Settings.Bool.
        Settings.SetInt("Scope Stereo", on);
        ScopeView->SetStereo(on);
    });
    ScopeView->addAction(stereo);

    // Grid modes 1 and 2: the buttons show the wheels of the rows they turn (Pan/Vol, Pitch/Mix).
    const char* modeHints[] = {"Panning / volume wheels", "Pitch / mix wheels"};
    for (int mode = 1; mode <= 2; ++mode) {
        // Mode m gives the button wheel indices 2(m−1) and 2(m−1)+1: 0 and 1 for mode 1, 2 and 3
        // for mode 2.
        auto* button = new TGridModeButton(2 * (mode - 1), 2 * (mode - 1) + 1, panel);
        button->setToolTip(modeHints[mode - 1]);
        // Releasing a pressed button returns to mode 0. SetGridMode unchecks the other button, so
        // at most one is down.
        connect(button, &QAbstractButton::clicked, this, [this, mode](bool down) { SetGridMode(down ? mode : 0); });
        GridModeButtons[size_t(mode - 1)] = button;
    }

    auto* logo = new QLabel("PULSARO", panel);
    logo->setStyleSheet("color: #4fb3ff; font-weight: bold; font-size: 15px; letter-spacing: 4px;");

    // Left: transport above tempo and pattern; then the pad, the sliders, and the logo over the
    // scope with the grid-mode buttons beside it.
    auto* transport = new QHBoxLayout;
    transport->setSpacing(6);
    transport->addWidget(PlayBtn);
    transport->addWidget(ModeBtn);
    transport->addWidget(RecordBtn);
    transport->addStretch(1);
    // A small button that starts the companion program from the path stored under "Trackmoor
    // path".
    SiblingBtn = new QToolButton(panel);
    SiblingBtn->setText("TM");
    SiblingBtn->setToolTip("Start Trackmoor");
    SiblingBtn->setFocusPolicy(Qt::NoFocus);
    SiblingBtn->setFixedSize(28, 18);
    SiblingBtn->setStyleSheet("QToolButton { font-size: 9px; font-weight: bold; padding: 0; }");
    connect(SiblingBtn, &QToolButton::clicked, this, &TMainWindow::StartSiblingProgram);
    transport->addWidget(SiblingBtn, 0, Qt::AlignTop);
    // Puts the digits and their up/down counter side by side under a caption, for the tempo and
    // pattern pairs.
    auto digits = [panel](const QString& caption, QWidget* display, QWidget* counter) {
        auto* box = new QWidget(panel);
        auto* line = new QHBoxLayout(box);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(1);
        line->addWidget(display);
        line->addWidget(counter);
        return Labelled(caption, box, panel);
    };
    auto* numbers = new QHBoxLayout;
    numbers->setSpacing(8);
    numbers->addWidget(digits("TEMPO", TempoDisplay, TempoCounter));
    numbers->addWidget(digits("PATTERN", PatternDisplay, PatternCounter));
    auto* left = new QVBoxLayout;
    left->setSpacing(4);
    left->addLayout(transport);
    left->addLayout(numbers);

    auto* modes = new QVBoxLayout;
    modes->setSpacing(4);
    modes->addStretch(1);
    modes->addWidget(GridModeButtons[0]);
    modes->addWidget(GridModeButtons[1]);
    auto* scopeLine = new QHBoxLayout;
    scopeLine->setSpacing(4);
    scopeLine->addWidget(ScopeView, 0, Qt::AlignBottom);
    scopeLine->addLayout(modes);
    // The MIDI input activity light (shown while remote control listens) and the sync beat lamp.
    MidiLamp = new TLamp("MIDI", QColor(0xff, 0xb0, 0x3a), panel);
    MidiLamp->setToolTip("MIDI input activity");
    // Hidden at start. OnDisplayTimer shows it only while the MIDI input port is open.
    MidiLamp->hide();
    SyncLamp = new TLamp("SYNC", QColor(0x6d, 0xe0, 0x5c), panel);
    SyncLamp->setToolTip("MIDI sync beat");
    auto* logoLine = new QHBoxLayout;
    logoLine->setSpacing(2);
    logoLine->addWidget(MidiLamp);
    logoLine->addWidget(SyncLamp);
    logoLine->addStretch(1);
    logoLine->addWidget(logo);
    auto* right = new QVBoxLayout;
    right->setSpacing(2);
    right->addLayout(logoLine);
    right->addStretch(1);
    right->addLayout(scopeLine);

    layout->addLayout(left);
    layout->addWidget(PatternPadWidget, 0, Qt::AlignBottom);
    layout->addLayout(sliders);
    layout->addStretch(1);
    layout->addLayout(right);
    return panel;
}

// The casts hold because BuildTopPanel creates all three buttons as TTransportButton. The skin's
// loop pictures go to the mode button.
void TMainWindow::SetTransportPictures(const TSkinPictures& pictures) {
    static_cast<TTransportButton*>(PlayBtn)->SetPictures(pictures.Play);
    static_cast<TTransportButton*>(ModeBtn)->SetPictures(pictures.Loop);
    static_cast<TTransportButton*>(RecordBtn)->SetPictures(pictures.Record);
}

// Every outcome but a failed start only sets a hint. A failed start shows an error box naming the
// stored path.
void TMainWindow::StartSiblingProgram() {
    switch (Sibling.Start(Q(Settings.String("Trackmoor path")))) {
    case TSiblingProgram::Started:
        SetProgramHint("|Trackmoor started");
        break;
    case TSiblingProgram::AlreadyRunning:
        SetProgramHint("|Trackmoor is already running");
        break;
    case TSiblingProgram::NoPath:
        SetProgramHint("|Trackmoor is not installed here (no \"Trackmoor path\" in the settings)");
        break;
    case TSiblingProgram::CouldNotStart:
        Message("Error|Couldn't start " + Settings.String("Trackmoor path"), Ok);
        break;
    }
}

// Puts the song's tempo, pattern and master values into the controls. Each slider is inverted:
// with a range of 0..256, a value of 0 sits at position 256 and a value of 128 at 128.
void TMainWindow::RefreshTopPanel() {
    TempoDisplay->SetValue(Song.Tempo);
    TempoCounter->SetValue(Song.Tempo);
    PatternDisplay->SetValue(Song.CurrentPattern);
    PatternCounter->SetValue(Song.CurrentPattern);
    for (int n = 0; n < 5; ++n) {
        const TParamId id = kParamMainVolume + n;
        TVerticalSlider* slider = MasterSliders[size_t(n)];
        slider->SetValue(slider->Minimum() + slider->Maximum() - ParamAccess(Song, id, 0, PaGet));
    }
}

// The inverse of RefreshTopPanel: the position is turned back into a value (Min + Max − position)
// and written with the slider flags, which record the move as a change.
void TMainWindow::MasterSliderMoved(int n, int position) {
    const TVerticalSlider* slider = MasterSliders[size_t(n)];
    ParamAccess(Song, kParamMainVolume + n, slider->Minimum() + slider->Maximum() - position, kPaSliderFlags);
}

// The setting, the scope widget and the mixer's flag change together. The flag is written under
// the lock because the mixer thread reads it while filling scope blocks.
void TMainWindow::SetScopeOn(bool on) {
    Settings.SetInt("Scope Enabled", on);
    ScopeView->SetOn(on);
    TMixerGuard lock(MixerLock());
    Mixer.ScopeShown = on;
}

void TMainWindow::UpdateScope() {
    if (!ScopeView->IsOn()) return;
    // The copy is short (at most TScope::kMaxFrames frames into the scope's own buffer); when the
    // mixer is rendering, this block is skipped and the next notice brings another.
    std::unique_lock<TMixerLock> lock(MixerLock(), std::try_to_lock);
    if (!lock.owns_lock()) return;
    const std::vector<int16_t>& block = Mixer.ScopeBlock();
    // The block holds interleaved stereo 16-bit samples, so its frame count is half its length:
    // 1024 values give 512 frames.
    ScopeView->Feed(block.data(), block.size() / 2);
}

// Builds every menu. `add` returns the action, so some are kept for the line menu, for enabling
// later, or for check marks. Most song commands end in AfterCommand, so each one is one undo step
// followed by a refresh.
void TMainWindow::BuildMenus() {
    auto add = [this](QMenu* menu, const QString& caption, const QKeySequence& keys, auto&& slot) {
        QAction* action = menu->addAction(caption);
        if (!keys.isEmpty()) action->setShortcut(keys);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    FileMenuWidget = menuBar()->addMenu("&File");
    QMenu* file = FileMenuWidget;
    add(file, "&New", QKeySequence::New, [this] { NewSong(); });
    add(file, "&Open...", QKeySequence::Open, [this] {
        const QString name = AskProjectFile();
        if (!name.isEmpty()) OpenProject(name.toStdString());
    });
    add(file, "&BeatSlicer...", {}, [this] { BeatSlicerCommand(); });
    add(file, "&Save", QKeySequence::Save, [this] { Save(); });
    add(file, "Save &as...", QKeySequence("Ctrl+Shift+S"), [this] { SaveAsCommand(); });
    file->addSeparator();
    QMenu* render = file->addMenu("Render to");
    add(render, "&Wave file...", {}, [this] {
        const QString name = QFileDialog::getSaveFileName(this, "Render to wave file", {}, "Wave file (*.wav)");
        // The same render window serves both formats. The flag tells it whether to make MP3.
        if (!name.isEmpty()) ShowRenderWindow(name.toStdString(), false);
    });
    add(render, "MP3 file...", {}, [this] {
        const QString name = QFileDialog::getSaveFileName(this, "Render to MP3 file", {}, "MP3 file (*.mp3)");
        if (!name.isEmpty()) ShowRenderWindow(name.toStdString(), true);
    });
    add(file, "&Zipped loop package...", {}, [this] { LoopPackageCommand(); });
    CollectAction = add(file, "&Collect samples...", {}, [this] { CollectSamplesCommand(); });
    ClickMarkedSamplesAction = add(file, "&Click marked samples...", {}, [this] { ClickMarkedSamplesCommand(); });
    add(file, "&MIDI file...", {}, [this] { SaveMidiFileCommand(); });
    add(file, "E&xport to MIDI clipboard", {}, [this] { ExportMidiClipboardCommand(); });
    file->addSeparator();
    RecentMenu = file->addMenu("Recent files");
    file->addSeparator();
    add(file, "E&xit", QKeySequence::Quit, [this] { close(); });

    QMenu* edit = menuBar()->addMenu("&Edit");
    // Undo and redo use Ctrl+Alt, because Ctrl+Z is "&Zip selected" in the Channels menu.
    add(edit, "&Undo", QKeySequence("Ctrl+Alt+Z"), [this] {
        Song.History.Undo(Song);
        AfterCommand();
    });
    add(edit, "&Redo", QKeySequence("Ctrl+Alt+Y"), [this] {
        Song.History.Redo(Song);
        AfterCommand();
    });
    edit->addSeparator();
    QAction* cut = add(edit, "Cu&t", QKeySequence("Ctrl+X"), [this] { CutSteps(Song, Clipboard), AfterCommand(); });
    QAction* copy = add(edit, "&Copy", QKeySequence("Ctrl+C"), [this] { CopySteps(Song, Clipboard), AfterCommand(); });
    QAction* paste = add(edit, "&Paste", QKeySequence("Ctrl+V"), [this] { PasteSteps(Song, Clipboard), AfterCommand(); });
    add(edit, "Select &all", QKeySequence("F3"), [this] { SelectAllChannels(Song), AfterCommand(); });
    QAction* copyWhole =
        add(edit, "Copy &whole pattern", QKeySequence("Ctrl+W"), [this] { CopyWholePattern(Song, Clipboard), AfterCommand(); });
    // "&Paste" waits until something was copied.
    auto updatePaste = [this, paste] { paste->setEnabled(Clipboard.HasSteps()); };
    updatePaste();
    // Paste is rechecked after cut, copy and copy whole pattern. Pasting leaves the clipboard as
    // it was, so it needs no check.
    for (QAction* a : {cut, copy, copyWhole}) connect(a, &QAction::triggered, this, updatePaste);
    edit->addSeparator();
    QAction* shiftLeft = add(edit, "Shift left", QKeySequence("Shift+Left"), [this] { ShiftSteps(Song, -1), AfterCommand(); });
    QAction* shiftRight = add(edit, "Shift right", QKeySequence("Shift+Right"), [this] { ShiftSteps(Song, 1), AfterCommand(); });
    QAction* random = add(edit, "&Random", QKeySequence("Alt+R"), [this] { RandomSteps(Song, SharedRandom()), AfterCommand(); });
    QAction* humanize = add(edit, "&Humanize...", QKeySequence("Alt+H"), [this] { HumanizeCommand(); });
    edit->addSeparator();
    // Changing the pattern length stops playback first, then changes the song and refreshes.
    for (int notes : {16, 32, 64})
        add(edit, QString("&%1 notes per pattern").arg(notes), {}, [this, notes] {
            StopPlayback();
            SetNotesPerPattern(Song, notes);
            AfterCommand();
        });
    QMenu* fill = edit->addMenu("Fill");
    // The Fill menu offers every 8th, 4th, 2nd and every note, in that order.
    for (int every : {8, 4, 2, 1})
        add(fill, every == 1 ? QString("Fill each note") : QString("Fill each &%1 notes").arg(every), {},
            [this, every] { FillEach(Song, every), AfterCommand(); });

    QMenu* patterns = menuBar()->addMenu("&Patterns");
    add(patterns, "&Go to next empty", QKeySequence("F4"), [this] {
        GoToNextEmpty(Song, Settings.Bool("AutoZipBox"));
        AfterCommand();
    });
    add(patterns, "&Insert blank", QKeySequence("Ctrl+Shift+Ins"), [this] { InsertBlankPattern(Song), AfterCommand(); });
    add(patterns, "&Remove current", QKeySequence("Ctrl+Shift+Del"), [this] { RemoveCurrentPattern(Song), AfterCommand(); });
    add(patterns, "&Select unused", {}, [this] { SelectUnused(Song), AfterCommand(); });

    QMenu* channels = menuBar()->addMenu("&Channels");
    QMenu* addOne = channels->addMenu("&Add one");
    // A channel added at the end scrolls into view.
    auto addChannel = [this](bool kestrel) {
        AddChannelCommand(Song, kestrel);
        AfterCommand();
        // Deferred to the next pass of the event loop, so the scroll bar's maximum is read after
        // the rebuilt rows have been handled.
        QTimer::singleShot(0, this, [this] { RowScroll->verticalScrollBar()->setValue(RowScroll->verticalScrollBar()->maximum()); });
    };
    add(addOne, "&Drum", QKeySequence("Ctrl+D"), [addChannel] { addChannel(false); });
    add(addOne, "&Kestrel", {}, [addChannel] { addChannel(true); });
    QMenu* insert = channels->addMenu("&Insert channel");
    add(insert, "&Drum", {}, [this] { InsertChannelCommand(Song, false), AfterCommand(); });
    add(insert, "&Kestrel", {}, [this] { InsertChannelCommand(Song, true), AfterCommand(); });
    add(channels, "&Clone selected", {}, [this] {
        CloneSelectedCommand(Song, [this](TSong&, TChannel& channel, const std::string& file) {
            LoadChannelFile(LoadContext, channel, file, false, false);
        });
        AfterCommand();
    });
    add(channels, "&Delete selected...", {}, [this] { DeleteSelectedCommand(Song), AfterCommand(); });
    add(channels, "Move selected up", QKeySequence("Alt+Up"), [this] { MoveSelected(Song, -1), AfterCommand(); });
    add(channels, "Move selected down", QKeySequence("Alt+Down"), [this] { MoveSelected(Song, 1), AfterCommand(); });
    channels->addSeparator();
    add(channels, "&Zip selected", QKeySequence("Ctrl+Z"), [this] { ZipSelected(Song), AfterCommand(); });
    add(channels, "&Unzip all", QKeySequence("Ctrl+U"), [this] { UnzipAll(Song), AfterCommand(); });
    channels->addSeparator();
    QAction* cutItself = add(channels, "Cut itself", {}, [this] { CutItself(Song), AfterCommand(); });
    cutItself->setCheckable(true);
    QAction* stretch = add(channels, "Stretch to 1 bar", {}, [this] { StretchToOneBar(Song), AfterCommand(); });
    // Shared by the Channels menu and the line menu. The check follows the first target channel
    // each time either menu opens, and is off when the song has no channels.
    auto showCutItself = [this, cutItself] {
        cutItself->setChecked(Song.ChannelCount() > 0 && IsCutItself(Song.Channel(FirstTargetChannel(Song))));
    };
    connect(channels, &QMenu::aboutToShow, this, showCutItself);

    // The line menu: the channel commands of a row's name button, which selects the channel first.
    LineMenuWidget = new QMenu(this);
    // The line menu reuses the same action objects as the Edit and Channels menus, so shortcuts,
    // check states and Paste's enabled state are shared.
    LineMenuWidget->addActions({cut, copy, paste});
    LineMenuWidget->addSeparator();
    LineMenuWidget->addActions({shiftLeft, shiftRight, random, humanize});
    LineMenuWidget->addMenu(fill);
    LineMenuWidget->addSeparator();
    LineMenuWidget->addActions({cutItself, stretch});
    LineMenuWidget->addSeparator();
    LineMenuWidget->addMenu(insert);
    add(LineMenuWidget, "&Clone channel", {}, [this] {
        CloneSelectedCommand(Song, [this](TSong&, TChannel& channel, const std::string& file) {
            LoadChannelFile(LoadContext, channel, file, false, false);
        });
        AfterCommand();
    });
    add(LineMenuWidget, "&Delete channel...", {}, [this] { DeleteSelectedCommand(Song), AfterCommand(); });
    connect(LineMenuWidget, &QMenu::aboutToShow, this, showCutItself);

    KitMenu = menuBar()->addMenu("&DrumKits");
    // Called with top set: the sub-folders of DrumKits hand their kits straight to the DrumKits
    // menu.
    BuildKitMenu(KitMenu, (fs::path(SamplesFolder()) / "DrumKits").string(), {}, true);

    QMenu* options = menuBar()->addMenu("&Options");
    QAction* both = options->addAction("&Use both mouse buttons");
    both->setCheckable(true);
    // The check is read from the settings each time the menu opens, so a changed settings value
    // shows without rebuilding the menu.
    connect(options, &QMenu::aboutToShow, this, [this, both] { both->setChecked(Settings.Bool("Mouse Use")); });
    connect(both, &QAction::toggled, this, [this](bool on) { Settings.SetInt("Mouse Use", on); });
    DeviceMenu = options->addMenu("Audio output");
    // The device list is probed again each time the menu opens. The index `i` captured by each
    // item matches AudioDevices as probed then, and ChooseDevice stores it under "DS Driver".
    connect(DeviceMenu, &QMenu::aboutToShow, this, [this] {
        DeviceMenu->clear();
        AudioDevices = TAudioDevice::DeviceNames();
        const int current = Settings.DeviceIndex("DS Driver", int(AudioDevices.size()));
        auto* group = new QActionGroup(DeviceMenu);
        for (int i = 0; i < int(AudioDevices.size()); ++i) {
            QAction* a = DeviceMenu->addAction(Q(AudioDevices[i]));
            a->setCheckable(true);
            a->setChecked(i == current);
            group->addAction(a);
            connect(a, &QAction::triggered, this, [this, i] { ChooseDevice(i); });
        }
    });
    SkinMenu = options->addMenu("Skins");
    connect(SkinMenu, &QMenu::aboutToShow, this, &TMainWindow::FillSkinsMenu);
    BuildWindowMenus(options);
    QAction* ledsOver = options->addAction("&Position leds over knobs");
    QAction* ledsEveryRow = options->addAction("Position leds");
    QAction* autoZip = options->addAction("Auto zip empty channels");
    for (QAction* a : {ledsOver, ledsEveryRow, autoZip}) a->setCheckable(true);
    connect(options, &QMenu::aboutToShow, this, [this, ledsOver, ledsEveryRow, autoZip] {
        ledsOver->setChecked(Settings.Bool("LedsOver"));
        // "Position leds" is shown as the opposite of the stored "Minimized" value.
        ledsEveryRow->setChecked(!Settings.Bool("Minimized"));
        autoZip->setChecked(Settings.Bool("AutoZipBox"));
    });
    // Both LED options change how RebuildRows places the LEDs, so the rows are rebuilt at once.
    connect(ledsOver, &QAction::triggered, this, [this](bool on) { Settings.SetInt("LedsOver", on), RebuildRows(); });
    connect(ledsEveryRow, &QAction::triggered, this, [this](bool on) { Settings.SetInt("Minimized", !on), RebuildRows(); });
    connect(autoZip, &QAction::triggered, this, [this](bool on) { Settings.SetInt("AutoZipBox", on); });
    ToolsMenuWidget = menuBar()->addMenu("&Tools");
    BuildToolsMenu();
    HelpMenuWidget = menuBar()->addMenu("He&lp");  // Alt+H is "&Humanize..."
    BuildHelpMenu((fs::path(ProgramFolder()) / "Internet" / "About").string());
    BuildRecentMenu();
}

// Rebuilds the Help menu from the link files in `folder`. Each '&' in a caption is doubled so it
// shows instead of marking a shortcut. The whole menu is hidden when there are no links.
void TMainWindow::BuildHelpMenu(const std::string& folder) {
    HelpMenuWidget->clear();
    for (const TWebLink& link : ReadWebLinks(folder)) {
        QAction* item = HelpMenuWidget->addAction(QString(link.Caption).replace("&", "&&"));
        const QUrl url = link.Url;
        connect(item, &QAction::triggered, this, [url] { QDesktopServices::openUrl(url); });
    }
    HelpMenuWidget->menuAction()->setVisible(!HelpMenuWidget->actions().isEmpty());
}

// Tools with an empty name are left out, but `i` keeps counting, so LaunchTool indexes
// Settings.Tools directly. The tool named "Quickwell" gets Ctrl+F. The menu is hidden when no tool
// is listed.
void TMainWindow::BuildToolsMenu() {
    ToolsMenuWidget->clear();
    for (int i = 0; i < int(Settings.Tools.size()); ++i) {
        const TTool& tool = Settings.Tools[i];
        if (tool.Name.empty()) continue;
        QAction* item = ToolsMenuWidget->addAction(Q(tool.Name));
        if (tool.Name == "Quickwell") item->setShortcut(QKeySequence("Ctrl+F"));
        connect(item, &QAction::triggered, this, [this, i] { LaunchTool(i); });
    }
    ToolsMenuWidget->menuAction()->setVisible(!ToolsMenuWidget->actions().isEmpty());
}

// An index outside the tool list returns false without a message. A failed start shows an error
// naming the tool's file and also returns false.
bool TMainWindow::LaunchTool(int index) {
    if (index < 0 || index >= int(Settings.Tools.size())) return false;
    const TTool& tool = Settings.Tools[index];
    // The sample file: the first target channel's when it is selected, else the last render's.
    std::string sampleFile = LastRenderedFile;
    if (Song.ChannelCount() > 0) {
        const TChannel& channel = Song.Channel(FirstTargetChannel(Song));
        if (channel.Selected && !channel.SampleFile.empty()) sampleFile = Search.Resolve(channel.SampleFile);
    }
    QStringList arguments;
    // ToolArguments builds the argument list from the tool's settings, the samples folder and the
    // chosen sample file.
    for (const std::string& a : ToolArguments(tool, SamplesFolder(), sampleFile)) arguments << Q(a);
    // An argument list: the program is started directly, never through a shell.
    if (QProcess::startDetached(Q(tool.FileName), arguments)) return true;
    Message("Error|Couldn't start " + tool.FileName, Ok);
    return false;
}

// Fills `menu` from a folder of kits. The extension is compared in upper case, so both ".qxp" and
// ".QXP" count. Files and folders are sorted by path. An unreadable folder adds nothing because
// the iterator reports through `ec`. Example: DrumKits/Club/Club basic/Club basic.qxp ends up as
// DrumKits > Club > Club basic.
void TMainWindow::BuildKitMenu(QMenu* menu, const std::string& folder, const QString& ownName, bool top) {
    std::vector<fs::path> files, folders;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        std::string ext = entry.path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::toupper(c)); });
        if (entry.is_directory(ec))
            folders.push_back(entry.path());
        else if (ext == ".QXP")
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    std::sort(folders.begin(), folders.end());
    // The kits of a folder are its items; its sub-folders share one sub-menu named after it.
    for (const fs::path& file : files) {
        const QString caption = Q(file.stem().string());
        QAction* item = menu->addAction(QString(caption).replace("&", "&&"));
        // Choosing a kit stores its path as the "DrumKit" setting and asks for a new song. The
        // hint shows only when NewSong reports success.
        connect(item, &QAction::triggered, this, [this, file, caption] {
            Settings.SetString("DrumKit", file.string());
            if (NewSong()) SetProgramHint(QString("|%1 kit loaded").arg(caption));
        });
    }
    if (folders.empty()) return;
    QMenu* sub = top ? menu : menu->addMenu(QString(ownName).replace("&", "&&"));
    for (const fs::path& child : folders) BuildKitMenu(sub, child.string(), Q(child.filename().string()), false);
}

// Rebuilds the recent list in stored order, with shortcuts Alt+1, Alt+2 and so on. The menu is
// disabled while the list is empty.
void TMainWindow::BuildRecentMenu() {
    RecentMenu->clear();
    int n = 0;
    for (const std::string& name : Settings.Recent) {
        // "&" in file names is shown as it is.
        QString caption = Q(name);
        caption.replace("&", "&&");
        QAction* a = RecentMenu->addAction(caption);
        a->setShortcut(QKeySequence(QString("Alt+%1").arg(++n)));
        connect(a, &QAction::triggered, this, [this, name] { OpenProject(name); });
    }
    RecentMenu->setEnabled(!Settings.Recent.empty());
}

const std::vector<std::string>& TMainWindow::RecentFiles() const {
    return Settings.Recent;
}

// Files are stored as absolute, normalized paths, so "/music/songs/../demo.qxp" and
// "/music/demo.qxp" are one entry. When the absolute path cannot be made, the name is stored as
// given.
void TMainWindow::AddRecent(const std::string& fileName) {
    std::error_code ec;
    const fs::path absolute = fs::absolute(fileName, ec);
    AddRecentFile(Settings.Recent, ec ? fileName : absolute.lexically_normal().string());
    BuildRecentMenu();
}

// The order matters. The mixer settings are in place before OpenAudio, MIDI is open before the
// first song (so SongLoaded reaches the outside instruments), audio opens after the song exists,
// and the display timer starts last.
void TMainWindow::StartUp() {
    // The temporary folder for zipped projects.
    TemporaryFolder();
    // Recent files that no longer exist leave the list before the menu is first built.
    DropMissingRecentFiles(Settings.Recent);
    BuildRecentMenu();
    std::error_code ec;
    if (!fs::is_regular_file(Settings.String("DrumKit"), ec)) Settings.SetString("DrumKit", DefaultTemplate());
    // The block length is kept between 64 and 1 << 20 (1048576) frames whatever the settings file
    // holds.
    Mixer.Settings.BlockLength = std::clamp(Settings.Int("Buffer Length"), 64, 1 << 20);
    Mixer.Settings.WaveOutput = Settings.Bool("Use WAV");
    Mixer.Settings.SurroundEffect = Settings.Bool("Surround");
    Mixer.Settings.UsePolling = Settings.Bool("PollBox");
    // "Linear interpolation" (on: linear, off: none) and "Click removal" of the voices.
    Engine.Voices.InterpolationMode = Settings.Bool("Interpolation") ? 1 : 0;
    Engine.Voices.ClickRemoval = Settings.Bool("Click Removal");
    // Cleared before the first song, so the program starts unmodified.
    Song.Modified = false;
    ScopeView->SetStereo(Settings.Bool("Scope Stereo"));
    // The scope's only action is "&Stereo", added in BuildTopPanel, so front() is that item.
    ScopeView->actions().front()->setChecked(Settings.Bool("Scope Stereo"));
    SetScopeOn(Settings.Bool("Scope Enabled"));
    OpenMidi();
    BuildToolsMenu();
    // Tools marked so start together with the program.
    for (int i = 0; i < int(Settings.Tools.size()); ++i)
        if ((Settings.Tools[i].Params & TTool::StartWithProgram) && !Settings.Tools[i].FileName.empty()) LaunchTool(i);
    NewSong(false);
    OpenAudio();
    DisplayTimer->start();
}

// Replaces any MIDI object with a new one set up from the settings, then opens the stored ports.
void TMainWindow::OpenMidi() {
    Midi = std::make_unique<TMidi>(Engine, Mixer, Automation, *this);
    Midi->BankSelectMethod = std::clamp(Settings.Int("Bank Select Method"), 0, 1);
    Midi->AutoAcceptController = Settings.Bool("AutoRemoteBox");
    Midi->Clock.SyncDelayMs = std::clamp(Settings.Int("Sync Delay"), 0, 500);
    Midi->SetOutputsEnabled(Settings.Bool("Use WAV"), Settings.Bool("Use MIDI"));
    // The wave-output setting is written back as the MIDI object resolved it from the two flags.
    Settings.SetInt("Use WAV", Midi->WaveOutputEnabled());
    Midi->LoadRemoteMap(RemoteMapFolder);
    // A device never chosen is "(none)", the last entry: the lists are probed only when a stored
    // index needs them, so a system without MIDI starts quietly.
    std::vector<std::string> outputs, inputs;
    // A negative stored index gives "(none)". Otherwise index + offset is clamped into the list.
    // With three outputs, a stored 0 and offset 1 gives entry 1, while a stored 5 gives entry 2,
    // the last one.
    auto output = [&](const char* name, int offset) -> std::string {
        if (Settings.Int(name) < 0) return kMidiNone;
        if (outputs.empty()) outputs = MidiOutputList();
        return outputs[size_t(std::clamp(Settings.Int(name) + offset, 0, int(outputs.size()) - 1))];
    };
    auto input = [&](const char* name) -> std::string {
        if (Settings.Int(name) < 0) return kMidiNone;
        if (inputs.empty()) inputs = MidiInputList();
        return inputs[size_t(Settings.DeviceIndex(name, int(inputs.size())))];
    };
    // "Output Device" is stored one below its list entry (the first entry is the system's default).
    const std::string out = output("Output Device", 1), syncOut = output("Sync Output Device", 0);
    const std::string in = input("Input Device"), syncIn = input("Sync Input Device");
    // The output opens only when MIDI output is enabled. The input opens only when remote control
    // ("RemoteMenu") is on.
    if (Midi->MidiOutputEnabled && out != kMidiNone) Midi->OpenOutputPort(Midi->MIDIOut, out);
    if (Settings.Bool("RemoteMenu") && in != kMidiNone) Midi->OpenInputPort(Midi->MidiIn, in);
    if (Settings.Bool("Sync to Input")) Midi->SetSync(true, syncOut, syncIn);
}

// Picks the device from the settings, reopens the audio and reports the outcome in the hint bar.
// The clamped index is stored back, so a device list that shrank does not leave a stored index
// past its end.
void TMainWindow::OpenAudio() {
    // A device never chosen means "(none)", the last entry: the list is only probed when needed.
    if (Settings.Int("DS Driver") >= 0) {
        AudioDevices = TAudioDevice::DeviceNames();
        const int index = Settings.DeviceIndex("DS Driver", int(AudioDevices.size()));
        Settings.SetInt("DS Driver", index);
        Mixer.Settings.Device = AudioDevices[index];
    } else {
        Mixer.Settings.Device = "(none)";
    }
    // Audio always closes before it reopens, and the scope is cleared so no block from the old
    // device stays on screen.
    Mixer.CloseAudio();
    ScopeView->Clear();
    if (Mixer.Settings.Device != "(none)" && Mixer.Settings.WaveOutput) {
        const std::string error = Mixer.OpenAudio();
        if (Mixer.IsOpen()) {
            // A block is never shorter than one period of the device ("Buffer Length" keeps
            // the value set, for devices with shorter periods).
            const int32_t block = Engine.BlockSize();
            std::string hint = "|Audio output: " + Mixer.DeviceName() + ", blocks of " + std::to_string(block) + " frames";
            // For example, a "Buffer Length" of 256 on a device whose period makes the engine's
            // block 512 shows "blocks of 512 frames (raised to the device's period)".
            if (block > Mixer.Settings.BlockLength) hint += " (raised to the device's period)";
            SetProgramHint(Q(hint));
            return;
        }
        SetProgramHint(Q("|No audio output (" + (error.empty() ? Mixer.Settings.Device : error) +
                        "): choose a device in Options > Audio output"));
        return;
    }
    SetProgramHint("|No audio output device is chosen: choose one in Options > Audio output");
}

// Playback stops while the device changes and starts again only if it was running before.
void TMainWindow::ChooseDevice(int index) {
    const bool playing = IsPlaying();
    StopPlayback();
    Settings.SetInt("DS Driver", index);
    OpenAudio();
    if (playing) StartPlayback();
}

// The files open first, so the song options apply to the last song loaded. The options are written
// under the mixer lock, then the engine, the twice-slower check and the window take the new
// values.
void TMainWindow::ApplyCommandLine(const TCommandLine& cmd) {
    for (const std::string& file : cmd.Files) OpenProject(file);
    {
        TMixerGuard lock(MixerLock());  // the mixer thread reads these values
        ApplySongOptions(cmd, Song);
    }
    Engine.SetTempo(Song.Tempo);
    TwiceSlowerAction->setChecked(Song.TwiceSlower);
    Engine.SetPlaylistMode(Song.PlaylistMode);
    RefreshNow();
}

// --- songs ---

int TMainWindow::LoadInto(const std::string& fileName, bool keepNotesPerPattern) {
    // Playback stops and the wait cursor shows for the whole load. SetBusy(false) below restores
    // the cursor before the rows are rebuilt.
    StopPlayback();
    SetBusy(true);
    LoadContext.ProjectFolder = fs::path(fileName).parent_path().string();
    LoadContext.AutoSetChannelName = Settings.Bool("Adjust Channel Name");
    TOpenOptions options;
    options.Load.Search = &Search;
    options.Load.KeepNotesPerPattern = keepNotesPerPattern;
    // A channel's sample is cleared before it is loaded. The callback returns 0 when the load
    // succeeds and 1 when it fails.
    options.Load.LoadSample = [this](TSong&, TChannel& channel, const std::string& path) {
        channel.SampleFile.clear();
        return LoadChannelFile(LoadContext, channel, path, false, false) ? 0 : 1;
    };
    options.Load.ReprocessSample = [this](TSong&, TChannel& channel) {
        Effects.ReprocessChannel(channel, Search.Resolve(channel.SampleFile));
    };
    // The project's effect plug-ins, from the user's VST folder, then the program's.
    Plugins->UserVstFolder = Settings.String("VST Plugins");
    options.Load.LoadPlugin = Plugins->ProjectLoader();
    // A beat-grid file builds a new song from the "Empty" kit and the slices beside the grid.
    options.ImportGrid = BeatGridOpener(LoadContext, options.Load, SamplesFolder());
    // Message sets this flag, so after LoadInto it tells whether the load showed a message.
    MessageShown = false;
    Automation.Clear();
    // The mixer's output is paused while OpenFile replaces the song and resumed after it, whatever
    // the result.
    Mixer.PauseOutput();
    std::string project;
    const int result = OpenFile(Song, fileName, options, &project);
    // Set only when a ".zip" loaded as a project: it holds the file name of the project found
    // inside the package, otherwise empty.
    PackagedProject = Extension(fileName) == ".zip" && result == ProjectLoaded ? fs::path(project).filename().string() : "";
    Mixer.ResumeOutput();
    SetBusy(false);
    AfterSongChange();
    return result;
}

// Puts engine and window in step with a replaced song: engine tempo, mode and reset, step view
// back to the first step, rows rebuilt and refreshed. The sample menus are enabled only when some
// channel has a sample file.
void TMainWindow::AfterSongChange() {
    // A loaded song may have channels that never went through the channel loader.
    EnableSampleMenus(std::any_of(Song.Channels.begin(), Song.Channels.end(),
                                  [](const auto& c) { return !c->SampleFile.empty(); }));
    Engine.SetTempo(Song.Tempo);
    Engine.SetPlaylistMode(Song.PlaylistMode);
    Engine.EngineReset();
    StepScroll->setValue(0);
    RebuildRows();
    RefreshRows();
    // Outside instruments take the new song's banks, programs, pans and controllers.
    if (Midi) Midi->SongLoaded();
}

// The caption is the song's title, or the project's file name when the song has no title.
void TMainWindow::SetCaptionFromSong() {
    CaptionText = Song.Title.empty() ? Q(fs::path(FileName).filename().string()) : Q(Song.Title);
    UpdateTitle();
}

void TMainWindow::UpdateTitle() {
    setWindowTitle(CaptionText.isEmpty() ? QString("Pulsaro") : CaptionText + " - Pulsaro");
}

// Playback stops before rendering. The output name is remembered so that LaunchTool can hand the
// last render to a tool.
TRenderWindow* TMainWindow::ShowRenderWindow(const std::string& outputName, bool mp3) {
    StopPlayback();
    LastRenderedFile = outputName;
    RenderDialog->Prepare(outputName, mp3, FileName);
    RenderDialog->open();
    return RenderDialog;
}

// A project opens alone: only the first file counts and the rest are ignored. Samples go into
// consecutive channels. With three files dropped on channel 2, the first loads into 2 and the
// others go into new channels inserted at 3 and 4. Dropped below the rows, the first is appended
// and each further one is inserted right after it.
void TMainWindow::DropFiles(const std::vector<std::string>& files, int channel, int step) {
    if (files.empty()) return;
    if (IsProjectName(files.front())) {
        OpenProject(files.front());
        return;
    }
    int target = channel;
    for (size_t i = 0; i < files.size(); ++i) {
        TChannel* into = nullptr;
        if (i == 0 && target >= 0 && target < Song.ChannelCount()) {
            into = &Song.Channel(target);
        } else if (target >= 0 && target < Song.ChannelCount()) {
            into = &Song.InsertChannel(++target);
        } else {
            into = &Song.AddChannel();
            target = into->Index;
        }
        // A Kestrel preset dropped on a sample channel without a sample makes it a Kestrel channel.
        if (!into->IsKestrel() && into->SampleFile.empty() &&
            QFileInfo(Q(files[i])).suffix().compare("kst", Qt::CaseInsensitive) == 0)
            Song.MakeKestrel(*into, true);
        LoadChannelFile(LoadContext, *into, files[i], true, true);
    }
    // Dropped on a step: that step is clicked too.
    if (step >= 0 && channel >= 0 && channel < Song.ChannelCount() && step < Song.NotesPerPattern) {
        TChannel& c = Song.Channel(channel);
        Song.SetStepOn(c, Song.CurrentPattern, step, !c.Steps.IsStepOn(Song.CurrentPattern, step));
    }
    // The whole drop, loads and step toggle together, closes as one undo step.
    Song.History.Close();
    RefreshNow();
}

// The server is created once and connected to ReceiveFromInstance. Later calls only listen again
// under the given name.
bool TMainWindow::ListenForInstances(const QString& server) {
    if (!Instances) {
        Instances = new TInstanceServer(this);
        connect(Instances, &TInstanceServer::received, this, &TMainWindow::ReceiveFromInstance);
    }
    return Instances->Listen(server);
}

void TMainWindow::ReceiveFromInstance(uint32_t id, const QString& fileName) {
    const std::string file = fileName.toStdString();
    // A project brings the window forward before opening. A name without a project extension is
    // ignored.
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
        LoadChannelFile(LoadContext, *channel, file, true, true);
        Song.History.Close();
        RefreshNow();
        SetProgramHint("|Received " + QFileInfo(fileName).fileName());
    }
}

// --- transport and patterns ---

void TMainWindow::StartPlayback() {
    Engine.StartPlayback();
    PlayBtn->setChecked(true);
    // Automation learns that playback runs, so a record pass can start.
    UpdateRecordState();
}

void TMainWindow::StopPlayback() {
    Engine.StopPlayback();
    // PlayBtn is checked for null because StopPlayback can be called before the top panel exists.
    if (PlayBtn) PlayBtn->setChecked(false);
    PlayedStep = -1;
    // The lit step is cleared on every row. PlayedStep = −1 makes the display timer light the next
    // step afresh.
    for (TChannelRow* row : ChannelRows) row->Cells()->SetLitStep(-1);
    UpdateRecordState();
}

// The play button's checked state is the window's idea of playback. CarryOutSlaveTransport keeps
// it in step with Engine.Playing when the transport changes from outside.
bool TMainWindow::IsPlaying() const {
    return PlayBtn->isChecked();
}

void TMainWindow::SetPlaylistMode(bool on) {
    Engine.SetPlaylistMode(on);
    // The button follows Song.PlaylistMode after the engine has set it, not the `on` argument.
    ModeBtn->setChecked(Song.PlaylistMode);
    UpdateRecordState();
}

void TMainWindow::SetRecording(bool on) {
    RecordBtn->setChecked(on);
    UpdateRecordState();
}

bool TMainWindow::IsRecording() const {
    return RecordBtn->isChecked();
}

void TMainWindow::UpdateRecordState() {
    // Called from StopPlayback while the window is still being built.
    if (!RecordBtn || !PlayBtn) return;
    Automation.UpdateRecordState(RecordBtn->isChecked(), PlayBtn->isChecked(), Song.PlaylistMode);
}

void TMainWindow::SelectPatternNumber(int pattern) {
    // The number is clamped to 1..999. Keypad minus on pattern 1 asks for 0 and stays on 1.
    SelectPattern(Song, std::clamp(pattern, 1, 999), Settings.Bool("AutoZipBox"));
    const std::string& name = Song.PatternNames[Song.CurrentPattern];
    SetProgramHint(QString("|Pattern %1%2").arg(Song.CurrentPattern).arg(name.empty() ? QString() : ": " + Q(name)));
    RefreshNow();
}

// Each tempo change through this path is one closed undo step.
void TMainWindow::SetTempo(int bpm) {
    SetTempoCommand(Song, bpm);
    Song.History.Close();
}

// Used only in playlist mode. The bar is read under the mixer lock because the mixer thread
// advances it.
void TMainWindow::StepPlaylistPosition(int direction) {
    if (!Song.PlaylistMode) return;
    int bar = 0;
    {
        TMixerGuard lock(MixerLock());
        bar = Engine.Sequencer().SongPosition;
    }
    Engine.SetSongPosition(bar + direction, 0);  // wraps like playback does
}

// The dialog is made once and kept for later calls. A cancelled dialog changes nothing.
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

TChannelRow* TMainWindow::Row(int channel) const {
    for (TChannelRow* row : ChannelRows)
        if (row->Channel() == channel) return row;
    return nullptr;
}

// Old rows and zipped buttons are hidden and deleted later, since this can run from a handler of
// one of them. The rows are laid out top-down: zipped channels gather on lines of buttons, and
// each other channel gets a full row.
void TMainWindow::RebuildRows() {
    for (TChannelRow* row : ChannelRows) row->hide(), row->deleteLater();
    for (QWidget* w : ZippedButtons) w->hide(), w->deleteLater();
    ChannelRows.clear();
    ZippedButtons.clear();
    const int visible = std::min(Song.NotesPerPattern, ShownSteps);
    LaidOutVisible = visible;
    const TRowPlaces places = RowPlaces.Compacted(ShownSteps, visible);
    // The LED row: the first channel that is not zipped with LEDs over the knobs (above the
    // steps), else the last (below them); "Position leds" gives every row its LEDs.
    const bool over = Settings.Bool("LedsOver"), everyRow = !Settings.Bool("Minimized");
    const TStepCells::TLedPlace side = over ? TStepCells::LedsAbove : TStepCells::LedsBelow;
    int ledChannel = -1;
    for (int i = 0; i < Song.ChannelCount(); ++i)
        if (!Song.Channel(i).Zipped && (ledChannel < 0 || !over)) ledChannel = i;
    int top = kFirstRowTop, bottom = kFirstRowTop, lineWidth = -1;
    const int rightEdge = RowPlaces.Grid.x() + ShownSteps * TStepCells::kCellWidth;
    for (int i = 0; i < Song.ChannelCount(); ++i) {
        const TChannel& channel = Song.Channel(i);
        if (channel.Zipped) {
            // Zipped channels share lines of small name buttons; a right click unzips one.
            if (lineWidth > 0 && places.Name.x() + lineWidth + kZippedWidth > rightEdge) {
                top += kZippedHeight + kRowGap;
                lineWidth = 0;
            }
            // The first zipped button after a row opens a line at width 0.
            lineWidth = std::max(lineWidth, 0);
            auto* button = new TRowButton(TRowButton::Name, Rows);
            button->setGeometry(places.Name.x() + lineWidth, top + places.Name.y(), kZippedWidth, kZippedHeight);
            button->setToolTip(Q(channel.DisplayName()));
            connect(button, &TRowButton::rightClicked, this, [this, i] {
                if (TChannel* c = Song.FindChannel(i)) Song.SetZipped(*c, false);
                Song.History.Close();
                RefreshNow();
            });
            button->show();
            ZippedButtons.push_back(button);
            lineWidth += kZippedWidth + 7;
            bottom = top + kZippedHeight;
            continue;
        }
        // The first full row after a zipped line starts below that line.
        if (lineWidth >= 0) {
            top += kZippedHeight + kRowGap;
            lineWidth = -1;
        }
        auto* row = new TChannelRow(Song, Settings, i, Rows);
        row->SetPictures(SkinPics.Row);
        row->Cells()->SetLeds(everyRow || i == ledChannel ? side : TStepCells::NoLeds);
        row->Cells()->SetGridMode(GridMode);
        row->Place(places);
        row->move(0, top);
        ConnectRow(row);
        row->show();
        ChannelRows.push_back(row);
        bottom = top + row->GridBottom();
        top = bottom + kRowGap;
    }
    // The content height, with 14 pixels to spare, is kept as a property of Rows. UpdateStepView
    // reads it when it sizes the widget.
    Rows->setProperty("contentHeight", bottom + 14);
    UpdateStepView();
}

// Wires one row's signals to the window: changes refresh, a name click selects and may open the
// channel settings, the play button sounds the sample once, and a right click opens the line menu.
// Dragging the cells scrolls the rows.
void TMainWindow::ConnectRow(TChannelRow* row) {
    connect(row, &TChannelRow::changed, this, [this] { RefreshNow(); });
    connect(row, &TChannelRow::nameClicked, this, [this](int channel) {
        Song.Select(channel);
        if (ToggleChannelSettings) ToggleChannelSettings(channel);
        RefreshNow();
    });
    connect(row, &TChannelRow::playOnceClicked, this, [this](int channel) {
        if (TChannel* c = Song.FindChannel(channel)) PlaySampleOnce(Engine, *c);
    });
    connect(row, &TChannelRow::lineMenuRequested, this, &TMainWindow::ShowLineMenu);
    // Volume is sub-parameter 0 and panning 1 of the row's channel. Both wheels get the shared
    // control menu.
    for (const auto& [wheelOf, subOf, name] : {std::tuple{row->VolumeWheel(), 0, "^b^aVolume"}, {row->PanWheel(), 1, "^b^aPanning"}}) {
        // Plain copies: lambdas may not capture structured bindings with every compiler.
        auto* const wheel = wheelOf;
        const int sub = subOf;
        wheel->setToolTip(name);
        // The tag reads row->Channel() when the menu opens, so it follows the channel the row
        // shows at that moment.
        AttachControlMenu(wheel, TControlKind::ChannelWheel, [row, sub] { return ChannelParam(row->Channel(), sub); },
                          [wheel] { wheel->ResetToDefault(); });
    }
    connect(row->Cells(), &TStepCells::rowsDragged, this, [this](int dy) {
        QScrollBar* bar = RowScroll->verticalScrollBar();
        bar->setValue(bar->value() - dy);
    });
}

// The tag is evaluated each time the menu is asked for, not when the menu is attached. Each menu
// is made anew and deletes itself on close.
void TMainWindow::AttachControlMenu(QWidget* control, TControlKind kind, std::function<TParamId()> tag,
                                    std::function<void()> reset) {
    control->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(control, &QWidget::customContextMenuRequested, this, [=, this](const QPoint& at) {
        QMenu* menu = ControlMenu(control, kind, tag(), reset);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(control->mapToGlobal(at));
    });
}

// Builds a control's right-click menu: the control's own actions first (such as the tempo
// presets), then reset, the event items and the MIDI link. The targets come from the control's
// tooltip and the tag.
QMenu* TMainWindow::ControlMenu(QWidget* control, TControlKind kind, TParamId tag, const std::function<void()>& reset) {
    const TControlTargets targets = ControlTargets(Song, kind, tag, control->toolTip().toStdString());
    auto* menu = new QMenu(this);
    if (!control->actions().isEmpty()) {
        menu->addActions(control->actions());
        menu->addSeparator();
    }
    menu->addAction("&Reset", this, [reset] { reset(); });
    menu->addSeparator();
    // The event editor windows are not part of this program yet: their items show, disabled.
    QAction* edit = menu->addAction("&Edit events");
    edit->setCheckable(true);
    edit->setEnabled(false);
    menu->addAction("Edit events in &new window")->setEnabled(false);
    const TParamId events = targets.Events;
    // Adds an initial event at the current value for the events id ControlTargets chose.
    menu->addAction("&Init events with this position", this, [this, events] { Automation.AddInitialEvent(events); });
    menu->addSeparator();
    QAction* link = menu->addAction("&Link to MIDI controller...");
    link->setCheckable(true);
    link->setEnabled(Midi != nullptr);
    // The link item is checked when the remote map already has an entry for the link target, and
    // disabled without a MIDI object.
    if (Midi) link->setChecked(Midi->RemoteMap.Find(targets.Link) >= 0);
    const TParamId linkTarget = targets.Link;
    const QString name = Q(targets.Name);
    connect(link, &QAction::triggered, this, [this, linkTarget, name] { OpenRemoteLink(linkTarget, name); });
    return menu;
}

TRemoteLinkDialog* TMainWindow::OpenRemoteLink(TParamId link, const QString& name) {
    if (!Midi) return nullptr;
    delete RemoteDialog;  // one link is edited at a time
    // The MIDI object is told which link is being edited before the dialog on it is made.
    Midi->EditRemoteLink(link);
    RemoteDialog = new TRemoteLinkDialog(*Midi, name, this);
    RemoteDialog->setAttribute(Qt::WA_DeleteOnClose);
    RemoteDialog->open();
    return RemoteDialog;
}

// Forwards MIDI input to the open link dialog: an accepted controller completes it, anything else
// only refreshes it. Without a dialog it does nothing.
void TMainWindow::RemoteLinkInput(bool accepted) {
    if (!RemoteDialog) return;
    if (accepted)
        RemoteDialog->AcceptedFromMidi();
    else
        RemoteDialog->Refresh();
}

// The channel is selected and refreshed first, so the line menu's commands act on it.
void TMainWindow::ShowLineMenu(int channel, QPoint at) {
    Song.Select(channel);
    RefreshNow();
    LineMenuWidget->popup(at);
}

// Sets the step scroll bar and every row's view. With 64 notes per pattern and 16 shown steps, the
// range is 48 and the page step 16. With 16 notes, the range is 0 and the bar hides.
void TMainWindow::UpdateStepView() {
    const int visible = std::min(Song.NotesPerPattern, ShownSteps);
    // A new pattern length compacts the rows differently.
    if (visible != LaidOutVisible) return RebuildRows();
    const int range = std::max(0, Song.NotesPerPattern - visible);
    StepScroll->setRange(0, range);
    StepScroll->setPageStep(visible);
    StepScroll->setVisible(range > 0);
    // The first step is clamped to the range, so a shorter pattern never leaves the view past its
    // end.
    const int first = std::min(StepScroll->value(), range);
    int width = 0;
    for (TChannelRow* row : ChannelRows) {
        row->Cells()->SetView(first, visible);
        row->Refresh();
        width = std::max(width, row->width());
    }
    // The width is at least the full grid of ShownSteps cells, whatever the rows report.
    Rows->setFixedSize(std::max(width, RowPlaces.Grid.x() + ShownSteps * TStepCells::kCellWidth + 4),
                       Rows->property("contentHeight").toInt());
}

void TMainWindow::RefreshRows() {
    for (TChannelRow* row : ChannelRows) row->Refresh();
    RefreshTopPanel();
    PatternPadWidget->SetCurrent(Song.CurrentPattern);
    ModeBtn->setChecked(Song.PlaylistMode);
}

// Rebuilds only when the layout no longer fits the song. With channels 0 (zipped), 1 and 2, the
// rows must be for 1 and 2 in that order, with exactly one zipped button. Otherwise only the step
// view and values refresh.
void TMainWindow::RefreshNow() {
    // A refresh queued by RefreshMainWindow finds this flag cleared and does nothing.
    RefreshQueued = false;
    // Rebuild when the rows no longer match the channel list; otherwise refresh their values.
    bool matches = true;
    size_t row = 0;
    for (int i = 0; i < Song.ChannelCount() && matches; ++i) {
        if (Song.Channel(i).Zipped) continue;
        matches = row < ChannelRows.size() && ChannelRows[row]->Channel() == i;
        ++row;
    }
    int zipped = 0;
    for (int i = 0; i < Song.ChannelCount(); ++i) zipped += Song.Channel(i).Zipped;
    if (!matches || row != ChannelRows.size() || zipped != int(ZippedButtons.size()))
        RebuildRows();
    else
        UpdateStepView();
    RefreshRows();
}

// Ends every song command: the undo step closes, then the window shows the result.
void TMainWindow::AfterCommand() {
    Song.History.Close();
    RefreshNow();
}

// --- the user interface of the core ---

TUserInterface::TAnswer TMainWindow::Message(const std::string& message, TButtons buttons) {
    MessageShown = true;
    const auto bar = message.find('|');
    const QString caption = Q(bar == std::string::npos ? std::string("Pulsaro") : message.substr(0, bar));
    QString text = Q(bar == std::string::npos ? message : message.substr(bar + 1));
    text.replace("\r\n", "\n").replace('\r', '\n');
    const QMessageBox::Icon icon = caption == "Error"     ? QMessageBox::Critical
                                   : caption == "Warning" ? QMessageBox::Warning
                                   : caption == "Confirm" ? QMessageBox::Question
                                                          : QMessageBox::Information;
    QMessageBox box(icon, caption, text, QMessageBox::NoButton, this);
    switch (buttons) {
    case Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Yes:
        return AnswerYes;
    case QMessageBox::No:
        return AnswerNo;
    case QMessageBox::Cancel:
        return AnswerCancel;
    default:
        // Any other close, such as the Ok button, gives AnswerOk, except for a Yes/No/Cancel box,
        // where it counts as Cancel.
        return buttons == YesNoCancel ? AnswerCancel : AnswerOk;
    }
}

// Hints without a caption get a leading '|', the form every program hint here uses.
void TMainWindow::ShowHint(const std::string& text) {
    SetProgramHint(Q(text.find('|') == std::string::npos ? "|" + text : text));
}

void TMainWindow::EnableSampleMenus(bool enabled) {
    if (CollectAction) CollectAction->setEnabled(enabled);
    if (ClickMarkedSamplesAction) ClickMarkedSamplesAction->setEnabled(enabled);
}

bool TMainWindow::PutMidiOnClipboard(const std::vector<uint8_t>& bytes) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return false;
    auto* data = new QMimeData;
    // The bytes are copied into the mime data under the type "audio/midi".
    data->setData("audio/midi", QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
    clipboard->setMimeData(data);  // the clipboard owns the data
    return true;
}

QString TMainWindow::ProjectFolder() const {
    return Q(fs::path(FileName).parent_path().string());
}

// A setting of 1 chooses controller 32 for bank select. Anything else chooses controller 0.
TBankSelect TMainWindow::BankSelect() const {
    return Settings.Int("Bank Select Method") == 1 ? TBankSelect::Controller32 : TBankSelect::Controller0;
}

void TMainWindow::CollectSamplesCommand() {
    const QString folder = ChooseFolder("Collect samples", Q(CollectSamplesText(Song)), ProjectFolder());
    if (folder.isEmpty()) return;
    std::vector<std::string> leftOut;
    const int copied = CollectSamples(Song, folder.toStdString(), Search, &leftOut);
    SetProgramHint(QString("|%1 sample(s) copied to %2").arg(copied).arg(folder));
    if (!leftOut.empty()) {
        std::string list;
        // Each left-out name starts a new line, because Message turns '\r' into a line break.
        for (const std::string& name : leftOut) list += "\r" + name;
        Message("Warning|These samples were not loaded as sound and were not copied:" + list, Ok);
    }
}

void TMainWindow::ClickMarkedSamplesCommand() {
    const QString folder = ChooseFolder("Save click marked samples", Q(CollectSamplesText(Song)), ProjectFolder());
    if (folder.isEmpty()) return;
    std::string error;
    const int written = SaveClickMarkedSamples(Song, folder.toStdString(), &error);
    // An error shows in a box, and the count of files written still goes to the hint bar.
    if (!error.empty()) Message("Error|" + error, Ok);
    SetProgramHint(QString("|%1 click marked sample(s) written to %2").arg(written).arg(folder));
}

void TMainWindow::SaveMidiFileCommand() {
    // The proposed name is the project's with ".mid" in place of its extension: "song.qxp" becomes
    // "song.mid".
    const QString name = ChooseMidiFile(Q(fs::path(FileName).replace_extension(".mid").string()));
    if (!name.isEmpty()) WriteMidiFile(name.toStdString());
}

bool TMainWindow::WriteMidiFile(const std::string& name) {
    std::string error;
    if (SaveMidiFile(BuildMidiFile(Song, SharedRandom(), {BankSelect(), true}), name, &error)) return true;
    Message("Error|" + error, Ok);
    return false;
}

void TMainWindow::ExportMidiClipboardCommand() {
    if (!ExportMidiToClipboard(Song, SharedRandom(), BankSelect()))
        Message("Error|The MIDI data could not be placed on the clipboard.", Ok);
}

// CurrentHint is what the bar returns to when the mouse leaves a control with a tooltip.
void TMainWindow::SetProgramHint(const QString& hint) {
    CurrentHint = hint;
    Hint->SetHint(hint);
}

// Moves the control for a parameter changed elsewhere. A channel parameter's id divided by 65536
// gives its channel: 3·65536 + 5 refreshes channel 3's row. Master ids index the sliders, inverted
// as in RefreshTopPanel.
void TMainWindow::MoveControl(TParamId id, int32_t value) {
    if (IsChannelParam(id)) {
        if (TChannelRow* row = Row(id / 65536)) row->Refresh();
    } else if (id >= kParamMainVolume && id <= kParamMainCutoff) {
        TVerticalSlider* slider = MasterSliders[size_t(id - kParamMainVolume)];
        slider->SetValue(slider->Minimum() + slider->Maximum() - value);
    } else if (id == kParamTempo) {
        TempoDisplay->SetValue(value);
        TempoCounter->SetValue(value);
    }
}

void TMainWindow::RefreshMainWindow() {
    // Called from inside commands and mouse handlers: the rows are rebuilt on the next pass of the
    // event loop, never under the widget that is handling the mouse.
    if (RefreshQueued) return;
    RefreshQueued = true;
    QTimer::singleShot(0, this, [this] {
        // RefreshNow clears the flag, so a refresh that already ran directly makes this queued one
        // do nothing.
        if (RefreshQueued) RefreshNow();
    });
}

// Brings the engine, the tempo controls and the twice-slower check in line with Song.Tempo after
// it changed.
void TMainWindow::TempoChanged() {
    Engine.SetTempo(Song.Tempo);
    TempoDisplay->SetValue(Song.Tempo);
    TempoCounter->SetValue(Song.Tempo);
    TwiceSlowerAction->setChecked(Song.TwiceSlower);
}

void TMainWindow::RequestTempo(int32_t bpm) {
    // Automation playback asks on the mixer thread, remote control on the MIDI thread: the display
    // timer applies the last request on the GUI thread.
    PendingTempo.store(std::clamp(bpm, 60, 999), std::memory_order_release);
}

void TMainWindow::Notice(int kind) {
    // Mixer or clock thread: only a flag; the display timer hands it to the GUI thread.
    if (kind >= 0 && kind < 32) PendingNotices.fetch_or(1u << kind, std::memory_order_release);
}

void TMainWindow::SetBusy(bool busy) {
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

// The name changes and the song is marked modified only when the dialog is accepted. Cancelling
// keeps the old name.
void TMainWindow::EditPatternName(int pattern) {
    bool ok = false;
    const QString name = QInputDialog::getText(this, QString("Pattern %1 name").arg(pattern), QString(),
                                               QLineEdit::Normal, Q(Song.PatternNames[pattern]), &ok);
    if (ok) {
        Song.PatternNames[pattern] = name.toStdString();
        Song.Modified = true;
    }
}

// Only the flag and a wake-up are done here. DrainDriverNotices then calls HandleMidiInput on the
// GUI thread.
void TMainWindow::MidiInputWaiting() {
    RemoteInputWaiting.store(true, std::memory_order_release);
    WakeForDrivers();
}

void TMainWindow::SlaveTransport(bool playing) {
    // Once one has found the queue full, the next ones follow it into LateSlaveTransport until
    // the GUI thread takes it: nothing newer ever waits in the queue behind an older late one.
    if (LateSlaveTransport.load(std::memory_order_acquire) >= 0 || !SlaveNotices.Push(TSlaveNotice{playing}))
        LateSlaveTransport.store(playing ? 1 : 0, std::memory_order_release);
    WakeForDrivers();
}

// Each write adds 1 to the eventfd counter. Several wake-ups before a read give one activation,
// and the read takes them all.
void TMainWindow::WakeForDrivers() {
    const uint64_t one = 1;
    if (DriverWakeFd >= 0) (void)!::write(DriverWakeFd, &one, sizeof one);
}

void TMainWindow::DrainDriverNotices() {
    // The wake-ups are read first: a notice left after this read wakes the thread again.
    uint64_t wakes = 0;
    (void)!::read(DriverWakeFd, &wakes, sizeof wakes);
    TSlaveNotice notice;
    // The queue is carried out first and the late value last, since the late value is always newer
    // than anything queued.
    while (SlaveNotices.Pop(notice))
        CarryOutSlaveTransport(notice.Playing);
    if (const int late = LateSlaveTransport.exchange(-1, std::memory_order_acquire); late >= 0)
        CarryOutSlaveTransport(late == 1);
    if (RemoteInputWaiting.exchange(false, std::memory_order_acquire) && Midi) Midi->HandleMidiInput();
}

// The MIDI object applies the outside transport, then the play button follows Engine.Playing. A
// stop also clears the lit steps, as StopPlayback does.
void TMainWindow::CarryOutSlaveTransport(bool playing) {
    if (!Midi) return;
    Midi->SlaveTransport(playing);
    PlayBtn->setChecked(Engine.Playing);
    if (!Engine.Playing) {
        PlayedStep = -1;
        for (TChannelRow* row : ChannelRows) row->Cells()->SetLitStep(-1);
    }
    UpdateRecordState();
}

// Step changes from the core only queue a refresh, so several changes in one pass refresh once.
void TMainWindow::StepsChanged() {
    RefreshMainWindow();
}

void TMainWindow::OnDisplayTimer() {
    // All pending notice bits are taken in one exchange, and each kind handled is acknowledged to
    // the mixer.
    const uint32_t notices = PendingNotices.exchange(0, std::memory_order_acquire);
    for (int kind = 0; kind < kNoticeKinds; ++kind) {
        if (!(notices & (1u << kind))) continue;
        if (kind == NoticeScope) UpdateScope();
        if (kind == NoticeRefresh) RefreshNow();
        if (kind == NoticeTempo) TempoChanged();
        if (kind == NoticeSyncLamp && Midi) SyncLamp->SetState(Midi->Clock.SyncLight.load());
        Mixer.NoticeHandled(kind);
    }
    // Reading the heard position takes the jumps it has passed (a wrap at the song's end, a
    // skip), so that a recording pass ends where the jump is heard even when no control moves
    // and no MIDI clock runs.
    if (Midi && IsPlaying()) Midi->Clock.SongSamples();
    // A jump of the heard position ended the recording pass: stop as if the play button was
    // released, which merges the take.
    if (Automation.RecordState() == TAutomation::PositionReset && IsPlaying()) StopPlayback();
    // Only a request that differs from the tempo is applied. The song's tempo is written under the
    // mixer lock, then the controls follow.
    if (const int32_t bpm = PendingTempo.exchange(0, std::memory_order_acquire); bpm != 0 && bpm != Song.Tempo) {
        {
            TMixerGuard lock(MixerLock());
            Song.Tempo = bpm;
        }
        TempoChanged();
    }
    if (Midi) {
        MidiLamp->SetState(Midi->CountDownInputLight() ? 1 : 0);
        MidiLamp->setVisible(Midi->MidiIn.IsOpen());
    }
    // The controls follow the values that automation playback changed.
    Automation.FollowPlayedParams();
    if (!IsPlaying()) return;
    // The played step, read without waiting: a render holds MixerLock for its whole length.
    int step = -1, bar = 0;
    bool playing = false;
    {
        // An empty snapshot means the lock is busy, for instance while rendering. This tick then
        // leaves the lit step as it was.
        const std::optional<TSequencerState> seq = Engine.TrySequencerSnapshot();
        if (!seq) return;
        playing = Engine.Playing && !Engine.Rendering;
        step = seq->CurrentStep;
        bar = seq->SongPosition;
    }
    int lit = -1;
    if (playing && step >= 0) {
        // The step wraps within the pattern: step 37 with 16 notes per pattern lights 5.
        lit = step % std::max(1, Song.NotesPerPattern);
        // In playlist mode a step lights only while the pattern being edited is placed at the
        // playing bar.
        if (Song.PlaylistMode && !IsPatternAtBar(Song, std::clamp(bar, 0, kPlaylistCells - 1), Song.CurrentPattern))
            lit = -1;
    }
    // Nothing is repainted while the lit step stays the same.
    if (lit == PlayedStep) return;
    PlayedStep = lit;
    for (TChannelRow* row : ChannelRows) row->Cells()->SetLitStep(lit);
    // Auto scroll keeps the lit step in view on long patterns.
    if (lit >= 0 && Settings.Bool("AutoScrollBox") && StepScroll->isVisible() && !StepScroll->isSliderDown()) {
        const int visible = std::min(Song.NotesPerPattern, ShownSteps);
        // The view centres on the lit step within the pattern. Lit step 40 with 16 visible of 64
        // starts the view at 32, in the range 0..48.
        const int first = std::clamp(lit - visible / 2, 0, Song.NotesPerPattern - visible);
        if (first != StepScroll->value()) StepScroll->setValue(first);
    }
}

// --- keys, drops and exit ---

void TMainWindow::keyPressEvent(QKeyEvent* event) {
    // Keypad digits 1–9 pick patterns 1–9 and keypad + and − step through them. Keypad * and /
    // move the playlist position. Plain digits mute channels, or solo them with Ctrl. Holding V or
    // P shows grid mode 1 or 2 until release.
    const int key = event->key();
    const bool keypad = event->modifiers() & Qt::KeypadModifier;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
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
        IsPlaying() ? StopPlayback() : StartPlayback();
    } else if ((key == Qt::Key_V || key == Qt::Key_P) && !event->isAutoRepeat()) {
        // Auto-repeat is ignored, so holding the key keeps the mode instead of setting it again.
        SetGridMode(key == Qt::Key_V ? 1 : 2);
    } else if (key == Qt::Key_L) {
        SetPlaylistMode(!Song.PlaylistMode);
    } else if (key == Qt::Key_R && !ctrl) {
        SetRecording(!IsRecording());
    } else if (key == Qt::Key_Up || key == Qt::Key_Down) {
        SelectNeighbour(Song, key == Qt::Key_Up ? -1 : 1);
        RefreshNow();
        // The newly selected row is scrolled into view with no margin.
        if (TChannelRow* row = Row(FirstTargetChannel(Song))) RowScroll->ensureWidgetVisible(row, 0, 0);
    } else if (key == Qt::Key_Left || key == Qt::Key_Right) {
        const int direction = key == Qt::Key_Left ? -1 : 1;
        // Left and right scroll the steps when the pattern is longer than the view, and otherwise
        // change the pattern.
        if (StepScroll->isVisible())
            StepScroll->setValue(StepScroll->value() + direction);
        else
            SelectPatternNumber(Song.CurrentPattern + direction);
    } else if (key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
        QScrollBar* bar = RowScroll->verticalScrollBar();
        bar->setValue(bar->value() + (key == Qt::Key_PageUp ? -30 : 30));
    } else {
        QMainWindow::keyPressEvent(event);
    }
}

void TMainWindow::keyReleaseEvent(QKeyEvent* event) {
    // Releasing V or P ends the grid mode the press started.
    if ((event->key() == Qt::Key_V || event->key() == Qt::Key_P) && !event->isAutoRepeat())
        SetGridMode(0);
    else
        QMainWindow::keyReleaseEvent(event);
}

// Sets the wheel mode of every row. Mode 0 shows no wheels, and at most one of the two buttons is
// checked.
void TMainWindow::SetGridMode(int mode) {
    GridMode = mode;
    for (TChannelRow* row : ChannelRows) row->Cells()->SetGridMode(mode);
    // The two buttons show the mode, whether it came from them or from the V and P keys.
    for (int i = 0; i < 2; ++i) GridModeButtons[size_t(i)]->setChecked(mode == i + 1);
}

void TMainWindow::dragEnterEvent(QDragEnterEvent* event) {
    // Only drops that carry URLs are accepted. dropEvent keeps only local files.
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TMainWindow::dropEvent(QDropEvent* event) {
    std::vector<std::string> files;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) files.push_back(url.toLocalFile().toStdString());
    // The channel row under the drop point; below the last row the files go into new channels.
    int channel = Song.ChannelCount(), step = -1;
    const QPoint inRows = Rows->mapFrom(this, event->position().toPoint());
    for (TChannelRow* row : ChannelRows)
        if (row->geometry().contains(inRows)) {
            channel = row->Channel();
            step = row->Cells()->StepAt(row->Cells()->mapFrom(Rows, inRows));
        }
    DropFiles(files, channel, step);
    event->acceptProposedAction();
}

// Closing is refused while a render runs or when the save question is cancelled. Otherwise the
// MIDI state is saved into the settings before the MIDI object goes, then the settings file is
// written, the audio closes and the temporary folder is emptied.
void TMainWindow::closeEvent(QCloseEvent* event) {
    if (RenderDialog->Rendering() || !AskSaveChanges()) {
        event->ignore();
        return;
    }
    StopPlayback();
    DisplayTimer->stop();
    if (Midi) {
        Midi->SaveRemoteMap(RemoteMapFolder);
        Settings.SetInt("Use MIDI", Midi->MidiOutputEnabled.load());
        Settings.SetInt("Use WAV", Midi->WaveOutputEnabled());
        Settings.SetInt("Sync to Input", Midi->Clock.SyncMode.load() != SyncNone);
        Midi.reset();
    }
    SaveSettings();
    Mixer.CloseAudio();
    EmptyFolder(TemporaryFolder());
    if (WallpaperWindow) WallpaperWindow->hide();
    event->accept();
}

// The window position is stored, then the settings go to the file given at construction, or to the
// default settings path when none was given.
void TMainWindow::SaveSettings() {
    Settings.SetInt("WindowX", x());
    Settings.SetInt("WindowY", y());
    std::unique_ptr<QSettings> store =
        SettingsFile.isEmpty() ? std::make_unique<QSettings>(SettingsFilePath(), QSettings::IniFormat)
                               : std::make_unique<QSettings>(SettingsFile, QSettings::IniFormat);
    Settings.Save(*store);
}

// Opens the non-native file dialog at the program's "Loops" folder with the favourites added to
// its side bar.
QString TMainWindow::AskProjectFile() {
    QFileDialog dialog(this, "Open", Q((fs::path(ProgramFolder()) / "Loops").string()),
                       "Pulsaro songs (*.qxp *.QXP *.zip *.ZIP *.zgr *.ZGR)");
    // The favourite folders live in the side bar of Qt's own dialog.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    const QList<QUrl> standard = dialog.sidebarUrls();
    QList<QUrl> urls = standard;
    for (const std::string& folder : Settings.Favorites) {
        const QUrl url = QUrl::fromLocalFile(Q(folder));
        if (!urls.contains(url)) urls << url;
    }
    dialog.setSidebarUrls(urls);
    const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    // Folders the user added to the side bar become favourites; removed ones stop being.
    std::vector<std::string> favorites;
    // The favourites are rebuilt from the side bar even when the dialog is cancelled. Qt's own
    // entries are skipped, and at most kMaxFavorites are kept.
    for (const QUrl& url : dialog.sidebarUrls())
        if (url.isLocalFile() && !standard.contains(url) && int(favorites.size()) < TSettings::kMaxFavorites)
            favorites.push_back(url.toLocalFile().toStdString());
    Settings.Favorites = favorites;
    return chosen ? dialog.selectedFiles().first() : QString();
}

} // namespace pulsaro
