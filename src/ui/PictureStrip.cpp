/*
 * Validates a vertically stacked image and slices it into equal frames. Load checks the size the
 * file header announces before decoding, and the constructor checks the size again along with the
 * frame count. A failed check leaves Count at 0, which is what IsNull reports. WheelPictureIndex
 * maps a control value to a frame by rounding.
 */
#include "ui/PictureStrip.h"

#include <QImageReader>
#include <QPainter>
#include <algorithm>

namespace pulsaro::ui {

namespace {

bool AcceptableSize(const QSize& size) {
    return size.width() > 0 && size.height() > 0 && size.width() <= TPictureStrip::kMaxWidth &&
           size.height() <= TPictureStrip::kMaxHeight &&
           qint64(size.width()) * size.height() * 4 <= TPictureStrip::kMaxBytes;
}

} // namespace

TPictureStrip::TPictureStrip(const QImage& image, int frames) {
    if (image.isNull() || frames < 0 || !AcceptableSize(image.size())) return;
    // For square frames, a 32 x 96 image gives 3 frames. A 32 x 99 image also divides into 3, but
    // fails the next check because 99 is not 3 x 32.
    const int count = frames == kSquareFrames ? image.height() / image.width() : frames;
    if (count <= 0 || image.height() % count != 0) return;
    if (frames == kSquareFrames && image.height() != count * image.width()) return;
    Picture = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    Count = count;
    FrameHeight = image.height() / count;
}

TPictureStrip TPictureStrip::Load(const QString& fileName, int frames) {
    QImageReader reader(fileName);
    // The size the header announces is checked before anything is decoded; a file that
    // announces none is not decoded at all.
    const QSize announced = reader.size();
    if (!announced.isValid() || !AcceptableSize(announced)) return {};
    QImage image;
    if (!reader.read(&image)) return {};
    return TPictureStrip(image, frames);
}

QRect TPictureStrip::FrameRect(int k) const {
    if (IsNull()) return {};
    // Clamping means an index past the end gives the last frame and a negative one gives frame 0.
    return QRect(0, std::clamp(k, 0, Count - 1) * FrameHeight, Picture.width(), FrameHeight);
}

void TPictureStrip::Draw(QPainter& painter, const QRectF& target, int k) const {
    if (IsNull()) return;
    painter.drawImage(target, Picture, QRectF(FrameRect(k)));
}

int WheelPictureIndex(int pictures, int value, int maximum) {
    if (pictures <= 1 || maximum <= 0) return 0;
    // Adding maximum / 2 rounds to nearest. With 64 pictures, value 50 and maximum 127, the result
    // is (3150 + 63) / 127 = 25. Values outside 0..maximum are clamped.
    const int index = ((pictures - 1) * value + maximum / 2) / maximum;
    return std::clamp(index, 0, pictures - 1);
}

} // namespace pulsaro::ui
