#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "song/NewSong.h"

namespace pulsaro {

class TSong;
struct TChannelLoadContext;

// Cuts a drum loop into slice wave files and a grid file "<loop name>.zgr" in `folder` with the
// beat-slicing kit liblocator.so, loaded on first use and kept until the program ends. True when
// the kit could be loaded and reported success. GUI thread; blocks while the kit works.
bool SliceLoop(const std::string& loopFile, int32_t bars, const std::string& folder);

// The grid file SliceLoop writes for this loop into `folder`.
std::string BeatGridFile(const std::string& loopFile, const std::string& folder);

// The wave file of slice k (1-based) beside a grid file: the grid's path without its extension,
// " " and k in two digits, " " and the name when it is not empty, ".WAV". Empty when the name
// could put the file elsewhere (a path separator) or holds control characters.
std::string SliceFile(const std::string& gridFile, int k, const std::string& name);

// The template of a song built from a grid: the "Empty" drum kit in the samples folder.
std::string EmptyKitTemplate(const std::string& samplesFolder);

// What building a song from a grid needs from the program.
struct TBeatGridImport {
    explicit TBeatGridImport(TChannelLoadContext& load) : Load(load) {}
    TChannelLoadContext& Load;  // the slices go into the channels through it
    // The new song: the "Empty" drum kit as template, the unsaved-changes question.
    TNewSongOptions NewSong;
    // The playlist / pattern mode switch (the engine's); null: only the song's flag changes.
    std::function<void(bool)> SetPlaylistMode;
};

enum TBeatGridResult : int {
    GridBuilt = 0,
    GridCannotOpen = 1,  // nothing happened, no message
    GridCorrupt = 2,     // header or positions unusable: the song is untouched
    GridCancelled = 3,   // the unsaved-changes question was cancelled
};

// Builds a new song from a grid file and the slice files beside it: one slice per channel, its
// step switched on where the slice begins (with the remaining 1/48 steps in the "Shift" row), the
// pattern length from the bars (at most 64 steps, later slices in the following patterns, which
// switches playlist mode on), the tempo from the grid, the title from the grid file's name, the
// channels named after the slices (automatic names for unnamed ones). GUI thread; takes MixerLock.
TBeatGridResult ImportBeatGrid(TSong& song, const std::string& gridFile, TBeatGridImport& import);

// The Open command's import of a grid file (TOpenOptions::ImportGrid): a new song from the
// "Empty" kit of `samplesFolder`, loaded with `load`, its slices loaded through `context`, which
// must outlive the result. ProjectLoaded when the song was built, else ProjectCorrupt.
std::function<int(TSong&, const std::string&)> BeatGridOpener(TChannelLoadContext& context,
                                                              const TProjectLoadOptions& load,
                                                              const std::string& samplesFolder);

// The "BeatSlicer" command after its dialogs: slices the loop into `folder` and builds the song
// from the grid; on a slicing failure shows the error message and leaves the song untouched.
// `folder` gets a trailing separator when it lacks one.
bool SliceLoopToSong(TSong& song, const std::string& loopFile, int32_t bars, const std::string& folder,
                     TBeatGridImport& import);
inline constexpr const char* kSliceErrorMessage = "Error|Problems encountered while slicing the sound file.";

} // namespace pulsaro
