#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "song/Channel.h"
#include "song/WAVSample.h"

namespace pulsaro {

class TVoices;

// sin(i degrees) * 16384 rounded to nearest, i = 0..359 (the ring modulator's sine).
const std::array<int32_t, 360>& SineTable360();

// The preview sample, which is also the one-entry cache of a channel's unprocessed sound: the
// file it holds and the Synthora settings it was rendered with (compared for every file type).
struct TSourceCache {
    TWAVSample Sample;
    std::string FileName; // "" = holds nothing
    int32_t SynthoraNote = -1;
    int32_t RiffTempo = -1;
    bool UseRiff = true;

    // Makes the next re-processing read the file again ("Re&load sample").
    void Forget() { FileName.clear(); }
};

// Reads a file into a sample for the cache, rendering Synthora presets with the channel's
// settings (import/SampleFile.h has the program's reader). Returns 0 on success, else a
// TLoadResult code.
using TSourceReader =
    std::function<int(const std::string& file, const TChannel& channel, TWAVSample& sample)>;

// The sample effect chain. Owns the process-wide working sample and the source cache; turns a
// channel's loaded sound into the processed sample its voices play. GUI thread only; takes
// MixerLock just to exchange the processed data. Not real-time: allocates and may take a while
// for long samples with reverb.
class TSampleEffects {
  public:
    // `voices` is the pool whose voices must stop before a sample they play is replaced; null
    // when no engine plays the channels (tests, tools). `reader` loads the cache; without one,
    // only wave files are read (LoadWAV).
    explicit TSampleEffects(TVoices* voices = nullptr, TSourceReader reader = {});

    // The working sample: a loader fills it, ProcessChannelSample empties it into a channel.
    TWAVSample Working;
    // The preview sample and one-entry source cache.
    TSourceCache Cache;

    // Builds the channel's processed sample from Working: ping-pong unroll, stereo delay,
    // reverse, per-frame chain (time warp, ring modulation, filter, attack, decay, pre-amp, tone,
    // fade), reverb with trim, reverse stereo, PlayLength; then the voice-safe exchange under
    // MixerLock. Nothing happens while Working has no data. Working is empty afterwards.
    void ProcessChannelSample(TChannel& channel);

    // Runs the chain again from the unprocessed sound of `file` (the channel's resolved sample
    // file): the cache is re-read when it holds another file or other Synthora settings, then
    // copied into Working and processed. Returns 0, or the reader's code when the file could
    // not be read (the channel's sample is then left as it was).
    int ReprocessChannel(TChannel& channel, const std::string& file);

  private:
    TVoices* Voices;
    TSourceReader Reader;
};

} // namespace pulsaro
