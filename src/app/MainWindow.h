#pragma once
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ControlMenu.h"
#include "app/RemoteLinkDialog.h"
#include "app/SiblingProgram.h"
#include "skin/SkinPictures.h"
#include "app/WindowGeometry.h"
#include "app/ChannelRow.h"
#include "automation/Automation.h"
#include "engine/Engine.h"
#include "engine/Mixer.h"
#include "engine/SampleEffects.h"
#include "import/ChannelFile.h"
#include "platform/SpscRing.h"
#include "plugins/PluginHost.h"
#include "song/EditClipboard.h"
#include "song/MidiExport.h"
#include "song/SampleSearch.h"
#include "song/Song.h"
#include "song/UserInterface.h"
#include "song/WAVSample.h"

class QAbstractButton;
class QMenu;
class QScrollArea;
class QScrollBar;
class QSocketNotifier;
class QTimer;
class QToolButton;

namespace pulsaro {

class THumanizeBox;
class TInstanceServer;
class TMidi;
class TRenderWindow;
class TSettings;
class TWallpaper;
struct TSkin;
struct TCommandLine;
namespace ui {
class TDigitDisplay;
class TCaptionBar;
class THintBar;
class TLamp;
class TPatternPad;
class TScope;
class TUpDown;
class TVerticalSlider;
} // namespace ui

// The main window: owns the song, its engine and the live output, shows the channel rows with
// their steps, the pattern and tempo controls and the transport, and carries the menus. It is
// the user interface the core talks to. GUI thread, except the calls marked "any thread" and
// "MIDI driver thread".
class TMainWindow : public QMainWindow, public TUserInterface {
    Q_OBJECT
  public:
    // `settingsFile` is the INI file written at exit ("" = the user's own settings file).
    TMainWindow(TSettings& settings, const QString& settingsFile, QWidget* parent = nullptr);
    ~TMainWindow() override;

    TSong Song;
    // The song's automation player and recorder, the engine's automation hook (declared before
    // the engine so that it outlives it).
    TAutomation Automation{Song};
    TEngine Engine;
    TMixer Mixer;
    // The effect plug-ins of the song's tracks: the mixer's effect tracks from construction
    // (before the MIDI object, which chains onto its transport hook).
    std::unique_ptr<TPluginHost> Plugins;
    // The MIDI ports, remote control and clock; created by StartUp.
    std::unique_ptr<TMidi> Midi;

    // The folder whose "Config/MIDIRemote.map" is read at start-up and written at exit (the
    // program folder unless set before StartUp).
    void SetRemoteMapFolder(const std::string& folder) { RemoteMapFolder = folder; }

    // Start-up after the settings are read: the output device, then "New".
    void StartUp();
    // Applies the file arguments and the song options of the command line (after the first show).
    void ApplyCommandLine(const TCommandLine& cmd);

    // "New": after the unsaved-changes question, loads the template. False when cancelled.
    bool NewSong(bool ask = true);
    // Opens a project or zipped project after the unsaved-changes question.
    bool OpenProject(const std::string& fileName, bool ask = true);
    // Writes the song as a project (never over a zipped package: refused with a message).
    bool SaveProjectAs(const std::string& fileName);
    // "&Save": a new song or one opened from a zipped package asks for a name first.
    bool Save();
    // "Save &as...": project, zipped loop package, MIDI file, wave or MP3 by the chosen type; a
    // name typed without extension gets the type's.
    void SaveAsCommand();
    // "&Zipped loop package...": the unsaved-changes question, then the package written to
    // `zipName` (asked for when empty).
    void LoopPackageCommand(const std::string& zipName = {});
    // Where "Save" proposes to write: the song's file, or for a song opened from a zipped
    // package, the packed project's name beside the package.
    std::string ProposedProjectName() const;
    // The unsaved-changes question; false when the user cancelled.
    bool AskSaveChanges();
    // Shows the "WAV rendering" window for `outputName` (not modal for the caller; modal to the user).
    TRenderWindow* ShowRenderWindow(const std::string& outputName, bool mp3);
    // Puts `files` into channel `channel` and new channels inserted after it (appended at the end
    // when `channel` is past the last one); projects are opened instead. Dropped on step `step`
    // of the channel's row, that step is toggled as a click does.
    void DropFiles(const std::vector<std::string>& files, int channel, int step = -1);

