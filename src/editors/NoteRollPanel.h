#pragma once
#include <QWidget>
#include <cstdint>

#include "editors/NoteKeys.h"

namespace pulsaro {

struct TEventEditView;
class TRecChannel;

// The note grid of a "Piano roll" event editor: the channel's note events as bars over song time
// on 125 note rows (TNoteRows), drawn, moved, copied, resized and deleted with the mouse.
// GUI thread; every change is made under AutomationLock as one undo step per gesture.
class TNoteRollPanel : public QWidget {
    Q_OBJECT
  public:
    // The right end of a note bar that resizes it: at most this many pixels, half the bar at most.
    static constexpr int kHandlePixels = 10;
    // Rows scrolled by one notch of the mouse wheel.
    static constexpr int kWheelNotes = 3;

    explicit TNoteRollPanel(TEventEditView& view, QWidget* parent = nullptr);
    // Repaints after the note events changed elsewhere (another editor, undo).
    void Refresh();
    // Up and Down keys: scrolls the grid by `notes` rows (positive: up), clamped.
    void ScrollNotes(int notes);

    // What lies under a point of the panel: the note's index in the song's NoteEvents (-1: none)
    // and whether the point is on its resize handle.
    struct THit {
        int32_t Index = -1;
        bool Resize = false;
    };
    THit HitTest(QPoint pos) const;

  signals:
    void edited();    // a gesture changed the note events (emitted when it ends)
    void scrolled();  // View.PianoScroll changed (the keyboard and the scroll bar follow)

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    enum class TGesture { None, Move, Resize, Delete };

    TRecChannel& Notes() const;
    int32_t TicksPerStep() const;
    // An upper bound of the target's note lengths: rescanned when the list changes size, raised
    // by this panel's own resizes, so that painting and hit tests walk only the notes near view.
    int32_t Longest() const;
    int32_t PointerTick(int x) const;  // tick under a pixel column, 0 at least
    int32_t SnappedTick(int x) const;
    void ShowHint(QPoint pos) const;
    void UpdateCursor(QPoint pos);
    void ClampScroll();

    // Gesture steps; each change opens (or continues) the gesture's undo step.
    void BeginNoteGesture(QMouseEvent* event);
    void DragNote(QPoint pos);
    void DeleteAlong(QPoint from, QPoint to);
    void EndGesture();
    void NotesChanged();

    TEventEditView& View;
    mutable int32_t LongestLength = 0;
    mutable int32_t LongestCount = -1;
    mutable const void* LongestData = nullptr;

    TGesture Gesture = TGesture::None;
    long MergeKey = 0;         // the gesture's undo merge key
    bool GestureChanged = false;
    int32_t NoteIndex = -1;    // the note being moved or resized (follows it through MoveNote)
    QPoint PressPos;
    QPoint LastPos;
    int32_t PressSnapped = 0;  // snapped pointer tick at the press
    int32_t PressStart = 0, PressNote = 0, PressLength = 0;
};

} // namespace pulsaro
