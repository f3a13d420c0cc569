/*
 * Turns mouse positions on the piano-roll keyboard and graph into notes and values, and applies
 * key clicks, slides and graph drawing to the current pattern. Each edit reaches the clicked
 * channel and every selected channel. TPianoEdit keeps the state of a gesture between calls: the
 * merge key, the start of a line and the last previewed note. It saves undo records through Save,
 * and EndGesture must be called after each gesture so the next one starts a new undo step.
 */
#include "song/PianoEdit.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "song/MixerLock.h"
#include "song/Song.h"
#include "song/StepStore.h"

namespace pulsaro::piano {

namespace {

// Pixels from the bottom of an octave to the bottom of each note's marker, C to B.
constexpr std::array<int, 12> kNoteOffsets = {0, 4, 8, 12, 16, 24, 28, 32, 36, 40, 44, 48};
// Indexed by note % 12 in NoteName, which places the octave number after the name.
constexpr std::array<const char*, 12> kNoteNames = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};

// Each gesture gets its own merge key, so two gestures never fold into one undo step even when
// nothing closed the first.
long NextGestureKey() {
    // Counts modulo 65536, so keys run from -0x50001 to -0x5FFFF and then repeat. Being negative,
    // they stay apart from the positive id + 1 keys that ParamAccess uses.
    static long counter = 0;
    counter = (counter + 1) & 0xFFFF;
    return -(0x50000 + counter);
}

// Keeps the channel list free of duplicates when several line steps report the same channel.
void AddOnce(std::vector<int>& list, int channel) {
    if (std::find(list.begin(), list.end(), channel) == list.end()) list.push_back(channel);
}

} // namespace

// b is the distance from the keyboard's bottom and c the position within one octave. White keys
// 0..2 map to semitones 0, 2, 4, and keys 3..6 to 5, 7, 9, 11. In the left 9 pixels, near a
// boundary, c = 13 gives f = 4 and note 3, c = 37 gives f = 10 and note 8, and c from 21 to 28 is
// left as a white key.
int NoteAt(int x, int y, int keyboardHeight) {
    const int b = std::clamp(keyboardHeight - y, 0, keyboardHeight);
    const int c = b % kOctaveHeight;
    const int white = c / kWhiteKeyHeight;
    int inOctave = white <= 2 ? 2 * white : 2 * white - 1;
    // Within 3 pixels of a white-key boundary in the left half: the black key sitting there
    // (none between E and F, nor at the octave's ends).
    if (x <= 8 && c > 4 && c < 53 && (c + 3) % 8 <= 5) {
        const int f = ((c + 3) / 8) * 2;
        if (c <= 20)
            inOctave = f - 1;
        else if (c > 28)
            inOctave = f - 2;
    }
    return std::clamp(inOctave + (b / kOctaveHeight) * 12, 0, kHighestNote);
}

int NoteY(int note, int keyboardHeight) {
    note = std::clamp(note, 0, kHighestNote);
    // Distance to the octave's base, plus the note's offset, plus one white-key height, measured
    // up from the keyboard's bottom; the note is clamped first, so out-of-range notes land on the
    // end keys.
    return keyboardHeight - (note / 12) * kOctaveHeight - kNoteOffsets[note % 12] - kWhiteKeyHeight;
}

bool IsBlackKey(int note) {
    // The double modulo keeps negative notes in 0..11, so -1 is treated as 11, a white key.
    const int n = ((note % 12) + 12) % 12;
    return n == 1 || n == 3 || n == 6 || n == 8 || n == 10;
}

std::string NoteName(int note) {
    // Negative notes give an empty name; otherwise 61, for example, becomes "C#5".
    if (note < 0) return {};
    return kNoteNames[note % 12] + std::to_string(note / 12);
}

std::vector<int> GraphRows(bool kestrel) {
    // Kestrel channels expose only pitch and cutoff, and GraphRowFor maps any other selection onto
    // cutoff.
    if (kestrel) return {RowPitch, RowCutoff};
    return {RowPan, RowVol, RowPitch, RowMix, RowReso, RowCutoff, RowShift};
}

