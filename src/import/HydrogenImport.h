#pragma once
#include <functional>
#include <string>
#include <vector>

#include "import/HydrogenFormat.h"
#include "song/ProjectFile.h"

namespace pulsaro {

class TSong;
struct TChannelLoadContext;

// What the import could not carry over, one line each, for the hint bar and stderr. Lines are
// TextWithArgs messages (platform/Texts.h): the window translates them, the command line fills
// them in.
struct THydrogenImportReport {
    std::vector<std::string> NotCarried;
};

// Replaces the song's channels with one sample channel per instrument: named after it, its
// sample loaded through `context`, its volume, pan and mute group mapped to the channel's volume,
// pan and cut group, its MIDI note to the channel's MIDI note. GUI thread; takes MixerLock.
void AddHydrogenChannels(TSong& song, const std::vector<THydrogenInstrument>& instruments,
                         TChannelLoadContext& context, THydrogenImportReport& report);

// A new song from a kit: cleared, the kit's channels, the title from the kit's name.
void BuildSongFromHydrogenKit(TSong& song, const THydrogenKit& kit, TChannelLoadContext& context,
                              THydrogenImportReport& report);

// A new song from a Hydrogen song: the channels as for a kit, every pattern as one of ours (16
// steps per 4/4 bar, 32 when notes fall between 16ths, the rest on the nearest step with the
// "Shift" row carrying the remainder where it fits; velocity, pan and pitch in their rows), the
// pattern sequence on the playlist one bar group a bar (playlist mode on), tempo and title.
void BuildSongFromHydrogenSong(TSong& song, const THydrogenSong& hydrogen, TChannelLoadContext& context,
                               THydrogenImportReport& report);

// The Open command's import of ".h2song", ".h2drumkit" and "drumkit.xml" files
// (TOpenOptions::ImportHydrogen): reads, builds the song, and reports what was not carried over
// through the song's user interface (ImportReport, when there is anything to say). ProjectLoaded when a
// song was built, else ProjectCorrupt after a message. `context` must outlive the result;
// archives are extracted into `tempFolder`.
std::function<int(TSong&, const std::string&)> HydrogenOpener(TChannelLoadContext& context,
                                                              const std::string& tempFolder);

} // namespace pulsaro
