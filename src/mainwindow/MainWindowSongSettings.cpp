// The main window's side of the song settings window: its three Options commands (F9, F10, F11:
// a command whose page is showing hides the window) and what the window's changes ask of the
// main window.
#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "editors/SongSettingsForm.h"
#include "mainwindow/ChannelRows.h"
#include "mainwindow/MainWindow.h"

#include <QScrollBar>

namespace pulsaro {

void TMainWindow::SetUpSongSettings() {
    SongSettings = new TSongSettingsForm(Song, Engine, Automation, this);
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
        {"&Effects", "F9", TSongSettingsForm::kEffectsPage},
        {"&Song settings", "F10", TSongSettingsForm::kSongPage},
        {"Song &info", "F11", TSongSettingsForm::kInfoPage},
    };
    QAction* first = options->actions().value(0);
    for (const TPageCommand& c : kCommands) {
        auto* action = new QAction(c.Caption, options);
        action->setShortcut(QKeySequence(c.Keys));
        const QString page = c.Page;
        connect(action, &QAction::triggered, this, [this, page] { SongSettings->TogglePage(page); });
        options->insertAction(first, action);
    }
    options->insertSeparator(first);

    // A new pattern length changes the grid; a new title the caption.
    connect(SongSettings, &TSongSettingsForm::patternLengthChanged, this, [this] {
        StepScroll->setValue(0);
        Rows->Rebuild();
        RefreshRows();
    });
    connect(SongSettings, &TSongSettingsForm::titleChanged, this, [this] { SetCaptionFromSong(); });
}

} // namespace pulsaro
