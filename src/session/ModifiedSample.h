#pragma once
#include <string>

namespace pulsaro {

class TSongSession;

// "&Save modified sample as..." proposes a new file beside the sample's own: in its folder, its
// name without extension, "_", the smallest number from 2 up that names no existing file, and
// ".wav" ("kick.wav" -> "kick_2.wav", or "kick_4.wav" when _2 and _3 exist). GUI thread.
std::string ModifiedSampleName(const std::string& samplePath);
// The same for channel `index`'s sample file (resolved as the song stores it); "" when the
// channel has no sample.
std::string ModifiedSampleName(const TSongSession& session, int index);

// Writes channel `index`'s processed sample (the sound it plays, effects applied) as a 16-bit
// stereo wave file. The file appears complete or not at all. 0 or the errno of the failure, with
// a message for the user in `error`. GUI thread.
int SaveModifiedSample(const TSongSession& session, int index, const std::string& fileName, std::string* error = nullptr);

} // namespace pulsaro
