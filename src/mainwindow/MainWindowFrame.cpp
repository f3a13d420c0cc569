// The main window's frame: it has no system frame, so it draws its own caption bar and moves
// and sizes itself by the height rules of TWindowGeometry; the wallpaper behind it; the window
// options of the Options menu.
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>

#include "editors/PianoForm.h"
#include "mainwindow/ArrangeWindows.h"
#include "editors/SampleListForm.h"
#include "mainwindow/ChannelRows.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/TopPanel.h"
#include "app/Settings.h"
#include "skin/Wallpaper.h"
#include "engine/Levels.h"
#include "engine/WaveFile.h"
#include "song/MixerLock.h"
#include "ui/CaptionBar.h"
#include "ui/HintBar.h"
#include "ui/Language.h"

namespace pulsaro {

using ui::TCaptionBar;

// Sets up the self-drawn frame: the system frame goes, and the caption bar is a child laid over
// the top margin, kept full width and on top by resizeEvent. Its signals close, minimize, toggle
// full height and drag the window. A drag saves the geometry at its start in DragGeometry, so each
// offset is measured from that fixed rectangle rather than added up step by step.
void TMainWindow::BuildFrame() {
    setWindowFlag(Qt::FramelessWindowHint, true);
    // The layout leaves the caption bar's height free at the top; the bar lies over it.
    setContentsMargins(0, TCaptionBar::kHeight, 0, 0);
    Top->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    CaptionBarWidget = new TCaptionBar(this);
    CaptionBarWidget->SetCaption(windowTitle());
    connect(this, &QWidget::windowTitleChanged, CaptionBarWidget, &TCaptionBar::SetCaption);
    connect(CaptionBarWidget, &TCaptionBar::closeClicked, this, &QWidget::close);
    connect(CaptionBarWidget, &TCaptionBar::iconDoubleClicked, this, &QWidget::close);
    connect(CaptionBarWidget, &TCaptionBar::minimizeClicked, this, &QWidget::showMinimized);
    connect(CaptionBarWidget, &TCaptionBar::captionDoubleClicked, this, &TMainWindow::ToggleFullHeight);
    connect(CaptionBarWidget, &TCaptionBar::dragStarted, this,
            [this](Qt::MouseButton) { DragGeometry = geometry(); });
    // Offsets are measured from the drag's start. With the left button, a start top of 100 and an
    // offset of 30 down, the window moves to top 130. With another button, a start height of 400
    // and an offset of -50 (upwards), ApplyHeight is asked for 500.
    connect(CaptionBarWidget, &TCaptionBar::dragged, this, [this](Qt::MouseButton button, QPoint offset) {
        if (button == Qt::LeftButton)
            MoveWindow(DragGeometry.left() + offset.x(), DragGeometry.top() + offset.y());
        else // upwards makes the window taller, by twice the movement
            ApplyHeight(DragGeometry.height() - 2 * offset.y());
    });
    // OpenWallpaperCommand asks for its file through this member instead of calling the dialog
    // itself.
    ChoosePicture = [this](const QString& title, const QString& start, const QString& filter) {
        return QFileDialog::getOpenFileName(this, title, start, filter);
    };
}

// Appends to the Options menu the four stored window options, the hint panel switch, the window
// arrangement commands and the wallpaper commands.
void TMainWindow::BuildWindowMenus(QMenu* options) {
    options->addSeparator();
    struct TOption {
        const char* Caption;
        const char* Name;
    };
    for (const TOption& option :
         {TOption{QT_TRANSLATE_NOOP("Pulsaro", "&Easy move"), "Easy Move"}, TOption{QT_TRANSLATE_NOOP("Pulsaro", "Auto &maximize window"), "Auto Maximize"},
          TOption{QT_TRANSLATE_NOOP("Pulsaro", "S&top at screen bottom"), "Stop At Bottom"},
          TOption{QT_TRANSLATE_NOOP("Pulsaro", "Always full height"), "Always Full Height"}}) {
        QAction* item = options->addAction(option.Caption);
        item->setCheckable(true);
        const std::string name = option.Name;
        item->setChecked(Settings.Bool(name));
        // The settings may change elsewhere: the item shows and toggles the stored value.
        connect(options, &QMenu::aboutToShow, item,
                [this, item, name] { item->setChecked(Settings.Bool(name)); });
        // Storing the negation of the stored value writes 1 or 0. FitHeight follows because these
        // options reach Geometry.Options through UpdateFrameMetrics, so a change takes effect on
        // the height at once.
        connect(item, &QAction::triggered, this, [this, item, name] {
            Settings.SetInt(name, !Settings.Bool(name));
            item->setChecked(Settings.Bool(name));
            FitHeight();
        });
    }
    QAction* hint = options->addAction(QT_TRANSLATE_NOOP("Pulsaro", "&Hint panel"));
    hint->setCheckable(true);
    hint->setChecked(true);
    // Passing the panel's hidden state shows a hidden panel and hides a shown one. The check mark
    // is then read back from the panel, not just flipped.
    connect(hint, &QAction::triggered, this, [this, hint] {
        SetHintPanel(Hint->isHidden());
        hint->setChecked(!Hint->isHidden());
    });

    QMenu* arrange = options->addMenu(QT_TRANSLATE_NOOP("Pulsaro", "Arrange windows"));
    QAction* horizontal = arrange->addAction(QT_TRANSLATE_NOOP("Pulsaro", "&Horizontally"));
    horizontal->setShortcut(QKeySequence("Ctrl+Shift+H"));
    connect(horizontal, &QAction::triggered, this, [this] { ArrangeWindowsCommand(false); });
    QAction* vertical = arrange->addAction(QT_TRANSLATE_NOOP("Pulsaro", "&Vertically"));
    vertical->setShortcut(QKeySequence("Ctrl+Shift+V"));
    connect(vertical, &QAction::triggered, this, [this] { ArrangeWindowsCommand(true); });
    // The shortcuts work while the menu is closed.
    addActions({horizontal, vertical});

    QMenu* wallpaper = options->addMenu(QT_TRANSLATE_NOOP("Pulsaro", "Background wallpaper"));
    QAction* view = wallpaper->addAction(QT_TRANSLATE_NOOP("Pulsaro", "&View"));
    view->setCheckable(true);
    view->setShortcut(QKeySequence("F12"));
    // Added to the window as well, so F12 works while the menu is closed.
    addAction(view);
    QAction* tiled = wallpaper->addAction(QT_TRANSLATE_NOOP("Pulsaro", "&Tiled"));
    tiled->setCheckable(true);
    // Both check marks are recomputed each time the menu opens: from whether the wallpaper window
    // exists and is visible, and from the stored tiling.
    connect(wallpaper, &QMenu::aboutToShow, this, [this, view, tiled] {
        view->setChecked(WallpaperWindow && WallpaperWindow->isVisible());
        tiled->setChecked(Settings.Bool("BackPicTiled"));
    });
    connect(view, &QAction::triggered, this,
            [this] { ShowWallpaper(!(WallpaperWindow && WallpaperWindow->isVisible())); });
    connect(tiled, &QAction::triggered, this, [this] { SetWallpaperTiled(!Settings.Bool("BackPicTiled")); });
    QAction* open = wallpaper->addAction(QT_TRANSLATE_NOOP("Pulsaro", "&Open bitmap..."));
    connect(open, &QAction::triggered, this, [this] { OpenWallpaperCommand(); });
}

// --- height and moving ---

void TMainWindow::UpdateFrameMetrics() {
    // Copies the current sizes of the window's parts and the three height options into Geometry,
    // which the height rules compute from. Every height method calls this first, so none works on
    // stale sizes. Hidden parts count as zero. When the menu bar gives no height for the width (a
    // negative answer), its size hint is used. WorkBottom is the bottom of the screen's available
    // area: an area at y 0 that is 1040 high gives 1040. Without a screen, WorkBottom keeps its
    // last value.
    TFrameMetrics& m = Geometry.Metrics;
    m.Caption = TCaptionBar::kHeight;
    int menu = menuBar()->isHidden() ? 0 : menuBar()->heightForWidth(width());
    if (menu < 0) menu = menuBar()->sizeHint().height();
    m.TopDock = contentsMargins().top() + menu + Top->sizeHint().height();
    m.GridTop = m.TopDock;
    m.GridContent = Rows->height();
    m.ScrollBar = StepScroll->isHidden() ? 0 : StepScroll->sizeHint().height();
    m.BottomDock = Hint->isHidden() ? 0 : Hint->height();
    Geometry.Options.StopAtBottom = Settings.Bool("Stop At Bottom");
    Geometry.Options.AlwaysFullHeight = Settings.Bool("Always Full Height");
    Geometry.Options.AutoMaximize = Settings.Bool("Auto Maximize");
    if (const QScreen* s = screen()) {
        const QRect work = s->availableGeometry();
        Geometry.WorkBottom = work.y() + work.height();
    }
}

// Refreshes the metrics before handing out the member. The reference stays current only until the
// parts change size.
const TWindowGeometry& TMainWindow::Frame() {
    UpdateFrameMetrics();
    return Geometry;
}

// Clamps the requested height between the collapsed and full heights for the window's current top.
// For example, with collapsed 200 and full 800, a request for 1000 gives 800 and a request for 100
// gives 200. The full height is kept in LastFullHeight for FitHeight. The window is resized only
// when the height actually changes.
void TMainWindow::ApplyHeight(int height) {
    UpdateFrameMetrics();
    const int collapsed = Geometry.CollapsedHeight(), full = Geometry.FullHeight(y());
    LastFullHeight = full;
    // The limits first, so that the new height is never held back by the old ones.
    setMinimumHeight(collapsed);
    setMaximumHeight(full);
    const int h = std::clamp(height, collapsed, full);
    if (h != this->height()) resize(width(), h);
}

// Passes the full height from the last ApplyHeight, so the geometry's fit rule can compare it with
// the full height now.
void TMainWindow::FitHeight() {
    UpdateFrameMetrics();
    ApplyHeight(Geometry.FitHeight(y(), height(), LastFullHeight));
}

void TMainWindow::ToggleFullHeight() {
    UpdateFrameMetrics();
    ApplyHeight(Geometry.ToggleHeight(y(), height()));
}

// The top is clamped for the current height first. The height is then fitted again, because with
// "Stop at screen bottom" the full height depends on the top.
void TMainWindow::MoveWindow(int left, int top) {
    UpdateFrameMetrics();
    move(left, Geometry.ClampTop(top, height()));
    FitHeight();
}

// FitQueued merges all row and scroll bar changes of one event pass into a single fit. It is
// cleared before the fit runs, so a change made by the fit itself can queue another.
void TMainWindow::ScheduleFitToRows() {
    if (FitQueued) return;
    FitQueued = true;
    // After the rows are laid out, outside the handler that changed them.
    QTimer::singleShot(0, this, [this] {
        FitQueued = false;
        UpdateFrameMetrics();
        ApplyHeight(Geometry.RowsChangedHeight(y(), height()));
    });
}

// The bar's height is read before it is hidden, and the window changes by that amount so the rest
// keeps its size, within ApplyHeight's clamp. For example, at height 600 with a bar of 20, hiding
// the bar asks for 580 and showing it again asks for 600.
void TMainWindow::SetHintPanel(bool shown) {
    if (shown == !Hint->isHidden()) return;
    const int bar = Hint->height();
    Hint->setVisible(shown);
    ApplyHeight(height() + (shown ? bar : -bar));
}

// Filters events for the window's parts: it returns true only for mouse events it uses to move or
// size the window, and never swallows resize, show or hide events. The scroll bar is watched only
// for being shown or hidden, because its height counts in the metrics only by its visibility.
bool TMainWindow::FrameMouseEvent(QWidget* widget, QEvent* event) {
    const QEvent::Type type = event->type();
    // The rows' height or the scroll bar changed: the window follows the new full height.
    if (type == QEvent::Resize || type == QEvent::Show || type == QEvent::Hide) {
        if (widget == Rows || (widget == StepScroll && type != QEvent::Resize)) ScheduleFitToRows();
        return false;
    }
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease &&
        type != QEvent::MouseButtonDblClick)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint global = mouse->globalPosition().toPoint();
    // While a drag runs, every mouse event is taken, whichever part it reaches.
    if (FrameDrag != NoDrag) {
        // A release that never came (the window lost the mouse) ends the drag too.
        if (type == QEvent::MouseMove && !(mouse->buttons() & Qt::LeftButton)) {
            FrameDrag = NoDrag;
            return false;
        }
        if (type == QEvent::MouseMove) {
            const QPoint offset = global - DragStart;
            // A height drag from the hint bar adds the movement as it is: dragging 40 down from a
            // height of 500 asks for 540.
            if (FrameDrag == MoveDrag)
                MoveWindow(DragGeometry.left() + offset.x(), DragGeometry.top() + offset.y());
            else
                ApplyHeight(DragGeometry.height() + offset.y());
        } else if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton) {
            FrameDrag = NoDrag;
        }
        return true;
    }
    // The backdrop and the panels' background: what is left when no control took the press.
    const bool menuBackground = widget == menuBar() && !menuBar()->actionAt(mouse->position().toPoint());
    // A press on the menu bar counts as backdrop only where it hits no menu title.
    const bool backdrop = widget == centralWidget() || widget == Rows || widget == RowScroll->viewport() ||
                          widget == Top || menuBackground;
    const bool bottomBar = widget == Hint;
    // Only the left button counts. The hint bar can start a height drag, but a double click on it
    // does nothing.
    if (mouse->button() != Qt::LeftButton || (!backdrop && !bottomBar)) return false;
    if (type == QEvent::MouseButtonDblClick) {
        if (!backdrop) return false;
        ToggleFullHeight();
        return true;
    }
    if (type != QEvent::MouseButtonPress) return false;
    // Moving by the backdrop needs "Easy move", while sizing by the hint bar always works.
    if (backdrop && !Settings.Bool("Easy Move")) return false;
    FrameDrag = bottomBar ? HeightDrag : MoveDrag;
    DragStart = global;
    DragGeometry = geometry();
    return true;
}

