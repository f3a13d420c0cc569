#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace pulsaro {

class TSong;
class TChannel;

// The step piano window's geometry and edits, without the widgets: which note a pointer position
// names on a column's keyboard, where a note is drawn, and the writes of keyboard edit, the slide
// strip and graph edit. Every write goes to the window's channel and every selected channel of
// the current pattern, under MixerLock, as one undo step per gesture. GUI thread.
namespace piano {

inline constexpr int kColumnWidth = 16;     // pixels per step column
inline constexpr int kVisibleSteps = 16;    // the main window shows at most 16 steps at once
inline constexpr int kOctaveHeight = 56;    // pixels per octave: 7 white keys
inline constexpr int kWhiteKeyHeight = 8;   // pixels
inline constexpr int kHighestNote = 124;
// The whole keyboard, from the bottom of C0 to the top of E10 (note 124, the highest).
inline constexpr int kKeyboardHeight = 10 * kOctaveHeight + 3 * kWhiteKeyHeight;
inline constexpr int kGraphHeight = 152;    // bar area, rows 0..151
inline constexpr int kGraphRows = 7;        // "Pan" .. "Shift"

// The note under the pointer in one column: x within the column (0..15), y from the top of a
// keyboard `keyboardHeight` pixels high. Always 0..124.
int NoteAt(int x, int y, int keyboardHeight = kKeyboardHeight);
// The top of note n's marker (8 pixels high) on that keyboard.
int NoteY(int note, int keyboardHeight = kKeyboardHeight);
bool IsBlackKey(int note);
// "C5" for 60: the name and the octave n / 12.
std::string NoteName(int note);

// The step rows graph edit offers: all seven for sample channels, "Pitch" and "Cutoff" for
// Kestrel channels.
std::vector<int> GraphRows(bool kestrel);
// The row shown for a channel when `selected` is the remembered row: a Kestrel channel shows
// "Pitch" when that was chosen, else "Cutoff".
int GraphRowFor(bool kestrel, int selected);
// The value a pointer at y (0 = top of the bars) gives the row: (151 - y) * max / 151, y clamped.
int GraphValueAt(int y, int row);
// The bar of a value in pixels (0..152).
int BarHeight(int value, int row);

// The last preview, so that a drag over the same key of the same column sounds once.
struct TPreviewState {
    int Note = -1;
    int Column = -1;
    void Forget() { *this = {}; }
};

// One mouse event of keyboard edit on step `step` of the current pattern.
struct TKeyClick {
    int Channel = 0;
    int Step = 0;
    int Note = 60;
    bool On = true;       // left button: on; right button: off
    bool Ctrl = false;    // transpose every other step by the same interval, switch nothing
};

// What a keyboard edit did.
struct TKeyResult {
    std::vector<int> Changed;    // channels whose steps changed (repaint their rows)
    std::vector<int> Preview;    // sample channels to preview the note on
};

// Edits of one window on one song. Each gesture (press to release) is one undo step: the caller
// calls EndGesture on release, which closes the song's undo step.
class TPianoEdit {
  public:
    explicit TPianoEdit(TSong& song) : Song(song) {}

    // Keyboard edit. `playing`: the song plays (no previews); Preview names the channels to sound
    // only for the left button without Ctrl and a note or column other than the last preview.
    TKeyResult ApplyKey(const TKeyClick& click, bool playing);
    // The slide bit (Flags bit 6) of the step, set or cleared, other bits kept. Returns the
    // channels changed.
    std::vector<int> SetSlide(int channel, int step, bool slide);
    // Graph edit, left button: the difference between `value` and the window channel's step value
    // is added to the same step of that channel and every selected channel, each kept within
    // 0..row maximum. Returns the channels changed.
    std::vector<int> SetGraphValue(int channel, int step, int row, int value);
    // Graph edit, right button: remembers the point and sets its step.
    std::vector<int> StartLine(int channel, int step, int row, int value);
    // Sets every step after the remembered one up to `step` (in either direction) on the straight
    // line from the remembered value to `value`.
    std::vector<int> DrawLine(int channel, int step, int row, int value);

    void EndGesture();

    TPreviewState LastPreview;

  private:
    bool Targets(int index, int channel) const;
    // Opens (or continues) the gesture's undo step and saves the channel's block of the pattern.
    void Save(TChannel& channel);
    void Write(TChannel& channel, int step, int row, uint8_t value);

    TSong& Song;
    long GestureKey = 0;
    bool InGesture = false;
    int LineStep = -1;
    int LineValue = 0;
};

} // namespace piano
} // namespace pulsaro
