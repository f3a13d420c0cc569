#pragma once
#include <QPixmap>
#include <QSize>
#include <cstdint>
#include <functional>

class QPainter;

namespace pulsaro::ui {

// The built-in pictures of the controls, painted once by code and then only copied: a grid of
// 64 channels repaints its wheels, buttons and steps from here instead of running antialiased
// paths and gradients for each of them every time.
//
// `key` names one picture completely (its kind, size, colours and state); the caller packs it.
// The pixmap is made at the painter's device pixel ratio, so it stays sharp on dense screens.
void DrawCachedPicture(QPainter& painter, const QPointF& at, uint64_t key, QSize size,
                       const std::function<void(QPainter&)>& paint);

// Packs up to four fields into one key: a kind (the picture's family), and three more values
// (for example a colour as 0xRRGGBB, a size and a state).
constexpr uint64_t PictureKey(uint32_t kind, uint32_t a, uint32_t b = 0, uint32_t c = 0) {
    return (uint64_t(kind & 0xff) << 56) ^ (uint64_t(a & 0xffffff) << 32) ^ (uint64_t(b & 0xffff) << 16) ^ (c & 0xffff);
}

} // namespace pulsaro::ui
