#pragma once
#include <QTimer>
#include <QWidget>

namespace pulsaro {

struct TPianoView;

// Keyboard edit: above every step column a vertical piano keyboard (low notes at the bottom,
// black keys in the left half) with the step's note marked. The left button sets the step's note
// and switches it on, the right button off; Ctrl moves every other step's note by the same
// interval instead. Dragging past the top or bottom scrolls 8 pixels every 50 ms. GUI thread.
class TPianoKeyboards : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kViewHeight = 168;  // three octaves in view

    explicit TPianoKeyboards(TPianoView& view, QWidget* parent = nullptr);

    // Keyboard pixels above the top of the view (0 = note 124 at the top).
    int Scroll() const { return Top; }
    void SetScroll(int top);
    // Brings the highest of the current pattern's notes into view, or when it is already in
    // view the lowest (the notes of the steps that are on; of all played steps when none is).
    void ShowPatternNotes();
    // The widget position of note n's key in column `column` (its middle).
    QPoint KeyPosition(int column, int note) const;
    void UpdateWidth();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    int NoteAtPoint(QPoint p) const;
    void Edit(QPoint p, Qt::KeyboardModifiers modifiers);
    void ScrollTick();
    void EndGesture();

    TPianoView& View;
    int Top = 0;
    Qt::MouseButton Button = Qt::NoButton;
    Qt::KeyboardModifiers Modifiers;
    QPoint LastPoint;
    QPoint Hover{-1, -1};
    QTimer ScrollTimer;
};

} // namespace pulsaro
