#pragma once
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

namespace pulsaro {

// The 18-pixel caption bar of a plug-in window: the menu button at the left, the caption text,
// the close button at the right. A double click on the text rolls the window up or down (the
// window decides); a drag on it moves the window. Buttons show their hints while the pointer is
// over them. GUI thread.
class TPluginCaption : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kHeight = 18;

    explicit TPluginCaption(QWidget* parent = nullptr);
    void SetCaption(const QString& caption);
    QString Caption() const { return Text; }
    QRect MenuRect() const { return {1, 1, kHeight - 2, kHeight - 2}; }
    QRect CloseRect() const { return {width() - kHeight + 1, 1, kHeight - 2, kHeight - 2}; }
    QSize sizeHint() const override { return {200, kHeight}; }

  signals:
    void menuClicked(QPoint globalPos);
    void closeClicked();
    void doubleClicked();
    // The pointer moved by `offset` screen pixels since a press on the caption text.
    void dragged(QPoint offset);
    void dragEnded();
    // "|Close" / "|Plugin options" while over a button, the caption's own hint elsewhere.
    void hint(const QString& text);

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent*) override;

  private:
    QString Text;
    QRect Hovered;
    bool Dragging = false;
    QPoint PressAt;
};

} // namespace pulsaro
