#pragma once
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "song/ParamId.h"

class QKeyEvent;
class QMenu;
class QWidget;

namespace pulsaro {

class TSongSession;
class TPluginForm;
class TDSPPlugin;

// What the rack and the plug-in windows need from the main window. An empty hook does nothing
// (the message hooks then use a plain message box).
struct TRackHooks {
    std::function<void(QKeyEvent*)> ForwardKey;                         // plug-in windows pass keys on
    std::function<void(QWidget* control, TParamId id)> AttachParamMenu;  // the controls' context menu
    std::function<void(TParamId base, const QString& name)> LinkToMidi;  // a plug-in's 128 parameters
    std::function<void(const QString& hint)> ShowHint;                   // the hint bar
    std::function<QPixmap()> Wallpaper;                                 // the generic panels' background
    std::function<void()> PluginsChanged;                               // a slot's plug-in changed
    // "Caption|Text" messages; tests replace them.
    std::function<void(const QString& caption, const QString& text)> Error;
    std::function<void(const QString& caption, const QString& text)> Warning;
    std::function<void(const QString& file)> OpenDocument;              // "&About"
};

// The 36 effect slots as the user works them: the commands of the "Effects" page and of the
// plug-in windows, the plug-in menu and the windows themselves (one per slot at most). Every
// command that changes a slot is one undo step; loads pause the output. GUI thread.
class TEffectRack : public QObject {
    Q_OBJECT
  public:
    TEffectRack(TSongSession& session, TRackHooks hooks, QWidget* mainWindow);
    ~TEffectRack() override;

    TSongSession& Session;
    const TRackHooks& Hooks() const { return HookSet; }
    QWidget* MainWindow() const { return Main; }

    // The track the "Effects" page shows (0 "Master", 1..8 "FX n").
    int ShownTrack() const { return Track; }
    void ShowTrack(int track);
    static QString TrackName(int track);

    // --- the slot commands ---
    void ChooseVst(int track, int slot, const std::string& name);
    void ChooseLv2(int track, int slot, const std::string& uri);
    void ChooseNone(int track, int slot);
    void ToggleEnabled(int track, int slot);
    void ToggleWindow(int track, int slot);
    void SelectProgram(int track, int slot, int index);
    void MoveSlot(int track, int slot, int newSlot);
    void LinkToMidi(int track, int slot);
    // The slot's caption: its name, the mono/stereo counts and "(no replacing)" of a VST effect.
    QString Caption(int track, int slot) const;

    // The plug-in menu for a slot, built as it opens (the left button and the window's menu
    // button show it). The caller owns the menu.
    QMenu* PluginMenu(int track, int slot, QWidget* parent);
    // The "&VST" and "&LV2" submenus are built again at their next opening.
    void ResetPluginMenus();
    // The names the "&VST" submenu lists: read from the VST folders at the first call after
    // construction or ResetPluginMenus.
    const std::vector<std::string>& VstMenuNames();
    // The program last chosen through the rack for the slot's plug-in, -1 when none is known.
    int ChosenProgram(int track, int slot) const;
    // The slot's plug-in, null for a slot out of range or without a plug-in host.
    TDSPPlugin* Plugin(int track, int slot) const;

    // The slot's window, null when it has none.
    TPluginForm* Window(int track, int slot) const;
    // A parameter changed through the parameter access: its control follows.
    void RefreshParam(TParamId id);
    // Slots changed outside the rack (undo, a song opened): captions are refreshed and the
    // windows of slots whose plug-in changed are closed.
    void SlotsChanged();
    // After a project load: the windows the project marks open are opened again.
    void OpenSavedWindows();

  signals:
    // A slot's caption, lamp or colour may have changed.
    void slotChanged(int track, int slot);
    void trackShown(int track);

  private:
    friend class TPluginForm;
    void WindowClosed(int track, int slot);
    enum TChoice { ChoiceNone, ChoiceVst, ChoiceLv2 };
    void Choose(int track, int slot, TChoice kind, const std::string& what);
    // The loaded effect object of a slot (null when empty): a window belongs to one instance.
    const void* Instance(int track, int slot) const;
    void CloseWindow(int track, int slot);
    // A "Caption|Text" message through the error or warning hook.
    void Message(bool error, const char* message) const;

    TRackHooks HookSet;
    QWidget* Main;
    int Track = 0;
    std::array<QPointer<TPluginForm>, 36> Windows;
    std::array<const void*, 36> WindowInstances{};
    std::array<int, 36> Programs;
    std::vector<std::string> VstNameCache;
    bool VstNamesListed = false;
};

} // namespace pulsaro