    // Takes the messages of copies started later (see SingleInstance.h).
    bool ListenForInstances(const QString& server);
    void ReceiveFromInstance(uint32_t id, const QString& fileName);

    void StartPlayback();
    void StopPlayback();
    bool IsPlaying() const;
    void SetPlaylistMode(bool on);
    // The record button ("Record live tweakings").
    void SetRecording(bool on);
    bool IsRecording() const;
    void SelectPatternNumber(int pattern);
    void SetTempo(int bpm);
    void SetGridMode(int mode);

    const std::string& CurrentFile() const { return FileName; }
    QString Caption() const { return CaptionText; }
    const std::vector<std::string>& RecentFiles() const;
    TChannelRow* Row(int channel) const;
    // The widget that holds every channel row (the step grid area).
    QWidget* RowsWidget() const { return Rows; }
    QScrollArea* RowsScrollArea() const { return RowScroll; }
    ui::THintBar* HintBar() const { return Hint; }
    ui::TDigitDisplay* PatternDigits() const { return PatternDisplay; }
    ui::TUpDown* PatternUpDown() const { return PatternCounter; }
    ui::TDigitDisplay* TempoDigits() const { return TempoDisplay; }
    ui::TUpDown* TempoUpDown() const { return TempoCounter; }
    // The master slider of ParamId 0x40000000 + n (0 volume, 1 shuffle, 2 pitch, 3 resonance,
    // 4 cutoff); its position is minimum + maximum - value.
    ui::TVerticalSlider* MasterSlider(int n) const { return MasterSliders[static_cast<size_t>(n)]; }
    ui::TScope* Scope() const { return ScopeView; }
    // The toggle button of grid mode 1 or 2.
    QAbstractButton* GridModeButton(int mode) const { return GridModeButtons[static_cast<size_t>(mode - 1)]; }
    int ShownGridMode() const { return GridMode; }
    ui::TPatternPad* Pad() const { return PatternPadWidget; }
    QScrollBar* StepScroller() const { return StepScroll; }
    QToolButton* PlayButton() const { return PlayBtn; }
    QToolButton* RecordButton() const { return RecordBtn; }
    // The top panel's button that starts the sibling program Trackmoor ("Trackmoor path").
    QToolButton* SiblingButton() const { return SiblingBtn; }
    // The controls' context menu of `control`: its own actions first (the tempo's presets), then
    // "&Reset" (runs `reset`), the event items and "&Link to MIDI controller...". The caller shows
    // and deletes it.
    QMenu* ControlMenu(QWidget* control, TControlKind kind, TParamId tag, const std::function<void()>& reset);
    // "&Link to MIDI controller...": the "MIDI remote controlling" dialog for `link`, shown modal
    // to the window without blocking the caller. Null without MIDI.
    TRemoteLinkDialog* OpenRemoteLink(TParamId link, const QString& name);
    TRemoteLinkDialog* RemoteLinkDialog() const { return RemoteDialog; }
    // The MIDI input activity light and the MIDI sync beat lamp of the top panel.
    ui::TLamp* MidiInputLamp() const { return MidiLamp; }
    ui::TLamp* SyncBeatLamp() const { return SyncLamp; }
    void StartSiblingProgram();
    QMenu* FileMenu() const { return FileMenuWidget; }
    QAction* CollectSamplesAction() const { return CollectAction; }
    QAction* ClickMarkedAction() const { return ClickMarkedSamplesAction; }
    // The folder dialog of "&Collect samples..." and "&Click marked samples..." (title, text,
    // start folder; "" = cancelled) and the save dialog of "&MIDI file..." (proposed name). Tests
    // replace them.
    std::function<QString(const QString&, const QString&, const QString&)> ChooseFolder;
    std::function<QString(const QString&)> ChooseMidiFile;
    // The save dialog of "Save", "Save as" and the loop package (title, proposed name, filters,
    // the chosen filter in and out, may be null; "" = cancelled). Tests replace it.
    std::function<QString(const QString&, const QString&, const QString&, QString*)> ChooseSaveFile;
    // "&BeatSlicer...": a drum loop sliced into a new song (MainWindowBeatSlicer.cpp). Its dialogs:
    // the loop file (title, start file, filter; "" = cancelled), the bars of the loop (1..8, 0 =
    // cancelled) and ChooseFolder for the slices. Tests replace them.
    void BeatSlicerCommand();
    std::function<QString(const QString&, const QString&, const QString&)> ChooseLoopFile;
    std::function<int()> AskLoopBars;
    // The channel settings window's hook: a left click on a channel's name button selects the
    // channel and calls it to show or hide that window for the channel (empty: nothing more).
    std::function<void(int)> ToggleChannelSettings;
    // The channel row's pop-up menu, opened from a name button.
    QMenu* LineMenu() const { return LineMenuWidget; }
    // Fills the Tools menu from the settings' tool entries (hidden while none has a name).
    void BuildToolsMenu();
    QMenu* ToolsMenu() const { return ToolsMenuWidget; }
    // Starts the program of tool entry `index` with its arguments; false when it could not start.
    bool LaunchTool(int index);
    // Fills the Help menu with the web shortcuts of `folder` (hidden while there are none).
    void BuildHelpMenu(const std::string& folder);
    QMenu* HelpMenu() const { return HelpMenuWidget; }
    // The menu commands, as their menu items run them.
    void CollectSamplesCommand();
    void ClickMarkedSamplesCommand();
    void SaveMidiFileCommand();
    // Writes the song's MIDI file to `name`; false (after a message) when it could not.
    bool WriteMidiFile(const std::string& name);
    void ExportMidiClipboardCommand();
    QMenu* DrumKitMenu() const { return KitMenu; }
    TRenderWindow* RenderWindow() const { return RenderDialog; }
    // --- the frame: caption bar, height and moving, wallpaper (MainWindowFrame.cpp) ---
    ui::TCaptionBar* CaptionBar() const { return CaptionBarWidget; }
    // The height rules with the window's current metrics and options.
    const TWindowGeometry& Frame();
    // Toggles between full height and the height before (double-click on caption or backdrop).
    void ToggleFullHeight();
    // Moves the window, its top kept within the screen limits, its height refitted.
    void MoveWindow(int left, int top);
    // "&Hint panel": shows or hides the hint bar; the window grows or shrinks by its height.
    void SetHintPanel(bool shown);
    // "Arrange windows" > "&Horizontally" / "&Vertically".
    void ArrangeWindowsCommand(bool vertical);
    // "/T": the window stays on top of all windows.
    void SetStayOnTop(bool on);
    // "Background wallpaper": "&View", "&Tiled" and "&Open bitmap...".
    void ShowWallpaper(bool shown);
    void SetWallpaperTiled(bool tiled);
    void OpenWallpaperCommand();
    TWallpaper* Wallpaper() const { return WallpaperWindow.get(); }
    // The picture dialog of "&Open bitmap..." (title, start file, filter; "" = cancelled). Tests
    // replace it.
    std::function<QString(const QString&, const QString&, const QString&)> ChoosePicture;
    // Plays a wave file once through the preview voices, only while an output device is open.
    bool PlayStartSound(const std::string& fileName);
    // Takes what the window draws from a skin: the steps shown, the row and scroller colours, the
    // hint, the pictures, the hint font, the window shape, the menu gaps and the control places.
    // Safe to call again: what the new skin does not give returns to the built-in look.
    void ApplySkin(const TSkin& skin);
    // Stores skin `name` as the "Skin" setting and applies it to the running window.
    void ChangeSkin(const std::string& name);
    // Options > "Skins": the sub-folders of the skins folder, the current one checked.
    QMenu* SkinsMenu() const { return SkinMenu; }
    // The rows are rebuilt and refreshed (normally on the next pass of the event loop).
    void RefreshNow();

