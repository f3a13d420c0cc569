/*
 * Builds the playlist window from a caption bar, an options button, the bar ruler, the row
 * headings and the grid, and lays them out in a 2x2 grid under the caption; the views share the
 * form's Look (cursor, play mark, grid color). Menu commands run the playlist core functions on
 * Song and Clipboard, then repaint only the touched cells, or the whole grid when bars shift, and
 * emit songEdited. The child views report scrolling, hovering, edits and requests through signals,
 * which the form turns into repaints, hint text or its own signals for the main window. Key
 * presses are matched first against the menu shortcuts, then against the cursor keys, and every
 * other key goes to the main window.
 */
#include "editors/PLForm.h"

#include <QAction>
#include <QCloseEvent>
#include <QColorDialog>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include "editors/PatNameForm.h"
#include "editors/PlaylistGrid.h"
#include "editors/PlaylistHeadings.h"
#include "editors/PlaylistRuler.h"
#include "engine/Engine.h"
#include "song/MixerLock.h"
#include "song/Song.h"
#include "ui/CaptionBar.h"
#include "ui/Theme.h"
#include "ui/Language.h"

namespace pulsaro {

TPLForm::TPLForm(TSong& song, TEngine& engine, TEditClipboard& clipboard, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), Song(song), Engine(engine), Clipboard(clipboard) {
    setWindowTitle(QT_TRANSLATE_NOOP("Pulsaro", "Playlist"));
    setAcceptDrops(true);
    resize(900, 420);

    // The window is frameless, so this bar stands in for the title bar: its close, minimize,
    // double-click and drag signals are wired to the window at the end of the constructor.
    Caption = new ui::TCaptionBar(this);
    Caption->SetCaption(ui::Lang::tr("Playlist"));
    GridView = new TPlaylistGrid(Song, Look, this);
    HeadingsView = new TPlaylistHeadings(Song, Look, *GridView, this);
    RulerView = new TPlaylistRuler(Song, Look, *GridView, this);
    // Giving focus to the form passes it on to the grid.
    setFocusProxy(GridView);

    Options = new QMenu(QT_TRANSLATE_NOOP("Pulsaro", "Playlist options"), this);
    AddCommand(QT_TRANSLATE_NOOP("Pulsaro", "Cu&t"), QKeySequence(Qt::CTRL | Qt::Key_X), &TPLForm::CutMenuClick);
    AddCommand(QT_TRANSLATE_NOOP("Pulsaro", "&Copy"), QKeySequence(Qt::CTRL | Qt::Key_C), &TPLForm::CopyMenuClick);
    AddCommand(QT_TRANSLATE_NOOP("Pulsaro", "&Paste"), QKeySequence(Qt::CTRL | Qt::Key_V), &TPLForm::PasteMenuClick);
    Options->addSeparator();
    AddCommand(QT_TRANSLATE_NOOP("Pulsaro", "&Insert bar"), QKeySequence(Qt::Key_Insert), &TPLForm::InsBarMenuClick);
    AddCommand(QT_TRANSLATE_NOOP("Pulsaro", "&Remove bar"), QKeySequence(Qt::Key_Delete), &TPLForm::RemoveBarMenuClick);
    Options->addSeparator();
    StayOnTopAction = AddCommand(QT_TRANSLATE_NOOP("Pulsaro", "&Stay on top"), {}, &TPLForm::StayOnTopMenuClick);
    StayOnTopAction->setCheckable(true);
    AddCommand(QT_TRANSLATE_NOOP("Pulsaro", "Grid &color..."), {}, &TPLForm::GridColMenuClick);
    AddCommand(QT_TRANSLATE_NOOP("Pulsaro", "&Center grid"), QKeySequence(Qt::Key_Backspace), &TPLForm::CenterGridMenuClick);

    auto* corner = new QToolButton(this);
    corner->setText(QT_TRANSLATE_NOOP("Pulsaro", "Options"));
    corner->setMenu(Options);
    corner->setPopupMode(QToolButton::InstantPopup);
    // The button is exactly as wide as the headings column and as high as the ruler, so it fills
    // the top-left cell and the ruler lines up over the grid columns, with the headings beside the
    // grid rows.
    corner->setFixedSize(TPlaylistHeadings::kWidth, TPlaylistRuler::kHeight);
    corner->setFocusPolicy(Qt::NoFocus);

    auto* grid = new QGridLayout;
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(corner, 0, 0);
    grid->addWidget(RulerView, 0, 1);
    grid->addWidget(HeadingsView, 1, 0);
    grid->addWidget(GridView, 1, 1);
    auto* layout = new QVBoxLayout(this);
    // The 1-pixel margin leaves room for the edge that paintEvent draws around the window.
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    layout->addWidget(Caption);
    layout->addLayout(grid, 1);

    // The headings and ruler have no scrolling of their own; they repaint from the grid's scroll
    // position whenever it changes.
    connect(GridView, &TPlaylistGrid::scrolled, this, [this] {
        HeadingsView->update();
        RulerView->update();
    });
    connect(GridView, &TPlaylistGrid::selectionChanged, RulerView, qOverload<>(&QWidget::update));
    connect(GridView, &TPlaylistGrid::cellsChanged, this, &TPLForm::Edited);
    connect(GridView, &TPlaylistGrid::timeRangeSelected, this, &TPLForm::timeRangeSelected);
    connect(GridView, &TPlaylistGrid::timeRangeCleared, this, &TPLForm::timeRangeCleared);
    // Each view sends -1 for the coordinate it has no axis for: the headings have no bar and the
    // ruler has no row.
    connect(GridView, &TPlaylistGrid::hovered, this, [this](int bar, int row) { ShowHint(bar, row); });
    connect(HeadingsView, &TPlaylistHeadings::hovered, this, [this](int row) { ShowHint(-1, row); });
    connect(RulerView, &TPlaylistRuler::hovered, this, [this](int bar) { ShowHint(bar, -1); });
    connect(HeadingsView, &TPlaylistHeadings::patternPicked, this, &TPLForm::currentPatternRequested);
    connect(HeadingsView, &TPlaylistHeadings::renameRequested, this, &TPLForm::Rename);
    connect(RulerView, &TPlaylistRuler::markerMoved, this, &TPLForm::Edited);
    connect(RulerView, &TPlaylistRuler::positionRequested, this, &TPLForm::RequestPosition);

    connect(Caption, &ui::TCaptionBar::closeClicked, this, &QWidget::close);
    connect(Caption, &ui::TCaptionBar::minimizeClicked, this, &QWidget::showMinimized);
    connect(Caption, &ui::TCaptionBar::captionDoubleClicked, this,
            [this] { isMaximized() ? showNormal() : showMaximized(); });
    // A right-button press on the caption also centers the grid on the play bar. For any button,
    // the window position is recorded so that later drag offsets are measured from it.
    connect(Caption, &ui::TCaptionBar::dragStarted, this, [this](Qt::MouseButton button) {
        if (button == Qt::RightButton) CenterGridMenuClick();
        DragWindowFrom = pos();
    });
    connect(Caption, &ui::TCaptionBar::dragged, this, [this](Qt::MouseButton button, QPoint offset) {
        // Only left-button drags move the window, and only when it is not maximized.
        if (button == Qt::LeftButton && !isMaximized()) move(DragWindowFrom + offset);
    });
}

QAction* TPLForm::AddCommand(const QString& caption, const QKeySequence& keys, void (TPLForm::*command)()) {
    QAction* action = Options->addAction(caption);
    // The keys are handled by keyPressEvent while the playlist has the focus; in the menu they
    // are shown only.
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WidgetShortcut);
    // Every menu command, whether picked from the menu or keyed in keyPressEvent, runs through
    // this triggered connection.
    connect(action, &QAction::triggered, this, command);
    return action;
}

