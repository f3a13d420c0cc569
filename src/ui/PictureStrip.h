#pragma once
#include <QImage>
#include <QRect>
#include <QString>

class QPainter;
class QRectF;

namespace pulsaro::ui {

// A picture made of equally high frames stacked vertically (frame 0 on top), as a skin's bitmaps
// hold the states of a control. A strip that could not be used is null and the control keeps its
// built-in picture.
class TPictureStrip {
  public:
    // Limits that keep a hostile file harmless: pixels across, pixels down, decoded bytes.
    static constexpr int kMaxWidth = 4096;
    static constexpr int kMaxHeight = 16384;
    static constexpr qint64 kMaxBytes = 64 * 1024 * 1024;
    // Frame count that means "square frames": as many as the height holds frames as high as wide.
    static constexpr int kSquareFrames = 0;

    TPictureStrip() = default;
    // Cuts `image` into `frames` frames (or square ones); null when the image is empty, too large
    // or its height is not a whole number of frames.
    TPictureStrip(const QImage& image, int frames);
    // Reads `fileName` (any format Qt reads whose header gives the size, checked before decoding)
    // and cuts it as above.
    static TPictureStrip Load(const QString& fileName, int frames);

    bool IsNull() const { return Count == 0; }
    int Frames() const { return Count; }
    QSize FrameSize() const { return {Picture.width(), FrameHeight}; }
    // Where frame `k` lies in Image() (k clamped into the strip).
    QRect FrameRect(int k) const;
    const QImage& Image() const { return Picture; }
    // Draws frame `k` scaled into `target`; nothing when the strip is null.
    void Draw(QPainter& painter, const QRectF& target, int k) const;

  private:
    QImage Picture;
    int Count = 0, FrameHeight = 0;
};

// The picture of a wheel at `value` out of 0..`maximum` in a strip of `pictures` frames:
// ((pictures - 1) * value + maximum div 2) div maximum, clamped into the strip.
int WheelPictureIndex(int pictures, int value, int maximum);

} // namespace pulsaro::ui
