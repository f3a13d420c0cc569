#pragma once
#include <cstdint>
#include <string>

#include "engine/SampleEffects.h"
#include "song/WAVSample.h"

namespace pulsaro {

// The preview loader: dispatches by extension (upper case compared). ".XI" → the instrument
// reader; ".SYN" → the Synthora renderer with the preset's own note, the given tempo (-1 = the
// preset's) and its riff (5 when the library is missing, 3 when the preset fails); ".FLAC",
// ".OGG", ".MP3" files that exist are decoded by libsndfile (1 cannot open, 3 cannot decode);
// every other name gets the extension ".WAV" (matched case-insensitively on disk) and LoadWAV; a
// ".PX" script without its wave file is first rendered to "temp.wav" in the temporary folder
// (5 without the renderer library, 3 when the script fails). Result codes: TLoadResult. GUI
// thread.
int LoadSampleFile(const std::string& fileName, TWAVSample& sample, int32_t synthoraTempo = -1);

// The reader the program gives its sample effects: a Synthora preset is rendered again the way
// the channel loaded it (its SynthoraNote, RiffTempo and UseRiff); every other file is read by
// LoadSampleFile.
TSourceReader ChannelSourceReader();

class TEngine;

// Plays a sample file once, centred, through the preview sample: the file is read with
// LoadSampleFile (at `synthoraTempo`) unless the preview sample already holds that file read at
// that tempo, which is then played again without reading. Returns the load result (LoadOk when
// the held sample was reused); nothing is heard while no output is open. GUI thread; takes
// MixerLock.
int PreviewSampleFile(TEngine& engine, TSourceCache& preview, const std::string& fileName,
                      int32_t synthoraTempo = -1);

} // namespace pulsaro
