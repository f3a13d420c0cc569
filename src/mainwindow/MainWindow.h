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

#include "mainwindow/ControlMenu.h"
#include "mainwindow/RemoteLinkDialog.h"
#include "mainwindow/SiblingProgram.h"
#include "skin/SkinPictures.h"
#include "mainwindow/WindowGeometry.h"
#include "mainwindow/ChannelRow.h"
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
#include "session/Autosave.h"
#include "session/SongSession.h"
#include "song/Song.h"
#include "song/UserInterface.h"
#include "song/WAVSample.h"

class QMenu;
class QScrollArea;
class QScrollBar;
class QSocketNotifier;
class QTimer;

namespace pulsaro {

class THumanizeBox;
class TInstanceServer;
class TMidi;
class TRenderWindow;
class TChannelRows;
class TEffectRack;
class TRecordForm;
class TSampleListForm;
class TStemWindow;
class TSettings;
class TTopPanel;
class TPLForm;
class TSongSettingsForm;
class TSettingsForm;
class TMIDIForm;
class TEventEditForm;
class TEventEditors;
class TPianoForm;
struct TEventEditShared;
class TWallpaper;
struct TSkin;
struct TCommandLine;
namespace ui {
class TCaptionBar;
class THintBar;
} // namespace ui

// The main window: owns the song, its engine and the live output, shows the channel rows with
// their steps (TChannelRows), the pattern and tempo controls and the transport (TTopPanel), and
// carries the menus. It is the user interface the core talks to. GUI thread, except the calls
// marked "any thread" and "MIDI driver thread".
class TMainWindow : public QMainWindow, public TUserInterface {
    Q_OBJECT
  public:
    // `settingsFile` is the INI file written at exit ("" = the user's own settings file).
    TMainWindow(TSettings& settings, const QString& settingsFile, QWidget* parent = nullptr);
    ~TMainWindow() override;

    // The song with its engine, output, automation, plug-ins and MIDI (created by StartUp), as
    // the headless commands have it; the names below are the window's short ways to them.
    TSongSession Session{*this};
    TSong& Song = Session.Song;
    TAutomation& Automation = Session.Automation;
    TEngine& Engine = Session.Engine;
    TMixer& Mixer = Session.Mixer;
    std::unique_ptr<TPluginHost>& Plugins = Session.Plugins;
    std::unique_ptr<TMidi>& Midi = Session.Midi;

    // The folder whose "Config/MIDIRemote.map" is read at start-up and written at exit (the
    // program folder unless set before StartUp).
    void SetRemoteMapFolder(const std::string& folder) { RemoteMapFolder = folder; }

    // Start-up after the settings are read: the output device, then "New".
    void StartUp();
    // Applies the file arguments and the song options of the command line (after the first show).
    void ApplyCommandLine(const TCommandLine& cmd);

    // --- autosave and recovery (MainWindowAutosave.cpp) ---
    // The songs that copies of the program left behind when they crashed or were killed, each
    // offered with "Restore", "Discard" and "Later" (kept for the next start), newest first,
    // until one is restored. After the first show, before the command line's files open.
    void OfferRecoveries();
    // The autosave period from the "Autosave Minutes" setting (0 = off), or in milliseconds
    // from $PULSARO_AUTOSAVE_MS when that is set (tests and impatient users).
    void ApplyAutosavePeriod();
    // Null before StartUp.
    TAutosave* Autosave() const { return AutosaveWriter.get(); }
    QTimer* AutosaveTimer() const { return AutosaveClock; }

