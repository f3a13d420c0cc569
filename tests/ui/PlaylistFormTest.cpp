#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>

#include "GuiEvents.h"
#include "GuiFixture.h"
#include "editors/PLForm.h"
#include "editors/PatNameForm.h"
#include "editors/PlaylistGrid.h"
#include "editors/PlaylistHeadings.h"
#include "editors/PlaylistRuler.h"
#include "song/MixerLock.h"
#include "song/Playlist.h"
#include "song/ProjectFile.h"

namespace pulsaro::test {

namespace {

constexpr int W = kPlaylistCellWidth, H = kPlaylistCellHeight;

// The centre of a cell in the grid's viewport (the view scrolled to bar 0, row 0).
QPoint CellCentre(int bar, int row) {
    return {bar * W + W / 2, row * H + H / 2};
}

class PlaylistFormTest : public GuiFixture {
  protected:
    void SetUp() override {
        GuiFixture::SetUp();
        ClearPlaylist(Window->Song);
        Window->Song.PlaylistSelection = {0, 0, -1, -1};
        Form = std::make_unique<TPLForm>(Window->Song, Window->Engine, Clipboard);
        Form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    }
    void TearDown() override {
        Form.reset();
        GuiFixture::TearDown();
    }
    TSong& Song() { return Window->Song; }
    QWidget* View() { return Form->Grid()->viewport(); }

    // A drag with one button over cells of one row, from the first bar to the last.
    void DragRow(Qt::MouseButton button, int row, int fromBar, int toBar, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        Mouse(View(), QEvent::MouseButtonPress, CellCentre(fromBar, row), button, button, mods);
        const int step = toBar >= fromBar ? 1 : -1;
        for (int bar = fromBar; bar != toBar + step; bar += step)
            Mouse(View(), QEvent::MouseMove, CellCentre(bar, row), Qt::NoButton, button, mods);
        Mouse(View(), QEvent::MouseButtonRelease, CellCentre(toBar, row), button, Qt::NoButton, mods);
    }
    std::vector<int> BarsWith(int pattern) {
        std::vector<int> bars;
        for (int bar = 0; bar < kPlaylistCells; ++bar)
            if (std::find(Song().Playlist[bar].begin(), Song().Playlist[bar].end(), pattern) != Song().Playlist[bar].end())
                bars.push_back(bar);
        return bars;
    }

    TEditClipboard Clipboard;
    std::unique_ptr<TPLForm> Form;
};

} // namespace

TEST_F(PlaylistFormTest, DragFillsThenADragFromAFilledCellErases) {
    DragRow(Qt::LeftButton, 2, 0, 3);
    EXPECT_EQ(BarsWith(3), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(Form->Cursor(), (TPlaylistCursor{3, 2}));
    // The drag is one undo step.
    ASSERT_TRUE(Song().History.Undo(Song()));
    EXPECT_TRUE(BarsWith(3).empty());
    ASSERT_TRUE(Song().History.Redo(Song()));
    // With one button the left button erases when the drag starts on a filled cell.
    Form->SetUseBothButtons(false);
    DragRow(Qt::LeftButton, 2, 1, 5);
    EXPECT_EQ(BarsWith(3), (std::vector<int>{0}));
    // The right button erases in both modes; a drag over empty cells changes nothing.
    Form->SetUseBothButtons(true);
    DragRow(Qt::RightButton, 2, 3, 0);
    EXPECT_TRUE(BarsWith(3).empty());
}

TEST_F(PlaylistFormTest, CutAndPasteByKeysAndMenu) {
    for (int bar : {0, 1})
        Song().Playlist[bar] = {1, 2};
    QWidget* grid = Form->Grid();
    std::vector<qint64> ranges;  // from, to; -1 for "no range"
    QObject::connect(Form.get(), &TPLForm::timeRangeSelected, [&](qint64 from, qint64 to) {
        ranges.push_back(from);
        ranges.push_back(to);
    });
    QObject::connect(Form.get(), &TPLForm::timeRangeCleared, [&] { ranges.push_back(-1); });
    // Ctrl-drag selects bars 0..1 of row 0 (pattern 1); Ctrl+X cuts them.
    DragRow(Qt::LeftButton, 0, 0, 1, Qt::ControlModifier);
    EXPECT_EQ(Song().PlaylistSelection, (std::array<int32_t, 4>{0, 0, 1, 0}));
    EXPECT_EQ(ranges, (std::vector<qint64>{0, 2 * Song().TicksPerPattern()}));
    EXPECT_EQ(Form->Cursor(), (TPlaylistCursor{2, 0}));
    QTest::keyClick(grid, Qt::Key_X, Qt::ControlModifier);
    EXPECT_TRUE(BarsWith(1).empty());
    EXPECT_EQ(BarsWith(2), (std::vector<int>{0, 1}));
    // Cursor keys move the cursor; Ctrl+V pastes there.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(grid, Qt::Key_Right);
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_Up);
    EXPECT_EQ(Form->Cursor(), (TPlaylistCursor{5, 0}));
    QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(BarsWith(1), (std::vector<int>{5, 6}));
    EXPECT_EQ(Form->Cursor(), (TPlaylistCursor{7, 0}));
    // The menu: copy the same selection, paste at the cursor.
    QAction* copy = MenuAction(Form->OptionsMenu(), "&Copy");
    QAction* paste = MenuAction(Form->OptionsMenu(), "&Paste");
    ASSERT_TRUE(copy && paste);
    EXPECT_EQ(paste->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_V));
    Song().PlaylistSelection = {5, 0, 6, 1};
    copy->trigger();
    paste->trigger();
    EXPECT_EQ(BarsWith(1), (std::vector<int>{5, 6, 7, 8}));
    EXPECT_EQ(BarsWith(2), (std::vector<int>{0, 1}));  // the copied empty cells of row 1 pasted over nothing
    // Insert and Delete insert and remove the cursor bar (9 after the paste).
    QTest::keyClick(grid, Qt::Key_Left);
    QTest::keyClick(grid, Qt::Key_Insert);
    EXPECT_EQ(BarsWith(1), (std::vector<int>{5, 6, 7, 9}));
    QTest::keyClick(grid, Qt::Key_Delete);
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_EQ(BarsWith(1), (std::vector<int>{5, 6, 7}));
    // Other keys go to the main window.
    int forwarded = 0;
    QObject::connect(Form.get(), &TPLForm::keyForMainWindow, [&](QKeyEvent* e) { forwarded += e->key() == Qt::Key_G; });
    QTest::keyClick(grid, Qt::Key_G);
    EXPECT_EQ(forwarded, 2);  // press and release
    // Ctrl-clicking the single selected cell drops the selection and its time range.
    ranges.clear();
    DragRow(Qt::LeftButton, 4, 3, 3, Qt::ControlModifier);
    DragRow(Qt::LeftButton, 4, 3, 3, Qt::ControlModifier);
    EXPECT_FALSE(HasPlaylistSelection(Song()));
    EXPECT_EQ(ranges, (std::vector<qint64>{3 * Song().TicksPerPattern(), 4 * Song().TicksPerPattern(), -1}));
}

