/*
 * Draws one column per effect track, with its name turned upright and two peak meters, and turns
 * left clicks into trackClicked. The selected column and the clamped peak levels are the only
 * state, and each setter repaints only when that state changes.
 */
#include "editors/TrackSelector.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "editors/EffectRack.h"
#include "ui/Theme.h"

namespace pulsaro {

namespace {
constexpr int kMeterTop = 6, kMeterHeight = 40, kMeterWidth = 4; // pixels

// Three bands: levels above 0.9, levels above 0.6, and the rest.
QColor MeterColor(float level) {
    return level > 0.9f ? QColor(0xff, 0x5a, 0x3c) : level > 0.6f ? QColor(0xff, 0xc4, 0x3c) : QColor(0x4c, 0xd9, 0x7b);
}
} // namespace

TTrackSelector::TTrackSelector(QWidget* parent) : QWidget(parent) {
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
}

void TTrackSelector::SetSelected(int track) {
    if (track < 0 || track >= kEffectTracks || track == Current) return;
    Current = track;
    update();
}

void TTrackSelector::SetPeaks(const std::array<TPeak, kEffectTracks>& peaks) {
    bool changed = false;
    for (int t = 0; t < kEffectTracks; ++t) {
        const TPeak p{std::clamp(peaks[t].Left, 0.0f, 1.0f), std::clamp(peaks[t].Right, 0.0f, 1.0f)};
        // Repaints only if some clamped level differs, so a steady meter feed causes no redraw.
        changed = changed || p.Left != Levels[t].Left || p.Right != Levels[t].Right;
        Levels[t] = p;
    }
    if (changed) update();
}

void TTrackSelector::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), ui::theme::Window);
    QFont font = p.font();
    font.setPixelSize(10);
    font.setBold(true);
    p.setFont(font);
    for (int t = 0; t < kEffectTracks; ++t) {
        const bool selected = t == Current;
        const int shift = selected ? 1 : 0; // the pressed look of the selected column
        const QRect cell(t * kColumn + 1 + shift, 1 + shift, kColumn - 2, kHeight - 2);
        p.fillRect(cell, selected ? ui::theme::PanelHover : ui::theme::Panel);
        if (selected) {
            p.setPen(ui::theme::Accent);
            p.drawRect(cell.adjusted(0, 0, -1, -1));
        }
        // The name, turned upright along the left of the cell so the meters get the room.
        p.save();
        p.setPen(selected ? ui::theme::Text : ui::theme::TextDim);
        // After the turn by -90 degrees, x runs upward from near the cell's bottom, so the
        // 44-pixel text box reads bottom to top along the cell's left edge.
        p.translate(cell.left() + 6, cell.bottom() - 3);
        p.rotate(-90);
        p.drawText(QRect(0, -9, kHeight - 8, 18), Qt::AlignLeft | Qt::AlignVCenter, TEffectRack::TrackName(t));
        p.restore();
        for (int side = 0; side < 2; ++side) {
            const float level = side == 0 ? Levels[t].Left : Levels[t].Right;
            const int x = kColumn * t + 30 + 5 * side + shift;
            const QRect slot(x, kMeterTop + shift, kMeterWidth, kMeterHeight);
            p.fillRect(slot, ui::theme::Edge);
            // Rounded to whole pixels and grown from the slot's bottom up: level 0.5 gives
            // int(20.5) = 20 of the 40 pixels, and level 1 fills the slot.
            const int h = static_cast<int>(level * kMeterHeight + 0.5f);
            if (h > 0) p.fillRect(QRect(x, slot.bottom() + 1 - h, kMeterWidth, h), MeterColor(level));
        }
    }
}

void TTrackSelector::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // Only emits; the owner must call SetSelected to move the highlight. Columns are 42 pixels
    // wide, so x = 100 hits track 2; the extra pixel past the last column gives kEffectTracks and
    // is ignored.
    const int track = static_cast<int>(event->position().x()) / kColumn;
    if (track >= 0 && track < kEffectTracks) emit trackClicked(track);
}

} // namespace pulsaro