    // "New": after the unsaved-changes question, loads the template. False when cancelled.
    bool NewSong(bool ask = true);
    // Opens a project or zipped project after the unsaved-changes question.
    bool OpenProject(const std::string& fileName, bool ask = true);
    // A new song from a Hydrogen kit (its folder, drumkit.xml or a .h2drumkit archive), after the
    // unsaved-changes question; a kit read from a folder becomes the new-song kit.
    bool OpenHydrogenKit(const std::string& path, bool ask = true);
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
    // The unsaved-changes question; false when the user cancelled.
    bool AskSaveChanges();
    // Shows the "WAV rendering" window for `outputName` (not modal for the caller; modal to the user).
    TRenderWindow* ShowRenderWindow(const std::string& outputName, bool mp3);
    // "Render to" > "&Stems...": the stems window for a folder beside the project.
    TStemWindow* RenderStemsCommand();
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
    // The widget that holds every channel row (the step grid area).
    TChannelRows* RowsWidget() const { return Rows; }
    QScrollArea* RowsScrollArea() const { return RowScroll; }
    ui::THintBar* HintBar() const { return Hint; }
    // The transport, displays, master sliders and scope above the rows.
    TTopPanel* TopPanel() const { return Top; }
    // The playlist window and the "&Playlist" item that shows it.
    TPLForm* PlaylistWindow() const { return Playlist; }
    QAction* PlaylistItem() const { return PlaylistAction; }
    TSongSettingsForm* SongSettingsWindow() const { return SongSettings; }
    TSettingsForm* ChannelSettingsWindow() const { return ChannelSettings; }
    TMIDIForm* EnvironmentWindow() const { return Environment; }
    int ShownGridMode() const { return GridMode; }
    QScrollBar* StepScroller() const { return StepScroll; }
    // The controls' context menu of `control`: its own actions first (the tempo's presets), then
    // "&Reset" (runs `reset`), the event items and "&Link to MIDI controller...". The caller shows
    // and deletes it.
    QMenu* ControlMenu(QWidget* control, TControlKind kind, TParamId tag, const std::function<void()>& reset);
    // "&Link to MIDI controller...": the "MIDI remote controlling" dialog for `link`, shown modal
    // to the window without blocking the caller. Null without MIDI.
    // `range` 127 links a plug-in's parameter block ("&Link to MIDI controllers...").
    TRemoteLinkDialog* OpenRemoteLink(TParamId link, const QString& name, int32_t range = 0);
    // The effect slots' rack: the song settings' "Effects" page and the plug-in windows.
    TEffectRack* EffectRack() const { return Rack; }
    // "&Record sample..." (File menu) and the channel settings' "&Record new sample...": the quick
    // recording box for `channel` (-1: the first selected channel), which loads a saved take into it.
    TRecordForm* RecordSampleCommand(int channel = -1);
    TRecordForm* RecordBox() const;
    // "&Sample browser" (View menu): the browser at the window's left edge, made at its first
    // showing. RestoreSampleBrowser shows it at start-up when it was open ("SmpList").
    void ShowSampleBrowser(bool show);
    void RestoreSampleBrowser();
    // Shows every window in language `index` (0 English, 1 French, 2 Dutch, 3 German) and keeps
    // it in the settings; false when its translation cannot be read.
    bool ApplyLanguage(int index);
    TSampleListForm* SampleBrowser() const { return Browser; }
    QAction* SampleBrowserItem() const { return BrowserAction; }
    TRemoteLinkDialog* RemoteLinkDialog() const { return RemoteDialog; }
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
    // `sampleFile`, when given, is the sample it gets (else the selected channel's or the last
    // render's).
    bool LaunchTool(int index, const std::string& sampleFile = {});
    // The first tool that takes a sample file (the wave editor), or -1.
    int WaveEditorTool() const;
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
    // The MIDI commands of the Options menu (MainWindowMidi.cpp): "Enable wave output" and
    // "Enable MIDI output" (at least one stays on), "MIDI remote control", the sync item
    // ("S&ync as master" with wave output, else "Sync as slave"; Ctrl+Y) and "&Panic!".
    void SetOutputs(bool wave, bool midi);
    void SetRemoteControl(bool on);
    void SetSyncCommand(bool on);
    // The start button and Space: start or stop playback, or in slave mode act as the sync
    // master's Start or Stop.
    void PlayButtonPressed(bool start);
    // Sets the items' checks and the sync item's text from the live state.
    void UpdateMidiCommands();
    // With no audio device ever chosen, start-up opens the system's default output and stores it
    // (the tests turn this off: they run without sound). Set when that happened, so that the
    // "Wave" settings page is shown once.
    bool ChooseAudioOnFirstStart = true;
    bool AudioChosenForUser = false;
    // Under a session manager (NsmSession.h): closing the window calls CloseHook, which returns
    // true when it took the close over (the window hid instead); LeaveWithoutQuestions is set when
    // the manager ends the program, and closing then asks nothing; while CollectedMessages is
    // set, the song's messages go there instead of into message boxes (answered Ok, or Cancel
    // where there is a choice).
    std::function<bool()> CloseHook;
    bool LeaveWithoutQuestions = false;
    std::vector<std::string>* CollectedMessages = nullptr;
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

