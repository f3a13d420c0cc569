#pragma once
#include <cstdint>
#include <string>

#include "song/WAVSample.h"
#include "sywave/SywavePublic.h"

namespace pulsaro {

class TUserInterface;
class TChannel;

// Results of SynthoraImport.
enum TSynthoraResult : int {
    SynthoraRendered = 0,
    SynthoraNoLibrary = -1,   // libsywave.so cannot be loaded (tried again on the next call)
    SynthoraCannotLoad = 10,  // the preset cannot be loaded
    SynthoraCannotRender = 11,
};

// One render request: the library's record plus the caption the progress routine shows in the
// hint line ("Rendering: name" followed by one dot per seventh of the render).
struct TSynthoraRequest {
    TSynthoraRequest(int32_t note, int32_t tempo, bool useRiff, const std::string& fileName, TUserInterface& ui);
    TSynthoraPresetInfo Info{};
    std::string Caption;
    TUserInterface& UI;
};

// Renders a Synthora preset into `target` through libsywave.so, bound on first use. 0 rendered
// (16-bit stereo at 44100 Hz, SourceName = the preset's path; the request's Info holds the
// returned Flags, Note, Tempo and Bars); -1 no library; 10 the preset cannot be loaded; 11 the
// render failed. The program's floating-point settings are restored around the library's calls.
// GUI thread.
int SynthoraImport(const std::string& fileName, TWAVSample& target, TSynthoraRequest& request);

// The ".SYN" branch of channel loading: RiffTempo -1 becomes the song tempo limited to 60..240,
// then the preset is rendered into `target` with the channel's SynthoraNote, RiffTempo and
// UseRiff; on success UseRiff is cleared for a preset without a riff and RiffBars set. True on
// success; on failure the channel's fields stay as they were.
bool LoadSynthoraChannel(TChannel& channel, int32_t songTempo, const std::string& fileName, TWAVSample& target,
                         TUserInterface& ui);

} // namespace pulsaro