TEST_F(PlaylistFormTest, RulerSetsTheMarkerAndThePosition) {
    TPlaylistRuler* ruler = Form->Ruler();
    const auto at = [&](int bar) { return QPoint(bar * W + W / 2, TPlaylistRuler::kHeight / 2); };
    Mouse(ruler, QEvent::MouseButtonPress, at(6), Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(Song().PlaylistMarker, 6);
    Mouse(ruler, QEvent::MouseMove, at(9), Qt::NoButton, Qt::RightButton);
    Mouse(ruler, QEvent::MouseButtonRelease, at(9), Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(Song().PlaylistMarker, 9);
    EXPECT_EQ(WrapBar(Song(), 600), 9);
    // A left drag moves the song position in playlist mode only.
    for (int bar = 0; bar < 8; ++bar)
        Song().Playlist[bar] = {1};
    int moved = -1;
    QObject::connect(Form.get(), &TPLForm::songPositionChanged, [&](int bar) { moved = bar; });
    Window->SetPlaylistMode(false);
    Mouse(ruler, QEvent::MouseButtonPress, at(3), Qt::LeftButton, Qt::LeftButton);
    Mouse(ruler, QEvent::MouseButtonRelease, at(3), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(moved, -1);
    Window->SetPlaylistMode(true);
    Mouse(ruler, QEvent::MouseButtonPress, at(3), Qt::LeftButton, Qt::LeftButton);
    Mouse(ruler, QEvent::MouseButtonRelease, at(3), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(moved, 3);
    {
        TMixerGuard lock(MixerLock());
        EXPECT_EQ(Window->Engine.Sequencer().SongPosition, 3);
    }
    EXPECT_EQ(Form->PlayMark().Bar, 3);
    EXPECT_EQ(Form->PlayMark().ArrowX, 3 * W);
    // Ctrl with the left button selects bars over all rows: a time selection.
    Mouse(ruler, QEvent::MouseButtonPress, at(2), Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier);
    Mouse(ruler, QEvent::MouseMove, at(5), Qt::NoButton, Qt::LeftButton, Qt::ControlModifier);
    Mouse(ruler, QEvent::MouseButtonRelease, at(5), Qt::LeftButton, Qt::NoButton, Qt::ControlModifier);
    EXPECT_EQ(Song().PlaylistSelection, (std::array<int32_t, 4>{2, -1, 5, 998}));
    EXPECT_EQ(UpdateSongEnd(Song()).SongEndBar, 5);
    Window->SetPlaylistMode(false);
}

TEST_F(PlaylistFormTest, HeadingRenamesThePatternIntoTheSavedFile) {
    TPlaylistHeadings* headings = Form->Headings();
    int picked = 0;
    QObject::connect(Form.get(), &TPLForm::currentPatternRequested, [&](int p) { picked = p; });
    const QPoint row3(20, 2 * H + H / 2);  // pattern 3
    Mouse(headings, QEvent::MouseButtonPress, row3, Qt::RightButton, Qt::RightButton);
    Mouse(headings, QEvent::MouseButtonRelease, row3, Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(picked, 3);
    auto* box = Form->findChild<TPatNameForm*>();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->windowTitle(), "Pattern 3 name");
    box->Edit()->setText("Chorus");
    QTest::keyClick(box->Edit(), Qt::Key_Return);
    EXPECT_EQ(Song().PatternNames[3], "Chorus");
    EXPECT_EQ(TPlaylistHeadings::HeadingText(Song(), 3), "Chorus");
    EXPECT_EQ(TPlaylistHeadings::HeadingText(Song(), 4), "Pattern 4");
    const std::string file = TempPath("renamed.qxp");
    ASSERT_EQ(SaveProject(Song(), file), 0);
    TSong reread;
    ASSERT_EQ(LoadProject(reread, file), 0);
    EXPECT_EQ(reread.PatternNames[3], "Chorus");
}

// The colours of the grid: four-bar shading, the current row and the play column lighter, the
// selection tinted, blocks in their pattern's hue joined across bars.
TEST_F(PlaylistFormTest, CellColoursFollowTheGridRules) {
    Song().CurrentPattern = 2;
    Song().Playlist[0] = {3};
    Song().Playlist[1] = {3};
    Song().PlaylistSelection = {8, 5, 8, 5};
    Form->ShowPlayPosition(6 * Song().TicksPerPattern() + 1);
    QImage image(12 * W, 8 * H, QImage::Format_RGB32);
    QPainter painter(&image);
    TPlaylistLook look;
    look.Play = Form->PlayMark();
    look.ShowCursor = false;
    PaintPlaylistCells(painter, Song(), look, QRect(0, 0, 12, 8), {0, 0});
    painter.end();
    const auto pixel = [&](int bar, int row) { return QColor(image.pixel(bar * W + 5, row * H + 8)); };
    const QColor grid = kDefaultPlaylistGridColor;
    EXPECT_EQ(pixel(0, 5), grid);
    EXPECT_EQ(pixel(4, 5), Lighter(grid, -8));
    EXPECT_EQ(pixel(0, 1), Lighter(grid, 22));                   // the current pattern's row
    EXPECT_EQ(pixel(6, 5), Lighter(Lighter(grid, -8), 22));      // the play column in a dark group
    EXPECT_EQ(pixel(8, 5), Tinted(grid));                        // selected
    EXPECT_EQ(pixel(0, 2), PatternColor(3));
    EXPECT_EQ(QColor(image.pixel(W, 2 * H + 8)), PatternColor(3));  // joined: no edge between bars
    EXPECT_NE(QColor(image.pixel(2 * W - 2, 2 * H + 8)), PatternColor(3));  // the block ends
    EXPECT_NE(PatternColor(1), PatternColor(2));
}

// The demo song arranged over 20 bars, saved as a picture to look at.
TEST_F(PlaylistFormTest, DemoSongArrangementScreenshot) {
    ASSERT_TRUE(Window->OpenProject(DemoSong(), false));
    TSong& song = Song();
    ClearPlaylist(song);
    const char* names[] = {"", "Intro", "Beat", "Beat fill", "Bass", "Break", "Lead"};
    for (int p = 1; p <= 6; ++p)
        song.PatternNames[p] = names[p];
    const struct {
        int pattern, from, to;
    } parts[] = {{1, 0, 3}, {2, 4, 15}, {3, 7, 7}, {3, 11, 11}, {4, 4, 11}, {5, 12, 13}, {6, 14, 19}, {2, 16, 19}, {4, 16, 19}};
    for (const auto& part : parts)
        for (int bar = part.from; bar <= part.to; ++bar)
            SetPlaylistCell(song, bar, part.pattern, true);
    song.PlaylistMarker = 4;
    song.PlaylistSelection = {16, 1, 19, 3};
    song.CurrentPattern = 2;
    Form->resize(105 + 24 * W + 20, 30 + 20 + 12 * H + 20);
    Form->ShowPlayPosition(9 * song.TicksPerPattern() + song.TicksPerPattern() / 2);
    Form->RedrawGrid();
    QTest::qWait(50);
    const QImage shot = Form->grab().toImage();
    EXPECT_TRUE(shot.save(PULSARO_TEST_OUTPUT "/playlist-demo.png"));
    // Every bar of the arrangement shows a block in its pattern's colour.
    for (const auto& part : parts) {
        const QPoint at = Form->Grid()->viewport()->mapTo(Form.get(), CellCentre(part.from, part.pattern - 1));
        QColor expected = PatternColor(part.pattern);
        if (part.from >= 16 && part.pattern <= 4) expected = Tinted(expected);
        EXPECT_EQ(QColor(shot.pixel(at)), expected) << part.pattern << " at " << part.from;
    }
}

} // namespace pulsaro::test