    // --- TUserInterface ---
    TAnswer Message(const std::string& message, TButtons buttons) override;
    void ShowHint(const std::string& text) override;
    void MoveControl(TParamId id, int32_t value) override;
    void RefreshMainWindow() override;
    void TempoChanged() override;
    void RequestTempo(int32_t bpm) override;  // any thread, lock-free
    void Notice(int kind) override;  // any thread, lock-free
    void SetBusy(bool busy) override;
    void EditPatternName(int pattern) override;
    void MidiInputWaiting() override;           // MIDI driver thread: no Qt, no lock
    void SlaveTransport(bool playing) override;  // MIDI driver thread: no Qt, no lock
    void StepsChanged() override;
    void EnableSampleMenus(bool enabled) override;
    bool PutMidiOnClipboard(const std::vector<uint8_t>& bytes) override;
    void RemoteLinkInput(bool accepted) override;

  protected:
    // Hints of the controls under the mouse go to the hint bar instead of tool tips.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    // Frame handling (MainWindowFrame.cpp).
    void BuildFrame();
    void BuildWindowMenus(QMenu* options);
    bool FrameMouseEvent(QWidget* widget, QEvent* event);
    void UpdateFrameMetrics();
    void ApplyHeight(int height);
    void FitHeight();
    void ScheduleFitToRows();
    void SetProgramHint(const QString& hint);
    void FillSkinsMenu();
    // Gives `control` the controls' context menu (right click); `tag` is asked when it opens.
    void AttachControlMenu(QWidget* control, TControlKind kind, std::function<TParamId()> tag,
                           std::function<void()> reset);
    // The skin's pictures of the play, mode and record buttons.
    void SetTransportPictures(const TSkinPictures& pictures);
    // The project open dialog, with the favourite folders in its side bar; "" when cancelled.
    QString AskProjectFile();
    void BuildMenus();
    QWidget* BuildTopPanel();
    // The top panel's controls follow the song (after loads and commands).
    void RefreshTopPanel();
    // A master slider moved by the user: the value goes through ParamAccess.
    void MasterSliderMoved(int n, int position);
    // The oscilloscope: its on/off state (stored, and told to the mixer) and its copy of the block.
    void SetScopeOn(bool on);
    void UpdateScope();
    void BuildRecentMenu();
    void BuildKitMenu(QMenu* menu, const std::string& folder, const QString& ownName, bool top);
    void RebuildRows();
    void RefreshRows();
    void UpdateStepView();
    void ConnectRow(TChannelRow* row);
    void ShowLineMenu(int channel, QPoint at);
    void HumanizeCommand();
    // Keypad * and /: the song position one playlist bar on or back (playlist mode).
    void StepPlaylistPosition(int direction);
    void UpdateTitle();
    void SetCaptionFromSong();
    int LoadInto(const std::string& fileName, bool keepNotesPerPattern);
    void AfterSongChange();
    void AddRecent(const std::string& fileName);
    void OnDisplayTimer();
    // The MIDI drivers' hand-over: wakes the GUI thread (one write to an eventfd: no Qt, no
    // lock, never blocks), which then drains what the drivers left.
    void WakeForDrivers();
    void DrainDriverNotices();
    // A Start/Continue (true) or Stop (false) from the sync master, on the GUI thread.
    void CarryOutSlaveTransport(bool playing);
    void SaveSettings();
    void SetUpBeatSlicer();
    void AfterCommand();
    void OpenAudio();
    void ChooseDevice(int index);
    void OpenMidi();
    void UpdateRecordState();
    // The project's folder, where the sample and MIDI dialogs start.
    QString ProjectFolder() const;
    TBankSelect BankSelect() const;

