/*
 * Converts between event ticks and pixels at a zoom of ticks per pixel and a scroll offset in
 * ticks, picks grid and snap units, and formats positions as bar:step:tick text.
 */
#include "automation/EventTimeAxis.h"

#include <algorithm>
#include <cstdio>

namespace pulsaro {

int32_t TEventTimeAxis::TickToX(int64_t tick) const {
    const int64_t x = tick / Zoom - Scroll / Zoom;
    // Scroll is divided separately, and the pixel result is clamped to half the 32-bit range.
    return static_cast<int32_t>(std::clamp<int64_t>(x, INT32_MIN / 2, INT32_MAX / 2));
}

int32_t TEventTimeAxis::XToTick(int32_t x) const {
    const int64_t tick = (static_cast<int64_t>(x) + Scroll / Zoom) * Zoom;
    return static_cast<int32_t>(std::clamp<int64_t>(tick, INT32_MIN, INT32_MAX));
}

int32_t TEventTimeAxis::GridStep() const {
    const int32_t minPixels = TicksPerStep == 6 ? 6 : 12;
    int32_t steps = 1;
    while (2 * steps <= NotesPerPattern && TicksPerStep * steps / Zoom < minPixels) steps *= 2;
    return TicksPerStep * steps;
}

int32_t TEventTimeAxis::Snap(int32_t tick, TEventSnap mode) const {
    int32_t unit = 1;
    switch (mode) {
    case TEventSnap::Tick: return tick;
    case TEventSnap::Note: unit = TicksPerStep; break;
    case TEventSnap::Bar: unit = TicksPerPattern(); break;
    case TEventSnap::Auto: unit = GridStep(); break;
    }
    if (unit <= 1 || tick < 0) return tick;
    // Rounds to the nearest unit, halves up: with unit 24, tick 35 gives 24 and tick 36 gives 48.
    const int64_t snapped = (static_cast<int64_t>(tick) + unit / 2) / unit * unit;
    return static_cast<int32_t>(std::min<int64_t>(snapped, INT32_MAX / unit * unit));
}

int32_t TEventTimeAxis::ScrollReach(int32_t lastUsedBar) const {
    // Scrolling reaches eight bars past the last used bar, but never beyond ScrollMax.
    return std::min(ScrollMax(), (std::max(lastUsedBar, 0) + 8) * TicksPerPattern());
}

std::string EventPositionText(int32_t tick, int32_t ticksPerStep, int32_t notesPerPattern) {
    if (ticksPerStep <= 0 || notesPerPattern <= 0) return {};
    tick = std::max(tick, 0);
    const int32_t perBar = ticksPerStep * notesPerPattern;
    char text[48];
    // Fields count from 1: with 24 ticks per step and 16 steps per bar, tick 410 shows
    // "002:02:03".
    std::snprintf(text, sizeof text, "%03d:%02d:%02d", tick / perBar + 1, tick % perBar / ticksPerStep + 1,
                  tick % ticksPerStep + 1);
    return text;
}

int32_t TNoteRows::YToNote(int32_t y, int32_t scroll) {
    // The top row holds kHighestNote, and the result is clamped to 0 through kHighestNote.
    return std::clamp(kHighestNote - (y + scroll) / kRowHeight, 0, kHighestNote);
}

} // namespace pulsaro
