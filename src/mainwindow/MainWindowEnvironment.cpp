// The main window's side of the environment settings window: its four Options commands (F5..F8:
// a command whose page is showing hides the window), the hooks for what only the main window can
// do, and the "MIDI" page offered when a port fails to open.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include "editors/SettingsForm.h"
#include "mainwindow/ChannelRows.h"
#include "mainwindow/EnvironmentForm.h"
#include "mainwindow/MainWindow.h"

namespace pulsaro {

void TMainWindow::SetUpEnvironment() {
    Environment = new TMIDIForm(Session, Settings, this);
    TEnvHooks& hooks = Environment->Hooks;
    hooks.ApplySkin = [this](const std::string& name) {
        // The channel settings window shows the old pictures until it is opened again.
        if (ChannelSettings) ChannelSettings->hide();
        ChangeSkin(name);
    };
    hooks.LayOutRows = [this] { Rows->Rebuild(); };
    hooks.ChooseAudioDevice = [this](int index) { ChooseDevice(index); };

    QMenu* options = nullptr;
    for (QAction* a : menuBar()->actions())
        if (a->text() == "&Options") options = a->menu();
    if (!options) return;
    struct TPageCommand {
        const char* Caption;
        const char* Keys;
        const char* Page;
    };
    static constexpr TPageCommand kCommands[] = {
        {"&MIDI settings", "F5", TMIDIForm::kMidiPage},
        {"&Wave settings", "F6", TMIDIForm::kWavePage},
        {"&General settings", "F7", TMIDIForm::kGeneralPage},
        {"&Directories", "F8", TMIDIForm::kDirectoriesPage},
    };
    QAction* first = options->actions().value(0);
    for (const TPageCommand& c : kCommands) {
        auto* action = new QAction(c.Caption, options);
        action->setShortcut(QKeySequence(c.Keys));
        const QString page = c.Page;
        connect(action, &QAction::triggered, this, [this, page] { Environment->TogglePage(page); });
        options->insertAction(first, action);
    }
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
