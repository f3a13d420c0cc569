#pragma once
#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

namespace pulsaro::ui {

// The caption bar of a window without a system frame: the program icon at the left, the caption
// text, minimise and close buttons at the right, painted lighter while the window is active. It
// moves and sizes nothing itself: it reports clicks and drags, and the window decides.
class TCaptionBar : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kHeight = 20;

    explicit TCaptionBar(QWidget* parent = nullptr);
    void SetCaption(const QString& caption);
    QString Caption() const { return Text; }
    // The caption's font and colour (a skin's "TitleFont"); an invalid colour keeps the built-in one.
    void SetTitleFont(const QFont& font, const QColor& color);
    const QFont& TitleFont() const { return Font; }
    QColor TitleColor() const { return FontColor; }
    // A skin's pictures: the bar's background while the window is active and inactive (stretched
    // over the bar) and the minimise and close buttons side by side. A null picture keeps the
    // painted look; a null inactive picture takes the active one.
    void SetPictures(const QPixmap& active, const QPixmap& inactive, const QPixmap& minClose);
    QRect IconRect() const;
    QRect MinimizeRect() const;
    QRect CloseRect() const;
    QSize sizeHint() const override { return {400, kHeight}; }

  signals:
    void minimizeClicked();
    void closeClicked();
    void iconDoubleClicked();
    void captionDoubleClicked();
    // A press on the bar (not on a button) starts a drag with that button; `offset` is the
    // pointer's movement since the press, in screen pixels.
    void dragStarted(Qt::MouseButton button);
    void dragged(Qt::MouseButton button, QPoint offset);

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    QString Text;
    QFont Font;
    QColor FontColor;
    QPixmap ActivePicture, InactivePicture, ButtonsPicture;
    Qt::MouseButton DragButton = Qt::NoButton;
    QPoint PressAt;      // global position of the press
    QRect PressedButton; // the button rectangle pressed, empty when none
};

} // namespace pulsaro::ui