    TSettings& Settings;
    QString SettingsFile;
    TSampleSearch Search;
    TSampleEffects Effects;
    TChannelLoadContext LoadContext;
    TEditClipboard Clipboard;
    std::string FileName;
    std::string PackagedProject; // the project's file name inside the zip the song came from
    QString CaptionText;
    QString CurrentHint;  // the program's own hint, shown again when the mouse leaves a control
    bool MessageShown = false;
    bool RefreshQueued = false;
    std::atomic<uint32_t> PendingNotices{0};
    // From the sync input's driver thread, in order. When it is full (the GUI thread has been
    // stuck for 64 Starts and Stops) the newest one waits in LateSlaveTransport instead
    // (-1 none, 0 Stop, 1 Start, each replacing the one before) and is carried out after the
    // queue: the last word counts.
    struct TSlaveNotice {
        bool Playing;
    };
    TSpscRing<TSlaveNotice, 64> SlaveNotices;
    std::atomic<int> LateSlaveTransport{-1};
    // From the remote input's driver thread: messages wait in TMidi::Incoming.
    std::atomic<bool> RemoteInputWaiting{false};
    int DriverWakeFd = -1;
    QSocketNotifier* DriverWake = nullptr;
    std::atomic<int32_t> PendingTempo{0};  // a tempo asked for by automation or remote control (0: none)
    int PlayedStep = -1;
    int GridMode = 0;  // held with V (1) and P (2)
    int ShownSteps = 16;  // steps the grid shows at most (the skin's "nNotesShown")
    TRowPlaces RowPlaces = TRowPlaces::BuiltIn();  // the skin's "ChanBtns", else built in
    int LaidOutVisible = -1;  // the visible step count the rows were laid out for
    std::vector<std::string> AudioDevices;
    std::string RemoteMapFolder;

