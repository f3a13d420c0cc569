#pragma once
#include <QWidget>

namespace pulsaro {

struct TEventEditView;

// The note grid of a "Piano roll" event editor: the channel's note events as bars over song time
// on 125 note rows (TNoteRows), drawn, moved, copied, resized and deleted with the mouse.
// GUI thread; every change is made under AutomationLock as one undo step per gesture.
class TNoteRollPanel : public QWidget {
    Q_OBJECT
  public:
    explicit TNoteRollPanel(TEventEditView& view, QWidget* parent = nullptr);
    // Up and Down keys: scrolls the grid by `notes` rows (positive: up), clamped.
    void ScrollNotes(int notes);

  signals:
    void edited();    // a gesture changed the note events (emitted when it ends)
    void scrolled();  // View.PianoScroll changed (the keyboard and the scroll bar follow)

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    TEventEditView& View;
};

// The keyboard at the left of the note grid: one key per row, following View.PianoScroll;
// dragging over it previews the notes on the editor's channel.
class TNoteKeys : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kWidth = 48;
    explicit TNoteKeys(TEventEditView& view, QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    TEventEditView& View;
};

} // namespace pulsaro