// Repaints only the headings and the ruler. The caller, or the grid that emitted cellsChanged, has
// already repainted the changed cells.
void TPLForm::Edited() {
    HeadingsView->update();
    RulerView->update();
    emit songEdited();
}

// --- commands ---

void TPLForm::CutMenuClick() {
    // If CutPlaylist returns false, nothing is repainted and songEdited is not emitted.
    if (!CutPlaylist(Song, Clipboard)) return;
    GridView->RepaintRect(PlaylistSelectionRect(Song));
    Edited();
}

void TPLForm::CopyMenuClick() {
    CopyPlaylist(Song, Clipboard);
}

void TPLForm::PasteMenuClick() {
    // PastePlaylist is given Look.Cursor, so the cell where the cursor was drawn before the paste
    // is saved and repainted too.
    const TPlaylistCursor before = Look.Cursor;
    const TPlaylistRect pasted = PastePlaylist(Song, Clipboard, Look.Cursor);
    if (pasted.Empty()) return;
    GridView->RepaintRect(pasted);
    GridView->RepaintCells(before.Bar, before.Row);
    GridView->ScrollToCursor();
    Edited();
}

// Inserting or removing a bar shifts every column from the cursor on, so the whole grid is
// redrawn. RedrawGrid already repaints the headings and ruler, which is why songEdited is emitted
// directly instead of calling Edited.
void TPLForm::InsBarMenuClick() {
    InsertPlaylistBar(Song, Look.Cursor.Bar);
    RedrawGrid();
    emit songEdited();
}