int GraphRowFor(bool kestrel, int selected) {
    if (kestrel) return selected == RowPitch ? RowPitch : RowCutoff;
    return std::clamp(selected, 0, kGraphRows - 1);
}

int GraphValueAt(int y, int row) {
    y = std::clamp(y, 0, kGraphHeight - 1);
    // Linear, with the top row worth Max and the bottom row worth 0; y is clamped, so dragging
    // outside the graph gives the end values.
    return (kGraphHeight - 1 - y) * FXInfo[row].Max / (kGraphHeight - 1);
}

int BarHeight(int value, int row) {
    // The value is clamped to 0..Max, so a value of Max fills the whole kGraphHeight.
    return std::clamp(value, 0, int(FXInfo[row].Max)) * kGraphHeight / FXInfo[row].Max;
}

bool TPianoEdit::Targets(int index, int channel) const {
    return index == channel || Song.Channel(index).Selected;
}

void TPianoEdit::Save(TChannel& channel) {
    // The first Save of a gesture draws a fresh key; later Saves reuse it, so every Begin of the
    // gesture merges into one undo step.
    if (!InGesture) {
        GestureKey = NextGestureKey();
        InGesture = true;
    }
    Song.History.Begin("Piano edit", GestureKey);
    Song.History.SaveBlock(channel, Song.CurrentPattern);
}

void TPianoEdit::Write(TChannel& channel, int step, int row, uint8_t value) {
    Save(channel);
    if (channel.Steps.SetStep(Song.CurrentPattern, step, row, value)) Song.Modified = true;
}

// Returns the channels that changed and, for a preview, the non-Kestrel target channels to sound.
// The preview is skipped while playing, while Ctrl is held, when a step is switched off, or when
// the note and column repeat the last preview, so a drag on one cell sounds only once.
TKeyResult TPianoEdit::ApplyKey(const TKeyClick& click, bool playing) {
    TKeyResult result;
    const int pattern = Song.CurrentPattern;
    if (!Song.FindChannel(click.Channel) || !TStepStore::ValidPattern(pattern) || click.Step < 0 ||
        click.Step >= std::min(Song.NotesPerPattern, kStepsPerRow))
        return result;
    const int note = std::clamp(click.Note, 0, kHighestNote);
    const bool preview = !click.Ctrl && click.On && !playing &&
                         (note != LastPreview.Note || click.Step != LastPreview.Column);
    if (preview) LastPreview = {note, click.Step};

    // A single lock covers every target channel, so the mixer never sees a half-applied click.
    TMixerGuard lock(MixerLock());
    for (int i = 0; i < Song.ChannelCount(); ++i) {
        if (!Targets(i, click.Channel)) continue;
        TChannel& c = Song.Channel(i);
        bool changed = false;
        if (!click.Ctrl) {
            if (c.Steps.IsStepOn(pattern, click.Step) != click.On) {
                Save(c);
                if (c.Steps.SetStepOn(pattern, click.Step, click.On)) Song.Modified = true;
                changed = true;
            }
            if (preview && !c.IsKestrel()) result.Preview.push_back(i);
        }
        const int old = c.Steps.GetStep(pattern, click.Step, RowKey);
        if (old != note) {
            Write(c, click.Step, RowKey, uint8_t(note));
            if (click.Ctrl) {
                // With Ctrl held, every other step of the channel is shifted by the same interval
                // and clamped to 0..kHighestNote; the on and off state is left unchanged.
                const int interval = note - old;
                for (int s = 0; s < std::min(Song.NotesPerPattern, kStepsPerRow); ++s) {
                    if (s == click.Step) continue;
                    const int key = c.Steps.GetStep(pattern, s, RowKey);
                    Write(c, s, RowKey, uint8_t(std::clamp(key + interval, 0, kHighestNote)));
                }
            }
            changed = true;
        }
        if (changed) result.Changed.push_back(i);
    }
    return result;
}

