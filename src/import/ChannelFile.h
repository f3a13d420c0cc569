#pragma once
#include <cstdint>
#include <string>

namespace pulsaro {

class TSong;
class TChannel;
class TSampleEffects;
class TSampleSearch;
class TVoices;
class TMixer;

// What putting a file into a channel works with: the process-wide working sample, preview cache
// and effect chain, the sample search, and the live output to pause.
struct TChannelLoadContext {
    TChannelLoadContext(TSong& song, TSampleEffects& effects, TSampleSearch& search)
        : Song(song), Effects(effects), Search(search) {}
    TSong& Song;
    TSampleEffects& Effects;
    TSampleSearch& Search;
    TVoices* Voices = nullptr;  // voices to stop before the channel's sample goes; null: none play
    TMixer* Mixer = nullptr;    // output paused during the load; null: no live output
    bool AutoSetChannelName = true;  // the "Auto set channel &name" setting
    std::string ProjectFolder;       // searched first for a missing sample
};

// Puts a file into a channel, deciding by its extension: ".WAV", ".XI", ".PX" (rendered to the
// wave file beside it when that is missing), ".SYN" (rendered) and ".FLAC", ".OGG", ".MP3"
// (decoded) become the channel's sample through its effect chain; ".KST" loads a Kestrel state, ".QPR" applies a step-value preset; any
// other extension does nothing. The same name as the channel's SampleFile does nothing. An empty
// name clears the sample. A name with a leading separator lies in the samples folder; a missing
// file is searched for. `autoName` names a sample channel after the file with a random pastel
// colour (when the setting is on); `refresh` refreshes the channel settings window. The sample is
// exchanged with the output paused and MixerLock held. SampleFile becomes the resolved name
// (relative to the samples folder inside it, "" when the search failed), whether or not the file
// could be read. Returns true when sample data was read. GUI thread.
bool LoadChannelFile(TChannelLoadContext& context, TChannel& channel, const std::string& fileName, bool autoName,
                     bool refresh);

// LoadChannelFile as the user's own load (automatic name, settings window refreshed), as one undo
// step that saves the channel first. Undo brings the previous file name and settings back;
// TSongSession::Undo rebuilds the sound from them.
bool LoadChannelFileCommand(TChannelLoadContext& context, TChannel& channel, const std::string& fileName);

// "Re&load sample": loads the channel's file again (rendering it again) and makes the next
// re-processing read its file anew.
bool ReloadChannelSample(TChannelLoadContext& context, TChannel& channel);

// The colour of an automatically named channel: HSL(hue, 0.6, 0.87) as 0x00BBGGRR.
int32_t PastelColor(int hueDegrees);

} // namespace pulsaro
