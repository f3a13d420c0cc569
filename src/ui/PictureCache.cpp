/*
 * Holds one process-wide hash of rendered pixmaps, keyed by the caller's key, the logical size and
 * the device pixel ratio. A miss paints the picture once through the callback into a transparent
 * pixmap. Every call, hit or miss, then draws the stored pixmap.
 */
#include "ui/PictureCache.h"

#include <QHash>
#include <QPaintDevice>
#include <QPainter>

namespace pulsaro::ui {

namespace {

// Enough for every wheel position of every row colour at two sizes; past it, start over.
constexpr qsizetype kMaxPictures = 8192;

struct TCacheKey {
    uint64_t Key;
    int Width, Height, Ratio;  // Ratio: device pixel ratio x 100
    bool operator==(const TCacheKey&) const = default;
};

size_t qHash(const TCacheKey& k, size_t seed = 0) {
    return ::qHashMulti(seed, k.Key, k.Width, k.Height, k.Ratio);
}

QHash<TCacheKey, QPixmap>& Cache() {
    static QHash<TCacheKey, QPixmap> cache;
    return cache;
}

} // namespace

void DrawCachedPicture(QPainter& painter, const QPointF& at, uint64_t key, QSize size,
                       const std::function<void(QPainter&)>& paint) {
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // The ratio is stored as a rounded percentage, so 1.5 and 1.4999 both key as 150.
    const TCacheKey k{key, size.width(), size.height(), int(ratio * 100 + 0.5)};
    auto& cache = Cache();
    auto found = cache.constFind(k);
    if (found == cache.constEnd()) {
        // Reaching the limit drops every picture at once; each is repainted on its next request.
        if (cache.size() >= kMaxPictures) cache.clear();
        // The pixmap has size times ratio device pixels (16 x 16 at 2.0 is 32 x 32), and
        // setDevicePixelRatio makes it draw back at 16 x 16.
        QPixmap picture(size * ratio);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        QPainter p(&picture);
        paint(p);
        p.end();
        found = cache.insert(k, picture);
    }
    painter.drawPixmap(at, *found);
}

} // namespace pulsaro::ui
