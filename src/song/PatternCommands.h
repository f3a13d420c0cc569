#pragma once
#include "song/Random.h"

namespace pulsaro {

class TSong;

// Commands on the current pattern of the selected (or first target) channels and on the pattern
// list. GUI thread; each takes MixerLock once and is one undo step.

// Rotates all nine rows of the selected channels' current pattern by one step within the
// pattern length: direction -1 to the left, +1 to the right.
void ShiftSteps(TSong& song, int direction);
// Random steps for the selected channels, last channel first.
void RandomSteps(TSong& song, TRandom& random);

struct THumanize {
    int Amount = 25;  // percent, 0..100
    bool Pan = true;
    bool Volume = true;
    bool Pitch = false;
    bool Mix = false;
};
// Randomly varies the rows of every step that is on in the selected channels.
void HumanizeSteps(TSong& song, TRandom& random, const THumanize& options);

// The pattern-length presets (16, 32, 64).
void SetNotesPerPattern(TSong& song, int notes);
// First target channel: step i is on exactly when i mod every = 0.
void FillEach(TSong& song, int every);
// Goes to the next pattern after the current one that is empty in every channel (999 when none)
// and asks for its name. Returns the pattern.
int GoToNextEmpty(TSong& song, bool autoZip = false);
// Inserts an empty pattern at the current number; pattern 999 falls off the end.
void InsertBlankPattern(TSong& song);
// Removes the current pattern; the later ones move down one number.
void RemoveCurrentPattern(TSong& song);
// Selects exactly the channels that have no step on in any pattern.
void SelectUnused(TSong& song);

} // namespace pulsaro
