// The playlist window reached from the main window: the View menu item, the mode button's right
// click and the Enter key show it; a song arranged in it plays in playlist mode, follows undo in
// the main window and comes back from its saved file.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>
#include <cstdlib>

#include "GuiEvents.h"
#include "GuiFixture.h"
#include "editors/PLForm.h"
#include "editors/PlaylistGrid.h"
#include "song/PlaylistEdit.h"
#include "mainwindow/TopPanel.h"
#include "song/Playlist.h"

namespace pulsaro::test {

namespace {

QMenu* ViewMenu(TMainWindow& window) {
    for (QAction* a : window.menuBar()->actions())
        if (a->text() == "&View") return a->menu();
    return nullptr;
}

bool PlaysAt(const TSong& song, int bar, int pattern) {
    return std::find(song.Playlist[size_t(bar)].begin(), song.Playlist[size_t(bar)].end(), pattern) !=
           song.Playlist[size_t(bar)].end();
}

} // namespace

TEST_F(GuiFixture, ThePlaylistShowsFromTheViewMenuTheModeButtonAndEnter) {
    QMenu* view = ViewMenu(*Window);
    ASSERT_NE(view, nullptr);
    QAction* item = MenuAction(view, "&Playlist");
    ASSERT_EQ(item, Window->PlaylistItem());
    TPLForm* form = Window->PlaylistWindow();
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->isVisible());

    item->trigger();
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(item->isChecked());
    // Closing the window unchecks the item.
    form->close();
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(item->isChecked());

    // A right click on the mode button shows and hides it without switching the mode.
    QToolButton* mode = Window->TopPanel()->ModeButton();
    const bool playlistMode = Window->Song.PlaylistMode;
    const QPoint centre = mode->rect().center();
    QContextMenuEvent right(QContextMenuEvent::Mouse, centre, mode->mapToGlobal(centre));
    QApplication::sendEvent(mode, &right);
    EXPECT_TRUE(form->isVisible());
    QApplication::sendEvent(mode, &right);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(Window->Song.PlaylistMode, playlistMode);

    // Enter shows it.
    QTest::keyClick(Window.get(), Qt::Key_Return);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(item->isChecked());
}

TEST_F(GuiFixture, ASongArrangedInThePlaylistUndoesAndSurvivesSaving) {
    TSong& song = Window->Song;
    ClearPlaylist(song);
    Window->PlaylistItem()->trigger();
    TPLForm* form = Window->PlaylistWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    QWidget* grid = form->Grid()->viewport();
    auto cell = [](int bar, int row) {
        return QPoint(bar * kPlaylistCellWidth + kPlaylistCellWidth / 2, row * kPlaylistCellHeight + kPlaylistCellHeight / 2);
    };
    // Pattern 2 over bars 0..3 by a left drag.
    Mouse(grid, QEvent::MouseButtonPress, cell(0, 1), Qt::LeftButton, Qt::LeftButton);
    for (int bar = 0; bar <= 3; ++bar) Mouse(grid, QEvent::MouseMove, cell(bar, 1), Qt::NoButton, Qt::LeftButton);
    Mouse(grid, QEvent::MouseButtonRelease, cell(3, 1), Qt::LeftButton, Qt::NoButton);
    for (int bar = 0; bar < 5; ++bar) EXPECT_EQ(PlaysAt(song, bar, 2), bar <= 3) << bar;
    EXPECT_TRUE(song.Modified);

    // The main window's undo takes the whole drag back, and redo brings it again.
    MenuAction(Window->menuBar(), "&Undo")->trigger();
    EXPECT_FALSE(PlaysAt(song, 0, 2));
    MenuAction(Window->menuBar(), "&Redo")->trigger();
    EXPECT_TRUE(PlaysAt(song, 3, 2));

    // L switches to playlist mode; the arrangement and the mode come back from the file.
    QTest::keyClick(Window.get(), Qt::Key_L);
    EXPECT_TRUE(song.PlaylistMode);
    ASSERT_TRUE(Window->SaveProjectAs(TempPath("arranged.qxp")));
    ClearPlaylist(song);
    ASSERT_TRUE(Window->OpenProject(TempPath("arranged.qxp"), false));
    EXPECT_TRUE(Window->Song.PlaylistMode);
    for (int bar = 0; bar < 5; ++bar) EXPECT_EQ(PlaysAt(Window->Song, bar, 2), bar <= 3) << bar;
}

TEST_F(GuiFixture, AFileDroppedOnAHeadingPlaysInThatPatternAndBar) {
    const std::string wave = TempPath("Clap.wav");
    ASSERT_EQ(std::system(("sox -D -V1 -n -r 44100 -c 1 -b 16 '" + wave + "' synth 0.1 noise").c_str()), 0);
    TSong& song = Window->Song;
    ClearPlaylist(song);
    const int channels = song.ChannelCount();
    emit Window->PlaylistWindow()->fileDropped(QString::fromStdString(wave), 5, 2);
    ASSERT_EQ(song.ChannelCount(), channels + 1);
    const TChannel& clap = song.Channel(channels);
    EXPECT_GT(clap.Sample.Length, 0);
    EXPECT_TRUE(clap.Steps.IsStepOn(5, 0));
    EXPECT_EQ(song.PatternNames[5], "Clap");
    EXPECT_TRUE(PlaysAt(song, 2, 5));
    // Over the headings (no bar) only the channel and the pattern are set up.
    emit Window->PlaylistWindow()->fileDropped(QString::fromStdString(wave), 6, -1);
    EXPECT_TRUE(song.Channel(channels + 1).Steps.IsStepOn(6, 0));
    for (int bar = 0; bar < kPlaylistCells; ++bar) EXPECT_FALSE(PlaysAt(song, bar, 6));
}

} // namespace pulsaro::test
