/*
 * Applies channel edits as undo steps and formats the hint bar's value texts. The formatters widen
 * to long long before multiplying by 100, and the division truncates toward zero.
 */
#include "song/ChannelSettings.h"

#include <cstdlib>

#include "song/MixerLock.h"
#include "song/Song.h"

namespace pulsaro {

bool EditChannel(TSong& song, int index, const char* what, long mergeKey,
                 const std::function<void(TChannel&)>& change) {
    TChannel* channel = song.FindChannel(index);
    if (!channel) return false;
    {
        TMixerGuard lock(MixerLock());
        song.History.Begin(what, mergeKey);
        song.History.SaveChannel(*channel);
        change(*channel);
        song.Modified = true;
    }
    // The lock has ended before an unmerged step is closed. A non-zero key leaves the step open
    // for the next call.
    if (mergeKey == 0) song.History.Close();
    return true;
}

// The control is masked to its low ten bits and the index is shifted by ten. For example, index 2
// with control 5 gives the tag XOR 2053.
long ChannelEditKey(int index, int control) {
    // Distinct from the other windows' keys: a tag in the high bits.
    return (0x5C5L << 20) ^ (static_cast<long>(index) << 10) ^ static_cast<long>(control & 0x3FF);
}

namespace {
std::string Named(std::string_view name, std::string value) {
    return name.empty() ? value : std::string(name) + " " + value;
}
} // namespace

std::string PercentText(std::string_view name, int value, int maximum) {
    if (maximum <= 0) return Named(name, "0%");
    return Named(name, std::to_string(static_cast<long long>(value) * 100 / maximum) + "%");
}

std::string CentredPercentText(std::string_view name, int value, int maximum) {
    const int h = maximum / 2;
    if (h <= 0) return Named(name, "0%");
    return Named(name, std::to_string(static_cast<long long>(value - h) * 100 / h) + "%");
}

std::string PanningText(int value, int maximum) {
    if (maximum <= 0) return "Centered";
    // Value 32 of 128 gives (64 - 128) * 100 / 128 = -50, which is shown as "50% left".
    const long long d = (static_cast<long long>(value) * 2 - maximum) * 100 / maximum;
    if (d == 0) return "Centered";
    return std::to_string(std::llabs(d)) + "% " + (d < 0 ? "left" : "right");
}

std::string CentsText(int value) { return std::to_string(value) + " cent" + (value != 0 ? "s" : ""); }

std::string NoteName(int note) {
    static const char* const names[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    if (note < 0) return "";
    // Note 61 gives names[1] = "C#" and 61 / 12 = 5, so the result is "C#5". A negative note gives
    // an empty name.
    return std::string(names[note % 12]) + std::to_string(note / 12);
}

} // namespace pulsaro
