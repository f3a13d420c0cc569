// The main window's side of the playlist window: the "&Playlist" item of the View menu, the
// right click on the mode button, the S and Enter keys, the play position it follows and what
// its drops and edits ask of the main window.
#include <QAction>
#include <QColor>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>
#include <algorithm>

#include "editors/EventEditors.h"
#include "editors/PLForm.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/TopPanel.h"
#include "app/Settings.h"
#include "midi/Midi.h"
#include "song/Playlist.h"
#include "song/PlaylistEdit.h"
#include "ui/HintBar.h"

namespace pulsaro {

namespace {

// "PL grid color" is stored as a Windows colour value: 0x00BBGGRR.
QColor FromStoredColor(int value) { return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF); }
int ToStoredColor(const QColor& c) { return c.red() | c.green() << 8 | c.blue() << 16; }

} // namespace

void TMainWindow::SetUpPlaylist() {
    Playlist = new TPLForm(Song, Engine, Clipboard, this);
    Playlist->setWindowFlag(Qt::Window);
    Playlist->SetGridColor(FromStoredColor(Settings.Int("PL grid color")));
    Playlist->SetUseBothButtons(Settings.Bool("Mouse Use"));
    if (const TWindowPlace& place = Settings.Playlist; place.Stored && place.Width > 0 && place.Height > 0)
        Playlist->setGeometry(place.Left, place.Top, place.Width, place.Height);

    // A View menu before the options: the later editor windows go there too.
    QMenu* view = new QMenu(QT_TRANSLATE_NOOP("Pulsaro", "&View"), this);
    view->setObjectName("viewMenu");  // found by name: its title changes with the language
    menuBar()->insertMenu(OptionsMenuWidget ? OptionsMenuWidget->menuAction() : nullptr, view);
    PlaylistAction = view->addAction(QT_TRANSLATE_NOOP("Pulsaro", "&Playlist"));
    PlaylistAction->setCheckable(true);
    connect(PlaylistAction, &QAction::toggled, this, [this](bool on) { ShowPlaylist(on); });

    connect(Playlist, &TPLForm::closed, this, [this] { PlaylistAction->setChecked(false); });
    connect(Playlist, &TPLForm::hint, this, [this](const QString& text) { Hint->SetHint(text); });
    connect(Playlist, &TPLForm::currentPatternRequested, this, [this](int pattern) { SelectPatternNumber(pattern); });
    // Edits come while a drawing drag goes on: the window ends its undo step itself.
    connect(Playlist, &TPLForm::songEdited, this, [this] {
        RefreshNow();
        SyncEventTimeSelection();
    });
    connect(Playlist, &TPLForm::gridColorChanged, this,
            [this](const QColor& color) { Settings.SetInt("PL grid color", ToStoredColor(color)); });
    connect(Playlist, &TPLForm::fileDropped, this,
            [this](const QString& path, int pattern, int bar) { DropOnPlaylist(path.toStdString(), pattern, bar); });
    connect(Playlist, &TPLForm::keyForMainWindow, this, [this](QKeyEvent* event) {
        if (event->type() == QEvent::KeyRelease)
            keyReleaseEvent(event);
        else
            keyPressEvent(event);
    });
    // A right click on the mode button shows or hides the window instead of switching the mode.
    Top->ModeButton()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Top->ModeButton(), &QWidget::customContextMenuRequested, this,
            [this] { PlaylistAction->setChecked(!PlaylistAction->isChecked()); });
}

void TMainWindow::ShowPlaylist(bool show) {
    if (show == Playlist->isVisible()) return;
    if (!show) {
        Playlist->hide();
        return;
    }
    Playlist->SetUseBothButtons(Settings.Bool("Mouse Use"));
    Playlist->RedrawGrid();
    ShowPlayPosition();
    Playlist->show();
    Playlist->raise();
}

void TMainWindow::PlaylistKey(int key) {
    if (key == Qt::Key_S) {
        // The focus goes to the playlist when it shows, and back.
        if (!Playlist->isVisible()) return;
        QWidget* to = Playlist->isActiveWindow() ? static_cast<QWidget*>(this) : Playlist;
        to->activateWindow();
        to->raise();
    } else if (!Playlist->isVisible()) {
        PlaylistAction->setChecked(true);
    } else {
        Playlist->isMaximized() ? Playlist->showNormal() : Playlist->showMaximized();
    }
}

void TMainWindow::ShowPlayPosition() {
    if (!Playlist) return;
    int32_t position = -1, step = -1;
    {
        TMixerGuard lock(MixerLock());
        position = Engine.Sequencer().SongPosition;
        step = Engine.Sequencer().CurrentStep;
    }
    const int64_t tick = Song.PlaylistMode ? PlayPositionTick(Song, position, step) : -1;
    Playlist->ShowPlayPosition(tick);
    if (EventEditors) EventEditors->ShowPosition(tick);
}

void TMainWindow::FollowPlaylist(int32_t heardTick) {
    if (Playlist && Playlist->isVisible() && heardTick >= 0) Playlist->FollowPlayback(heardTick);
    if (EventEditors && heardTick >= 0 && Song.PlaylistMode) EventEditors->ShowPosition(heardTick);
}

void TMainWindow::DropOnPlaylist(const std::string& file, int pattern, int bar) {
    // The file goes into a new channel; its first step of the pattern plays it, the pattern takes
    // its name and, dropped on a bar, plays there.
    if (pattern < 1 || pattern > kMaxPattern) return;
    const int before = Song.ChannelCount();
    DropFiles({file}, Song.ChannelCount(), -1);
    if (Song.ChannelCount() == before) return;
    TChannel& channel = Song.Channel(Song.ChannelCount() - 1);
    Song.SetStepOn(channel, pattern, 0, true);
    if (Song.PatternNames[size_t(pattern)].empty())
        SetPatternName(Song, pattern, QFileInfo(QString::fromStdString(file)).completeBaseName().toStdString());
    if (bar >= 0) SetPlaylistCell(Song, bar, pattern, true);
    AfterCommand();  // redraws the playlist it came from
}

void TMainWindow::RepaintPlaylistCells(int bar, int pattern) {
    if (Playlist) Playlist->RepaintCells(bar, pattern);
}

} // namespace pulsaro
