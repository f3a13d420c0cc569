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

void TMainWindow::InsertPageCommands(std::initializer_list<TPageCommand> commands,
                                     const std::function<void(const QString&)>& toggle) {
    QMenu* options = OptionsMenuWidget;
    if (!options) return;
    QAction* first = options->actions().value(0);
    for (const TPageCommand& c : commands) {
        auto* action = new QAction(c.Caption, options);
        action->setShortcut(QKeySequence(c.Keys));
        const QString page = c.Page;
        connect(action, &QAction::triggered, this, [toggle, page] { toggle(page); });
        options->insertAction(first, action);
    }
    options->insertSeparator(first);
}

void TMainWindow::SetUpSongSettings() {
    SongSettings = new TSongSettingsForm(Song, Engine, Automation, this);
    InsertPageCommands({{QT_TRANSLATE_NOOP("Pulsaro", "&Effects"), "F9", TSongSettingsForm::kEffectsPage},
                        {QT_TRANSLATE_NOOP("Pulsaro", "&Song settings"), "F10", TSongSettingsForm::kSongPage},
                        {QT_TRANSLATE_NOOP("Pulsaro", "Song &info"), "F11", TSongSettingsForm::kInfoPage}},
                       [this](const QString& page) { SongSettings->TogglePage(page); });

    // A new pattern length changes the grid; a new title the caption.
    connect(SongSettings, &TSongSettingsForm::patternLengthChanged, this, [this] {
        StepScroll->setValue(0);
        Rows->Rebuild();
        RefreshRows();
    });
    connect(SongSettings, &TSongSettingsForm::titleChanged, this, [this] { SetCaptionFromSong(); });
}

} // namespace pulsaro