// A hidden window is not fitted, since its sizes may not be laid out yet.
void TMainWindow::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    // The full height depends on the top when the window stops at the screen's bottom.
    if (isVisible()) FitHeight();
    // The piano roll keeps its place under its channel's row.
    if (Piano && Piano->isVisible()) Piano->ShowForChannel(Piano->Channel());
}

// The caption bar is not in the layout, so it is sized by hand to the window's width, and raised
// so that the central widget never covers it.
void TMainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    CaptionBarWidget->setGeometry(0, 0, width(), TCaptionBar::kHeight);
    CaptionBarWidget->raise();
}

// Activated becomes true the first time the window is active, and stays true.
// ArrangeWindowsCommand passes it on as MainActivated.
void TMainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // The program's last hint was written in the previous language: it goes.
    if (event->type() == QEvent::LanguageChange && !CurrentHint.isEmpty()) SetProgramHint(QString());
    if (event->type() != QEvent::ActivationChange || !isActiveWindow()) return;
    Activated = true;
    // The wallpaper stays directly behind the program's windows.
    if (WallpaperWindow && WallpaperWindow->isVisible()) WallpaperWindow->lower();
}

// The arrangement works in the whole screen's coordinates, not its available area. The result is
// relative to that area and is offset by the area's origin, with a fixed 1024 by 768 area when no
// screen is found. MoveWindow then clamps the top and fits the height.
void TMainWindow::ArrangeWindowsCommand(bool vertical) {
    TArrangeInput in;
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect area = s ? s->geometry() : QRect(0, 0, 1024, 768);
    in.ScreenWidth = area.width();
    in.ScreenHeight = area.height();
    in.Main = {x(), y(), width(), height()};
    in.MainActivated = Activated;
    in.HasBrowser = Browser != nullptr;
    in.BrowserVisible = Browser && Browser->isVisible();
    in.BrowserFolded = Browser && Browser->Folded();
    const TArrangeResult result = ArrangeWindows(in, vertical);
    // The browser, unless folded, gets its standard width; it follows the window's move.
    if (in.HasBrowser && !in.BrowserFolded) Browser->DragEdgeTo(result.Browser.Width);
    MoveWindow(area.x() + result.Main.Left, area.y() + result.Main.Top);
}

