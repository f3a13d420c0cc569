// The main window's own frame: caption bar, height and moving, hint panel, "Arrange windows",
// "/T", the splash and the background wallpaper. Under Xvfb there is no window manager: the
// window's geometry is what it set itself.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScrollArea>
#include <QTimer>
#include <algorithm>
#include <fstream>

#include "GuiEvents.h"
#include "GuiFixture.h"
#include "song/ProjectFile.h"
#include "app/CommandLine.h"
#include "app/GuiMain.h"
#include "skin/Skin.h"
#include "skin/Splash.h"
#include "skin/Wallpaper.h"
#include "song/ChannelCommands.h"
#include "ui/CaptionBar.h"
#include "ui/HintBar.h"
#include "ui/Theme.h"

namespace pulsaro::test {
namespace {

// A press at `from`, one move by `offset` and the release, as the window system delivers them.
void Drag(QWidget* w, QPoint from, QPoint offset, Qt::MouseButton button) {
    // The global position is taken once, before any event is sent, so the later events are not
    // shifted when the window moves in response to the drag; the move and the release add the
    // offset to both the local and the global point.
    const QPoint global = w->mapToGlobal(from);
    auto send = [w, from, global](QEvent::Type type, QPoint by, Qt::MouseButton b, Qt::MouseButtons held) {
        QMouseEvent event(type, QPointF(from + by), QPointF(global + by), b, held, Qt::NoModifier);
        QApplication::sendEvent(w, &event);
    };
    // The press reports the button as both the cause and the held button, the move reports no
    // cause but the held button, and the release reports the button with none held, as Qt's own
    // mouse events do.
    send(QEvent::MouseButtonPress, {}, button, button);
    // The whole offset arrives in a single move, so tests can compare positions and heights
    // against the exact offset.
    send(QEvent::MouseMove, offset, Qt::NoButton, button);
    send(QEvent::MouseButtonRelease, offset, button, Qt::NoButton);
}

void DoubleClick(QWidget* w, QPoint at) {
    // Only the double-click event and its release are sent, with no single press before them, so
    // the test sees the double click's effect alone.
    Mouse(w, QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
    Mouse(w, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

QWidget* TopPanel(TMainWindow& window) {
    // Found by object name; null when no child carries that name.
    return window.findChild<QWidget*>("TopPanel");
}

// The window's bottom lies at the hint bar's bottom, and every row shows.
void ExpectFull(TMainWindow& window) {
    // The full height depends on the window's top, so it is taken for the window's current y.
    EXPECT_EQ(window.height(), window.Frame().FullHeight(window.y()));
    const QRect hint(window.HintBar()->mapTo(&window, QPoint(0, 0)), window.HintBar()->size());
    // bottom() is the last pixel row, so one more equals the window height when the hint bar ends
    // flush with the window.
    EXPECT_EQ(hint.bottom() + 1, window.height());
    auto* scroll = window.findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    // A viewport at least as tall as its content widget means no channel row is scrolled out of
    // view.
    EXPECT_GE(scroll->viewport()->height(), scroll->widget()->height());
}

TEST_F(GuiFixture, TheWindowHasItsOwnCaptionBar) {
    EXPECT_TRUE(Window->windowFlags() & Qt::FramelessWindowHint);
    ui::TCaptionBar* caption = Window->CaptionBar();
    ASSERT_NE(caption, nullptr);
    // The caption bar spans the whole width at the top, and the menu bar starts right below it.
    EXPECT_EQ(caption->geometry(), QRect(0, 0, Window->width(), ui::TCaptionBar::kHeight));
    EXPECT_EQ(Window->menuBar()->y(), ui::TCaptionBar::kHeight);
    EXPECT_EQ(caption->Caption(), "Pulsaro");
    ASSERT_TRUE(Window->OpenProject(DemoSong(), false));
    ASSERT_FALSE(Window->Caption().isEmpty());
    // The caption bar may show more after the window caption; only its start is compared.
    EXPECT_TRUE(caption->Caption().startsWith(Window->Caption())) << caption->Caption().toStdString();

    // Started at full height, the window keeps within collapsed and full height.
    QApplication::processEvents();
    // Pending resizes are applied by the event loop before the heights are checked.
    ExpectFull(*Window);
    EXPECT_EQ(Window->minimumHeight(), Window->Frame().CollapsedHeight());
    // The minimum and maximum heights bound any resize between collapsed and full height.
    EXPECT_EQ(Window->maximumHeight(), Window->Frame().FullHeight(Window->y()));
}

// A saved song keeps the window's height above its collapsed height; opening it gives the window
// that height again (between collapsed and full height).
TEST_F(GuiFixture, ASongKeepsItsWindowHeight) {
    ASSERT_TRUE(Window->OpenProject(DemoSong(), false));
    QApplication::processEvents();
    const int collapsed = Window->Frame().CollapsedHeight();
    // There must be room for 80 pixels above the collapsed height for the resize below to be a
    // real change.
    ASSERT_GT(Window->height(), collapsed + 80);
    Window->resize(Window->width(), collapsed + 80);
    const std::string file = TempPath("tall.qxp");
    ASSERT_TRUE(Window->SaveProjectAs(file));
    TSong saved;
    ASSERT_EQ(LoadProject(saved, file), ProjectLoaded);
    // The stored value is the height above collapsed: for example a collapsed height of 300 and a
    // window of 380 store 80.
    EXPECT_EQ(saved.WindowExtraHeight, 80);

    ASSERT_TRUE(Window->OpenProject(DemoSong(), false)); // no height of its own: full height
    // The height is applied through the event loop, so QTRY_COMPARE waits for it.
    QTRY_COMPARE(Window->height(), Window->Frame().FullHeight(Window->y()));
    ASSERT_TRUE(Window->OpenProject(file, false));
    QTRY_COMPARE(Window->height(), collapsed + 80);
}

TEST_F(GuiFixture, TheIconAndTheCloseButtonCloseTheProgramAfterTheQuestion) {
    ui::TCaptionBar* caption = Window->CaptionBar();
    // A modified song makes closing ask first.
    Window->Song.Modified = true;
    // The answer is queued before the double click, because the box is modal and blocks the call;
    // the polling timer runs inside the box's event loop.
    AnswerNextMessage(QMessageBox::Cancel);
    DoubleClick(caption, caption->IconRect().center());
    // Cancel keeps the program open.
    EXPECT_TRUE(Window->isVisible());
    // With nothing modified, the next close asks nothing.
    Window->Song.Modified = false;
    // A press that leaves the button before the release does nothing.
    Drag(caption, caption->CloseRect().center(), {-40, 0}, Qt::LeftButton);
    EXPECT_TRUE(Window->isVisible());
    // A release on the same spot as the press closes the window.
    Drag(caption, caption->CloseRect().center(), {}, Qt::LeftButton);
    EXPECT_FALSE(Window->isVisible());
}

TEST_F(GuiFixture, TheSkinDrawsTheCaptionAndCutsTheHole) {
    const QString folder = Dir.filePath("Skins/Framed");
    ASSERT_TRUE(QDir().mkpath(folder));
    // The picture is only 8 pixels wide, yet the middle of the caption shows green below, so it
    // covers the caption's whole width.
    QImage bar(8, ui::TCaptionBar::kHeight, QImage::Format_RGB32);
    bar.fill(Qt::green);
    ASSERT_TRUE(bar.save(folder + "/TitleBar.bmp"));
    TSkin skin;
    skin.Name = "Framed";
    skin.Folder = folder.toStdString();
    skin.Fonts["TitleFont"] = {"DejaVu Sans", 0x0000FF, 13}; // red, as 0x00BBGGRR
    skin.DefHole = {0, 0, 30, 0, 0, 30};
    // The hole is checked below at three points: (5,5) is cut out of the window's mask, while
    // (40,40) and the bottom-left pixel stay inside it.
    Window->ApplySkin(skin);

    ui::TCaptionBar* caption = Window->CaptionBar();
    EXPECT_EQ(caption->TitleFont().family(), "DejaVu Sans");
    EXPECT_EQ(caption->TitleFont().pixelSize(), 13);
    EXPECT_EQ(caption->TitleColor(), QColor(Qt::red));
    const QImage shot = caption->grab().toImage();
    // Row 1 lies inside the caption bar, at its horizontal middle.
    EXPECT_EQ(shot.pixelColor(caption->width() / 2, 1), QColor(Qt::green));
    EXPECT_FALSE(Window->mask().contains(QPoint(5, 5)));
    EXPECT_TRUE(Window->mask().contains(QPoint(40, 40)));
    EXPECT_TRUE(Window->mask().contains(QPoint(5, Window->height() - 1)));

    Window->ApplySkin(TSkin{}); // a skin without pictures or hole: the painted look, no mask
    EXPECT_NE(caption->grab().toImage().pixelColor(caption->width() / 2, 1), QColor(Qt::green));
    EXPECT_TRUE(Window->mask().isEmpty());
}

TEST_F(GuiFixture, DoubleClicksToggleFullHeightAndBack) {
    // Placed near the top of the screen, the window can take its full height.
    Window->MoveWindow(40, 30);
    QApplication::processEvents();
    const int full = Window->height();
    ExpectFull(*Window);
    ui::TCaptionBar* caption = Window->CaptionBar();
    const QPoint middle = caption->rect().center();
    // From full height, a double click on the caption collapses the window.
    DoubleClick(caption, middle);
    EXPECT_EQ(Window->height(), Window->Frame().CollapsedHeight());
    // A double click on the top panel's background near its right edge toggles too, here back to
    // full height.
    DoubleClick(TopPanel(*Window), QPoint(TopPanel(*Window)->width() - 3, 3));
    EXPECT_EQ(Window->height(), full);
    // A height in between is what the toggle returns to.
    Window->resize(Window->width(), full - 40);
    // From a height in between, the toggle goes to full height first.
    DoubleClick(caption, middle);
    EXPECT_EQ(Window->height(), full);
    DoubleClick(Window->menuBar(), QPoint(Window->menuBar()->width() - 3, 3)); // the menu band's background
    // From full height, the toggle returns to the last height before it: here full - 40, at the
    // start the collapsed height.
    EXPECT_EQ(Window->height(), full - 40);
}

TEST_F(GuiFixture, CaptionDragsMoveTheWindowAndChangeItsHeight) {
    Window->MoveWindow(40, 100);
    // At y = 100 the window is 60 pixels below its full height, so there is room to grow.
    Window->resize(Window->width(), Window->Frame().FullHeight(100) - 60);
    const int height = Window->height();
    ui::TCaptionBar* caption = Window->CaptionBar();
    Drag(caption, {60, 10}, {25, 30}, Qt::LeftButton);
    // A left drag moves the window by the offset: (40,100) plus (25,30) gives (65,130), with the
    // height kept.
    EXPECT_EQ(Window->pos(), QPoint(65, 130));
    EXPECT_EQ(Window->height(), height);
    Drag(caption, {60, 10}, {0, -10}, Qt::RightButton); // upwards: taller by twice the movement
    EXPECT_EQ(Window->pos(), QPoint(65, 130));
    EXPECT_EQ(Window->height(), height + 20);
    // A right drag changes only the height, never the position; pulled far down, it stops at the
    // collapsed height.
    Drag(caption, {60, 10}, {0, 500}, Qt::RightButton); // no lower than collapsed
    EXPECT_EQ(Window->height(), Window->Frame().CollapsedHeight());
    // At least 32 pixels stay on the screen above; the caption stays above the work area's bottom.
    Drag(caption, {60, 10}, {0, -5000}, Qt::LeftButton);
    // The window's bottom ends at y + height = 32, so its lowest 32 rows stay on the screen.
    EXPECT_EQ(Window->y(), 32 - Window->height());
    Drag(caption, {60, 10}, {0, 5000}, Qt::LeftButton);
    // The caption's bottom row stops at the work area's bottom.
    EXPECT_EQ(Window->y(), Window->Frame().WorkBottom - ui::TCaptionBar::kHeight);
}

TEST_F(GuiFixture, StopAtScreenBottomCutsTheWindowAtTheWorkArea) {
    // With "Stop at bottom" on, the window's bottom is kept within the work area.
    Settings.SetInt("Stop At Bottom", 1);
    const int work = Window->Frame().WorkBottom;
    Window->MoveWindow(40, 0);
    ExpectFull(*Window);
    const int full = Window->height();
    // This top leaves half the full window hanging below the work area's bottom.
    const int top = work - full / 2;
    Window->MoveWindow(40, top);
    // The height is cut to end at the work area's bottom, but never below collapsed: with a work
    // bottom of 1000 and a full height of 800, top is 600 and the height is max(collapsed, 400).
    EXPECT_EQ(Window->height(), std::max(Window->Frame().CollapsedHeight(), work - top));
    // Moved back up, "always full height" makes it full again.
    Settings.SetInt("Always Full Height", 1);
    Window->MoveWindow(40, 0);
    EXPECT_EQ(Window->height(), full);
    Settings.SetInt("Stop At Bottom", 0);
    // With "Stop at bottom" off, "Always full height" keeps the full height, even where the window
    // reaches below the work area.
    Window->MoveWindow(40, top);
    EXPECT_EQ(Window->height(), full);
}

TEST_F(GuiFixture, EasyMoveAndTheBottomBarDrag) {
    Window->MoveWindow(40, 100);
    Window->resize(Window->width(), Window->Frame().FullHeight(100) - 60);
    const int height = Window->height();
    QWidget* panel = TopPanel(*Window);
    // Three pixels in from the panel's top-right corner is taken as the panel's background, not a
    // control.
    const QPoint background(panel->width() - 3, 3);
    Settings.SetInt("Easy Move", 0);
    Drag(panel, background, {20, 20}, Qt::LeftButton);
    // With "Easy move" off, a drag on the panel's background leaves the window where it was.
    EXPECT_EQ(Window->pos(), QPoint(40, 100));
    Settings.SetInt("Easy Move", 1);
    Drag(panel, background, {20, 20}, Qt::LeftButton);
    EXPECT_EQ(Window->pos(), QPoint(60, 120));
    // The bottom bar changes the height by the movement, whatever "Easy move" says.
    Drag(Window->HintBar(), {10, 10}, {0, 25}, Qt::LeftButton);
    // A drag on the hint bar changes the height by the full offset, not twice it as the caption's
    // right drag does.
    EXPECT_EQ(Window->height(), height + 25);
    Drag(Window->HintBar(), {10, 10}, {0, -30}, Qt::LeftButton);
    // The two drags add up: +25 then -30 gives height - 5, with the position unchanged.
    EXPECT_EQ(Window->height(), height - 5);
    EXPECT_EQ(Window->pos(), QPoint(60, 120));
}

TEST_F(GuiFixture, TheHintPanelItemChangesTheHeightByTheBar) {
    QAction* item = MenuAction(Window->menuBar(), "&Hint panel");
    ASSERT_NE(item, nullptr);
    Window->MoveWindow(40, 30);
    // Both heights are taken before toggling, so the change can be compared with the bar's own
    // height.
    const int height = Window->height(), bar = Window->HintBar()->height();
    ASSERT_GT(bar, 0);
    item->trigger();
    EXPECT_TRUE(Window->HintBar()->isHidden());
    // Hiding the hint bar shrinks the window by exactly the bar's height; showing it again
    // restores the height.
    EXPECT_EQ(Window->height(), height - bar);
    item->trigger();
    EXPECT_FALSE(Window->HintBar()->isHidden());
    EXPECT_EQ(Window->height(), height);
}

TEST_F(GuiFixture, AddingAChannelFollowsAutoMaximize) {
    Window->MoveWindow(40, 30);
    for (bool autoMaximize : {true, false}) {
        Settings.SetInt("Auto Maximize", autoMaximize);
        // Each round starts 50 pixels below the full height, so both growing and staying the same
        // can be seen.
        Window->resize(Window->width(), Window->Frame().FullHeight(30) - 50);
        const int before = Window->height();
        AddChannelCommand(Window->Song, false);
        Window->RefreshNow();
        // The resize after the refresh arrives through the event loop.
        QApplication::processEvents();
        if (autoMaximize)
            ExpectFull(*Window);
        else
            EXPECT_EQ(Window->height(), before);
    }
}

TEST_F(GuiFixture, WindowOptionsAreMenuItemsStoredInTheSettings) {
    struct TCase {
        const char* caption;
        const char* name;
    } cases[] = {{"&Easy move", "Easy Move"},
                 {"Auto &maximize window", "Auto Maximize"},
                 {"S&top at screen bottom", "Stop At Bottom"},
                 {"Always full height", "Always Full Height"}};
    for (const TCase& c : cases) {
        QAction* item = MenuAction(Window->menuBar(), c.caption);
        ASSERT_NE(item, nullptr) << c.caption;
        // Each item is compared with its own value before triggering, so the test holds whatever
        // the defaults are.
        const bool before = Settings.Bool(c.name);
        item->trigger();
        EXPECT_EQ(Settings.Bool(c.name), !before) << c.caption;
    }
}

TEST_F(GuiFixture, ArrangePlacesTheMainWindow) {
    Window->MoveWindow(200, 200);
    Window->activateWindow();
    // Both items are triggered with the main window active, which the test waits for first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
    for (const char* caption : {"&Horizontally", "&Vertically"}) {
        QAction* item = MenuAction(Window->menuBar(), caption);
        ASSERT_NE(item, nullptr);
        item->trigger();
        // No sample browser and no playlist: against the screen's left and top edges.
        EXPECT_EQ(Window->pos(), QPoint(-1, -1)) << caption;
        // The window is moved away again, so the second item has to move it too.
        Window->MoveWindow(200, 200);
    }
    EXPECT_EQ(MenuAction(Window->menuBar(), "&Horizontally")->shortcut(), QKeySequence("Ctrl+Shift+H"));
    EXPECT_EQ(MenuAction(Window->menuBar(), "&Vertically")->shortcut(), QKeySequence("Ctrl+Shift+V"));
}

TEST_F(GuiFixture, FinishingStartUpClosesTheSplashAndAppliesSlashT) {
    for (bool onTop : {false, true}) {
        // Each round gets a new splash, since finishing start-up hides it.
        TSplash splash;
        splash.show();
        if (!onTop) {
            // One screenshot of the splash is enough.
            EXPECT_TRUE(splash.grab().save(PULSARO_TEST_OUTPUT "/splash.png"));
        }
        const TCommandLine cmd =
            TCommandLine::Parse(onTop ? std::vector<std::string>{"/T"} : std::vector<std::string>{});
        // "/T" alone decides whether the window stays on top.
        FinishStartUp(*Window, &splash, cmd, "");
        EXPECT_FALSE(splash.isVisible());
        EXPECT_EQ(bool(Window->windowFlags() & Qt::WindowStaysOnTopHint), onTop);
        EXPECT_TRUE(Window->isVisible());
        // The frameless hint is still set after the on-top flag changed, since setting window
        // flags in Qt replaces all of them.
        EXPECT_TRUE(Window->windowFlags() & Qt::FramelessWindowHint);
    }
}

TEST(Splash, ShownUnlessSwitchedOffOrNoSplash) {
    struct TCase {
        int setting;
        std::vector<std::string> args;
        bool shown;
    } cases[] = {{1, {}, true}, {0, {}, false}, {1, {"/NoSplash"}, false}, {1, {"/T"}, true}};
    for (const TCase& c : cases) {
        TSettings settings;
        settings.SetInt("Splash Screen", c.setting);
        EXPECT_EQ(SplashWanted(settings, TCommandLine::Parse(c.args)), c.shown) << c.setting;
    }
}

// A picture of one colour.
QString WritePicture(const QString& path, QColor color, int size) {
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(color);
    // A picture that could not be written shows as a failure here instead of as a wrong colour
    // later.
    EXPECT_TRUE(image.save(path));
    return path;
}

TEST_F(GuiFixture, TheWallpaperShowsItsPictureTiledOrCentred) {
    const QString red = WritePicture(Dir.filePath("red.png"), Qt::red, 10);
    const QString broken = Dir.filePath("broken.bmp");
    // A .bmp file whose contents are not a picture, so loading it fails.
    std::ofstream(broken.toStdString()) << "BM not a picture";
    QStringList offered;
    QString answer = red;
    // Each call appends the dialog's title and start path, two entries per call: the second call's
    // start path lands at index 3.
    Window->ChoosePicture = [&](const QString& title, const QString& start, const QString& filter) {
        offered << title << start;
        EXPECT_TRUE(filter.contains("*.png") && filter.contains("*.bmp")) << filter.toStdString();
        return answer;
    };
    QAction* open = MenuAction(Window->menuBar(), "&Open bitmap...");
    ASSERT_NE(open, nullptr);
    open->trigger();
    TWallpaper* wallpaper = Window->Wallpaper();
    ASSERT_NE(wallpaper, nullptr);
    EXPECT_EQ(offered.value(0), "Choose a background bitmap");
    // With no picture chosen yet, the dialog starts at the default picture.
    EXPECT_EQ(offered.value(1), TWallpaper::DefaultPicture());
    EXPECT_TRUE(wallpaper->isVisible());
    // The wallpaper never takes the focus and has no frame.
    EXPECT_TRUE(wallpaper->windowFlags() & Qt::WindowDoesNotAcceptFocus);
    EXPECT_TRUE(wallpaper->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(wallpaper->PictureFile(), red);
    EXPECT_EQ(Settings.String("BackPicFileName"), red.toStdString());

    // A known size makes the centred position computable: a 10×10 picture in 100×60 starts at
    // ((100-10)/2, (60-10)/2) = (45,25) and covers up to (54,34), so (44,24) and (0,0) stay
    // uncovered.
    wallpaper->resize(100, 60);
    struct TCase {
        bool tiled;
        QPoint at;
        bool picture;
    } cases[] = {{true, {0, 0}, true},    {true, {95, 55}, true},   {false, {0, 0}, false},
                 {false, {50, 30}, true}, {false, {44, 24}, false}, {false, {45, 25}, true}};
    for (const TCase& c : cases) {
        Window->SetWallpaperTiled(c.tiled);
        const QImage shot = wallpaper->grab().toImage();
        EXPECT_EQ(shot.pixelColor(c.at) == QColor(Qt::red), c.picture)
            << c.tiled << " " << c.at.x() << "," << c.at.y();
    }
    // The last case left tiling off, and the setting follows.
    EXPECT_FALSE(Settings.Bool("BackPicTiled"));

    // A picture that cannot be loaded leaves the previous one.
    answer = broken;
    open->trigger();
    EXPECT_EQ(offered.value(3), red); // the dialog starts at the current picture
    EXPECT_EQ(wallpaper->PictureFile(), red);
    // The 10×10 red picture is still the one loaded.
    EXPECT_EQ(wallpaper->Picture().size(), QSize(10, 10));
    EXPECT_EQ(Settings.String("BackPicFileName"), red.toStdString());

    QAction* view = MenuAction(Window->menuBar(), "&View");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->shortcut(), QKeySequence("F12"));
    // F12 toggles the wallpaper's visibility together with the "BackPicBox" setting.
    view->trigger();
    EXPECT_FALSE(wallpaper->isVisible());
    EXPECT_FALSE(Settings.Bool("BackPicBox"));
    view->trigger();
    EXPECT_TRUE(wallpaper->isVisible());
    EXPECT_TRUE(Settings.Bool("BackPicBox"));
}

// Fresh settings show the wallpaper at start-up ("BackPicBox" on, no picture chosen): the
// shipped picture of the program folder is found and loads, dark enough to sit behind the
// windows and not one flat colour.
TEST_F(GuiFixture, FreshSettingsShowTheShippedWallpaper) {
    ASSERT_TRUE(Settings.Bool("BackPicBox"));
    // These preconditions hold only for fresh settings; the test is meaningless otherwise.
    ASSERT_TRUE(Settings.String("BackPicFileName").empty());
    Window->ShowWallpaper(Settings.Bool("BackPicBox"));
    TWallpaper* wallpaper = Window->Wallpaper();
    ASSERT_NE(wallpaper, nullptr);
    // An empty file name falls back to the default picture.
    EXPECT_EQ(wallpaper->PictureFile(), TWallpaper::DefaultPicture());
    ASSERT_FALSE(wallpaper->Picture().isNull()) << TWallpaper::DefaultPicture().toStdString();
    const QImage image = wallpaper->Picture().toImage();
    // One pass over all pixels gathers the lowest, highest and summed lightness.
    int lowest = 255, highest = 0;
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int l = image.pixelColor(x, y).lightness();
            lowest = std::min(lowest, l), highest = std::max(highest, l), sum += l;
        }
    const double mean = sum / (image.width() * image.height());
    // The mean is darker than the theme's panel colour, so the wallpaper sits behind the windows.
    EXPECT_LT(mean, ui::theme::Panel.lightness()) << mean;
    // A spread of at least 8 in lightness shows that the picture is not one flat colour.
    EXPECT_GE(highest - lowest, 8);
    EXPECT_TRUE(wallpaper->isVisible());
}

} // namespace
} // namespace pulsaro::test
