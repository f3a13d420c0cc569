#include "ui/PictureStrip.h"

#include <QPainter>
#include <QRectF>
#include <algorithm>

namespace pulsaro::ui {

void TPictureStrip::Set(const QPixmap& strip, int frames) {
    if (frames < 1 || strip.isNull() || strip.height() < frames) {
        Clear();
        return;
    }
    Strip = strip;
    Frames = frames;
}

QSize TPictureStrip::FrameSize() const {
    return IsSet() ? QSize(Strip.width(), Strip.height() / Frames) : QSize();
}

void TPictureStrip::Draw(QPainter& painter, const QRectF& target, int frame) const {
    if (!IsSet()) return;
    const QSize size = FrameSize();
    const int f = std::clamp(frame, 0, Frames - 1);
    painter.drawPixmap(target, Strip, QRectF(0, f * size.height(), size.width(), size.height()));
}

} // namespace pulsaro::ui