void TPLForm::RemoveBarMenuClick() {
    RemovePlaylistBar(Song, Look.Cursor.Bar);
    RedrawGrid();
    emit songEdited();
}

bool TPLForm::StayOnTop() const {
    return StayOnTopAction->isChecked();
}

void TPLForm::StayOnTopMenuClick() {
    // Visibility is read before the flag changes, because setting the flag hides the window.
    const bool visible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, StayOnTopAction->isChecked());
    if (visible) show();  // changing the flags hides the window
}

void TPLForm::GridColMenuClick() {
    const QColor color = QColorDialog::getColor(Look.GridColor, this, ui::Lang::tr("Grid color"));
    // A cancelled dialog returns an invalid color, and the grid color is then left as it was.
    if (!color.isValid()) return;
    SetGridColor(color);
    emit gridColorChanged(color);
}

void TPLForm::CenterGridMenuClick() {
    // A negative play bar means there is no play position to center on.
    if (Look.Play.Bar < 0) return;
    GridView->CenterOn(Look.Play.Bar);
}

void TPLForm::SetGridColor(const QColor& color) {
    Look.GridColor = color;
    RedrawGrid();
}

void TPLForm::SetUseBothButtons(bool on) {
    GridView->UseBothButtons = on;
}

// --- play position ---

void TPLForm::ShowPlayPosition(int64_t tick) {
    const int oldX = Look.Play.ArrowX;
    // A value comes back only when the play bar changed. Both the old and new columns are
    // repainted, to erase the mark and draw it again. If the bar stayed the same but the arrow
    // moved within it, only the ruler needs a repaint.
    if (const std::optional<int32_t> previous = pulsaro::ShowPlayPosition(Song, Look.Play, tick)) {
        GridView->RepaintColumn(*previous);
        GridView->RepaintColumn(Look.Play.Bar);
        RulerView->update();
    } else if (oldX != Look.Play.ArrowX) {
        RulerView->update();
    }
}

void TPLForm::FollowPlayback(int64_t audibleTick) {
    if (Engine.Playing && !Engine.Rendering && Song.PlaylistMode) ShowPlayPosition(audibleTick);
}

void TPLForm::RequestPosition(int bar) {
    // The position is read back from the sequencer under the mixer lock instead of being assumed
    // from `bar`. The arrow and songPositionChanged therefore show the position the engine
    // actually holds.
    Engine.SetSongPosition(bar, 0);
    int32_t position = 0, step = -1;
    {
        TMixerGuard lock(MixerLock());
        position = Engine.Sequencer().SongPosition;
        step = Engine.Sequencer().CurrentStep;
    }
    ShowPlayPosition(PlayPositionTick(Song, position, step));
    emit songPositionChanged(position);
}

void TPLForm::RedrawGrid() {
    // Moving the cursor by zero bars and rows keeps it inside the grid after the song changed size
    // or content.
    MovePlaylistCursor(Look.Cursor, 0, 0);
    GridView->viewport()->update();
    HeadingsView->update();
    RulerView->update();
}

void TPLForm::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) Caption->SetCaption(ui::Lang::tr("Playlist"));
}

void TPLForm::RepaintCells(int bar, int pattern) {
    // Pattern numbers count from 1 while grid rows count from 0, so pattern 3 is row 2.
    GridView->RepaintCells(bar, pattern - 1);
}

// --- hints, rename, drops ---