std::vector<int> TPianoEdit::SetSlide(int channel, int step, bool slide) {
    std::vector<int> changed;
    const int pattern = Song.CurrentPattern;
    if (!Song.FindChannel(channel) || step < 0 || step >= std::min(Song.NotesPerPattern, kStepsPerRow)) return changed;
    TMixerGuard lock(MixerLock());
    for (int i = 0; i < Song.ChannelCount(); ++i) {
        if (!Targets(i, channel)) continue;
        TChannel& c = Song.Channel(i);
        const uint8_t flags = c.Steps.GetStep(pattern, step, RowFlags);
        const uint8_t next = slide ? uint8_t(flags | kStepSlideBit) : uint8_t(flags & ~kStepSlideBit);
        // Channels whose slide bit already has the requested state are skipped, so no undo record
        // is saved and they are not reported.
        if (next == flags) continue;
        Write(c, step, RowFlags, next);
        changed.push_back(i);
    }
    return changed;
}

std::vector<int> TPianoEdit::SetGraphValue(int channel, int step, int row, int value) {
    std::vector<int> changed;
    const int pattern = Song.CurrentPattern;
    const TChannel* own = Song.FindChannel(channel);
    if (!own || row < 0 || row >= kGraphRows || step < 0 || step >= std::min(Song.NotesPerPattern, kStepsPerRow))
        return changed;
    const int max = FXInfo[row].Max;
    // The change is measured on the clicked channel and applied relatively to each target. If the
    // own value goes from 40 to 60, a selected channel at 100 moves to 120 and is clamped at Max,
    // keeping the offsets between channels.
    const int difference = std::clamp(value, 0, max) - own->Steps.GetStep(pattern, step, row);
    if (difference == 0) return changed;
    TMixerGuard lock(MixerLock());
    for (int i = 0; i < Song.ChannelCount(); ++i) {
        if (!Targets(i, channel)) continue;
        TChannel& c = Song.Channel(i);
        const int before = c.Steps.GetStep(pattern, step, row);
        const int after = std::clamp(before + difference, 0, max);
        if (after == before) continue;
        Write(c, step, row, uint8_t(after));
        changed.push_back(i);
    }
    return changed;
}

std::vector<int> TPianoEdit::StartLine(int channel, int step, int row, int value) {
    LineStep = step;
    // An invalid row clamps to 0; SetGraphValue then rejects the row and changes nothing.
    LineValue = std::clamp(value, 0, row >= 0 && row < kGraphRows ? int(FXInfo[row].Max) : 0);
    return SetGraphValue(channel, step, row, value);
}

std::vector<int> TPianoEdit::DrawLine(int channel, int step, int row, int value) {
    // LineStep below 0, set by EndGesture, means no line has started, so the first point starts
    // one.
    if (LineStep < 0) return StartLine(channel, step, row, value);
    std::vector<int> changed;
    if (step == LineStep) return changed;
    const int direction = step > LineStep ? 1 : -1;
    // Interpolates from the start point to the current one, inclusive of the end. With start step
    // 2 at value 10 and step 6 at value 50, step 3 gets 20 and step 6 gets 50. LineStep is not
    // advanced, so each call redraws from the original start.
    for (int s = LineStep + direction; s != step + direction; s += direction) {
        const double t = double(s - LineStep) / double(step - LineStep);
        const int v = LineValue + int(std::lround((value - LineValue) * t));
        for (int c : SetGraphValue(channel, s, row, v)) AddOnce(changed, c);
    }
    return changed;
}

void TPianoEdit::EndGesture() {
    // Closes the history only when Save opened it during this gesture, then resets the line start
    // and the preview memory for the next gesture.
    if (InGesture) Song.History.Close();
    InGesture = false;
    LineStep = -1;
    LastPreview.Forget();
}

} // namespace pulsaro::piano
