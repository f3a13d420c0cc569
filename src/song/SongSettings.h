#pragma once
#include <string>
#include <string_view>

namespace pulsaro {

class TSong;

// The song-wide settings a settings window edits. GUI thread; each change takes MixerLock, is
// one undo step of song.History and sets Modified.

// Pattern length (8..64) and the visual repeat block (1..64) together, as one step.
void SetPatternLength(TSong& song, int notesPerPattern, int repeatBlock);

// A timebase entry as typed or chosen ("24".."192"); 96 when it is not a number.
int ParseTimebase(std::string_view text);

// The Kestrel delay time in 1/48 of a step (0..768). The caller recomputes the delay line.
void SetKestrelDelaySteps(TSong& song, int steps);

void SetLogarithmicLevels(TSong& song, bool on);

// The song's texts. Consecutive changes of one field (typing) continue one undo step until
// History.Close(). A change of the info or the URL checks ShowInfoOnOpen only when `shown`
// (the window is visible): a text set by loading a song leaves it as it is.
enum class TSongText { Title, Info, URL };
void SetSongText(TSong& song, TSongText field, const std::string& text, bool shown);
void SetShowInfoOnOpen(TSong& song, bool on);

// A value in 1/48 of a step as the hint bar shows it: the name, a space, whole steps, ":" and
// the remaining 48ths as two digits ("Delay steps 3:00").
std::string StepTimeText(std::string_view name, int value);

// UTF-8 text as a rich-text (RTF) stream for `Info`: paragraphs from "\n", tabs, the control
// characters \ { } escaped and every character beyond ASCII as \u with a "?" fallback.
std::string PlainToRichText(std::string_view text);

} // namespace pulsaro
