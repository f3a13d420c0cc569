#pragma once
#include <QWidget>

namespace pulsaro {

struct TPianoView;

// The Kestrel slide switches above the keyboards, one per step column: the left button sets a
// step's slide bit, the right button clears it, across the columns dragged over. GUI thread.
class TPianoSlides : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kHeight = 14;

    explicit TPianoSlides(TPianoView& view, QWidget* parent = nullptr);
    void UpdateWidth();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void Edit(QPoint point);

    TPianoView& View;
    Qt::MouseButton Button = Qt::NoButton;
};

} // namespace pulsaro
