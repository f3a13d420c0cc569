#pragma once
#include <QColor>
#include <QWidget>

#include "editors/PlaylistPaint.h"
#include "song/EditClipboard.h"

class QAction;
class QMenu;
class QKeyEvent;

namespace pulsaro {

class TSong;
class TEngine;
class TPlaylistGrid;
class TPlaylistHeadings;
class TPlaylistRuler;
namespace ui {
class TCaptionBar;
}

// The playlist window: arranging the song's patterns over 512 bars. A top-level window with its
// own caption bar, the row headings, the bar ruler and the grid, and the "Playlist options" menu.
// It edits the song through the playlist core (each edit one step of song.History, under
// MixerLock), reads the play position it is given, and tells the main window through signals
// what only the main window can do. GUI thread.
class TPLForm : public QWidget {
    Q_OBJECT
  public:
    TPLForm(TSong& song, TEngine& engine, TEditClipboard& clipboard, QWidget* parent = nullptr);

    // The "Playlist options" commands.
    void CutMenuClick();
    void CopyMenuClick();
    void PasteMenuClick();
    void InsBarMenuClick();
    void RemoveBarMenuClick();
    void StayOnTopMenuClick();
    void GridColMenuClick();
    void CenterGridMenuClick();

    // Moves the play position arrow to `tick` (song ticks; negative: none) and repaints the play
    // columns when the bar changed.
    void ShowPlayPosition(int64_t tick);
    // The display timer: while the song plays in playlist mode and is not being rendered, shows
    // `audibleTick` (the heard position, max(AudibleTick, StartTick)).
    void FollowPlayback(int64_t audibleTick);
    // After a song load, New, undo or redo: repaints everything and keeps the cursor in the grid.
    void RedrawGrid();
    // The core's repaint request for one cell (TUserInterface::RepaintPlaylistCells).
    void RepaintCells(int bar, int pattern);

    QColor GridColor() const { return Look.GridColor; }
    void SetGridColor(const QColor& color);
    void SetUseBothButtons(bool on);
    bool StayOnTop() const;

    TPlaylistCursor Cursor() const { return Look.Cursor; }
    const TPlayMark& PlayMark() const { return Look.Play; }
    TPlaylistGrid* Grid() const { return GridView; }
    TPlaylistHeadings* Headings() const { return HeadingsView; }
    TPlaylistRuler* Ruler() const { return RulerView; }
    QMenu* OptionsMenu() const { return Options; }

  signals:
    // The hint bar text ("Bar 5  Pattern 3").
    void hint(const QString& text);
    // The window was closed (the "&Playlist" menu item unchecks).
    void closed();
    // A heading asks for this current pattern (the main window selects it, with auto zip).
    void currentPatternRequested(int pattern);
    // The song position moved to this bar from the ruler (already applied to the engine).
    void songPositionChanged(int bar);
    // The song changed through this window (cells, names, marker): refresh title and undo items.
    void songEdited();
    void gridColorChanged(const QColor& color);
    // A file dropped on heading row of `pattern`; `bar` is the bar under the drop point, -1 over
    // the headings. The main window adds the channel and loads the file.
    void fileDropped(const QString& path, int pattern, int bar);
    // A selection's time range in song ticks, or none: the event editors show it.
    void timeRangeSelected(qint64 from, qint64 to);
    void timeRangeCleared();
    // A key the playlist does not handle, pressed or released: the main window's.
    void keyForMainWindow(QKeyEvent* event);

  protected:
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    QAction* AddCommand(const QString& caption, const QKeySequence& keys, void (TPLForm::*command)());
    void ShowHint(int bar, int row);
    void Rename(int pattern, QPoint globalPos);
    void MoveCursor(int bars, int rows);
    void RequestPosition(int bar);
    void Edited();

    TSong& Song;
    TEngine& Engine;
    TEditClipboard& Clipboard;
    TPlaylistLook Look;
    ui::TCaptionBar* Caption = nullptr;
    TPlaylistGrid* GridView = nullptr;
    TPlaylistHeadings* HeadingsView = nullptr;
    TPlaylistRuler* RulerView = nullptr;
    QMenu* Options = nullptr;
    QAction* StayOnTopAction = nullptr;
    QPoint DragWindowFrom;
};

} // namespace pulsaro