    // --- TUserInterface (MainWindowNotices.cpp) ---
    TAnswer Message(const std::string& message, TButtons buttons) override;
    void ShowHint(const std::string& text) override;
    void ImportReport(const std::vector<std::string>& lines) override;  // MainWindowHydrogen.cpp
    void MoveControl(TParamId id, int32_t value) override;
    void RefreshChannelSettings(int channel) override;
    void ShowMidiSettings() override;
    void RefreshMainWindow() override;
    void RepaintPlaylistCells(int bar, int pattern) override;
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
    void RefreshEventEditors() override;
    void RetargetEventEditors(const std::function<void(TRecEvent&)>& visit) override;
    void SongEndChanged(int lastUsedBar) override;
    void RefreshPluginPanel(TParamId id) override;
    void PluginSlotsChanged() override;

    // The event editors (MainWindowEditors.cpp): the controls' "&Edit events" items and
    // "&Piano roll" open them; the step piano roll's face: 0 hidden, 1 keyboard, 2 graph edit.
    TEventEditors* EventEditorList() const { return EventEditors; }
    TEventEditForm* OpenEventEditor(TParamId target, int kind, const QString& name, bool newWindow);
    void PianoRollCommand();
    QAction* PianoRollItem() const { return PianoRollAction; }
    TPianoForm* PianoWindow() const { return Piano; }
    void SetPianoFace(int face);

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
    // The panel's controls and the rows run the window's commands and read its song.
    friend class TTopPanel;
    friend class TChannelRows;
    friend class TNsmSession;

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
    // The project open dialog, with the favourite folders in its side bar; "" when cancelled.
    QString AskProjectFile();
    // The menu bar and the line menu from their tables, then the menus filled from folders and
    // settings (MainMenus.cpp).
    void BuildMenus();
    void BuildOptionsMenu(QMenu* options);
    void BuildRecentMenu();
    void BuildKitMenu(QMenu* menu, const std::string& folder, const QString& ownName, bool top);
    // The DrumKits menu's "Hydrogen kits" and "Open Hydrogen kit..." (MainWindowHydrogen.cpp).
    void BuildHydrogenKitSection(QMenu* kits);
    // The rows and the top panel show the song's values.
    void RefreshRows();
    void ShowLineMenu(int channel, QPoint at);
    void HumanizeCommand();
    // Keypad * and /: the song position one playlist bar on or back (playlist mode).
    void StepPlaylistPosition(int direction);
    // The playlist window (MainWindowPlaylist.cpp): created once, shown by "&Playlist".
    void SetUpPlaylist();
    void ShowPlaylist(bool show);
    void PlaylistKey(int key);  // S: focus to and from it; Enter: show it, or maximize / restore
    void ShowPlayPosition();    // the sequencer's position on the playlist (after a mode switch)
    // The display timer: the heard position (song ticks; negative: none) while playing, never
    // the one being mixed ahead.
    void FollowPlaylist(int32_t heardTick);
    void DropOnPlaylist(const std::string& file, int pattern, int bar);
    void SetUpSongSettings();  // MainWindowSongSettings.cpp: F9, F10, F11
    void SetUpChannelSettings();  // MainWindowChannelSettings.cpp: the name buttons' window
    void SetUpMidiCommands();     // MainWindowMidi.cpp: output switches, remote control, sync, panic
    void SetUpEnvironment();      // MainWindowEnvironment.cpp: F5..F8
    void SetUpEventEditors();     // MainWindowEditors.cpp: event editors, piano roll, LFO
    void SetUpPianoForm();
    void SetUpEffectRack();       // MainWindowEffects.cpp: the rack and the plug-in windows
    void SetUpRecording();        // MainWindowRecording.cpp: the quick recording box
    void SetUpSampleBrowser();    // MainWindowBrowser.cpp: the sample browser
    void SetUpLanguage();         // MainWindowLanguage.cpp: the "Language" list
    void StartInLanguage();
    void RebuildSampleBrowser();
    void SaveEventEditorSettings();
    void SyncEventTimeSelection();
    int PianoChannel() const;     // the selected channel, else the first one not zipped
    void FollowPianoChannel();
    bool PianoKey(QKeyEvent* event, bool press);  // G, K (held) and F; true when used
    void ForwardKeyToMainWindow(QKeyEvent* event);
    // A settings window's page commands, put above the Options menu's first item: each calls
    // `toggle` with its page (MainWindowSongSettings.cpp).
    struct TPageCommand {
        const char* Caption;
        const char* Keys;
        const char* Page;
    };
    void InsertPageCommands(std::initializer_list<TPageCommand> commands, const std::function<void(const QString&)>& toggle);
    void ShowChosenAudioOnce();   // after a first start chose the audio output: the "Wave" page
    void UpdateTitle();
    void SetCaptionFromSong();
    int LoadInto(const std::string& fileName, bool keepNotesPerPattern);
    void AfterSongChange();
    void AddRecent(const std::string& fileName);
    // The display timer: the notices of the mixer and clock threads, a requested tempo, the MIDI
    // lamps and the lit step (MainWindowNotices.cpp, as the three below).
    void OnDisplayTimer();
    // The MIDI drivers' hand-over: wakes the GUI thread (one write to an eventfd: no Qt, no
    // lock, never blocks), which then drains what the drivers left.
    void WakeForDrivers();
    void DrainDriverNotices();
    // A Start/Continue (true) or Stop (false) from the sync master, on the GUI thread.
    void CarryOutSlaveTransport(bool playing);
    // The device's period changed under the running output: the ring follows it.
    void FollowDevicePeriod();
    void SaveSettings();
    void SetUpAutosave();
    // The autosave timer: a modified song is copied for the writer, an unmodified one has no
    // recovery file.
    void AutosaveTick();
    bool RestoreRecovery(const TRecovery& recovery);
    // The song was saved, replaced or left: its recovery file goes.
    void DropRecoveryFile();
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
    TSampleSearch& Search = Session.Search;
    TSampleEffects& Effects = Session.Effects;
    TChannelLoadContext& LoadContext = Session.LoadContext;
    TEditClipboard Clipboard;
    std::string& FileName = Session.FileName;
    QString CaptionText;
    QString CurrentHint;  // the program's own hint, shown again when the mouse leaves a control
    bool MessageShown = false;
    bool ImportReported = false;  // an import said what it could not carry over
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
    int GridMode = 0;  // held with V (1) and P (2)
    std::vector<std::string> AudioDevices;
    std::string RemoteMapFolder;

