#pragma once
#include <QColor>
#include <QWidget>

namespace pulsaro {

// One button of an effect slot's row: a flat face in the slot's colour with a caption, or, as the
// narrow menu button, an arrow over a lamp that shows whether the slot is on. Reports presses with
// their mouse button; the row decides what they do. GUI thread.
class TRackButton : public QWidget {
    Q_OBJECT
  public:
    explicit TRackButton(bool menuButton, QWidget* parent = nullptr);
    void SetLook(const QString& caption, const QColor& face, bool lit);
    QString Caption() const { return Text; }
    QColor Face() const { return FaceColor; }
    bool Lit() const { return Lamp; }

  signals:
    // A mouse button went down (right) or a left click completed on the button.
    void pressed(Qt::MouseButton button);

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;

  private:
    bool MenuButton;
    QString Text;
    QColor FaceColor{0xC0, 0xC0, 0xC0};
    bool Lamp = false;
    bool Hover = false, Down = false;
};

} // namespace pulsaro