void TMainWindow::SetStayOnTop(bool on) {
    const bool shown = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    // Changing the flags hides a shown window.
    if (shown) show();
}

// --- the wallpaper ---

void TMainWindow::ShowWallpaper(bool shown) {
    // The choice is stored first, so both showing and hiding it last. The window is created on
    // first use with the stored tiling and picture, or the default picture when none is stored. It
    // is then fitted to the screen and lowered each time it is shown.
    Settings.SetInt("BackPicBox", shown);
    if (!shown) {
        if (WallpaperWindow) WallpaperWindow->hide();
        return;
    }
    if (!WallpaperWindow) {
        WallpaperWindow = std::make_unique<TWallpaper>();
        WallpaperWindow->SetTiled(Settings.Bool("BackPicTiled"));
        const QString file = QString::fromStdString(Settings.String("BackPicFileName"));
        WallpaperWindow->LoadPicture(file.isEmpty() ? TWallpaper::DefaultPicture() : file);
    }
    WallpaperWindow->CoverScreen(this);
    WallpaperWindow->show();
    WallpaperWindow->lower();
}

void TMainWindow::SetWallpaperTiled(bool tiled) {
    Settings.SetInt("BackPicTiled", tiled);
    if (WallpaperWindow) WallpaperWindow->SetTiled(tiled);
}

