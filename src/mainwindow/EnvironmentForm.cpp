#include "mainwindow/EnvironmentForm.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QHideEvent>
#include <QShowEvent>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/Settings.h"
#include "platform/AudioDevice.h"
#include "mainwindow/EnvDirectoriesPage.h"
#include "mainwindow/EnvGeneralPage.h"
#include "mainwindow/EnvMidiPage.h"
#include "mainwindow/EnvWavePage.h"
#include "platform/MidiPort.h"
#include "session/SongSession.h"

namespace pulsaro {

TMIDIForm::TMIDIForm(TSongSession& session, TSettings& settings, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), Session(session), Settings(settings) {
    setWindowTitle("Environment settings");
    Hooks.ChooseFolder = [this](const QString& title, const QString& text, const QString& start) {
        // The dialog's caption carries both: a folder dialog has no room for a text of its own.
        return QFileDialog::getExistingDirectory(this, title + " - " + text, start);
    };
    Hooks.AudioDevices = [] { return TAudioDevice::DeviceNames(); };
    Hooks.MidiOutputs = [] { return MidiOutputList(); };
    Hooks.MidiInputs = [] { return MidiInputList(); };

    Tabs = new QTabWidget(this);
    MidiTab = new TEnvMidiPage(session, settings, Hooks, Tabs);
    WaveTab = new TEnvWavePage(session, settings, Hooks, Tabs);
    GeneralTab = new TEnvGeneralPage(session, settings, Hooks, Tabs);
    DirectoriesTab = new TEnvDirectoriesPage(session, settings, Hooks, Tabs);
    Tabs->addTab(MidiTab, kMidiPage);
    Tabs->addTab(WaveTab, kWavePage);
    Tabs->addTab(GeneralTab, kGeneralPage);
    Tabs->addTab(DirectoriesTab, kDirectoriesPage);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(Tabs);
    resize(500, 460);
}

QString TMIDIForm::CurrentPage() const {
    return Tabs->tabText(Tabs->currentIndex());
}

void TMIDIForm::ShowPage(const QString& name) {
    for (int i = 0; i < Tabs->count(); ++i)
        if (Tabs->tabText(i) == name) Tabs->setCurrentIndex(i);
    show();
    raise();
    activateWindow();
}

bool TMIDIForm::TogglePage(const QString& name) {
    if (isVisible() && CurrentPage() == name) {
        hide();
        return false;
    }
    ShowPage(name);
    return true;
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
    if (!Placed) {
        Placed = true;
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    QWidget::showEvent(event);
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
