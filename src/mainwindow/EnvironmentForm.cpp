#include "mainwindow/EnvironmentForm.h"

#include <QFileDialog>
#include <QHideEvent>
#include <QShowEvent>
#include <QTabWidget>

#include "app/Settings.h"
#include "platform/AudioDevice.h"
#include "mainwindow/EnvDirectoriesPage.h"
#include "mainwindow/EnvGeneralPage.h"
#include "mainwindow/EnvMidiPage.h"
#include "mainwindow/EnvWavePage.h"
#include "platform/MidiPort.h"
#include "session/SongSession.h"
#include "ui/Language.h"

namespace pulsaro {

TMIDIForm::TMIDIForm(TSongSession& session, TSettings& settings, QWidget* parent)
    : TPagedToolWindow(parent), Session(session), Settings(settings) {
    setWindowTitle(QT_TRANSLATE_NOOP("Pulsaro", "Environment settings"));
    Hooks.ChooseFolder = [this](const QString& title, const QString& text, const QString& start) {
        // The dialog's caption carries both: a folder dialog has no room for a text of its own.
        return QFileDialog::getExistingDirectory(this, title + " - " + text, start);
    };
    Hooks.AudioDevices = [] { return TAudioDevice::DeviceNames(); };
    Hooks.MidiOutputs = [] { return MidiOutputList(); };
    Hooks.MidiInputs = [] { return MidiInputList(); };

    MidiTab = new TEnvMidiPage(session, settings, Hooks, Tabs);
    WaveTab = new TEnvWavePage(session, settings, Hooks, Tabs);
    GeneralTab = new TEnvGeneralPage(session, settings, Hooks, Tabs);
    DirectoriesTab = new TEnvDirectoriesPage(session, settings, Hooks, Tabs);
    AddPage(MidiTab, kMidiPage);
    AddPage(WaveTab, kWavePage);
    AddPage(GeneralTab, kGeneralPage);
    AddPage(DirectoriesTab, kDirectoriesPage);
    resize(500, 460);
}

void TMIDIForm::Refresh() {
    MidiTab->Refresh();
    WaveTab->Refresh();
    GeneralTab->Refresh();
    DirectoriesTab->Refresh();
}

void TMIDIForm::showEvent(QShowEvent* event) {
    // The folder dialog of the VST folder hides the window meanwhile: its controls stay as set.
    if (!event->spontaneous() && !DirectoriesTab->InFolderDialog()) Refresh();
    TPagedToolWindow::showEvent(event);
}

void TMIDIForm::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Minimizing or closing the main window is no closing of this one; neither is the VST
    // folder dialog.
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    if (event->spontaneous() || DirectoriesTab->InFolderDialog() || (owner && !owner->isVisible())) return;
    Closing();
}

void TMIDIForm::Closing() {
    if (WaveTab->NoOutput() && MidiTab->NoOutput()) {
        if (Session.Song.UI) Session.Song.UI->Message(kNoOutputWarning, TUserInterface::Ok);
    }
    DirectoriesTab->CommitHandEdits();
}

} // namespace pulsaro