void TMainWindow::OpenWallpaperCommand() {
    // The dialog starts at the loaded picture, then the stored one, then the default one.
    QString start = WallpaperWindow ? WallpaperWindow->PictureFile() : QString();
    if (start.isEmpty()) start = QString::fromStdString(Settings.String("BackPicFileName"));
    if (start.isEmpty()) start = TWallpaper::DefaultPicture();
    const QString file = ChoosePicture(ui::Lang::tr("Choose a background bitmap"), start, TWallpaper::PictureFilter());
    if (file.isEmpty()) return;
    // Showing the wallpaper first makes sure the wallpaper window exists before LoadPicture is
    // called on it, and turns viewing on.
    ShowWallpaper(true);
    // A picture that cannot be loaded leaves the previous one, and its name.
    if (!WallpaperWindow->LoadPicture(file)) {
        SetProgramHint("|" + ui::Lang::tr("Couldn't load %1").arg(QFileInfo(file).fileName()));
        return;
    }
    Settings.SetString("BackPicFileName", file.toStdString());
}

// --- the start-up sound ---

bool TMainWindow::PlayStartSound(const std::string& fileName) {
    // Returns false when there is no file, the audio is closed, or the file fails to load. Voices
    // still using StartSound are removed before LoadWAV loads into it again. The mixer lock is
    // held only while the preview is started.
    if (fileName.empty() || !Mixer.IsOpen()) return false;
    Engine.Voices.RemoveSampleVoices(StartSound);
    if (LoadWAV(fileName, StartSound) != LoadOk) return false;
    TMixerGuard lock(MixerLock());
    Engine.Voices.PreviewSample(&StartSound, Engine.Clock.BlockStart, 64, 0, StartSound.PlayLength, 0, 0,
                                kSampleScale);
    return true;
}

} // namespace pulsaro