    TChannelRows* Rows = nullptr;
    QScrollArea* RowScroll = nullptr;
    ui::THintBar* Hint = nullptr;
    QScrollBar* StepScroll = nullptr;
    QPointer<TRemoteLinkDialog> RemoteDialog;
    TEffectRack* Rack = nullptr;
    QPointer<TRecordForm> Recorder;
    TSampleListForm* Browser = nullptr;
    QAction* BrowserAction = nullptr;
    // The browser's preview sample: the file last auditioned, played again without reading it.
    TSourceCache BrowserPreview;
    TSiblingProgram Sibling;
    QMenu* FileMenuWidget = nullptr;
    QAction* CollectAction = nullptr;
    QAction* ClickMarkedSamplesAction = nullptr;
    TPLForm* Playlist = nullptr;
    TSongSettingsForm* SongSettings = nullptr;
    TSettingsForm* ChannelSettings = nullptr;
    TMIDIForm* Environment = nullptr;
    std::unique_ptr<TEventEditShared> EventShared;
    TEventEditors* EventEditors = nullptr;
    TPianoForm* Piano = nullptr;
    QAction* PianoRollAction = nullptr;
    QMenu* ChannelsMenuWidget = nullptr;
    QMenu* OptionsMenuWidget = nullptr;
    std::array<int32_t, 2> ShownTimeSelection{-1, -1};
    int FaceBeforeKey = 0;
    QAction* WaveOutputAction = nullptr;
    QAction* MidiOutputAction = nullptr;
    QAction* RemoteAction = nullptr;
    QAction* SyncAction = nullptr;
    QAction* PlaylistAction = nullptr;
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
    TStemWindow* StemDialog = nullptr;
    TInstanceServer* Instances = nullptr;
    std::unique_ptr<TAutosave> AutosaveWriter;
    QTimer* AutosaveClock = nullptr;
    // The skin in use, the folder its skins are listed from and its pictures.
    std::string SkinsRoot, SkinName = "Default";
    TSkinPictures SkinPics;
    QMenu* SkinMenu = nullptr;

    // The frame.
    ui::TCaptionBar* CaptionBarWidget = nullptr;
    TTopPanel* Top = nullptr;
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