void TPLForm::ShowHint(int bar, int row) {
    QString pattern;
    if (row >= 0) {
        // PatternNames is indexed by pattern number, which is row + 1.
        const std::string& name = Song.PatternNames[row + 1];
        // An unnamed pattern is written "pattern n" after a bar number and "Pattern n" on its own.
        // For example, bar 4 and row 2 with no name give "Bar 5  pattern 3".
        pattern = !name.empty() ? QString::fromStdString(name)
                  : bar >= 0    ? ui::Lang::tr("pattern %1").arg(row + 1)
                                : ui::Lang::tr("Pattern %1").arg(row + 1);
    }
    if (bar >= 0 && row >= 0) emit hint(ui::Lang::tr("Bar %1  %2").arg(QString::number(bar + 1), pattern));
    else if (bar >= 0) emit hint(ui::Lang::tr("Bar %1").arg(bar + 1));
    else emit hint(pattern);
}

void TPLForm::Rename(int pattern, QPoint globalPos) {
    // The box is opened without blocking and deletes itself when closed. Edited runs only when
    // SetPatternName returns true.
    auto* box = new TPatNameForm(pattern, QString::fromStdString(Song.PatternNames[pattern]), this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->move(globalPos);
    connect(box, &QDialog::accepted, this, [this, box] {
        if (SetPatternName(Song, box->Pattern(), box->Name().toStdString())) Edited();
    });
    box->open();
}

void TPLForm::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TPLForm::dropEvent(QDropEvent* event) {
    // Only the first dropped URL is used, and it must be a local file.
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile()) return;
    const QPoint at = event->position().toPoint();
    const QPoint inHeadings = HeadingsView->mapFrom(this, at);
    // Only a drop level with a heading row counts.
    if (inHeadings.y() < 0 || inHeadings.y() >= HeadingsView->height()) return;
    const int row = HeadingsView->RowAt(inHeadings.y());
    // The drop's height picks the pattern row even when the point is over the grid, not the
    // headings.
    if (row < 0 || row >= kPlaylistRows) return;
    const QPoint inGrid = GridView->viewport()->mapFrom(this, at);
    int bar = -1;
    if (inGrid.x() >= 0 && inGrid.x() < GridView->viewport()->width())
        bar = GridView->FirstBar() + inGrid.x() / kPlaylistCellWidth;
    event->acceptProposedAction();
    // The row is sent as its pattern number, row + 1.
    emit fileDropped(urls.first().toLocalFile(), row + 1, bar);
}

// --- keys and frame ---

void TPLForm::MoveCursor(int bars, int rows) {
    const TPlaylistCursor before = Look.Cursor;
    MovePlaylistCursor(Look.Cursor, bars, rows);
    // Both the old and new cursor cells are repainted, so the cursor is erased and redrawn without
    // a full update.
    GridView->RepaintCells(before.Bar, before.Row);
    GridView->RepaintCells(Look.Cursor.Bar, Look.Cursor.Row);
    GridView->ScrollToCursor();
}

void TPLForm::keyPressEvent(QKeyEvent* event) {
    const QKeySequence pressed(event->keyCombination());
    // Actions with no keys (Stay on top, Grid color) can never match here.
    for (QAction* action : Options->actions()) {
        if (!action->shortcut().isEmpty() && action->shortcut() == pressed) {
            action->trigger();
            return;
        }
    }
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
    // Ctrl with an arrow scrolls the grid and leaves the cursor where it is. Page Up and Page Down
    // move the cursor 10 rows, and with Ctrl they are consumed without any effect.
    case Qt::Key_Left: ctrl ? GridView->ScrollBy(-1, 0) : MoveCursor(-1, 0); return;
    case Qt::Key_Right: ctrl ? GridView->ScrollBy(1, 0) : MoveCursor(1, 0); return;
    case Qt::Key_Up: ctrl ? GridView->ScrollBy(0, -1) : MoveCursor(0, -1); return;
    case Qt::Key_Down: ctrl ? GridView->ScrollBy(0, 1) : MoveCursor(0, 1); return;
    case Qt::Key_PageUp: if (!ctrl) MoveCursor(0, -10); return;
    case Qt::Key_PageDown: if (!ctrl) MoveCursor(0, 10); return;
    default: emit keyForMainWindow(event);
    }
}

void TPLForm::keyReleaseEvent(QKeyEvent* event) {
    // Key releases are never handled here; every one is forwarded.
    emit keyForMainWindow(event);
}

void TPLForm::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    emit closed();
}

void TPLForm::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), ui::theme::Panel);
    p.setPen(ui::theme::Edge);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace pulsaro
