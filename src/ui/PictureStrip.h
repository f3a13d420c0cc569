#pragma once
#include <QPixmap>
#include <QRect>

class QPainter;
class QRectF;

namespace pulsaro::ui {

// A skin picture strip: equally high frames stacked from top to bottom. Controls that take one
// draw its frames in place of their painted look. Empty until set.
class TPictureStrip {
  public:
    // `frames` below 1, or a strip less than `frames` pixels high, leaves the strip empty.
    void Set(const QPixmap& strip, int frames);
    void Clear() { Strip = QPixmap(), Frames = 0; }
    bool IsSet() const { return Frames > 0; }
    int Count() const { return Frames; }
    QSize FrameSize() const;
    // Draws frame `frame` (clamped to the strip) scaled into `target`.
    void Draw(QPainter& painter, const QRectF& target, int frame) const;

  private:
    QPixmap Strip;
    int Frames = 0;
};

} // namespace pulsaro::ui
