#pragma once
#include <QPoint>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "song/ParamId.h"

class QAction;
class QButtonGroup;
class QLineEdit;
class QMenu;
class QTabWidget;
class QToolButton;

namespace pulsaro {

class TSongSession;
class TChannelMidiPage;
class TChannelSamplePage;
class TChannelPitchPage;
class TChannelDelayPage;
class TChannelMixPage;
class TKestrelPage;
namespace ui {
class TCaptionBar;
class TWheel;
} // namespace ui

// The "Channel settings" window: every setting of one channel at a time, on the top wheels, the
// effect track selector and the pages "MIDI", "SAMPLE", "PITCH", "DELAY", "MIX" and "Kestrel".
// A frameless tool window above the main window; hidden, it shows no channel. GUI thread.
class TSettingsForm : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kNameLength = 20;

    explicit TSettingsForm(TSongSession& session, QWidget* parent = nullptr);

    // A click on a channel's name button: shows that channel without activating the window, or
    // hides the window when it already shows it.
    void ToggleChannel(int index);
    // Shows `index` (without activating the window when it was hidden).
    void ShowChannel(int index);
    int ShownChannel() const { return Shown; }
    // Page Up / Page Down: the previous or next channel, wrapping, as a name button click.
    void ShowNeighbour(int direction);
    // Reads every control again from the song (undo, redo, a load, a drop on the channel).
    void Refresh();
    // TUserInterface::MoveControl for the shown channel.
    void MoveControl(TParamId id, int32_t value);

    QString CurrentPage() const;
    void SetCurrentPage(const QString& name);
    bool PageVisible(const QString& name) const;
    // "Settings sheet" 0: the window opens on "MIDI"; otherwise on the last page shown.
    bool OpenOnMidi = false;

    // Opens the name box over the caption (a double or right click on the caption).
    void EditName();
    QLineEdit* NameBox() const { return NameEdit; }
    ui::TCaptionBar* CaptionBar() const { return Caption; }
    ui::TWheel* VolumeWheel() const { return Volume; }
    ui::TWheel* PanWheel() const { return Pan; }
    QButtonGroup* TrackButtons() const { return Tracks; }
    QMenu* OptionsMenu() const { return Options; }
    QAction* Command(const QString& text) const;
    QTabWidget* Pages() const { return Tabs; }
    TChannelMidiPage* MidiPage() const { return MidiTab; }
    TChannelSamplePage* SamplePage() const { return SampleTab; }
    TChannelPitchPage* PitchPage() const { return PitchTab; }
    TChannelDelayPage* DelayPage() const { return DelayTab; }
    TChannelMixPage* MixPage() const { return MixTab; }
    TKestrelPage* KestrelTab() const { return KestrelPage; }

    // What the window asks of the main window; the tests replace them.
    // A channel chosen by Page Up / Page Down (the main window selects it as a name click does).
    std::function<void(int channel)> PickChannel;
    // A right click on the effect track selector: the song settings' "Effects" page for this
    // effect track (1..8).
    std::function<void(int track)> OpenTrackEffects;
    // "&Record new sample...": the quick recording box for that channel.
    std::function<void(int channel)> RecordNewSample;
    // A key the window does not use, for the main window.
    std::function<void(QKeyEvent* event)> ForwardKey;
    // The tools that take a sample file, after the options menu's tools separator (shown only
    // when there is one): `run` gets the tool's number in `names` and the shown channel.
    void SetToolItems(const QStringList& names, std::function<void(int tool, int channel)> run);
    int ToolItemCount() const { return int(ToolItems.size()); }
    // Whether audio output is on (the window then opens on "SAMPLE" rather than "MIDI").
    std::function<bool()> AudioOutputOn;
    // Dialogs, replaced by the tests: a file name to save to ("" = cancelled), a file to open,
    // a colour (0x00BBGGRR; -1 = cancelled).
    std::function<std::string(const QString& title, const QString& start, const QString& filter)> AskSaveName;
    std::function<std::string(const QString& title, const QString& start, const QString& filter)> AskOpenName;
    std::function<int32_t(int32_t color)> AskColor;

  signals:
    // The shown channel changed; -1 when the window hid (the main window releases its name button).
    void shownChannelChanged(int channel);
    // A user gesture changed the song: the main window refreshes its rows, caption and undo items.
    void edited();
    // Recorded automation changed (interpolation): the event editors refresh.
    void automationChanged();
    // A Kestrel state file was written (the sample browser refreshes).
    void kestrelStateSaved(const QString& fileName);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    QWidget* BuildTop();
    void BuildOptions();
    void Fill(int index);
    void UpdateVisiblePages(bool kestrel);
    void UpdateCaption();
    void UpdateCommands();
    void ChangeTopWheel(int sub, int value);
    void SetTrack(int track);
    void Rename(const QString& name);
    void CloseNameBox();
    bool FocusTakesPageKeys() const;
    void ChooseColor();
    void SaveModifiedSample();
    void ReloadSample();
    void SaveKestrelState();
    void LoadKestrelState();
    void InterpolateKestrelEvents();
    std::string SaveName(const QString& title, const QString& start, const QString& filter);
    std::string OpenName(const QString& title, const QString& start, const QString& filter);

    TSongSession& Session;
    int Shown = -1;
    bool Filling = false;
    QString LastPage;
    QPoint DragFrom;
    ui::TCaptionBar* Caption = nullptr;
    QLineEdit* NameEdit = nullptr;
    QToolButton* OptionsButton = nullptr;
    QAction* ToolsSeparator = nullptr;
    std::vector<QAction*> ToolItems;
    QMenu* Options = nullptr;
    ui::TWheel* Volume = nullptr;
    ui::TWheel* Pan = nullptr;
    QButtonGroup* Tracks = nullptr;
    QTabWidget* Tabs = nullptr;
    TChannelMidiPage* MidiTab = nullptr;
    TChannelSamplePage* SampleTab = nullptr;
    TChannelPitchPage* PitchTab = nullptr;
    TChannelDelayPage* DelayTab = nullptr;
    TChannelMixPage* MixTab = nullptr;
    TKestrelPage* KestrelPage = nullptr;
};

} // namespace pulsaro
