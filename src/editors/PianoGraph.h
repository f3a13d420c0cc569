#pragma once
#include <QWidget>

namespace pulsaro {

struct TPianoView;

// Graph edit: one bar per step column for one step row (152 pixels high). The left button draws
// values through the step-value wheel's rule (the difference goes to every selected channel);
// the right button draws a straight line from the point where it was pressed. GUI thread.
class TPianoGraph : public QWidget {
    Q_OBJECT
  public:
    explicit TPianoGraph(TPianoView& view, QWidget* parent = nullptr);

    int Row() const { return ShownRow; }
    void SetRow(int row);
    void UpdateWidth();
    // A widget position in column `column` whose value is `value` (exact for rows with a maximum
    // up to 151; "Pitch" has more values than pixels).
    QPoint ValuePosition(int column, int value) const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void Edit(QPoint point, bool start);
    void ShowValueHint(int value) const;

    TPianoView& View;
    int ShownRow = 1;
    Qt::MouseButton Button = Qt::NoButton;
};

} // namespace pulsaro
