// The main window's side of the environment settings window: its four Options commands (F5..F8:
// a command whose page is showing hides the window), the hooks for what only the main window can
// do, and the "MIDI" page offered when a port fails to open.
#include <QGuiApplication>
#include <QTimer>

#include "app/Settings.h"
#include "editors/SettingsForm.h"
#include "mainwindow/ChannelRows.h"
#include "mainwindow/EnvironmentForm.h"
#include "editors/EffectRack.h"
#include "mainwindow/MainWindow.h"

namespace pulsaro {

void TMainWindow::SetUpEnvironment() {
    Environment = new TMIDIForm(Session, Settings, this);
    TEnvHooks& hooks = Environment->Hooks;
    hooks.ApplySkin = [this](const std::string& name) {
        // The rows are rebuilt with the new pictures: the channel settings window, tied to a
        // row's name button, hides first.
        if (ChannelSettings) ChannelSettings->hide();
        ChangeSkin(name);
    };
    hooks.LayOutRows = [this] { Rows->Rebuild(); };
    hooks.VstFolderChanged = [this] {
        if (Rack) Rack->ResetPluginMenus();
    };
    hooks.ChooseAudioDevice = [this](int index) { ChooseDevice(index); };
    hooks.RebuildSampleBrowser = [this] { RebuildSampleBrowser(); };
    hooks.SearchFoldersChanged = [this] { RebuildSampleBrowser(); };
    hooks.AutosaveChanged = [this] { ApplyAutosavePeriod(); };
    // "Auto close audio output": while another program has the focus the device is free for it;
    // it opens again when the user comes back.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (!Settings.Bool("Close DS")) return;
        if (state == Qt::ApplicationActive) {
            if (!Mixer.IsOpen()) OpenAudio();
        } else if (Mixer.IsOpen()) {
            StopPlayback();
            Mixer.CloseAudio();
        }
    });

    // Above the song settings' commands, F5..F11 in order.
    InsertPageCommands({{QT_TRANSLATE_NOOP("Pulsaro", "&MIDI settings"), "F5", TMIDIForm::kMidiPage},
                        {QT_TRANSLATE_NOOP("Pulsaro", "&Wave settings"), "F6", TMIDIForm::kWavePage},
                        {QT_TRANSLATE_NOOP("Pulsaro", "&General settings"), "F7", TMIDIForm::kGeneralPage},
                        {QT_TRANSLATE_NOOP("Pulsaro", "&Directories"), "F8", TMIDIForm::kDirectoriesPage}},
                       [this](const QString& page) { Environment->TogglePage(page); });
}

void TMainWindow::ShowMidiSettings() {
    if (Environment) Environment->ShowPage(TMIDIForm::kMidiPage);
}

void TMainWindow::ShowChosenAudioOnce() {
    // The output the first start chose for the user: the page where it is set shows once.
    if (!AudioChosenForUser || !Environment) return;
    QTimer::singleShot(0, this, [this] { Environment->ShowPage(TMIDIForm::kWavePage); });
}

} // namespace pulsaro
