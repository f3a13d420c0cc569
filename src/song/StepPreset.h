#pragma once
#include <string>
#include <string_view>

namespace pulsaro {

class TSong;
class TChannel;

// Step-value presets (".QPR" text files): lines "name=value", names compared without regard to
// case, lines starting with an apostrophe ignored. "FXNum" selects a row (clamped to 0..8) and
// goes back to step 0; each "Val" writes into the selected row at the current step (a value that
// does not parse gives the row default, one above the row maximum the maximum, a negative one 0)
// and moves on, staying at step 63 once there. Unknown names are skipped.
// Applies the text to the channel's block of the song's current pattern (created first), under
// MixerLock, as one undo step; marks the song modified. GUI thread.
void ApplyStepPresetText(TSong& song, TChannel& channel, std::string_view text);
// Reads the file (at most 1 MiB) and applies it; false when it cannot be read.
bool ApplyStepPreset(TSong& song, TChannel& channel, const std::string& fileName);

} // namespace pulsaro
