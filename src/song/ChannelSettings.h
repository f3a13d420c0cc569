#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace pulsaro {

class TSong;
class TChannel;

// What the channel settings window's controls need from the core: channel edits as undo steps
// and the value texts of the hint bar. GUI thread.

// Changes channel `index`'s settings through `change` under MixerLock, as part of an undo step
// named `what` that saves the channel first. Consecutive calls with the same non-zero merge key
// continue one step (a wheel drag) until song.History.Close(); key 0 closes the step at once.
// Sets Modified. False, and nothing called, when there is no such channel.
bool EditChannel(TSong& song, int index, const char* what, long mergeKey,
                 const std::function<void(TChannel&)>& change);

// A merge key for one control of one channel: drags of different controls or channels are
// separate undo steps.
long ChannelEditKey(int index, int control);

// Hint bar value formats. `name` may be empty (then no space is put before the value).
std::string PercentText(std::string_view name, int value, int maximum);          // "Cutoff 50%"
std::string CentredPercentText(std::string_view name, int value, int maximum);   // "-25%" around max/2
std::string PanningText(int value, int maximum);                                 // "Centered", "50% left"
std::string CentsText(int value);                                                // "0 cent", "5 cents"

// A note's name: C, C#, D .. B for note mod 12, then note div 12 (60 is "C5").
std::string NoteName(int note);

} // namespace pulsaro
