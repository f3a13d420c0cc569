#pragma once
#include <QMainWindow>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ChannelRow.h"
#include "automation/Automation.h"
#include "engine/Engine.h"
#include "engine/Mixer.h"
#include "engine/SampleEffects.h"
#include "import/ChannelFile.h"
#include "song/EditClipboard.h"
#include "song/MidiExport.h"
#include "song/SampleSearch.h"
#include "song/Song.h"
#include "song/UserInterface.h"

class QMenu;
class QScrollArea;
class QScrollBar;
class QSpinBox;
class QTimer;
class QToolButton;

namespace pulsaro {

class THumanizeBox;
class TInstanceServer;
class TMidi;
class TRenderWindow;
class TSettings;
struct TSkin;
struct TCommandLine;
namespace ui {
class THintBar;
class TPatternPad;
} // namespace ui

// The main window: owns the song, its engine and the live output, shows the channel rows with
// their steps, the pattern and tempo controls and the transport, and carries the menus. It is
// the user interface the core talks to. GUI thread, except Notice.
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
    bool SaveProjectAs(const std::string& fileName);
    bool Save();
    // The unsaved-changes question; false when the user cancelled.
    bool AskSaveChanges();
    // Shows the "WAV rendering" window for `outputName` (not modal for the caller; modal to the user).
    TRenderWindow* ShowRenderWindow(const std::string& outputName, bool mp3);
    // Puts `files` into channel `channel` and new channels inserted after it (appended at the end
    // when `channel` is past the last one); projects are opened instead.
    void DropFiles(const std::vector<std::string>& files, int channel);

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
    ui::THintBar* HintBar() const { return Hint; }
    QSpinBox* PatternBox() const { return PatternSpin; }
    QSpinBox* TempoBox() const { return TempoSpin; }
    ui::TPatternPad* Pad() const { return PatternPadWidget; }
    QScrollBar* StepScroller() const { return StepScroll; }
    QToolButton* PlayButton() const { return PlayBtn; }
    QToolButton* RecordButton() const { return RecordBtn; }
    QMenu* FileMenu() const { return FileMenuWidget; }
    QAction* CollectSamplesAction() const { return CollectAction; }
    QAction* ClickMarkedAction() const { return ClickMarkedSamplesAction; }
    // The folder dialog of "&Collect samples..." and "&Click marked samples..." (title, text,
    // start folder; "" = cancelled) and the save dialog of "&MIDI file..." (proposed name). Tests
    // replace them.
    std::function<QString(const QString&, const QString&, const QString&)> ChooseFolder;
    std::function<QString(const QString&)> ChooseMidiFile;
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
    void ExportMidiClipboardCommand();
    QMenu* DrumKitMenu() const { return KitMenu; }
    TRenderWindow* RenderWindow() const { return RenderDialog; }
    // Takes what the window draws from a skin: the steps shown, the row and scroller colours, the hint.
    void ApplySkin(const TSkin& skin);
    // The rows are rebuilt and refreshed (normally on the next pass of the event loop).
    void RefreshNow();

    // --- TUserInterface ---
    TAnswer Message(const std::string& message, TButtons buttons) override;
    void ShowHint(const std::string& text) override;
    void MoveControl(TParamId id, int32_t value) override;
    void RefreshMainWindow() override;
    void TempoChanged() override;
    void Notice(int kind) override;  // any thread, lock-free
    void SetBusy(bool busy) override;
    void EditPatternName(int pattern) override;
    void MidiInputWaiting() override;           // MIDI driver thread
    void SlaveTransport(bool playing) override;  // MIDI driver thread
    void StepsChanged() override;
    void EnableSampleMenus(bool enabled) override;
    bool PutMidiOnClipboard(const std::vector<uint8_t>& bytes) override;

  protected:
    // Hints of the controls under the mouse go to the hint bar instead of tool tips.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void SetProgramHint(const QString& hint);
    void BuildMenus();
    QWidget* BuildTopPanel();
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
    void SaveSettings();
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
    QString CaptionText;
    QString CurrentHint;  // the program's own hint, shown again when the mouse leaves a control
    bool MessageShown = false;
    bool RefreshQueued = false;
    std::atomic<uint32_t> PendingNotices{0};
    int PlayedStep = -1;
    int GridMode = 0;  // held with V (1) and P (2)
    int ShownSteps = 16;  // steps the grid shows at most (the skin's "nNotesShown")
    TRowPlaces RowPlaces = TRowPlaces::BuiltIn();  // the skin's "ChanBtns", else built in
    int LaidOutVisible = -1;  // the visible step count the rows were laid out for
    std::vector<std::string> AudioDevices;
    std::string RemoteMapFolder;

    QWidget* Rows = nullptr;
    QScrollArea* RowScroll = nullptr;
    std::vector<TChannelRow*> ChannelRows;
    std::vector<QWidget*> ZippedButtons;
    ui::THintBar* Hint = nullptr;
    QSpinBox* PatternSpin = nullptr;
    QSpinBox* TempoSpin = nullptr;
    ui::TPatternPad* PatternPadWidget = nullptr;
    QScrollBar* StepScroll = nullptr;
    QToolButton* PlayBtn = nullptr;
    QToolButton* ModeBtn = nullptr;
    QToolButton* RecordBtn = nullptr;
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
    QMenu* DeviceMenu = nullptr;
    QTimer* DisplayTimer = nullptr;
    TRenderWindow* RenderDialog = nullptr;
    TInstanceServer* Instances = nullptr;
};

} // namespace pulsaro
