/*
 * Checks that skins read from a temporary Skins folder change the running main window: row
 * colours, the visible step count, the bitmaps of wheels, step cells, LEDs, buttons and the
 * pattern pad, the hint bar's font and icons, the window mask, the Skins menu and the Open
 * dialog's side bar. The fixture writes each skin as a folder holding config.txt and BMP strips of
 * solid frames, so every expected pixel is exactly one frame's colour. Apply loads a named skin
 * and repaints before any pixel is read. Tear-down resets the shared row colours so that one
 * test's skin cannot leak into the next.
 */
#include <QApplication>
#include <QFileDialog>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <fstream>

#include "GuiFixture.h"
#include "mainwindow/ChannelRow.h"
#include "skin/Skin.h"
#include "mainwindow/StepCells.h"
#include "ui/HintBar.h"
#include "ui/PatternPad.h"
#include "ui/Theme.h"
#include "ui/Wheel.h"

namespace pulsaro::test {
namespace {

// A window with a folder of generated skins.
class SkinWindowTest : public GuiFixture {
  protected:
    // Row colours are global to the ui namespace, so they are reset after every test here.
    void TearDown() override {
        ui::ResetRowColors();
        GuiFixture::TearDown();
    }
    // Writes skin `name` with `config` (Version=2 is added) and bitmaps of solid frames.
    void WriteSkin(const std::string& name, const std::string& config,
                   const std::map<std::string, std::pair<QList<QColor>, QSize>>& bitmaps = {}) {
        // mkpath also creates the Skins folder itself on the first call; a failed ASSERT returns
        // only from this helper, not from the calling test.
        ASSERT_TRUE(QDir(Dir.path()).mkpath(Skins() + "/" + QString::fromStdString(name)));
        std::ofstream(SkinFile(name, "config.txt")) << "Version=2\n" << config;
        for (const auto& [file, strip] : bitmaps) {
            const auto& [frames, size] = strip;
            // Frames are stacked top to bottom: three 27 by 27 frames make a 27 by 81 image, and
            // frame i fills rows i*height up to (i+1)*height.
            QImage image(size.width(), size.height() * int(frames.size()), QImage::Format_RGB32);
            QPainter p(&image);
            for (int i = 0; i < frames.size(); ++i) p.fillRect(0, i * size.height(), size.width(), size.height(), frames[i]);
            p.end();
            ASSERT_TRUE(image.save(QString::fromStdString(SkinFile(name, file)), "BMP"));
        }
    }
    QString Skins() const { return Dir.filePath("Skins"); }
    std::string SkinFile(const std::string& skin, const std::string& file) const {
        return (Skins() + "/" + QString::fromStdString(skin) + "/" + QString::fromStdString(file)).toStdString();
    }
    void Apply(const std::string& name) {
        // LoadSkin reads the named folder under Skins, and RefreshNow repaints at once so that the
        // grabs that follow see the new look.
        Window->ApplySkin(LoadSkin(Skins().toStdString(), name, *Window));
        Window->RefreshNow();
    }
    // grab renders the widget into an image, so pixels are read from what the widget paints.
    static QColor Pixel(QWidget* widget, QPoint at) { return widget->grab().toImage().pixelColor(at); }
    static QColor Centre(QWidget* widget) { return Pixel(widget, widget->rect().center()); }
};

// A skin's step count and row colours reach the grid.
TEST_F(GuiFixture, ASkinSetsTheStepsShownAndTheRowColours) {
    // This test uses the plain fixture, without the reset in SkinWindowTest's tear-down, so it
    // saves the first eight colours and restores them at the end.
    std::vector<QColor> before;
    for (int i = 0; i < 8; ++i) before.push_back(ui::RowColor(i));
    const int notes = Window->Song.NotesPerPattern;
    ASSERT_GT(notes, 8);
    TSkin skin;
    // Colours are read with red in the low byte: $0000FF gives red and $00FF00 gives green, as the
    // next two checks show.
    ParseSkinConfig("Version=2\nnNotesShown=8\nGraphCol=$0000FF,$00FF00\n", skin);
    Window->ApplySkin(skin);
    Window->RefreshNow();
    EXPECT_EQ(ui::RowColor(0), QColor(0xff, 0, 0));
    EXPECT_EQ(ui::RowColor(1), QColor(0, 0xff, 0));
    ASSERT_NE(Window->RowsWidget()->Row(0), nullptr);
    // With eight shown steps, each row's cell strip is exactly eight cells wide.
    EXPECT_EQ(Window->RowsWidget()->Row(0)->Cells()->width(), 8 * TStepCells::kCellWidth);
    // The scroller ranges over the first visible step: with 16 notes, positions 0 to 8 keep every
    // note reachable.
    EXPECT_EQ(Window->StepScroller()->maximum(), notes - 8);
    EXPECT_FALSE(Window->StepScroller()->isHidden());
    ui::SetRowColors(before);
}

TEST_F(SkinWindowTest, BitmapsAndTheHintFontReplaceThePaintedLook) {
    const QList<QColor> cells = {QColor(10, 20, 30), QColor(200, 40, 40), QColor(40, 40, 60), QColor(40, 200, 40)};
    // Only Default has the pattern pad picture and Test lacks it, so the pad check at the end
    // shows the fallback to Default.
    WriteSkin("Default", "", {{"PatPad.bmp", {{Qt::gray, Qt::yellow}, {47, 47}}}});
    // The hint colour $0000FF is red in this byte order, and -15 becomes a pixel size of 15.
    // NoteBtn's four frames are off and on in the first shade, then off and on in the second.
    WriteSkin("Test", "HintFont=Sans,$0000FF,-15\n",
              {{"Wheel_27.bmp", {{Qt::red, Qt::green, Qt::blue}, {27, 27}}},
               {"NoteBtn.bmp", {cells, {16, 27}}},
               {"MIDISync.bmp", {{Qt::black, Qt::black, Qt::black, Qt::black, Qt::magenta, Qt::cyan}, {8, 8}}},
               {"SmallWheel.bmp", {{Qt::darkRed, Qt::darkGreen, Qt::darkBlue}, {14, 14}}},
               {"PosLed.bmp", {{Qt::darkGray, Qt::white}, {16, 19}}},
               {"MuteBtn.bmp", {{Qt::darkCyan, Qt::darkMagenta}, {18, 20}}},
               {"SelectBtn.bmp", {{Qt::darkYellow, Qt::lightGray}, {12, 14}}},
               {"SetBtn.bmp", {{QColor(1, 2, 3)}, {96, 22}}},
               {"PlayBtn.bmp", {{QColor(4, 5, 6), QColor(7, 8, 9)}, {38, 30}}}});
    Apply("Test");
    TChannelRow* row = Window->RowsWidget()->Row(0);
    ASSERT_NE(row, nullptr);
    // Pan 64 of 0..128 in three pictures is the middle one; volume 100 the last.
    row->PanWheel()->SetValue(64);
    row->VolumeWheel()->SetValue(100);
    EXPECT_EQ(Centre(row->PanWheel()), QColor(Qt::green));
    EXPECT_EQ(Centre(row->VolumeWheel()), QColor(Qt::blue));

    // Steps: off and on in the first shade, off in the second (RepeatBlock steps on).
    TSong& song = Window->Song;
    const int block = song.RepeatBlock;
    song.SetStepOn(song.Channel(0), song.CurrentPattern, 0, false);
    song.SetStepOn(song.Channel(0), song.CurrentPattern, 1, true);
    song.SetStepOn(song.Channel(0), song.CurrentPattern, block, false);
    Window->RefreshNow();
    const QImage grid = row->Cells()->grab().toImage();
    // Frame 2 for step `block` shows that the second shade starts at RepeatBlock.
    for (const auto& [step, frame] : {std::pair{0, 0}, {1, 1}, {block, 2}})
        EXPECT_EQ(grid.pixelColor(row->Cells()->CellRect(step).center()), cells[frame]) << step;

    // The small "Pan" wheel of an on step (64 of 128: the middle picture), the LEDs and the
    // strip's buttons.
    Window->SetGridMode(1);
    TStepCells* steps = row->Cells();
    steps->SetLeds(TStepCells::LedsBelow);
    steps->SetLitStep(1);
    // The vertical middle of the LED strip drawn below the cells.
    const int ledY = TStepCells::kCellHeight + TStepCells::kLedHeight / 2;
    const QImage withWheels = steps->grab().toImage();
    // Eight pixels into step 1's 14-pixel small wheel; step 1 was switched on above.
    EXPECT_EQ(withWheels.pixelColor(steps->CellRect(1).left() + 8, 7), QColor(Qt::darkGreen));
    EXPECT_EQ(withWheels.pixelColor(steps->CellRect(0).center().x(), ledY), QColor(Qt::darkGray));
    EXPECT_EQ(withWheels.pixelColor(steps->CellRect(1).center().x(), ledY), QColor(Qt::white));
    row->MuteButton()->setChecked(false);
    EXPECT_EQ(Centre(row->MuteButton()), QColor(Qt::darkCyan));
    row->SelectButton()->setChecked(true);
    EXPECT_EQ(Centre(row->SelectButton()), QColor(Qt::lightGray));
    // SetBtn has a single frame, and it is used for the name button.
    EXPECT_EQ(Pixel(row->NameButton(), {2, 2}), QColor(1, 2, 3));
    // PlayBtn's first frame is drawn while stopped and its second during playback.
    EXPECT_EQ(Centre(Window->TopPanel()->PlayButton()), QColor(4, 5, 6));
    Window->StartPlayback();
    EXPECT_EQ(Centre(Window->TopPanel()->PlayButton()), QColor(7, 8, 9));
    Window->StopPlayback();

    // Hint icons: code letter - 93 picks the picture; the first code is the rightmost.
    ui::THintBar* hint = Window->HintBar();
    // Under that rule, b (98) minus 93 picks frame 5, which is cyan, and a (97) picks frame 4,
    // which is magenta; the black frames 0 to 3 of MIDISync go unused.
    hint->SetHint("|^b^aVolume");
    EXPECT_EQ(Pixel(hint, hint->IconRect(0).center()), QColor(Qt::cyan));
    EXPECT_EQ(Pixel(hint, hint->IconRect(1).center()), QColor(Qt::magenta));
    EXPECT_EQ(hint->font().pixelSize(), 15);
    EXPECT_EQ(hint->TextColor(), QColor(Qt::red));

    // The pad comes from Default: the lit button from the "down" frame.
    Window->SelectPatternNumber(5);
    ui::TPatternPad* pad = Window->TopPanel()->Pad();
    // Pattern 5 is selected, so its cell uses the down frame; the unselected pattern 1 uses the up
    // frame, which is gray.
    EXPECT_EQ(Pixel(pad, pad->CellRect(5).center()), QColor(Qt::yellow));
    EXPECT_EQ(Pixel(pad, pad->CellRect(1).center()), QColor(Qt::gray));
}

TEST_F(SkinWindowTest, DefHoleCutsTheWindowShapeUntilASkinWithoutOne) {
    WriteSkin("Default", "");
    // The six numbers are the corners (0,0), (40,0) and (0,40) of a triangle cut from the window,
    // so (5,5) lies in the hole and (60,60) does not.
    WriteSkin("Holed", "DefHole=0,0,40,0,0,40\n");
    Apply("Holed");
    EXPECT_FALSE(Window->mask().contains(QPoint(5, 5)));
    EXPECT_TRUE(Window->mask().contains(QPoint(60, 60)));
    Apply("Default");
    // A skin without DefHole clears the mask rather than keeping the previous one.
    EXPECT_TRUE(Window->mask().isEmpty());
}

TEST_F(SkinWindowTest, ChoosingASkinFromTheMenuAppliesItToTheRunningWindow) {
    // $0000FF makes row colour 0 red here; Blue's $FF0000 makes it blue.
    WriteSkin("Default", "GraphCol=$0000FF\n");
    WriteSkin("Blue", "GraphCol=$FF0000\nHintFont=Sans,0,-19\nMainScrollerCol=$00FF00\n",
              {{"Wheel_27.bmp", {{Qt::yellow}, {27, 27}}}});
    // The added channel shows that a skin reaches rows beyond the initial ones and that switching
    // skins keeps the channel count.
    Window->Song.AddChannel();
    Window->RefreshNow();
    const int channels = Window->Song.ChannelCount();
    Apply("Default");
    QMenu* menu = Window->SkinsMenu();
    ASSERT_NE(menu, nullptr);
    QStringList captions;
    // A checked action gets a star, so the list shows both the order of the entries and the
    // current skin.
    for (QAction* a : menu->actions()) captions << a->text() + (a->isChecked() ? "*" : "");
    EXPECT_EQ(captions, QStringList({"Blue", "Default*"}));

    // The entries are in name order, so index 0 is Blue and index 1 is Default.
    menu->actions().at(0)->trigger();
    QApplication::processEvents();
    EXPECT_EQ(Settings.String("Skin"), "Blue");
    EXPECT_EQ(ui::RowColor(0), QColor(Qt::blue));
    EXPECT_EQ(Window->HintBar()->font().pixelSize(), 19);
    for (int i = 0; i < channels; ++i) {
        ASSERT_NE(Window->RowsWidget()->Row(i), nullptr) << i;
        EXPECT_EQ(Centre(Window->RowsWidget()->Row(i)->PanWheel()), QColor(Qt::yellow));
    }
    ASSERT_TRUE(menu->actions().at(0)->isChecked());

    // Back to a skin without the wheel picture and the font: the built-in ones return.
    menu->actions().at(1)->trigger();
    QApplication::processEvents();
    EXPECT_EQ(Settings.String("Skin"), "Default");
    EXPECT_EQ(ui::RowColor(0), QColor(Qt::red));
    EXPECT_NE(Centre(Window->RowsWidget()->Row(0)->PanWheel()), QColor(Qt::yellow));
    EXPECT_NE(Window->HintBar()->font().pixelSize(), 19);
    // Default sets no MainScrollerCol, so the scroller style sheet Blue set must be cleared.
    EXPECT_TRUE(Window->StepScroller()->styleSheet().isEmpty());
    EXPECT_EQ(Window->Song.ChannelCount(), channels);
}

TEST_F(SkinWindowTest, FavoriteFoldersAreTheOpenDialogsSideBar) {
    const QString kept = Dir.filePath("kept"), added = Dir.filePath("added");
    ASSERT_TRUE(QDir().mkpath(kept) && QDir().mkpath(added));
    Settings.Favorites = {kept.toStdString()};
    QList<QUrl> shown;
    // open->trigger() blocks inside the dialog's own event loop, so this zero-delay timer is what
    // runs inside it: it reads the side bar, extends it and cancels.
    QTimer::singleShot(0, Window.get(), [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        shown = dialog->sidebarUrls();
        // The user adds a folder to the side bar, then cancels.
        dialog->setSidebarUrls(shown + QList<QUrl>{QUrl::fromLocalFile(added)});
        dialog->reject();
    });
    QAction* open = nullptr;
    for (QAction* a : Window->FileMenu()->actions())
        if (a->text() == "&Open...") open = a;
    ASSERT_NE(open, nullptr);
    open->trigger();
    EXPECT_TRUE(shown.contains(QUrl::fromLocalFile(kept)));
    // Side-bar folders are stored in their shown order even though the dialog was cancelled.
    EXPECT_EQ(Settings.Favorites, (std::vector<std::string>{kept.toStdString(), added.toStdString()}));
}

} // namespace
} // namespace pulsaro::test