    QWidget* Rows = nullptr;
    QScrollArea* RowScroll = nullptr;
    QAction* TwiceSlowerAction = nullptr; // the tempo menu's "&Twice slower", checked while on
    std::vector<TChannelRow*> ChannelRows;
    std::vector<QWidget*> ZippedButtons;
    ui::THintBar* Hint = nullptr;
    ui::TDigitDisplay* PatternDisplay = nullptr;
    ui::TUpDown* PatternCounter = nullptr;
    ui::TDigitDisplay* TempoDisplay = nullptr;
    ui::TUpDown* TempoCounter = nullptr;
    std::array<ui::TVerticalSlider*, 5> MasterSliders{};
    ui::TScope* ScopeView = nullptr;
    std::array<QAbstractButton*, 2> GridModeButtons{};
    ui::TPatternPad* PatternPadWidget = nullptr;
    QScrollBar* StepScroll = nullptr;
    QToolButton* PlayBtn = nullptr;
    QToolButton* ModeBtn = nullptr;
    QToolButton* RecordBtn = nullptr;
    QToolButton* SiblingBtn = nullptr;
    QPointer<TRemoteLinkDialog> RemoteDialog;
    ui::TLamp* MidiLamp = nullptr;
    ui::TLamp* SyncLamp = nullptr;
    TSiblingProgram Sibling;
    QMenu* FileMenuWidget = nullptr;
    QAction* CollectAction = nullptr;
    QAction* ClickMarkedSamplesAction = nullptr;
    QMenu* RecentMenu = nullptr;
    QMenu* KitMenu = nullptr;
    QMenu* ToolsMenuWidget = nullptr;
    QMenu* HelpMenuWidget = nullptr;
    QMenu* LineMenuWidget = nullptr;
    THumanizeBox* HumanizeDialog = nullptr;
    std::string LastRenderedFile;  // the file the last render was started for
    std::string LastLoopFile;      // the loop last chosen for "BeatSlicer" (this run only)
    QMenu* DeviceMenu = nullptr;
    QTimer* DisplayTimer = nullptr;
    TRenderWindow* RenderDialog = nullptr;
    TInstanceServer* Instances = nullptr;
    // The skin in use, the folder its skins are listed from and its pictures.
    std::string SkinsRoot, SkinName = "Default";
    TSkinPictures SkinPics;
    QMenu* SkinMenu = nullptr;

    // The frame.
    ui::TCaptionBar* CaptionBarWidget = nullptr;
    QWidget* TopPanel = nullptr;
    TWindowGeometry Geometry;
    int LastFullHeight = 1 << 30;  // the full height when the height was last applied
    bool FitQueued = false;
    bool Activated = false;        // the window has been activated once
    enum TFrameDrag { NoDrag, MoveDrag, HeightDrag, CaptionHeightDrag } FrameDrag = NoDrag;
    QPoint DragStart;              // global pointer position at the press
    QRect DragGeometry;            // the window's geometry at the press
    std::unique_ptr<TWallpaper> WallpaperWindow;
    TWAVSample StartSound;
};

} // namespace pulsaro
