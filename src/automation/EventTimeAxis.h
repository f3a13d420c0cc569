#pragma once
#include <cstdint>
#include <string>

namespace pulsaro {

// How the event editors snap ticks: to nothing, a step, a bar, or the grid step in view.
enum class TEventSnap { Tick = 0, Note = 1, Bar = 2, Auto = 3 };

// The time axis of an event editor: ticks per pixel, the first visible tick and the song's step
// and bar lengths. Qt-free so that the geometry rules are tested on their own.
struct TEventTimeAxis {
    static constexpr int32_t kLastScrollBar = 502;  // the scroller's range ends at this bar

    int32_t Zoom = 2;            // ticks per pixel, 1..16 (17 minus the zoom wheel's value)
    int32_t Scroll = 0;          // first visible tick
    int32_t TicksPerStep = 24;
    int32_t NotesPerPattern = 16;

    int32_t TicksPerPattern() const { return TicksPerStep * NotesPerPattern; }
    // Pixel column of a tick and tick of a pixel column (integer divisions, as drawn).
    int32_t TickToX(int64_t tick) const;
    int32_t XToTick(int32_t x) const;
    // Ticks between grid lines: the smallest power-of-two number of steps whose lines lie at
    // least 12 pixels apart (6 at 6 ticks per step), at most one bar.
    int32_t GridStep() const;
    // The nearest multiple of the snap unit, halves rounding up; negative ticks stay as they are.
    int32_t Snap(int32_t tick, TEventSnap mode) const;
    // The highest first tick the scroller allows.
    int32_t ScrollMax() const { return kLastScrollBar * TicksPerPattern(); }
    // The scroller knob's reach: eight bars past the song's last used bar.
    int32_t ScrollReach(int32_t lastUsedBar) const;
};

// "001:01:01": bar, step and tick of a song position, counted from 1.
std::string EventPositionText(int32_t tick, int32_t ticksPerStep, int32_t notesPerPattern);

// The note grid of the "Piano roll" editor: 12 pixels per note, notes 0..124, 1500 pixels high.
struct TNoteRows {
    static constexpr int32_t kRowHeight = 12;
    static constexpr int32_t kHighestNote = 124;
    static constexpr int32_t kHeight = 1500;
    static int32_t NoteY(int32_t note, int32_t scroll) { return 1488 - kRowHeight * note - scroll; }
    static int32_t YToNote(int32_t y, int32_t scroll);
};

} // namespace pulsaro
